// The icons of the POI overlays on the real map page in its stub mode: each
// overlay's points carry its own icon, and the page can load it from the data
// folder through the page scheme.
#include "StubPageDocument.h"

#include "TestFiles.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray Picture(const char *format)
{
    QImage picture(22, 22, QImage::Format_RGB888);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Overlays laid out as the overlay module installs them, before the page
// gets its document: a server overlay with a bitmap (as the server's
// archives bring), one with a PNG, and a tourist-information set.
class OverlayIconsOnStubPage : public DocumentOnStubPage
{
protected:
    OverlayIconsOnStubPage()
    {
        const QString data = pages.dataFolder.path() + "/";
        WriteBytes(data + "DPPois2.vxa", "Biker hotels\r\nCastles #1\r\n");
        WriteBytes(data + "DPPois/Biker hotels.txt", "*****Biker hotels\r\n52.11|4.31|Hotel Alp|\r\n*_*_*end");
        WriteBytes(data + "DPPois/Biker hotels/Biker hotels.bmp", Picture("BMP"));
        WriteBytes(data + "DPPois/Castles #1.txt", "*****Castles #1\r\n52.12|4.32|Burg|\r\n*_*_*end");
        WriteBytes(data + "DPPois/Castles #1/Castles #1.png", Picture("PNG"));
    }

    // Whether the page loads the picture at the address, as a marker's
    // image would.
    bool PageLoadsPicture(const QString &address)
    {
        RunScript(&browser, "window.__icon = null; (function () { var i = new Image();"
                            "i.onload = function () { window.__icon = i.naturalWidth; };"
                            "i.onerror = function () { window.__icon = -1; }; i.src = " +
                                QString(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact))
                                    .mid(1)
                                    .chopped(1) +
                                "; })()");
        int width = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                width = RunScript(&browser, "window.__icon === null ? 0 : window.__icon").toInt();
                return width != 0;
            },
            kPageWaitMs));
        return width == 22;
    }
};

TEST_F(OverlayIconsOnStubPage, EachOverlaysPointsShowItsOwnIcon)
{
    // The overlays come with the rest of the hand-over, after the points.
    QVariantList pois;
    ASSERT_TRUE(WaitUntil(
        [&] {
            pois = PageState().value("layers").toMap().value("pois").toList();
            return pois.size() == 2;
        },
        kPageWaitMs));
    const struct
    {
        const char *title, *icon;
    } expected[] = {{"Hotel Alp", "DPPois/Biker%20hotels/Biker%20hotels.bmp"},
                    {"Burg", "DPPois/Castles%20%231/Castles%20%231.png"}};
    for (int i = 0; i < 2; ++i) {
        const QVariantMap marker = pois[i].toMap();
        EXPECT_EQ(marker.value("title").toString(), expected[i].title);
        EXPECT_EQ(marker.value("icon").toString(), expected[i].icon);
        EXPECT_TRUE(PageLoadsPicture(marker.value("icon").toString())) << expected[i].icon;
    }
}

} // namespace
