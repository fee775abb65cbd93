#pragma once
// Point edits made on the map page: the edit records of "savedata" (a point
// moved, renamed, re-typed, added, inserted, removed, made the destination),
// the whole-list record, and the page's requests to remove, rename and select
// points. Each applies to the current document's rows as the list editing
// would: one undo snapshot first, numbering stripped and restored around
// edits that change names or the set of rows, the document marked modified
// and its derived texts dropped.

#include "ServicesMapEvents.h"

#include <QString>

#include <optional>

struct FormVexaState;
class Services;

// One edit record, read: the name trimmed of a trailing LF and then CR,
// its character references decoded and line breaks made blanks; the
// coordinates in 1/100000 degree where they convert (as sent otherwise), a
// longitude beyond 180 degrees taken back to the same meridian within them.
struct TEditRecord
{
    int index = -1;
    int action = -1;
    QString lon, lat, name, type;
};

// The record read from a "savedata" value; nothing for a value without a
// closing "|", with index -1 (also when malformed) or action 0.
std::optional<TEditRecord> ReadEditRecord(const QString &value);

// The favourite whose index the page left in "mySelectedFav" gives the note
// of the new point: the fourth part of a favourite line of five parts.
QString FavouriteNote(const FormVexaState &FormVexa, const QString &selectedFav);

class MapEditEvents : public ServicesMapEvents
{
public:
    MapEditEvents(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    void EditRecord(MapEventPage &page, const QString &text) override;
    void WholeListRecord(MapEventPage &page, const QString &text) override;
    void StartRemoving(MapEventPage &page) override;
    bool StartRenaming(MapEventPage &page, int row, const QString &name) override;
    void SelectThisWP(MapEventPage &page, int row, const QString &rest) override;
    void SelWaypoint(MapEventPage &page, int row) override;
    void PrepSelWaypoint(MapEventPage &page, int row) override;

protected:
    // The favourite records (actions 11, 12 and 26).
    virtual void FavouriteRecord(MapEventPage &, const TEditRecord &record)
    {
        this->record("FavouriteRecord", record.action, record.index);
    }

private:
    template <class Edit> void RenumberAround(Edit edit);
    bool Numbering() const;
    void Moved(MapEventPage &page, const TEditRecord &r);
    void Renamed(const TEditRecord &r);
    void KindChanged(MapEventPage &page, const TEditRecord &r, bool nameAsSent);
    void MadeDestination();
    void Deleted(const TEditRecord &r);
    void Added(MapEventPage &page, const TEditRecord &r);
    void Inserted(MapEventPage &page, const TEditRecord &r);
    void NoteFromFavourite(MapEventPage &page, int row);
    void Changed();
    void SetIcon(int row, int icon);
    void ReplaceLine(int row, const QString &line);

    FormVexaState &state_;
    Services &services_;
};
