#pragma once
// The row primitives of the current document. A document's points stand in
// aligned lists: the visible point list of the main window (FormVexa.ListView1)
// and the document's names (ListView2), lines (ListView1), notes
// (ListViewNotes) and, while in use, sounds (ListViewSounds). Every
// insertion, removal, exchange, rename and renumbering goes through these, so
// row i of every list stays point i.
//
// Edits that reorder the rows or change their set strip the number prefixes
// first and number again afterwards: keep the numbering mode, set
// AutoNumbering.Tag to 0, DoAutoNumbering(forced), change the rows, restore
// the Tag, DoAutoNumbering(forced).
//
// A place outside the lists is refused (false) and changes nothing.

#include "PointLine.h"

#include <QString>

struct FormVexaState;
class TFormMaps;
class Services;

// The separator between a point line and its note in a point block.
inline constexpr char16_t kNoteSeparator[] = u"$^$^$";

// Inserts one point before row PlekInLijst (-1 or the row count append).
// Naam is the display name; Tekst the point line, perhaps followed by "$^$^$"
// and the note. The new row becomes the item index and the focused row; its
// selected state is select. False, with nothing added, without a current
// document, for a place outside the lists or for a Tekst that is no point
// line.
bool AddThisItem(FormVexaState &FormVexa, int PlekInLijst, const QString &Naam, const QString &Tekst,
                 bool select);

// Deletes one row from every list (from the sounds list when it has that
// row). Selection and modified flags are the caller's.
bool RemoveThisItem(FormVexaState &FormVexa, int PlekInLijst);

// Exchanges two rows (callers pass L2 = L1 + 1). The point landing in L1
// becomes a waypoint, the one landing in L2 a destination when L2 is the last
// row and a waypoint otherwise, and every line of the document loses its
// skip and swap flags; selection and focus go with the points.
bool ListViewExchange(FormVexaState &FormVexa, int L1, int L2);

// Renames the point in row Locatie; returns the new display name (with the
// position number in front when AutoNum is 1). The line keeps its
// coordinates and type; in a POI list the telephone number of the phone
// label (Label10, "+" and the number) follows the name after ">".
QString NaamWijzigen(FormVexaState &FormVexa, int Locatie, const QString &Naam, int AutoNum);

// The number prefix of row i: i + 1 and a blank.
QString NumberPrefix(int row);

// Brings the number prefixes of the current document in line with the
// numbering mode (AutoNumbering.Tag: 0 off, 1 routes, 2 routes and POI lists);
// mode 0 strips them only when forced. Unless fileIsOpening, the active tab is
// shown again afterwards (ActivateTab).
void DoAutoNumbering(FormVexaState &FormVexa, Services &services, bool Forceren, bool fileIsOpening);

// Numbers (forced) the document of every tab; the active one last.
void AutoNumberingToAll(FormVexaState &FormVexa, Services &services);
