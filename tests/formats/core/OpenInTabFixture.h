/*
 * Lets a test open files and then follow the result in the state, the tab strip and the recorded
 * calls of the services. SetUp changes the process environment and a global folder name before the
 * services are put in place, and TearDown restores or clears them for the next test. Files made
 * with File lie outside the temporary folder, so they open under their own path.
 */
#pragma once
// A tab strip that records and no map pages, around the route files' opening
// road: the fixture of the tests that open files in tabs.
#include "RouteFilesServices.h"

#include "FakeTabsView.h"
#include "TabsMainWindow.h"
#include "TestHttpServer.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class OpenInTab : public ::testing::Test
{
protected:
    TestHttpServer server;
    QTemporaryDir dataFolder{TestHome() + "/data-XXXXXX"};
    FormVexaState state;
    Services services;
    FakeTabsView view;
    // Built from the three members above, which therefore have to stay declared before it.
    DocumentTabs tabs{state, services, view};
    // Borrowed: services.RouteFiles takes ownership in SetUp.
    RouteFilesServices *files = nullptr;
    QString folder = TestHome() + "/docs/";
    QByteArray oldTemp = qgetenv("TMPDIR");

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        // Files of the test's folder are no temporary copies.
        QDir().mkpath(TestHome() + "/tmp");
        qputenv("TMPDIR", QFile::encodeName(TestHome() + "/tmp"));
        server.route("/probe", TestHttpServer::Response::ok("up"));
        // Points the probe at the local server, which answers "up".
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        PadDocCaption = dataFolder.path() + "/";
        QDir().mkpath(folder);
        view.tabs = &tabs;
        view.state = &state;
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
        services.MainWindow.replace(std::make_unique<TabsMainWindow>(tabs));
        auto own = std::make_unique<RouteFilesServices>(state, services);
        files = own.get();
        services.RouteFiles.replace(std::move(own));
    }
    void TearDown() override
    {
        qputenv("TMPDIR", oldTemp);
        qunsetenv("VEXA_PROBE_URL");
        PadDocCaption.clear();
    }

    QString File(const QString &name, const QByteArray &bytes = "1|2|A|0|\r\n3|4|B|2|")
    {
        WriteBytes(folder + name, bytes);
        return folder + name;
    }
    QList<int> Numbers() const
    {
        QList<int> numbers;
        for (const TTabSheet &sheet : state.PageControl1.Pages)
            numbers.append(sheet.Tag);
        return numbers;
    }
    // Needs the number of a tab that is present. The reference points into Pages, so fetch it
    // again after tabs come or go.
    const TTabSheet &Sheet(int n) const { return state.PageControl1.Pages[state.PageControl1.IndexOfTab(n)]; }
    int Active() { return state.PageControl1.ActivePage() ? state.PageControl1.ActivePage()->Tag : 0; }
    QStringList &MainWindowCalls() { return services.MainWindow->calls; }
};
