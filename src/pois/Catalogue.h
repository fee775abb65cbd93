#pragma once
// POI catalogues: the XML "<pois>" lists in which web sites offer their POI
// sets, and the queries that turn one into the maps, groups and sets the
// set chooser shows.
//
// A catalogue is read by line and by substring search, never with an XML
// parser: catalogues in the wild are not well-formed. Element names match
// without regard to case. The reader works on blocks:
// - an entry block starts at a line whose text, trimmed of blanks and
//   control characters, ends with "<poi>"; its text is the following lines,
//   each trimmed the same way, joined with nothing between them, up to and
//   including the first line that ends with "</poi>";
// - a group table likewise from "<groups>" to "</groups>";
// - a block whose closing line is missing ends with the line that starts the
//   next block of its kind (else at the end of the text), so an entry never
//   takes over the elements of the entries after it and reading stays linear.
// Line breaks and indentation inside an entry are lost; text on a line before
// "<poi>" belongs to no entry. Entries and group tables past
// Options/MaxCatalogueEntries (ServerLists.h) are left out.

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>

class POICatalogue
{
public:
    POICatalogue() = default;
    explicit POICatalogue(const QStringList &lines);

    const QStringList &entries() const { return entries_; }
    const QStringList &groupTables() const { return groupTables_; }

private:
    QStringList entries_;
    QStringList groupTables_;
};

// The order of a sorted list's rows: the user's collation, case ignored.
QCollator ListRowCollator();

// The text of the first element of that name in a block: between the first
// "<name>" and the first "</name>", empty when either is missing or the
// closing tag comes first. Not trimmed; every "<line>" is removed and every
// "</line>" becomes CR LF.
QString GetString(const QString &name, const QString &block);

// Descriptions and group names as shown and compared: the entities decoded
// ("&amp;" before "&lt;", every run of "&" one "&") and line breaks blanks.
// Never applied to addresses or maps.
QString WegMetBijzondereTekens(const QString &text);

// The maps of the catalogue, each once (case ignored), sorted. The scan stops
// at the first entry without a well-formed "map" element: that entry and all
// later ones give no map.
QStringList MapsQuery(const POICatalogue &catalogue);

// The group table: names (GroepA, decoded) and the texts shown for them
// (GroepB, as written), row for row.
struct GroupTable
{
    QStringList GroepA;
    QStringList GroepB;
};
GroupTable ReadGroupTable(const POICatalogue &catalogue);

// The groups of the entries on a map (map compared without regard to case),
// decoded, merged without regard to case (the first spelling stays), a
// table name replaced by its text, sorted, with "[All]" (Strings/S54). The
// scan stops at the first entry without a map.
QStringList GroupsQuery(const POICatalogue &catalogue, const QString &map, const GroupTable &table);

// "[All]" in the current language.
QString AllGroupsText();

// A set as the chooser lists it: its description (decoded), its map and the
// address it is downloaded from.
struct CatalogueSet
{
    QString description;
    QString map;
    QString setAddress;
    bool operator==(const CatalogueSet &) const = default;
};

// The sets of a map (exact) and a group choice (a text of GroupsQuery):
// "[All]" takes every entry of the map; a group qualifies an entry by its
// raw name, compared exactly. A description listed already (case ignored) is
// skipped, as is a set whose "format" does not begin with "ov2". The scan
// stops at an entry without map or url, at a file part without ".", and at a
// later empty "group" element of an entry.
QList<CatalogueSet> SetsQuery(const POICatalogue &catalogue, const QString &map, const QString &group,
                              const GroupTable &table, const QString &site);

// A set's address and the part of it that names the file: a url beginning
// with "/" is taken relative to the site address (file part: the url without
// its "/", sub-folders included); any other is taken as written (file part:
// the text after its last "/").
struct SetAddress
{
    QString address;
    QString filePart;
};
SetAddress ResolveSetAddress(const QString &url, const QString &site);

// A file name with the part before its first "." percent-encoded byte by byte
// in the ANSI code page ("Speed cams.ov2" becomes
// "%53%70%65%65%64%20%63%61%6D%73.ov2"); empty when that part is too long to
// encode (over 8,192 bytes).
QString PercentEncodedStem(const QString &fileName);

// The icon address of an "image" element: its folder part and its name, the
// name's percent escapes decoded and its stem percent-encoded again. An
// address beginning with "/" lies below the site address. When the decoded
// name holds no ".", the element as written.
QString IconAddress(const QString &image, const QString &site);

// What the chooser records of a set.
struct SetDetails
{
    bool found = false; // an entry with that description
    QString note;       // as written
    QString setAddress; // empty: the entry has no url, so no set
    QString filePart;
    QString queryAddress;
    QString iconAddress;
    QString displayName; // the description + ".ov2"
    QString fileName;    // the description percent-encoded + ".ov2"
};

// The details of the set with that description (case ignored), taken from
// the first such entry on the chosen map and group; only when none matches
// there, from the first in the whole catalogue. An entry with an empty
// description ends each search.
SetDetails FindSetDetails(const POICatalogue &catalogue, const QString &description, const QString &map,
                          const QString &group, const GroupTable &table, const QString &site);
