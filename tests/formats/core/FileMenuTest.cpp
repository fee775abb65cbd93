// The File menu's commands on the document model, with the tab strip a
// recording stand-in, the dialogs scripted and the neighbours recording.
#include "FileMenu.h"

#include "EditingServices.h"

#include "FakeTabsView.h"
#include "TabsMainWindow.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FakePollingTimers.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays a navigator in Garmin mode. The Open test puts it in place of the plain one, because the
// file type the dialog starts on depends on the mode as well as on the stored option.
class GarminNavigator : public ServicesNavigator
{
public:
    int CurrentGarminMode() override { return 1; }
};

// A page that answers "mapmayrepaint" from a list, one answer a read, and
// tells whether the polling timers were paused while it was read.
class FakePageServices : public ServicesMapPage
{
public:
    // Used up from the front. Once the list is empty the page answers with an empty string, which
    // is how the refresh test plays a page that stays silent.
    QStringList answers;
    QList<bool> pausedWhileRead;
    QString CurrentPageField(const QString &fieldName) override
    {
        record("CurrentPageField", fieldName);
        // The pause depth is sampled during the read itself. By the time the tick returns the
        // timers are expected to run again, so a later look could not tell whether they had been
        // paused.
        pausedWhileRead.append(ProcessMessagesPauseDepth() > 0);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Save and Save as of the route files as a test wants them to end.
class SavingRouteFiles : public ServicesRouteFiles
{
public:
    // Not owned, and it has to be set before the commands run: Save as dereferences it without a
    // check, and so does Save while saveClears is on.
    FormVexaState *state = nullptr;
    // False plays a save that did not go through: the call is recorded but DataGewijzigd stays as
    // it was, so the caller has to look at the flag and not just at the call.
    bool saveClears = true;
    QString saveAsName;
    void M_File_SaveClick(QObject *sender) override
    {
        record("M_File_SaveClick", sender);
        if (saveClears)
            state->DataGewijzigd = 0;
    }
    void M_File_SaveAsClick(QObject *sender) override
    {
        record("M_File_SaveAsClick", sender);
        // Just the name changes here. DataGewijzigd is left alone, and with an empty saveAsName
        // the document would still be unnamed after the command.
        state->SetDocumentBaseName(*state->CurrentFormMaps, saveAsName);
    }
};

// Members are built in the order of their declaration, and that order matters: state, services and
// view come before tabs and menu, which take them in their constructors. Destruction runs the
// other way round, so menu and tabs are gone before what they were given.
class FileMenuTest : public ::testing::Test
{
protected:
    // The X's are replaced by random characters and the folder is deleted with the fixture, so
    // files written by one test, such as a language file, are not found by the next.
    QTemporaryDir dataFolder{TestHome() + "/data-XXXXXX"};
    FormVexaState state;
    Services services;
    FakeTabsView view;
    DocumentTabs tabs{state, services, view};
    FileMenu menu{state, services};
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        // Settings are kept in a file that outlives a test. Without the removal an option written
        // by one test would be read by the next, and the checks on unset options would fail.
        QFile::remove(platform::Registry::DefaultFilePath());
        // The slash at the end is needed, because file names are appended directly, as in
        // PadDocCaption + "Test.kxl".
        PadDocCaption = dataFolder.path() + "/";
        MyDialogPath.clear();
        // The view and the tabs need each other. The tabs take the view in their constructor, so
        // the way back can be filled in no earlier than here.
        view.tabs = &tabs;
        view.state = &state;
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
        services.MainWindow.replace(std::make_unique<TabsMainWindow>(tabs));
    }
    void TearDown() override
    {
        // These are globals and not members of the fixture. Left set, the folder, language or
        // dialog path of one test would still be there in the next.
        PadDocCaption.clear();
        TaalBestand.clear();
        myLanguageContent.clear();
        MyDialogPath.clear();
    }

    // A tab holding the points, each "lon|lat|name|type|" with its display
    // name and image; named documents get a path.
    TFormMaps &Document(const QString &extension, const QStringList &lines, const QString &name = QString())
    {
        // AddTab gives the tab's number, counted from 1, which is not its place in Pages;
        // IndexOfTab translates. The same number is found in the form's Tag and in the sheet's
        // Tag.
        const int n = tabs.AddTab(false);
        TFormMaps &form = *state.PageControl1.Pages[state.PageControl1.IndexOfTab(n)].Form;
        for (const QString &line : lines) {
            TListItem &row = form.ListView1.Add();
            row.Caption = line;
            // The fourth field is the point type, and its remainder by 5 is the image: type 2
            // gives 2, type 7 gives 2 as well, and 1105 gives 0.
            row.ImageIndex = line.section(u'|', 3, 3).toInt() % 5;
            TListItem &shown = form.ListView2.Add();
            // The whole third field becomes the display name, so a phone part such as ">0123" is
            // included. A test that needs it hidden has to shorten the caption itself.
            shown.Caption = line.section(u'|', 2, 2);
            shown.ImageIndex = row.ImageIndex;
            // An empty note for each point keeps the three lists equally long, so that one index
            // means the same point in each of them.
            form.ListViewNotes.Add();
        }
        // Rows and name are in place before the tab becomes the active one, so a test finds them
        // in state.ListView1 and ActiveBaseName() right after this call.
        state.SetDocumentName(form, name, extension);
        tabs.ActivateTab(n);
        return form;
    }
    // Hands out the service's own list and not a copy, so a test can clear it just before the step
    // it wants to watch.
    QStringList &Calls(ServiceCalls &service) { return service.calls; }
};

TEST(FileDialogFilters, BuiltInFiltersBecomeQtFilters)
{
    const QStringList open = QtNameFilters(BuiltInOpenFilter());
    ASSERT_EQ(open.size(), 20);
    EXPECT_EQ(open[0], "Vexa Files (*.vxr *.vxp)");
    EXPECT_EQ(open[3], "TomTom Files (*.itn *.ov2)");
    EXPECT_EQ(open[6], "Garmin Files (*.gpx *.gpi *.csv)");
    EXPECT_EQ(open[15], "Navigon bestanden (*.rte *.freshroute)");
    EXPECT_EQ(open[16], "BMW Files (*.tar.gz)");
    // As a Qt wildcard "*.*" asks for a dot in the name and would hide files without an ending, so
    // the pattern has to become a bare "*".
    EXPECT_EQ(open[19], "All Files (*)") << "\"*.*\" means every file";

    const QStringList import = QtNameFilters(BuiltInImportFilter());
    ASSERT_EQ(import.size(), 5);
    EXPECT_EQ(import[0], "Garmin MapSource Files (*.mps *.gdb)")
        << "the patterns of the name are not repeated";
    EXPECT_EQ(import[1], "Marco Polo, Falk, MTP & OnRoute Files (*.bcr)");
    // "*.wpt" comes out twice. The patterns are a plain list and not a set, so a repeat stays in
    // the result.
    EXPECT_EQ(import[4], "All These Files (*.mps *.gdb *.bcr *.rte *.rt2 *.wpt *.plt *.trk *.wpt)");

    // A language file's filter that lacks its last patterns still shows.
    EXPECT_EQ(QtNameFilters("Routes|*.itn|Everything"), (QStringList{"Routes (*.itn)", "Everything (*)"}));
    // Empty text gives an empty list, not a single filter without a name.
    EXPECT_EQ(QtNameFilters(""), QStringList());
}

TEST_F(FileMenuTest, OpenStartsOnTheDefaultFileTypeAndRemembersTheChoice)
{
    struct Case
    {
        int vexaDefault; // -1: unset (1)
        bool garmin;
        // Filter indexes count from 1 while the list of Qt filters counts from 0: 1 is open[0],
        // the Vexa files, 4 is open[3], TomTom, and 7 is open[6], Garmin. With the Vexa option on
        // or unset the start is 1; with it off, the Garmin mode decides between 7 and 4.
        int start;
    } cases[] = {{-1, false, 1}, {1, true, 1}, {0, true, 7}, {0, false, 4}};
    // The unset case has to come first. Once a later case has written the option nothing removes
    // it again, so "unset" could not be tested after that.
    for (const Case &c : cases) {
        if (c.vexaDefault >= 0)
            WriteMyProfileString("Options", "VexaFileTypeDefault", QString::number(c.vexaDefault));
        // A stored index never changes the start.
        WriteMyProfileString("Dialog", "IndexOpen", "13");
        // Both branches put in a new navigator, so the last case does not inherit the Garmin mode
        // of the one before it.
        if (c.garmin)
            services.Navigator.replace(std::make_unique<GarminNavigator>());
        else
            services.Navigator.replace(std::make_unique<ServicesNavigator>());
        // The scripted answer is a file, a filter index and a folder. The 7 and "/routes" must end
        // up in IndexOpen and MyDialogPath, whatever index the dialog started on.
        dialogs.expectFileDialog("/routes/Tour.gpx", 7, "/routes");
        menu.M_File_OpenClick(nullptr);
        const FileDialogRequest &asked = dialogs.fileDialogsShown().last();
        EXPECT_EQ(asked.filterIndex, c.start) << c.vexaDefault << c.garmin;
        EXPECT_EQ(asked.filter, BuiltInOpenFilter());
        EXPECT_EQ(asked.caption, "Open File");
        EXPECT_EQ(GetMyProfileString("Dialog", "IndexOpen", ""), "7");
        EXPECT_EQ(MyDialogPath, "/routes");
        EXPECT_EQ(Calls(*services.RouteFiles).last(), "BestandOpenenInTab(/routes/Tour.gpx)");
        EXPECT_EQ(Calls(*services.Navigator).last(), "NewNameInCaseFromWPD(/routes/Tour.gpx)");
    }
}

TEST_F(FileMenuTest, OpenTakesTheLanguagesFilterWholeAndACancelChangesNothing)
{
    // Written before ActivateLanguage so that there is a file to load. S28_ turns up as the
    // dialog's filter and S7 as its caption.
    WriteBytes(PadDocCaption + "Test.kxl",
               "[Strings]\r\nS28_=Routen|*.itn|Alles|*.*\r\nS7=Datei oeffnen\r\n");
    TaalBestand = "Test";
    ActivateLanguage("Test");
    WriteMyProfileString("Dialog", "IndexOpen", "5");
    // An empty file name plays Cancel. The dialog is still shown and recorded, but IndexOpen keeps
    // its 5 and no file is handed on for opening.
    dialogs.expectFileDialog(QString());
    menu.M_File_OpenClick(nullptr);
    const FileDialogRequest &asked = dialogs.fileDialogsShown().last();
    EXPECT_EQ(asked.filter, "Routen|*.itn|Alles|*.*");
    EXPECT_EQ(asked.caption, "Datei oeffnen");
    EXPECT_EQ(asked.kind, FileDialogRequest::Open);
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexOpen", ""), "5");
    EXPECT_TRUE(Calls(*services.RouteFiles).isEmpty());
}

TEST_F(FileMenuTest, ImportOpensAnExistingFileAndReportsAMissingOne)
{
    const QString existing = TestHome() + "/Tour.mps";
    WriteBytes(existing, "x");
    // Unlike Open, Import does start on the stored index: the 3 is where the dialog begins, and
    // the 2 chosen there replaces it.
    WriteMyProfileString("Dialog", "IndexImport", "3");
    dialogs.expectFileDialog(existing, 2);
    menu.M_File_ImportClick(nullptr);
    EXPECT_EQ(dialogs.fileDialogsShown().last().filterIndex, 3);
    EXPECT_EQ(dialogs.fileDialogsShown().last().caption, "Import File");
    EXPECT_EQ(QtNameFilters(dialogs.fileDialogsShown().last().filter).size(), 5);
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexImport", ""), "2");
    EXPECT_EQ(Calls(*services.RouteFiles).last(), "BestandOpenenInTab(" + existing + ")");

    Calls(*services.RouteFiles).clear();
    // This file is never written. The menu has to look for it before opening, so the message takes
    // the place of BestandOpenenInTab.
    const QString gone = TestHome() + "/Gone.bcr";
    dialogs.expectFileDialog(gone, 2).expectMessage("The file \"" + gone + "\" cannot be found.",
                                                    MsgBox::IdOk);
    menu.M_File_ImportClick(nullptr);
    EXPECT_TRUE(Calls(*services.RouteFiles).isEmpty()) << "nothing opens";
}

TEST_F(FileMenuTest, NextWrapsToTheFirstTabAndFocusesTheList)
{
    menu.M_File_NextFileClick(nullptr);
    EXPECT_FALSE(Calls(*services.MainWindow).contains("FocusPointList()")) << "no document, nothing happens";

    Document(".itn", {});
    // Setting up the document uses the main window too. Clearing here makes first() the first call
    // of the Next command.
    Calls(*services.MainWindow).clear();
    menu.M_File_NextFileClick(nullptr);
    EXPECT_EQ(Calls(*services.MainWindow).first(), "ShowTab(1)") << "one tab shows again";
    EXPECT_EQ(Calls(*services.MainWindow).last(), "FocusPointList()");

    Document(".itn", {});
    Document(".itn", {});
    // The third tab is active, so the next click has to wrap from 3 to 1, and the one after it
    // makes a plain step from 1 to 2.
    ASSERT_EQ(state.PageControl1.ActivePage()->Tag, 3);
    Calls(*services.MainWindow).clear();
    menu.M_File_NextFileClick(nullptr);
    EXPECT_EQ(state.PageControl1.ActivePage()->Tag, 1);
    menu.M_File_NextFileClick(nullptr);
    EXPECT_EQ(state.PageControl1.ActivePage()->Tag, 2);
}

TEST_F(FileMenuTest, MaximiseAndRestoreGiveTheCaptionBackExactly)
{
    Document(".itn", {}, "/r/one");
    Document(".itn", {}, "/r/two");
    // The double space and the bracketed number make a caption that would come back wrong if
    // restoring tidied the spaces or cut at the first bracket.
    TFormMaps &form = Document(".itn", {}, "/r/my  route (2)");
    const int n = form.Tag;
    // Taken after the last tab has been added, because a container that grows may move its
    // elements and leave an earlier reference dangling.
    TTabSheet &sheet = state.PageControl1.Pages[state.PageControl1.IndexOfTab(n)];
    tabs.SetCaption(n, "my  route (2)");
    // The values 1, 2 and 3 match the numbers of the tabs. Tab 3 is the one being maximised, so
    // its close glyph stays while those of 1 and 2 are hidden.
    state.MyCloseButtons = {1, -1, 2, 3};
    state.lblDistance.Caption = "12 km";

    menu.M_File_MaximizeClick(nullptr);
    EXPECT_EQ(form.SpeedButton2.Tag, 1);
    EXPECT_EQ(form.SpeedButton2.Glyph, "ImgNormal");
    // The mark begins with a no-break space, U+00A0, and carries the text of lblDistance. An
    // ordinary space would look the same in the tab but fail this comparison.
    EXPECT_EQ(sheet.Caption, QString("my  route (2)") + QChar(0xA0) + "(12 km)");
    for (const TTabSheet &other : state.PageControl1.Pages)
        EXPECT_EQ(other.TabVisible, other.Tag == n) << other.Tag;
    QStringList &calls = Calls(*services.MainWindow);
    EXPECT_TRUE(calls.contains("ShowMaximisedLayout(true)"));
    EXPECT_TRUE(calls.contains("SetCloseGlyphVisible(1, false)"));
    EXPECT_TRUE(calls.contains("SetCloseGlyphVisible(2, false)"));
    EXPECT_FALSE(calls.contains("SetCloseGlyphVisible(3, false)"));

    calls.clear();
    menu.M_File_MaximizeClick(nullptr);
    EXPECT_EQ(form.SpeedButton2.Tag, 0);
    EXPECT_EQ(form.SpeedButton2.Glyph, "ImgMax");
    EXPECT_EQ(sheet.Caption, "my  route (2)");
    for (const TTabSheet &other : state.PageControl1.Pages)
        EXPECT_TRUE(other.TabVisible) << other.Tag;
    EXPECT_TRUE(calls.contains("ShowMaximisedLayout(false)"));
    EXPECT_TRUE(calls.contains("SetCloseGlyphVisible(3, true)"));

    // A caption that never had the mark stays as it is.
    form.SpeedButton2.Tag = 1;
    tabs.SetCaption(n, "plain");
    // With Tag forced to 1 this click counts as a restore although no maximise came before it, so
    // there is no mark to take off.
    menu.M_File_MaximizeClick(nullptr);
    EXPECT_EQ(sheet.Caption, "plain");
}

TEST_F(FileMenuTest, AlwaysAnsiWritesTheOppositeOfTheCheckItHad)
{
    for (const bool checked : {false, true}) {
        state.M_File_AlwaysAsANSI.Checked = checked;
        // A free function on the state, not a method of FileMenu. It flips the box itself, so the
        // value set above is the old one: false leads to "1" and a checked box.
        M_File_AlwaysAsANSIClick(state);
        EXPECT_EQ(GetMyProfileString("Options", "ITNsaveANSI", ""), checked ? "0" : "1");
        EXPECT_EQ(state.M_File_AlwaysAsANSI.Checked, !checked);
    }
}

TEST_F(FileMenuTest, InsertModeSwitchMarksEveryTabAndAppliesOnScreen)
{
    TFormMaps &first = Document(".itn", {});
    TFormMaps &second = Document(".itn", {});
    // The options are applied at once just while the page control is visible. The second half
    // hides it, and the count of ApplyNewOptionsNow stays at 1 although the setting still changes.
    ASSERT_TRUE(state.PageControl1.Visible);
    menu.M_File_InsertClick(nullptr);
    EXPECT_EQ(GetMyProfileString("Options", "MDraggableRouteLines", ""), "0") << "unset counts as 1";
    EXPECT_EQ(first.lblNewOptions.Tag, 1);
    EXPECT_EQ(second.lblNewOptions.Tag, 1);
    EXPECT_EQ(Calls(*services.MapPage).count("ApplyNewOptionsNow()"), 1);

    state.PageControl1.Visible = false;
    menu.M_File_InsertClick(nullptr);
    EXPECT_EQ(GetMyProfileString("Options", "MDraggableRouteLines", ""), "1");
    EXPECT_EQ(Calls(*services.MapPage).count("ApplyNewOptionsNow()"), 1);
}

TEST_F(FileMenuTest, DebugAndDeviceMessageToggleWithTheirBoxes)
{
    // The script is a queue, so the boxes have to appear in exactly this order: on, off, enabled,
    // disabled.
    dialogs.expectMessage("Debug has been set to ON!", MsgBox::IdOk)
        .expectMessage("Debug has been set to OFF!", MsgBox::IdOk)
        .expectMessage("Messages on connecting devices are enabled.", MsgBox::IdOk)
        .expectMessage("Messages on connecting devices are disabled.", MsgBox::IdOk);
    menu.M_File_DebugClick(nullptr);
    EXPECT_EQ(state.MyBrowserDebugMode, 1);
    EXPECT_EQ(GetMyProfileString("Main", "BrowserDebug", ""), "1");
    menu.M_File_DebugClick(nullptr);
    EXPECT_EQ(state.MyBrowserDebugMode, 0);
    EXPECT_EQ(GetMyProfileString("Main", "BrowserDebug", ""), "0");
    menu.M_File_DeviceMessageClick(nullptr);
    EXPECT_EQ(GetMyProfileString("Main", "MessageOnDeviceConnect", ""), "1");
    menu.M_File_DeviceMessageClick(nullptr);
    EXPECT_EQ(GetMyProfileString("Main", "MessageOnDeviceConnect", ""), "0");
}

TEST_F(FileMenuTest, DocumentCommandsNeedADocument)
{
    // The commands share one signature, so their member pointers fit in one list. No document is
    // open and no message is scripted, so each command must return before it reaches a service or
    // a dialog.
    for (auto command :
         {&FileMenu::M_File_PropertiesClick, &FileMenu::M_File_PrintClick, &FileMenu::M_File_DocumentClick,
          &FileMenu::M_File_OpenRoadBookClick, &FileMenu::M_File_CloseFileClick,
          &FileMenu::M_File_MaximizeClick, &FileMenu::M_File_Convert1Click, &FileMenu::M_File_XMLClick})
        (menu.*command)(nullptr);
    EXPECT_TRUE(Calls(*services.Planning).isEmpty());
    EXPECT_TRUE(Calls(*services.Online).isEmpty());
    EXPECT_TRUE(Calls(*services.MainWindow).isEmpty());

    TFormMaps &form = Document(".itn", {});
    // Opening the document has left calls behind, so the records are emptied first. The &* takes
    // the address of the service inside its holder.
    for (ServiceCalls *service :
         std::initializer_list<ServiceCalls *>{&*services.MainWindow, &*services.Planning, &*services.Online})
        service->calls.clear();
    // Their windows are not built here: each says so.
    for (const char *command : {"Properties", "Print", "Save as document", "Road book", "Library"})
        dialogs.expectMessage(QString("\"%1\" is not available in this version.").arg(command), MsgBox::IdOk);
    menu.M_File_PropertiesClick(nullptr);
    menu.M_File_PrintClick(nullptr);
    menu.M_File_DocumentClick(nullptr);
    // SpeedButton7 is not enabled yet, so this click does nothing and its scripted message stays
    // in the queue. The click after Enabled is set uses it.
    menu.M_File_OpenRoadBookClick(nullptr);
    EXPECT_EQ(Calls(*services.Planning), QStringList{"ShowFormProperties()"});
    // Print and Save as document share one service call, told apart by the argument: 0 for Print,
    // 1 for Save as document.
    EXPECT_EQ(Calls(*services.Online), (QStringList{"PrintAndSaveDoc(0)", "PrintAndSaveDoc(1)"}));
    EXPECT_TRUE(Calls(*services.MainWindow).isEmpty()) << "the road book waits for its button";
    form.SpeedButton7.Enabled = true;
    menu.M_File_OpenRoadBookClick(nullptr);
    EXPECT_EQ(Calls(*services.MainWindow), QStringList{"SpeedButton7Click(object)"});

    // Library and the device list work without a document.
    menu.M_File_LibraryClick(nullptr);
    // No message is scripted for this command, unlike Library; the call to the Devices service is
    // its whole visible effect here.
    menu.M_File_DevicesInRegistryClick(nullptr);
    EXPECT_EQ(Calls(*services.Library), QStringList{"ShowFormLibrary()"});
    EXPECT_EQ(Calls(*services.Devices), QStringList{"ShowFormDeviceSelect2()"});
}

// --- Convert ------------------------------------------------------------

TEST_F(FileMenuTest, ALastPoisWaypointBecomesTheRoutesDestination)
{
    struct Case
    {
        int type;
        // In these cases the result is the last two digits of the type plus 2: 1105 gives 5 + 2 =
        // 7, 106 gives 6 + 2 = 8, and 1000 and 100 give 0 + 2 = 2.
        int expected;
    } cases[] = {{1105, 7}, {1000, 2}, {100, 2}, {0, 2}, {1, 3}, {5, 7}, {6, 8}, {106, 8}, {1101, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(DestinationTypeOf(c.type), c.expected) << c.type;

    TFormMaps &form = Document(".ov2", {"1|2|A|0|", "3|4|Phone>0123|1105|"}, "/p/list");
    dialogs.expectMessage("Are you sure you want to convert this file?", MsgBox::IdYes);
    menu.M_File_Convert1Click(nullptr);
    EXPECT_EQ(form.ListView1.Items(1).Caption, "3|4|Phone>0123|7|");
    // The image has to follow the new type: 7 leaves 2 when divided by 5, where 1105 left 0. The
    // state's list and the form's three lists must agree on it.
    for (const TListView *list : {&state.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes})
        EXPECT_EQ(list->Items(1).ImageIndex, 2);
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    // Tag 0 and a hidden Convert2 go with a route. After a convert to a POI file the next test
    // finds Tag 1 and Convert2 shown.
    EXPECT_EQ(state.M_File_Convert1.Tag, 0);
    EXPECT_TRUE(state.M_File_Convert1.Visible);
    EXPECT_FALSE(state.M_File_Convert2.Visible);
    EXPECT_TRUE(form.PanelButtonsOnTop.Visible);

    // A last point that is a destination already keeps its type.
    TFormMaps &kept = Document(".ov2", {"1|2|A|0|", "3|4|B|2|"}, "/p/kept");
    // Part of the text is enough for the script: "convert" matches the full question used above.
    dialogs.expectMessage("convert", MsgBox::IdYes);
    menu.M_File_Convert1Click(nullptr);
    // The step of 2 is not applied to this point: its type stays 2 and does not become 4.
    EXPECT_EQ(kept.ListView1.Items(1).Caption, "3|4|B|2|");
}

TEST_F(FileMenuTest, ThePhonePartShowsInARouteOnly)
{
    TFormMaps &form = Document(".ov2", {"1|2|Shop>0123|0|", "3|4|Inn|0|"}, "/p/shops");
    // Document() has put the phone into the display names. A POI file shows the name without it,
    // so it is cut by hand in both lists.
    state.ListView1.Items(0).Caption = "Shop";
    form.ListView2.Items(0).Caption = "Shop";
    // The sounds, options and track text are filled so that finding them empty after the convert
    // is a result and not just how they started.
    form.ListViewSounds.Add().Caption = "bell.wav";
    form.lblMyOptions.Tag = 1;
    form.lblMyOptions.Caption = "opts";
    state.GPXTracks = "(1, 2)";

    dialogs.expectMessage("convert", MsgBox::IdYes).expectMessage("convert", MsgBox::IdYes);
    menu.M_File_Convert1Click(nullptr);
    EXPECT_EQ(state.ListView1.Items(0).Caption, "Shop>0123");
    EXPECT_EQ(form.ListView2.Items(0).Caption, "Shop>0123");
    EXPECT_EQ(form.ListViewSounds.Count(), 0);
    EXPECT_EQ(form.lblMyOptions.Tag, 0);
    EXPECT_EQ(form.lblMyOptions.Caption, "");
    EXPECT_EQ(state.GPXTracks, "");
    // The old name moves to ConvertFileName, with Tag 1 saying that one is kept there, because the
    // document itself loses its name. Undo brings it back and sets the Tag to 0.
    EXPECT_EQ(form.ConvertFileName.Tag, 1);
    EXPECT_EQ(form.ConvertFileName.Caption, "/p/shops");
    EXPECT_EQ(state.ActiveBaseName(), "") << "the converted document is unnamed";
    EXPECT_EQ(form.Identity.baseName, "");
    EXPECT_EQ(state.PerTab[form.Tag].myDataGewijzigd, 1);
    EXPECT_TRUE(Calls(*services.Editing).contains("MaakUndoPunt(4)"));
    EXPECT_TRUE(Calls(*services.Editing).contains("DoAutoNumbering(false, false)"));
    EXPECT_TRUE(Calls(*services.MapPage).contains("OpenMap(object, -1)"));
    EXPECT_TRUE(Calls(*services.MainWindow).contains("BestandsGrootteOK(false)"));

    menu.M_File_Convert1Click(nullptr);
    // The display name is cut before the ">". As the point line still has the phone, a later
    // convert to a route can show it again.
    EXPECT_EQ(state.ListView1.Items(0).Caption, "Shop");
    EXPECT_EQ(form.ListView2.Items(0).Caption, "Shop");
    EXPECT_EQ(form.ListView1.Items(0).Caption, "1|2|Shop>0123|0|") << "the point line keeps the phone";
    EXPECT_EQ(state.ActiveEnding(), ".ov2");
    EXPECT_EQ(state.M_File_Convert1.Tag, 1);
    EXPECT_TRUE(state.M_File_Convert2.Visible);
    EXPECT_FALSE(form.PanelButtonsOnTop.Visible);
    EXPECT_FALSE(form.PanelElevation.Visible);
    EXPECT_EQ(form.lblClickOnMap.Left, 5);
    // The first argument follows the direction: true on the way to a POI file, false on the way to
    // a route.
    EXPECT_TRUE(Calls(*services.Editing).contains("DoAutoNumbering(true, false)"));
}

TEST_F(FileMenuTest, UndoingAConvertGivesTheDocumentItsNameAndTabBack)
{
    // The real editing service replaces the recording one, because undo has to bring a snapshot
    // back. It must be in place before the convert, which is when the snapshot is made.
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    TFormMaps &form = Document(".itn", {"1|2|Start|0|", "3|4|End|2|"}, "/r/Alps Tour");
    tabs.SetCaption(form.Tag, "Alps Tour");
    dialogs.expectMessage("convert", MsgBox::IdYes);
    menu.M_File_Convert1Click(nullptr);
    ASSERT_EQ(form.Identity.baseName, "");
    // The caption must differ before the undo, or finding "Alps Tour" afterwards would prove
    // nothing.
    tabs.SetCaption(form.Tag, "New File"); // as the window names an unnamed document

    services.Editing->DoUndo();
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    EXPECT_EQ(form.Identity.baseName, "/r/Alps Tour");
    EXPECT_EQ(state.ActiveBaseName(), "/r/Alps Tour");
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "Alps Tour");
    // The tab strip's own text is checked apart from the caption in the model, since a restore
    // could reach one and miss the other.
    EXPECT_EQ(view.shown[form.Tag], "Alps Tour");
    EXPECT_EQ(form.ConvertFileName.Tag, 0);
}

TEST_F(FileMenuTest, QuestionsOfConvert)
{
    // An empty new document: no question, not modified, no former name.
    TFormMaps &empty = Document(".itn", {});
    menu.M_File_Convert1Click(nullptr);
    EXPECT_EQ(state.ActiveEnding(), ".ov2");
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(empty.ConvertFileName.Tag, 0);

    // No: nothing changes, no snapshot.
    TFormMaps &route = Document(".itn", {"1|2|A|0|", "3|4|B|2|"}, "/r/route");
    Calls(*services.Editing).clear();
    dialogs.expectMessage("Are you sure you want to convert this file?", MsgBox::IdNo);
    menu.M_File_Convert1Click(nullptr);
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    EXPECT_EQ(state.ActiveBaseName(), "/r/route");
    EXPECT_TRUE(Calls(*services.Editing).isEmpty());
    EXPECT_EQ(route.ConvertFileName.Tag, 0);

    // Save as converts without asking.
    QObject saveAs;
    // The sender's object name tells the command that it runs as part of Save as. With a null
    // sender and points in the list it asks first.
    saveAs.setObjectName("M_File_SaveAs");
    menu.M_File_Convert1Click(&saveAs);
    EXPECT_EQ(state.ActiveEnding(), ".ov2");
    // value(0) gives an empty string when the list is empty, so a missing snapshot fails the
    // comparison instead of crashing the test. First place means the snapshot is made before the
    // other editing calls.
    EXPECT_EQ(Calls(*services.Editing).value(0), "MaakUndoPunt(4)");
}

TEST_F(FileMenuTest, ARouteKeptAsAPoiFileBecomesANamedRouteAgain)
{
    TFormMaps &form = Document(".ov2", {"1|2|A|0|", "3|4|B|0|"}, "/r/Alps Tour-VexaRoute-");
    // The flag is on for this one convert. No question is scripted while it is set, and no undo
    // point may be recorded.
    state.ConvertVexaRouteTracks = 1;
    Calls(*services.Editing).clear();
    menu.M_File_Convert1Click(nullptr);
    state.ConvertVexaRouteTracks = 0;
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    // "-VexaRoute-" is cut from the end of the name, so "/r/Alps Tour-VexaRoute-" is kept as
    // "/r/Alps Tour", and its last part becomes the caption.
    EXPECT_EQ(form.ConvertFileName.Caption, "/r/Alps Tour");
    EXPECT_EQ(form.ConvertFileName.Tag, 1);
    EXPECT_EQ(state.ActiveBaseName(), "");
    EXPECT_EQ(state.PageControl1.Pages[state.PageControl1.IndexOfTab(form.Tag)].Caption, "Alps Tour");
    EXPECT_FALSE(Calls(*services.Editing).contains("MaakUndoPunt(4)"));
    EXPECT_EQ(form.ListView1.Items(1).Caption, "3|4|B|2|");
}

// --- Publish --------------------------------------------------------------

TEST_F(FileMenuTest, PublishAsksForASavedFile)
{
    auto files = std::make_unique<SavingRouteFiles>();
    // Taken before the move. The service holder then owns the object, and the reference stays good
    // as long as RouteFiles is not replaced again.
    SavingRouteFiles &saving = *files;
    saving.state = &state;
    services.RouteFiles.replace(std::move(files));

    Document(".itn", {"1|2|A|0|"}, "/r/route");
    menu.M_File_XMLClick(nullptr);
    EXPECT_TRUE(Calls(*services.POIs).isEmpty()) << "a route is not published";

    // Named but empty: the command stops at the empty list, and no question about saving is
    // scripted.
    Document(".ov2", {}, "/p/none");
    saving.calls.clear();
    dialogs.expectMessage("You cannot publish an empty file in XML!", MsgBox::IdOk);
    menu.M_File_XMLClick(nullptr);

    Document(".ov2", {"1|2|A|0|"});
    saving.calls.clear();
    dialogs.expectMessage("You have to save the file before it can be published.", MsgBox::IdNo);
    menu.M_File_XMLClick(nullptr);
    EXPECT_TRUE(saving.calls.isEmpty());

    // Saved under a name, then published.
    saving.saveAsName = "/p/new";
    dialogs.expectMessage("You have to save the file before it can be published.", MsgBox::IdYes);
    dialogs.expectMessage("\"Publish in XML\" is not available in this version.", MsgBox::IdOk);
    menu.M_File_XMLClick(nullptr);
    EXPECT_EQ(saving.calls, QStringList{"M_File_SaveAsClick(nil)"});
    EXPECT_EQ(Calls(*services.POIs), QStringList{"ShowFormXML()"});

    Calls(*services.POIs).clear();
    saving.calls.clear();
    // The document has a name by now, so the question is about the changes. Cancel stops, No
    // publishes without saving, and Yes saves first.
    state.DataGewijzigd = 1;
    dialogs.expectMessage("The list of POIs has been changed.", MsgBox::IdCancel);
    menu.M_File_XMLClick(nullptr);
    EXPECT_TRUE(Calls(*services.POIs).isEmpty());
    dialogs.expectMessage("The list of POIs has been changed.", MsgBox::IdNo);
    dialogs.expectMessage("\"Publish in XML\" is not available in this version.", MsgBox::IdOk);
    menu.M_File_XMLClick(nullptr);
    EXPECT_EQ(Calls(*services.POIs), QStringList{"ShowFormXML()"}) << "published as last saved";
    EXPECT_TRUE(saving.calls.isEmpty());

    Calls(*services.POIs).clear();
    // Yes alone is not enough: the flag is looked at again after the save. Here it stays 1, so
    // publishing stops although M_File_SaveClick was called.
    saving.saveClears = false;
    dialogs.expectMessage("The list of POIs has been changed.", MsgBox::IdYes);
    menu.M_File_XMLClick(nullptr);
    EXPECT_EQ(saving.calls, QStringList{"M_File_SaveClick(nil)"});
    EXPECT_TRUE(Calls(*services.POIs).isEmpty()) << "a save that left it modified stops";

    saving.saveClears = true;
    dialogs.expectMessage("The list of POIs has been changed.", MsgBox::IdYes);
    dialogs.expectMessage("\"Publish in XML\" is not available in this version.", MsgBox::IdOk);
    menu.M_File_XMLClick(nullptr);
    EXPECT_EQ(Calls(*services.POIs), QStringList{"ShowFormXML()"});
}

// --- Options refresh ------------------------------------------------------

TEST_F(FileMenuTest, TheOptionsRefreshWaitsForThePageAndNeverStopsTheTimersForGood)
{
    // Has to live through the whole test, because the pauses and resumes around the page reads are
    // counted on it.
    FakePollingTimers timers;
    auto page = std::make_unique<FakePageServices>();
    FakePageServices &fake = *page;
    services.MapPage.replace(std::move(page));
    ServicesMainWindow &window = *services.MainWindow;

    // The page allows a repaint on the third tick.
    state.WaitForUpdatingOptions = 1;
    // An empty answer and "0" both mean not yet; "1" ends the wait, hence three ticks.
    fake.answers = {"", "0", "1"};
    window.SetTimerEnabled("TimerUpdateOptions", true);
    int ticks = 0;
    // The limit of 100 ends the loop if the command fails to switch its timer off, so the test
    // fails on the count instead of hanging.
    while (window.TimerEnabled("TimerUpdateOptions") && ticks < 100) {
        menu.TimerUpdateOptionsTimer();
        ++ticks;
        EXPECT_TRUE(timers.running) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(fake.pausedWhileRead, (QList<bool>{true, true, true}));
    EXPECT_FALSE(fake.calls.contains("ApplyNewOptionsNow()")) << "left to the tab's activation";

    // A silent page gets the options after thirty ticks.
    fake.calls.clear();
    window.SetTimerEnabled("TimerUpdateOptions", true);
    ticks = 0;
    while (window.TimerEnabled("TimerUpdateOptions") && ticks < 100) {
        menu.TimerUpdateOptionsTimer();
        ++ticks;
    }
    // The count of tries has to start afresh for this second wait. Carrying over the three ticks
    // from above would end it after 27 instead of 30.
    EXPECT_EQ(ticks, FileMenu::kOptionsRefreshTries);
    EXPECT_EQ(fake.calls.count("ApplyNewOptionsNow()"), 1);
    EXPECT_TRUE(timers.running);
    // Checked besides running, because one resume too many would also leave the timers on.
    EXPECT_EQ(timers.pauses, timers.resumes);

    // Not waiting: the options are applied at once.
    state.WaitForUpdatingOptions = 0;
    fake.calls.clear();
    menu.TimerUpdateOptionsTimer();
    // The list holds this call alone, so the page was not asked for its field.
    EXPECT_EQ(fake.calls, QStringList{"ApplyNewOptionsNow()"});
}

} // namespace
