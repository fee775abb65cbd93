/*
 * Builds the real subsystem objects and puts them into their slots of the Services registry, where
 * the rest of the program finds them. DevicesService joins two sides behind the one Devices slot:
 * it inherits the transfer side and sends four further calls to the free functions of the device
 * side. RegisterSubsystems hands over ownership of what it builds; the names and field pages have
 * no slot and are registered as factories instead.
 */
#include "Wiring.h"

#include "DataFolder.h"
#include "FormVexaState.h"
#include "Services.h"

#include "DeviceDialogServices.h"
#include "EditingServices.h"
#include "FieldPageBrowser.h"
#include "FormatsServices.h"
#include "HelpAndOnlineServices.h"
#include "LibraryServices.h"
#include "MapEdits.h"
#include "MapPageServices.h"
#include "MapRequests.h"
#include "NamesPageBrowser.h"
#include "PageJobsBrowser.h"
#include "POIsServices.h"
#include "PreferencesPages.h"
#include "PreferencesServices.h"
#include "PortableDeviceServices.h"
#include "RouteFilesServices.h"
#include "ToolsServices.h"
#include "ui/ToolWindows.h"
#include "TransferServices.h"

#include "OsWrappers.h"

#include <memory>

namespace {

// One devices service: the favourites, the account dialogs and the device
// files of the transfer side, the wizard, the learned lists, the family
// switch and the Garmin app option of the device side.
class DevicesService final : public TransferServices
{
public:
    // The references are kept for the four calls below, so state and services must both outlive
    // this object.
    DevicesService(FormVexaState &state, Services &services)
        : TransferServices(state, services), state_(state), services_(services)
    {
    }

    void ShowFormDeviceSelect() override { ShowDeviceWizard(state_, services_); }
    void ShowFormDeviceSelect2() override { ShowLearnedDeviceLists(state_, services_); }
    void ShowFormSwitch() override { ShowDeviceFamilySwitch(state_, services_); }
    void M_TomTom_GarminDriveClick(QObject *sender) override { ShowGarminAppOption(state_, services_, sender); }

private:
    FormVexaState &state_;
    Services &services_;
};

} // namespace

void RegisterSubsystems(FormVexaState &state, Services &services)
{
    // Preferences is held in a local of its own type first, because its pages and folders are set
    // through PreferencesServices itself; after the move the pointer is empty, so further set-up
    // belongs before replace.
    auto preferences = std::make_unique<PreferencesServices>(state, services);
    preferences->SetPages(std::make_unique<PreferencesPages>());
    preferences->SetPortableInstallation(QString(), SharedDataFolder(ExeName()));
    services.Preferences.replace(std::move(preferences));
    services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
    RegisterNamesPageFactory(BrowserNamesPageFactory(state));
    RegisterFieldPageFactory(BrowserFieldPageFactory(state));
    services.PageJobs.replace(std::make_unique<PageJobsBrowser>(state));
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    services.MapEvents.replace(std::make_unique<MapRequestEvents>(state, services));
    services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    services.Navigator.replace(std::make_unique<PortableDeviceServices>(state, services));
    services.Devices.replace(std::make_unique<DevicesService>(state, services));
    // The POI service gets the same shared data folder, worked out from the program's path, that
    // Preferences was given above.
    services.POIs.replace(std::make_unique<POIsServices>(state, services, SharedDataFolder(ExeName())));
    services.Planning.replace(std::make_unique<ToolWindowsServices>(state, services));
    services.Online.replace(std::make_unique<HelpAndOnlineServices>(state, services));
    services.Library.replace(std::make_unique<LibraryServices>(state, services));
}
