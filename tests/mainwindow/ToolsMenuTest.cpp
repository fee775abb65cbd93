/*
 * Calls the Tools menu's handlers directly on a window state held in memory, with services that
 * record calls as text such as "RemoveTab(3)". The tests then compare that record, the state's
 * fields and the stored settings with what the command should have left. The base fixture sets up
 * two tabs without a current document, and a test opens one, fills its lists or puts its own
 * service into place before it calls the handler. Service doubles change the state as a dialog or
 * a new tab would, which is how a handler sees an answer. Settings, environment variables and the
 * data folder in PadDocCaption are not part of the fixture, so what one test leaves there can
 * reach the next.
 */
#include "ToolsMenu.h"

#include "DriveTable.h"

#include "EditingServices.h"
#include "FakeHousekeepingView.h"
#include "FormVexaState.h"
#include "MenuAccessKeys.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "NamesPage.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHttpServer.h"
#include "WaitSign.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The map browser of the round trip needs the engine, which reads its
// settings before the application object exists.
namespace {

// Names by position; Cancel at the n-th question (0: never).
class ScriptedNames : public NameLookup
{
public:
    explicit ScriptedNames(QString name, int cancelAt = 0) : name_(std::move(name)), cancelAt_(cancelAt) {}
    bool Connected() override { return connected; }
    // Counts before it compares, so the first question is number 1 and a cancelAt of 0 is never
    // met. The handler asks this ahead of each lookup: with cancelAt 3, two names have been looked
    // up when the cancel comes.
    bool Cancelled() override { return ++asked_ == cancelAt_; }
    QString GetName(const QString &lat, const QString &lon, const QString &) override
    {
        // Latitude goes first here, while a route line starts with the longitude: the line
        // "410000|5210000|Start|2|" is recorded as "5210000,410000".
        asked.append(lat + u',' + lon);
        return name_;
    }
    QStringList asked;
    bool connected = true;

private:
    QString name_;
    // asked_ counts the calls of Cancelled(), not the lookups; those are in the list asked.
    int cancelAt_, asked_ = 0;
};

// Two tabs, numbered 1 for doc and 2 for other, with the first page active. No document is current
// until Open() runs, and the tests of commands without a document rely on that.
class ToolsMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is the working editing service, not a recorder, so the handlers really change the
        // lists and the undo state. It gets both state and services, and works on the same objects
        // the tests look at.
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        // The per-tab data is indexed by tab number, doc's being PerTab[1], so it has to reach the
        // highest tab number before a handler marks a tab as changed.
        state.growPerTabArrays(2);
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.Pages.append(TTabSheet{2, &other});
        state.PageControl1.ActivePageIndex = 0;
    }

    // Makes doc the current document. The ending decides which kind of document the handlers see,
    // such as ".itn" for a route or ".ov2" for a list of points.
    void Open(const QString &ext)
    {
        state.PageControl1.Visible = true;
        state.CurrentFormMaps = &doc;
        state.SetDocumentEnding(doc, ext);
    }
    // Adds one point per line and keeps the form's three lists and the window's own list at the
    // same length. The name is field 2 counted from 0: "410000|5210000|Start|2|" gives "Start".
    // Points already loaded stay, so a second call makes the route longer.
    void Load(const QStringList &lines)
    {
        for (const QString &line : lines) {
            doc.ListView1.Add().Caption = line;
            const QString name = line.section(u'|', 2, 2);
            doc.ListView2.Add().Caption = name;
            doc.ListViewNotes.Add();
            state.ListView1.Add().Caption = name;
        }
    }

    FormVexaState state;
    Services services;
    TFormMaps doc{1}, other{2};
};

// One row of the menu table: the document's condition first, then the expected menu state. The
// rows are filled by position and most fields are bools, so a field moved here silently changes
// the meaning of every row.
struct MenuCase
{
    const char *what;
    QString ext; // empty: no document
    bool readOnly, offRoad;
    bool vxrVisible, vxrEnabled, placeOnRoads, findNames, optimize, iPhoneVisible, iPhoneEnabled;
};

// Joins the fixture with the table's parameter, so that each row runs on a fresh state.
class MenuStates : public ToolsMenuTest, public ::testing::WithParamInterface<MenuCase>
{
};

// A row with an empty ending skips Open() and so tests the menu without a current document. The
// last two checks hold for every row: the API key entry is enabled, and the caption passed in gets
// " (Current route)" after it.
TEST_P(MenuStates, FollowTheDocument)
{
    const MenuCase &c = GetParam();
    if (!c.ext.isEmpty())
        Open(c.ext);
    doc.lblReadOnly.Tag = c.readOnly ? 1 : 0;
    doc.SpeedButton18.Down = c.offRoad;
    const ToolsMenuState s = M_ExtraState(state, "&Preferences...");
    EXPECT_EQ(s.optionsVxrVisible, c.vxrVisible);
    EXPECT_EQ(s.optionsVxrEnabled, c.vxrEnabled);
    EXPECT_EQ(s.placeOnRoadsEnabled, c.placeOnRoads);
    EXPECT_EQ(s.findNamesEnabled, c.findNames);
    EXPECT_EQ(s.optimizeEnabled, c.optimize);
    EXPECT_EQ(s.iPhoneVisible, c.iPhoneVisible);
    EXPECT_EQ(s.iPhoneEnabled, c.iPhoneEnabled);
    EXPECT_TRUE(s.googleApiKeyEnabled);
    EXPECT_EQ(s.optionsVxrCaption, "&Preferences... (Current route)");
}

// After the ending come the two conditions, then seven expected values in the order of the fields.
// Read-only disables the route's own options but leaves them visible; off-road takes away placing
// on roads but not finding names. A list of points can still be optimized, yet its iPhone entry is
// hidden, whereas without a document that entry is visible and disabled. The row's first text
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tools, MenuStates,
    ::testing::Values(
        MenuCase{"NoDocument", "", false, false, false, false, false, false, false, true, false},
        MenuCase{"OwnRoute", ".vxr", false, false, true, true, true, true, true, true, true},
        MenuCase{"ReadOnlyOwnRoute", ".vxr", true, false, true, false, true, true, true, true, true},
        MenuCase{"OffRoad", ".itn", false, true, false, false, false, true, true, true, true},
        MenuCase{"PoiList", ".ov2", false, false, false, false, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.what); });

TEST_F(ToolsMenuTest, FindNamesMakesWaypointsWithCleanNames)
{
    Open(".itn");
    Load({"410000|5210000|Start|2|", "450000|5250000|Via|0|", "490000|5290000|End|3|"});
    // A bar in a found name would split the route line into one field too many, and a line break
    // or tab would break up the text. The bar becomes "_" and the other two become spaces, which
    // gives "a_b c d".
    ScriptedNames names("a|b\nc\td");
    EXPECT_TRUE(M_Extra_FindNamesClick(state, services, names));
    EXPECT_EQ(names.asked, QStringList({"5210000,410000", "5250000,450000", "5290000,490000"}));
    // The fourth field changes as well: the 2 of the start and the 3 of the end both become 0, so
    // no point keeps its special role.
    EXPECT_EQ(doc.ListView1.Captions(), QStringList({"410000|5210000|a_b c d|0|", "450000|5250000|a_b c d|0|",
                                                     "490000|5290000|a_b c d|0|"}));
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"a_b c d", "a_b c d", "a_b c d"}));
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(ToolsMenuTest, FindNamesCancelledLeavesTheDocumentAsBefore)
{
    Open(".itn");
    const QStringList lines = {"410000|5210000|Start|2|", "450000|5250000|Via|0|", "490000|5290000|End|3|"};
    Load(lines);
    // The cancel comes at the third of three points, when two names have already been found. Those
    // two must not show up in any list afterwards.
    ScriptedNames names("Found", 3);
    EXPECT_FALSE(M_Extra_FindNamesClick(state, services, names));
    EXPECT_EQ(names.asked.size(), 2);
    EXPECT_EQ(doc.ListView1.Captions(), lines);
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Start", "Via", "End"}));
    // The window's own list holds the names a second time, so it has to be back at the old names
    // along with the form's lists.
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"Start", "Via", "End"}));
}

TEST_F(ToolsMenuTest, FindNamesOfflineSaysSoAndChangesNothing)
{
    Open(".itn");
    const QStringList lines = {"410000|5210000|Start|2|", "490000|5290000|End|3|"};
    Load(lines);
    ScriptedNames names("Found");
    names.connected = false;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Is your internet connection OK?", MsgBox::IdOk);
        EXPECT_FALSE(M_Extra_FindNamesClick(state, services, names));
    }
    EXPECT_TRUE(names.asked.isEmpty());
    EXPECT_EQ(doc.ListView1.Captions(), lines);
    EXPECT_EQ(state.DataGewijzigd, 0);
    // Going offline is noticed before the handler starts an edit: there is neither a change mark
    // nor an undo step that would undo nothing.
    EXPECT_EQ(state.UndoAction.UndoPos, 0);
}

// The busy window's names page when the names service knows no place: every
// position is answered "NEWPOINT".
class NoNamesPage : public NamesPage
{
public:
    // Setting "thisaction" is what asks the page for a name, and the answer is there at once, in
    // "thiscontent". It overwrites the position written there before, so the position has to be
    // set before the action.
    bool mySetFieldValue(const QString &name, const QString &text) override
    {
        if (name == "thisaction")
            content_ = "NEWPOINT";
        else if (name == "thiscontent")
            content_ = text;
        return true;
    }
    QString myGetFieldValue(const QString &name) override { return name == "thiscontent" ? content_ : QString(); }

private:
    QString content_;
};

// Runs the lookup through BusyNameLookup instead of scripted names. It needs a probe that answers,
// a page factory and a geocoder address, all in place before the lookup is made. The command
// returns true because it ran to its end, although it found nothing; a cancelled run returns
// false.
TEST_F(ToolsMenuTest, FindNamesKeepsEveryPointWhoseNameThePageDoesNotFind)
{
    TestHttpServer server;
    server.route("/probe", TestHttpServer::Response::ok("up"));
    qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    RegisterNamesPageFactory([](QWidget *) -> std::unique_ptr<NamesPage> { return std::make_unique<NoNamesPage>(); });
    WriteMyProfileString("Options", "GeocoderAddress", server.url("/search"));
    Open(".itn");
    const QStringList lines = {"410000|5210000|Start|2|", "450000|5250000|Via|0|", "490000|5290000|End|3|"};
    Load(lines);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("No names were found for these points.", MsgBox::IdOk);
        BusyNameLookup names;
        EXPECT_TRUE(M_Extra_FindNamesClick(state, services, names));
    }
    EXPECT_EQ(doc.ListView1.Captions(), lines);
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Start", "Via", "End"}));
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"Start", "Via", "End"}));
    // "NEWPOINT" is an answer but not a name. Had it been taken as one, the points would have lost
    // their names and the document would count as changed.
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(state.UndoAction.UndoPos, 0);
    // The factory, the setting and the variable would outlive this test, and later lookups would
    // get a page that knows no place.
    RegisterNamesPageFactory({});
    WriteMyProfileString("Options", "GeocoderAddress", "");
    qunsetenv("VEXA_PROBE_URL");
}

TEST_F(ToolsMenuTest, PlaceOnRoadsNeedsTwoPoints)
{
    Open(".itn");
    Load({"410000|5210000|Start|2|"});
    // One point is too few to place a route on roads, so the handler returns false before it says
    // anything to the map page.
    EXPECT_FALSE(M_Extra_PlaceOnRoadsClick(state, services));
    EXPECT_TRUE(services.MapPage->calls.isEmpty());

    // Added to the first point, this makes two, the smallest route the command accepts.
    Load({"490000|5290000|End|2|"});
    EXPECT_TRUE(M_Extra_PlaceOnRoadsClick(state, services));
    // The handler does not move the points itself: it passes the job to the map page by setting
    // its "thisaction" field.
    EXPECT_TRUE(services.MapPage->calls.contains("SetPageField(object, thisaction, placeonroads)"))
        << services.MapPage->calls.join('\n').toStdString();
    EXPECT_TRUE(services.MainWindow->calls.contains("EnableEnvironment(false, false)"));
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
}

// The menu mark is passed by reference and flipped: false becomes true, and "1" is stored. Without
// a current document there is no map to tell, and the other tab is not marked either.
TEST_F(ToolsMenuTest, HomeWithoutDocumentOnlyMarkAndSetting)
{
    bool checked = false;
    M_Extra_HomeWorkClick(state, services, true, checked);
    EXPECT_TRUE(checked);
    EXPECT_EQ(GetMyProfileString("Map", "Home", ""), "1");
    EXPECT_TRUE(services.MapPage->calls.isEmpty());
    EXPECT_EQ(other.lblHomeWork.Tag, 0);
}

// The mark starts true, so this click turns the work place off and stores "0". The current map is
// told at once, with the new state and the stored position joined by a bar. The other tab only
// gets a mark, Tag 1, while doc needs none because its map already knows.
TEST_F(ToolsMenuTest, WorkTellsTheMapAndMarksTheOtherTabs)
{
    Open(".itn");
    WriteMyProfileString("Map", "WorkPos", "52.1,4.2");
    bool checked = true;
    M_Extra_HomeWorkClick(state, services, false, checked);
    EXPECT_FALSE(checked);
    EXPECT_EQ(GetMyProfileString("Map", "Work", ""), "0");
    EXPECT_TRUE(services.MapPage->calls.contains("SetPageField(object, thisaction, showwork_false|52.1,4.2)"))
        << services.MapPage->calls.join('\n').toStdString();
    EXPECT_EQ(doc.lblHomeWork.Tag, 0);
    EXPECT_EQ(other.lblHomeWork.Tag, 1);
}

// An executable file, with its folders.
QString MakeProgram(const QString &path)
{
    // Opening a file for writing does not create its folders, so they must exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    // The search takes only executable files as programs. Without this right the file would be
    // passed over, like the plain file in the test where nothing is found.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST_F(ToolsMenuTest, GoogleEarthVanishedIsClearedAndSearchedAgain)
{
    QTemporaryDir programs;
    // The stored path does not exist, so the search under the programs folder has to run; it finds
    // the file four levels down and stores the new place.
    WriteMyProfileString("Google", "Location", programs.path() + "/gone/googleearth");
    const QString found = MakeProgram(programs.path() + "/google/earth/pro/google-earth-pro");
    WaarIsGE(state, false, programs.path());
    EXPECT_EQ(state.PlekGoogle.Caption, found);
    EXPECT_EQ(GetMyProfileString("Google", "Location", ""), found);

    // A stored program that still exists is taken as it is.
    const QString other = MakeProgram(programs.path() + "/elsewhere/googleearth");
    // The program found first is still in the same folder. A new search could therefore return
    // that one, and the check shows that the stored place wins.
    WriteMyProfileString("Google", "Location", other);
    WaarIsGE(state, false, programs.path());
    EXPECT_EQ(state.PlekGoogle.Caption, other);
}

TEST_F(ToolsMenuTest, GoogleEarthNotFoundWithoutForceStoresNothing)
{
    QTemporaryDir programs;
    WriteMyProfileString("Google", "Location", programs.path() + "/gone/googleearth");
    // Not executable: not a program.
    QFile plain(programs.path() + "/googleearth");
    plain.open(QIODevice::WriteOnly);
    plain.close();
    WaarIsGE(state, false, programs.path());
    EXPECT_TRUE(state.PlekGoogle.Caption.isEmpty());
    // Although nothing was found, the setting does change: the path to the vanished program is
    // cleared, so it is not tried again.
    EXPECT_EQ(GetMyProfileString("Google", "Location", ""), "");
}

TEST_F(ToolsMenuTest, GoogleEarthForcedAsksForTheProgram)
{
    QTemporaryDir programs;
    const QString chosen = MakeProgram(programs.path() + "/mine/googleearth-bin");
    const QString wrong = MakeProgram(programs.path() + "/mine/firefox");
    // Both files are executable, so it is the name that rules out "firefox". The refused file
    // comes first, while no place is known yet; after the accepted one, the caption and the
    // setting would already hold a program and an empty result would prove less.
    for (const auto &[answer, expected] : {std::pair{wrong, QString()}, {chosen, chosen}}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("location of Google Earth", MsgBox::IdOk).expectFileDialog(answer);
        // The folder to search does not exist, so the search finds nothing and the forced call has
        // to ask the user.
        WaarIsGE(state, true, programs.path() + "/empty");
        EXPECT_EQ(state.PlekGoogle.Caption, expected);
        EXPECT_EQ(GetMyProfileString("Google", "Location", ""), expected);
    }
}

// File > New: a new tab with an empty route document.
// What a round trip starts from: a connection probe answering with status,
// a data folder of its own holding the routes page of the map provider; the
// program's data folder and probe come back afterwards.
class RoundTripGround
{
public:
    // Keeps the old data folder in saved_ before the body changes it. The answer decides the
    // outcome of the connection check: ok for online, a status such as 503 for offline.
    RoundTripGround(TestHttpServer::Response answer, const char *routesPage)
        : saved_(PadDocCaption)
    {
        probe_.route("/probe", answer);
        qputenv("VEXA_PROBE_URL", probe_.url("/probe").toUtf8());
        // File names are appended to this text as they are, so it has to end with a slash.
        PadDocCaption = data_.path() + "/";
        // An empty file will do, because the handler only needs the routes page to exist.
        QFile(PadDocCaption + QLatin1String(routesPage)).open(QIODevice::WriteOnly);
    }
    // The body runs before the members are destroyed, so nothing refers to the probe server or the
    // temporary folder any more by the time they go.
    ~RoundTripGround()
    {
        qunsetenv("VEXA_PROBE_URL");
        PadDocCaption = saved_;
    }

private:
    TestHttpServer probe_;
    QTemporaryDir data_;
    QString saved_;
};

// Acts as File > New would, with a form owned by the test. The handler goes on with whatever
// document is current after the call, so the form must outlive the handler's run.
class NewTabRouteFiles : public ServicesRouteFiles
{
public:
    NewTabRouteFiles(FormVexaState &state, TFormMaps &form) : state_(state), form_(form) {}
    void M_File_NewClick(QObject *sender) override
    {
        record("M_File_NewClick", sender);
        // Grows the per-tab data to the new tab's number, such as 3, before the form becomes a
        // page and the current document.
        state_.growPerTabArrays(form_.Tag);
        state_.SetDocumentEnding(form_, ".itn");
        state_.PageControl1.Pages.append(TTabSheet{form_.Tag, &form_});
        state_.CurrentFormMaps = &form_;
    }

private:
    FormVexaState &state_;
    TFormMaps &form_;
};

// The data folder is empty, so the routes page is missing and the command ends before it asks for
// a new document.
TEST_F(ToolsMenuTest, RoundTripNeedsItsPage)
{
    QTemporaryDir data;
    const QString saved = PadDocCaption;
    PadDocCaption = data.path() + "/";
    FakeHousekeepingView view;
    EXPECT_EQ(M_Extra_RoutesClick(state, services, view, 10), RoundTripStart::NoPage);
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
    PadDocCaption = saved;
}

TEST_F(ToolsMenuTest, RoundTripOfflineSaysSoAtOnceAndOpensNothing)
{
    RoundTripGround ground(TestHttpServer::Response::withStatus(503), "Vexa_routes_OSM.html");
    // UseOSM decides which routes page is needed: with 1 it is Vexa_routes_OSM.html, while the
    // tests that leave it alone provide Vexa_routes_GOO.html.
    state.UseOSM = 1;
    Open(".itn");
    FakeHousekeepingView view;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Is your internet connection OK?", MsgBox::IdOk);

    EXPECT_EQ(M_Extra_RoutesClick(state, services, view, 1000), RoundTripStart::Offline);
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty()) << "no new document";
    EXPECT_TRUE(services.MainWindow->calls.filter("SetTabVisible").isEmpty()) << "every tab stays";
    EXPECT_EQ(state.CreatingTouristicRoute, 0);
}

// The new form never gets a browser, so the wait runs out after its bound of 50. Everything done
// so far has to be taken back: the old tabs are shown again with their close glyphs, the new tab
// is removed and the environment is enabled.
TEST_F(ToolsMenuTest, RoundTripGivesUpWhenTheMapNeverGetsReady)
{
    RoundTripGround ground(TestHttpServer::Response::ok("up"), "Vexa_routes_GOO.html");
    Open(".itn");
    TFormMaps fresh{3};
    services.RouteFiles.replace(std::make_unique<NewTabRouteFiles>(state, fresh));
    FakeHousekeepingView view;

    EXPECT_EQ(M_Extra_RoutesClick(state, services, view, 50), RoundTripStart::BrowserTimeout);
    const QStringList &calls = services.MainWindow->calls;
    for (int tab : {1, 2}) {
        const qsizetype hidden = calls.indexOf(QString("SetTabVisible(%1, false)").arg(tab));
        // A missing call has index -1, and then any later position would pass the next check.
        // Stopping here keeps the comparison of the order meaningful.
        ASSERT_GE(hidden, 0) << tab;
        EXPECT_GT(calls.indexOf(QString("SetTabVisible(%1, true)").arg(tab)), hidden) << tab;
        EXPECT_TRUE(calls.contains(QString("SetCloseGlyphVisible(%1, true)").arg(tab))) << tab;
    }
    EXPECT_FALSE(calls.contains("SetTabVisible(3, false)"));
    EXPECT_TRUE(calls.contains("RemoveTab(3)"));
    // Enabling the environment has to be the last step, after the tabs are back and the new one is
    // gone.
    EXPECT_EQ(calls.last(), "EnableEnvironment(true, false)");
    EXPECT_EQ(state.CreatingTouristicRoute, 0);
    EXPECT_TRUE(view.log.isEmpty()) << view.log.join('\n').toStdString();
}

// A route document whose map browser never gets ready; while the round trip
// waits for it, the user presses Cancel on the busy sign.
class CancelledMapRouteFiles : public NewTabRouteFiles
{
public:
    using NewTabRouteFiles::NewTabRouteFiles;
    // Stays false if the sign was not up when the timer fired, which tells a missing sign apart
    // from a Cancel that did not work.
    bool signShown = false;
    void M_File_NewClick(QObject *sender) override
    {
        NewTabRouteFiles::M_File_NewClick(sender);
        // A timer of 0 does not fire inside this call but when events are next processed, which is
        // during the handler's wait for the map. Clicking here directly would come before the wait
        // has begun.
        QTimer::singleShot(0, [this] {
            // The sign's window is created elsewhere, so it is looked up among the top-level
            // windows by its object name.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() == "FormWait" && window->isVisible()) {
                    signShown = true;
                    QTest::mouseClick(window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
                }
            }
        });
    }
};

TEST_F(ToolsMenuTest, TheWaitForTheRoundTripsMapShowsTheSignAndItsCancelLeavesNoTab)
{
    RoundTripGround ground(TestHttpServer::Response::ok("up"), "Vexa_routes_GOO.html");
    Open(".itn");
    TFormMaps fresh{3};
    auto files = std::make_unique<CancelledMapRouteFiles>(state, fresh);
    // Taken before the ownership moves to services, so that the test can still read signShown
    // afterwards.
    CancelledMapRouteFiles &cancelling = *files;
    services.RouteFiles.replace(std::move(files));
    // With no delay, the sign is up by the time the timer looks for it. With a delay the click
    // would find no window and the wait would run on to its bound.
    WriteMyProfileString("Options", "BusySignMs", "0");
    WaitSign sign;
    FakeHousekeepingView view;

    // The wait's own bound is the default half minute: only the Cancel ends it.
    EXPECT_EQ(M_Extra_RoutesClick(state, services, view), RoundTripStart::Cancelled);
    WriteMyProfileString("Options", "BusySignMs", "");
    EXPECT_TRUE(cancelling.signShown);
    const QStringList &calls = services.MainWindow->calls;
    EXPECT_TRUE(calls.contains("RemoveTab(3)")) << "the new tab goes";
    for (int tab : {1, 2})
        EXPECT_TRUE(calls.contains(QString("SetTabVisible(%1, true)").arg(tab))) << tab;
    EXPECT_EQ(calls.last(), "EnableEnvironment(true, false)");
    EXPECT_EQ(state.CreatingTouristicRoute, 0);
    EXPECT_TRUE(view.log.isEmpty()) << view.log.join('\n').toStdString();
    EXPECT_FALSE(sign.WaitSignShowing());
}

// The general Preferences' aftermath: the dialog is scripted, the window's
// favourites panel is a flag.
class ScriptedPreferences : public ServicesPreferences
{
public:
    // The user's part in the dialog. Left empty, the dialog closes with nothing changed.
    std::function<void()> onOptions;
    void ShowFormOptions() override
    {
        ServicesPreferences::ShowFormOptions();
        if (onOptions)
            onOptions();
    }
};

class FlagOptionsWindow : public OptionsWindow
{
public:
    // Starts as shown, so that a handler which hides the panel leaves a visible difference.
    bool shown = true;
    bool FavouritesVisible() const override { return shown; }
    void ShowFavourites(bool show) override { shown = show; }
};

// A main window whose current document is over its size limit.
class OversizedMainWindow : public ServicesMainWindow
{
public:
    // The false answer is what leads the handler on to ActieBijTeGrootBestand; the call is
    // recorded as in the base class.
    bool BestandsGrootteOK(bool forceProperFormat) override
    {
        record("BestandsGrootteOK", forceProperFormat);
        return false;
    }
};

// Fixture for the Preferences command: a scripted dialog, a recording editing service and a data
// folder of its own, where icon archives can be present or missing.
class ToolsPreferences : public ToolsMenuTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it installs the working editing service that the next
        // line replaces with a recorder. In the other order the tests would have no editing calls
        // to compare.
        ToolsMenuTest::SetUp();
        services.Editing.replace(std::make_unique<ServicesEditing>());
        auto owned = std::make_unique<ScriptedPreferences>();
        // The service owns the dialog after the move; this plain pointer is kept so that tests can
        // still set its script.
        dialog = owned.get();
        services.Preferences.replace(std::move(owned));
        saved = PadDocCaption;
        PadDocCaption = data.path() + "/";
        // Empties the settings these tests depend on, so that a value left by an earlier test does
        // not decide the result.
        for (const char *key : {"MWaypoints", "DefaultMode", "VexaFileTypeDefault", "LargeFile",
                                "MDisplayFav", "AutoNumber", "ApplyNewOptionsAtOnce"})
            WriteMyProfileString("Options", key, "");
    }
    void TearDown() override
    {
        PadDocCaption = saved;
        ToolsMenuTest::TearDown();
    }
    // The dialog changes these settings and says it changed something.
    void Changes(const QList<std::pair<const char *, const char *>> &settings)
    {
        // The settings are captured by copy, because the script runs after Changes() has returned
        // and again at every further click.
        dialog->onOptions = [this, settings] {
            for (const auto &[key, value] : settings)
                WriteMyProfileString("Options", key, value);
            // Without this mark the handler takes the dialog as unchanged and stops after the
            // favourites, whatever settings were written.
            state.lblOptionsChanged.Tag = 1;
        };
    }

    QTemporaryDir data;
    QString saved;
    ScriptedPreferences *dialog = nullptr;
    FlagOptionsWindow window;
};

TEST_F(ToolsPreferences, IconSetWithoutItsArchiveFallsBackToTheFirst)
{
    // The archive's number is one higher than the setting: set 2 needs Vexa_wp_3.vxa. Without that
    // file the handler unzips set 0 instead of leaving the map without icons.
    Changes({{"MWaypoints", "2"}});
    M_Extra_OptionsClick(state, services, window, 0);
    EXPECT_TRUE(services.MapPage->calls.contains("UnzipWaypointsImages(0)"));

    QFile(PadDocCaption + "Vexa_wp_3.vxa").open(QIODevice::WriteOnly);
    services.MapPage->calls.clear();
    M_Extra_OptionsClick(state, services, window, 0);
    EXPECT_TRUE(services.MapPage->calls.contains("UnzipWaypointsImages(2)"));
    EXPECT_TRUE(services.MapPage->calls.contains("CreateArrows()"));
}

// The two settings as the dialog stores them, followed by the expected mode and the default
// extensions for routes and for points.
struct FamilyCase
{
    const char *mode, *ownTypes;
    int defaultMode;
    QString route, poi;
};

TEST_F(ToolsPreferences, DeviceFamilyDecidesTheDefaultExtensions)
{
    // Stored mode "5" gives DefaultMode 0 with .itn and .ov2, and "1" gives 1 with .gpx and .gpi.
    // The program's own file types replace the extensions but leave the mode alone: the third row
    // still expects 0.
    const FamilyCase cases[] = {
        {"5", "0", 0, ".itn", ".ov2"}, {"1", "0", 1, ".gpx", ".gpi"}, {"5", "1", 0, ".vxr", ".vxp"}};
    for (const FamilyCase &c : cases) {
        Changes({{"DefaultMode", c.mode}, {"VexaFileTypeDefault", c.ownTypes}});
        M_Extra_OptionsClick(state, services, window, 0);
        EXPECT_EQ(state.DefaultMode, c.defaultMode) << c.mode;
        EXPECT_EQ(state.DefaultExt1, c.route) << c.mode << c.ownTypes;
        EXPECT_EQ(state.DefaultExt2, c.poi) << c.mode << c.ownTypes;
    }
}

TEST_F(ToolsPreferences, NothingChangedStopsAfterTheFavourites)
{
    WriteMyProfileString("Options", "MDisplayFav", "0");
    // Sets only the favourites mark and leaves lblOptionsChanged at 0. The favourites are read
    // again and their panel follows its setting, but neither the map nor the editing service is
    // called.
    dialog->onOptions = [this] { state.FavButton3.Tag = 1; };
    M_Extra_OptionsClick(state, services, window, 0);
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(services.MainWindow->calls, QStringList{"FormResize()"});
    EXPECT_EQ(services.Devices->calls, QStringList({"FavorietenBestand()", "FavorietenOpnieuwInlezen()"}));
    EXPECT_TRUE(services.MapPage->calls.isEmpty()) << services.MapPage->calls.join('\n').toStdString();
    EXPECT_TRUE(services.Editing->calls.isEmpty());
}

TEST_F(ToolsPreferences, ChangedOptionsReachTheOpenMapsAndTheSizeCheck)
{
    Open(".itn");
    services.MainWindow.replace(std::make_unique<OversizedMainWindow>());
    // The size check depends on a change of this setting: it is 2 before the dialog and 0 after
    // it. The second click finds 0 both times, so the check stays out even though the document is
    // still too large.
    WriteMyProfileString("Options", "LargeFile", "2");
    WriteMyProfileString("Options", "DisplayDMS", "1");
    WriteMyProfileString("Options", "AutoNumber", "2");
    Changes({{"LargeFile", "0"}});
    M_Extra_OptionsClick(state, services, window, 0);
    EXPECT_EQ(doc.lblNewOptions.Tag, 1);
    // The tab in the background is marked too, not just the current document.
    EXPECT_EQ(other.lblNewOptions.Tag, 1);
    EXPECT_TRUE(services.MapPage->calls.contains("ApplyNewOptionsNow()"));
    EXPECT_TRUE(services.MapPage->calls.contains("SetPageField(object, DMS, 1)"));
    EXPECT_EQ(state.PanelLat.Tag, 1);
    EXPECT_EQ(state.AutoNumbering.Tag, 2);
    // A numbering mode that differs from the one in force is applied to all; the second click
    // finds mode 2 already set and calls DoAutoNumbering instead.
    EXPECT_TRUE(services.Editing->calls.contains("AutoNumberingToAll()"));
    EXPECT_TRUE(services.MainWindow->calls.contains("ActieBijTeGrootBestand(false)"));
    EXPECT_FALSE(services.MainWindow->calls.contains("ZetOmgevingOpNul(true)")) << "a document is open";
    EXPECT_TRUE(services.Online->calls.contains("IsNewMessageAvailable()"));

    // The same size setting again: the size check stays out.
    services.MainWindow->calls.clear();
    M_Extra_OptionsClick(state, services, window, 0);
    EXPECT_FALSE(services.MainWindow->calls.contains("ActieBijTeGrootBestand(false)"));
    EXPECT_TRUE(services.Editing->calls.contains("DoAutoNumbering(false, false)")) << "same numbering mode";
}

TEST_F(ToolsPreferences, RouteOptionsInBetweenThenTheGeneralDialogAgain)
{
    Open(".vxr");
    QList<int> modes;
    // The dialog is shown three times. The first run asks for the route's options, the second
    // shows them with VexaFileOpts 1 and ends with OK, and the third is the general dialog again,
    // where the script does nothing and so ends the round.
    dialog->onOptions = [this, &modes] {
        modes.append(state.VexaFileOpts);
        if (modes.size() == 1)
            state.lblRunRouteOptions.Tag = 1; // the per-route panel was clicked
        else if (modes.size() == 2)
            state.Button2Tag = 1; // OK on the route's options
    };
    M_Extra_OptionsClick(state, services, window, 0);
    EXPECT_EQ(modes, QList<int>({0, 1, 0}));
    // Both marks have to be taken back once they are used; otherwise the next run of the dialog
    // would act on the old answer.
    EXPECT_EQ(state.lblRunRouteOptions.Tag, 0);
    EXPECT_EQ(state.Button2Tag, 0);
    // The OK on the route's options opens the map again and marks both the window and the tab as
    // changed, although no point was edited.
    EXPECT_TRUE(services.MapPage->calls.contains("OpenMap(object, -1)"));
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
}

// The device wizard answers through the state: a choice was stored.
class WizardDevices : public ServicesDevices
{
public:
    // Sets in the state what a choice in the wizard would leave there. The recording base class
    // leaves it alone, which is the same as closing the wizard without a choice.
    explicit WizardDevices(FormVexaState &state) : state_(state) {}
    void ShowFormDeviceSelect() override
    {
        record("ShowFormDeviceSelect");
        state_.ShowNextDevWin = 1;
    }

private:
    FormVexaState &state_;
};

TEST_F(ToolsMenuTest, DeviceListsFollowTheWizardOnlyWithAnEntry)
{
    // Empties the first entry of each learned list, so that "no entry" really holds for the first
    // two steps.
    for (const char *key : {"myTomTom0", "noTomTom0"})
        WriteMyProfileString("TomTomDefinitions", key, "");
    for (const char *key : {"myGarmin0", "noGarmin0"})
        WriteMyProfileString("GarminDefinitions", key, "");
    // A mark left from an earlier run. If it were not cleared before the wizard opens, it would
    // pass for a choice made this time.
    state.ShowNextDevWin = 1;
    M_TomTom_DeviceSelectClick(state, services);
    EXPECT_EQ(services.Devices->calls, QStringList{"ShowFormDeviceSelect()"});
    EXPECT_EQ(state.ShowNextDevWin, 0) << "cleared before the wizard, which stored nothing";

    services.Devices.replace(std::make_unique<WizardDevices>(state));
    M_TomTom_DeviceSelectClick(state, services);
    EXPECT_EQ(services.Devices->calls, QStringList{"ShowFormDeviceSelect()"});
    EXPECT_EQ(state.ShowNextDevWin, 0) << "no learned list has an entry";

    // One entry in any of the lists is enough: this one is in a Garmin list, although the command
    // belongs to the TomTom menu. The follow-up window opens, and the mark stays 1.
    WriteMyProfileString("GarminDefinitions", "noGarmin0", "Zumo 396");
    services.Devices->calls.clear();
    M_TomTom_DeviceSelectClick(state, services);
    EXPECT_EQ(services.Devices->calls, QStringList({"ShowFormDeviceSelect()", "ShowFormDeviceSelect2()"}));
    EXPECT_EQ(state.ShowNextDevWin, 1);
    WriteMyProfileString("GarminDefinitions", "noGarmin0", "");
}

// The tourist-information dialog chose a set to preview; opening its route
// makes a new tab.
class PreviewPOIs : public ServicesPOIs
{
public:
    PreviewPOIs(FormVexaState &state, QStringList files) : state_(state), files_(std::move(files)) {}
    void ShowFormTIM() override
    {
        record("ShowFormTIM");
        // A Tag of 2 is how the dialog says that a set was chosen for preview. The handler sets it
        // back to 0, so that the same choice is not acted on twice.
        state_.lblTIM.Tag = 2;
    }
    QStringList TIMBestanden() override { return files_; }

private:
    FormVexaState &state_;
    QStringList files_;
};

class OpenInTabRouteFiles : public ServicesRouteFiles
{
public:
    OpenInTabRouteFiles(FormVexaState &state, TFormMaps &form) : state_(state), form_(form) {}
    bool BestandOpenenInTab(const QString &path) override
    {
        record("BestandOpenenInTab", path);
        // The handler marks the document that is current after the opening as the preview, so the
        // new form has to become current here.
        state_.CurrentFormMaps = &form_;
        return true;
    }

private:
    FormVexaState &state_;
    TFormMaps &form_;
};

TEST_F(ToolsMenuTest, TouristInformationPreviewReplacesThePreviousOne)
{
    QTemporaryDir data;
    const QString saved = PadDocCaption;
    PadDocCaption = data.path() + "/";
    Open(".itn");
    // Marks the second tab as an earlier preview, which has to be closed before the new one opens.
    other.lblPreview.Tag = 1;
    TFormMaps preview{3};
    // The set mixes two lists of points with two routes. Both lists are read, also the one ending
    // in ".OV2" in capitals; of the routes, "/sets/Tour.itn" is opened and gives its name to
    // "/sets/Tour.tim".
    services.POIs.replace(std::make_unique<PreviewPOIs>(
        state, QStringList{"/sets/castles.ov2", "/sets/Route.ITN", "/sets/inns.OV2", "/sets/Tour.itn"}));
    services.RouteFiles.replace(std::make_unique<OpenInTabRouteFiles>(state, preview));

    M_Extra_TIMClick(state, services);
    EXPECT_TRUE(services.MainWindow->calls.contains("CloseDocument(object)"));
    EXPECT_EQ(state.lblTIM.Caption, "/sets/Tour.tim");
    EXPECT_EQ(state.lblTIM.Tag, 0);
    EXPECT_EQ(services.POIs->calls,
              QStringList({"ShowFormTIM()", "ReadMyPOIS(/sets/castles.ov2, nil, nil, false, true)",
                           "ReadMyPOIS(/sets/inns.OV2, nil, nil, false, true)"}));
    QFile list(PadDocCaption + "DPPois/TIM/DPPois.vxa");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The stored list holds bare names, without folder or extension, each ending in a carriage
    // return and a line feed. Only the end is compared, so other lines may come before them.
    EXPECT_TRUE(QString::fromUtf8(list.readAll()).endsWith("castles\r\ninns\r\n"));
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(/sets/Tour.itn)"});
    EXPECT_EQ(preview.lblPreview.Tag, 1);
    EXPECT_TRUE(services.MapPage->calls.contains("EnableMapEnvironment(false, false)"));
    PadDocCaption = saved;
}

// The plain recorder leaves the mark in lblTIM alone, so the handler stops after the dialog: no
// tab is opened or closed.
TEST_F(ToolsMenuTest, TouristInformationClosedWithoutAPreviewDoesNothingMore)
{
    M_Extra_TIMClick(state, services);
    EXPECT_EQ(services.POIs->calls, QStringList{"ShowFormTIM()"});
    EXPECT_TRUE(services.MainWindow->calls.isEmpty());
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

TEST_F(ToolsMenuTest, GoogleEarthGetsTheRouteOrStartsAloneOrOffersTheRepair)
{
    QTemporaryDir programs;
    WriteMyProfileString("Google", "Location", "");
    const QString earth = MakeProgram(programs.path() + "/google/googleearth");
    // There are no points yet, so the program is started on its own, with the path the search has
    // just found.
    M_Extra_GoogleClick(state, services, programs.path());
    EXPECT_EQ(services.Formats->calls, QStringList{"RunGoogleEarth(" + earth + ")"});

    // With the seam's own writer, which says it is not available.
    Load({"1|2|A|0|"});
    services.Formats->calls.clear();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("\"Writing .kml files\" is not available in this version.", MsgBox::IdOk);
        M_Extra_GoogleClick(state, services, programs.path());
    }
    EXPECT_EQ(services.Formats->calls, QStringList{"Write(.kml, , startGoogleEarth)"});

    // Uninstalled since: the user is asked for it, then offered the repair.
    QFile::remove(earth);
    // The caption would still name the removed program; emptying it makes the handler look for the
    // program again. The stored place is gone as well, so the user is asked.
    state.PlekGoogle.Caption.clear();
    // The empty file name is a dialog left without a choice, so nothing can be started in either
    // round. Only a Yes to the last question leads to the repair, Button3Click.
    for (const int answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("location of Google Earth", MsgBox::IdOk)
            .expectFileDialog(QString())
            .expectMessage("Do you want to do this now?", answer);
        services.Preferences->calls.clear();
        services.Formats->calls.clear();
        M_Extra_GoogleClick(state, services, programs.path() + "/google");
        EXPECT_TRUE(services.Formats->calls.isEmpty());
        EXPECT_EQ(services.Preferences->calls.contains("Button3Click(nil)"), answer == MsgBox::IdYes);
    }
}

TEST_F(ToolsMenuTest, OptimizeNeedsADocumentAndTheServer)
{
    int asked = 0;
    QStringList job;
    // Makes a server check that gives a fixed answer and counts how often it is asked, so the test
    // can tell "not asked" from "asked and refused".
    const auto online = [&asked](bool up) {
        return [&asked, up] {
            ++asked;
            return up;
        };
    };
    const auto jobWindow = [&job](bool open) { job.append(open ? "open" : "close"); };
    EXPECT_FALSE(M_Extra_OptimizeClick(state, services, online(true), nullptr, jobWindow));
    EXPECT_EQ(asked, 0) << "no document: the server is not even asked";

    Open(".itn");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Is your internet connection OK?", MsgBox::IdOk);
        EXPECT_FALSE(M_Extra_OptimizeClick(state, services, online(false), nullptr, jobWindow));
    }
    EXPECT_TRUE(services.Planning->calls.isEmpty());
    EXPECT_TRUE(M_Extra_OptimizeClick(state, services, online(true), nullptr, jobWindow));
    EXPECT_EQ(services.Planning->calls, QStringList{"PrepareOptimize(nil, object)"});
    // A single pair for three calls: the job window opens for the one that went through, not for
    // the call without a document or the one offline. It closes again when the work is done.
    EXPECT_EQ(job, QStringList({"open", "close"}));
}

TEST_F(ToolsMenuTest, CommandsHandedToOtherSubsystems)
{
    M_Extra_GoogleSiteClick(state, services);
    EXPECT_TRUE(services.Online->calls.isEmpty()) << "no document";
    Open(".itn");
    M_Extra_GoogleSiteClick(state, services);
    EXPECT_EQ(services.Online->calls, QStringList{"GoToGoogleSite(object)"});
    M_Extra_DownloadClick(services, nullptr);
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"M_File_LibraryClick(nil)"});
    M_Extra_GoogleAPIKeyClick(services);
    EXPECT_EQ(services.Preferences->calls, QStringList{"ShowFormGoogleAPI()"});

    // The volume that holds the data folder is left out even though it is listed as removable with
    // a medium, so only the stick is offered.
    const QString dataVolume = QStorageInfo(PadDocCaption).rootPath();
    M_Extra_USBClick(services, {{dataVolume, "DATA", true, true}, {"/media/stick", "STICK", true, true}});
    EXPECT_EQ(services.Preferences->calls.last(), "ShowFormInstall2USB(/media/stick (STICK))");
}

// A route document whose map browser gets ready a little later.
class LateBrowserRouteFiles : public NewTabRouteFiles
{
public:
    LateBrowserRouteFiles(FormVexaState &state, TFormMaps &form, ChromiumBrowser &browser)
        : NewTabRouteFiles(state, form), form_(form), browser_(browser)
    {
    }
    void M_File_NewClick(QObject *sender) override
    {
        NewTabRouteFiles::M_File_NewClick(sender);
        // The browser exists from the start, but its Tag becomes 1 only 50 ms later, and that is
        // what the handler waits for. The handler has to keep processing events meanwhile, or the
        // timer would never fire. With the browser as the timer's context, the call is dropped if
        // the browser is destroyed first.
        form_.Chromium1 = &browser_;
        QTimer::singleShot(50, &browser_, [this] { browser_.Tag = 1; });
    }

private:
    // The base class keeps its form private, so this class holds the same form again.
    TFormMaps &form_;
    ChromiumBrowser &browser_;
};

TEST_F(ToolsMenuTest, RoundTripStartsOnceTheNewMapIsReady)
{
    RoundTripGround ground(TestHttpServer::Response::ok("up"), "Vexa_routes_OSM.html");
    state.UseOSM = 1;
    Open(".itn");
    TFormMaps fresh{3};
    ChromiumBrowser browser;
    services.RouteFiles.replace(std::make_unique<LateBrowserRouteFiles>(state, fresh, browser));
    FakeHousekeepingView view;

    EXPECT_EQ(M_Extra_RoutesClick(state, services, view, 10000), RoundTripStart::Started);
    EXPECT_EQ(state.CreatingTouristicRoute, 1);
    const QStringList &calls = services.MainWindow->calls;
    // After a successful start the old tabs stay hidden and the new one is kept, the opposite of
    // the tests that time out or cancel.
    for (int tab : {1, 2}) {
        EXPECT_TRUE(calls.contains(QString("SetTabVisible(%1, false)").arg(tab))) << tab;
        EXPECT_FALSE(calls.contains(QString("SetTabVisible(%1, true)").arg(tab))) << "only the new tab shows";
    }
    EXPECT_EQ(calls.last(), "EnableEnvironment(false, true)");
    EXPECT_FALSE(calls.contains("RemoveTab(3)"));
    // The order counts: the busy mark is set before the set-up is restarted.
    EXPECT_EQ(view.log, QStringList({"busyTouristicRoutes=1", "restart set-up"}));
}

// A caption made of other texts gets a key no other item of its menu has:
// its own when free, else a word's first letter, else any letter, else none.
TEST(MenuAccessKeys, ACaptionWhoseKeyIsTakenGetsAFreeOne)
{
    // With "p" taken, the second caption moves to the "w" of its next word. In the third, p, c and
    // r rule out the first letter of every word, so the search goes through the letters and stops
    // at the "e" of "Preferences". In the last, "&&" is a literal ampersand that has to survive,
    // while the key before "D" is dropped because neither letter is free.
    const struct
    {
        const char *text;
        QSet<QChar> taken;
        const char *shown;
    } cases[] = {
        {"&Preferences...", {u'c'}, "&Preferences..."},
        {"&Place waypoints exactly on roads", {u'p'}, "Place &waypoints exactly on roads"},
        {"&Preferences... (Current route)", {u'p', u'c', u'r'}, "Pr&eferences... (Current route)"},
        {"R&&&D", {u'r', u'd'}, "R&&D"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithFreeAccessKey(c.text, c.taken), c.shown) << c.text;
}

TEST(InstallToUsb, OffersTheRemovableDrivesTheDeviceLayerSimulates)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("stick");
    QDir(folder.path()).mkpath("disk");
    const QByteArray saved = qgetenv("VEXA_DRIVES");
    // Three simulated drives: a stick with a medium, a card slot without one and a fixed disk.
    // Only the first meets both conditions. The slot's folder is not created, as it has no medium.
    qputenv("VEXA_DRIVES", (QString("F=%1/stick,label=STICK;G=%1/card,nomedium;H=%1/disk,fixed")
                                .arg(folder.path()))
                               .toUtf8());
    const QStringList offered = InstallToUsbDrives(MountedUsbVolumes(), "/");
    qputenv("VEXA_DRIVES", saved);
    // The drive table may still hold the simulated drives; reading it again after the variable is
    // back keeps them out of later tests.
    DriveTable::Instance().Refresh();
    EXPECT_EQ(offered, QStringList{folder.path() + "/stick (STICK)"});
}

TEST(InstallToUsb, OffersRemovableVolumesWithAMediumButNotTheDataVolume)
{
    // Each refused volume fails one condition: "/" and the disk are not removable, the card slot
    // has no medium, and "/media/data" would pass but is the data volume.
    const QList<UsbVolume> volumes = {
        {"/", "root", false, true},           {"/media/stick", "STICK", true, true},
        {"/media/card", "CARD", true, false}, {"/media/data", "DATA", true, true},
        {"/media/disk", "DISK", false, true},
    };
    EXPECT_EQ(InstallToUsbDrives(volumes, "/media/data"), QStringList{"/media/stick (STICK)"});
}

} // namespace
