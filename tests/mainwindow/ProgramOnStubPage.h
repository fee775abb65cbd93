#pragma once
// The real main window with the program's own services (the wiring of the
// running program) and the map page in its stub mode: the fixture of tests
// that drive an open document as the user does. Its tests are registered
// with ENGINE (the engine set up before the application) and add
// tests/mappage to their include path.
#include "FormVexa.h"
#include "StubMapPages.h"
#include "Wiring.h"

#include "FormVexaState.h"
#include "PreferencesPages.h"
#include "PreferencesServices.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ProcessMessages.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The program's Preferences pages without the desktop's file types:
// registering them runs the desktop's own tools (several seconds on a loaded
// machine) at each Preferences OK, which the tests of the main window do not
// look at; the Preferences' own tests cover them.
class PreferencesPagesWithoutFileTypes : public PreferencesPages
{
public:
    bool FileTypesAvailable() override { return false; }
};

class ProgramOnStubPage : public ::testing::Test
{
public: // tables of cases reach the fixture
    static constexpr int kWaitMs = 30000;

    StubMapPages pages;
    QTemporaryDir documents;
    FormVexaState state;
    Services services;
    std::unique_ptr<TFormVexa> window;

    void SetUp() override
    {
        pages.Prepare(state);
        if (HasFatalFailure())
            return;
        RegisterSubsystems(state, services);
        static_cast<PreferencesServices &>(*services.Preferences)
            .SetPages(std::make_unique<PreferencesPagesWithoutFileTypes>());
        Rewire();
        window = std::make_unique<TFormVexa>(state, services);
        window->resize(1100, 750);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitMs));
    }
    // A test's own stand-in for a part of the wiring (a recording sound
    // output, say), put in before the window takes hold of the services.
    virtual void Rewire() {}
    void TearDown() override
    {
        // The windows go while the data folder is still there.
        window.reset();
    }

    // Opens the file in a tab and runs the page event pump until the page
    // made the window usable again, as the program does after an open.
    bool Open(const QString &file, int *tab)
    {
        if (!services.RouteFiles->BestandOpenenInTab(file) || !state.CurrentFormMaps)
            return false;
        *tab = state.CurrentFormMaps->Tag;
        return PageReady();
    }
    // Runs the page event pump until the page of the current document made
    // the window usable again, as the program does after an open.
    bool PageReady()
    {
        services.MainWindow->SetTimerEnabled("TimerReceiveData", true);
        const bool ready = WaitUntil(
            [&] { return state.EnvironmentEnabled == 1 && state.CurrentFormMaps->SpeedButtonSearch.Enabled; },
            kWaitMs);
        services.MainWindow->SetTimerEnabled("TimerReceiveData", false);
        return ready;
    }

    // The rows selected in the window's point list, as the program holds them.
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (int r = 0; r < state.ListView1.Count(); ++r)
            if (state.ListView1.Items(r).Selected)
                rows << r;
        return rows;
    }

    // Runs the page event pump, as its timer does, until the condition holds.
    bool Pump(const std::function<bool()> &condition)
    {
        return WaitUntil(
            [&] {
                services.MapPage->TimerReceiveDataTimer();
                return condition();
            },
            kWaitMs);
    }
};

// The bound of a wait on the page in the tests that use this fixture.
constexpr int kWaitMs = ProgramOnStubPage::kWaitMs;
