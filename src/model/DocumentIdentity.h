#pragma once
// The identity of the file a document is read from and saved to: its name
// without the ending, its ending (and through it its row of the format
// table) and where it came from when it was fetched from a navigator or an
// account. Set where a file is opened, saved as, restored or copied from a
// device; read through the document.

#include "DeviceKinds.h"

#include <QList>
#include <QString>

struct FileFormat;

// Where on a navigator or an account a document was read from.
struct DocumentOriginPlace
{
    // The kind of device: Portable (a Garmin over MTP), Handheld, PhoneApp,
    // Network or CloudAccount; Other for a document of the computer's own
    // folders.
    DeviceKind kind = DeviceKind::Other;
    // The path on the device (the item's name on a network navigator or the
    // account); empty for a document reopened from the backup, which keeps
    // only the kind.
    QString path;
    // Save writes the document back there; a copy of the navigator's
    // active route keeps its origin but writes nowhere.
    bool writesBack = false;

    bool operator==(const DocumentOriginPlace &) const = default;
};

struct DocumentIdentity
{
    // The folder and name without the ending; empty for a new, unnamed
    // document.
    QString baseName;
    // The ending with its dot, in the case the file was opened with; a
    // Navigon route is recorded as ".rt3" (its file ends in ".rte").
    QString ending;
    // Where it was fetched from, one place a kind of device (a file found
    // on a Garmin and on the network navigator at once goes back to both);
    // empty for a document of the computer's own folders.
    QList<DocumentOriginPlace> origins;

    // The row of the format table of the ending; nullptr for none.
    const FileFormat *format() const;
    // The file the document is read from and saved to (its folder, name and
    // the file's ending); empty for a new, unnamed document.
    QString file() const;
    // The ending in lower case, as the format table keys it.
    QString lowerEnding() const { return ending.toLower(); }
    bool unnamed() const { return baseName.isEmpty(); }
    // The place of a kind of device; nullptr when it came from none of that
    // kind.
    const DocumentOriginPlace *originOf(DeviceKind kind) const;
    // Save writes the document back to the place of a kind of device.
    bool writesBackTo(DeviceKind kind) const;
    // The document's file is a list of points of interest by its ending
    // (a GPX file that holds waypoints is one too, see IsFileOfPOI).
    bool poiByEnding() const;

    bool operator==(const DocumentIdentity &) const = default;
};
