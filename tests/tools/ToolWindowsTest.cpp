// The windows of a document's information text and properties, the map
// search with its results, and the look of the other open routes, offscreen
// and answered through the dialog seam. The map pages are the recording
// page service: what a window hands a page is the list of fields it wrote.
#include "Optimizer.h"
#include "PlaceSearch.h"
#include "ui/FormAlpinePasses.h"
#include "ui/FormOptimize.h"
#include "ui/FormOtherRoutesColor.h"
#include "ui/FormProperties.h"
#include "ui/FormRouteInfo.h"
#include "ui/FormSearch.h"
#include "ui/FormSplitRoute.h"
#include "ui/FormTracksDisplay.h"
#include "ui/ToolWindows.h"

#include "ScriptedDialogs.h"
#include "WholeTexts.h"

#include "FormVexaState.h"
#include "Services.h"
#include "WindowTranslation.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Colours.h"
#include "Language.h"
#include "OverlayFiles.h"
#include "SearchHistory.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TextFiles.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// How often a window finished (closed with a result).
struct Closings
{
    explicit Closings(QDialog &window)
    {
        // The finished signal comes for accepting and rejecting alike, so a count of 0 after a
        // click proves that the dialog stayed open.
        QObject::connect(&window, &QDialog::finished, [this] { ++count; });
    }
    int count = 0;
};

// Pages that are loaded and verified.
class ReadyPages : public ServicesMapPage
{
public:
    bool ready = true;
    bool MapPageLoaded(TFormMaps *window) override
    {
        // The override writes its own entry in the call log, so that the question itself remains
        // visible to the tests next to the fields.
        record("MapPageLoaded", window);
        return ready;
    }
};

// The undo snapshot keeps the information text as it was when taken.
class SnapshotEditing : public ServicesEditing
{
public:
    explicit SnapshotEditing(FormVexaState &state) : state_(state) {}
    QStringList snapshots;
    bool MaakUndoPunt(int action) override
    {
        record("MaakUndoPunt", action);
        // The text is copied at the moment of the call. If a window stored its new text first and
        // asked for the undo step afterwards, the copy would show the new text and the test would
        // fail. CurrentFormMaps must be set by then.
        snapshots.append(state_.CurrentFormMaps->MemoFileInfo.Text);
        return true;
    }
    bool IsFileOfPOI(const QString &extension) override
    {
        return extension.compare(".vxp", Qt::CaseInsensitive) == 0 ||
               extension.compare(".ov2", Qt::CaseInsensitive) == 0;
    }

private:
    FormVexaState &state_;
};

class GarminNavigator : public ServicesNavigator
{
public:
    // The Navigator mode is 0 unless a test changes it; the properties window picks its wording
    // for the points from it.
    int mode = 0;
    int CurrentGarminMode() override { return mode; }
};

// The Preferences dialog confirmed or cancelled; it sees the per-route flag.
class RoutePreferences : public ServicesPreferences
{
public:
    explicit RoutePreferences(FormVexaState &state) : state_(state) {}
    bool confirm = true;
    int perRouteSeen = -1;
    void ShowFormOptions() override
    {
        // The flag is read while the dialog would be open, because the window resets it afterwards
        // and a later look would find 0.
        perRouteSeen = state_.VexaFileOpts;
        // The answer travels back through the shared state: 1 for confirmed, 0 for cancelled.
        state_.Button2Tag = confirm ? 1 : 0;
    }

private:
    FormVexaState &state_;
};

class ToolWindows : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;
    FormVexaState state;
    Services services;
    // The four raw pointers below are views on fakes that the services own after SetUp. They give
    // the tests access to the extra members and the call logs.
    ReadyPages *pages = nullptr;
    SnapshotEditing *editing = nullptr;
    GarminNavigator *navigator = nullptr;
    RoutePreferences *preferences = nullptr;
    std::unique_ptr<ToolWindowsServices> tools;
    TFormMaps doc{1};

    void SetUp() override
    {
        PadDocCaption = dataFolder.path() + "/";
        pages = new ReadyPages;
        services.MapPage.replace(std::unique_ptr<ServicesMapPage>(pages));
        editing = new SnapshotEditing(state);
        services.Editing.replace(std::unique_ptr<ServicesEditing>(editing));
        navigator = new GarminNavigator;
        services.Navigator.replace(std::unique_ptr<ServicesNavigator>(navigator));
        preferences = new RoutePreferences(state);
        services.Preferences.replace(std::unique_ptr<ServicesPreferences>(preferences));
        tools = std::make_unique<ToolWindowsServices>(state, services);
        // The document has tab number 1, and Modified reads PerTab[1], so the arrays must be grown
        // before a window can mark the document.
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        state.CurrentFormMaps = &doc;
        // The name lies in the temporary folder and the extension is passed apart from it, so
        // tests can change the ending or clear the base name separately.
        state.SetDocumentName(doc, dataFolder.filePath("Tour"), ".vxr");
    }
    void TearDown() override
    {
        // The tool windows go while doc still exists; by the reverse order of destruction, doc
        // would otherwise be gone before them.
        tools.reset();
        PadDocCaption.clear();
    }
    // A change has to be marked in two places, for the program and for the tab. One mark without
    // the other counts as not modified.
    bool Modified() const { return state.DataGewijzigd == 1 && state.PerTab[1].myDataGewijzigd == 1; }
    // The filter keeps both SetPageField and SetPageForm in the order of the calls, and drops
    // questions such as MapPageLoaded.
    QStringList PageFields() const { return pages->calls.filter(QRegularExpression("^Set")); }

    // Shows the information window; play acts as the user.
    void RouteInfo(const std::function<void(TFormRouteInfo &)> &play)
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormRouteInfo", [&](QObject *window) {
            play(*static_cast<TFormRouteInfo *>(window));
            return static_cast<TFormRouteInfo *>(window)->result();
        });
        tools->ShowFormRouteInfo();
    }
    void Properties(const std::function<void(TFormProperties &)> &play)
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormProperties", [&](QObject *window) {
            play(*static_cast<TFormProperties *>(window));
            // The result is a fixed 0 whatever play clicks. Changes made in the properties window
            // must therefore take effect without an accepted result.
            return 0;
        });
        tools->ShowFormProperties();
    }
};

// --- The information window

TEST_F(ToolWindows, InfoClosedUntouchedAsksNothingAndChangesNothing)
{
    doc.MemoFileInfo.Text = "Old text";
    RouteInfo([](TFormRouteInfo &w) {
        EXPECT_EQ(w.MemoFileInfo->toPlainText(), "Old text");
        EXPECT_EQ(w.Changed(), 0);
        // No message is scripted here: closing an unchanged text must not lead to a question.
        w.Button2->click();
    });
    EXPECT_EQ(doc.MemoFileInfo.Text, "Old text");
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

TEST_F(ToolWindows, InfoCancelThenNoKeepsTheOldTextAndCancelKeepsTheWindow)
{
    doc.MemoFileInfo.Text = "Old text";
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormRouteInfo", [](QObject *window) {
        auto &w = *static_cast<TFormRouteInfo *>(window);
        Closings closed(w);
        // QPlainTextEdit puts its cursor at the start when a text is set, and insertPlainText
        // writes at the cursor. The result "Old text and more" therefore also shows that the
        // window moved the cursor to the end.
        w.MemoFileInfo->insertPlainText(" and more");
        w.Button2->click();
        EXPECT_EQ(closed.count, 0) << "Cancel in the question keeps the window";
        EXPECT_EQ(w.MemoFileInfo->toPlainText(), "Old text and more");
        w.Button2->click();
        EXPECT_EQ(closed.count, 1);
        EXPECT_EQ(w.result(), QDialog::Rejected);
        return w.result();
    });
    // The two answers are queued before the window opens and used in turn: the first click on
    // Button2 gets Cancel, the second gets No.
    dialogs.expectMessage("The text with information has been changed", MsgBox::IdCancel);
    dialogs.expectMessage("The text with information has been changed", MsgBox::IdNo);
    tools->ShowFormRouteInfo();
    EXPECT_EQ(doc.MemoFileInfo.Text, "Old text");
    EXPECT_FALSE(Modified());
}

TEST_F(ToolWindows, InfoOkStoresWithOneUndoStepOfTheOldText)
{
    doc.MemoFileInfo.Text = "Old text";
    RouteInfo([](TFormRouteInfo &w) {
        w.MemoFileInfo->insertPlainText(" and more");
        w.Button1->click();
    });
    EXPECT_EQ(doc.MemoFileInfo.Text, "Old text and more");
    // The filter gives the full list of undo calls, so a second undo step for the same edit would
    // fail here.
    EXPECT_EQ(editing->calls.filter("MaakUndoPunt"), QStringList{"MaakUndoPunt(2)"});
    EXPECT_EQ(editing->snapshots, QStringList{"Old text"}) << "the undo step restores the old text";
    EXPECT_TRUE(Modified());
}

TEST_F(ToolWindows, InfoCtrlSStoresButNotWithShift)
{
    RouteInfo([](TFormRouteInfo &w) {
        Closings closed(w);
        w.MemoFileInfo->insertPlainText("New");
        // With Shift added the key must do nothing: the text remains marked as changed and the
        // dialog open, which makes the plain Ctrl+S below the one that stores.
        QTest::keyClick(w.MemoFileInfo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.Changed(), 1);
        EXPECT_EQ(closed.count, 0);
        QTest::keyClick(w.MemoFileInfo, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(closed.count, 1);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_EQ(doc.MemoFileInfo.Text, "New");
}

TEST_F(ToolWindows, InfoTitleFollowsTheExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        {".gpx", "Route Information"}, {".VXR", "Route Information"}, {".vxp", "POI Information"},
        {".itn", "POI Information"}};
    for (const auto &[extension, title] : cases) {
        state.SetDocumentEnding(doc, extension);
        // A structured binding cannot be captured by a lambda before C++20, so the title is copied
        // into a variable of the lambda's own.
        RouteInfo([title = QString(title)](TFormRouteInfo &w) {
            EXPECT_EQ(w.windowTitle(), title);
            w.Button2->click();
        });
    }
}

TEST_F(ToolWindows, InfoOfAReadOnlyOrPreviewedDocumentCannotBeEdited)
{
    // A pointer to member runs the same checks for both marks. Both tags are cleared on each
    // round, so the second round does not pass on the strength of the first mark.
    for (StateLabel TFormMaps::*mark : {&TFormMaps::lblReadOnly, &TFormMaps::lblPreview}) {
        doc.lblReadOnly.Tag = doc.lblPreview.Tag = 0;
        (doc.*mark).Tag = 1;
        doc.MemoFileInfo.Text = "Fixed";
        RouteInfo([](TFormRouteInfo &w) {
            Closings closed(w);
            EXPECT_TRUE(w.MemoFileInfo->isReadOnly());
            EXPECT_FALSE(w.Button1->isEnabled());
            // The key goes to the memo, which has the user's focus, and not to the dialog, so the
            // memo must not swallow Escape.
            QTest::keyClick(w.MemoFileInfo, Qt::Key_Escape);
            EXPECT_EQ(closed.count, 1) << "Escape closes without a question";
        });
        EXPECT_EQ(doc.MemoFileInfo.Text, "Fixed");
    }
}

// --- The properties window

TEST_F(ToolWindows, PropertiesCountPointsByKindWithTheGarminWording)
{
    // 7 waypoints (one skipped, some with avoid choices) and 3 destinations
    // (one visited, one skipped).
    for (int type : {0, 1, 4, 5, 100, 1001, 1104, 2, 3, 7})
        doc.ListView1.Add().Caption = QStringLiteral("500000|5200000|P|%1|").arg(type);
    doc.Auteur.Caption = "Ann";
    Properties([](TFormProperties &w) {
        EXPECT_EQ(w.Edit1->text(), "Tour.vxr");
        // Ten rows went in and 7 + 3 come out, so no row is dropped or counted under both kinds,
        // also those with the larger type numbers.
        EXPECT_EQ(w.Edit3->text(), "7");
        EXPECT_EQ(w.Edit4->text(), "3");
        EXPECT_EQ(w.Edit5->text(), "Ann");
        EXPECT_EQ(w.Label3->text(), "Waypoints:");
        // The window is not shown here, which would make isVisible false for its children in any
        // case. isHidden tells whether the widget itself was hidden.
        EXPECT_FALSE(w.GroupBox1->isHidden());
        EXPECT_FALSE(w.Button2->isHidden());
    });
    // The mode changes the two labels and is picked up by the next window opened.
    navigator->mode = 1;
    Properties([](TFormProperties &w) {
        EXPECT_EQ(w.Label3->text(), "Waypoints (Shaping Points):");
        EXPECT_EQ(w.Label4->text(), "Destinations (Via Points):");
    });
}

TEST_F(ToolWindows, PropertiesOfOtherFilesAndUnsavedDocuments)
{
    state.SetDocumentEnding(doc, ".itn");
    Properties([](TFormProperties &w) {
        EXPECT_TRUE(w.GroupBox1->isHidden());
        // With the group gone the window shrinks until it ends 8 pixels below the button, so no
        // empty area remains.
        EXPECT_EQ(w.height(), w.Button1->y() + w.Button1->height() + 8);
    });
    state.SetDocumentEnding(doc, ".vxp");
    // Points of interest keep the group but lose the second count and the button for preferences
    // per route.
    Properties([](TFormProperties &w) {
        EXPECT_FALSE(w.GroupBox1->isHidden());
        EXPECT_TRUE(w.Button2->isHidden());
        EXPECT_TRUE(w.Edit4->isHidden());
        EXPECT_EQ(w.Label3->text(), "Points Of Interest:");
    });

    state.SetDocumentEnding(doc, ".vxr");
    // An empty base name marks a document that has not been saved. Name and location then stay
    // empty, and as the document has no author of its own the current creator is shown, or
    // "[unknown]" when that is empty too.
    state.SetDocumentBaseName(doc, QString());
    state.CurrentCreator.Caption = "Me";
    Properties([](TFormProperties &w) {
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        EXPECT_EQ(w.Edit5->text(), "Me");
    });
    state.CurrentCreator.Caption.clear();
    Properties([](TFormProperties &w) { EXPECT_EQ(w.Edit5->text(), "[unknown]"); });
}

TEST_F(ToolWindows, PropertiesReadOnlyMarkIsAppliedWhenTheWindowCloses)
{
    // Closing without a change is tried first, as it must cause no reload of the map and no
    // modified mark.
    Properties([](TFormProperties &w) { w.Button1->click(); });
    EXPECT_TRUE(PageFields().isEmpty());
    EXPECT_TRUE(pages->calls.filter("OpenMap").isEmpty()) << "unchanged: nothing happens";
    EXPECT_FALSE(Modified());

    Properties([&](TFormProperties &w) {
        w.CheckBox1->click();
        EXPECT_EQ(doc.lblReadOnly.Tag, 0) << "applied only on close";
        w.Button1->click();
    });
    EXPECT_EQ(doc.lblReadOnly.Tag, 1);
    // The environment is switched before the map is opened again. The two arguments swap places
    // when the mark is taken off, as the last part of this test shows.
    EXPECT_EQ(pages->calls.filter(QRegularExpression("^(OpenMap|EnableMapEnvironment)")),
              QStringList({"EnableMapEnvironment(false, true)", "OpenMap(object, -1)"}));
    EXPECT_FALSE(doc.SpeedButtonSearch.Enabled) << "the search turns grey";
    EXPECT_FALSE(state.M_Waypoint_SearchOnMap.Enabled);
    EXPECT_FALSE(doc.lblClickOnMap.Visible);
    EXPECT_TRUE(Modified());

    // The log is cleared so that the next filter sees the calls of the second change alone.
    pages->calls.clear();
    // The box starts out checked, so the window reads the mark back from the document. It is not
    // closed by a button this time, and the change is applied all the same.
    Properties([](TFormProperties &w) {
        EXPECT_TRUE(w.CheckBox1->isChecked());
        w.CheckBox1->click();
    });
    EXPECT_EQ(doc.lblReadOnly.Tag, 0);
    EXPECT_EQ(pages->calls.filter("EnableMapEnvironment"), QStringList{"EnableMapEnvironment(true, false)"});
    EXPECT_TRUE(doc.SpeedButtonSearch.Enabled);
}

// The flag for preferences per route is 1 just while the dialog is open and 0 again after a
// cancel. A cancelled dialog must neither reload the map nor mark the document.
TEST_F(ToolWindows, PropertiesPerRoutePreferencesReloadTheMapWhenConfirmed)
{
    preferences->confirm = false;
    Properties([](TFormProperties &w) { w.Button2->click(); });
    EXPECT_EQ(preferences->perRouteSeen, 1);
    EXPECT_EQ(state.VexaFileOpts, 0);
    EXPECT_TRUE(pages->calls.filter("OpenMap").isEmpty());
    EXPECT_FALSE(Modified());

    preferences->confirm = true;
    Properties([](TFormProperties &w) { w.Button2->click(); });
    EXPECT_EQ(pages->calls.filter("OpenMap"), QStringList{"OpenMap(object, -1)"});
    // The window consumes the confirmation, so the tag left at 1 by the dialog cannot be taken for
    // the answer to a later one.
    EXPECT_EQ(state.Button2Tag, 0);
    EXPECT_TRUE(Modified());
}

// --- The map search window

class SearchWindow : public ToolWindows
{
protected:
    TFormSearch *Open()
    {
        tools->ShowFormSearch();
        // The search window is not modal: the call returns at once and the tools keep the window,
        // which is why these tests need no script for it.
        return tools->FormSearch();
    }
    void Search(const QString &typed)
    {
        TFormSearch *window = Open();
        window->SearchCombo->setEditText(typed);
        window->Button1->click();
    }
    static QStringList Numbered(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines.append(QStringLiteral("place %1").arg(i));
        return lines;
    }
};

TEST_F(SearchWindow, HistoryMovesAKnownSearchUpAndKeepsTwentyFive)
{
    // "Paris" matches the stored "paris" without regard to case. The entry moves to the front in
    // its stored spelling, and the others keep their order.
    QStringList history = {"Rome", "Oslo", "Bern", "Kyiv", "paris", "Riga"};
    ASSERT_TRUE(SaveSearchHistory(history));
    Search("Paris");
    EXPECT_EQ(LoadSearchHistory(), QStringList({"paris", "Rome", "Oslo", "Bern", "Kyiv", "Riga"}));

    // Thirty stored lines are more than the limit. After a new search the list holds that search
    // and the first 24 old ones, so the oldest fall off at the end.
    ASSERT_TRUE(SaveSearchHistory(Numbered(30)));
    Search("Elsewhere");
    const QStringList after = LoadSearchHistory();
    ASSERT_EQ(after.size(), 25);
    EXPECT_EQ(after.first(), "Elsewhere");
    EXPECT_EQ(after.mid(1), Numbered(24));
}

TEST_F(SearchWindow, AnOpenWindowFollowsALanguageChosenMeanwhile)
{
    TFormSearch *window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Label1->text(), "&Search for:");
    WriteBytes(PadDocCaption + "Nederlands.kxl", "[FormSearch]\r\nLabel1=&Zoek naar:\r\nButton2=Sluiten\r\n");
    // The language names are globals shared with other tests, so they are saved here and put back
    // below, after which the window is translated a second time.
    const QString taal = Taal, taalBestand = TaalBestand;
    Taal = TaalBestand = "Nederlands";
    ActivateLanguage("Nederlands");
    TranslateOpenWindows(); // as the Preferences do when they close
    EXPECT_EQ(window->Label1->text(), "&Zoek naar:");
    EXPECT_EQ(window->Button2->text(), "Sluiten");
    Taal = taal;
    TaalBestand = taalBestand;
    TranslateOpenWindows();
    EXPECT_EQ(window->Label1->text(), "&Search for:") << "and back";
}

TEST_F(SearchWindow, TypedTextReachesTheReadyPageAsData)
{
    const std::pair<const char *, const char *> cases[] = {
        {"pc: 1234 AB", "1234 AB"},
        {"PC : 1234 AB", "1234 AB"},
        {"PC:", ""},
        {"Main\nStreet", "Main Street"},
    };
    for (const auto &[typed, sent] : cases) {
        // Without clearing, the comparison would also see the three fields of the row before.
        pages->calls.clear();
        Search(typed);
        // The action is written after the two texts it works with. The prefix "pc:" is cut off in
        // either case and with a space before the colon, and a line break becomes a space, so the
        // page receives one plain line.
        EXPECT_EQ(PageFields(), QStringList({QStringLiteral("SetPageField(object, flytoheretext, %1)").arg(sent),
                                             QStringLiteral("SetPageField(object, newpointname, %1)").arg(sent),
                                             "SetPageField(object, thisaction, btn_search_center)"}))
            << typed;
    }
    // The history keeps the search as typed, prefix included: "PC:" is remembered although the
    // text sent for it was empty.
    EXPECT_EQ(LoadSearchHistory().mid(0, 2), QStringList({"Main Street", "PC:"}));

    pages->calls.clear();
    // A position in UTM is converted to degrees before it is sent. Easting 447301 lies 52699 m
    // west of the zone's central meridian at 3 degrees east, about 0.72 degree at this latitude,
    // which gives 2.28. Latitude comes first in the field.
    Search("31U 447301 5412346");
    // Asking for value(0) yields an empty text if nothing was sent, so the check below fails
    // cleanly instead of reading past the list.
    const QString paris = PageFields().value(0);
    EXPECT_TRUE(paris.contains("flytoheretext, 48.8") && paris.contains(", 2.2")) << paris.toStdString();

    // A page that is not ready gets nothing; the history still grows.
    pages->ready = false;
    pages->calls.clear();
    Search("Lyon");
    EXPECT_TRUE(PageFields().isEmpty());
    EXPECT_EQ(LoadSearchHistory().first(), "Lyon");
}

TEST_F(SearchWindow, OneWindowThatClosesWithTheResults)
{
    TFormSearch *window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(tools->FormSearchShown());
    EXPECT_EQ(Open(), window) << "a second opening brings the same window forward";
    tools->EnableFormSearch(false);
    EXPECT_FALSE(window->isEnabled());

    tools->CloseSearchWindows();
    // A deferred deletion waits for the event loop, which does not run here. Sending those events
    // by hand destroys the window, so that the next line sees the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tools->FormSearchShown());
}

TEST_F(SearchWindow, ClipboardKeysAreOffWhileTheWindowIsActive)
{
    // A second window is needed to take the activation away again; the two modes are then seen one
    // after the other, 1 on activation and 0 on leaving.
    QWidget mainWindow;
    mainWindow.show();
    TFormSearch *window = Open();
    window->activateWindow();
    // Activation is up to the window system and may come late, so the test waits for it before it
    // reads the log.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30000));
    EXPECT_EQ(editing->calls.filter("SetClipBoardMode").value(0), "SetClipBoardMode(1)");
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow, 30000));
    EXPECT_EQ(editing->calls.filter("SetClipBoardMode").last(), "SetClipBoardMode(0)");
}

TEST_F(SearchWindow, OffersOverlaysButTheRoadBansAndSendsOnlyPointsLines)
{
    const std::pair<const char *, const char *> files[] = {
        {"Mine", "52.37403*4.88969|52.09083*5.12222|"},
        {"Sperrung3", "50.1*8.1|"},
        {"ClosedRoads1", "50.1*8.1|"},
        {"AP - Stelvio", "46.52861*10.45306|"},
        {"[VR] Coast", "43.7*7.2|"},
        {"Broken", "1*2|');alert(1)//"},
    };
    for (const auto &[name, points] : files)
        ASSERT_TRUE(WriteOverlayTrack(name, OverlayTrack{name, points}));
    // The overlays are written before this call, because the list is filled for the window as it
    // opens.
    TFormSearch *window = Open();
    QStringList offered;
    for (int i = 0; i < window->ListBox1->count(); ++i)
        offered << window->ListBox1->item(i)->text();
    // Sperrung3 and ClosedRoads1 are missing from the list and the rest is in order of name.
    // Broken is offered, since the list goes by name and not by content.
    EXPECT_EQ(offered, QStringList({"AP - Stelvio", "Broken", "Mine", "[VR] Coast"}));
    EXPECT_FALSE(window->GroupBox1->isHidden());

    window->Button3->click();
    EXPECT_EQ(services.MainWindow->calls.filter("Beep"), QStringList{"Beep()"}) << "no overlay chosen";

    for (const char *name : {"Mine", "Broken"}) {
        window->ListBox1->setCurrentItem(window->ListBox1->findItems(name, Qt::MatchExactly).first());
        window->Button3->click();
    }
    // Both overlays were clicked but one field was written. Mine has its "*" turned into "," for
    // the page; the text of Broken is not made of coordinate pairs alone, so nothing is sent for
    // it.
    EXPECT_EQ(PageFields(),
              QStringList{"SetPageField(object, thisaction, displayRoute_52.37403,4.88969|52.09083,5.12222|)"});

    // The old window must be gone first, otherwise Open would return it again and the changed
    // setting would not be seen.
    tools->CloseSearchWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WriteMyProfileString("Options", "MTracksDisplay", "0");
    EXPECT_TRUE(Open()->GroupBox1->isHidden());
    WriteMyProfileString("Options", "MTracksDisplay", "1");
}

TEST_F(SearchWindow, ResultsSendTheChosenHitsInListOrder)
{
    // The names and the details are parallel lists, so hit i pairs n with d of the same number.
    TSearchResultsFill fill{"Hits", {"n1", "n2", "n3", "n4", "n5"}, {"d1", "d2", "d3", "d4", "d5"}};
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormSearchResults", [](QObject *object) {
        auto &w = *static_cast<TFormSearchResults *>(object);
        EXPECT_EQ(w.windowTitle(), "Hits");
        EXPECT_FALSE(w.Button1->isEnabled());
        EXPECT_FALSE(w.Button4->isEnabled());
        // A disabled button ignores a click, so the handler is called directly. With nothing
        // selected it must beep and send nothing.
        w.DisplayClick(w.Button1); // nothing selected
        // Item 3 is checked before item 1 on purpose: the page still gets d2,n2 ahead of d4,n4,
        // the order of the list.
        w.CheckListBox1->item(3)->setCheckState(Qt::Checked);
        w.CheckListBox1->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(w.Button4->isEnabled());
        w.Button4->click();
        return w.result();
    });
    tools->ShowFormSearchResults(fill);
    EXPECT_EQ(services.MainWindow->calls.filter("Beep"), QStringList{"Beep()"});
    EXPECT_EQ(PageFields(), QStringList({"SetPageForm(object, frmSearchResults, d2,n2|_|d4,n4|_|)",
                                         "SetPageField(object, thisaction, display_searchresults)"}));
}

// --- The look of the other routes

class OtherRoutesColour : public ToolWindows
{
protected:
    void Show(const std::function<int(TFormOtherRoutesColor &)> &play, const QString &language = QString())
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormOtherRoutesColor",
                            [&](QObject *window) { return play(*static_cast<TFormOtherRoutesColor *>(window)); });
        tools->ShowFormOtherRoutesColor(language);
    }
    static TColor Lighter(TColor c, int times)
    {
        // Lightening is applied step by step, each on the result of the last, just as the window
        // is expected to do. Rounding then agrees with the shown colour.
        for (int i = 0; i < times; ++i)
            c = KleurLichterMaken(c);
        return c;
    }
};

TEST_F(OtherRoutesColour, FirstUseShowsTealLightenedFiveTimes)
{
    Show([](TFormOtherRoutesColor &w) {
        EXPECT_EQ(w.BaseColour(), WebColorToColor("#008080"));
        EXPECT_EQ(w.ShownColour(), Lighter(WebColorToColor("#008080"), 5));
        // Both bars start at 5 when nothing is stored. The sample line is twice the weight plus
        // one pixel high: 11 for 5, and 5 for 2.
        EXPECT_EQ(w.ScrollBarColor->value(), 5);
        EXPECT_EQ(w.ScrollBarWeight->value(), 5);
        EXPECT_EQ(w.PanelWeight->height(), 11);
        w.ScrollBarWeight->setValue(2);
        EXPECT_EQ(w.PanelWeight->height(), 5);
        w.Button2->click();
        return w.result();
    });
    // The fallback "none" comes back only if the key is absent, so this tells a missing entry from
    // a stored default.
    EXPECT_EQ(GetMyProfileString("Options", "OtherRoutesColor", "none"), "none") << "Cancel stores nothing";
    EXPECT_TRUE(pages->calls.isEmpty());
}

TEST_F(OtherRoutesColour, BrightnessStepsAndAChosenColour)
{
    // Brightness 10 shows the base colour itself, and every point below it adds one step of
    // lightening: 9 gives one step, 7 gives three.
    WriteMyProfileString("Options", "OtherRoutesBrightness", "10");
    Show([](TFormOtherRoutesColor &w) {
        EXPECT_EQ(w.ShownColour(), w.BaseColour());
        w.ScrollBarColor->setValue(9);
        // A TColor keeps red in its lowest byte, so the mask picks red, which is 0 in the teal
        // base.
        EXPECT_EQ(w.ShownColour() & 0xFF, 23) << "red 0 one step lighter";
        w.ScrollBarColor->setValue(7);
        ScriptedDialogs colours;
        colours.expectModal("ColorDialog1", [](QObject *dialog) {
            static_cast<QColorDialog *>(dialog)->setCurrentColor(QColor(200, 0, 0));
            return int(QDialog::Accepted);
        });
        w.Button3->click();
        // Red 200 is 0x0000C8 in this byte order. The bar still stands at 7, so the new colour is
        // shown three steps lighter: choosing a colour does not reset the brightness.
        EXPECT_EQ(w.ShownColour(), Lighter(0x0000C8, 3));
        return 0;
    });
}

TEST_F(OtherRoutesColour, OkStoresAndResendsToEveryTab)
{
    // With the document of the fixture this makes three tabs. The log writes a window as "object",
    // so it is the number of entries that proves each tab was served.
    TFormMaps second{2}, third{3};
    state.PageControl1.Pages.append(TTabSheet(2, &second));
    state.PageControl1.Pages.append(TTabSheet(3, &third));
    Show([](TFormOtherRoutesColor &w) {
        w.ScrollBarColor->setValue(8);
        w.ScrollBarWeight->setValue(3);
        w.Button1->click();
        return w.result();
    });
    // The base colour is stored and not the lightened one; brightness and weight have their own
    // keys. Storing the shown colour would make it paler with each visit.
    EXPECT_EQ(GetMyProfileString("Options", "OtherRoutesColor", ""), "#008080");
    EXPECT_EQ(GetMyProfileString("Options", "OtherRoutesBrightness", ""), "8");
    EXPECT_EQ(GetMyProfileString("Options", "OtherRoutesWeight", ""), "3");
    // The icon colour is converted once, before the tabs ask for their tracks again.
    EXPECT_EQ(pages->calls, QStringList({"ConvertIconColor()", "GetTracksIfAvailable(object, , true, true)",
                                         "GetTracksIfAvailable(object, , true, true)",
                                         "GetTracksIfAvailable(object, , true, true)"}));
}

// A colour name and a malformed number are both refused and show as clNone. OK then stores the
// teal default in place of the unusable text.
TEST_F(OtherRoutesColour, AStoredTextThatIsNoColourIsNotWrittenBack)
{
    for (const char *stored : {"teal", "#00zz80"}) {
        WriteMyProfileString("Options", "OtherRoutesColor", stored);
        Show([](TFormOtherRoutesColor &w) {
            EXPECT_EQ(w.BaseColour(), clNone);
            w.Button1->click();
            return w.result();
        });
        EXPECT_EQ(GetMyProfileString("Options", "OtherRoutesColor", ""), "#008080") << stored;
    }
}

TEST_F(OtherRoutesColour, SpeaksThePreferencesLanguageUntilItCloses)
{
    ASSERT_TRUE(SaveFileInProperFormat(PadDocCaption + "Deutsch.kxl",
                                       "[FormOtherRoutesColor]\r\nButton2=Abbrechen\r\n", 1));
    // The program's language is set to English while the window is asked for in Deutsch, as
    // happens when the preferences have a language chosen but not yet confirmed.
    Taal = "English";
    TaalBestand = "English";
    state.BezigMetVoorkeuren = 1;
    Show(
        [](TFormOtherRoutesColor &w) {
            EXPECT_EQ(w.Button2->text(), "Abbrechen");
            return 0;
        },
        "Deutsch");
    // The switch is temporary: both globals and the lookup of texts must be back to what they were
    // once the window is closed.
    EXPECT_EQ(Taal, "English");
    EXPECT_EQ(TaalBestand, "English");
    EXPECT_NE(GetText("FormOtherRoutesColor", "Button2", "Cancel"), "Abbrechen");
}

// --- Whole texts

TEST_F(ToolWindows, EveryWindowShowsItsTextsWhole)
{
    // The optimize window takes these settings from outside, so they are declared before the list
    // and outlive the windows made by its functions.
    TOptimizeSettings optimize;
    ExpectTextsWhole({
        {"information", [this] { return new TFormRouteInfo(state, services, doc, nullptr); }},
        {"properties", [this] { return new TFormProperties(state, services, doc, nullptr); }},
        {"map search", [this] { return new TFormSearch(state, services, nullptr); }},
        {"other routes", [this] { return new TFormOtherRoutesColor(state, services, nullptr); }},
        {"alpine passes", [this] { return new TFormAlpinePasses(state, services, false, nullptr); }},
        {"itineraries", [this] { return new TFormTracksDisplay(state, services, 0, nullptr, nullptr); }},
        {"optimize", [&] { return new TFormOptimize(state, services, optimize, nullptr); }},
        {"split", [this] { return new TFormSplitRoute(state, services, doc, nullptr); }},
    });
}

} // namespace
