// The touristic window with its real routes page: the page runs in the two
// browsers of the hidden job window in its stub mode (no map library, no
// network), reached through the field channel as the program reaches it. The
// document's own map is played by a recording map-page service.
#include "ui/FormTouristicRoutes.h"
#include "ui/ToolWindows.h"

#include "FormBrowsers.h"
#include "PageJobsBrowser.h"
#include "PageResources.h"

#include "BrowserHost.h"
#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs one round-trip search from the typed length to the accepted loop, with the page itself
// computing the answers. SetUp copies the two shared files into a data folder under the test home,
// unpacks the page resources, registers the host and only then opens the browser window. The test
// types 100 km, waits for the proposals of both passes and accepts the one shown, which comes back
// through the shared state. TearDown goes in the reverse order: browsers, window services, host.
class DataFolderHost : public BrowserHost
{
public:
    QString folder;
    QString dataFolder() const override { return folder; }
    bool isOpenableFile(const QString &) const override { return false; }
};

class LoadedMap : public ServicesMapPage
{
public:
    // With the document's map reported as loaded, a proposal need not wait for it before it is
    // shown.
    bool MapPageLoaded(TFormMaps *) override { return true; }
};

class TouristicPage : public ::testing::Test
{
protected:
    DataFolderHost host;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    std::unique_ptr<ToolWindowsServices> tools;

    void SetUp() override
    {
        host.folder = TestHome() + "/.local/share/Vexa/";
        ASSERT_TRUE(QDir().mkpath(host.folder));
        PadDocCaption = host.folder;
        for (const char *name : {"Vexa_6.vxa", "Vexa_routes_OSM.html"}) {
            // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
            QFile::remove(host.folder + name);
            ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath(name), host.folder + name));
        }
        PageResourceContext context;
        context.PadDocCaption = host.folder;
        UnZipAll(context);
        RegisterBrowserHost(&host);
        state.strTile1 = "stub";
        state.UseOSM = 1;
        state.CurrentMaxWayPoints = 48;
        state.lblDistance.Caption = "0 km.";
        // Starts at 1, so that the 0 checked at the end can only come from accepting a proposal.
        state.lblAbort.Tag = 1;
        services.PageJobs.replace(std::make_unique<PageJobsBrowser>(state));
        services.MapPage.replace(std::make_unique<LoadedMap>());
        tools = std::make_unique<ToolWindowsServices>(state, services);
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        state.CurrentFormMaps = &doc;
        doc.ListView1.Add().Caption = "500000|5200000|Home|0|";
        state.ListView1.Add().Caption = "Home";
        WriteMyProfileString("Options", "MDisplayMiles", "0");
        FormBrowsers = new TFormBrowsers;
        FormBrowsers->show();
    }
    void TearDown() override
    {
        // The QPointer turns null when the window is destroyed, so the wait lasts until it is
        // really gone and not merely closed. The window services and the host have to outlive it.
        if (QPointer<TFormBrowsers> browsers = FormBrowsers) {
            browsers->close();
            QTest::qWaitFor([&] { return browsers.isNull(); }, 30000);
        }
        tools.reset();
        RegisterBrowserHost(nullptr);
        PadDocCaption.clear();
    }
};

TEST_F(TouristicPage, TheRoutesPageAnswersBothPassesWithLoops)
{
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTouristicRoutes", [&](QObject *window) {
        auto &form = *static_cast<TFormTouristicRoutes *>(window);
        form.show();
        form.Edit1->setText("100");
        form.Button3->click();
        // The wait also ends when the window closes itself, so the panel is checked separately
        // afterwards.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Panel2->isVisible() || !form.isVisible(); }, 60000));
        EXPECT_TRUE(form.Panel2->isVisible()) << "the proposals are shown";
        // Six loops a pass, each as long as its pass asked (90 and 110 km).
        EXPECT_EQ(form.Proposals().size(), 12);
        EXPECT_FALSE(form.Proposals().isEmpty() || form.lblDistance->text().isEmpty());
        form.Button1->click();
        return form.result();
    });
    tools->ShowFormTouristicRoutes(true);
    EXPECT_EQ(state.lblAbort.Tag, 0) << "a loop was accepted";
    // Home is stored as 500000|5200000, longitude first in 1/100000 degree; the route text puts
    // the latitude first.
    EXPECT_TRUE(state.selectedRoute.startsWith("(52.00000,5.00000),")) << state.selectedRoute.toStdString();
}

} // namespace
