// The icons of the POI overlays on the real map page in its stub mode: each
// overlay's points carry its own icon, and the page can load it from the data
// folder through the page scheme, a bitmap's magenta see-through.
#include "StubPageDocument.h"

#include "TestFiles.h"

#include <QBuffer>
#include <QImage>

namespace {

QByteArray Picture(const char *format)
{
    // Dark green on magenta, the transparent colour of icon bitmaps.
    QImage picture(22, 22, QImage::Format_RGB888);
    picture.fill(QColor(255, 0, 255));
    for (int y = 4; y < 18; ++y)
        for (int x = 4; x < 18; ++x)
            picture.setPixelColor(x, y, Qt::darkGreen);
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
    // The page draws each icon as it loads it, the magenta of a bitmap's
    // corner see-through; a PNG shows as it is drawn.
    const struct
    {
        const char *title, *icon, *corner;
    } expected[] = {{"Hotel Alp", "DPPois/Biker%20hotels/Biker%20hotels.bmp", "0,0,0,0"},
                    {"Burg", "DPPois/Castles%20%231/Castles%20%231.png", "255,0,255,255"}};
    for (int i = 0; i < 2; ++i) {
        const QVariantMap marker = pois[i].toMap();
        EXPECT_EQ(marker.value("title").toString(), expected[i].title);
        EXPECT_EQ(marker.value("icon").toString(), expected[i].icon);
        EXPECT_EQ(PixelsOnPage(&browser, marker.value("icon").toString(), {{0, 0}, {11, 11}, {21, 21}}),
                  QStringList({expected[i].corner, "0,128,0,255", expected[i].corner}))
            << expected[i].icon;
    }
}

} // namespace
