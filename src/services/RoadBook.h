#pragma once
// The road book: the list of a route's stops and directions that the map
// page composes as HTML (its fields "roadbookprint", the full list, and
// "roadbookprintWP", the locations only). Sections of the list sit between
// pairs of equal markers; the user's options keep or cut them. The list is
// shown framed as a page, opened in the user's browser and saved as a CSV
// table.

#include <QByteArray>
#include <QString>

#include <array>

// The six options, each a setting of section Map ("1"/"0") and a marker.
enum RoadBookOption {
    WaypointTotals,    // Map/WaypointTotals, "+WTOTALS+": kept when set
    DestinationTotals, // Map/DestinationTotals, "+DTOTALS+": kept when set
    RouteTotals,       // Map/AllTotals, "+TOTALS+": kept when set
    NoWaypoints,       // Map/NoWaypoints, "+NOWPS+": cut when set
    NoDestinations,    // Map/NoDestinations, "+NODES+": cut when set
    NoDescriptions,    // Map/NoDescriptions, "+STEP+": cut when set, and the locations-only list is used
    RoadBookOptionCount
};
using RoadBookOptions = std::array<bool, RoadBookOptionCount>;

// From the settings; a missing one takes its default (only the route totals
// set).
RoadBookOptions ReadRoadBookOptions();
void WriteRoadBookOptions(const RoadBookOptions &options);
// Sets one option as a user's tick does: ticking "no descriptions" clears the
// four that show totals or indications, and ticking one of those four clears
// it. The route totals go with everything.
void TickRoadBookOption(RoadBookOptions &options, RoadBookOption option, bool ticked);

// The list with the options applied, from the full list or, without
// descriptions, from the locations-only list.
QString ApplyRoadBookOptions(const QString &full, const QString &locationsOnly, const RoadBookOptions &options);

// The list as a page of its own; the print frame prints itself once loaded.
QString RoadBookPage(const QString &list, bool print);
// The page that shows (and prints) the map picture "VexaPrintRoute.bmp".
QString MapPicturePage();
// Puts the document's name and the route's distance under the first picture
// of the page (the page's head picture); both texts are shown as text.
QString WithRoadBookTitle(const QString &page, const QString &documentName, const QString &distance);

// The style block of the numbered waypoint pictures.
QString RoadBookNumberStyle();
// Every waypoint picture of the page with its number (1..n) drawn over it,
// the style block put before "</head>"; a page without waypoint pictures
// stays as it is.
QString ImagesWithNumbers(const QString &page);

// The road book as CSV lines (CR LF after each): a header line from the
// header cells, then one line per row of the list's table body with one
// cell per column in the header's order, each cell followed by the
// delimiter; text outside the rows gets a line of its own. A delimiter in a
// text becomes " -".
QString RoadBookToCsv(const QString &page, QChar delimiter);
// The bytes of a CSV text: Windows-1252 when every character fits, else
// UTF-8 with a byte-order mark.
QByteArray CsvBytes(const QString &csv);
