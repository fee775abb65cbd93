#pragma once
// The undo state of one document: its snapshots and the positions that undo
// and redo move between. The main window keeps one per tab.

#include <QList>
#include <QString>
#include <QStringList>

// Actions an undo snapshot is taken for. UNDO_ITSELF is the state an undo
// leaves, recorded by the undo itself; UNDO_KIND (a conversion between route
// and POI list) restores everything but the lists and the selection;
// UNDO_SELECT restores the selection only and no edit records it.
inline constexpr int UNDO_ITSELF = -1;
inline constexpr int UNDO_ADD = 1;
inline constexpr int UNDO_RENAME = 2;
inline constexpr int UNDO_DELETE = 3;
inline constexpr int UNDO_KIND = 4;
inline constexpr int UNDO_SELECT = 5;

// The number of ordinary snapshots a tab keeps; the oldest go first.
inline constexpr int kUndoSnapshots = 10;

// One snapshot of a document; the arrays have one element per row of the
// visible point list, row i of each belonging together.
struct TUndoData
{
    int action = 0;
    QStringList list1;     // point lines
    QStringList list2;     // names
    QStringList listnotes; // notes
    QStringList listsound; // sounds; empty when the document had none
    QList<int> imageindex;
    QList<bool> selection;
    int itemindex = -1;      // focused row, -1 for none
    QString kind;            // the document's extension
    QString tracks;          // track text
    QString elevationtracks; // elevation data of the track
    QString elevationpoints; // elevation data of the points
    int calculated = 0;      // the document window's calculation mark
    QString lat, lon, zoom;  // map centre and zoom as the page gave them; "0" without a page
    QString routenotes;
    // The document's path without its extension ("" unnamed) and its tab's
    // caption: a change of kind takes them, its undo gives them back.
    QString fileName, tabCaption;
};

struct TUndoActions
{
    int index = 0;
    QList<TUndoData> Data;  // oldest first
    int UndoCount = 0;      // always Data's length
    int UndoPos = 0;        // the next undo restores Data[UndoPos - 1]
    int CanRedoTotHier = 0; // redo is possible while UndoPos is below this
};
