#pragma once
// Favourites kept on devices: the network navigator's "Favorites.ov2", the
// cloud account's favourites, a Garmin's "Current.gpx". Each reader fills the
// shared list myCFGLines with favourites list text (a frame line, one line a
// favourite, a frame line) and returns it; the list holds until the next
// reader runs. Also the append of one favourite to the network navigator,
// the set that mirrors the cloud account, and the account's home and work
// places in the settings.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct FormVexaState;
class FavouritesStore;
class Services;

class DeviceFavourites
{
public:
    DeviceFavourites(FormVexaState &state, Services &services, FavouritesStore &store);

    // emptyOK: a source without favourites gives the two frame lines
    // (otherwise, as for an unreachable source, the empty list).
    QStringList &GetNav3Favorites(bool emptyOK);
    QStringList &GetNav4Favorites(bool emptyOK);
    QStringList &GetGarminFavorites();

    // Appends the favourite (a point line) to the network navigator's
    // favourites file; M62 when it cannot be read, M26 when the upload fails.
    void Add2TTFavNAV3(const QString &pointLine);

    // Copies the cloud account's favourites into the mirror set and makes it
    // the active set. An account that cannot be asked changes nothing.
    void SyncFavsNow(bool onOpening);

    // The home and work places of the cloud account into Map/Home… and
    // Map/Work….
    void ReadHomeAndWork();
    // Asks, then removes the home ("1") or work place from the account: 1
    // home removed, 2 work removed, 0 nothing removed.
    int DeleteHomeOrWork(const QString &which);

    // The favourites list text of a favourites list of the account (":::"
    // name "***" identifier "***" latitude "***" longitude ":::" …).
    static QStringList CloudFavouriteLines(const QString &list, bool emptyOK);
    // One type-2 record of a TomTom POI file: longitude and latitude in
    // 1/100000 degree, the name one Windows-1252 byte a character (0xFF for
    // a character without one), closed by a 0 byte.
    static QByteArray PoiRecord(qint32 lon, qint32 lat, const QString &name);

private:
    bool ReadCloudFavourites(bool emptyOK);
    void ReadPlace(bool home, bool reachable);

    FormVexaState &state_;
    Services &services_;
    FavouritesStore &store_;
};
