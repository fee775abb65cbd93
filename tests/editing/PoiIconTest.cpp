// The icon of a POI list: the size rule, the files written beside the
// document and in the data folder, and the copies the POI writers take.
#include "PoiIcon.h"

#include "EditingServices.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "Services.h"

#include "AppGlobals.h"

#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Icons are written as real bitmap files in a temporary folder and set through SetPoiIcon, after
// which the tests look at the document's pictures, the files and the recorded page calls. The
// document's number, 3, returns in the per-tab arrays and in the name of the data folder's copy.
// PadDocCaption is a global, so it is saved and put back around each test.
class PoiIcon : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    TFormMaps doc{3};
    QString savedPad;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedPad = PadDocCaption;
        // The closing slash is needed because file names are appended directly to this path.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        state.growPerTabArrays(3);
        state.CurrentFormMaps = &doc;
        state.SetDocumentBaseName(doc, dir.path() + "/Cafes");
    }
    void TearDown() override { PadDocCaption = savedPad; }
    void SetKind(const QString &ext) { state.SetDocumentEnding(doc, ext); }
    // A bitmap of the size with a few colours, the top row red.
    QString Bitmap(int w, int h, const QString &name = "icon.bmp")
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The red top row and the single green pixel at the bottom left make a picture that was
        // turned or mirrored differ from the original.
        for (int x = 0; x < w; ++x)
            image.setPixel(x, 0, qRgb(255, 0, 0));
        image.setPixel(0, h - 1, qRgb(0, 255, 0));
        const QString path = dir.path() + '/' + name;
        // A fatal assertion is possible only in functions returning void, so a failed save is
        // reported here and the path is returned all the same.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QString PoiImage() const { return PadDocCaption + "PoiImage_3.bmp"; }
};

TEST_F(PoiIcon, TomTomAndOwnListsTakeAtMost44PixelsOthersAnySize)
{
    // The limit of 44 holds for width and height separately and includes 44 itself: 45x44 and
    // 44x45 are both refused. The same oversize is accepted for .csv.
    const struct
    {
        QString ext;
        int w, h;
        bool taken;
    } cases[] = {
        {".ov2", 44, 44, true}, {".ov2", 45, 44, false}, {".vxp", 44, 45, false},
        {".gpi", 80, 60, true}, {".csv", 45, 45, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.ext + QString(" %1x%2").arg(c.w).arg(c.h)).toStdString());
        // The picture and its file are removed before each case, or the result of an accepted icon
        // would hide that a later one was refused.
        doc.ImagePOI.Picture = QImage();
        QFile::remove(PoiImage());
        ScriptedDialogs dialogs;
        // The message appears while SetPoiIcon runs, so its answer has to be scripted beforehand.
        if (!c.taken)
            dialogs.expectMessage("does not have the correct size", 1);
        SetKind(c.ext);
        EXPECT_EQ(SetPoiIcon(state, services, Bitmap(c.w, c.h)), c.taken);
        EXPECT_EQ(doc.ImagePOI.Picture.isNull(), !c.taken);
        EXPECT_EQ(QFile::exists(PoiImage()), c.taken);
    }
}

TEST_F(PoiIcon, AnUnreadableFileChangesNothing)
{
    SetKind(".ov2");
    QFile broken(dir.path() + "/broken.bmp");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text begins with the two letters that mark a bitmap file, so looking at the signature
    // alone would not be enough to refuse it.
    broken.write("BM this is no bitmap");
    broken.close();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("not a valid bitmap", 1);
    EXPECT_FALSE(SetPoiIcon(state, services, broken.fileName()));
    EXPECT_TRUE(doc.ImagePOI.Picture.isNull());
    EXPECT_FALSE(QFile::exists(state.ActiveBaseName() + ".bmp"));
    EXPECT_TRUE(services.MapPage->calls.isEmpty());
}

TEST_F(PoiIcon, TheFilesBesideTheDocumentFollowItsKind)
{
    const struct
    {
        // In this table the kinds without a bitmap beside the document are the ones marked as
        // modified; .ov2 and .csv get their file at once and stay unmodified. Just .ov2 has the
        // _x2 file as well.
        QString ext;
        bool bmp, x2, modified;
    } cases[] = {
        {".ov2", true, true, false},
        {".csv", true, false, false},
        {".vxp", false, false, true},
        {".gpi", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ext.toStdString());
        QFile::remove(state.ActiveBaseName() + ".bmp");
        QFile::remove(state.ActiveBaseName() + "_x2.bmp");
        state.DataGewijzigd = 0;
        // The recorded calls add up over the cases; clearing them lets each one check for exactly
        // one OpenMap.
        services.MapPage->calls.clear();
        SetKind(c.ext);
        ASSERT_TRUE(SetPoiIcon(state, services, Bitmap(20, 10)));
        EXPECT_EQ(QFile::exists(state.ActiveBaseName() + ".bmp"), c.bmp);
        EXPECT_EQ(QFile::exists(state.ActiveBaseName() + "_x2.bmp"), c.x2);
        EXPECT_EQ(state.DataGewijzigd, c.modified ? 1 : 0);
        EXPECT_EQ(QImage(PoiImage()).size(), QSize(20, 10));
        EXPECT_EQ(services.MapPage->calls, QStringList{"OpenMap(object, -1)"});
        EXPECT_EQ(doc.ImagePOIreal.Tag, 1);
        EXPECT_EQ(state.ImageList3.size(), 4);
    }
}

TEST_F(PoiIcon, TheGarminCopyIsUpsideDownWithIndexedColours)
{
    SetKind(".gpi");
    ASSERT_TRUE(SetPoiIcon(state, services, Bitmap(7, 5)));
    // ImgGPI2 holds the picture the right way up and ImgGPI1 the turned one. With a height of 5,
    // row 0 of the turned copy must equal row 4 of the other.
    const QImage &loaded = doc.ImgGPI2.Picture;
    const QImage &turned = doc.ImgGPI1.Picture;
    EXPECT_EQ(turned.format(), QImage::Format_Indexed8);
    ASSERT_EQ(turned.size(), loaded.size());
    for (int y = 0; y < loaded.height(); ++y)
        for (int x = 0; x < loaded.width(); ++x)
            EXPECT_EQ(turned.pixel(x, y), loaded.pixel(x, loaded.height() - 1 - y)) << x << "," << y;
    EXPECT_EQ(qRed(turned.pixel(0, 4)), 255); // the red top row is now the bottom row
    // std::as_const keeps the loop from detaching the shared Qt list. The entries hold the upright
    // picture, not the turned one.
    for (const QImage &copy : std::as_const(state.ImageList3))
        EXPECT_EQ(copy, doc.ImagePOI.Picture);
}

TEST_F(PoiIcon, TheMenuAsksForABitmapAndCancelChangesNothing)
{
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    SetKind(".gpi");
    {
        ScriptedDialogs dialogs;
        // An empty file name is how the scripted dialog reports Cancel. The script ends with this
        // block, before the part that must not ask.
        dialogs.expectFileDialog(QString());
        M_Waypoint_ImageClick(state, services, true);
        ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
        EXPECT_EQ(dialogs.fileDialogsShown()[0].filter, "Bitmaps|*.bmp");
        EXPECT_EQ(dialogs.fileDialogsShown()[0].caption, "Open bitmap");
    }
    // For a .gpi list the icon window is asked for even though no file was chosen.
    EXPECT_EQ(services.POIs->calls, QStringList{"ShowFormGpiImage()"});
    EXPECT_TRUE(doc.ImagePOI.Picture.isNull());

    // From the sound dialog the remembered file is taken without a question.
    state.NaamOnthouden = Bitmap(12, 12);
    // With false as the last argument the file name comes from NaamOnthouden, so no file dialog is
    // scripted here.
    M_Waypoint_ImageClick(state, services, false);
    EXPECT_EQ(doc.ImagePOI.Picture.size(), QSize(12, 12));
}

} // namespace
