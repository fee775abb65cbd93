// Edits of an open document on the real main window with the program's own
// services and the map page in its stub mode, driven as the user does: a
// pull on a leg of the route, the Delete key in the point list, the
// Preferences' OK and a click on another tab.
#include "PageScript.h"
#include "document/OpenDocumentsBackup.h"
#include "ProgramOnStubPage.h"
#include "TypedKeys.h"
#include "ui/FormOptions.h"

#include "Browser.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "WholeTexts.h"
#include "ZipArchive.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

class DocumentRoad : public ProgramOnStubPage
{
protected:
    // Opens a route of three points in a tab; its tab number.
    int OpenRoute(const QString &name)
    {
        const QString file = documents.filePath(name);
        WriteBytes(file, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    QVariantMap PageState()
    {
        return RunScript(state.CurrentFormMaps->Chromium1, "window.vexaTest.state()").toMap();
    }
    QTreeWidget *List() const { return window->ListView1; }
    void ClickRow(int row)
    {
        const QPoint at = List()->visualItemRect(List()->topLevelItem(row)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // A button of the current document's map bar (the main window has
    // components of the same names).
    QToolButton *MapBarButton(const char *name) const
    {
        for (QToolButton *button : window->findChildren<QToolButton *>(name)) {
            for (QObject *up = button->parent(); up; up = up->parent())
                if (up->objectName() == "PanelButtonsOnLeft" && button->isVisible())
                    return button;
        }
        return nullptr;
    }
    // Tools > Preferences, the change made, and OK, over the list of maps the
    // installation puts into the data folder.
    void PreferencesOk(const std::function<void(TFormOptions &)> &change = {})
    {
        if (!QFileInfo::exists(PadDocCaption + "Vexa_ShowMap.vxa"))
            ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa",
                                    PadDocCaption + "Vexa_ShowMap.vxa"));
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormOptions", [&change](QObject *window) {
            auto *form = static_cast<TFormOptions *>(window);
            if (change)
                change(*form);
            form->Button1->click();
            return form->result();
        });
        QAction *preferences = window->findChild<QAction *>("M_Extra_Options");
        ASSERT_NE(preferences, nullptr);
        preferences->trigger();
        ASSERT_TRUE(dialogs.allConsumed());
    }
    // A click on the tab of the document, as on the window's tab strip.
    void ClickTab(int tabNumber)
    {
        QTabBar *bar = window->PageControl1->tabBar();
        const int index = state.PageControl1.IndexOfTab(tabNumber);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    // The text a document's tab shows.
    QString TabShows(int tabNumber) const
    {
        return wholetexts::Shown(window->PageControl1->tabText(state.PageControl1.IndexOfTab(tabNumber)));
    }
};

// A point inserted by pulling a leg of the route (draggable route lines, as
// set out of the box) is the only one selected afterwards, whatever was
// selected in the list before; Delete then removes that point alone.
TEST_F(DocumentRoad, APointInsertedOnALegIsTheOnlyOneSelectedAndDeleteRemovesItAlone)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 3; }, kWaitMs));
    ClickRow(0);
    ASSERT_EQ(SelectedRows(), QList<int>{0});
    ASSERT_TRUE(WaitUntil([&] { return PageState().value("legs").toList().size() == 2; }, kWaitMs));

    // The user pulls the leg between "Middle" and "End" to a place.
    RunScript(doc.Chromium1, "window.vexaTest.dragLayer('route', 1, 52.225, 4.45)");
    ASSERT_TRUE(Pump([&] { return doc.ListView1.Count() == 4; }));
    EXPECT_TRUE(doc.ListView1.Items(2).Caption.startsWith("445000|5222500|"))
        << doc.ListView1.Items(2).Caption.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 4; }, kWaitMs));
    EXPECT_EQ(SelectedRows(), QList<int>{2});

    state.ConfirmDelete = 1;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to remove the selected waypoint?", MsgBox::IdYes);
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Start", "Middle", "End"}));
}

// Closing the window (as its title bar's close button asks) with two changed
// documents asks about each in turn, and each question names its document as
// its tab does; No goes on to the next, Cancel keeps the window open.
TEST_F(DocumentRoad, ClosingWithChangedDocumentsNamesEachInItsQuestion)
{
    state.ConfirmDelete = 0;
    for (const char *name : {"Tour.itn", "Alps.itn"}) {
        ASSERT_GT(OpenRoute(name), 0);
        ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 3; }, kWaitMs));
        ClickRow(0);
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Delete);
        ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 2; }, kWaitMs));
    }
    const QString changed = "The list of waypoints has been changed";
    ScriptedDialogs dialogs;
    dialogs.expectMessage(changed, MsgBox::IdNo);
    dialogs.expectMessage(changed, MsgBox::IdCancel);
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(dialogs.allConsumed());
    const QStringList asked = dialogs.messagesShown();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith("Tour")) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].startsWith("Alps")) << asked[1].toStdString();
    EXPECT_TRUE(window->isVisible());
}

// The window pauses around a copy that takes a while (the backup's copy of a
// changed zipped Earth file here; the save of a navigator's file alike): the
// point list has the keyboard again afterwards, so the next Delete removes
// the next point.
TEST_F(DocumentRoad, TheListKeepsTheKeyboardAcrossTheBackupsCopy)
{
    const QString file = documents.filePath("Ride.kmz");
    const QByteArray kml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
        "<Placemark><name>Start</name><Point><coordinates>4.3,52.1,0</coordinates></Point></Placemark>"
        "<Placemark><name>Middle</name><Point><coordinates>4.4,52.2,0</coordinates></Point></Placemark>"
        "<Placemark><name>End</name><Point><coordinates>4.5,52.3,0</coordinates></Point></Placemark>"
        "</Document></kml>\n";
    ASSERT_TRUE(WriteZipArchive(file, {{"doc.kml", kml}}));
    int tab = 0;
    ASSERT_TRUE(Open(file, &tab));
    ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 3; }, kWaitMs));
    ClickRow(0);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == List(); }, kWaitMs));
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_TRUE(Pump([&] { return List()->topLevelItemCount() == 2; }));
    ASSERT_TRUE(Pump([&] { return state.EnvironmentEnabled == 1; }));
    ASSERT_EQ(QApplication::focusWidget(), List());
    CollectDataFromCurrentSituation(state, services); // the backup timer's turn
    ASSERT_TRUE(QFileInfo::exists(PadDocCaption + kBackupFileName));
    ASSERT_EQ(state.EnvironmentEnabled, 1);
    EXPECT_EQ(QApplication::focusWidget(), List())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    // The next keys go where the keyboard is, as a user's keys do.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Delete})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), key);
    EXPECT_TRUE(Pump([&] { return List()->topLevelItemCount() == 1; }));
}

// The pop-up of a point inserted on a leg asks for its name: the keys the
// user types go into its name field, whose text is selected, and Enter
// names the point.
TEST_F(DocumentRoad, ThePopUpOfAnInsertedPointTakesTheTypedName)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 3; }, kWaitMs));
    ClickRow(0);
    ASSERT_TRUE(WaitUntil([&] { return PageState().value("legs").toList().size() == 2; }, kWaitMs));

    RunScript(doc.Chromium1, "window.vexaTest.dragLayer('route', 1, 52.225, 4.45)");
    ASSERT_TRUE(Pump([&] { return doc.ListView1.Count() == 4; }));
    ASSERT_TRUE(
        WaitUntil([&] { return PageState().value("popup").toMap().value("index").toInt() == 2; }, kWaitMs));
    QWidget *map = doc.CEFWindowParent1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == map || map->isAncestorOf(focus)) &&
                   RunScript(doc.Chromium1,
                             "document.activeElement && document.activeElement.tagName === 'INPUT' "
                             "&& document.activeElement.selectionEnd > 0")
                       .toBool();
        },
        kWaitMs))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
    QTest::keyClicks(QApplication::focusWidget(), "Castle");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Pump([&] {
        return doc.ListView2.Count() == 4 && doc.ListView2.Items(2).Caption == "Castle";
    })) << doc.ListView2.Captions().join(", ").toStdString();
}

// The Preferences of a new route: the link to the route's own options shows
// on the Route page alone, and the dialog keeps the size it opened in, when
// the link goes and when it is opened again. Its texts read as they should.
TEST_F(DocumentRoad, ThePreferencesKeepTheirSizeAndShowTheRouteLinkOnTheRoutePageAlone)
{
    state.DefaultExt1 = ".vxr";
    window->findChild<QAction *>("M_File_New")->trigger();
    ASSERT_TRUE(PageReady());
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    ScriptedDialogs dialogs;
    QList<QSize> opened;
    for (int round = 0; round < 2; ++round) {
        dialogs.expectModal("FormOptions", [&opened](QObject *o) {
            auto *form = static_cast<TFormOptions *>(o);
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form, 30000));
            opened << form->size();
            EXPECT_FALSE(form->PanelPrefsVXR->isVisible());
            QTabBar *tabs = form->PageControl1->tabBar();
            auto clickTab = [tabs](int page) {
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
            };
            clickTab(PageAdding);
            EXPECT_EQ(form->findChild<QCheckBox *>("CheckBox2")->text(),
                      "&Ask before adding more than one waypoint in one time");
            clickTab(PageRoute);
            EXPECT_TRUE(form->PanelPrefsVXR->isVisible());
            clickTab(PageGeneral);
            EXPECT_FALSE(form->PanelPrefsVXR->isVisible());
            EXPECT_EQ(form->size(), opened.last());
            form->Button2->click();
            return form->result();
        });
        window->findChild<QAction *>("M_Extra_Options")->trigger();
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], opened[0]);
}

// OK in the Preferences makes the document's road geometry be fetched again,
// also after a switch to another tab and back: a GPX saved then holds the
// legs as they are now, not as they were before.
// Undo brings a removed point back with the row that was selected before:
// that row is the selected one for the buttons, the menu and the map too.
TEST_F(DocumentRoad, UndoOfARemovalSelectsTheRestoredRowEverywhere)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    state.ConfirmDelete = 0;
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Home);
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_EQ(SelectedRows(), QList<int>{1});
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 2; }, kWaitMs));

    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return List()->topLevelItemCount() == 3; }, kWaitMs));
    EXPECT_EQ(SelectedRows(), QList<int>{1});
    QAction *rename = window->findChild<QAction *>("M_Waypoint_Rename");
    EXPECT_TRUE(WaitUntil([&] { return rename->isEnabled(); }, kWaitMs)) << "the row counts as selected";
    EXPECT_TRUE(WaitUntil(
        [&] { return myGetFieldValue(state.CurrentFormMaps->Chromium1, "inserthere") == "1"; }, kWaitMs));
}

// The start-up adds this year to the copyright notice under the logo; the
// Preferences' OK translates the window anew, and the year stays.
TEST_F(DocumentRoad, TheCopyrightNoticeKeepsItsYearAfterThePreferences)
{
    window->prepareControls("2026"); // as the start-up does
    const auto *notice = window->findChild<QLabel *>("Label5");
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->text(), "Copyright 2006-2026.");

    // The data folder as the installation lays it out: the English texts (and
    // the list of maps the Preferences show).
    ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/English.kxl", PadDocCaption + "English.kxl"));
    PreferencesOk();
    EXPECT_EQ(notice->text(), "Copyright 2006-2026.");
}

// A tab shows its file's name as it is, also after the Preferences' OK has
// put the window into its language again: an "_" is no blank of a language
// text, an "&" no access-key mark.
TEST_F(DocumentRoad, ATabShowsItsFilesNameAsItIs)
{
    const int rhine = OpenRoute("Weekend_Rhine.itn");
    ASSERT_GT(rhine, 0);
    const int tom = OpenRoute("Tom & Jerry.itn");
    ASSERT_GT(tom, 0);
    // A name of more words shows the route's distance after it.
    const auto name = [&](int tab) { return TabShows(tab).section(" (", 0, 0); };
    EXPECT_EQ(name(rhine), "Weekend_Rhine");
    EXPECT_EQ(name(tom), "Tom & Jerry");

    for (const char *file : {"English.kxl", "Vexa_ShowMap.vxa"})
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/" + file, PadDocCaption + file));
    PreferencesOk();
    EXPECT_EQ(name(rhine), "Weekend_Rhine");
    EXPECT_EQ(name(tom), "Tom & Jerry");
}

// The Preferences' choice of degrees, minutes and seconds, and back, shows
// in the coordinate panels of the selected point at once (text, font and
// arrows); the point editor's OK on that point then changes none of them.
TEST_F(DocumentRoad, TheCoordinatePanelsTakeThePreferencesFormAtOnceAndKeepItAfterThePointEditor)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    ClickRow(1);
    const auto *lat = window->findChild<QLabel *>("PanelLat");
    const auto *arrow = window->findChild<QWidget *>("Image2");
    ASSERT_TRUE(lat && arrow);
    const auto look = [&] {
        return QStringList{lat->text(), QString::number(lat->font().pointSize()),
                           arrow->isVisible() ? "arrows" : "no arrows"};
    };
    const struct
    {
        bool dms;
        QStringList look;
    } cases[] = {{true, {QString::fromUtf8("52\u00b0 12' 0\" N"), "7", "no arrows"}},
                 {false, {"52.20000", "8", "arrows"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dms);
        PreferencesOk([&c](TFormOptions &form) { form.findChild<QCheckBox *>("CheckBox43")->setChecked(c.dms); });
        EXPECT_EQ(look(), c.look);

        ScriptedDialogs dialogs;
        dialogs.expectModal("FormEditWayPoint", [](QObject *editor) {
            auto *dialog = static_cast<QDialog *>(editor);
            dialog->findChild<QPushButton *>("Button2")->click(); // OK
            return dialog->result();
        });
        window->findChild<QAction *>("M_Waypoint_Edit")->trigger();
        ASSERT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(look(), c.look);
    }
}

// After the Preferences' OK each tab's hint names the kind of point a double
// click adds to it: a GPX file of waypoints in a tab not shown is a list of
// points of interest whatever the shown tab holds.
TEST_F(DocumentRoad, EveryTabsHintAfterThePreferencesNamesItsOwnKindOfPoint)
{
    const QString pois = documents.filePath("Cafes.gpx");
    WriteBytes(pois, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                     "<wpt lat=\"52.1\" lon=\"4.3\"><name>Corner cafe</name></wpt>\n"
                     "<wpt lat=\"52.2\" lon=\"4.4\"><name>Harbour cafe</name></wpt>\n</gpx>\n");
    int poiTab = 0;
    ASSERT_TRUE(Open(pois, &poiTab));
    TFormMaps *poiDocument = state.CurrentFormMaps;
    ASSERT_EQ(poiDocument->MemoGpxContent.Tag, 1) << "read as a list of waypoints";
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps *route = state.CurrentFormMaps;
    ASSERT_NE(route, poiDocument);

    PreferencesOk();
    EXPECT_TRUE(poiDocument->lblClickOnMap.Caption.startsWith("New Point Of Interest:"))
        << poiDocument->lblClickOnMap.Caption.toStdString();
    EXPECT_TRUE(route->lblClickOnMap.Caption.startsWith("New Waypoint:")) << route->lblClickOnMap.Caption.toStdString();
}

// Ctrl+Shift+Tab and Ctrl+PgUp show the tab before the current one, round
// from the first to the last, from the point list and from the map page.
TEST_F(DocumentRoad, CtrlShiftTabAndCtrlPgUpShowThePreviousTab)
{
    QList<int> tabs;
    for (const char *name : {"A.itn", "B.itn", "C.itn"}) {
        tabs << OpenRoute(name);
        ASSERT_GT(tabs.last(), 0);
    }
    const auto shows = [&](int tab) {
        return WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == tab; }, kWaitMs);
    };
    List()->setFocus();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int shows;
    } keys[] = {{Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, tabs[1]},
                {Qt::Key_PageUp, Qt::ControlModifier, tabs[0]},
                {Qt::Key_PageUp, Qt::ControlModifier, tabs[2]}};
    for (const auto &k : keys) {
        TypeKey(k.key, k.modifiers);
        EXPECT_TRUE(shows(k.shows)) << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }

    // The map page hands the keys it gets to the window's menu.
    const struct
    {
        const char *key, *code;
        bool shift;
        int shows;
    } onPage[] = {{"Tab", "Tab", true, tabs[1]}, {"PageUp", "PageUp", false, tabs[0]}};
    for (const auto &k : onPage) {
        RunScript(state.CurrentFormMaps->Chromium1,
                  QString("document.dispatchEvent(new KeyboardEvent('keydown', {key: '%1', code: '%2', "
                          "ctrlKey: true, shiftKey: %3}))")
                      .arg(k.key, k.code, k.shift ? "true" : "false"));
        const int before = state.CurrentFormMaps->Tag;
        EXPECT_TRUE(Pump([&] { return state.CurrentFormMaps->Tag != before; })) << k.key;
        EXPECT_EQ(state.CurrentFormMaps->Tag, k.shows) << k.key;
    }
}

TEST_F(DocumentRoad, AfterThePreferencesATabSwitchBringsNoOldGeometryBack)
{
    const int tour = OpenRoute("Tour.itn");
    ASSERT_GT(tour, 0);
    const int other = OpenRoute("Other.itn");
    ASSERT_GT(other, 0);
    ClickTab(tour);
    ASSERT_TRUE(
        WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == tour; }, kWaitMs));
    // The geometry a writer fetched before the change, in both its copies.
    const QString before = "(10.12345, 20.54321),(10.22345, 20.64321),";
    state.GPXTracks = state.PerTab[tour].myGPXTracks = before;
    state.ElevationTracks = state.PerTab[tour].myElevationTracks = "elevations of before";
    state.ElevationWaypoints = state.PerTab[tour].myElevationWaypoints = "elevations of before";

    PreferencesOk();
    EXPECT_TRUE(state.GPXTracks.isEmpty());

    ClickTab(other);
    ASSERT_TRUE(WaitUntil([&] { return state.CurrentFormMaps->Tag == other; }, kWaitMs));
    ClickTab(tour);
    ASSERT_TRUE(WaitUntil([&] { return state.CurrentFormMaps->Tag == tour; }, kWaitMs));
    EXPECT_NE(state.GPXTracks, before);

    WriteMyProfileString("Options", "GpxFormatAsk", "0");
    const QString gpx = documents.filePath("Tour.gpx");
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(gpx, 5);
    services.RouteFiles->M_File_SaveAsClick(nullptr);
    const QByteArray written = ReadBytes(gpx);
    ASSERT_TRUE(written.contains("<gpx")) << written.left(200).toStdString();
    EXPECT_FALSE(written.contains("10.12345")) << "the legs of before the change";
}

// The map's GPS button with no navigator attached and no position service
// set says that no position service is set and where it is set, not that a
// file cannot be found. The address typed into that field of the
// Preferences is asked at the next click, and its position is flown to.
TEST_F(DocumentRoad, TheGpsButtonNamesTheMissingPositionServiceThatThePreferencesSet)
{
    qunsetenv("VEXA_GEOLOCATION");
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    QToolButton *gps = MapBarButton("SpeedButton16");
    ASSERT_NE(gps, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return gps->isEnabled(); }, kWaitMs));
    ScriptedDialogs dialogs;
    QString told;
    dialogs.expectMessage("no position service is set up", [&] {
        told = dialogs.messagesShown().last();
        return int(MsgBox::IdOk);
    });
    QTest::mouseClick(gps, Qt::LeftButton);
    ASSERT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(told.contains("in the Preferences, on the Map page under \"Position service\""))
        << told.toStdString();

    TestHttpServer server;
    server.route("/geo/line", [](const TestHttpServer::Request &) {
        return TestHttpServer::Response::ok("success\nNL\nNetherlands\nNH\nNorth Holland\nAmsterdam\n1012\n"
                                            "52.3740\n4.8897\n");
    });
    ASSERT_TRUE(
        QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
    const QString address = server.url("/geo");
    dialogs.expectModal("FormOptions", [&](QObject *window) {
        auto *form = static_cast<TFormOptions *>(window);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, kWaitMs));
        QTabBar *tabs = form->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(PageMap).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        auto *field = form->findChild<QLineEdit *>("EditGeolocation");
        EXPECT_NE(field, nullptr);
        if (!field) {
            form->Button2->click();
            return form->result();
        }
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, address);
        QTest::keyClick(field, Qt::Key_Return);
        return form->result();
    });
    window->findChild<QAction *>("M_Extra_Options")->trigger();
    ASSERT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(GetMyProfileString("Options", "GeolocationAddress", ""), address);

    QTest::mouseClick(gps, Qt::LeftButton);
    EXPECT_EQ(server.requestsFor("/geo/line").size(), 1);
    EXPECT_TRUE(WaitUntil(
        [&] { return myGetFieldValue(state.CurrentFormMaps->Chromium1, "curlat") == "52.37400"; }, kWaitMs))
        << myGetFieldValue(state.CurrentFormMaps->Chromium1, "curlat").toStdString();
}

// A tab opened after the Preferences' OK asks its tiles from the address the
// data server's configuration gives, as the tabs opened before do; the
// Preferences' own list of maps does not put an address of its own in its
// place. The map bar's choice of that map does the same.
TEST_F(DocumentRoad, TabsOpenedAfterThePreferencesAskTheConfiguredTiles)
{
    // The configured tiles: in the tests' stub map mode "stub" stands for
    // the address.
    ASSERT_EQ(state.strTile1, "stub");
    state.strTile2 = "&copy; configured contributors";
    const QVariantList configured{state.strTile1, state.strTile2};
    ASSERT_GT(OpenRoute("Before.itn"), 0);
    EXPECT_EQ(PageState().value("tiles").toList(), configured);

    PreferencesOk();
    EXPECT_EQ(GetMyProfileString("Map", "MapName", ""), "OpenStreetMap");

    ASSERT_GT(OpenRoute("After.itn"), 0);
    EXPECT_EQ(PageState().value("tiles").toList(), configured)
        << RunScript(state.CurrentFormMaps->Chromium1, "String(window.strTile1)").toString().toStdString();

    // The map bar: the next map with the keys, then this one again.
    QComboBox *maps = nullptr;
    for (QComboBox *shown : window->findChildren<QComboBox *>("ComboBoxMap"))
        if (shown->isVisible())
            maps = shown;
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(maps->currentText(), "OpenStreetMap");
    maps->setFocus();
    QTest::keyClick(maps, Qt::Key_Down);
    ASSERT_NE(maps->currentText(), "OpenStreetMap");
    EXPECT_TRUE(WaitUntil([&] { return PageState().value("tiles").toList() != configured; }, kWaitMs));
    maps->setFocus();
    QTest::keyClick(maps, Qt::Key_Up);
    ASSERT_EQ(maps->currentText(), "OpenStreetMap");
    EXPECT_TRUE(WaitUntil([&] { return PageState().value("tiles").toList() == configured; }, kWaitMs))
        << PageState().value("tiles").toList().value(0).toString().toStdString();
}

} // namespace

