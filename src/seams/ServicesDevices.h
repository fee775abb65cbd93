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
    // Adds a favourite line (longitude "|" latitude "|" name "|0|", integer
    // coordinates) with its note to "favorites.txt" and the active set, and
    // shows the new list in the favourites list and on every open map page
    // (the file written once, not read back). A leading position number of
    // the name is dropped. Answers the name stored, or an empty text when the
    // favourite was already there.
    virtual QString Add2FavFile(const QString &line, const QString &note)
    {
        record("Add2FavFile", line, note);
        return QString();
    }
    // The current page reloads its favourites.
    virtual void SelNewFavs() { record("SelNewFavs"); }
    // Asks the user and removes the home ("1") or work (any other value)
    // place, also from the cloud account: 1 home removed, 2 work removed, 0
    // nothing removed.
    virtual int DeleteHomeOrWork(const QString &which)
    {
        record("DeleteHomeOrWork", which);
        return 0;
    }
    // Removes the favourites selected in the favourites list, with its own
    // confirmation.
    virtual void FavButton2Click() { record("FavButton2Click"); }
    // Backs up every favourites set into one archive, with its own questions.
    virtual void FavButton5Click() { record("FavButton5Click"); }
    // The favourite sets dialog (TFormSelFavSet), shown modally; true when the
    // active set changed.
    virtual bool ShowFormSelFavSet()
    {
        record("ShowFormSelFavSet");
        return false;
    }
    // The main window's favourites list, with its own selection handler kept
    // quiet: selects the one row (false when there is no such row), or every
    // row of that caption, scrolled into view (the index of the last one, -1
    // for none).
    virtual bool SelectFavouriteRow(int row)
    {
        record("SelectFavouriteRow", row);
        return false;
    }
    virtual int SelectFavouritesNamed(const QString &name)
    {
        record("SelectFavouritesNamed", name);
        return -1;
    }
    // The favourites list's selection handler, run for one row.
    virtual void ListView2SelectItem(int row, bool selected) { record("ListView2SelectItem", row, selected); }
    virtual void SyncFavsNow(bool flag) { record("SyncFavsNow", flag); }
    virtual void ReadHomeAndWork() { record("ReadHomeAndWork"); }
    // Starts a drag of the favourites list.
    virtual void ListView2MouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y)
    {
        record("ListView2MouseMove", sender, int(shift), x, y);
    }
    virtual void M_TomTom_CopyClick(QObject *sender) { record("M_TomTom_CopyClick", sender); }
    // Delete from the navigator (its three menu items are the senders).
    virtual void M_TomTom_DeleteClick(QObject *sender) { record("M_TomTom_DeleteClick", sender); }
    virtual void M_TomTom_POI_InstallClick(QObject *sender) { record("M_TomTom_POI_InstallClick", sender); }
    virtual void M_TomTom_Tracks_ColorClick(QObject *sender) { record("M_TomTom_Tracks_ColorClick", sender); }
    // The route's track as a POI trail on the TomTom; the copy command hands
    // a route for a network navigator over to it with its own sender.
    virtual void M_TomTom_Tracks_CopyClick(QObject *sender) { record("M_TomTom_Tracks_CopyClick", sender); }
    // The same for the navigator the copy command has already found (its
    // token), so that the user is not asked a second time which one.
    virtual void CopyRouteAsTrail(QObject *sender, const QString &token)
    {
        record("CopyRouteAsTrail", sender, token);
    }
    // The Garmin app question (Options/UseGarminDrive), with the command that
    // asks as sender.
    virtual void M_TomTom_GarminDriveClick(QObject *sender) { record("M_TomTom_GarminDriveClick", sender); }
    // The navigator menu's device files and small commands, with the command
    // that runs them as sender: open a file of the navigator, its favourites,
    // its active route, clear the cloud account's active route, update the
    // installed POI sets, choose the Garmin, the cloud account dialog.
    virtual void M_TomTom_OpenClick(QObject *sender) { record("M_TomTom_OpenClick", sender); }
    virtual void M_TomTom_OpenFavClick(QObject *sender) { record("M_TomTom_OpenFavClick", sender); }
    virtual void M_TomTom_RouteActive_OpenClick(QObject *sender)
    {
        record("M_TomTom_RouteActive_OpenClick", sender);
    }
    virtual void M_TomTom_RouteActive_DeleteClick(QObject *sender)
    {
        record("M_TomTom_RouteActive_DeleteClick", sender);
    }
    virtual void M_TomTom_POI_UpdateClick(QObject *sender) { record("M_TomTom_POI_UpdateClick", sender); }
    virtual void M_TomTom_GarminSelectClick(QObject *sender) { record("M_TomTom_GarminSelectClick", sender); }
    virtual void M_TomTom_NavCloudClick(QObject *sender) { record("M_TomTom_NavCloudClick", sender); }
    // The device dialogs, shown modally; they answer through the state.
    virtual void ShowFormDeviceSelect() { record("ShowFormDeviceSelect"); }
    virtual void ShowFormDeviceSelect2() { record("ShowFormDeviceSelect2"); }
    virtual void ShowFormSwitch() { record("ShowFormSwitch"); }
    // The cloud-account dialog, shown modally. independent false lays it out
    // inside a flow (its "More about this feature" button disabled); a
    // confirmed account sets the state's LoginCheck to 1.
    virtual void ShowFormNavCloud(bool independent) { record("ShowFormNavCloud", independent); }
    // The cloud device explanation, shown modally; its OK sets the state's
    // startUsingMyDrive to 1.
    virtual void ShowFormDevice() { record("ShowFormDevice"); }
};
