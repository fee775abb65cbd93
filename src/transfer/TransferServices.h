/*
 * Joins the favourites, cloud account, trail, file and copy parts into one object that answers the
 * ServicesDevices interface. A call goes straight to the part that does the work, or to the .cpp
 * file where a dialog or panel has to be built first. The parts are given the same state and
 * services, and the favourites parts also build on each other: device_ gets store_, and sets_ and
 * flow_ get both.
 */
#pragma once
// The devices service's favourites, device favourites, cloud account
// dialogs and route-track trail; its other operations keep their recording
// defaults until their parts are built.

#include "CloudAccountFlow.h"
#include "CopyToNavigator.h"
#include "DeviceFavourites.h"
#include "FavouriteSets.h"
#include "DeviceFiles.h"
#include "FavouritesStore.h"
#include "PoiTrailCommand.h"
#include "ServicesDevices.h"

class TransferServices : public ServicesDevices
{
public:
    TransferServices(FormVexaState &state, Services &services);

    // These hand out the live parts themselves, not copies, so a reference must not be used after
    // this object is gone.
    FavouritesStore &Store() { return store_; }
    DeviceFavourites &Device() { return device_; }
    FavouriteSets &Sets() { return sets_; }
    CloudAccountFlow &Flow() { return flow_; }
    DeviceFiles &Files() { return files_; }
    CopyToNavigator &Copy() { return copy_; }

    void FavorietenBestand() override { store_.FavorietenBestand(); }
    void FavorietenOpnieuwInlezen() override { store_.FavorietenOpnieuwInlezen(); }
    QString Add2FavFile(const QString &line, const QString &note) override
    {
        return store_.AddFavourite(line, note);
    }
    void SelNewFavs() override { store_.SelNewFavs(); }
    int DeleteHomeOrWork(const QString &which) override { return device_.DeleteHomeOrWork(which); }
    void SyncFavsNow(bool onOpening) override { device_.SyncFavsNow(onOpening); }
    void ReadHomeAndWork() override { device_.ReadHomeAndWork(); }
    void M_TomTom_CopyClick(QObject *sender) override { copy_.M_TomTom_CopyClick(sender); }
    void ShowFormNavCloud(bool independent) override;
    // The favourites panel's removal and selection, and the backup of every
    // set (also the sets dialog's backup button).
    void FavButton2Click() override;
    void FavButton5Click() override;
    bool SelectFavouriteRow(int row) override;
    int SelectFavouritesNamed(const QString &name) override;
    // The panel is called without the row and the flag.
    void ListView2SelectItem(int row, bool selected) override;
    void ShowFormDevice() override;
    bool ShowFormSelFavSet() override;
    void M_TomTom_Tracks_CopyClick(QObject *sender) override { trail_.M_TomTom_Tracks_CopyClick(sender); }
    // A token that is not empty names a navigator already found; the menu command above passes an
    // empty one, which makes CopyTrail search.
    void CopyRouteAsTrail(QObject *sender, const QString &token) override { trail_.CopyTrail(sender, token); }
    void M_TomTom_Tracks_ColorClick(QObject *sender) override { trail_.M_TomTom_Tracks_ColorClick(sender); }

    void M_TomTom_OpenClick(QObject *sender) override { files_.M_TomTom_OpenClick(sender); }
    void M_TomTom_OpenFavClick(QObject *sender) override { files_.M_TomTom_OpenFavClick(sender); }
    void M_TomTom_RouteActive_OpenClick(QObject *sender) override { files_.M_TomTom_RouteActive_OpenClick(sender); }
    void M_TomTom_RouteActive_DeleteClick(QObject *sender) override
    {
        files_.M_TomTom_RouteActive_DeleteClick(sender);
    }
    void M_TomTom_POI_InstallClick(QObject *sender) override { files_.M_TomTom_POI_InstallClick(sender); }
    void M_TomTom_POI_UpdateClick(QObject *sender) override { files_.M_TomTom_POI_UpdateClick(sender); }
    void M_TomTom_GarminSelectClick(QObject *sender) override { files_.M_TomTom_GarminSelectClick(sender); }
    void M_TomTom_NavCloudClick(QObject *sender) override { files_.M_TomTom_NavCloudClick(sender); }
    void M_TomTom_DeleteClick(QObject *sender) override;

private:
    FormVexaState &state_;
    Services &services_;
    // Members are built in the order they stand here, whatever the initialiser list says, and the
    // constructor passes store_ and device_ on to members below them. Moving either further down
    // would hand out an object that is not built yet.
    FavouritesStore store_;
    DeviceFavourites device_;
    FavouriteSets sets_;
    CloudAccountFlow flow_;
    PoiTrailCommand trail_;
    DeviceFiles files_;
    CopyToNavigator copy_;
};
