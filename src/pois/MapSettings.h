#pragma once
// POI warnings in a TomTom map's settings file "MapSettings.cfg" (in the map
// folder, beside "cline.dat"). The file is raw bytes; the program only knows
// its warning list, one record a POI category (the POI file <name>.ov2 of the
// same folder):
//
//   head     every byte up to and including the list's marker, one of
//            08 FE 10, 08 F4 10, 08 08 11, 08 12 11 (tried in an order that
//            depends on the navigator's program version, first occurrence)
//   records  warning records, each beginning with 02
//   tail     the rest, from the first byte after the records that is not 02
//
// A record the program writes is 14 bytes: 02 0A, the category id (32 bits,
// least significant byte first), the distance code (08, then v = metres × 10,
// plus 1000 on a drive navigator whose serial number begins with "K4", low
// byte first) and 1B 1A 01 1D 1B. Its key is its first 6 bytes.
//
// Everything outside the records the program changes is carried through
// byte for byte.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct FormVexaState;
class ServicesNavigator;

// The bytes that end every record the program writes.
inline const QByteArray kWarningRecordEnd = QByteArray::fromHex("1b1a011d1b");
// A settings file larger than this is no settings file and is not read.
inline constexpr qint64 kMapSettingsLimit = 16 * 1024 * 1024;

// The whole file; false when it cannot be read as an ordinary file within
// kMapSettingsLimit (never through a link).
bool ReadMapSettings(const QString &path, QByteArray *content);
// Replaces the file by exactly these bytes through a temporary file beside
// it: the old file stays whole when anything fails. A link standing there is
// replaced, never followed.
bool WriteMapSettings(const QString &path, const QByteArray &content);

// The ELF hash of the text's UTF-16 code units.
quint32 HashFunction(const QString &text);
// The category id of a POI category name: "_" read as a blank, the hash
// kept to 31 bits and raised by 20000 when below 20000.
quint32 MakePoiTypeCode(const QString &category);
// The id as four bytes, least significant first.
QByteArray GetTeleAtlasID(const QString &category);
// The distance code of a warning distance in metres. A distance whose value
// does not fit two bytes (or is negative) counts as 250 m, never wraps.
QByteArray MapSettingsDistance(qint64 metres, bool serialK4);

// The markers in the order a navigator of that program version is searched:
// below 9000, 9000 to 9499, 9500 and above.
QList<QByteArray> WarningListMarkers(int applicationVersion);
// The navigator's program version (ApplicationVersionVersionNumber): on a
// drive ("E:") from "ttgo.bif" [TomTomGo], else "ttnavigator.bif" [TomTom
// NAVIGATOR]; on the handheld ("PDA") from its "ttnavigator.bif", fetched
// as "tt_tmp.bif" into the data folder and deleted again. 0 when unknown.
int ApplicationVersionOf(ServicesNavigator &navigator, const FormVexaState &state, const QString &token);
// Whether the drive navigator's serial number begins with "K4" (the
// handheld never: token "PDA" or anything but a drive).
bool SerialNumberIsK4(ServicesNavigator &navigator, const QString &token);

// The map folders of a TomTom: on a drive ("E:") the folders of its root
// that hold "cline.dat" (any case; links passed over), on the handheld
// ("PDA") those of StorageCardPOI; by name.
QStringList MapFoldersOnNavigator(ServicesNavigator &navigator, const FormVexaState &state,
                                  const QString &disk);

// How many bytes the record beginning at start takes (a record cut short by
// the end takes what is left).
qsizetype WarningRecordLength(const QByteArray &content, qsizetype start);

// One working set of a warning list: the file split into head, records and
// tail, and the new records to merge in. The route sounds and the tourist
// information sets each keep their own (RouteSoundWarnings,
// TouristInfoWarnings).
class POIWarningList
{
public:
    // Splits the content at the first marker found; false (and an empty set)
    // when none of them occurs.
    bool Split(const QByteArray &content, const QList<QByteArray> &markers);
    // The same with the marker order of the navigator behind token.
    bool Split(const QByteArray &content, ServicesNavigator &navigator, const FormVexaState &state,
               const QString &token);
    void Clear();

    // A new record, its end still to come (Merge adds it).
    void AddNew(const QByteArray &record) { fresh_.append(record); }
    // Completes each new record with ending and puts them first; existing
    // records whose key equals a new record's key go. The new list empties.
    void Merge(const QByteArray &ending);

    // Removes the category's record as the program wrote it, tried with
    // 250, 500, 100, 50 and 10 m; only whole records of the list are
    // compared. True when one went.
    bool RemoveCategory(const QString &category, bool serialK4);

    // Head, records and tail one after the other.
    QByteArray Content() const;
    const QByteArray &Head() const { return head_; }
    const QList<QByteArray> &Records() const { return records_; }
    const QByteArray &Tail() const { return tail_; }
    const QList<QByteArray> &NewRecords() const { return fresh_; }

private:
    QByteArray head_, tail_;
    QList<QByteArray> records_, fresh_;
};

// The working set of the route sounds and that of the tourist-information
// sets.
POIWarningList &RouteSoundWarnings();
POIWarningList &TouristInfoWarnings();

// The new record of a route sound: 02 0A, the id and the distance code.
QByteArray NewSoundWarning(const QString &category, qint64 metres, bool serialK4);

// The route-sound set split from the content of the navigator behind token
// ("PDA" or a drive "X:"); false when the file has no warning list.
bool GetMyPOIWarnings(const QByteArray &content, const QString &token, ServicesNavigator &navigator,
                      const FormVexaState &state);
// The new records of the route-sound set completed and merged in.
void ReplaceOrAddMyPOIWarnings();
