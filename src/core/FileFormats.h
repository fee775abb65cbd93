#pragma once
// The file formats of the route files, one row each: the ending, the entry
// each file dialog gives it, and what the opening and saving roads must know
// about it. The endings the program opens, every dialog filter, the endings a
// save recognises, the endings a reset keeps and the names a format can hold
// are all made from this one table (FileFormats.cpp); the reader and the
// writer of a row are found by the same ending in the route files
// (src/formats/core/FormatCode.cpp).
//
// The table lives in the foundation because the add-from-file command, the
// tracks display, the main window's reset and the name checks need its
// endings and labels but may not link the route files; the code that reads
// and writes stays in src/formats/core.

#include "NameCharacters.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>

// The file dialogs that list formats.
enum class FileDialogKind {
    Open,      // File > Open
    AddPoints, // the points' "From file" command
    AddRoutes, // the tracks display's add button
    Save,      // Save as: one entry per writer, the entry's index the writer
    Import,    // File > Import: the formats of other programs
};

// Bits of FileFormat::listed and FileFormat::grouped.
enum FileDialogBit : unsigned {
    InOpen = 1u << int(FileDialogKind::Open),
    InAddPoints = 1u << int(FileDialogKind::AddPoints),
    InAddRoutes = 1u << int(FileDialogKind::AddRoutes),
    InSave = 1u << int(FileDialogKind::Save),
};

struct FileFormat
{
    // The ending as a tab records it, lower case.
    const char *ending;
    // Its own entry in the dialogs of `listed`.
    const char *label = nullptr;
    unsigned listed = 0;
    // The entry of the formats of one program ("Google Earth Files"), shown
    // before the first of them in Open and the two add dialogs when the
    // dialog lists more than one file pattern of the group; `grouped` names
    // the dialogs where the format is in the group's entry only.
    const char *group = nullptr;
    unsigned grouped = 0;
    // Its entries in File > Import (a file may belong to two programs).
    std::array<const char *, 2> importAs = {};
    // The ending of the file written, when the recorded ending is none of a
    // real file (".rt3", the Navigon route, is written as ".rte").
    const char *writtenAs = nullptr;
    // Opened (a reader is in the route files' FormatCode table) and written
    // (a writer there; listed in Save as).
    bool readable = false;
    bool writable = false;
    // The file becomes a new, unnamed document instead of keeping its name.
    bool imported = false;
    // The document read is a route of a navigator with a point limit: its
    // size is checked once the tab shows.
    bool sizeLimited = false;
    // A reset of the data folder keeps the files of this ending.
    bool keptByReset = false;
    // Read and written by the further formats (src/formats/more) through
    // ServicesFormats, whose writers may not be built yet.
    bool further = false;
    // Its files are lists of points of interest, not routes (a GPX file is
    // one when its document holds waypoints, see IsFileOfPOI).
    bool poi = false;
    // A file of this ending that reaches the program from outside (a page's
    // link, a download, a copy in the temporary folder or the web cache) is
    // one of its route or POI files: it is taken over and opened as such.
    bool takenOver = false;
    // The names its files hold (an itinerary's follow a setting, see
    // NameCharactersOf).
    NameCharacters names = NameCharacters::Any;
    // Its files keep a name only up to its first ">": the reader takes the
    // rest for a phone number (POI files) or the writer leaves it out. A
    // name a route shows whole ("A > B", read from GPX) reads otherwise.
    bool cutAtPhoneMark = false;
};

// The rows, in the order of the Save-as entries.
std::span<const FileFormat> FileFormats();

// The row of an ending as a tab records it (lower case); nullptr for none.
const FileFormat *FileFormatOf(const QString &ending);

// The row of an ending the table holds, named by the program's own code
// (".gpi"); a name the table lacks is a fault of the program and stops it.
const FileFormat &FileFormatRow(const char *ending);

// The ending of the files of a row: ".rte" for the Navigon route recorded
// as ".rt3" (writtenAs), else the row's own.
QString WrittenEnding(const FileFormat &format);

// The row of a table keyed by `const char *ending` (this one, the route
// files' readers and writers) that has the ending; nullptr for none.
template <typename Row> const Row *RowOfEnding(std::span<const Row> rows, const QString &ending)
{
    for (const Row &row : rows) {
        if (ending == QLatin1StringView(row.ending))
            return &row;
    }
    return nullptr;
}

// A file name (or a path) cut into its name without the ending and its
// ending, as written (any case).
struct FileNameParts
{
    QString base; // a path keeps its folder
    QString ending;
};

// The one place a file name is cut at its ending: the ending is the longest
// ending of a row of formats (its recorded or its written one) the file name
// ends in, any case, however long (".freshroute") and with however many dots
// (".tar.gz"); a file name of no row's ending is cut at its last "."; no dot,
// no ending. The rows are a parameter so a test can add one.
FileNameParts SplitFileName(const QString &name, std::span<const FileFormat> formats = FileFormats());

// The ending of a file name as the program tells file types apart, lower
// case: the ending of a row of the table (SplitFileName), else the last four
// characters, lower-cased.
QString OpenableEnding(const QString &Naam);

// True when the file name's ending is one the program opens.
bool GeldigBestandsType(const QString &Naam);

// True for the endings whose files become a new, unnamed document.
bool IsImportedType(const QString &ending);

// The filter of a file dialog as the file dialog seam takes it
// ("label|patterns|label|patterns...").
QString FileDialogFilter(FileDialogKind kind);

// The endings of the Save-as entries in index order (entry i + 1 is ending
// i), each as the tab records it.
QStringList SaveEndings();

// The Save-as entry that writes a file of this name (its ending as the tab
// records it) when the entry `chosen` (from 1) is chosen in the dialog: the
// chosen entry when the name ends in the ending of the files it writes
// (any case), else the entry whose files end so, so a name ending in ".gpx"
// is written as GPX whatever is chosen and ".rte" is an OziExplorer route
// unless the Navigon route is chosen; empty when no entry writes files of
// the name's ending ("Rit 12.06", "notes.txt").
QString SaveEndingOfName(const QString &name, int chosen);

// The endings of the files a reset of the data folder keeps.
QStringList EndingsKeptByReset();

// --- Questions asked of an ending (lower case, with its dot) by the rules
// that tell kinds of files apart; each is a column of the table, so a new
// row answers them all.

// The files of the ending are lists of points of interest (the column poi;
// a GPX document is one by its content, see IsFileOfPOI).
bool IsPoiEnding(const QString &ending);

// A file of the ending that reaches the program from outside is a route or
// POI file it takes over (the column takenOver).
bool IsRouteOrPoiFileEnding(const QString &ending);

// Rules meant to differ from the table's columns, named beside it:

// The POI lists of the navigators and of the program (".vxp", ".ov2",
// ".gpi"): the POI files the POI display shows as overlays and the favourites
// read. Every POI format but the CSV list.
bool IsPoiListEnding(const QString &ending);

// The navigators' own POI files (".ov2", ".gpi"), whose names the automatic
// numbering leaves alone in its mode 1: the search box and the paste match
// and take their names whole.
bool KeepsNamesUnnumbered(const QString &ending);

// The POI lists whose icon is the TomTom bitmap beside the file (".ov2",
// ".vxp"): an icon read from there is held to the navigator's size.
bool HasNavigatorSizedIcon(const QString &ending);
