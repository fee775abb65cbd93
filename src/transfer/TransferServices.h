#pragma once
// The devices service's favourites, device favourites and cloud account
// dialogs; its other operations keep their recording defaults until their
// parts are built.

#include "CloudAccountFlow.h"
#include "CopyToNavigator.h"
#include "DeviceFavourites.h"
#include "FavouritesStore.h"
#include "ServicesDevices.h"

class TransferServices : public ServicesDevices
{
public:
    TransferServices(FormVexaState &state, Services &services);

    FavouritesStore &Store() { return store_; }
    DeviceFavourites &Device() { return device_; }
    CloudAccountFlow &Flow() { return flow_; }
    CopyToNavigator &Copy() { return copy_; }

    void FavorietenBestand() override { store_.FavorietenBestand(); }
    void FavorietenOpnieuwInlezen() override { store_.FavorietenOpnieuwInlezen(); }
    QString Add2FavFile(const QString &line, const QString &note) override { return store_.Add2FavFile(line, note); }
    void SelNewFavs() override { store_.SelNewFavs(); }
    int DeleteHomeOrWork(const QString &which) override { return device_.DeleteHomeOrWork(which); }
    void SyncFavsNow(bool onOpening) override { device_.SyncFavsNow(onOpening); }
    void ReadHomeAndWork() override { device_.ReadHomeAndWork(); }
    void M_TomTom_CopyClick(QObject *sender) override { copy_.M_TomTom_CopyClick(sender); }
    void ShowFormNavCloud(bool independent) override;
    void ShowFormDevice() override;

private:
    FormVexaState &state_;
    Services &services_;
    FavouritesStore store_;
    DeviceFavourites device_;
    CloudAccountFlow flow_;
    CopyToNavigator copy_;
};
