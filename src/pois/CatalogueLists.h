#pragma once
// The catalogue lists and the local copies of catalogues in the data folder.
//
// "pois.txt" comes with the program, "pois2.txt" holds the user's own
// additions; both are INI text with one section "POI" and one line a
// catalogue: key = the catalogue's web address (ending in ".xml"), value =
// the site address, the web folder against which the catalogue's addresses
// that begin with "/" are taken. Only "pois2.txt" receives new lines.
//
// An address in a list without a scheme ("../krux/poi/vexa-pois.xml") lies
// on the product's data server: it is taken relative to the server's base
// (the caption of the main window's lblInternetPagina), as the server
// configuration's own addresses are. Addresses with a scheme are taken as
// written.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The list files in the data folder.
QString CatalogueListFile();  // "pois.txt"
QString CatalogueListFile2(); // "pois2.txt"

// A list's address as the program uses it: relative to serverBase when it
// has no scheme, else as written.
QString ResolveListAddress(const QString &address, const QString &serverBase);

// The catalogue addresses of "pois.txt", then of "pois2.txt" when it exists,
// in file order: the text before the first "=" of every line that holds one
// (so a line beginning with "=" gives an empty entry). Duplicates stay. A
// missing or unreadable "pois.txt" gives only the entries of "pois2.txt".
QStringList XMLFilesInlezen(const QString &serverBase);

// The site address of a catalogue (as XMLFilesInlezen gives it): its value in
// "pois.txt", else in "pois2.txt", at most 259 characters and resolved as
// the lists' addresses are; empty when neither holds one.
QString CatalogueSite(const QString &address, const QString &serverBase);

// What the catalogue's own addresses are taken against: the site when it is a
// web address, else the site (or, without one, the catalogue's folder)
// resolved against the catalogue's address, as a browser would.
QString CatalogueAddressBase(const QString &address, const QString &serverBase);

// The site address as the list files hold it (the key of the site's login).
QString CatalogueSiteAsWritten(const QString &address, const QString &serverBase);

// Adds (or overwrites) the catalogue's line in "pois2.txt", creating the
// file when it is missing. False when it could not be written.
bool AddCatalogue(const QString &address, const QString &site);

// Removes the catalogue's lines from both lists: every line whose key equals
// the address (as written or resolved); lines of other addresses that merely
// begin with it stay. Each list is copied to "pois.old" ("pois2.old") first,
// rewritten in its own encoding in one step, and the copy deleted.
void RemoveCatalogue(const QString &address, const QString &serverBase);

// The local copy of a catalogue in the data folder, named after the text
// after the address's last "/" made a valid file name; empty when the address
// does not end with ".xml" (case ignored) or holds no "/", and for a name
// that would not name a file inside the data folder.
QString CatalogueLocalCopy(const QString &address);

// A catalogue as the chooser keeps it: the path of its local copy and its
// lines.
struct ObtainedCatalogue
{
    QString localCopy;
    QStringList lines;
};

// A fresh download in the local copy: a catalogue written on one line
// (its first line holds "<poi>" and no carriage return comes within its
// first 100 characters) gets a line of its own for every "<poi>" and
// "</poi>" tag and is saved back in the encoding it came in. False when the
// text does not begin with "<?xml version=" (case ignored) or could not be
// saved back. Throws FileError when the copy cannot be read.
bool NormaliseDownloadedCatalogue(const QString &localCopy);

// The catalogue at the address: the local copy when it exists, begins with
// "<?xml version=" and no new download is forced; else downloaded (at most
// SmallFileLimit) into the local copy. A download written on one line is
// split into lines at its "<poi>" and "</poi>" tags and saved back in its own
// encoding. Nothing for an address without a local copy name; a copy that
// cannot be read reports Messages/M47, a failed download or one that is no
// catalogue Messages/M45 (the copy is then deleted).
// progress (when given) hears the steps on a scale to 9: 2 as a download
// starts, 5 when it has arrived, 8 once it is normalised and saved
// (downloading true), and 9 as the copy is read (downloading false).
using CatalogueProgress = std::function<void(int position, bool downloading)>;
std::optional<ObtainedCatalogue> ObtainCatalogue(const QString &address, bool forceDownload,
                                                 const CatalogueProgress &progress = {});
