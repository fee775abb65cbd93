#pragma once
// The route planning tools as the other subsystems reach them
// (Services::Planning). Tools not built yet keep the recording defaults.

#include "ServicesPlanning.h"

#include "OverlayFiles.h"

#include <optional>

struct FormVexaState;
class Services;
class TOptimizer;

class ToolsServices : public ServicesPlanning
{
public:
    ToolsServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    // The tip steps (OverlayTips), then the overlay list (ServerOverlays);
    // nothing while no data server answered. What the start unpacks from
    // here to the end of DisplayOverlays stays within one bound
    // (StartUnpacking).
    void DownloadOverlayFiles() override;
    // The server overlays (ServerOverlays.h).
    void DisplayOverlays() override;
    void ExtraTankStations() override;
    void ExtraOverlays() override;
    bool AddOverlay(const QString &archiveName, bool on) override;
    void AddThesePOI2Overlay(const QString &poiFile) override;
    void RemoveThesePOI2Overlay(const QString &poiFile) override;
    // Closed and prohibited roads (ClosedRoads.h).
    bool AddProhibited(bool on) override;
    bool AddClosed(bool on) override;
    bool MakeSperrungenFiles() override;
    // Ends the new-tip mode of the current document: its page field
    // "prepnewtip" emptied, its timer and hint panel stopped. Nothing without
    // a document.
    void StopNewTip() override;
    // The Optimise dialog and the reorder of the current document
    // (OptimizeEntry).
    void PrepareOptimize(QWidget *mainWindow, TListView *pointList) override;
    // The marks of points to visit and visited (NavigationMarks.h).
    void WaypointOrDestinationToVisit(int kind) override;
    void WaypointOrDestinationVisited(QObject *pressedButton) override;
    // The navigator's position and the cloud account's active route
    // (NavigatorPosition.h).
    void DisplayGPSPosition() override;
    bool SendActiveRoute() override;
    // The listed files of the tourist-information set, "DPPois/TIM/" and
    // "TIMtmp/" of the data folder (TouristInfoFiles.h); the list is emptied.
    void RemoveTIMFiles() override;

protected:
    FormVexaState &state_;
    Services &services_;

private:
    std::optional<StartUnpacking> startUnpacking_;
};

// The optimiser as the Optimise command runs it: the road tuning through the
// page jobs (cancelled by Escape while mainWindow is in front, bounded by the
// wait setting), and the event loop kept running during the searches with
// the main window's polling timers paused.
void ConnectOptimizer(TOptimizer &optimizer, Services &services, QWidget *mainWindow);
