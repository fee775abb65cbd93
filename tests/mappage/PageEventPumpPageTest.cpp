// The page event pump against the real map page in its stub mode: events
// the page reports (or a test makes it report through vexaTest.emit) reach
// the document and the main window's state.
#include "PageEventPump.h"
#include "EditingServices.h"
#include "MapEdits.h"
#include "MapPageServices.h"
#include "MapRequests.h"
#include "PageScript.h"
#include "PointList.h"
#include "PrintWindowStandIn.h"
#include "StubMapPages.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"

#include "ProcessMessages.h"
#include "Settings.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kPumpPageWaitMs = 30000;

class PumpOnStubPage : public ::testing::Test
{
protected:
    StubMapPages pages;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    BrowserWindowParent parent;
    ChromiumBrowser browser;

    void SetUp() override
    {
        pages.Prepare(state);
        if (HasFatalFailure())
            return;
        state.strMyRoute.clear(); // legs are drawn straight: no routing service is asked
        services.Online.replace(std::make_unique<PrintWindowStandIn>());
        state.growPerTabArrays(1);
        state.SetDocumentName(doc, PadDocCaption + "Tour", ".itn");
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.Pages[0].Caption = "1 Tour";
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        services.MainWindow->SetTimerTag("TimerBackup", 1);
        for (const char *name : {"Start", "Middle", "End"}) {
            doc.ListView1.Add().Caption = QString("%1|5210000|%2|%3|")
                                              .arg(430000 + 10000 * doc.ListView1.Count())
                                              .arg(name)
                                              .arg(QString(name) == "End" ? 2 : 0);
            doc.ListView2.Add().Caption = name;
            doc.ListViewNotes.Add();
        }
        for (StateControl *button : {&doc.SpeedButton7, &doc.SpeedButton8, &doc.SpeedButton9, &doc.SpeedButton10,
                                     &doc.SpeedButton11, &doc.SpeedButton12, &doc.SpeedButton13, &doc.SpeedButton14,
                                     &doc.ImgRide})
            button->Enabled = false;
        parent.resize(800, 600);
        parent.show();
        ASSERT_TRUE(setupChromiumBrowser(&browser, &parent, BrowserAlign::None, true, QString()));
        doc.Chromium1 = &browser;
        doc.CEFWindowParent1 = &parent;
        OpenMap(state, services, doc, -1);
        ASSERT_TRUE(WaitUntil([&] { return myGetFieldValue(&browser, "mapLoaded") == "1"; }, kPumpPageWaitMs));
    }
    void TearDown() override { doc.Chromium1 = nullptr; }

    // Runs pump ticks until the condition holds.
    bool TicksUntil(const std::function<bool()> &condition)
    {
        return WaitUntil(
            [&] {
                TimerReceiveDataTimer(state, services);
                return condition();
            },
            kPumpPageWaitMs);
    }
    bool PageIdle()
    {
        return WaitUntil([&] { return !RunScript(&browser, "window.vexaTest.state().busy").toBool(); },
                         kPumpPageWaitMs);
    }
    bool Emit(const QString &field, const QString &value)
    {
        return RunScript(&browser, "window.vexaTest.emit(" + ScriptLiteral(field) + ", " + ScriptLiteral(value) +
                                       ")")
            .toBool();
    }
    static QString ScriptLiteral(const QString &text) { return '"' + ScriptString(text) + '"'; }
    // The real list editing and map edits behind the pump, the list showing
    // the document's names; returns once the page has calculated and is idle.
    void EditThroughTheList()
    {
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        services.MapEvents.replace(std::make_unique<MapEditEvents>(state, services));
        for (int r = 0; r < doc.ListView2.Count(); ++r)
            state.ListView1.Add().Caption = doc.ListView2.Items(r).Caption;
        ASSERT_TRUE(TicksUntil([&] { return doc.lblCalc.Tag == 1 && doc.SpeedButton7.Enabled; }));
        ASSERT_TRUE(PageIdle());
    }
};

TEST_F(PumpOnStubPage, TheLoadedPageIsCalculatedAndItsDistanceShown)
{
    // The first tick hands the page its data; the page then calculates and
    // reports its calculation state, calculating and then calculated.
    ASSERT_TRUE(TicksUntil([&] { return doc.lblCalc.Tag == 1 && doc.SpeedButton7.Enabled; }));
    for (const StateControl *button : {&doc.SpeedButton7, &doc.SpeedButton8, &doc.SpeedButton9, &doc.SpeedButton10,
                                       &doc.SpeedButton11, &doc.SpeedButton12, &doc.SpeedButton13,
                                       &doc.SpeedButton14})
        EXPECT_TRUE(button->Enabled);
    EXPECT_TRUE(doc.ImgRide.Enabled);
    ASSERT_TRUE(PageIdle());

    // The loading cover goes once the page says it has loaded.
    doc.PanelWait.Visible = true;
    ASSERT_TRUE(Emit("panelWait", "1"));
    ASSERT_TRUE(TicksUntil([&] { return !doc.PanelWait.Visible; }));
    EXPECT_FALSE(doc.TimerPanelWait.Enabled);
    EXPECT_EQ(myGetFieldValue(&browser, "panelWait"), "");

    ASSERT_TRUE(Emit("routeTime", "1:05"));
    ASSERT_TRUE(Emit("mydistance", "42.1 km."));
    const QString shown = "[1:05] \t\t42.1 km.";
    ASSERT_TRUE(TicksUntil([&] { return state.lblDistance.Caption == shown; }));
    EXPECT_EQ(doc.Label7.Caption, shown);
    EXPECT_EQ(state.saveCurrentDistance, shown);
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "1 Tour") << "the name stays whole";
    EXPECT_EQ(state.PageControl1.Pages[0].Distance, shown);
    EXPECT_EQ(myGetFieldValue(&browser, "mydistance"), "");

    // Only the fields the page declares can be reported.
    EXPECT_FALSE(Emit("noSuchField", "1"));
}

// The page's own reports of its loaded map and of its painted hand-over are
// answered when they come: no tick of the pump runs here.
// The main window's polling timers as a nested wait sees them: the pause
// stops the housekeeping timer, the end of the pause starts it again.
struct HousekeepingTimerPaused : PollingTimers
{
    explicit HousekeepingTimerPaused(ServicesMainWindow &window) : window_(window)
    {
        RegisterPollingTimers(this);
    }
    ~HousekeepingTimerPaused() override { RegisterPollingTimers(nullptr); }
    HousekeepingTimerPaused(const HousekeepingTimerPaused &) = delete;
    HousekeepingTimerPaused &operator=(const HousekeepingTimerPaused &) = delete;
    void pausePolling() override
    {
        ran_ = window_.TimerEnabled("Timer1");
        window_.SetTimerEnabled("Timer1", false);
    }
    void resumePolling() override { window_.SetTimerEnabled("Timer1", ran_); }

private:
    ServicesMainWindow &window_;
    bool ran_ = false;
};

TEST_F(PumpOnStubPage, ThePagesReportsHandItItsDocumentAndTakeTheCoverAwayWithoutATick)
{
    const HousekeepingTimerPaused polling(*services.MainWindow);
    // As the document window does: a report that comes while the program
    // cannot answer it (a wait or the hand-over itself runs) is tried again
    // shortly. On a busy machine the program may stay busy for longer than
    // a tick, so the retries here last as long as the test waits.
    std::function<void(const QString &, int)> answer;
    const QObject retries; // ends the retries and the connection with the test
    answer = [&](const QString &field, int attempt) {
        if (!PageReported(state, services, &doc, field) && attempt < kPumpPageWaitMs / 20)
            QTimer::singleShot(20, &retries, [&answer, field, attempt] { answer(field, attempt + 1); });
    };
    QObject::connect(
        &browser, &ChromiumBrowser::pageReported, &retries, [&](const QString &field) { answer(field, 0); },
        Qt::QueuedConnection);
    doc.PanelWait.Visible = true;
    doc.TimerPanelWait.Enabled = true;
    // The page reports "mapLoaded" again when it is told to redraw. While a
    // file opens (the housekeeping timer is off) its opener answers it.
    const int reports = browser.mapLoadedReports();
    ASSERT_TRUE(mySetFieldValue(&browser, "thisaction", "repaintmap"));
    ASSERT_TRUE(WaitUntil([&] { return browser.mapLoadedReports() > reports; }, kPumpPageWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(myGetFieldValue(&browser, "mapLoaded"), "1");
    EXPECT_TRUE(doc.PanelWait.Visible);

    services.MainWindow->SetTimerEnabled("Timer1", true);
    ASSERT_TRUE(mySetFieldValue(&browser, "thisaction", "repaintmap"));
    ASSERT_TRUE(WaitUntil([&] { return !doc.PanelWait.Visible; }, kPumpPageWaitMs));
    EXPECT_FALSE(doc.TimerPanelWait.Enabled);
    EXPECT_EQ(RunScript(&browser, "window.vexaTest.state().points.length").toInt(), 3);
    EXPECT_EQ(myGetFieldValue(&browser, "mapLoaded"), "");
    EXPECT_EQ(myGetFieldValue(&browser, "panelWait"), "");

    // Not while a tick runs: the tick finds the report itself.
    services.MainWindow->SetTimerTag("TimerReceiveData", 1);
    doc.PanelWait.Visible = true;
    ASSERT_TRUE(Emit("panelWait", "1"));
    EXPECT_FALSE(PageReported(state, services, &doc, "panelWait"));
    EXPECT_TRUE(doc.PanelWait.Visible);
    services.MainWindow->SetTimerTag("TimerReceiveData", 0);
    ASSERT_TRUE(TicksUntil([&] { return !doc.PanelWait.Visible; }));
}

// A tick that would find nothing new leaves the page alone: the Ctrl key's
// field, which every tick that reads the page writes, keeps what was put
// there, until the page reports something.
TEST_F(PumpOnStubPage, ATickLeavesAPageWithNothingNewAlone)
{
    ASSERT_TRUE(TicksUntil([&] { return doc.lblCalc.Tag == 1 && doc.SpeedButton7.Enabled; }));
    ASSERT_TRUE(PageIdle());
    auto untouched = [&] {
        if (!mySetFieldValue(&browser, "myCtrlDown", "untouched"))
            return false;
        TimerReceiveDataTimer(state, services);
        TimerReceiveDataTimer(state, services);
        return myGetFieldValue(&browser, "myCtrlDown") == "untouched";
    };
    ASSERT_TRUE(WaitUntil(untouched, kPumpPageWaitMs));

    ASSERT_TRUE(Emit("mybeep", "1"));
    ASSERT_TRUE(TicksUntil([&] { return myGetFieldValue(&browser, "mybeep").isEmpty(); }));
    EXPECT_EQ(myGetFieldValue(&browser, "myCtrlDown"), "0");
    EXPECT_TRUE(services.MainWindow->calls.contains("Beep()"));
}

TEST_F(PumpOnStubPage, PointsEditedOnTheMapChangeTheDocumentAndUndoBringsAMoveBack)
{
    EditThroughTheList();
    ASSERT_FALSE(HasFatalFailure());
    auto line = [&](int row) { return row < doc.ListView1.Count() ? doc.ListView1.Items(row).Caption : QString(); };
    auto run = [&](const QString &script) { RunScript(&browser, "window.vexaTest." + script); };

    const QString before = line(1);
    run("drag(1, 52.2, 4.5)");
    ASSERT_TRUE(TicksUntil([&] { return line(1) == "450000|5220000|Middle|0|"; })) << line(1).toStdString();
    services.Editing->DoUndo();
    EXPECT_EQ(line(1), before);

    run("insert(1, 52.15, 4.35)");
    ASSERT_TRUE(TicksUntil([&] { return doc.ListView1.Count() == 4; }));
    EXPECT_TRUE(line(1).startsWith("435000|5215000|"));
    EXPECT_EQ(state.ListView1.Count(), 4);

    run("rename(1, 'Bridge')");
    ASSERT_TRUE(TicksUntil([&] { return line(1) == "435000|5215000|Bridge|0|"; })) << line(1).toStdString();
    EXPECT_EQ(state.ListView1.Items(1).Caption, "Bridge");

    run("remove(1)");
    ASSERT_TRUE(TicksUntil([&] { return doc.ListView1.Count() == 3; }));
    EXPECT_FALSE(doc.ListView2.Captions().contains("Bridge"));

    run("dblclick(52.3, 4.6)");
    ASSERT_TRUE(TicksUntil([&] { return doc.ListView1.Count() == 4; }));
    EXPECT_TRUE(line(3).startsWith("460000|5230000|")) << line(3).toStdString();
    EXPECT_TRUE(line(3).endsWith("|2|"));
    EXPECT_TRUE(line(2).endsWith("|0|")) << "the old destination became a waypoint";
    EXPECT_EQ(state.DataGewijzigd, 1);
}

// The map shows the world more than once side by side: a point put or
// moved beyond the date line lies on the same meridian within 180 degrees,
// as every file can hold it.
TEST_F(PumpOnStubPage, APointBeyondTheDateLineComesOnItsMeridian)
{
    EditThroughTheList();
    ASSERT_FALSE(HasFatalFailure());
    auto line = [&](int row) { return row < doc.ListView1.Count() ? doc.ListView1.Items(row).Caption : QString(); };
    auto run = [&](const QString &script) { RunScript(&browser, "window.vexaTest." + script); };

    run("dblclick(-17.5, 181.25)");
    ASSERT_TRUE(TicksUntil([&] { return doc.ListView1.Count() == 4; }));
    EXPECT_TRUE(line(3).startsWith("-17875000|-1750000|")) << line(3).toStdString();

    run("drag(0, -18.5, -190)");
    ASSERT_TRUE(TicksUntil([&] { return line(0).startsWith("17000000|-1850000|"); })) << line(0).toStdString();
    run("insert(1, 10, 540.5)");
    ASSERT_TRUE(TicksUntil([&] { return doc.ListView1.Count() == 5; }));
    EXPECT_TRUE(line(1).startsWith("-17950000|1000000|")) << line(1).toStdString();
}

TEST_F(PumpOnStubPage, ARemovalOnTheMapShowsTheShorterRoutesDistance)
{
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    services.MapEvents.replace(std::make_unique<MapEditEvents>(state, services));
    for (int r = 0; r < doc.ListView2.Count(); ++r)
        state.ListView1.Add().Caption = doc.ListView2.Items(r).Caption;
    ASSERT_TRUE(TicksUntil([&] { return doc.lblCalc.Tag == 1 && doc.SpeedButton7.Enabled && !state.lblDistance.Caption.isEmpty(); }));
    ASSERT_TRUE(PageIdle());
    const QString whole = state.lblDistance.Caption;

    RunScript(&browser, "window.vexaTest.remove(2)");
    ASSERT_TRUE(TicksUntil([&] { return doc.ListView1.Count() == 2; }));
    ASSERT_TRUE(PageIdle());
    for (int tick = 0; tick < 10; ++tick)
        TimerReceiveDataTimer(state, services);
    EXPECT_NE(state.lblDistance.Caption, whole) << "half the route is left";
    EXPECT_EQ(state.lblDistance.Caption, doc.Label7.Caption);
}

// The list and the map edit one document: the real list editing and map
// services behind the pump.
class ListAndMapOnStubPage : public PumpOnStubPage
{
protected:
    void SetUp() override
    {
        PumpOnStubPage::SetUp();
        if (HasFatalFailure())
            return;
        services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
        EditThroughTheList();
    }
    QString Line(int row) const { return row < doc.ListView1.Count() ? doc.ListView1.Items(row).Caption : QString(); }
    QVariant Run(const QString &script) { return RunScript(&browser, "window.vexaTest." + script); }
    // The user selects one row of the list; the selection timer fires.
    void SelectInList(int row)
    {
        for (int r = 0; r < state.ListView1.Count(); ++r)
            state.ListView1.Items(r).Selected = r == row;
        ListView1SelectItem(state, services, row, true);
        TimerSelectTimer(state, services);
    }
    QList<int> SelectedInList() const
    {
        QList<int> rows;
        for (int r = 0; r < state.ListView1.Count(); ++r)
            if (state.ListView1.Items(r).Selected)
                rows << r;
        return rows;
    }
};

TEST_F(ListAndMapOnStubPage, AMarkerClickedAfterASelectionInTheListIsFollowed)
{
    SelectInList(2);
    EXPECT_EQ(state.ListView1.Tag, 2) << "the page's echo is awaited";
    ASSERT_TRUE(PageIdle());
    EXPECT_EQ(Run("state().selected").toInt(), 2);

    // The user clicks another marker before the pump has read the echo: the
    // click waits behind it.
    Run("click(0)");
    ASSERT_TRUE(PageIdle());
    EXPECT_EQ(myGetFieldValue(&browser, "selwaypoint"), "2");
    ASSERT_TRUE(TicksUntil([&] { return SelectedInList() == QList<int>({0}); }));
    EXPECT_EQ(state.ListView1.Tag, 0);
    EXPECT_TRUE(doc.ListView2.Items(0).Selected);
    EXPECT_FALSE(doc.ListView2.Items(2).Selected);

    // The list's next selection goes to the page as well, and its echo
    // changes nothing.
    SelectInList(1);
    ASSERT_TRUE(PageIdle());
    EXPECT_EQ(Run("state().selected").toInt(), 1);
    ASSERT_TRUE(TicksUntil([&] { return state.ListView1.Tag == 0; }));
    EXPECT_EQ(SelectedInList(), QList<int>({1}));
}

TEST_F(ListAndMapOnStubPage, ARenameInTheListAndOneOnTheMapAreTwoUndoSteps)
{
    SelectInList(1);
    ListView1Edited(state, services, 1, "Bridge");
    EXPECT_EQ(Line(1), "440000|5210000|Bridge|0|");
    ASSERT_TRUE(PageIdle());
    Run("rename(1, 'Mill')");
    ASSERT_TRUE(TicksUntil([&] { return Line(1) == "440000|5210000|Mill|0|"; })) << Line(1).toStdString();
    EXPECT_EQ(state.JustEdited, 0);

    services.Editing->DoUndo();
    EXPECT_EQ(Line(1), "440000|5210000|Bridge|0|");
    services.Editing->DoUndo();
    EXPECT_EQ(Line(1), "440000|5210000|Middle|0|");
}

TEST_F(ListAndMapOnStubPage, ARenameInTheListKeepsAPoisTelephoneNumberThroughThePagesEcho)
{
    state.SetDocumentEnding(doc, ".ov2");
    doc.ListView1.Items(1).Caption = "440000|5210000|Middle>0201234|0|";
    services.MapPage->RepaintMap(&doc, 2, doc.lblCalc.Tag);
    ASSERT_TRUE(TicksUntil([&] { return Run("state().points[1].name").toString() == "Middle>0201234"; }));
    ASSERT_TRUE(PageIdle());
    SelectInList(1);
    ListView1Edited(state, services, 1, "Mill");
    EXPECT_EQ(Line(1), "440000|5210000|Mill>0201234|0|");
    ASSERT_TRUE(TicksUntil([&] { return state.JustEdited == 0; }));
    EXPECT_EQ(Line(1), "440000|5210000|Mill>0201234|0|");
    EXPECT_EQ(Run("state().points[1].name").toString(), "Mill>0201234");
}

TEST_F(ListAndMapOnStubPage, ANameWithABarRenamedOnTheMapKeepsItsFieldsOnThePageToo)
{
    Run("rename(1, 'A|B')");
    ASSERT_TRUE(TicksUntil([&] { return Line(1) == "440000|5210000|A_B|0|"; })) << Line(1).toStdString();
    ASSERT_TRUE(PageIdle());
    EXPECT_EQ(Run("state().points[1].name").toString(), "A_B");

    // Placing the points on roads hands the whole list back.
    state.List1Sel = -99;
    ASSERT_TRUE(mySetFieldValue(&browser, "thisaction", "placeonroads"));
    ASSERT_TRUE(TicksUntil([&] { return state.List1Sel != -99; }));
    EXPECT_EQ(Line(1), "440000|5210000|A_B|0|");
    EXPECT_EQ(doc.ListView2.Items(1).Caption, "A_B");
}

TEST_F(PumpOnStubPage, TheMapsFavouritesPositionCopyAndPrintReachTheProgram)
{
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    services.MapEvents.replace(std::make_unique<MapRequestEvents>(state, services));
    ASSERT_TRUE(TicksUntil([&] { return doc.lblCalc.Tag == 1 && doc.SpeedButton7.Enabled; }));
    ASSERT_TRUE(PageIdle());
    auto run = [&](const QString &script) { return RunScript(&browser, "window.vexaTest." + script).toBool(); };

    // A point's pop-up: its position to the clipboard, the point to the
    // favourites store.
    QGuiApplication::clipboard()->setText("before");
    run("openLayerPopup('points', 1)");
    ASSERT_TRUE(run("popupButton('Copy position')"));
    ASSERT_TRUE(TicksUntil([&] { return QGuiApplication::clipboard()->text() == "52.10000,4.40000"; }))
        << QGuiApplication::clipboard()->text().toStdString();
    run("openLayerPopup('points', 1)");
    ASSERT_TRUE(run("popupButton('Add to favorites')"));
    ASSERT_TRUE(TicksUntil([&] { return services.Devices->calls.contains("Add2FavFile(440000|5210000|Middle|0|, )"); }));

    // A search hit's pop-up adds the place to "favorites.txt".
    ASSERT_TRUE(mySetFormValue(&browser, "frmSearchResults", "52.2,4.4,Mill|_|"));
    ASSERT_TRUE(mySetFieldValue(&browser, "thisaction", "display_searchresults"));
    auto hits = [&] { return RunScript(&browser, "(window.vexaTest.state().layers.searchresults || []).length").toInt(); };
    ASSERT_TRUE(WaitUntil([&] { return hits() == 1; }, kPumpPageWaitMs));
    run("openLayerPopup('searchresults', 0)");
    ASSERT_TRUE(run("popupButton('Add to favorites')"));
    const QString favourites = PadDocCaption + "favorites.txt";
    ASSERT_TRUE(TicksUntil([&] { return QFile::exists(favourites); }));
    QFile file(favourites);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF_____\r\n52.20000|4.40000|Mill|\r\n_____"));

    // The map print takes a picture of the document's map.
    ASSERT_TRUE(Emit("savedata", "0|16|"));
    ASSERT_TRUE(TicksUntil([&] { return services.Online->calls.contains("ShowFormPrintRoute(false, true)"); }));
    const QImage picture(PadDocCaption + "VexaPrintRoute.bmp");
    EXPECT_EQ(picture.size(), parent.size());
}

// Tips and an overlay of biker hotels on the page: what the user clicks on
// the map reaches the window behind it.
class TipsAndHotelsOnStubPage : public PumpOnStubPage
{
protected:
    TipsAndHotelsOnStubPage()
    {
        const QString data = pages.dataFolder.path() + "/";
        Write(data + "DPPois2.vxa", "Biker hotels\r\n");
        Write(data + "DPPois/Biker hotels.txt", "*****Biker hotels\r\n52.11|4.31|Alpenrose|\r\n*_*_*end");
        state.allTipsContent = "^^^^^Biker cafes^_^_^\r\nCafe am Pass\r\nBiker cafes\r\nStand-in\r\nCafe am Pass\r\n"
                               "47.06670,10.81670\r\nTerrace & view.\r\nOpen in May.\r\n\r\n^^^^^";
    }
    static void Write(const QString &file, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QStringList Calls(const QStringList &calls, const char *name) const { return calls.filter(name); }
};

TEST_F(TipsAndHotelsOnStubPage, TipAndHotelClicksOpenTheirWindows)
{
    services.MapEvents.replace(std::make_unique<MapRequestEvents>(state, services));
    ASSERT_TRUE(TicksUntil([&] { return doc.lblCalc.Tag == 1 && doc.SpeedButton7.Enabled; }));
    ASSERT_TRUE(PageIdle());
    auto run = [&](const QString &script) { return RunScript(&browser, "window.vexaTest." + script).toBool(); };
    auto layer = [&](const char *key) {
        return RunScript(&browser, QString("(window.vexaTest.state().layers.%1 || []).length").arg(key)).toInt();
    };
    ASSERT_TRUE(WaitUntil([&] { return layer("tips") == 1 && layer("pois") == 1; }, kPumpPageWaitMs));

    // A tip's marker opens the tip in the recommendation window, with its
    // kind and name; the place stays on the page for a comment's mail.
    run("clickLayer('tips', 0)");
    ASSERT_TRUE(TicksUntil([&] { return !Calls(services.Online->calls, "ShowFormRecommendationAt").isEmpty(); }));
    EXPECT_TRUE(Calls(services.Online->calls, "ShowFormRecommendationAt")[0].endsWith(
        ", Biker cafes\r\nStand-in\r\nCafe am Pass\r\n47.06670,10.81670\r\nTerrace & view.\r\nOpen in May., "
        "Biker cafes, Cafe am Pass)"))
        << Calls(services.Online->calls, "ShowFormRecommendationAt")[0].toStdString();
    EXPECT_EQ(myGetFieldValue(&browser, "recommendpos"), "47.06670,10.81670");

    // A biker hotel offers its booking page and the hotel search near it.
    run("openLayerPopup('pois', 0)");
    ASSERT_TRUE(run("popupButton('Book this hotel')"));
    ASSERT_TRUE(TicksUntil([&] {
        return services.Online->calls.contains("BookThisHotel(52.11000, 4.31000, Alpenrose)");
    })) << services.Online->calls.join('\n').toStdString();
    run("clickLayer('pois', 0)");
    ASSERT_TRUE(run("popupButton('Find hotels near here')"));
    ASSERT_TRUE(TicksUntil([&] { return services.POIs->calls.contains("ShowFormHotel(52.11000, 4.31000)"); }))
        << services.POIs->calls.join('\n').toStdString();

    // The map menu's tip search, which the program writes into the page,
    // reaches the tips window through the pump.
    for (int tick = 0; tick < 3; ++tick) // the pump has read all the page said
        TimerReceiveDataTimer(state, services);
    ASSERT_TRUE(mySetFieldValue(&browser, "findvexatip", "52.20000, 4.40000"));
    ASSERT_TRUE(TicksUntil([&] {
        return services.Online->calls.contains("ShowFormVexaTipsAt(52.20000, 4.40000, 52.20000, 4.40000)");
    }));
}

} // namespace
