// Document tabs with their windows and the real map page in its stub mode:
// a new tab loads "Vexa_<n>.html", the page reports "mapLoaded", the window
// writes "newSize" until the page takes it and then asks for "changeSizes";
// offline a tab shows the notice page and gets its map once online.
#include "PageScript.h"
#include "StubMapPages.h"
#include "document/DocumentTabsWindow.h"
#include "document/FormMapsWindow.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"
#include "PageData.h"
#include "PageResources.h"

#include "TestHome.h"
#include "TestHttpServer.h"

#include "AppGlobals.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "Settings.h"

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The engine reads its settings before the application object exists.
void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}

namespace {

constexpr int kPageWaitMs = 30000;
const QString kEvil = "';window.__pwned=1;'</script><script>window.__pwned=2</script>";

// Reads a page field until it holds the value.
bool FieldBecomes(ChromiumBrowser *page, const QString &field, const QString &value)
{
    return WaitUntil([&] { return myGetFieldValue(page, field) == value; }, kPageWaitMs);
}

class TabPages : public ::testing::Test
{
protected:
    StubMapPages pages;
    FormVexaState state;
    Services services;
    QWidget main;
    QTabWidget *PageControl1 = new QTabWidget(&main);
    QWidget *PanelLogo = new QWidget(&main);
    std::unique_ptr<DocumentTabsWindow> strip;

    void SetUp() override
    {
        pages.Prepare(state);
        ASSERT_TRUE(WriteMyProfileString("Options", "MapSize", "4"));
        state.strMyRoute = kEvil;
        strip = std::make_unique<DocumentTabsWindow>(state, services, PageControl1, PanelLogo);
        PageControl1->hide();
        main.resize(900, 600);
        main.show();
    }
    void Online(bool up) { pages.Online(up); }
    static bool Loaded(ChromiumBrowser *page, const QString &file)
    {
        return WaitUntil([&] { return page->url().toLocalFile() == file && page->hasDocument(); },
                         kPageWaitMs);
    }
};

TEST_F(TabPages, ANewTabLoadsItsPageWhichGetsItsSizeThenItsData)
{
    const int n = strip->Tabs().AddTab(false);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(PageControl1->isVisible());
    EXPECT_FALSE(PanelLogo->isVisible());
    TFormMapsWindow *window = strip->Window(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "FormMaps_1");
    TFormMaps &doc = window->Document();
    ASSERT_EQ(state.CurrentFormMaps, &doc);
    doc.ListView1.Add().Caption = "430000|5210000|Start|0|";
    doc.ListView2.Add().Caption = "Start";
    doc.ListViewNotes.Add();

    OpenMap(state, services, doc, -1);
    ChromiumBrowser *page = doc.Chromium1;
    ASSERT_TRUE(Loaded(page, PadDocCaption + "Vexa_1.html"));
    EXPECT_TRUE(FieldBecomes(page, "mapLoaded", "1"));
    EXPECT_TRUE(FieldBecomes(page, "newSize", "4"));
    EXPECT_TRUE(FieldBecomes(page, "thisaction", "changeSizes"));
    EXPECT_FALSE(window->SizeTimer->isActive());
    EXPECT_NEAR(page->zoomFactor(), 1.44, 0.01) << "map size 4 is zoom level 2";
    EXPECT_EQ(pages.server.requestsFor("/maps/api/js").size(), 1);

    // The server's values reach the page's scripts as plain texts.
    EXPECT_EQ(RunScript(page, "window.strMyRoute").toString(), kEvil);
    EXPECT_FALSE(RunScript(page, "window.__pwned === undefined ? 0 : 1").toInt());

    ASSERT_TRUE(RouteEnDataWeergevenOpDeKaart(state, doc));
    EXPECT_TRUE(FieldBecomes(page, "panelWait", "1"));
    EXPECT_EQ(RunScript(page, "window.vexaTest.state().points.length").toInt(), 1);

    // The close button closes the document; its tab goes 500 ms later.
    window->findChild<QToolButton *>("SpeedButton1")->click();
    EXPECT_TRUE(WaitUntil([&] { return state.PageControl1.Pages.isEmpty(); }, kPageWaitMs));
    EXPECT_FALSE(PageControl1->isVisible());
    EXPECT_TRUE(PanelLogo->isVisible());
    EXPECT_EQ(PageControl1->count(), 0);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "Vexa_1.html"));
}

TEST_F(TabPages, OfflineATabShowsTheNoticeAndGetsItsMapOnceOnline)
{
    Online(false);
    strip->Tabs().AddTab(false);
    TFormMapsWindow *window = strip->Window(1);
    TFormMaps &doc = window->Document();
    ChromiumBrowser *page = doc.Chromium1;
    ASSERT_TRUE(Loaded(page, PadDocCaption + "noserverfound.html"));
    EXPECT_EQ(doc.lblBrowserTag.Tag, 1);
    EXPECT_FALSE(window->SizeTimer->isActive()) << "the notice page is not sized";
    EXPECT_TRUE(
        RunScript(page, "document.body.innerText").toString().contains("Cannot find the Vexa server"));

    OpenMap(state, services, doc, -1);
    EXPECT_EQ(doc.lblBrowserTag.Tag, 1);
    EXPECT_EQ(page->url().toLocalFile(), PadDocCaption + "noserverfound.html");

    // Even a notice page that some part verified gives way to the map page.
    ASSERT_TRUE(IsHtmlLoaded(page));
    Online(true);
    OpenMap(state, services, doc, -1);
    EXPECT_EQ(doc.lblBrowserTag.Tag, 0);
    ASSERT_TRUE(Loaded(page, PadDocCaption + "Vexa_1.html"));
    EXPECT_TRUE(FieldBecomes(page, "mapLoaded", "1")) << "the map page is verified afresh";
    EXPECT_TRUE(FieldBecomes(page, "thisaction", "changeSizes"));
}

} // namespace
