#pragma once
// The events of the current document's map page that the page event pump
// hands on: the edit records and list requests, the favourites and home/work
// markers, and the print, street-view, sound, hotel, tip and search requests.
// The pump reads each field (and the fields that come with it), clears what
// its rules clear, checks the row indexes against the document and then calls
// the handler here; a handler answers the page through MapEventPage.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

// The current document's page during one pump tick. Each access checks again
// that a document is current and not closing, and ends the tick otherwise.
class MapEventPage
{
public:
    virtual ~MapEventPage() = default;
    virtual QString Read(const QString &field) = 0;
    virtual void Write(const QString &field, const QString &text) = 0;
};

class ServicesMapEvents : public ServiceCalls
{
public:
    ~ServicesMapEvents() override;

    // --- "savedata": records already sorted by the pump (see
    // ClassifySaveData); the field is cleared.
    // A point edit or favourite record; its row index fits the document for
    // the actions that name a row.
    virtual void EditRecord(MapEventPage &, const QString &text) { record("EditRecord", text); }
    // "0|7|" and the row to select: the whole list is in "savelist".
    virtual void WholeListRecord(MapEventPage &, const QString &text)
    {
        record("WholeListRecord", text);
    }
    // "0|" and one of the codes 19, 24, 16, 6, 8, 23, 22, 20 (code 20's row
    // index fits the document).
    virtual void CommandRecord(MapEventPage &, const QString &text) { record("CommandRecord", text); }

    // --- List requests (the row index fits the document).
    virtual void StartRemoving(MapEventPage &) { record("StartRemoving"); }
    // The rename dialog for the row; false when it was cancelled (the tick
    // then ends).
    virtual bool StartRenaming(MapEventPage &, int row, const QString &name)
    {
        record("StartRenaming", row, name);
        return true;
    }
    virtual void SelectThisWP(MapEventPage &, int row, const QString &rest)
    {
        record("SelectThisWP", row, rest);
    }
    // A marker clicked, or the page's echo of the list's selection; row -1
    // when the value names no row of the document.
    virtual void SelWaypoint(MapEventPage &, int row) { record("SelWaypoint", row); }
    virtual void PrepSelWaypoint(MapEventPage &, int row) { record("PrepSelWaypoint", row); }

    // --- Favourites, home and work.
    virtual void AddToFavs(MapEventPage &, const QString &value) { record("AddToFavs", value); }
    virtual void AddToGooglePOIs(MapEventPage &, const QString &value) { record("AddToGooglePOIs", value); }
    // The favourite's row in the favourites list (a whole number, not yet
    // checked against that list).
    virtual void SelFavorite(MapEventPage &, int row) { record("SelFavorite", row); }
    // A new favourite at the position with the name the user gave on the page.
    virtual void NewVexaFavorite(MapEventPage &, const QString &position, const QString &name)
    {
        record("NewVexaFavorite", position, name);
    }
    virtual void HomeIconPos(MapEventPage &, const QString &value) { record("HomeIconPos", value); }
    virtual void WorkIconPos(MapEventPage &, const QString &value) { record("WorkIconPos", value); }
    virtual void HideHomeOrWork(MapEventPage &, const QString &value) { record("HideHomeOrWork", value); }
    virtual void RemoveHomeOrWork(MapEventPage &, const QString &value) { record("RemoveHomeOrWork", value); }

    // --- Print, street view, hotel, tip and search requests.
    virtual void StreetView1(MapEventPage &, const QString &position) { record("StreetView1", position); }
    // value "1": the page is in new-tip mode (nothing cleared); "2": a place
    // was clicked in that mode, at position (both fields cleared).
    virtual void PrepNewTip(MapEventPage &, const QString &value, const QString &position)
    {
        record("PrepNewTip", value, position);
    }
    // The hit list (the field and "searchaction" cleared). The results
    // window may fill "searchaction" while it is open; the handler reads it
    // afterwards.
    virtual void SearchResults(MapEventPage &, const QString &hits) { record("SearchResults", hits); }
    virtual void HotelBookSite(MapEventPage &, const QString &address) { record("HotelBookSite", address); }
    virtual void RecommendTip(MapEventPage &, const QString &tip, const QString &title, const QString &label)
    {
        record("RecommendTip", tip, title, label);
    }
    virtual void MyHotel(MapEventPage &, const QString &hotel) { record("MyHotel", hotel); }
    virtual void BookMyHotel(MapEventPage &, const QString &position, const QString &name)
    {
        record("BookMyHotel", position, name);
    }
    virtual void FindVexaTip(MapEventPage &, const QString &position) { record("FindVexaTip", position); }
};
