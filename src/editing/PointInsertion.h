#pragma once
// Adding a block of points to the current document: where it goes (the
// settings Options/InsertOrAdd, AskList, WhereToAdd and AddAfterSelected, or
// the list question TFormLijstVraag), the insertion of many rows at once, and
// the shared insertion of the document's transfer list (ListBox3), which the
// points picked from a file and the typed locations go through.

#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class TFormMaps;
class Services;

// One row to insert: its display name, point line, note and list icon.
struct TNewPointRow
{
    QString name;
    QString line;
    QString note;
    int icon = 0;
};

// Inserts the rows before row `at` of the document's lists (-1 or the row
// count: after the last row) in one pass per list, the sounds list included
// while the document carries sounds (an empty sound a row). Each new row has
// the selected state `select`; other rows keep theirs. False, with nothing
// changed, when the lists are not aligned or `at` lies outside them.
bool InsertPointRows(FormVexaState &FormVexa, TFormMaps &form, int at, const QList<TNewPointRow> &rows,
                     bool select);

// The visible list takes the document's names again (after the numbering
// changed them); icons and selection stay.
void ShowDocumentNames(FormVexaState &FormVexa, const TFormMaps &form);

// The settings' place for added points: whereToAdd 1 the top, 3 below the
// selection (afterSelected 1: below the last selected row, other values below
// the first; nothing selected: the top), any other value the end. Returns a
// row index of the visible list.
int InsertPlace(const FormVexaState &FormVexa, int whereToAdd, int afterSelected);

// Shows the list question TFormLijstVraag with LijstImporteren.Tag set to
// `tag` (10: without its reverse-order box); true when it was answered with
// OK (the Tag then holds 1 or 2, and Options/WhereToAddNow and
// AddAfterSelectedNow the answer).
bool AskListQuestion(FormVexaState &FormVexa, int tag);

// The place of the points of the transfer list: -1 appends (InsertOrAdd not
// 1); otherwise as the settings or the list question say. The question is
// asked when AskList is 1, the visible list is not empty and two or more
// points come. False when the question was cancelled.
bool TransferListPlace(FormVexaState &FormVexa, int count, int *place);

// The shared insertion of the document's transfer list (ListBox3): every
// line goes in at the chosen place in order, selected; at the end of the list
// the old last point becomes a waypoint and the new last point a destination
// (swap flags kept, skip dropped). iconFromLine: the rows show their line's
// kind (points from a file), else icon 0 (typed locations). The page gets
// the points through "frmFromFile" and "fromfile". False when nothing was
// added (empty list, no document, the question cancelled).
bool InsertTransferList(FormVexaState &FormVexa, Services &services, bool iconFromLine);
