#pragma once
// The library's preview without a window: the display command on one row
// (its file tested on its own layer, its country looked up when unknown, a
// website file downloaded first), the preview reader, the hand-over of the
// points to the preview page "Vexa_libs" (long tracks thinned, POI lists
// with their icon), the country lookup through the online service, the
// icon taken out of an own POI file and the route description of the
// website.

#include "TListView.h"

#include <QString>

struct FormVexaState;
class FieldPage;
class RouteLibrary;
class Services;
struct LibraryRow;

class LibraryPreview
{
public:
    LibraryPreview(FormVexaState &state, Services &services, RouteLibrary &library);

    // The preview buffers: point lines and display names of the last file
    // read (by a display or a lookup).
    TListView ListView2, ListView3;
    // The last read or lookup found points (lblPaintMap's Tag).
    bool paintMap = false;
    // The preview page; nothing is shown without one.
    FieldPage *page = nullptr;
    // The name of the row shown (Label1); empty when the map is clear.
    QString shownName;

    // The display command on row index: false when its file has vanished
    // from its source or could not be downloaded (nothing changes then).
    bool Display(int index);
    // Whether the row's file is still there, asked on its own layer.
    bool RowFileExists(const LibraryRow &row);
    // Fills the buffers from the file (a device row's file is fetched
    // first; a failed fetch fails the read). True when the reader found at
    // least one point, or when the ending has no reader.
    bool ReadThisFile(const LibraryRow &row, const QString &file);
    // Shows the buffers on the page for the row (validFile) or clears it.
    void DisplayOnMap(const LibraryRow *row, bool validFile);
    // The country of the file's first point (the S29 text when unknown);
    // leaves the file's points in the buffers.
    QString GetCountry(const LibraryRow &row, const QString &file);
    // Takes the first ".bmp" of the archive into zipTo and gives its path;
    // M22 and empty when there is none.
    static QString ExtractBMPFromZip(const QString &zipFile, const QString &zipTo);
    // The description of a website row written into "description.html" of
    // the data folder: its path, or empty when the country page, the route
    // on it or a marker is missing.
    QString Describe(const LibraryRow &row);

private:
    enum class Read { Failed, Empty, Points };
    Read ReadFile(const QString &file, bool clearTracks);
    QString FetchRowFile(const LibraryRow &row);
    QString PoiIcon(const LibraryRow &row);

    FormVexaState &state_;
    Services &services_;
    RouteLibrary &library_;
    QString lastFile_; // the local file last read
};
