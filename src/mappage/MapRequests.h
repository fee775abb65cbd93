#pragma once
// The map page's favourites, home and work events and its requests for what
// only the program can do: print, street view, tourist-information sounds, a
// position on the clipboard, hotels, tips and search hits. The work itself is
// handed to the subsystems that own it through their services; what is put
// into their windows and what happens around them is decided here.

#include "MapEdits.h"

#include <QString>
#include <QStringList>

struct TSearchResultsFill;

// --- Texts of the page, read (plain functions, so tests and the fuzz
// harness reach them without a page).

// "lat,lng,name" cut at its first two commas; false without two commas.
bool SplitFavouriteValue(const QString &value, QString *lat, QString *lon, QString *name);

// A name from the page as it may go into a favourite line: a "|" would start
// a new field, so it becomes "_".
QString FavouriteLineName(const QString &name);

// The lines of "favorites.txt" with a favourite line added at the end: the
// lines that are "_____" are dropped (a name may hold it), the others kept in
// order, and the whole framed by "_____" lines again.
QString FavouritesWithAdded(const QStringList &lines, const QString &line);

// The lines with the first one equal to key dropped, and the empty ones;
// false when no line was equal.
bool FavouritesWithout(const QStringList &lines, const QString &key, QStringList *kept);

// A booking address from the page made ready to open: "&amp;" undone, the
// partner id put in (replacing another one) on the booking site's host, and
// on its search-results page a search near the place.
QString BookingAddress(QString address, const QString &bookingHost, const QString &partnerId);

// A tip text from the page: "*_*_*" a line break, the entities for "&", the
// double quote, "<" and ">" undone.
QString DecodeTipText(QString text);

// The hit list of a map search: a title "|", then pairs of name "|" position
// "|"; an unpaired name at the end is dropped.
TSearchResultsFill ReadSearchResults(const QString &hits);

// A point line's position as copied to the clipboard: decimal degrees
// "lat,lng", or degrees, minutes and seconds "lat, lng".
QString ClipboardPosition(const QString &pointLine, bool dms);

// The sound files of the tourist-information set that a sound number plays:
// the ".ogg" files whose name's first character is the whole number.
QStringList SoundsOfNumber(const QStringList &files, int number);

// "(lat, lng)" of a home or work marker as latitude and longitude cut to five
// decimals; false when it is not two numbers.
bool MarkerPosition(const QString &value, QString *lat, QString *lon);

class MapRequestEvents : public MapEditEvents
{
public:
    MapRequestEvents(FormVexaState &state, Services &services);

    // Favourites, home and work.
    void AddToFavs(MapEventPage &page, const QString &value) override;
    void AddToGooglePOIs(MapEventPage &page, const QString &value) override;
    void SelFavorite(MapEventPage &page, int row) override;
    void NewVexaFavorite(MapEventPage &page, const QString &position, const QString &name) override;
    void HomeIconPos(MapEventPage &page, const QString &value) override;
    void WorkIconPos(MapEventPage &page, const QString &value) override;
    void HideHomeOrWork(MapEventPage &page, const QString &value) override;
    void RemoveHomeOrWork(MapEventPage &page, const QString &value) override;

    // Command records and the page's other requests.
    void CommandRecord(MapEventPage &page, const QString &text) override;
    void StreetView1(MapEventPage &page, const QString &position) override;
    void PrepNewTip(MapEventPage &page, const QString &value, const QString &position) override;
    void SearchResults(MapEventPage &page, const QString &hits) override;
    void HotelBookSite(MapEventPage &page, const QString &address) override;
    void RecommendTip(MapEventPage &page, const QString &tip, const QString &title,
                      const QString &label) override;
    void MyHotel(MapEventPage &page, const QString &hotel) override;
    void BookMyHotel(MapEventPage &page, const QString &position, const QString &name) override;
    void FindVexaTip(MapEventPage &page, const QString &position) override;

    // How long the map print waits for each readiness signal of the page it
    // prints (the page without its controls; the temporary tab's page of a
    // print without markers).
    int printWaitMs = 30000;

    // The favourite records (actions 11, 12 and 26); every other record goes
    // to the point edits.
    void EditRecord(MapEventPage &page, const QString &text) override;

private:
    bool Numbering() const;
    void StoreFavourite(const QString &lat, const QString &lon, const QString &name,
                        const QString &dummyNumber);
    void MarkerPlaced(const QString &value, bool home);
    bool WriteFavourites(const QString &text);
    void CopyPosition(const QString &argument);
    void StreetViewFullScreen(const QString &argument);
    void PrintMap();
    void PrintMapWithoutMarkers();
    // The document of the tab number, while it is open.
    TFormMaps *PrintTab(int tab) const;
    // Waits until ready holds for the tab's document (false when the tab
    // closed or printWaitMs ran out).
    bool WaitForPrintTab(int tab, const std::function<bool(TFormMaps &)> &ready);
    // The picture of the tab's map without its controls, for the print window.
    bool PreparePrintBuffer(int tab);

    FormVexaState &vexa_;
    Services &svc_;
};
