#pragma once
// The files everything the maps draw besides the open document lives in, all
// under the data folder (PadDocCaption), and the one safe way to unpack the
// archives the data server sends for them:
//
//   DPTracks/<name>.txt       itinerary overlays (permanent routes)
//   DPPois/<name>.txt         POI overlays, DPPois/<name>/ their copy and icon
//   DPPois.vxa, DPPois2.vxa   the user's and the server's POI overlays that are on
//   DPPois/TIM/               a tourist-information set's POI overlays, with
//                             their own DPPois.vxa
//   Tip/read.txt, Tip/<kind>/read.txt, Tip/<kind>/<tip>.txt   the tips
//   M_VexaOVL.vxa             the data server's overlay list
//
// Every reader and writer of these files goes through here. Readers accept
// damaged input (anything a user or a server may have left) and skip what
// they cannot use; writers replace a file only by a complete new one.
// The files are OverlayFiles.cpp's; the archives, the record of what was
// unpacked from them and the data server's share are OverlayArchives.cpp's.

#include "ZipArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// --- Places. Each ends in "/" where it is a folder.
QString OverlayTracksFolder();  // PadDocCaption + "DPTracks/"
QString OverlayPoisFolder();    // PadDocCaption + "DPPois/"
QString UserPoiOverlayList();   // PadDocCaption + "DPPois.vxa"
QString ServerPoiOverlayList(); // PadDocCaption + "DPPois2.vxa"
QString TipFolder();            // PadDocCaption + "Tip/"

// Overlay names become file and folder names as they stand: a name is usable
// only when it is one plain file name (IsSafeEntryName), with or without
// ".txt". The path functions below give an empty text for any other name.
bool IsUsableOverlayName(const QString &name);

// --- Itinerary overlays (DPTracks/<name>.txt)
//
// UTF-8 with a byte-order mark, CR LF between lines, none after the last:
//   "+++++" / the points, each "lat*lng|" / the display name / "+_+_+end"

// What a file name (without ".txt") says the itinerary is; the test is on the
// start of the name only, letter case ignored.
enum class OverlayTrackKind {
    Own,        // the user's own itineraries
    Prohibited, // "Sperrung…": prohibited roads
    Closed,     // "ClosedRoads…": closed roads
    Video,      // "[VR] …": routes with a video
    AlpinePass, // "AP - …": alpine passes
};
OverlayTrackKind OverlayTrackKindOf(const QString &name);
// Listed in the user's itinerary list: own itineraries and alpine passes.
bool IsListedOverlayTrack(const QString &name);

struct OverlayTrack
{
    QString name;   // line 3, the display name
    QString points; // line 2 as written: "lat*lng|" a point, digits kept
};

struct OverlayPoint
{
    double lat = 0, lng = 0;
};

// Whole 1e-5 degrees as decimal degrees with exactly five decimals and "."
// (5 degrees is "5.00000").
QString DegreesFromE5(qint32 e5);
// One point of a points line from whole 1e-5 degrees: "52.37403*4.88969|".
QString OverlayPointFromE5(qint32 latE5, qint32 lngE5);
// The points of a points line; pairs that are no two numbers are skipped.
QList<OverlayPoint> OverlayTrackPoints(const QString &points);

QString OverlayTrackFile(const QString &name); // DPTracks/<name>.txt
// The bytes of the file. Line breaks inside the name become blanks.
QByteArray OverlayTrackBytes(const OverlayTrack &track);
// Writes DPTracks/<fileName>.txt (the folder made when missing); false when
// the name is unusable or the file could not be written (an old file stays).
bool WriteOverlayTrack(const QString &fileName, const OverlayTrack &track);
// Nothing when the bytes are no itinerary overlay (first line not "+++++", or
// fewer than three lines).
std::optional<OverlayTrack> ParseOverlayTrack(const QByteArray &bytes);
// Nothing also for a missing, unreadable or oversized file.
std::optional<OverlayTrack> ReadOverlayTrack(const QString &path);
// The "*.txt" files of DPTracks/ (made when missing) without their ending, in
// name order, letter case ignored.
QStringList OverlayTrackNames();

// --- POI overlays (DPPois/<name>.txt and DPPois/<name>/)
//
// UTF-8 with a byte-order mark, CR LF between lines, none after the last:
//   "*****<name>" / one "lat|lng|name|" a POI / "*_*_*end"

struct PoiOverlayEntry
{
    qint32 latE5 = 0, lngE5 = 0;
    QString name;
};
struct PoiOverlay
{
    QString name;
    QList<PoiOverlayEntry> pois;
};

// A POI file's overlay name: its file name without the last four characters
// (".ov2", ".gpi", ".vxp", ".csv").
QString PoiOverlayName(const QString &poiFile);
QString PoiOverlayTextFile(const QString &name); // DPPois/<name>.txt
QString PoiOverlayFolder(const QString &name);   // DPPois/<name>/
// The bytes of the text file. A POI name cannot end its field or line early:
// its line breaks and "|" become blanks.
QByteArray PoiOverlayBytes(const PoiOverlay &overlay);
// Writes DPPois/<name>.txt (the folder made when missing).
bool WritePoiOverlay(const PoiOverlay &overlay);

// The same layout for the POI files of a tourist-information set, one level
// down in "DPPois/TIM/": the first line is "*****TIM/<name>", and the set's
// list is "DPPois/TIM/DPPois.vxa".
enum class PoiOverlayPlace { User, TouristInfo };
QString PoiOverlaysFolder(PoiOverlayPlace place); // DPPois/ or DPPois/TIM/
QString TouristInfoPoiOverlayList();              // DPPois/TIM/DPPois.vxa
QString PoiOverlayTextFile(const QString &name, PoiOverlayPlace place);
QString PoiOverlayFolder(const QString &name, PoiOverlayPlace place);
QByteArray PoiOverlayBytes(const PoiOverlay &overlay, PoiOverlayPlace place);
bool WritePoiOverlay(const PoiOverlay &overlay, PoiOverlayPlace place);
// The same for points that next gives one by one (it fills *poi and answers
// false after the last), written as they come: a POI file of many thousand
// points needs no list of them.
using PoiOverlaySource = std::function<bool(PoiOverlayEntry *poi)>;
bool WritePoiOverlay(const QString &name, PoiOverlayPlace place, const PoiOverlaySource &next);
// Nothing when the first line is no "*****<name>"; POI lines that are no two
// numbers and a name are skipped; reading stops at "*_*_*end".
std::optional<PoiOverlay> ParsePoiOverlay(const QByteArray &bytes);
std::optional<PoiOverlay> ReadPoiOverlay(const QString &path);

// --- Name lists "DPPois.vxa" and "DPPois2.vxa": one overlay name a line,
// UTF-8 with a byte-order mark, CR LF after every line; names compared
// exactly. Reading takes ANSI or UTF-8 and skips blank lines and names that
// cannot be overlay names; a missing list is empty.
QStringList ReadOverlayNameList(const QString &listFile);
bool WriteOverlayNameList(const QString &listFile, const QStringList &names);
// Appends name unless it is listed already; false when it cannot be written
// or the name is unusable.
bool AddToOverlayNameList(const QString &listFile, const QString &name);
// Drops every line of name (the overlay's files stay on disk).
bool RemoveFromOverlayNameList(const QString &listFile, const QString &name);

// --- The overlay list "M_VexaOVL.vxa" (ANSI or UTF-8)
//
// Lines up to the first line that is exactly "-----" are the head; the rest
// is the body. Entry line: flag, separator, archive name from the third
// character; removal line: ";", flag, separator, name from the fourth. The
// flag "1" means on. Every line but the separator names an archive to fetch;
// only body lines give menu items or removals.
struct OverlayListItem
{
    QString archive; // without ".vxa"
    bool on = false;
    bool removal = false;
};
struct OverlayList
{
    QStringList fetch;            // archive names in list order, each once
    QList<OverlayListItem> items; // the body
};
// Archive names that are no plain file names are left out.
OverlayList ParseOverlayList(const QStringList &lines);
OverlayList ReadOverlayList(const QString &path);
// The lines of the list file as they stand (not trimmed), the first
// Options/MaxOverlayListEntries of them (ServerLists.h); empty for a missing,
// unreadable or oversized file.
QStringList ReadOverlayListLines(const QString &path);
// The archive name (without ".vxa") a list line names: from the fourth
// character of a removal line, else from the third; empty when the line names
// none or a name that is no plain file name.
QString OverlayListArchive(const QString &line);

// --- Tips
//
// Tip/read.txt lists the kinds, Tip/<kind>/read.txt the tip names of a kind:
// ANSI, CR LF, framed by two "*****" lines. Tip/<kind>/<tip>.txt is the tip
// (UTF-8).

// A kind becomes a folder name and part of an address: letters, digits,
// blanks, "-" and "_" only, and not empty.
bool IsValidTipKind(const QString &kind);
QString TipKindsFile();                     // Tip/read.txt
QString TipKindFolder(const QString &kind); // Tip/<kind>/, empty for an invalid kind
// "*****", each name, "*****", CR LF between them.
QString TipListText(const QStringList &names);
// Writes the framed list in the ANSI code page.
bool WriteTipList(const QString &listFile, const QStringList &names);
// The names of a framed list (ANSI or UTF-8), trimmed, without blank lines and
// "*****"; a missing list is empty.
QStringList ReadTipList(const QString &listFile);
// A tip's text read as UTF-8 without a byte-order mark, every line break
// CR LF; nothing for a missing or unreadable file.
std::optional<QString> ReadTipText(const QString &path);

// --- Archives from the data server
//
// Only bare entry names (IsSafeEntryName) with an ending the archive's kind
// allows are ever looked at or written, never a link; every other entry is
// passed over without a word. Entry names are looked up without regard to
// letter case, and an extracted file appears complete or not at all.
enum class OverlayArchiveKind {
    Overlay,     // ".ov2", ".png", ".bmp", ".otl"
    Itinerary,   // ".txt"
    Tips,        // ".txt" but "read.txt", and pictures: ".png", ".jpg", ".jpeg", ".gif", ".bmp"
    TouristInfo, // every plain file name: itineraries, POI files, icons, sounds, the marker
};
bool IsAllowedArchiveEntry(OverlayArchiveKind kind, const QString &entryName);

// What an archive of a kind may hold, far beyond any real one: at most
// `entries` entries (allowed or not), allowed entries whose declared sizes add
// up to at most `totalBytes`, each within what its reader takes in
// (ArchiveEntryBound). An archive past any of these is a bomb or damaged: it
// does not open, so nothing of it is written and the copies an earlier
// archive left stay.
struct ArchiveBounds
{
    int entries;
    qint64 totalBytes;
};
ArchiveBounds ArchiveBoundsOf(OverlayArchiveKind kind);
// The largest allowed entry of that name: a tip's text 1 MB, an overlay's
// title file 4 MB, pictures 16 MB (tips 4 MB), a tourist-information set's
// marker 1 MB, anything else the kind's total.
qint64 ArchiveEntryBound(OverlayArchiveKind kind, const QString &entryName);

// The largest KML document inside a KMZ archive that is read, in bytes: the
// setting Options/MaxKmzKmlMB (default 32 MB; 1 at least). The document is
// unpacked whole and parsed in memory; the largest real ones (tracks of a
// long trip) stay far below it.
inline constexpr int kDefaultMaxKmzKmlMB = 32;
qint64 MaxKmzKmlBytes();

// --- Unpacking only what changed, within a bound a start
//
// A record in the data folder ("Unpacked.txt") keeps, for every file an
// archive entry was written to, the entry's size and checksum and the file as
// it stood then (size, time, inode). An entry whose file still stands as
// recorded is passed over, so a start whose archives did not change writes
// nothing. The same record tells whether a file made from another (a POI
// overlay from its POI file) is still the one made from it as it stands.
// Every name the record is read with (a file, the archive it came from) lies
// inside the data folder and is reached without a link
// (platform::LiesInside); a line with any other name is dropped, so nothing
// outside the data folder is ever deleted on its word.

// While one lives (the start's tip and overlay steps), what is unpacked
// together stays within Options/MaxUnpackPerStartMB (UnpackBudgetBytes): an
// archive whose changed entries no longer fit leaves them as they are at this
// start (extractAll writes none of them, extract refuses the entry). The next
// start passes over what is already unpacked and goes on with the rest.
// Nested scopes share the outer one's bound.
class StartUnpacking
{
public:
    StartUnpacking();
    ~StartUnpacking();
    StartUnpacking(const StartUnpacking &) = delete;
    StartUnpacking &operator=(const StartUnpacking &) = delete;
};
// Options/MaxUnpackPerStartMB (default 256; below 1 counts as the default)
// in bytes.
qint64 UnpackBudgetBytes();

// Whether target was made from source as source stands now and is itself as
// it was made (NoteMadeFrom); false when either is missing.
bool IsMadeFrom(const QString &target, const QString &source);
// Records that target was just made from source.
void NoteMadeFrom(const QString &target, const QString &source);
class OverlayArchive;
// The same for a file made from what an archive holds, however often the
// archive itself was fetched again.
bool IsMadeFrom(const QString &target, const OverlayArchive &source);
void NoteMadeFrom(const QString &target, const OverlayArchive &source);

// --- The data server's share of the data folder
//
// The record also tells which archive each unpacked file came from, and
// which archives in the data folder are the data server's and which of its
// lists named them (NoteServerArchive). So what a start unpacks takes the
// place of what the same archive gave before (extractAll, removeFormerFiles),
// an archive the server's list no longer names goes with everything it gave
// (RemoveServerArchive), and the archives with what they may unpack stay
// within one bound (ServerArchiveFits).

// Options/MaxServerDataMB (default 1024; below 1 counts as the default) in
// bytes: what the data server's archives and the files they may unpack take
// of the data folder together.
qint64 ServerDataBoundBytes();
// The sum of the declared sizes of every entry of the archive that is a
// plain file name: the most any kind may unpack of it. 0 for no archive.
qint64 UnpackBytesAtMost(const QString &archivePath);
// What the data server's archives in the record take now: each archive's
// size and what it may unpack, and the files unpacked from an archive the
// record does not hold as the server's. Without the archive at leaving and
// what it gave, when one is named.
qint64 ServerDataBytes(const QString &leaving = QString());
// Whether the archive (a download) fits within the bound in place of the one
// at target.
bool ServerArchiveFits(const QString &target, const QString &archive);
// Records the archive at path as the data server's; list names the list that
// named it (its file name, "M_VexaOVL.vxa"), empty when the program asks for
// it by name.
void NoteServerArchive(const QString &path, const QString &list);
// The paths of the recorded server archives the list named, in name order.
QStringList ServerArchivesOfList(const QString &list);
// Deletes the archive and every file the record says was unpacked from it
// and still stands as it was unpacked, and forgets them.
void RemoveServerArchive(const QString &path);
// Deletes the files directly in folder that an earlier version recorded as
// unpacked without naming their archive (so nothing else would ever remove
// them); an archive at hand unpacks them again when they are needed.
void RemoveFilesOfUnknownArchives(const QString &folder);

class OverlayArchive
{
public:
    explicit OverlayArchive(OverlayArchiveKind kind) : kind_(kind) {}
    // Keeps what was unpacked in the record.
    ~OverlayArchive();
    OverlayArchive(const OverlayArchive &) = delete;
    OverlayArchive &operator=(const OverlayArchive &) = delete;

    // False for a missing file, one that is no zip archive, and one past the
    // kind's bounds (ArchiveBoundsOf).
    bool open(const QString &path);
    // The allowed entries, in archive order.
    QStringList entryNames() const { return names_; }
    // The stored name of the allowed entry named name (case ignored); empty
    // when there is none.
    QString find(const QString &name) const;
    // Writes the allowed entry name into folder under its stored name,
    // replacing a file of that name, unless that file holds the entry
    // already (the record says so). False also when the entry does not fit
    // in what the start may still unpack.
    bool extract(const QString &name, const QString &folder) const;
    // Every allowed entry into folder, in archive order, each as extract
    // does; the names now in place (a damaged entry is passed over). When
    // the entries to write do not fit in what the start may still unpack,
    // none of them is written; otherwise what an earlier copy of this archive
    // gave in folder and this one does not hold goes (removeFormerFiles).
    QStringList extractAll(const QString &folder) const;
    // Deletes the files in folder that the record says were unpacked from
    // this archive (an earlier copy of it) under a name it no longer holds,
    // while they stand as they were unpacked.
    void removeFormerFiles(const QString &folder) const;
    // The content of an allowed entry (title files).
    std::optional<QByteArray> read(const QString &name) const;
    // What the allowed entries hold as the record tells it (names, sizes and
    // checksums): the same for every copy of the same content; empty for an
    // archive not open or one whose entries tell no checksum.
    QByteArray contentOrigin() const;

private:
    int indexOf(const QString &entry) const;
    // Whether the file of names_[at] in folder holds that entry already.
    bool inPlace(int at, const QString &folder) const;
    // Writes names_[at] into folder and records it.
    bool unpack(int at, const QString &folder) const;

    OverlayArchiveKind kind_;
    ZipArchive zip_;
    QString path_; // as the record names it: the owner of what it unpacks
    QStringList names_;
    QList<int> indexes_;    // of names_ in the archive
    QList<qint64> sizes_;   // declared, of names_
    QList<QByteArray> ids_; // size and checksum of names_, as the record keeps them
};
