#pragma once
// The point clipboard: cut, copy and paste of points between documents and
// between running instances. The system clipboard carries only a marker of
// the private type kPointClipboardType ("Vexa Content" and a zero byte); the
// points themselves lie in the block file "{CLP}TMP.VXA" of the data folder,
// which every instance shares.
//
// The point block: the marker "****KRUX-WayPoint****", then for each point
// CR LF, its point line, "$^$^$" and its note, and a final CR LF. The file
// holds it as UTF-8 and is replaced atomically (mode 0600), so an instance
// that pastes while another copies reads the old block or the new one.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// The private clipboard type and its marker bytes (13, the zero included).
inline constexpr char kPointClipboardType[] = "application/x-vexa";
inline constexpr char kPointClipboardMarker[] = "Vexa Content";
inline constexpr char16_t kPointBlockMarker[] = u"****KRUX-WayPoint****";
inline constexpr char16_t kClipboardFileName[] = u"{CLP}TMP.VXA";

// The block file in the data folder.
QString ClipboardFilePath();

// The line of a copied row. Numbering mode 0, and mode 1 in ".ov2" and ".gpi"
// documents, keep it; otherwise its name loses everything up to its first
// blank (the number prefix; a name without a blank stays whole).
QString LineForPointBlock(const QString &line, int numberingMode, const QString &extension);
// The block of the lines (each a point line, "$^$^$" and its note).
QString MakePointBlock(const QStringList &linesWithNotes);
// The paste list of a block: one "line$^$^$note*^*^*name" a point, in block
// order. Reading ends at a line that is no point line (fewer than four
// fields). False, with no entries, when the text does not start with the
// marker or holds no CR.
bool ReadPointBlock(const QString &text, QStringList *entries);

// Writes RichEdit1 to the block file, then puts the marker on the clipboard,
// replacing what it held. False when the file could not be written (the
// clipboard is left alone then).
bool ToClipboard(FormVexaState &FormVexa);
// Loads the block file into RichEdit1 when it exists.
void FromClipboard(FormVexaState &FormVexa);
// The clipboard holds the marker type (CF_VEXA, else kPointClipboardType).
bool ClipboardHoldsPoints(const FormVexaState &FormVexa);

// Copy: the selected rows as a block on the clipboard. False without a
// document or a selection.
bool CopyPoints(FormVexaState &FormVexa, Services &services);
// Cut: copy, then remove the selected rows (snapshot UNDO_DELETE, no
// question); a new last waypoint becomes a destination of its kind.
bool CutPoints(FormVexaState &FormVexa, Services &services);
// Paste: the points of the clipboard's block at the place the settings (or
// the list question) choose. False when nothing was pasted.
bool PastePoints(FormVexaState &FormVexa, Services &services);
// The paste of a block text (PastePoints after the clipboard test).
bool PastePointBlock(FormVexaState &FormVexa, Services &services, const QString &block);
