#pragma once
// The small editors around the main window's visible point list, as plain
// logic over the main-window state: the search box above the list (Edit1,
// the search-from-the-left toggle SpeedButton22, the arrows UpDown2), the
// phone field of a POI (Edit2 beside Label10), the coordinate panels' switch
// between decimal degrees and degrees, minutes and seconds, and the
// alphabetical sort of a POI list. The window binds its widgets to these and
// shows what they leave in the state; focus and scrolling are the window's.

#include <QString>

struct FormVexaState;
class Services;

// --- Search box
// Whether a row caption matches the search text (both lower case). fromLeft:
// the candidate must begin with the text, else contain it; afterNumber: the
// candidate is the part after the caption's first blank (the name without
// its position number). An empty text matches nothing.
bool SearchCaptionMatches(const QString &caption, const QString &text, bool fromLeft, bool afterNumber);
// Whether a search from the left skips the position number for this
// numbering mode (AutoNumbering.Tag) and document extension: mode 2 always,
// mode 1 except for ".ov2" and ".gpi" documents.
bool SearchSkipsNumber(int numberingMode, const QString &extension);

// Edit1Change: nothing while Edit1.Tag is 1 or the list is empty. Otherwise
// clears the selection of the visible list and the document's lists (the
// document's remembered row becomes -1) and selects the first row whose
// caption matches Edit1's text. Returns that row, -1 for none (the window
// scrolls it to the top).
int SearchInList(FormVexaState &FormVexa, Services &services);
// UpDown2: the next match below (down) or the previous one above the current
// row; the current row is deselected and the match selected. Returns the
// match, -1 when there is none (nothing changes then).
int SearchNextInList(FormVexaState &FormVexa, Services &services, bool down);
// M_Waypoint_SearchInListClick: opens the box (one empty search, which
// clears the selection) or closes it; needs an open tab and a usable list
// panel. Returns whether the box is open afterwards (Edit1 takes the focus).
bool ToggleSearchBox(FormVexaState &FormVexa, Services &services);
// SpeedButton22Click: stores Options/SearchFromLeft and searches again.
// Returns the row SearchInList found.
int SearchFromLeftToggled(FormVexaState &FormVexa, Services &services, bool down);
// Entering the box: the Waypoint menu's shortcuts go to the box.
void SearchBoxEntered(Services &services);
// Enter or Esc in the box: the list takes the focus, the box closes.
void SearchBoxKey(FormVexaState &FormVexa, Services &services);
// Leaving the box: it closes, the shortcuts come back and the last selected
// row becomes the current row.
void SearchBoxLeft(FormVexaState &FormVexa, Services &services);

// --- Phone field
// The name field with the telephone number number: appended after ">" (or
// replacing what follows the first ">"); an empty number removes the first
// ">" and all after it.
QString NameWithPhone(const QString &name, const QString &number);
// PhoneButtonClick: with the field hidden and exactly one row selected it
// opens the field with Label10's number (true: Edit2 takes the focus); with
// the field shown it commits.
bool PhoneButtonClick(FormVexaState &FormVexa, Services &services);
// Enter in Edit2: Label10 shows the number, the list takes the focus, the
// field closes and NewPhoneNumber runs.
void PhoneCommit(FormVexaState &FormVexa, Services &services);
// Esc or leaving Edit2: the field closes without storing.
void PhoneCancel(FormVexaState &FormVexa);
// Stores Edit2's number in the selected row's line. Nothing when the line
// stays the same; otherwise an undo snapshot, the document modified, and
// "renamephone_" + row + "_" + number to the page. Returns whether the line
// changed.
bool NewPhoneNumber(FormVexaState &FormVexa, Services &services);

// --- Coordinate panels
// PanelLatMouseUp: the right button with exactly one row selected switches
// between decimal degrees and degrees, minutes and seconds (PanelLat.Tag,
// the panels' images, Options/DisplayDMS and the page's "DMS") and closes the
// map's marker pop-up; the left button opens the coordinate editor.
void PanelLatMouseUp(FormVexaState &FormVexa, Services &services, bool rightButton);

// --- Sort
// SortPOIs: sorts the current document's points alphabetically by name,
// then type, then position, in the user's locale; each point keeps its
// note and sound. Takes an undo snapshot, marks the document changed and
// repaints the page.
void SortPOIs(FormVexaState &FormVexa, Services &services);
