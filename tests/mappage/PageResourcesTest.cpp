/*
 * Checks how the packed page archives become the files a map page uses, and how arrows and icons
 * are redrawn in the route colours. The DataFolder fixture fills a temporary folder with copies of
 * the built archives, calls the functions with a context that names this folder, and compares the
 * results with entries read straight from the built archives. UnZipAll records what it unpacked in
 * the global FilesToDelete, which SetUp empties because the list outlives a test. The colour tests
 * build on one another: the offsets checked for GetMyBrightness are contained in the expected
 * arrow and icon pixels.
 */
#include "PageResources.h"
#include "PageFiles.h"
#include "ZipArchive.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings held in a map. A key that a test leaves out gives the caller's default, so a test that
// sets nothing runs with the defaults of the code under test.
class FakeSettings : public PageResourceSettings
{
public:
    QMap<QString, QString> values; // "Section/Key" -> text
    QString GetMyProfileString(const QString &s, const QString &k, const QString &d) const override
    {
        // Only a missing key gives the default; a key set to an empty text returns that empty
        // text.
        return values.value(s + "/" + k, d);
    }
    int GetMyProfileInt(const QString &s, const QString &k, int d) const override
    {
        // A missing key reads as empty text, which is no number, so it ends in the default just as
        // "abc" would; a stored "0" is returned as 0.
        bool ok = false;
        const int v = values.value(s + "/" + k).toInt(&ok);
        return ok ? v : d;
    }
};

// Differs from the source and the expected arrow pixels, so the button face cannot be mistaken for
// a drawn colour.
const QColor Face(1, 2, 3);

// The folder starts empty: a test copies in just the archives it wants present, and leaving one
// out makes the case of a missing archive.
class DataFolder : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeSettings settings;
    PageResourceContext context;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The closing slash is needed because path() appends the bare file name.
        context.PadDocCaption = dir.path() + "/";
        // Points to the fixture's own settings, so a value changed between two calls takes effect
        // in the second one.
        context.settings = &settings;
        context.buttonFace = Face;
        FilesToDelete.clear();
    }
    // QFile::copy does not replace a file, so a second copy of the same archive in one test would
    // fail. A failed ASSERT leaves only this helper; the calling test runs on.
    void copyArchive(const QString &name) { ASSERT_TRUE(QFile::copy(ShareFile(name), path(name))); }
    QString path(const QString &name) const { return context.PadDocCaption + name; }
    // A file that cannot be opened reads as empty, so a comparison with an archive entry that has
    // content fails.
    QByteArray bytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads from the built archive, not from the copy in the test folder, which keeps the expected
    // bytes independent of what the tested code did there.
    QByteArray entry(const QString &archive, const QString &name) const
    {
        ZipArchive zip;
        QByteArray data;
        EXPECT_TRUE(zip.open(ShareFile(archive)) && zip.read(zip.find(name), &data));
        return data;
    }
};

TEST_F(DataFolder, UnZipAllUnpacksAndListsEveryName)
{
    copyArchive("Vexa_6.vxa");
    copyArchive("Vexa_wp_1.vxa");
    UnZipAll(context);
    EXPECT_EQ(FilesToDelete, PageArchiveNames());
    for (const QString &name : PageArchiveNames())
        EXPECT_TRUE(QFile::exists(path(name))) << qPrintable(name);
    EXPECT_EQ(bytes(path("Vexa.html")), entry("Vexa_6.vxa", "Vexa.html"));
    // A second start unpacks everything again over the old copies.
    QFile::setPermissions(path("Vexa.html"), QFile::ReadOwner);
    UnZipAll(context);
    // Still 103 after the second call and not 206: a name is not listed twice when unpacking is
    // repeated.
    EXPECT_EQ(FilesToDelete.size(), 103);
    EXPECT_EQ(bytes(path("Vexa.html")), entry("Vexa_6.vxa", "Vexa.html"));
}

// Three calls walk down the order of choice: the chosen set, then the first set, then the markers
// of the page archive itself.
TEST_F(DataFolder, WaypointSetFollowsTheSettingAndFallsBackToTheFirst)
{
    copyArchive("Vexa_6.vxa");
    copyArchive("Vexa_wp_1.vxa");
    copyArchive("Vexa_wp_3.vxa");
    // The setting counts from zero and the archives from one, so 2 selects Vexa_wp_3.vxa.
    settings.values["Options/MWaypoints"] = "2";
    UnZipAll(context);
    EXPECT_EQ(bytes(path("waypoint_last.png")), entry("Vexa_wp_3.vxa", "waypoint_last.png"));
    EXPECT_EQ(FilesToDelete.size(), 103); // the set's files are listed once, from the page archive

    QFile::remove(path("Vexa_wp_3.vxa"));
    UnZipAll(context);
    EXPECT_EQ(bytes(path("waypoint_last.png")), entry("Vexa_wp_1.vxa", "waypoint_last.png"));

    // Without any set archive the page archive's default markers stay.
    QFile::remove(path("Vexa_wp_1.vxa"));
    settings.values["Options/MWaypoints"] = "0";
    UnZipAll(context);
    EXPECT_EQ(bytes(path("waypoint_last.png")), entry("Vexa_6.vxa", "waypoint_last.png"));
}

// In portable mode a file that is already there is neither overwritten nor listed in
// FilesToDelete, which leaves 102 of the 103 names.
TEST_F(DataFolder, PortableModeKeepsExistingFiles)
{
    copyArchive("Vexa_6.vxa");
    context.RemovableDevice = true;
    {
        // The block closes the file, so its text is on disk before UnZipAll looks at the folder.
        QFile f(path("add.gif"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    UnZipAll(context);
    EXPECT_EQ(bytes(path("add.gif")), "mine");
    EXPECT_FALSE(FilesToDelete.contains("add.gif"));
    EXPECT_EQ(FilesToDelete.size(), 102);
}

TEST_F(DataFolder, MissingPageArchiveChangesNothing)
{
    UnZipAll(context);
    EXPECT_TRUE(FilesToDelete.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Runs through the life of the arrow folder: creation, then portable mode, where both CreateArrows
// and RemoveArrows leave it alone, then removal in normal mode.
TEST_F(DataFolder, ArrowsAreCreatedRecolouredAndRemoved)
{
    copyArchive("Vexa_dir.vxa");
    CreateArrows(context);
    const QDir arrows(path("arrows"));
    EXPECT_EQ(arrows.entryList({"*.gif"}, QDir::Files).size(), 80);
    EXPECT_TRUE(arrows.entryList({"*.png"}, QDir::Files).isEmpty());
    const QImage arrow(arrows.filePath("dir_27.gif"));
    ASSERT_FALSE(arrow.isNull());
    EXPECT_EQ(arrow.size(), QSize(24, 24));
    // The bottom left pixel is transparent, as in the other GIFs tested here.
    EXPECT_EQ(qAlpha(arrow.pixel(0, 23)), 0);

    // Portable mode leaves an existing arrow folder as it is.
    context.RemovableDevice = true;
    // Taking one GIF away makes a rebuild visible: the file would be back if CreateArrows had
    // worked on the existing folder.
    QFile::remove(arrows.filePath("dir_27.gif"));
    CreateArrows(context);
    EXPECT_FALSE(QFile::exists(arrows.filePath("dir_27.gif")));
    RemoveArrows(context);
    EXPECT_TRUE(arrows.exists());

    context.RemovableDevice = false;
    RemoveArrows(context);
    EXPECT_FALSE(arrows.exists());
}

// The cases fit w * (10 - b) / 5, rounded, and 0 from brightness 10 upwards. Shade 133 at
// brightness 7 gives 133 * 3 / 5 = 79.8, so 80; shade 102 at brightness 0 gives the double, 204.
TEST(Brightness, Offsets)
{
    struct Case
    {
        int w, b, offset;
    };
    for (const Case &c : {Case{102, 5, 102}, Case{102, 10, 0}, Case{102, 0, 204}, Case{155, 11, 0},
                          Case{133, 7, 80}, Case{125, 6, 100}, Case{137, 3, 192}, Case{155, 20, 0}})
        EXPECT_EQ(GetMyBrightness(c.w, c.b), c.offset) << c.w << " " << c.b;
}

// Source pixels of the test arrow, left to right on the top row.
const QRgb Source[] = {qRgb(102, 102, 255), qRgb(133, 133, 255), qRgb(155, 155, 255), qRgb(137, 137, 255),
                       qRgb(125, 125, 255), qRgb(10, 20, 30),    qRgb(255, 255, 255)};

struct RecolourCase
{
    const char *colour;
    int brightness;
    QRgb route[6]; // the first six source pixels in the route colour
    // The same six pixels in the second picture, dir_tmp_9.gif, which is red whatever the route
    // colour is.
    QRgb red[6];
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RecolourCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const RecolourCase &c, std::ostream *out)
{
    *out << c.colour << " brightness " << c.brightness;
}

class Recolouring : public DataFolder, public ::testing::WithParamInterface<RecolourCase>
{
};

// One drawn PNG must give two GIFs, the arrow in the route colour and the red one, and the PNG
// itself must be gone afterwards.
TEST_P(Recolouring, ArrowPixels)
{
    const RecolourCase &c = GetParam();
    settings.values["Options/RouteColor"] = c.colour;
    settings.values["Options/MBrightness"] = QString::number(c.brightness);
    QDir(dir.path()).mkpath("arrows");
    QImage source(24, 24, QImage::Format_ARGB32);
    // Whatever the loop below does not draw stays transparent, including the bottom left pixel
    // that is checked at the end.
    source.fill(qRgba(0, 0, 0, 0));
    for (int x = 0; x < 7; ++x)
        source.setPixel(x, 0, Source[x]);
    ASSERT_TRUE(source.save(path("arrows/dir_9.png")));
    ASSERT_TRUE(ConvertArrows(context, 9));
    EXPECT_FALSE(QFile::exists(path("arrows/dir_9.png")));
    const QImage route = QImage(path("arrows/dir_9.gif")).convertToFormat(QImage::Format_ARGB32);
    const QImage red = QImage(path("arrows/dir_tmp_9.gif")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(route.isNull());
    ASSERT_FALSE(red.isNull());
    // Stops before the seventh pixel, the white one, which has no expected colour and is checked
    // for transparency instead.
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(route.pixel(x, 0), c.route[x]) << "route pixel " << x;
        EXPECT_EQ(red.pixel(x, 0), c.red[x]) << "red pixel " << x;
    }
    // White and transparent pixels become the button face, the GIF's transparent colour.
    for (const QImage *image : {&route, &red}) {
        EXPECT_EQ(qAlpha(image->pixel(6, 0)), 0);
        EXPECT_EQ(qAlpha(image->pixel(12, 12)), 0);
        EXPECT_EQ(qAlpha(image->pixel(0, 23)), 0);
    }
}

// Always opaque, so an expected pixel also fails when the picture has it transparent.
constexpr QRgb C(int r, int g, int b)
{
    return 0xFF000000u | (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(b);
}

// Worked case "#123456" at brightness 7: shade 102 has the offset 61, and added to 18, 52, 86 it
// gives 79, 113, 147; the red arrow gets 255, 61, 61 because a channel stops at 255. The pixel 10,
// 20, 30 is none of the drawn shades and comes out like shade 155, except where the route arrow
// keeps its drawn pixels.
INSTANTIATE_TEST_SUITE_P(
    Rules, Recolouring,
    ::testing::Values(
        // Default colour and brightness: the route arrow keeps its drawn pixels.
        RecolourCase{"#0000ff",
                     5,
                     {C(102, 102, 255), C(133, 133, 255), C(155, 155, 255), C(137, 137, 255),
                      C(125, 125, 255), C(10, 20, 30)},
                     {C(255, 102, 102), C(255, 133, 133), C(255, 155, 155), C(255, 137, 137),
                      C(255, 125, 125), C(255, 155, 155)}},
        RecolourCase{"#ff0000",
                     5,
                     {C(255, 102, 102), C(255, 133, 133), C(255, 155, 155), C(255, 137, 137),
                      C(255, 125, 125), C(255, 155, 155)},
                     {C(255, 102, 102), C(255, 133, 133), C(255, 155, 155), C(255, 137, 137),
                      C(255, 125, 125), C(255, 155, 155)}},
        RecolourCase{"#0000ff",
                     10,
                     {C(0, 0, 255), C(0, 0, 255), C(0, 0, 255), C(0, 0, 255), C(0, 0, 255), C(0, 0, 255)},
                     {C(255, 0, 0), C(255, 0, 0), C(255, 0, 0), C(255, 0, 0), C(255, 0, 0), C(255, 0, 0)}},
        RecolourCase{"#0000ff",
                     0,
                     {C(204, 204, 255), C(255, 255, 255), C(255, 255, 255), C(255, 255, 255),
                      C(250, 250, 255), C(255, 255, 255)},
                     {C(255, 204, 204), C(255, 255, 255), C(255, 255, 255), C(255, 255, 255),
                      C(255, 250, 250), C(255, 255, 255)}},
        RecolourCase{
            "#123456",
            7,
            {C(79, 113, 147), C(98, 132, 166), C(111, 145, 179), C(100, 134, 168), C(93, 127, 161),
             C(111, 145, 179)},
            {C(255, 61, 61), C(255, 80, 80), C(255, 93, 93), C(255, 82, 82), C(255, 75, 75), C(255, 93, 93)}},
        // Not a web colour: the default colour, so the drawn pixels stay.
        RecolourCase{"blue",
                     5,
                     {C(102, 102, 255), C(133, 133, 255), C(155, 155, 255), C(137, 137, 255),
                      C(125, 125, 255), C(10, 20, 30)},
                     {C(255, 102, 102), C(255, 133, 133), C(255, 155, 155), C(255, 137, 137),
                      C(255, 125, 125), C(255, 155, 155)}}),
    [](const ::testing::TestParamInfo<RecolourCase> &info) {
        // Test names may not contain '#', so "#0000ff" with 5 becomes "0000ff_brightness5". Colour
        // and brightness together must be unique in the table.
        QString name = QString("%1_brightness%2").arg(info.param.colour).arg(info.param.brightness);
        return name.remove('#').toStdString();
    });

// UnZipAll has to come first, as it brings the PNG that ConvertIconColor reads. Unlike the arrow's
// PNG, this one is kept.
TEST_F(DataFolder, OtherRoutesIconTakesItsColour)
{
    copyArchive("Vexa_6.vxa");
    UnZipAll(context);
    ASSERT_TRUE(ConvertIconColor(context));
    EXPECT_TRUE(QFile::exists(path("iconothertracks.png")));
    const QImage icon = QImage(path("iconothertracks.gif")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(11, 11));
    EXPECT_EQ(qAlpha(icon.pixel(0, 10)), 0);
    // The icon is drawn in the shade 102: #008080 with offset 102.
    int coloured = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            if (qAlpha(icon.pixel(x, y)) != 0) {
                EXPECT_EQ(icon.pixel(x, y), C(102, 230, 230)) << x << "," << y;
                ++coloured;
            }
    // Without this an icon that came out wholly transparent would pass the loop unchecked.
    EXPECT_GT(coloured, 5);
}

// Each pixel gets its own pair of red and green, some 1600 colours where a GIF palette holds 256,
// so bmp2gif has to reduce them.
TEST(Gif, BottomLeftColourIsTransparentAndManyColoursAreReduced)
{
    QTemporaryDir dir;
    QImage image(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 6, (x * y) % 256));
    // Red and green are multiples of 6 elsewhere, so 7, 7, 7 occurs only at these two places. The
    // second one shows that the colour becomes transparent wherever it occurs, not just in the
    // corner.
    image.setPixel(0, 39, qRgb(7, 7, 7));
    image.setPixel(5, 5, qRgb(7, 7, 7));
    const QString file = dir.filePath("many.gif");
    ASSERT_TRUE(bmp2gif(image, file));
    const QImage back = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(qAlpha(back.pixel(0, 39)), 0);
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 0);
    for (const QPoint p : {QPoint(20, 20), QPoint(39, 0), QPoint(10, 30)}) {
        const QRgb a = image.pixel(p), b = back.pixel(p);
        EXPECT_EQ(qAlpha(b), 255);
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b)),
                  78);
    }
    // A failed write leaves no file behind.
    EXPECT_FALSE(bmp2gif(image, dir.filePath("missing/x.gif")));
}

} // namespace
