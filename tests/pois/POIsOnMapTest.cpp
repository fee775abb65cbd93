// POI files shown on every map: the window "Display POI files" offscreen with
// the real POI readers, its files in the data folder as the overlay module
// lays them out, read back by the map page data; both settings back ends.
#include "POIsOnMap.h"
#include "POIsServices.h"
#include "ui/FormInstallPOI.h"
#include "ui/FormPOIsDisplay.h"
#include "ui/FormSavePOIsTo.h"
#include "ui/FormTIM.h"
#include "ui/FormWaypointNotes.h"
#include "ui/FormXML.h"

#include "PageData.h"
#include "RouteFilesServices.h"
#include "ServicesFormats.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "OverlayFiles.h"
#include "Settings.h"
#include "ZipArchive.h"

#include "ScriptedDialogs.h"
#include "WholeTexts.h"
#include "TestFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// One TomTom POI record a point: type 2, length, longitude, latitude (1e-5
// degrees), the name with a closing NUL.
QByteArray Ov2(const QList<std::tuple<int, int, QByteArray>> &points)
{
    QByteArray bytes;
    for (const auto &[lon, lat, name] : points) {
        QByteArray record(13, '\0');
        record[0] = 2;
        // The length counts the whole record, the 13 header bytes and the closing NUL with it:
        // "Cam A" gives 13 + 5 + 1 = 19.
        qToLittleEndian<qint32>(qint32(13 + name.size() + 1), record.data() + 1);
        qToLittleEndian<qint32>(lon, record.data() + 5);
        qToLittleEndian<qint32>(lat, record.data() + 9);
        bytes += record + name + '\0';
    }
    return bytes;
}

QByteArray Bitmap(int side, QImage::Format format, QColor colour)
{
    QImage picture(side, side, format);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// The bits a pixel a BMP file's header gives.
int BitsPerPixel(const QByteArray &bmp)
{
    // The two bytes at offset 28 are read, so the data needs at least 30 bytes. Anything shorter,
    // such as an empty array, gives 0 and fails a comparison with 24 instead of reading past the
    // end.
    return bmp.size() > 29 ? qFromLittleEndian<quint16>(bmp.constData() + 28) : 0;
}

// The first point is 4.88969 east, 52.37403 north. The second has both coordinates below zero and
// a bar in its name, so it covers the signed fields and the replacement of the character that
// separates the parts of a point line.
const QByteArray kSpeed = Ov2({{488969, 5237403, "Cam A"}, {-12345, -4000000, "Cam|B"}});

// Each test gets its own temporary folder, with "data" for what the program writes and "poi" for
// the files a user picks, and real route file and POI services working on one shared state.
// PadDocCaption and RemovableDevice are globals, not members, so TearDown clears them for the next
// test.
class POIsOnMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The closing slash matters: Data() and the checks on the folder append relative paths
        // without adding one.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        QDir().mkpath(dir.path() + "/poi");
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        auto pois = std::make_unique<POIsServices>(state, services);
        // The pointer is taken before the move, because afterwards the service belongs to services
        // and the local unique_ptr is null. It stays valid as long as services.POIs is not
        // replaced again.
        poi = pois.get();
        services.POIs.replace(std::move(pois));
    }
    void TearDown() override
    {
        // The removal test sets this global to 1 in its second pass; left so, the tests after it
        // would run on the other settings store.
        RemovableDevice = 0;
        PadDocCaption.clear();
    }
    QString Source(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + "/poi/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    std::unique_ptr<TFormPOIsDisplay> Open()
    {
        return std::make_unique<TFormPOIsDisplay>(
            state, services,
            [this](const QString &file, bool add) {
                // The window hands over a file and whether to add it; the real service reads it
                // and the window gets back the name. That name is empty after a failed read, as
                // the tests of refused files check on mijnPOInaam().
                poi->ReadMyPOIS(file, nullptr, nullptr, add, false);
                return poi->mijnPOInaam();
            },
            nullptr);
    }
    // The file dialog opens inside Button2Click, so its answer has to be queued first. The
    // scripted dialogs live for this one call, which lets a test set up its own afterwards.
    void Add(TFormPOIsDisplay &window, const QString &file)
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(file, 2);
        window.Button2Click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    QString Data(const QString &path) const { return PadDocCaption + path; }

    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    POIsServices *poi = nullptr;
};

TEST_F(POIsOnMapTest, AddedFileIsCopiedWithItsIconAndPointListAndTheMapsTakeIt)
{
    // The ending is in capitals here, yet the copy is expected as "Speed.ov2": the ending is
    // lowered and the stem keeps its case. The recorded source stays the path as picked.
    const QString source = Source("Speed.OV2", kSpeed);
    auto window = Open();
    Add(*window, source);

    EXPECT_EQ(window->Names(), QStringList{"Speed"});
    EXPECT_EQ(ReadBytes(Data("DPPois/Speed/Speed.ov2")), kSpeed);
    const QByteArray icon = ReadBytes(Data("DPPois/Speed/Speed.bmp"));
    EXPECT_EQ(QImage::fromData(icon).size(), QSize(22, 22));
    EXPECT_EQ(BitsPerPixel(icon), 24);
    // A "|" cannot stand in a point line: the reader gives "_".
    const PoiOverlay expected{"Speed", {{5237403, 488969, "Cam A"}, {-4000000, -12345, "Cam_B"}}};
    EXPECT_EQ(ReadBytes(Data("DPPois/Speed.txt")), PoiOverlayBytes(expected));
    EXPECT_EQ(ReadOverlayNameList(UserPoiOverlayList()), QStringList{"Speed"});
    EXPECT_EQ(PoiFileSource("Speed"), source);
    EXPECT_EQ(GetMyProfileInt("Dialog", "IndexPOI", 0), 2);
    EXPECT_EQ(state.lblOverlaysChanged.Tag, 1);
    EXPECT_EQ(poi->mijnPOInaam(), "Speed");

    // Every map page's data carries the list.
    TFormMaps form{1};
    MaakDataBestand(state, form);
    // The file stores longitude first and the page latitude first, in degrees with five decimals:
    // 5237403 becomes 52.37403, -12345 becomes -0.12345 and -4000000 keeps its zeros as -40.00000.
    EXPECT_TRUE(state.PerTab[1].NewFileContent.contains(
        "\r\n*****Speed\r\n52.37403|4.88969|Cam A|\r\n-40.00000|-0.12345|Cam_B|\r\n*_*_*end\r\n_____"))
        << state.PerTab[1].NewFileContent.toStdString();
}

TEST_F(POIsOnMapTest, TheIconIsReducedTakenFromTheContainerOrTheDefault)
{
    const QByteArray red32 = Bitmap(44, QImage::Format_ARGB32, Qt::red);
    const struct
    {
        const char *file;
        QByteArray content;
        QByteArray besideIcon; // "<stem>.bmp" beside the file
        QColor expected;
    } cases[] = {
        {"Large.ov2", kSpeed, red32, Qt::red},
        {"Plain.ov2", kSpeed, {}, DefaultPoiPicture().pixelColor(11, 11)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = Source(c.file, c.content);
        // An empty array stands for no bitmap at all. chopped(4) cuts the ending, so "Large.ov2"
        // gets "Large.bmp" next to it.
        if (!c.besideIcon.isEmpty())
            WriteBytes(source.chopped(4) + ".bmp", c.besideIcon);
        poi->ReadMyPOIS(source, nullptr, nullptr, true, false);
        const QString name = PoiOverlayName(source);
        const QByteArray icon = ReadBytes(Data("DPPois/" + name + "/" + name + ".bmp"));
        EXPECT_EQ(BitsPerPixel(icon), 24);
        const QImage picture = QImage::fromData(icon);
        EXPECT_EQ(picture.size(), QSize(22, 22));
        EXPECT_EQ(picture.pixelColor(11, 11), c.expected);
    }

    // A container's bitmap named after the file wins over the one beside it.
    const QString container = dir.path() + "/poi/Cafes.vxp";
    // Three colours tell the candidates apart: blue is the right one, green a bitmap of another
    // name in the same container, red the one beside it. "CAFES.bmp" also differs in case from
    // "Cafes.vxp", so the match has to ignore case.
    ASSERT_TRUE(WriteZipArchive(container, {{"Cafes.vxr", "488969|5237403|Cafe|0|\r\n"},
                                            {"CAFES.bmp", Bitmap(22, QImage::Format_RGB888, Qt::blue)},
                                            {"other.bmp", Bitmap(22, QImage::Format_RGB888, Qt::green)}}));
    WriteBytes(dir.path() + "/poi/Cafes.bmp", red32);
    poi->ReadMyPOIS(container, nullptr, nullptr, true, false);
    EXPECT_EQ(poi->mijnPOInaam(), "Cafes");
    EXPECT_EQ(QImage(Data("DPPois/Cafes/Cafes.bmp")).pixelColor(11, 11), QColor(Qt::blue));
    EXPECT_TRUE(QFileInfo(Data("DPPois/Cafes/other.bmp")).isFile());
    EXPECT_EQ(ReadOverlayNameList(UserPoiOverlayList()), (QStringList{"Large", "Plain", "Cafes"}));
}

// A Garmin POI file: the formats service reads it and writes its icon.
class GarminFormats : public ServicesFormats
{
public:
    QByteArray icon;
    int Read(const FileFormat &format, const QString &file, TListView *L1, TListView *L2,
             TFormMaps *form) override
    {
        // qstrcmp gives 0 for equal strings, so ".gpi" alone gets the made-up point and every
        // other ending goes to the real formats service.
        if (qstrcmp(format.ending, ".gpi") != 0)
            return ServicesFormats::Read(format, file, L1, L2, form);
        L1->Add().Caption = "488969|5237403|Fuel|0|";
        L2->Add().Caption = "Fuel";
        return 1;
    }
    QByteArray ImportGPI_Bitmap(const QString &file) override
    {
        if (!icon.isEmpty())
            WriteBytes(file.chopped(4) + ".bmp", icon);
        return icon;
    }
};

TEST_F(POIsOnMapTest, AGarminFileTakesTheIconItsReaderWritesOrTheDefault)
{
    auto formats = std::make_unique<GarminFormats>();
    GarminFormats *garmin = formats.get();
    services.Formats.replace(std::move(formats));
    const struct
    {
        // The cases are a picture of 30 pixels that must shrink to 22, no picture, and bytes that
        // begin like a bitmap but cannot be read as one; the last two both fall back to the
        // default.
        const char *file;
        QByteArray icon;
        QColor expected;
    } cases[] = {
        {"Fuel.gpi", Bitmap(30, QImage::Format_RGB32, Qt::green), Qt::green},
        {"Bare.gpi", {}, DefaultPoiPicture().pixelColor(11, 11)},
        {"Broken.gpi", "BM not a picture", DefaultPoiPicture().pixelColor(11, 11)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        garmin->icon = c.icon;
        // The bytes "garmin" are no real document; with Read replaced they serve to show below
        // that the file was copied as it was.
        poi->ReadMyPOIS(Source(c.file, "garmin"), nullptr, nullptr, true, false);
        const QString name = PoiOverlayName(c.file);
        ASSERT_EQ(poi->mijnPOInaam(), name);
        const QImage picture(Data("DPPois/" + name + "/" + name + ".bmp"));
        EXPECT_EQ(picture.size(), QSize(22, 22));
        EXPECT_EQ(picture.pixelColor(11, 11), c.expected);
        EXPECT_EQ(ReadBytes(Data("DPPois/" + name + "/" + name + ".gpi")), "garmin");
    }
}

TEST_F(POIsOnMapTest, ANameListedInOtherCaseIsReadAgainAndNotAdded)
{
    const QString source = Source("Speed.ov2", kSpeed);
    auto window = Open();
    Add(*window, source);
    const QByteArray more = Ov2({{1, 2, "New"}});
    WriteBytes(source, more);
    QDir().mkpath(dir.path() + "/other");
    const QString other = dir.path() + "/other/SPEED.ov2";
    // Three contents tell what was read the second time: the old points would mean nothing was
    // read, "Other" that the picked file was taken, "New" that Speed was read again from its
    // recorded source.
    WriteBytes(other, Ov2({{3, 4, "Other"}}));
    Add(*window, other);
    EXPECT_EQ(window->Names(), QStringList{"Speed"});
    EXPECT_EQ(ReadBytes(Data("DPPois/Speed/Speed.ov2")), more); // from its own source
    EXPECT_EQ(ReadOverlayNameList(UserPoiOverlayList()), QStringList{"Speed"});
}

TEST_F(POIsOnMapTest, UpdateKeepsTheCopyWhenTheSourceVanishedOrCannotBeRead)
{
    const QString source = Source("Speed.ov2", kSpeed);
    auto window = Open();
    Add(*window, source);
    const QByteArray list = ReadBytes(Data("DPPois/Speed.txt"));

    QFile::remove(source);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The file\r\n\r\n\"" + source + "\"\r\n\r\ncannot be found.", MsgBox::IdOk);
        window->Button4Click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_EQ(ReadBytes(Data("DPPois/Speed/Speed.ov2")), kSpeed);

    // A source that is no POI file any more leaves the working copy alone.
    WriteBytes(source, "\x07garbage that is no POI file");
    {
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        window->Button4Click();
    }
    EXPECT_EQ(poi->mijnPOInaam(), "");
    EXPECT_EQ(ReadBytes(Data("DPPois/Speed/Speed.ov2")), kSpeed);
    EXPECT_EQ(ReadBytes(Data("DPPois/Speed.txt")), list);
    // No half-made folder or temporary file may be left beside the working copy.
    EXPECT_EQ(FolderEntries(Data("DPPois")), (QStringList{"Speed", "Speed.txt"}));
}

TEST_F(POIsOnMapTest, AFileOverTheOpeningLimitIsRefusedWithTheOpeningMessage)
{
    WriteMyProfileString("Options", "MaxOpenFileMB", "1");
    const QString source = Source("Huge.ov2", kSpeed);
    {
        QFile huge(source);
        ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
        // 1 MB is 1 << 20 = 1048576 bytes, so the file is one byte over the limit. Growing it
        // keeps the valid records at its start, so the size is what gets it refused and not the
        // content.
        ASSERT_TRUE(huge.resize((1 << 20) + 1));
    }
    auto window = Open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(source, 2);
        dialogs.expectMessage("The file is too large to open:\r\n" + source, MsgBox::IdOk);
        window->Button2Click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_TRUE(window->Names().isEmpty());
    EXPECT_EQ(poi->mijnPOInaam(), "");
    EXPECT_FALSE(QFileInfo::exists(Data("DPPois/Huge")));
    EXPECT_TRUE(ReadOverlayNameList(UserPoiOverlayList()).isEmpty());
    // TearDown does not touch this setting, so it is emptied here to keep the limit of 1 MB out of
    // later tests.
    WriteMyProfileString("Options", "MaxOpenFileMB", "");
}

// What is no ordinary file, or gives other bytes than its size says, is
// refused by the Add button with the opening message before a byte is copied:
// a link to /proc/self/pagemap (no size, endless bytes) would fill the disk.
TEST_F(POIsOnMapTest, FilesThatAreNoOrdinaryFilesOrLieAboutTheirSizeAreRefusedWithAReason)
{
    const QString open = "An error has occurred trying to open the file:\r\n";
    const QString pagemap = dir.path() + "/poi/Pagemap.ov2";
    MakeLink(pagemap, "/proc/self/pagemap");
    const QString status = dir.path() + "/poi/Status.ov2";
    // Like pagemap this link leads to a file whose size is given as 0, but its content ends, so
    // the refusal cannot rest on endless reading alone.
    MakeLink(status, "/proc/self/status");
    const QString zero = dir.path() + "/poi/Zero.gpi";
    MakeLink(zero, "/dev/zero");
    const QString fifo = dir.path() + "/poi/Fifo.vxp";
    // A plain open of a FIFO for reading waits until something opens it for writing. A check made
    // after such an open would hang the test here.
    MakeFifo(fifo);
    const QString sparse = dir.path() + "/poi/Sparse.ov2";
    // 20 << 30 does not fit an int, hence the qint64. It makes 20 * 1024 = 20480 MB, the figure in
    // the message, while the sparse file takes up hardly any disk space.
    MakeSparseFile(sparse, qint64(20) << 30);
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {pagemap, open + pagemap + "\r\nIt does not hold what its size says"},
        {status, open + status + "\r\nIt does not hold what its size says"},
        {zero, open + zero + "\r\nIt is not an ordinary file"},
        {fifo, open + fifo + "\r\nIt is not an ordinary file"},
        {sparse,
         "The file is too large to open:\r\n" + sparse + "\r\n20480 MB; files up to 256 MB are opened."},
    };
    auto window = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(c.path, 2);
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        window->Button2->click();
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(window->Names().isEmpty());
        EXPECT_EQ(poi->mijnPOInaam(), "");
    }
    EXPECT_FALSE(QFileInfo::exists(Data("DPPois")) && !FolderEntries(Data("DPPois")).isEmpty())
        << FolderEntries(Data("DPPois")).join(u' ').toStdString();
    EXPECT_TRUE(ReadOverlayNameList(UserPoiOverlayList()).isEmpty());
}

TEST_F(POIsOnMapTest, RemovingTheLastRowLeavesNothingInEitherSettingsStore)
{
    // 0 keeps the settings in the registry store, 1 in Vexa.ini in the data folder; the last
    // checks look in the one that applies.
    for (const int portable : {0, 1}) {
        SCOPED_TRACE(portable);
        RemovableDevice = portable;
        const QString source = Source("Speed.ov2", kSpeed);
        auto window = Open();
        Add(*window, source);
        // Without a recorded source to begin with, the check for an empty one after the removal
        // would pass for nothing.
        ASSERT_EQ(PoiFileSource("Speed"), source);
        window->ListBox1->setCurrentRow(0);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Are you sure you want to remove the selected points of interest?",
                              MsgBox::IdYes);
        window->Button3Click();
        EXPECT_TRUE(window->Names().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(UserPoiOverlayList()));
        EXPECT_FALSE(QFileInfo::exists(Data("DPPois/Speed.txt")));
        EXPECT_FALSE(QFileInfo::exists(Data("DPPois/Speed")));
        EXPECT_EQ(PoiFileSource("Speed"), "");
        if (portable)
            EXPECT_FALSE(ReadBytes(Data("Vexa.ini")).contains("POIsOnMap"));
        else
            EXPECT_FALSE(RegKeyExists("Software\\Vexa\\POIsOnMap\\Speed"));
        EXPECT_FALSE(window->Button3->isEnabled());
    }
}

TEST_F(POIsOnMapTest, ClusteringIsStoredOnCloseAndTheSwitchFollowsThePreferences)
{
    // Each value starts different from what is expected at the end, 0 to 1, 3 to 8 and 1 to 0, so
    // a setting that was not written shows.
    WriteMyProfileString("Main", "UseClusters", "0");
    WriteMyProfileString("Main", "ClusterDensity", "3");
    WriteMyProfileString("Options", "MPOIsDisplay", "1");
    {
        auto window = Open();
        EXPECT_FALSE(window->CheckBox1->isChecked());
        EXPECT_FALSE(window->CheckBox2->isEnabled());
        window->Button6Click(); // Default
        EXPECT_TRUE(window->CheckBox1->isChecked());
        EXPECT_EQ(window->ScrollBar1->value(), 8);
        window->CheckBox25->setChecked(false);
        window->Button1Click();
    }
    EXPECT_EQ(GetMyProfileString("Main", "UseClusters", ""), "1");
    EXPECT_EQ(GetMyProfileString("Main", "ShowClusters", ""), "0");
    EXPECT_EQ(GetMyProfileString("Main", "ClusterDensity", ""), "8");
    EXPECT_EQ(GetMyProfileString("Options", "MPOIsDisplay", ""), "0");
    EXPECT_EQ(state.lblOverlaysChanged.Tag, 1);

    // Inside the Preferences dialog its own switch follows; the setting is
    // left to that dialog.
    state.BezigMetVoorkeuren = 1;
    QCheckBox preferences;
    preferences.setChecked(true);
    TFormPOIsDisplay window(
        state, services, [](const QString &, bool) { return QString(); }, &preferences);
    // The stored setting is "0" by now, so a checked box can come from the Preferences check box
    // alone.
    EXPECT_TRUE(window.CheckBox25->isChecked());
    window.CheckBox25->setChecked(false);
    EXPECT_FALSE(preferences.isChecked());
    window.Button1Click();
    EXPECT_EQ(GetMyProfileString("Options", "MPOIsDisplay", ""), "0");
}

TEST_F(POIsOnMapTest, OpenedFromThePreferencesItStaysOverThemAndTheyStayModalAfterwards)
{
    // The Preferences as the modal window the user works in.
    QDialog preferences;
    preferences.setObjectName("FormOptions");
    preferences.setWindowModality(Qt::ApplicationModal);
    preferences.show();
    state.BezigMetVoorkeuren = 1;
    ScriptedDialogs dialogs;
    // The steps run inside ShowFormPOIsDisplay, which makes the window itself and so chooses its
    // owner, unlike Open() with its null parent.
    dialogs.expectModal("FormPOIsDisplay", [&](QObject *o) {
        auto *display = static_cast<TFormPOIsDisplay *>(o);
        EXPECT_EQ(display->parentWidget(), &preferences) << "owned by the main window, it brought that up";
        // A widget that was not shown yet has no window handle to ask, so show() must come before
        // transientParent().
        display->show();
        EXPECT_EQ(display->windowHandle()->transientParent(), preferences.windowHandle());
        display->Button1Click();
        return display->result();
    });
    poi->ShowFormPOIsDisplay();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(QApplication::activeModalWidget(), &preferences);
    state.BezigMetVoorkeuren = 0;
}

TEST_F(POIsOnMapTest, EveryPoiWindowShowsItsTextsWhole)
{
    QStringList timFiles;
    // Each factory returns a plain pointer, so Open() has to release its window; a kept unique_ptr
    // would destroy it on return.
    ExpectTextsWhole({
        {"display", [this] { return Open().release(); }},
        {"install", [this] { return new TFormInstallPOI(state, services, nullptr); }},
        {"save to", [this] { return new TFormSavePOIsTo(state, services, dir.path(), nullptr); }},
        {"tourist information", [&] { return new TFormTIM(state, services, timFiles, nullptr); }},
        {"XML", [this] { return new TFormXML(state, services, nullptr); }},
        {"notes", [this] { return new TFormWaypointNotes(state, nullptr); }},
    });
}

} // namespace
