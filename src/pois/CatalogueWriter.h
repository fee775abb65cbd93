#pragma once
// Writing a POI catalogue: a new catalogue of one entry, or one entry added
// to an existing catalogue, from the fields of the publish window.
//
// Descriptions and groups are entity-encoded ("&" as "&amp;", "<" as "&lt;"
// ...), as the reader decodes them; the other texts go in as typed (the
// window refuses "<" and ">" in them).

#include <QString>

// The publish window's fields, as typed.
struct CatalogueEntry
{
    QString description;
    QString note;
    QString group;
    QString address;    // the web address of the POI file, or of its folder
    QString tabCaption; // the document's tab caption: the file's name
    QString map;
    QString image; // empty, or the placeholder (beginning with "[") for none
};

// The address field with the POI file's name: an address not ending in
// ".ov2" is taken as a folder, and the tab caption and ".ov2" are added
// (blanks kept); one ending in ".ov2" stays as typed.
QString AddressWithFileName(const QString &address, const QString &tabCaption);

// The set address written for the address field: AddressWithFileName, and
// when the name was added, every blank of the whole address as "%20".
QString PublishedSetAddress(const QString &address, const QString &tabCaption);

// A new catalogue: the declaration, "<pois>", the entry and "</pois>" on one
// line.
QString NewCatalogueText(const CatalogueEntry &entry);

// The entry as lines, each ended by CR LF, as it is added to a catalogue.
QString CatalogueEntryText(const CatalogueEntry &entry);

// Writes a new catalogue (UTF-8 with byte-order mark) in one step; false
// when it could not be written (nothing reported).
bool WriteNewCatalogue(const QString &path, const CatalogueEntry &entry);

// Adds the entry before the catalogue's "<groups>" table, else before its
// "</pois>", and saves it in one step (UTF-8 with byte-order mark). A file
// without "</pois>" reports Messages/M21 and stays unchanged; a failed read
// reports M47, a failed save M48, and the old file stays whole.
bool AppendCatalogueEntry(const QString &path, const CatalogueEntry &entry);
