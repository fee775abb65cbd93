#pragma once
// The events of the main window's visible point list (FormVexa.ListView1), as
// plain logic over the main-window state: selection (copied into the
// document's lists, sent to the map page after a short delay), the per-point
// controls beside the list, the in-place rename, reordering and dropping
// favourites, tool tips and keys. The window binds its list widget to these.
//
// Re-entry marks: FormVexa.ListView1.Tag 1 while the list is refilled, 2 after
// the selection timer sent a selection to the page, 3 while the program
// selects rows that are not sent; the document window's lblBrowserTag.Tag 1
// when its page gets no selection commands, 2 when the next delayed
// selection is not sent.

#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// How often the selection timer offers "selectWP_" to a page that does not
// take it before it gives up.
inline constexpr int kSelectTries = 5;

// A row of the visible list was selected or deselected (its Selected state
// in FormVexa.ListView1 is already set).
void ListView1SelectItem(FormVexaState &FormVexa, Services &services, int row, bool selected);
// TimerSelect, 500 ms after the last selection change.
void TimerSelectTimer(FormVexaState &FormVexa, Services &services);
// A click on the list.
void ListView1Click(FormVexaState &FormVexa, Services &services);
// The per-point controls for a row (-1: the list's item index): leg toggles,
// marks, coordinates and the telephone label.
void Knoppen_Weergeven(FormVexaState &FormVexa, Services &services, int index);

// --- In-place rename
// An edit-start event for the selected row. The first one (hereEditing 0)
// puts the caption without its number into lblEditCaption, starts Timer_Edit
// for the row and refuses; the second allows the edit. Returns whether the
// editor may open.
bool ListView1Editing(FormVexaState &FormVexa, Services &services, int row);
// The edit ended with text for the row.
void ListView1Edited(FormVexaState &FormVexa, Services &services, int row, const QString &text);
// The housekeeping tick's parts of the rename. An editor closed without an
// accepted edit (listsEditing false: neither list has an editor open) ends
// the edit, gives the Waypoint menu its shortcuts back and puts the caption
// back.
void EndInPlaceEditOnTick(FormVexaState &FormVexa, Services &services, bool listsEditing);
// A finished rename writes its caption into the row.
void WriteBackRenameOnTick(FormVexaState &FormVexa);
// Both, in the tick's order.
void PointListEditTick(FormVexaState &FormVexa, Services &services, bool listsEditing);

// --- Drag and drop
// Favourites dropped on the list: favouriteRows are rows of the hidden
// favourites data (FormVexa.ListView3) in list order, names their names as the
// favourites list shows them; target the row under the drop point, -1 below
// the last row. False when nothing was dropped.
bool DropFavourites(FormVexaState &FormVexa, Services &services, const QList<int> &favouriteRows,
                    const QStringList &names, int target);
// The selected rows dragged onto row target (-1: below the last row). Rows
// dragged upwards land before the target, rows dragged below the first of
// them land after it, all in list order; each row keeps its line, name, note
// and sound, and the moved rows stay selected.
bool MoveSelectedRows(FormVexaState &FormVexa, Services &services, int target);
// The types after a drop: skipped points lose their skip and swaps, other
// points keep their swaps; a last point that is no destination becomes one.
void FixTypesAfterDrop(FormVexaState &FormVexa);

// --- Tips and keys
// The tool tip of a row: its note for the document kinds that keep notes.
QString ListView1InfoTip(const FormVexaState &FormVexa, int row);
// Whether a key (Delete, F2) may act on the selected rows now.
bool PointKeysAllowed(const FormVexaState &FormVexa);
// Whether a typed character opens the search box (type-to-search).
bool TypeToSearchAllowed(const FormVexaState &FormVexa, bool listPanelUsable, bool altOrCtrl, bool editing,
                         const QString &text);

// --- The list's pop-up menu and the main-window extras
// The name detail items (0 street name, 1 street first, 2 house number first,
// 3 city or village): nothing when it is checked already, else the setting
// and the current page's "namedetails". checked: the item's check state
// before the click. Returns whether anything changed.
bool ChooseNameDetail(FormVexaState &FormVexa, Services &services, int detail, bool checked);
// "Simple tabs": writes the opposite of the check mark, says that a restart
// is needed; returns the new check mark.
bool ToggleSimpleTabs(bool checked);
// The drop-window toggle; whether it is down afterwards (a drop window that
// does not exist leaves it up and changes nothing).
bool DragDropToggle(FormVexaState &FormVexa, Services &services, bool down);
// The donation button: the website base + "donate/". The web-shop button:
// the shop of the language.
void OpenDonationPage(FormVexaState &FormVexa, Services &services);
void OpenWebShop(Services &services);
