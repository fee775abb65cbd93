// The favourite sets: the list, create, remove and rename with their name
// rules, the import of a device's favourites, a set file or a GPX file opened
// as a set, a set saved as GPX (read back by GPSBabel), the move to another
// folder and the restore of a backup archive; then the dialog's own rules
// (busy guard, the beep, the language preview).

#include "FavouriteSets.h"
#include "DeviceFavourites.h"
#include "FavouritesStore.h"
#include "FavouritesText.h"
#include "TransferServices.h"
#include "TransferTestKit.h"
#include "ui/FavouriteSetsDialog.h"

#include "RouteFilesServices.h"

#include "Dialogs.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"
#include "ZipArchive.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// The navigator as the import asks it: the family, the device token with its
// map, the map's favourites and the cloud account's list.
class SetsNavigator : public ServicesNavigator
{
public:
    int garmin = 0;
    // Answers both Garmin questions below, so the two cannot contradict each other in a test.
    bool garminFound = false;
    QString map;
    QStringList mapFavourites;
    QString cloudList;

    int CurrentGarminMode() override { return garmin; }
    bool IsDriveGarmin(const QString &, bool) override { return garminFound; }
    bool IsGarminAttached() override { return garminFound; }
    QString GetTomTomMap(const QString &) override { return map; }
    bool GetMapSettingsCFG(const QString &device, const QString &folder) override
    {
        record("GetMapSettingsCFG", device, folder);
        // An empty list means the settings could not be read, which is how a test plays a device
        // without favourites.
        return !mapFavourites.isEmpty();
    }
    QStringList ReadMapSettingsCFG() override { return mapFavourites; }
    QString DriveLocalPath(const QString &path) override
    {
        // Drops the drive letter and colon: "E:\Garmin\GPX\Current.gpx" becomes the drive folder
        // plus "/Garmin/GPX/Current.gpx".
        return drive + QString(path.mid(2)).replace('\\', '/');
    }
    QString drive;
    // Reports success even for an empty list, and writes through the pointer without a test for
    // null.
    bool Nav4_FAV_ReadList(QString *list) override
    {
        *list = cloudList;
        return true;
    }
};

class FavouriteSetsTest : public ::testing::Test, public TransferFixture
{
protected:
    void SetUp() override
    {
        nav = UseNavigator<SetsNavigator, RouteFilesServices>();
        // Ends in a slash because file names are appended to it directly.
        state.VexaDocLocatie = dir.path() + "/routes/";
        QDir().mkpath(state.VexaDocLocatie);
        // The default set starts with one favourite of its own, so a test can tell it from a set
        // that was made empty or replaced.
        WriteBytes(Set("Default"), FavFile({"1.00000|2.00000|Mine||"}));
    }
    void TearDown() override
    {
        // These values outlive a test. A language, the single family wording or a Garmin caption
        // left behind would change names and roads in the next one.
        TaalBestand.clear();
        myLanguageContent.clear();
        TTOnly = 0;
        lblGarminCaption.clear();
        // The folder change test stores its own temporary folder here, which is gone once that
        // test ends.
        WriteMyProfileString("Options", "FavoritesPath", QString());
    }
    void Sets(const QStringList &names)
    {
        for (const QString &name : names)
            WriteBytes(Set(name), FavFile({}));
    }
    // Falls back to Default when no active set is stored, as a new profile has none.
    QString Active() { return GetMyProfileString("Options", "MFavSet", "Default"); }
    // A selection of -1 or beyond the list gives an empty text instead of an invalid read.
    QString SelectedRow() { return sets.rows.value(sets.selected); }
    void Select(const QString &row)
    {
        // The rows must be filled before the name is looked up, so files made by the test have to
        // exist before this call.
        sets.VulLijst(QString());
        sets.selected = int(sets.rows.indexOf(row));
        // A fatal assertion leaves this helper but not the test that called it; a missing row
        // gives -1.
        ASSERT_GE(sets.selected, 0) << row.toStdString();
    }
    QStringList SetLines(const QString &name)
    {
        // Takes out the "_____" frame lines, so a test can list just the favourites. Tests that
        // check the frame read the file with OpenFileForLines alone.
        return Favourites::FavouriteLines(OpenFileForLines(Set(name)));
    }

    SetsNavigator *nav = nullptr;
    // The order of these members counts: each one is built with references to those above it. They
    // are built before SetUp puts the navigator double in place, so they have to reach it through
    // services when a command runs.
    FavouritesStore store{state, services};
    DeviceFavourites device{state, services, store};
    FavouriteSets sets{state, services, store, device};
};

// Parts of the messages, enough for the scripted dialogs to recognise them.
const char kNameTaken[] = "Enter a unique name";
const char kBadName[] = "cannot hold";
const char kReplace[] = "file name already exists";

TEST_F(FavouriteSetsTest, TheListShowsTheDefaultFirstAndNeverTheCloudMirror)
{
    // Two spellings of the mirror's name, as a file system that tells case apart can hold both;
    // neither may be listed.
    Sets({"beach", "Alps", "TomTom MyDrive", "tomtom mydrive"});
    WriteBytes(state.FavoritesPath + "notes.txt", "x");
    // An extension in capitals does not count as a set, just as the text file does not.
    WriteBytes(state.FavoritesPath + "Upper.VXL", "x");
    WriteMyProfileString("Options", "MFavSet", "beach");
    sets.Open();
    EXPECT_THAT(sets.rows, ElementsAre("Default", "Alps", "beach"));
    EXPECT_EQ(SelectedRow(), "beach");

    WriteMyProfileString("Options", "MFavSet", "Gone");
    sets.VulLijst(QString());
    EXPECT_EQ(sets.selected, 0) << "an active set that is not there selects the default row";
}

TEST_F(FavouriteSetsTest, OpeningMakesTheDefaultSetFromTheWorkingListOrAnEmptyOne)
{
    // Takes away the set that SetUp wrote, so that opening has to make it again.
    QFile::remove(Set("Default"));
    sets.Open();
    // A byte order mark and the two frame lines, with no line break after the second one.
    EXPECT_EQ(ReadBytes(Set("Default")), QByteArray("\xEF\xBB\xBF_____\r\n_____"));
    EXPECT_EQ(ReadBytes(Working()), ReadBytes(Set("Default")));
}

struct NameCase
{
    const char *typed;
    const char *message; // empty: accepted
};

class SetNameRules : public FavouriteSetsTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(SetNameRules, CreateRefusesTakenAndUnsafeNamesAndAsksAgain)
{
    Sets({"Alps", "TomTom MyDrive"});
    sets.Open();
    const NameCase &c = GetParam();
    // Compared again after the refusal, so a file made under an altered name would show as well.
    const QStringList before = QDir(state.FavoritesPath).entryList(QDir::Files);
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(c.typed);
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        // The second prompt is cancelled; a refused name brings the question back, and without
        // this answer the loop would not end.
        dialogs.expectInput(QString(), false);
        sets.Create();
    }
    EXPECT_EQ(QDir(state.FavoritesPath).entryList(QDir::Files), before);
    // This is where "../evil" would have landed, one level above the sets.
    EXPECT_FALSE(QFile::exists(dir.path() + "/evil.vxl"));
}

// Names are trimmed and compared without regard to case, so " ALPS " clashes with Alps. The
// mirror's name is taken although the list hides it. The others fail as file names: separators, a
// leading dot, a colon, a tab and a question mark.
INSTANTIATE_TEST_SUITE_P(Cases, SetNameRules,
                         ::testing::Values(NameCase{"alps", kNameTaken}, NameCase{" ALPS ", kNameTaken},
                                           NameCase{"default", kNameTaken},
                                           NameCase{"tomtom mydrive", kNameTaken},
                                           NameCase{"../evil", kBadName}, NameCase{"a\\b", kBadName},
                                           NameCase{".hidden", kBadName}, NameCase{"a:b", kBadName},
                                           NameCase{"tab\there", kBadName}, NameCase{"what?", kBadName}));

TEST_F(FavouriteSetsTest, CreateAsksAgainUntilTheNameIsUsableAndMakesAnEmptySetThatIsNotActive)
{
    Sets({"Alps"});
    sets.Open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput("ALPS");
        dialogs.expectMessage(kNameTaken, MsgBox::IdOk);
        // 201 characters, refused with the same message as a name holding a forbidden character.
        dialogs.expectInput(QString(201, u'n'));
        dialogs.expectMessage(kBadName, MsgBox::IdOk);
        // The blanks around the name are cut before the file is made, so the set is called Trip.
        dialogs.expectInput("  Trip  ");
        sets.Create();
    }
    // A new set is a bare line break, without the byte order mark and frame that a default set
    // made on opening has.
    EXPECT_EQ(ReadBytes(Set("Trip")), QByteArray("\r\n"));
    EXPECT_EQ(SelectedRow(), "Trip");
    // Creating selects the row in the list but leaves the stored active set alone, so the caller
    // has nothing to reload.
    EXPECT_EQ(Active(), "Default");
    EXPECT_FALSE(sets.activeChanged);
}

TEST_F(FavouriteSetsTest, TheTranslatedDefaultNameIsTakenToo)
{
    // String S71 supplies the first row's name in the list.
    WriteBytes(PadDocCaption + "Test.kxl", "[Strings]\r\nS71=Standaard\r\n");
    TaalBestand = "Test";
    ActivateLanguage("Test");
    sets.Open();
    ASSERT_EQ(sets.rows.value(0), "Standaard");
    ScriptedDialogs dialogs;
    // The translated name is compared without regard to case too. Accepting it would leave two
    // rows that look alike.
    dialogs.expectInput("standaard");
    dialogs.expectMessage(kNameTaken, MsgBox::IdOk);
    dialogs.expectInput(QString(), false);
    sets.Create();
}

TEST_F(FavouriteSetsTest, RemovingTheActiveSetMakesTheDefaultActive)
{
    Sets({"Alps", "Coast"});
    WriteMyProfileString("Options", "MFavSet", "Coast");
    Select("Coast");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("remove this set", MsgBox::IdYes);
        sets.Remove();
    }
    EXPECT_FALSE(QFile::exists(Set("Coast")));
    // The stored name must move off the removed set, or the next start would look for a file that
    // is gone.
    EXPECT_EQ(Active(), "Default");
    EXPECT_TRUE(sets.activeChanged) << "the caller reloads the default set";
    EXPECT_THAT(sets.rows, ElementsAre("Default", "Alps"));

    Select("Alps");
    {
        ScriptedDialogs dialogs;
        // Answering No leaves the file as it was.
        dialogs.expectMessage("remove this set", MsgBox::IdNo);
        sets.Remove();
    }
    EXPECT_TRUE(QFile::exists(Set("Alps")));
    // Row 0 is the default set; it is refused outright, without the question whether to remove it.
    sets.selected = 0;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("cannot be removed", MsgBox::IdOk);
        sets.Remove();
    }
    EXPECT_TRUE(QFile::exists(Set("Default")));
}

TEST_F(FavouriteSetsTest, RenameMovesTheFileKeepsTheActiveSetAndIgnoresACaseOnlyChange)
{
    Sets({"Alps", "Coast"});
    WriteMyProfileString("Options", "MFavSet", "Alps");
    Select("Alps");
    {
        ScriptedDialogs dialogs;
        // A change of case alone is taken as the same name: no message, no second prompt, and the
        // file keeps its spelling.
        dialogs.expectInput("ALPS");
        sets.Rename();
    }
    EXPECT_TRUE(QFile::exists(Set("Alps")));
    EXPECT_FALSE(QFile::exists(Set("ALPS")));
    {
        ScriptedDialogs dialogs;
        // Differs from the other set in case alone, but here the name belongs to another file and
        // is refused.
        dialogs.expectInput("coast");
        dialogs.expectMessage(kNameTaken, MsgBox::IdOk);
        dialogs.expectInput("Dolomites");
        sets.Rename();
    }
    EXPECT_FALSE(QFile::exists(Set("Alps")));
    EXPECT_TRUE(QFile::exists(Set("Dolomites")));
    EXPECT_EQ(SelectedRow(), "Dolomites");
    // The active set was the renamed one, so the stored name follows the file.
    EXPECT_EQ(Active(), "Dolomites");
    sets.selected = 0;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("cannot be renamed", MsgBox::IdOk);
    sets.Rename();
}

TEST_F(FavouriteSetsTest, ATomTomsFavouritesBecomeTheNextFreeTomTomSetWithoutBecomingActive)
{
    // With "TomTom" and "TomTom 1" taken, the next free name is "TomTom 2".
    Sets({"TomTom", "TomTom 1"});
    nav->map = "E:_Europe";
    nav->mapFavourites = {"_____", "52.00000|4.00000|Mill|", "_____"};
    sets.Open();
    sets.ImportDevice();
    // The map answer is split at its underscore: "E:_Europe" gives the device "E:" and the map
    // folder "Europe".
    EXPECT_THAT(nav->calls, ::testing::Contains("GetMapSettingsCFG(E:, Europe)"));
    // The lines go over unchanged, the frame included.
    EXPECT_EQ(OpenFileForLines(Set("TomTom 2")), nav->mapFavourites);
    EXPECT_EQ(SelectedRow(), "TomTom 2");
    EXPECT_EQ(Active(), "Default");
    EXPECT_FALSE(sets.activeChanged);
}

TEST_F(FavouriteSetsTest, AGarminsFavouritesBecomeTheNextFreeSetOfItsFamilyName)
{
    nav->garmin = 1;
    nav->drive = dir.path() + "/drive";
    state.GarminGPXFolder = "\\Garmin\\GPX\\";
    // Lies where the device path "E:" plus the GPX folder leads once the navigator double has
    // mapped it.
    WriteBytes(nav->drive + "/Garmin/GPX/Current.gpx",
               R"(<gpx version="1.1"><wpt lat="52.1" lon="4.2"><name>Mill</name></wpt></gpx>)");
    state.lblGarmin.Caption = lblGarminCaption = "E:";
    // Marks the Garmin as found. The test for a missing Garmin sets the same caption but leaves
    // this tag alone.
    state.lblGarmin.Tag = 1;
    Sets({"Garmin"});
    sets.Open();
    sets.ImportDevice();
    // Coordinates are filled up to five decimals, and without a note the line ends after the name.
    EXPECT_THAT(SetLines("Garmin 1"), ElementsAre("52.10000|4.20000|Mill|"));
    EXPECT_EQ(SelectedRow(), "Garmin 1");
    EXPECT_THAT(window->calls, ::testing::IsSupersetOf({"ShowHourglass(true)", "ShowHourglass(false)"}));
    // The hourglass must be taken down last, as the dialog's buttons do nothing while it shows.
    EXPECT_EQ(window->calls.filter("ShowHourglass").last(), "ShowHourglass(false)");

    TTOnly = 1;
    sets.ImportDevice();
    EXPECT_EQ(SelectedRow(), "Device") << "the single-family wording names the set after the device";
}

TEST_F(FavouriteSetsTest, AFailedSaveIsReportedWithItsPathAndLeavesWhatWasThere)
{
    WriteBytes(Set("Alps"), FavFile({"46.50000|9.25000|Pass||"}));
    Select("Alps");
    // A folder where the file should go cannot be replaced.
    for (const auto &[name, filter] : {std::pair{"taken.vxl", 1}, std::pair{"taken.gpx", 2}}) {
        const QString target = state.VexaDocLocatie + name;
        // The content inside matters: an empty folder might be removed to make room, a filled one
        // cannot.
        QDir().mkpath(target + "/inside");
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(target, filter);
        dialogs.expectMessage(target, MsgBox::IdOk);
        sets.SaveSetAs();
        EXPECT_THAT(dialogs.messagesShown().value(0).toStdString(),
                    ::testing::StartsWith("An error has occurred trying to save the file:"));
        EXPECT_TRUE(QFileInfo::exists(target + "/inside")) << name;
    }
    // entryList with Files skips the two folders, so a temporary file left by the failed save
    // would be the one thing listed.
    EXPECT_THAT(QDir(state.VexaDocLocatie).entryList(QDir::Files), ElementsAre())
        << "no half-made copy stays";
}

TEST_F(FavouriteSetsTest, TheCloudAccountsFavouritesLoseTheirTypeField)
{
    nav->map = "NA4_NAV3";
    // Three colons frame a favourite and three stars part its fields: name, id1, latitude,
    // longitude. The second field is dropped and the coordinates go to the front, giving
    // "51.50000|-0.10000|Harbour|".
    nav->cloudList = ":::Harbour***id1***51.50000***-0.10000:::";
    sets.Open();
    sets.ImportDevice();
    EXPECT_THAT(OpenFileForLines(Set("TomTom")), ElementsAre("_____", "51.50000|-0.10000|Harbour|", "_____"));
}

TEST_F(FavouriteSetsTest, ADeviceWithoutFavouritesOrAMissingGarminIsReported)
{
    // A map is present but mapFavourites is empty, so the double says the settings cannot be read.
    nav->map = "E:_Europe";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The favorites on your TomTom cannot be found!", MsgBox::IdOk);
        sets.ImportDevice();
    }
    nav->garmin = 1;
    state.lblGarmin.Caption = "E:";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Your Garmin cannot be found!", MsgBox::IdOk);
        sets.ImportDevice();
    }
    // Neither failure may leave a new, empty set behind.
    EXPECT_THAT(QDir(state.FavoritesPath).entryList(QDir::Files), ElementsAre("Default.vxl"));
}

TEST_F(FavouriteSetsTest, TheImportButtonNamesTheGarminFamily)
{
    // The family name is exchanged whatever its case; the accelerator sign and the rest of the
    // caption stay in place.
    EXPECT_EQ(FavouriteSets::GarminImportCaption("&TomTom..."), "&Garmin...");
    EXPECT_EQ(FavouriteSets::GarminImportCaption("Van &tomtom"), "Van &Garmin");
    TTOnly = 1;
    EXPECT_EQ(FavouriteSets::GarminImportCaption("&TomTom..."), "&Device...");
}

struct GpxCase
{
    const char *title;
    const char *gpx;
    QStringList lines;
};

class GpxAsSet : public ::testing::TestWithParam<GpxCase>
{
};

TEST_P(GpxAsSet, WaypointsBecomeFavouriteLines)
{
    // The second argument is the name for a waypoint that has none.
    EXPECT_EQ(FavouriteLinesFromGpx(QString::fromUtf8(GetParam().gpx), "WayPoint"), GetParam().lines);
}

// Leading numbers are cut while they count up from 1: "4 Hotel" breaks the count after 2, so it
// and "5 End" stay whole. Extra decimals are cut, not rounded: 4.123456 gives 4.12345. Tags may be
// in capitals and attributes in either order or quote style. An empty cmt gives way to desc, line
// breaks become one blank, and a bar in a name becomes an underscore because bars part the fields.
// A waypoint without two numeric coordinates is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, GpxAsSet,
    ::testing::Values(
        GpxCase{
            "numbering_cut_while_it_holds",
            R"(<wpt lat="1" lon="2"><name>1 Start</name></wpt><wpt lat="1" lon="2"><name>2 Lunch</name></wpt>
                   <wpt lat="1" lon="2"><name>4 Hotel</name></wpt><wpt lat="1" lon="2"><name>5 End</name></wpt>)",
            {"1.00000|2.00000|Start|", "1.00000|2.00000|Lunch|", "1.00000|2.00000|4 Hotel|",
             "1.00000|2.00000|5 End|"}},
        GpxCase{
            "attribute_order_and_quotes",
            R"(<WPT lon='4.123456' lat='52.1'><NAME>A</NAME></WPT><wpt lat="52.1" lon="4.123456"><name>A</name></wpt>)",
            {"52.10000|4.12345|A|", "52.10000|4.12345|A|"}},
        GpxCase{"note_from_cmt_else_desc_entities_and_bars",
                "<wpt lat=\"-1.5\" lon=\"-2\"><name>Fish &amp; Chips|Bar</name><cmt></cmt>"
                "<desc>line one\r\nline &lt;two&gt;</desc></wpt>"
                "<wpt lat=\"3\" lon=\"4\"><name>B</name><cmt>said</cmt><desc>not this</desc></wpt>",
                {"-1.50000|-2.00000|Fish & Chips_Bar|line one line <two>|", "3.00000|4.00000|B|said|"}},
        GpxCase{
            "missing_name_self_closed_and_no_coordinates",
            R"(<wpt lat="5" lon="6"/><wpt lon="1"><name>No latitude</name></wpt><wpt lat="x" lon="1"></wpt>)",
            {"5.00000|6.00000|WayPoint|"}}));

TEST_F(FavouriteSetsTest, AGpxFileOpensAsASetAndAnExistingSetIsReplacedOnlyOnYes)
{
    const QString gpx = state.VexaDocLocatie + "Trip.gpx";
    WriteBytes(gpx, R"(<gpx><wpt lat="52" lon="4"><name>1 Start</name></wpt></gpx>)");
    sets.Open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(gpx, 2);
        sets.OpenFileAsSet();
    }
    EXPECT_EQ(ReadBytes(Set("Trip")), FavFile({"52.00000|4.00000|Start|"}));
    EXPECT_EQ(SelectedRow(), "Trip");

    // Different content under the same name, so a replacement despite the answer No would be seen.
    WriteBytes(gpx, R"(<gpx><wpt lat="1" lon="1"><name>Other</name></wpt></gpx>)");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(gpx, 2);
        dialogs.expectMessage(kReplace, MsgBox::IdNo);
        sets.OpenFileAsSet();
        // Filter numbers count from 1 in this order, which is why the GPX file is chosen with 2.
        EXPECT_EQ(dialogs.fileDialogsShown().value(0).filter, "Sets of favorites|*.vxl|GPX Files|*.gpx");
        EXPECT_EQ(dialogs.fileDialogsShown().value(0).folder, state.VexaDocLocatie);
    }
    EXPECT_EQ(ReadBytes(Set("Trip")), FavFile({"52.00000|4.00000|Start|"}));

    // Without waypoints the file is rejected before the replace question, although the set Trip
    // still exists.
    WriteBytes(gpx, "<gpx></gpx>");
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(gpx, 2);
    dialogs.expectMessage("does not have a valid format", MsgBox::IdOk);
    sets.OpenFileAsSet();
}

TEST_F(FavouriteSetsTest, ASetFileOpensAsASetAndADefaultSetIsReplacedOnlyAfterTheQuestion)
{
    const QString file = state.VexaDocLocatie + "Friends.vxl";
    WriteBytes(file, FavFile({"1.00000|1.00000|Ann||"}));
    sets.Open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(file, 1);
        sets.OpenFileAsSet();
    }
    // A set file is copied byte for byte, not parsed and written again.
    EXPECT_EQ(ReadBytes(Set("Friends")), ReadBytes(file));
    EXPECT_EQ(SelectedRow(), "Friends");

    // Lower case on purpose: it has to meet the existing Default set even where the file system
    // sees two names.
    const QString other = state.VexaDocLocatie + "default.vxl";
    WriteBytes(other, FavFile({"2.00000|2.00000|Bob||"}));
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(other, 1);
        dialogs.expectMessage(kReplace, MsgBox::IdYes);
        sets.OpenFileAsSet();
    }
    EXPECT_EQ(ReadBytes(Set("Default")), ReadBytes(other)) << "the default set is replaced, not doubled";
    EXPECT_FALSE(QFile::exists(Set("default")));
}

TEST_F(FavouriteSetsTest, ASetSavedWithTheGpxFilterIsGpxUnlessTheNameSaysVxl)
{
    WriteBytes(Set("Alps"), FavFile({"46.50000|9.25000|Pass||", "47.00000|10.00000|Lake|cold|"}));
    Select("Alps");
    {
        ScriptedDialogs dialogs;
        // No extension is typed, so the GPX filter adds one and the file is trip.gpx.
        dialogs.expectFileDialog(state.VexaDocLocatie + "trip", 2);
        sets.SaveSetAs();
    }
    EXPECT_THAT(BabelLines("gpx", state.VexaDocLocatie + "trip.gpx"),
                ElementsAre("No,Latitude,Longitude,Name,Description",
                            "1,46.500000,9.250000,\"Pass\",\"Pass\"",
                            "2,47.000000,10.000000,\"Lake\",\"cold\""))
        << "GPSBabel gives a waypoint without a description its name";
    {
        ScriptedDialogs dialogs;
        // The typed .vxl outweighs the chosen GPX filter, and the set is copied as it is.
        dialogs.expectFileDialog(state.VexaDocLocatie + "trip.vxl", 2);
        sets.SaveSetAs();
    }
    EXPECT_EQ(ReadBytes(state.VexaDocLocatie + "trip.vxl"), ReadBytes(Set("Alps")));
    // Also shows that no trip.vxl.gpx was made.
    EXPECT_THAT(QDir(state.VexaDocLocatie).entryList(QDir::Files),
                UnorderedElementsAre("trip.gpx", "trip.vxl"));
}

TEST_F(FavouriteSetsTest, AGpxWrittenByGpsBabelOpensWithItsNamesAndNotes)
{
    const QString csv = state.VexaDocLocatie + "points.csv";
    // The second point has an empty comment, to see what the GPX holds in that case.
    WriteBytes(csv, "lat,lon,name,comment\n52.1,4.2,Mill,Open on Sunday\n51.5,-0.1,Bridge,\n");
    const QString gpx = state.VexaDocLocatie + "babel.gpx";
    QProcess babel;
    babel.start("gpsbabel", {"-i", "unicsv", "-f", csv, "-o", "gpx", "-F", gpx});
    // The exit code has a meaning only once the process has finished, hence the order of the two
    // tests. GPSBabel must be installed where these tests run.
    ASSERT_TRUE(babel.waitForFinished(30000) && babel.exitCode() == 0)
        << babel.readAllStandardError().toStdString();
    sets.Open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(gpx, 2);
        sets.OpenFileAsSet();
    }
    // GPSBabel gives a waypoint without a comment its name as comment.
    EXPECT_THAT(SetLines("babel"),
                ElementsAre("52.10000|4.20000|Mill|Open on Sunday|", "51.50000|-0.10000|Bridge|Bridge|"));
}

TEST_F(FavouriteSetsTest, AFolderChangeCopiesTheSetsAsksPerClashAndMakesTheDefaultActive)
{
    Sets({"Alps", "Coast"});
    WriteMyProfileString("Options", "MFavSet", "Alps");
    const QString moved = dir.path() + "/moved/";
    QDir().mkpath(moved);
    // Text that is no set at all, so it is plain afterwards whether the file was overwritten.
    WriteBytes(moved + "Coast.vxl", "kept");
    sets.Open();
    {
        ScriptedDialogs dialogs;
        dialogs.expectFolder(dir.path() + "/moved");
        // Coast.vxl is the one name present in both folders, so a single question is expected; No
        // keeps the file in the new folder.
        dialogs.expectMessage("Coast.vxl", MsgBox::IdNo);
        sets.ChangeFolder();
    }
    EXPECT_EQ(ReadBytes(moved + "Alps.vxl"), ReadBytes(Set("Alps")));
    EXPECT_EQ(ReadBytes(moved + "Default.vxl"), ReadBytes(Set("Default")));
    EXPECT_EQ(ReadBytes(moved + "Coast.vxl"), "kept");
    EXPECT_TRUE(QFile::exists(Set("Alps"))) << "the old files stay";
    // The chosen folder came without a closing slash; state and profile hold it with one, because
    // names are appended directly.
    EXPECT_EQ(state.FavoritesPath, moved);
    EXPECT_EQ(GetMyProfileString("Options", "FavoritesPath", ""), moved);
    // Alps was active and was copied too, yet the change of folder goes back to the default set.
    EXPECT_EQ(Active(), "Default");
    EXPECT_EQ(sets.selected, 0);
}

// A backup archive as a crafted or damaged one may hold it.
void WriteArchive(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    ASSERT_TRUE(WriteZipArchive(path, entries));
}

struct RestoreCase
{
    const char *title;
    // Entry names ending in .act; the base name tells which set was active when the backup was
    // made.
    QStringList actEntries;
    const char *active;
};

class RestoreActiveSet : public FavouriteSetsTest, public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P(RestoreActiveSet, OnlyBareSetsAndTheWorkingListAreRestored)
{
    const QString backup = dir.path() + "/backup/";
    QDir().mkpath(backup);
    // Entries that climb out, are absolute, sit in a subfolder, use a backslash or have another
    // extension must be passed over. That leaves Safe.vxl, Default.vxl and the working list
    // favorites.txt.
    QList<QPair<QString, QByteArray>> entries{
        {"../evil.vxl", "evil"},   {"/abs.vxl", "abs"},
        {"a/b.vxl", "nested"},     {"x.txt", "text"},
        {"..\\win.vxl", "win"},    {"Safe.vxl", FavFile({"1.00000|1.00000|S||"})},
        {"favorites.txt", "list"}, {"Default.vxl", FavFile({"3.00000|3.00000|D||"})}};
    for (const QString &act : GetParam().actEntries)
        entries.append({act, act.toUtf8()});
    WriteArchive(backup + "VexaFavorites.zip", entries);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("restore all your favorites", MsgBox::IdYes);
        dialogs.expectFolder(dir.path() + "/backup");
        // Default.vxl is the set that already exists here, so it brings the one replace question;
        // Yes lets the archive's version win.
        dialogs.expectMessage("Default", MsgBox::IdYes);
        dialogs.expectMessage("Done!", MsgBox::IdOk);
        sets.Restore();
    }
    // Folders are listed as well, so an unpacked "a" folder would show, and so would a restored
    // .act file.
    EXPECT_THAT(QDir(state.FavoritesPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                UnorderedElementsAre("Default.vxl", "Safe.vxl", "favorites.txt"));
    // "../evil.vxl" would have ended up in this folder.
    EXPECT_THAT(QDir(dir.path()).entryList(QDir::Files), ElementsAre());
    EXPECT_FALSE(QFile::exists("/abs.vxl"));
    EXPECT_EQ(ReadBytes(Set("Default")), FavFile({"3.00000|3.00000|D||"}));
    EXPECT_EQ(Active(), GetParam().active);
    EXPECT_EQ(state.mySetOfFav, Set(GetParam().active)) << "the restored active set is loaded";
}

// An .act name that climbs out or points to a set that does not exist falls back to Default. With
// two of them the first in the archive decides, so Default.act beats Safe.act.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreActiveSet,
                         ::testing::Values(RestoreCase{"safe", {"Safe.act"}, "Safe"},
                                           RestoreCase{"escaping", {"../x.act"}, "Default"},
                                           RestoreCase{"missing_set", {"Gone.act"}, "Default"},
                                           RestoreCase{
                                               "only_the_first", {"Default.act", "Safe.act"}, "Default"}),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(FavouriteSetsTest, RestoreWithoutABackupFileSaysSo)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("restore all your favorites", MsgBox::IdYes);
    // This folder exists but holds no VexaFavorites.zip.
    dialogs.expectFolder(dir.path());
    dialogs.expectMessage("Cannot find your backup file!", MsgBox::IdOk);
    sets.Restore();
}

// --- The dialog -------------------------------------------------------------

class FavouriteSetsDialogTest : public FavouriteSetsTest
{
protected:
    // Opens the dialog through the service, lets play run on it, and answers
    // whether the active set changed.
    bool Show(const std::function<void(TFormSelFavSet &)> &play)
    {
        TransferServices transfer(state, services);
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormSelFavSet", [&](QObject *dialog) {
            play(*static_cast<TFormSelFavSet *>(dialog));
            return 0;
        });
        // Lets play add expectations while the dialog is open, for questions its buttons bring up.
        script = &dialogs;
        const bool changed = transfer.ShowFormSelFavSet();
        // The scripted dialogs live on this function's stack, so the pointer must not outlast the
        // call.
        script = nullptr;
        return changed;
    }
    ScriptedDialogs *script = nullptr;
};

TEST_F(FavouriteSetsDialogTest, OkMakesTheChosenSetActiveAndWithoutARowOnlyBeeps)
{
    Sets({"Alps"});
    EXPECT_TRUE(Show([](TFormSelFavSet &d) {
        // Row 0 is Default and row 1 Alps. A failed assertion leaves the lambda, not the whole
        // test.
        ASSERT_EQ(d.ListBox1->count(), 2);
        d.ListBox1->setCurrentRow(1);
        d.Button1->click();
    }));
    EXPECT_EQ(Active(), "Alps");
    // Two signals for the caller besides the returned true: a tag on the favourites button and one
    // for changed options.
    EXPECT_EQ(state.FavButton3.Tag, 1);
    EXPECT_EQ(state.lblOptionsChanged.Tag, 1);

    // The first round left Alps active, so the profile is set back before the second.
    WriteMyProfileString("Options", "MFavSet", "Default");
    EXPECT_FALSE(Show([](TFormSelFavSet &d) {
        // Takes the selection away; OK then has no set to make active and must leave the profile
        // alone.
        d.ListBox1->setCurrentRow(-1);
        d.Button1->click();
    }));
    EXPECT_THAT(window->calls, ::testing::Contains("Beep()"));
    EXPECT_EQ(Active(), "Default");
}

TEST_F(FavouriteSetsDialogTest, AfterAFolderChangeTheDefaultIsActiveEvenWhenCancelled)
{
    Sets({"Alps"});
    WriteMyProfileString("Options", "MFavSet", "Alps");
    QDir().mkpath(dir.path() + "/moved");
    EXPECT_TRUE(Show([this](TFormSelFavSet &d) {
        // Scripted from inside the dialog, as the folder question comes up when the next button is
        // clicked.
        script->expectFolder(dir.path() + "/moved");
        d.SpeedButton1->click();
        // Cancel cannot undo the folder change, so the dialog still has to report that the active
        // set moved from Alps to Default.
        d.Button2->click();
    }));
    EXPECT_EQ(Active(), "Default");
    EXPECT_EQ(state.FavButton3.Tag, 1);
}

TEST_F(FavouriteSetsDialogTest, WhileTheHourglassShowsTheCommandsDoNothing)
{
    Sets({"Alps"});
    Show([](TFormSelFavSet &d) {
        // The override cursor is the busy sign the commands look at.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        d.ListBox1->setCurrentRow(1);
        // No input, message or folder answer is scripted, and a set is selected, so a button that
        // acted would show through a dialog or a changed file.
        for (QPushButton *button :
             {d.Button1, d.Button2, d.Button3, d.Button4, d.Button5, d.Button7, d.Button8})
            button->click();
        // The override cursor belongs to the whole application; left in place, it would keep the
        // dialogs of later tests busy too.
        QGuiApplication::restoreOverrideCursor();
    });
    EXPECT_EQ(Active(), "Default");
    EXPECT_THAT(QDir(state.FavoritesPath).entryList(QDir::Files), ElementsAre("Alps.vxl", "Default.vxl"));
}

TEST_F(FavouriteSetsDialogTest, TheBackupButtonIsThePanelsBackup)
{
    // The dialog has no backup of its own and passes the click on to the favourites panel's
    // handler.
    Show([](TFormSelFavSet &d) { d.SpeedButton2->click(); });
    EXPECT_THAT(services.Devices->calls, ::testing::Contains("FavButton5Click()"));
}

// The Preferences service as the dialog asks it: the language chosen there.
class ChosenLanguagePreferences : public ServicesPreferences
{
public:
    QString ChosenLanguage() override { return "Test"; }
};

TEST_F(FavouriteSetsDialogTest, OpenedFromThePreferencesItSpeaksTheLanguageChosenThere)
{
    // The section carries the dialog's name and the key the button's, so a caption from this file
    // proves which language was loaded.
    WriteBytes(PadDocCaption + "Test.kxl", "[FormSelFavSet]\r\nButton3=&Maken...\r\n");
    services.Preferences.replace(std::make_unique<ChosenLanguagePreferences>());
    // Tells the dialog that the preferences are open, so it asks them for the language instead of
    // using the one in force.
    state.BezigMetVoorkeuren = 1;
    TaalBestand = "English";
    QString shown;
    Show([&](TFormSelFavSet &d) {
        // Read while the dialog is open, since the button goes away with it.
        shown = d.Button3->text();
        d.Button2->click();
    });
    state.BezigMetVoorkeuren = 0;
    EXPECT_EQ(shown, "&Maken...");
    // The chosen language is a preview for this dialog; the one in force must be unchanged once it
    // closes.
    EXPECT_EQ(TaalBestand, "English");
}

} // namespace
