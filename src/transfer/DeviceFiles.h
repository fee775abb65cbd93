#pragma once
// The navigator menu's device files and small commands: open a file of the
// navigator, its favourites as a document, its active route as a document,
// clearing the cloud account's active route, the POI installation entry and
// its update, the choice of the Garmin and the cloud account dialog. Each
// command finds the device itself and hands over to the service that owns
// the window or the access layer.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

struct FormVexaState;
class DeviceFavourites;
class QObject;
class Services;

class DeviceFiles
{
public:
    DeviceFiles(FormVexaState &state, Services &services, DeviceFavourites &favourites);

    void M_TomTom_OpenClick(QObject *sender);
    void M_TomTom_OpenFavClick(QObject *sender);
    void M_TomTom_RouteActive_OpenClick(QObject *sender);
    void M_TomTom_RouteActive_DeleteClick(QObject *sender);
    void M_TomTom_POI_InstallClick(QObject *sender);
    void M_TomTom_POI_UpdateClick(QObject *sender);
    void M_TomTom_GarminSelectClick(QObject *sender);
    void M_TomTom_NavCloudClick(QObject *sender);

    // The folder that takes the favourites documents: private to this run
    // (mode 0700), so that no other user of the machine can plant a file or
    // a link under the names written there. Empty when it cannot be made.
    static QString FavouritesFolder();

    // A TomTom POI file of the favourites list text: one type-2 record a
    // favourite line (latitude "|" longitude "|" name "|" …) in list order;
    // lines without "|" are skipped.
    static QByteArray FavouritesPoiFile(const QStringList &favourites);
    // The same favourites as CSV lines (longitude, latitude, the name in
    // double quotation marks, an empty quoted field), each closed by CR LF.
    static QString FavouritesCsvText(const QStringList &favourites);
    // The itinerary text of a cloud account's active route (latitude ","
    // longitude, each point closed by ";"): a point equal to the one before it
    // is skipped, every point is named pointName and the last is the
    // destination. Empty when the route holds no point.
    static QString CloudRouteItinerary(const QString &route, const QString &pointName);
    // The favourites icon: a yellow star on white.
    static QImage FavouritesIcon();

private:
    // The device's favourites as favourites list text. *done when the
    // command ends here: a message was shown, or the network navigator's
    // favourites were opened as they are.
    QStringList ReadDeviceFavourites(bool *done);
    void OpenNetworkNavigatorFavourites();
    // Writes the favourites document and its icon and opens it.
    void OpenFavouritesDocument(const QStringList &favourites, bool garmin);
    // Fetches the active route of the device token into the work file;
    // false when it showed why not.
    bool FetchActiveRoute(const QString &token, const QString &workFile);
    // The Garmin test of the open commands: true when the Garmin of
    // lblGarmin can be reached (or need not be tested).
    bool GarminReachable();

    FormVexaState &state_;
    Services &services_;
    DeviceFavourites &favourites_;
};
