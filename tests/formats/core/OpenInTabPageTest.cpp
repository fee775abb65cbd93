// Opening a file with the document tabs, their windows and the real map page
// in its stub mode: the page ends holding the file's points.
#include "PageScript.h"
#include "RouteFilesServices.h"
#include "StubMapPages.h"
#include "TabsMainWindow.h"

#include "FormVexaState.h"
#include "document/DocumentTabsWindow.h"
#include "Services.h"

#include "Browser.h"
#include "MapPageServices.h"
#include "PageChannel.h"
#include "PageResources.h"

#include "AppGlobals.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPageWaitMs = 30000;

// A main window with its tab strip, the map pages in their stub mode and the
// route files.
struct TabbedWindow
{
    StubMapPages pages;
    FormVexaState state;
    Services services;
    // Declared before the strip and the files, so it is destroyed after both; the tab widget
    // inside it belongs to it.
    QWidget main;
    std::unique_ptr<DocumentTabsWindow> strip;
    std::unique_ptr<RouteFilesServices> files;

    // False (with the failure reported) when the pages cannot be set up.
    bool Prepare()
    {
        auto *PageControl1 = new QTabWidget(&main);
        pages.Prepare(state);
        // A fatal failure inside a helper ends that helper alone, so it has to be asked for here
        // before going on with half-made pages.
        if (::testing::Test::HasFatalFailure())
            return false;
        strip = std::make_unique<DocumentTabsWindow>(state, services, PageControl1, nullptr);
        // Takes the tabs from the strip, so the strip has to exist by now.
        services.MainWindow.replace(std::make_unique<TabsMainWindow>(strip->Tabs()));
        services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
        files = std::make_unique<RouteFilesServices>(state, services);
        main.resize(900, 600);
        main.show();
        return true;
    }
    // The points the current tab's page holds once it holds `count`.
    QJsonArray PagePoints(int count)
    {
        // The current document must have a page; the tests check this before they call.
        ChromiumBrowser *page = state.CurrentFormMaps->Chromium1;
        // The page takes its points in its own time, so its script is polled until the count fits.
        // A timeout is reported but does not stop here: the points present are still returned, and
        // the caller's check of the size ends the test.
        EXPECT_TRUE(WaitUntil(
            [&] { return RunScript(page, "window.vexaTest.state().points.length").toInt() == count; },
            kPageWaitMs));
        // The points cross over as one JSON text, which is parsed again here.
        return QJsonDocument::fromJson(
                   RunScript(page, "JSON.stringify(window.vexaTest.state().points)").toString().toUtf8())
            .array();
    }
};

TEST(OpenInTabPage, TheOpenedFilesPointsReachItsPage)
{
    TabbedWindow window;
    if (!window.Prepare())
        return;
    const QString path = PadDocCaption + "Alps & Lakes.itn";
    // The name is in UTF-8 without a mark, so the reader has to recognise the encoding for the
    // page to show the accent.
    WriteBytes(path, "500000|5200000|Home|4|\r\n-123456|4512345|Caf\xC3\xA9|0|\r\n1234567|4600000|End|2|");
    ASSERT_TRUE(window.files->BestandOpenenInTab(path));
    ChromiumBrowser *page = window.state.CurrentFormMaps->Chromium1;
    ASSERT_NE(page, nullptr);
    // The hand-over has taken "mapLoaded" back.
    EXPECT_TRUE(myGetFieldValue(page, "mapLoaded").isEmpty());
    const QJsonArray points = window.PagePoints(3);
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0]["name"].toString(), "Home");
    // 5200000 in the file is 52 degrees: the page gets degrees, not hundred-thousandths.
    EXPECT_NEAR(points[0]["lat"].toDouble(), 52.0, 1e-9);
    EXPECT_NEAR(points[1]["lng"].toDouble(), -1.23456, 1e-9);
    EXPECT_EQ(points[1]["name"].toString(), QString::fromUtf16(u"Caf\u00e9"));
    EXPECT_EQ(points[2]["name"].toString(), "End");
    // The caption is the file's name without folder and ending, with the ampersand left single.
    EXPECT_EQ(window.state.PageControl1.Pages.first().Caption, "Alps & Lakes");
}

TEST(OpenInTabPage, AGpxRoutesPointsReachItsPage)
{
    TabbedWindow window;
    if (!window.Prepare())
        return;
    const QString path = PadDocCaption + "Tour.gpx";
    // The names carry the numbers 1 and 2 in front, and the page is expected to get them without:
    // "1 Home" arrives as "Home".
    WriteBytes(path, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"me\">\n<rte><name>Tour</name>\n"
                     "<rtept lat=\"52.0\" lon=\"5.0\"><name>1 Home</name></rtept>\n"
                     "<rtept lat=\"51.5\" lon=\"4.5\"><name>2 Lunch</name></rtept>\n</rte>\n</gpx>\n");
    ASSERT_TRUE(window.files->BestandOpenenInTab(path));
    ASSERT_NE(window.state.CurrentFormMaps->Chromium1, nullptr);
    const QJsonArray points = window.PagePoints(2);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0]["name"].toString(), "Home");
    EXPECT_NEAR(points[1]["lat"].toDouble(), 51.5, 1e-9);
    EXPECT_EQ(points[1]["name"].toString(), "Lunch");
    EXPECT_EQ(window.state.PageControl1.Pages.first().Caption, "Tour");
    // The author comes from the creator attribute of the gpx element.
    EXPECT_EQ(window.state.CurrentFormMaps->Auteur.Caption, "me");
}

} // namespace
