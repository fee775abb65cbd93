#pragma once
// The neighbouring subsystems as the main window reaches them, and the main
// window's own operations as the others reach it: one service object per
// subsystem. Each starts as the do-nothing implementation, which
// records its calls and gives the "nothing happened / not available" answer;
// a subsystem, once built, puts its own implementation in its place.

#include "ServicesDevices.h"
#include "ServicesEditing.h"
#include "ServicesFormats.h"
#include "ServicesLibrary.h"
#include "ServicesMainWindow.h"
#include "ServicesMapEvents.h"
#include "ServicesMapPage.h"
#include "ServicesNavigator.h"
#include "ServicesPageJobs.h"
#include "ServicesOnline.h"
#include "ServicesPOIs.h"
#include "ServicesPlanning.h"
#include "ServicesPreferences.h"
#include "ServicesRouteFiles.h"

#include <cassert>
#include <memory>

// One service; never empty.
template <typename Service> class ServiceSlot
{
public:
    ServiceSlot() : service_(std::make_unique<Service>()) {}

    Service *operator->() const { return service_.get(); }
    Service &operator*() const { return *service_; }
    void replace(std::unique_ptr<Service> service)
    {
        assert(service);
        service_ = std::move(service);
    }

private:
    std::unique_ptr<Service> service_;
};

class Services
{
public:
    ServiceSlot<ServicesMainWindow> MainWindow;   // the main window's own operations
    ServiceSlot<ServicesMapPage> MapPage;         // map pages beyond the browser bridge
    ServiceSlot<ServicesMapEvents> MapEvents;     // events of the map page that others handle
    ServiceSlot<ServicesEditing> Editing;         // waypoint list editing
    ServiceSlot<ServicesRouteFiles> RouteFiles;   // opening, own formats, ITN/OV2 and GPX
    ServiceSlot<ServicesNavigator> Navigator;     // navigator access and detection
    ServiceSlot<ServicesDevices> Devices;         // device transfer, favourites, device dialogs
    ServiceSlot<ServicesPlanning> Planning;       // route planning tools and map overlays
    ServiceSlot<ServicesPageJobs> PageJobs;       // the tools' pages in the hidden job browsers
    ServiceSlot<ServicesFormats> Formats;         // further route formats
    ServiceSlot<ServicesPOIs> POIs;               // POI sets, warnings and sounds
    ServiceSlot<ServicesLibrary> Library;         // route library and device file browsing
    ServiceSlot<ServicesPreferences> Preferences; // Preferences, language editor, portable installation
    ServiceSlot<ServicesOnline> Online;           // printing, help and online services
};

// Disables the main window around a long operation that pumps messages and
// enables it again on every way out, errors included: EnableEnvironment
// (false, false) when made, (true, false) when the scope ends.
class EnvironmentPause
{
public:
    explicit EnvironmentPause(Services &services) : services_(services)
    {
        services_.MainWindow->EnableEnvironment(false, false);
    }
    ~EnvironmentPause()
    {
        try {
            services_.MainWindow->EnableEnvironment(true, false);
        } catch (...) {
            // The watchdog timer enables the window when this could not.
        }
    }
    EnvironmentPause(const EnvironmentPause &) = delete;
    EnvironmentPause &operator=(const EnvironmentPause &) = delete;

private:
    Services &services_;
};
