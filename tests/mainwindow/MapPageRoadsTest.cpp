// Roads that start on the map page and end in the program, on the real main
// window with the program's own services and the map page in its stub mode:
// the hotel buttons of a place to stay, the home and work markers, the print
// button of a route that is not calculated, and the repaint after Save as
// turned a route into a POI list.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "WebBrowserStandIn.h"

#include "Browser.h"
#include "BusyWindowWatch.h"
#include "PageChannel.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

class MapPageRoads : public ProgramOnStubPage
{
protected:
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        for (const char *key : {"Home", "HomeName", "HomePos", "Work", "WorkName", "WorkPos"})
            WriteMyProfileString("Map", key, "");
        WriteMyProfileString("Options", "MCalculate", "");
    }
    // Opens a route of three points in a tab; its tab number.
    int OpenRoute(const QString &name)
    {
        const QString file = documents.filePath(name);
        WriteBytes(file, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    QVariant Page(const QString &script) { return RunScript(state.CurrentFormMaps->Chromium1, script); }
    int Layer(const char *key)
    {
        return Page(QString("(window.vexaTest.state().layers.%1 || []).length").arg(key)).toInt();
    }
    // The "Biker hotels" overlay of the data folder, with one place to stay.
    void HotelOverlay()
    {
        WriteBytes(PadDocCaption + "DPPois2.vxa", "Biker hotels\r\n");
        QDir().mkpath(PadDocCaption + "DPPois");
        WriteBytes(PadDocCaption + "DPPois/Biker hotels.txt",
                   "*****Biker hotels\r\n52.11|4.31|Alpenrose|\r\n*_*_*end");
    }
    // Presses a button of the place to stay's pop-up on the map.
    bool PressHotelButton(const QString &label)
    {
        Page("window.vexaTest.openLayerPopup('pois', 0)");
        return Page("window.vexaTest.popupButton('" + label + "')").toBool();
    }
};

// Without a booking site (the stand-in's data file named none) both hotel
// buttons tell the user so, where they did nothing at all.
TEST_F(MapPageRoads, TheHotelButtonsSayThatNoBookingSiteIsSetUp)
{
    HotelOverlay();
    state.BookingComURL.clear();
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Layer("pois") == 1; }, kWaitMs));

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("No web site is set up for this page", MsgBox::IdOk);
        ASSERT_TRUE(PressHotelButton("Book this hotel"));
        ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormHotel", [](QObject *window) {
            window->findChild<QPushButton *>("Button1")->click();
            return static_cast<QDialog *>(window)->result();
        });
        dialogs.expectMessage("No web site is set up for this page", MsgBox::IdOk);
        ASSERT_TRUE(PressHotelButton("Find hotels near here"));
        ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    }
}

// With a booking site the hotel's own page opens in the web browser, and the
// hotel search around the place opens the site's search page.
TEST_F(MapPageRoads, TheHotelButtonsOpenTheBookingSitesPages)
{
    HotelOverlay();
    pages.server.route("/hotel/alpenrose.html", TestHttpServer::Response::ok("the hotel's page"));
    state.BookingComURL = pages.server.url("/hotel/");
    state.BookingComAID = "77";
    WebBrowserStandIn browser;
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Layer("pois") == 1; }, kWaitMs));

    BusyWindowWatch busy;
    ASSERT_TRUE(PressHotelButton("Book this hotel"));
    ASSERT_TRUE(Pump([&] { return !browser.opened.isEmpty(); }));
    EXPECT_EQ(browser.opened, QStringList{pages.server.url("/hotel/alpenrose.html") + "?aid=77"});
    // The busy window of the look-up says what it waits for.
    EXPECT_EQ(busy.shown, QStringList{"Looking up hotels..."});

    ScriptedDialogs dialogs;
    dialogs.expectModal("FormHotel", [](QObject *window) {
        window->findChild<QPushButton *>("Button1")->click();
        return static_cast<QDialog *>(window)->result();
    });
    ASSERT_TRUE(PressHotelButton("Find hotels near here"));
    ASSERT_TRUE(Pump([&] { return browser.opened.size() == 2; }));
    EXPECT_TRUE(browser.opened[1].startsWith(pages.server.url("/searchresults.html?aid=77")))
        << browser.opened[1].toStdString();
    EXPECT_TRUE(browser.opened[1].contains("52.11")) << browser.opened[1].toStdString();
}

// The home and work markers are titled with the names the user gave them.
TEST_F(MapPageRoads, TheHomeAndWorkMarkersCarryTheirOwnNames)
{
    WriteMyProfileString("Map", "Home", "1");
    WriteMyProfileString("Map", "HomeName", "Casa Mia");
    WriteMyProfileString("Map", "HomePos", "52.15,4.35");
    WriteMyProfileString("Map", "Work", "1");
    WriteMyProfileString("Map", "WorkName", "Workshop");
    WriteMyProfileString("Map", "WorkPos", "52.25,4.45");
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Layer("homework") == 2; }, kWaitMs));

    Page("window.vexaTest.openLayerPopup('homework', 0)");
    EXPECT_TRUE(Page("window.vexaTest.popupText()").toString().startsWith("Casa Mia"))
        << Page("window.vexaTest.popupText()").toString().toStdString();
    Page("window.vexaTest.openLayerPopup('homework', 1)");
    EXPECT_TRUE(Page("window.vexaTest.popupText()").toString().startsWith("Workshop"))
        << Page("window.vexaTest.popupText()").toString().toStdString();
}

// A route drawn without calculating its legs can still have its map printed.
TEST_F(MapPageRoads, AMapOfARouteThatIsNotCalculatedCanBePrinted)
{
    WriteMyProfileString("Options", "MCalculate", "0");
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    EXPECT_TRUE(Pump([&] { return doc.SpeedButton10.Enabled; }));
    EXPECT_FALSE(doc.SpeedButton7.Enabled) << "the road book needs the calculated legs";
}

// Save as from the program's own route file to a POI list (F12, the real
// Save-as dialog): the page says when it may be repainted, and the program's
// wait for that ends at its first look instead of running into its fallback.
TEST_F(MapPageRoads, AfterSaveAsFromAnOwnRouteToAPoiListThePageSaysItMayBeRepainted)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ScriptedDialogs dialogs;
    dialogs.answerAnyMessage(MsgBox::IdOk);
    dialogs.expectFileDialog(documents.filePath("Tour.vxr"), 1);
    QTest::keyClick(window.get(), Qt::Key_F12);
    ASSERT_TRUE(QFileInfo::exists(documents.filePath("Tour.vxr")));
    ASSERT_FALSE(services.MainWindow->TimerEnabled("TimerUpdateOptions"));

    dialogs.expectFileDialog(documents.filePath("Tour.ov2"), 4);
    QTest::keyClick(window.get(), Qt::Key_F12);
    ASSERT_TRUE(QFileInfo::exists(documents.filePath("Tour.ov2")));
    ASSERT_EQ(state.WaitForUpdatingOptions, 1);
    ASSERT_TRUE(services.MainWindow->TimerEnabled("TimerUpdateOptions"));

    // The timer's ticks, each once the page says it may be repainted (the
    // converted document may come on a page loaded afresh): the wait ends at
    // once, where it ran into its fallback after 30 ticks.
    int ticks = 0;
    while (services.MainWindow->TimerEnabled("TimerUpdateOptions") && ticks < 30) {
        ASSERT_TRUE(WaitUntil(
            [&] { return myGetFieldValue(state.CurrentFormMaps->Chromium1, "mapmayrepaint") == "1"; }, kWaitMs))
            << "the page never said it may be repainted";
        services.RouteFiles->TimerUpdateOptionsTimer();
        ++ticks;
    }
    EXPECT_LE(ticks, 2);
}

} // namespace

