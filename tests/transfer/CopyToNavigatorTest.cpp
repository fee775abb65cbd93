/*
 * Runs the copy command against the fake devices and checks which file lands where, under what
 * name, after which questions. Most tests walk a table: each row sets the document and the
 * navigator, scripts the dialogs, calls Copy() and compares folders and recorded calls. State
 * lives as long as the test, so rows clear the calls and remove landed files where these would
 * change the next row. The last tests leave the single copy behind and check the tool button,
 * which can start two copies, and the menu items that choose between them.
 */
#include "CopyToNavigatorKit.h"

#include "Dialogs.h"
#include "ui/FormSaveInFormatOnTomTom.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class CopyToNavigatorTest : public ::testing::Test, public CopyFixture
{
};

// The emptiness check has to come before anything is written, and leaving early must still put
// CopyingToDevice and HideCancelButton back to 0.
TEST_F(CopyToNavigatorTest, EmptyDocumentShowsM23InTheDeviceWordingAndWritesNothing)
{
    const struct
    {
        int interphone;
        const char *says;
    } cases[] = {{0, "empty file to your TomTom!"}, {1, "empty file to your Interphone!"}};
    for (const auto &c : cases) {
        state.ListView1.Clear();
        // This tag alone changes the device's name in the message.
        state.lblInterphone.Tag = c.interphone;
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.says, MsgBox::IdOk);
        Copy();
        EXPECT_TRUE(writers->calls.isEmpty());
        EXPECT_EQ(state.CopyingToDevice, 0);
        EXPECT_EQ(state.HideCancelButton, 0);
    }
}

// The name typed in the prompt is taken on the drive, so the copy falls back on the tab's caption
// with a number: "Route 3_1.itn" is taken too, and the file lands as "Route 3_2.itn". No question
// about replacing is scripted.
TEST_F(CopyToNavigatorTest, UnnamedDocumentIsPromptedAndNeverOverwritesAFileOnTheDrive)
{
    Document("Route 3", "", ".itn");
    nav->token = "E:";
    drives.file('E', "itn/Trip.itn", "mine");
    drives.file('E', "itn/Route 3_1.itn", "mine too");
    // The colon cannot stand in a file name, so the first answer is turned down and the prompt
    // comes a second time.
    prompt->answers = {"Trip: day 1", "Trip"};
    ScriptedDialogs dialogs;
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    Copy();
    ASSERT_EQ(prompt->calls.size(), 2);
    EXPECT_EQ(prompt->calls.front(), "ShowRenameDialog(\"Route 3\":, Route 3)");
    EXPECT_EQ(ReadBytes(drive + "/itn/Trip.itn"), "mine");
    EXPECT_EQ(ReadBytes(drive + "/itn/Route 3_1.itn"), "mine too");
    // The bytes name Trip.itn: the file was written under the typed name and got its number only
    // on the way to the drive.
    EXPECT_EQ(ReadBytes(drive + "/itn/Route 3_2.itn"), "ITN Trip.itn");
    EXPECT_TRUE(form.Identity.baseName.isEmpty()); // still unnamed
    EXPECT_FALSE(QFile::exists(Staging() + "Trip.itn"));
}

TEST_F(CopyToNavigatorTest, TheRoutesSoundsFollowTheCopyAndTheirFailureIsReported)
{
    // The last argument of AddSounds is true for the unnamed document and false for the named
    // ones. In the third row the route itself is copied, yet the user must hear that the sounds
    // failed.
    const struct
    {
        const char *path; // "" unnamed
        bool soundsFail;
        const char *says;
        const char *call;
    } cases[] = {
        {"/routes/Tour", false, "has been copied", "AddSounds(COM, ITN, Tour.itn, E:\\itn\\Tour.itn, false)"},
        {"", false, "has been copied", "AddSounds(COM, ITN, Tour.itn, E:\\itn\\Tour.itn, true)"},
        {"/routes/Tour", true, "An error occurred copying", "AddSounds(COM, ITN, Tour.itn, E:\\itn\\Tour.itn, false)"},
    };
    nav->token = "E:";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        Document("Tour", *c.path ? dir.path() + c.path : QString(), ".vxr");
        // Used by the unnamed row; a named document is not prompted.
        prompt->answers = {"Tour"};
        pois->soundsFail = c.soundsFail;
        pois->calls.clear();
        // Otherwise the second row would find the first row's file on the drive.
        QFile::remove(drive + "/itn/Tour.itn");
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.says, MsgBox::IdOk);
        Copy();
        EXPECT_EQ(pois->calls, QStringList{c.call});
    }
}

TEST_F(CopyToNavigatorTest, CancelledNamePromptCopiesNothing)
{
    Document("Route 3", "", ".itn");
    nav->token = "E:";
    // One empty answer, which the prompt plays as Cancel. No navigator file and no staging file
    // may come of it.
    prompt->answers = {QString()};
    Copy();
    EXPECT_TRUE(writers->calls.isEmpty());
    EXPECT_TRUE(FolderEntries(drive + "/itn").isEmpty());
}

TEST_F(CopyToNavigatorTest, RouteLandsInTheNavigatorsFormatAndFolder)
{
    // The navigator decides the format, not the document: a .gpx goes to a TomTom as .itn, and an
    // .itn goes to a Garmin as .gpx. The device string picks the way there: a drive letter, a
    // portable device's id or the handheld.
    const struct
    {
        const char *ext;
        bool garmin;
        QString device;
        int gpxPart; // MemoGpxContent Tag
        const char *landing;
        const char *writer;
    } cases[] = {
        {".gpx", false, "E:", 0, "drive/itn/Tour.itn", "SaveITN(Tour.itn, false, false)"},
        {".vxr", false, "E:", 0, "drive/itn/Tour.itn", "SaveITN(Tour.itn, false, false)"},
        {".gpx", true, "G:", 0, "garmin/Garmin/GPX/Tour.gpx", "SaveGPX(Tour.gpx, false, false)"},
        {".gpx", true, "G:", 2, "garmin/Garmin/GPX/Alps day.gpx", "SaveGPX(Alps day.gpx, false, false)"},
        {".gpx", false, "E:", 3, "drive/itn/Tour.itn", "SaveITN(Tour.itn, false, false)"},
        {".itn", true, "USB#garmin", 0, "mtp/Garmin/GPX/Tour.gpx", "SaveGPX(Tour.gpx, false, false)"},
        {".itn", false, "PDA", 0, "handheld/Storage Card/itn/Tour.itn", "SaveITN(Tour.itn, false, false)"},
    };
    // With "0" the Garmin is copied to as a device; "1" would send the file by mail to the phone
    // app.
    WriteMyProfileString("Options", "UseGarminDrive", "0");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.landing);
        Document("Tour", dir.path() + "/routes/Tour", c.ext);
        form.MemoGpxContent.Tag = c.gpxPart;
        // Set for each row but used in just one: with Tag 2 on a Garmin the file is called "Alps
        // day.gpx", while Tag 3 on a TomTom keeps "Tour.itn".
        form.LabelGpxPartName.Caption = "Alps day";
        nav->garminMode = c.garmin;
        nav->token = c.garmin ? QString() : c.device;
        lblGarminCaption = c.garmin ? c.device : QString();
        writers->calls.clear();
        ScriptedDialogs dialogs;
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy();
        // The table holds short prefixes because the real folders are known only while the test
        // runs.
        const QString landing = QString(c.landing)
                                    .replace("drive/", drive + "/")
                                    .replace("garmin/", garminDrive + "/")
                                    .replace("mtp/", dir.path() + "/mtp/")
                                    .replace("handheld/", dir.path() + "/handheld/");
        EXPECT_TRUE(QFile::exists(landing));
        EXPECT_EQ(writers->calls.value(0), c.writer);
        // Three rows land on itn/Tour.itn; a file left there would bring up the replace question,
        // which is not scripted.
        QFile::remove(landing);
        EXPECT_TRUE(FolderEntries(Staging()).isEmpty());
    }
}

// The file the copy writes cannot hold some names: the question of Save as
// comes first, and Cancel writes and copies nothing.
TEST_F(CopyToNavigatorTest, NamesTheNavigatorsFileCannotHoldAreToldFirstAndCancelCopiesNothing)
{
    // What a name may hold depends on the file written: the ANSI itinerary turns Cyrillic into
    // Latin letters, the tour swaps "&" for "+" but keeps the emoji, and the TomTom POI list turns
    // the emoji into "?". Without ANSI the itinerary holds both names, so no question comes; nor
    // does one for the Garmin list.
    const struct
    {
        const char *what;
        const char *ext;
        bool ansi;
        bool bmw;
        bool garmin;
        const char *told; // empty: no question
        const char *writer;
    } cases[] = {
        {"itinerary in ANSI", ".itn", true, false, false, "Москва 3 → Moskva 3",
         "SaveITN(Tour.itn, false, false)"},
        {"itinerary", ".itn", false, false, false, "", "SaveITN(Tour.itn, false, false)"},
        {"tour", ".itn", false, true, false, "A&B 😀 → A+B 😀", "SaveBMW(Tour.tar.gz, true)"},
        {"TomTom POI list", ".ov2", false, false, false, "A&B 😀 → A&B ?", "SavePOI(Tour.ov2, true)"},
        {"Garmin POI list", ".gpi", true, false, true, "", "SaveGPI(Tour.gpi, true)"},
    };
    WriteMyProfileString("Options", "UseGarminDrive", "0");
    // These folders are there for each row; bmwDrive is what makes the tour row different.
    drives.folder('E', "BMWData/Nav");
    drives.folder('E', "BMWData/Navigation/Routes");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document("Tour", dir.path() + "/routes/Tour", c.ext);
        form.ListView1.Items(0).Caption = QString::fromUtf8("512345|5212345|Москва 3|2|");
        form.ListView1.Items(1).Caption = QString::fromUtf8("498765|5198765|A&B 😀|2|");
        state.M_File_AlwaysAsANSI.Checked = c.ansi;
        nav->bmwDrive = c.bmw ? "E:" : "";
        nav->garminMode = c.garmin;
        nav->token = c.garmin ? QString() : "E:";
        lblGarminCaption = c.garmin ? "G:" : "";
        const QString told = QString::fromUtf8(c.told);
        // Cancel goes first, as it leaves no file on the navigator for the OK run to find.
        for (const int answer : {MsgBox::IdCancel, MsgBox::IdOk}) {
            // Where no question is asked there is nothing to cancel.
            if (told.isEmpty() && answer == MsgBox::IdCancel)
                continue;
            writers->calls.clear();
            formats->calls.clear();
            // Cancelling sets this to 1, so it has to be cleared before the next run for the check
            // below to mean anything.
            state.GeenTweedeOpdracht = 0;
            ScriptedDialogs dialogs;
            // Takes care of the closing message, whose wording is not tested here; the question
            // itself is scripted separately and must be used up.
            dialogs.answerAnyMessage(MsgBox::IdOk);
            if (!told.isEmpty())
                dialogs.expectMessage(told, answer);
            Copy();
            EXPECT_TRUE(dialogs.allConsumed());
            const QStringList calls = writers->calls + formats->calls;
            if (answer == MsgBox::IdCancel) {
                EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
                EXPECT_EQ(state.GeenTweedeOpdracht, 1);
                // The question was the sole message: a cancelled copy reports neither success nor
                // an error.
                EXPECT_EQ(dialogs.messagesShown().size(), 1);
                EXPECT_TRUE(FolderEntries(Staging()).isEmpty());
            } else {
                // Writers and formats are joined because the row decides which of the two fakes
                // writes; value(0) gives an empty string, not a crash, if neither did.
                EXPECT_EQ(calls.value(0), c.writer);
            }
            // The next copy finds no file of its name on the navigator.
            QFile::remove(drive + "/itn/Tour.itn");
        }
    }
    state.M_File_AlwaysAsANSI.Checked = false;
}

// The old file is put back for each answer. After Yes the folder still has one entry, so the route
// was replaced and not set beside the old one under a numbered name.
TEST_F(CopyToNavigatorTest, ANamedDocumentAsksBeforeReplacingAndNoLeavesTheNavigatorAlone)
{
    nav->token = "E:";
    for (const int answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        drives.file('E', "itn/Tour.itn", "old");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("already exists on your TomTom", answer);
        if (answer == MsgBox::IdYes)
            dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy();
        EXPECT_EQ(ReadBytes(drive + "/itn/Tour.itn"), answer == MsgBox::IdYes ? "ITN Tour.itn" : "old");
        EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"});
    }
}

// The navigator's active route is itn/temporary.iti. It is reached in two ways: by a
// RouteActive_Save command from an ordinary tab, or by a plain copy from the tab that shows the
// active route.
TEST_F(CopyToNavigatorTest, ActiveRouteAsksQ14NeverQ10AndSavesOnlyTheActiveRouteTab)
{
    // Only for the active route's own tab does the copy count as saving the document. A route sent
    // from an ordinary tab keeps its unsaved changes. The row that saves comes last, as Document()
    // does not empty ListViewOriginal.
    const struct
    {
        const char *caption;
        const char *sender;
        bool savedAfter;
    } cases[] = {
        {"Tour", "M_TomTom_RouteActive_Save", false},
        {"Tour", "MM_TomTom_RouteActive_Save", false},
        {"/ Active route \\", "M_TomTom_Copy", true},
    };
    nav->token = "E:";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sender);
        Document(c.caption, dir.path() + "/routes/Tour", ".itn");
        state.DataGewijzigd = 1;
        drives.file('E', "itn/temporary.iti", "old active");
        // Tour.itn carries the document's name and must stay untouched, without a question about
        // it.
        drives.file('E', "itn/Tour.itn", "old");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("replace the currently active route", MsgBox::IdYes);
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy(c.sender);
        EXPECT_TRUE(ReadBytes(drive + "/itn/temporary.iti").startsWith("ITN"));
        EXPECT_EQ(ReadBytes(drive + "/itn/Tour.itn"), "old");
        // Saving clears the changed mark set above.
        EXPECT_EQ(state.DataGewijzigd, c.savedAfter ? 0 : 1);
        // Two entries are the document's two points, taken over as the saved state.
        EXPECT_EQ(form.ListViewOriginal.Count(), c.savedAfter ? 2 : 0);
        EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom [temporary].itn"));
    }

    // No to Q14 leaves the navigator's active route and removes the work file.
    Document("/ Active route \\", dir.path() + "/routes/Tour", ".itn");
    // Put back because the rows above replaced it.
    drives.file('E', "itn/temporary.iti", "old active");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("replace the currently active route", MsgBox::IdNo);
    Copy();
    EXPECT_EQ(ReadBytes(drive + "/itn/temporary.iti"), "old active");
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom [temporary].itn"));
}

TEST_F(CopyToNavigatorTest, NetworkNavigatorRefusesTheActiveRouteAndTakesARouteAsATrail)
{
    nav->token = "NAV";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("not supported by your TomTom", MsgBox::IdOk);
        Copy("M_TomTom_RouteActive_Save");
        // The refusal sets this mark, as a cancelled copy does; it is cleared by hand below so
        // that the second command starts afresh.
        EXPECT_EQ(state.GeenTweedeOpdracht, 1);
    }
    state.GeenTweedeOpdracht = 0;
    Copy("M_TomTom_Copy");
    // The command is passed on with its sender and the token, and this copy writes no file of its
    // own.
    EXPECT_EQ(handOvers->calls.value(0), "CopyRouteAsTrail(M_TomTom_Copy, NAV)");
    EXPECT_TRUE(writers->calls.isEmpty());
}

// Both tokens lead to the same account. The document is an .itn, but the route there is called
// Tour.gpx, so that is the name to look for, delete and upload.
TEST_F(CopyToNavigatorTest, CloudAccountOrPhoneAskQ10DeleteFirstAndUploadUnderTheDocumentsName)
{
    for (const char *token : {"NA4", "AND"}) {
        nav->token = token;
        nav->calls.clear();
        WriteBytes(nav->cloud + "/Tour.gpx", "old route");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("already exists on your TomTom (MyDrive)", MsgBox::IdYes);
        dialogs.expectMessage("has been copied to your TomTom (MyDrive)", MsgBox::IdOk);
        Copy();
        EXPECT_TRUE(nav->calls.contains("Nav4_Delete(Tour.gpx)"));
        EXPECT_TRUE(nav->calls.contains("Nav4_Upload(Tour.gpx, false)"));
        // These bytes come from the fake's upload, so they show that the old route is gone and the
        // new one was still there at the end.
        EXPECT_EQ(ReadBytes(nav->cloud + "/Tour.gpx"), "new route");
    }
}

// The caption makes this the active route's tab, so the plain copy command hands the work to
// SendActiveRoute, asks nothing and writes no file.
TEST_F(CopyToNavigatorTest, CloudActiveRouteGoesThroughSendActiveRoute)
{
    Document("/ Active route \\", dir.path() + "/routes/Tour", ".itn");
    nav->token = "NA4";
    ScriptedDialogs dialogs;
    dialogs.expectMessage("has been copied to your TomTom (MyDrive)", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(planning->calls, QStringList{"SendActiveRoute()"});
    EXPECT_TRUE(writers->calls.isEmpty());
}

TEST_F(CopyToNavigatorTest, MotorcycleNavigatorFormatDialog)
{
    nav->token = "N4A";
    // The stored number adds up the boxes: 2 is CheckBox1, 1 is CheckBox2 and 3 is both.
    WriteMyProfileString("Main", "CopyToTT", "2");
    {
        // The stored choice is offered; both boxes clear disable OK; Cancel
        // copies nothing.
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormSaveInFormatOnTomTom", [](QObject *object) {
            auto *dialog = static_cast<TFormSaveInFormatOnTomTom *>(object);
            EXPECT_TRUE(dialog->CheckBox1->isChecked());
            EXPECT_FALSE(dialog->CheckBox2->isChecked());
            dialog->CheckBox1->click();
            EXPECT_FALSE(dialog->Button1->isEnabled());
            dialog->CheckBox2->click();
            EXPECT_TRUE(dialog->Button1->isEnabled());
            // The returned number is how the dialog closes: 0 is Cancel here, 1 is OK below.
            return 0;
        });
        Copy();
        // The calls are joined to catch an upload under whatever name or arguments.
        EXPECT_FALSE(nav->calls.join(' ').contains("Nav4_Upload"));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormSaveInFormatOnTomTom", [](QObject *object) {
            auto *dialog = static_cast<TFormSaveInFormatOnTomTom *>(object);
            // One click is enough for both, since the cancelled dialog did not store its changed
            // boxes: the 2 still stands and CheckBox1 comes up checked.
            dialog->CheckBox2->click(); // both
            dialog->Button1->click();
            return 1;
        });
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy();
        EXPECT_EQ(state.lblSaveInFormat.Tag, 3);
        EXPECT_EQ(GetMyProfileInt("Main", "CopyToTT", 0), 3);
        // With both formats the upload gets the document's own name, Tour.itn, and true as its
        // second argument, unlike the NA4 and AND accounts.
        EXPECT_TRUE(nav->calls.contains("Nav4_Upload(Tour.itn, true)"));
    }
    {
        // From the track-trail command: a track, without asking.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy("M_TomTom_Tracks_Copy");
        // The stored 3 is not used: the command decides on 1 by itself.
        EXPECT_EQ(state.lblSaveInFormat.Tag, 1);
    }
}

// With no stored choice between device and phone app, the order matters: the Garmin has to be
// found before the question comes, or the user would answer it for nothing.
TEST_F(CopyToNavigatorTest, GarminWithoutTheAppSettingFindsTheGarminFirstThenAsksAndMails)
{
    nav->garminMode = true;
    nav->garminFound = false;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Garmin cannot be found", MsgBox::IdOk);
        Copy();
        // No hand-over means that the question was never put.
        EXPECT_TRUE(handOvers->calls.isEmpty());
    }
    nav->garminFound = true;
    lblGarminCaption = "G:";
    // The fake stores this in UseGarminDrive, and the copy then goes on by mail within the same
    // click.
    handOvers->useGarminDriveAnswer = 1; // the mail to the phone app
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(handOvers->calls, QStringList{"M_TomTom_GarminDriveClick(M_TomTom_Copy)"});
    EXPECT_EQ(online->calls, QStringList{"CopyFile2GarminDrive(Tour.gpx)"});
    // The mail replaces the copy to the device, so the Garmin's folder stays empty although one is
    // attached.
    EXPECT_TRUE(FolderEntries(garminDrive + "/Garmin/GPX").isEmpty());
    // The mail path must leave this at 0, or later GPX files would be affected.
    EXPECT_EQ(state.forceNewFormatGPX, 0);
}

TEST_F(CopyToNavigatorTest, WithNavigatorsOfBothFamiliesAttachedTheCopyGoesToTheChosenFamily)
{
    WriteMyProfileString("Options", "UseGarminDrive", "0");
    nav->token = "E:"; // a TomTom on E:
    lblGarminCaption = "G:"; // a Garmin on G:
    state.lblGarmin.Tag = 1;
    // The navigator of the other family has put the program in its mode.
    const struct
    {
        int chosen;      // DefaultMode: 0 TomTom, 1 Garmin
        bool garminMode; // what the family mode says
        const char *message;
        QString folder, file;
    } cases[] = {
        {0, true, "has been copied to your TomTom", drive + "/itn", "Tour.itn"},
        {1, false, "has been copied to your Garmin", garminDrive + "/Garmin/GPX", "Tour.gpx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        state.DefaultMode = c.chosen;
        nav->garminMode = c.garminMode;
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        Copy();
        // Both the folder and the extension follow the chosen family.
        EXPECT_EQ(FolderEntries(c.folder), QStringList{c.file});
    }
    // Checked again after the second copy, which must not have touched the TomTom.
    EXPECT_EQ(FolderEntries(drive + "/itn"), QStringList{"Tour.itn"}) << "one copy to each";
}

TEST_F(CopyToNavigatorTest, AGarminModeWithoutAChosenGarminSaysSo)
{
    nav->garminMode = true;
    state.lblGarmin.Tag = 1;
    // IsDriveGarmin and IsGarminAttached still answer true here; the empty caption alone means
    // that no Garmin is chosen, and the copy must stop before it writes.
    lblGarminCaption.clear();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Garmin cannot be found", MsgBox::IdOk);
    Copy();
    EXPECT_TRUE(writers->calls.isEmpty());
}

TEST_F(CopyToNavigatorTest, GarminAppChosenBeforeMailsWithoutLookingForADevice)
{
    nav->garminMode = true;
    // The stored "1" skips both the question and the device: the caption is empty here, which in
    // the test above ends in "cannot be found".
    WriteMyProfileString("Options", "UseGarminDrive", "1");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(online->calls, QStringList{"CopyFile2GarminDrive(Tour.gpx)"});
    EXPECT_TRUE(QFile::exists(Staging() + "Tour.gpx")); // the mail's attachment stays
    EXPECT_EQ(state.forceNewFormatGPX, 0);
}

// Each of the two items is a copy command that would search for the navigator. When the first
// finds none, the second must not run and search again.
TEST_F(CopyToNavigatorTest, ToolButtonWithBothItemsAndNoDeviceSearchesOnce)
{
    // The object names tell the copy which command was clicked.
    QObject copyItem, activeItem;
    copyItem.setObjectName("M_TomTom_Copy");
    activeItem.setObjectName("MM_TomTom_RouteActive_Save");
    // The tool button reaches the copy through services.Devices, where the kit has a recording
    // fake; this passes the click on to the real copy under test.
    class Forward : public ServicesDevices
    {
    public:
        explicit Forward(CopyToNavigator &copy) : copy_(copy) {}
        void M_TomTom_CopyClick(QObject *sender) override { copy_.M_TomTom_CopyClick(sender); }

    private:
        CopyToNavigator &copy_;
    };
    services.Devices.replace(std::make_unique<Forward>(copy));
    CopyButtonClick(state, services, &copyItem, &activeItem, true, true);
    EXPECT_EQ(nav->searches, 1);
    // The mark that held back the second command is cleared again, so the next click is not
    // blocked by it.
    EXPECT_EQ(state.GeenTweedeOpdracht, 0);
}

TEST(CopyModeMenusTest, PopUpMenusNeverEndWithBothItemsClear)
{
    // Clicking turns an item over, and if that leaves both clear the other one is switched on:
    // first on, second off, first clicked gives first off, second on. With both on, a click just
    // clears the clicked item.
    const struct
    {
        bool first, second, firstClicked;
        bool firstAfter, secondAfter;
    } cases[] = {
        {true, false, true, false, true}, {true, true, true, false, true}, {false, true, false, true, false},
        {true, true, false, true, false}, {false, true, true, true, true},
    };
    for (const auto &c : cases) {
        bool a = c.first, b = c.second;
        // Both items are changed in place, through references.
        ToggleCopyRouteItem(a, b, c.firstClicked);
        EXPECT_EQ(std::pair(a, b), std::pair(c.firstAfter, c.secondAfter));
        // One number holds both items: 0 is the first alone, 1 the second alone, 2 both. The
        // default of -1 is none of these, so a setting that was not stored fails.
        EXPECT_EQ(GetMyProfileInt("Options", "CopyMode", -1), a && b ? 2 : b ? 1 : 0);
        // The settings follow the items from the start.
        WriteMyProfileString("Options", "CopyModeGarmin", c.first ? "1" : "0");
        WriteMyProfileString("Options", "CopyModeGarminWP", c.second ? "1" : "0");
        bool tracks = c.first, waypoints = c.second;
        // The same rule for the Garmin items, but here each item has a setting of its own.
        ToggleGarminCopyItem(tracks, waypoints, c.firstClicked);
        EXPECT_EQ(std::pair(tracks, waypoints), std::pair(c.firstAfter, c.secondAfter));
        EXPECT_EQ(GetMyProfileInt("Options", "CopyModeGarmin", -1), tracks ? 1 : 0);
        EXPECT_EQ(GetMyProfileInt("Options", "CopyModeGarminWP", -1), waypoints ? 1 : 0);
    }
}

} // namespace
