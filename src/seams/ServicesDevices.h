#pragma once
// What the main window asks of the device transfer, the favourites and the
// device dialogs.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include <Qt>

class ServicesDevices : public ServiceCalls
{
public:
    ~ServicesDevices() override;

    // Loads the active favourites set into "favorites.txt" and the list.
    virtual void FavorietenBestand() { record("FavorietenBestand"); }
    // Gives every open map page the favourites again.
    virtual void FavorietenOpnieuwInlezen() { record("FavorietenOpnieuwInlezen"); }
    // Adds a favourite made on the map (position "lat,lng" and name).
    virtual void Add2FavFile(const QString &position, const QString &name)
    {
        record("Add2FavFile", position, name);
    }
    virtual void SyncFavsNow(bool flag) { record("SyncFavsNow", flag); }
    virtual void ReadHomeAndWork() { record("ReadHomeAndWork"); }
    // Starts a drag of the favourites list.
    virtual void ListView2MouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y)
    {
        record("ListView2MouseMove", sender, int(shift), x, y);
    }
    virtual void M_TomTom_CopyClick(QObject *sender) { record("M_TomTom_CopyClick", sender); }
    virtual void M_TomTom_POI_InstallClick(QObject *sender) { record("M_TomTom_POI_InstallClick", sender); }
    virtual void M_TomTom_Tracks_ColorClick(QObject *sender) { record("M_TomTom_Tracks_ColorClick", sender); }
    // The device dialogs, shown modally; they answer through the state.
    virtual void ShowFormDeviceSelect() { record("ShowFormDeviceSelect"); }
    virtual void ShowFormDeviceSelect2() { record("ShowFormDeviceSelect2"); }
    virtual void ShowFormSwitch() { record("ShowFormSwitch"); }
};
