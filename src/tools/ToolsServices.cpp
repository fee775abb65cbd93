/*
 * Hands the planning calls of the other subsystems to helper objects built for a single call on
 * the shared state and services. The one thing kept between calls is the bound on the start's
 * unpacking: DownloadOverlayFiles opens it and DisplayOverlays closes it, so at the start the
 * download goes first. ConnectOptimizer gives an optimiser its road tuning and its event pump, and
 * PrepareOptimize passes it on as a hook.
 */
#include "ToolsServices.h"

#include "ClosedRoads.h"
#include "NavigationMarks.h"
#include "NavigatorPosition.h"
#include "OptimizeEntry.h"
#include "Optimizer.h"
#include "OverlayTips.h"
#include "RoadTuning.h"
#include "ServerOverlays.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "InputState.h"
#include "ProcessMessages.h"
#include "TouristInfoFiles.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

void ConnectOptimizer(TOptimizer &optimizer, Services &services, QWidget *mainWindow)
{
    // The guarded pointer becomes null when the window is destroyed, so the cancel test below then
    // answers false instead of using a dead widget.
    QPointer<QWidget> window(mainWindow);
    // The callback keeps this plain address, so the page jobs must live as long as the optimiser
    // can call it.
    ServicesPageJobs *jobs = &*services.PageJobs;
    optimizer.RoadTuning = [jobs, window](const TLocationsArray &locations) {
        RoadTuningWait wait;
        wait.cancelled = [window] { return window && ESC_Onderbreken(window); };
        wait.timeoutMs = RoadTuningWaitMs();
        return TuneWithGoogleMaps(*jobs, locations, wait);
    };
    optimizer.Pump = [] {
        // Declared before the events are processed, so that the pause holds for the whole of
        // processEvents.
        ProcessMessagesPause pause;
        QCoreApplication::processEvents();
    };
}

void ToolsServices::DownloadOverlayFiles()
{
    // The start's bound ends with DisplayOverlays, or here when a step fails.
    startUnpacking_.emplace();
    // Acts when a step below throws; each normal way out dismisses it.
    auto failed = qScopeGuard([this] { startUnpacking_.reset(); });
    if (state_.ServerAvailable != 1 || state_.lblInternetData.Caption.isEmpty()) {
        // Having no server is no failure here: the bound stays open and DisplayOverlays closes it.
        failed.dismiss();
        return;
    }
    OverlayTips(state_, services_).DownloadTips();
    ServerOverlays(state_, services_).DownloadOverlayList();
    failed.dismiss();
}

void ToolsServices::DisplayOverlays()
{
    // A call without a download before it gets a bound of its own; otherwise the open one simply
    // runs on.
    if (!startUnpacking_)
        startUnpacking_.emplace();
    // Stands before the test for the program's end, so that the early return closes the bound too.
    const auto ended = qScopeGuard([this] { startUnpacking_.reset(); });
    // The program is ending: nothing more is unpacked or shown.
    if (WaitsEndForProgramEnd())
        return;
    ServerOverlays(state_, services_).DisplayOverlays();
}

void ToolsServices::ExtraTankStations()
{
    ServerOverlays(state_, services_).ExtraTankStations();
}

void ToolsServices::ExtraOverlays()
{
    ServerOverlays(state_, services_).ExtraOverlays();
}

bool ToolsServices::AddOverlay(const QString &archiveName, bool on)
{
    return ServerOverlays(state_, services_).AddOverlay(archiveName, on);
}

void ToolsServices::AddThesePOI2Overlay(const QString &poiFile)
{
    ServerOverlays(state_, services_).AddThesePOI2Overlay(poiFile);
}

void ToolsServices::RemoveThesePOI2Overlay(const QString &poiFile)
{
    ServerOverlays(state_, services_).RemoveThesePOI2Overlay(poiFile);
}

bool ToolsServices::AddProhibited(bool on)
{
    return ClosedRoads(state_, services_).Switch(ProhibitedRoadNames, on);
}

bool ToolsServices::AddClosed(bool on)
{
    return ClosedRoads(state_, services_).Switch(ClosedRoadNames, on);
}

bool ToolsServices::MakeSperrungenFiles()
{
    return ClosedRoads(state_, services_).MakeSperrungenFiles();
}

void ToolsServices::StopNewTip()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    services_.MapPage->SetPageField(form, QStringLiteral("prepnewtip"), QString());
    services_.MainWindow->EndNewTipMode(form);
}

void ToolsServices::PrepareOptimize(QWidget *mainWindow, TListView *pointList)
{
    TOptimizeEntry entry(state_, services_);
    entry.ConnectLocal = [this, mainWindow](TOptimizer &optimizer) {
        ConnectOptimizer(optimizer, services_, mainWindow);
    };
    entry.PrepareOptimize(mainWindow, pointList);
}

// The leading "::" in the body picks the free function; the bare name would find this method,
// whose parameters do not fit.
void ToolsServices::WaypointOrDestinationToVisit(int kind)
{
    ::WaypointOrDestinationToVisit(state_, services_, kind);
}

void ToolsServices::WaypointOrDestinationVisited(QObject *pressedButton)
{
    ::WaypointOrDestinationVisited(state_, services_, pressedButton);
}

void ToolsServices::DisplayGPSPosition()
{
    ::DisplayGPSPosition(state_, services_);
}

bool ToolsServices::SendActiveRoute()
{
    return ::SendActiveRoute(state_, services_);
}

void ToolsServices::RemoveTIMFiles()
{
    // Copied before the list is cleared, because the removal below still needs the names.
    const QStringList listed = services_.POIs->TIMBestanden();
    services_.POIs->ClearTIMBestanden();
    RemoveTouristInfoFiles(listed, PadDocCaption);
}
