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

// The engine reads its settings before the application object exists.
void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}

namespace {

constexpr int kPageWaitMs = 30000;

TEST(OpenInTabPage, TheOpenedFilesPointsReachItsPage)
{
    StubMapPages pages;
    FormVexaState state;
    Services services;
    QWidget main;
    auto *PageControl1 = new QTabWidget(&main);
    pages.Prepare(state);
    if (HasFatalFailure())
        return;

    DocumentTabsWindow strip(state, services, PageControl1, nullptr);
    services.MainWindow.replace(std::make_unique<TabsMainWindow>(strip.Tabs()));
    services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
    RouteFilesServices files(state, services);
    main.resize(900, 600);
    main.show();

    const QString path = PadDocCaption + "Alps & Lakes.itn";
    WriteBytes(path, "500000|5200000|Home|4|\r\n-123456|4512345|Caf\xC3\xA9|0|\r\n1234567|4600000|End|2|");
    ASSERT_TRUE(files.BestandOpenenInTab(path));
    ChromiumBrowser *page = state.CurrentFormMaps->Chromium1;
    ASSERT_NE(page, nullptr);
    // The hand-over has taken "mapLoaded" back.
    EXPECT_TRUE(myGetFieldValue(page, "mapLoaded").isEmpty());
    EXPECT_TRUE(WaitUntil(
        [&] { return RunScript(page, "window.vexaTest.state().points.length").toInt() == 3; }, kPageWaitMs));
    const QJsonArray points =
        QJsonDocument::fromJson(
            RunScript(page, "JSON.stringify(window.vexaTest.state().points)").toString().toUtf8())
            .array();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0]["name"].toString(), "Home");
    EXPECT_NEAR(points[0]["lat"].toDouble(), 52.0, 1e-9);
    EXPECT_NEAR(points[1]["lng"].toDouble(), -1.23456, 1e-9);
    EXPECT_EQ(points[1]["name"].toString(), QString::fromUtf16(u"Caf\u00e9"));
    EXPECT_EQ(points[2]["name"].toString(), "End");
    EXPECT_EQ(state.PageControl1.Pages.first().Caption, "Alps & Lakes");
}

} // namespace
