#pragma once
// The options line of an own route file: 17 fields, each closed by "|", that
// carry the route's units, calculation, avoided roads, travel mode, colour,
// brightness, speed and display switches (the document window's
// lblMyOptions). The per-route mode of the Preferences dialog reads the line
// into its Route page and writes it back on OK.

#include <QString>
#include <QStringList>

class TListView;

inline constexpr int kRouteOptionsFields = 17;

// The route settings a line holds, as the Route page shows them.
struct RouteOptions
{
    QString poi = QStringLiteral("0"), iconWidth = QStringLiteral("22"), iconHeight = QStringLiteral("22");
    bool miles = false, calculate = true, avoidHighways = false, avoidTolls = false;
    int travelMode = 0; // 0 drive, 1 walk, 2 cycle
    bool car = false;   // drive by car (else motorbike); only with travelMode 0
    QString colour = QStringLiteral("#0000ff");
    int brightness = 5; // 5..10
    int speed = 2;      // 1..10; 1, 2, 4, 7 and 10 have a name in the speed list
    bool routeInfo = true, speedRoute = true, speedRoadBook = true, arrows = false, draggable = true;
};

// Reads a line. A line with fewer than 17 fields, or with a brightness or
// speed that is no number, cannot be read as it stands: then the fresh line
// (built from the general settings) is read instead and *repaired is set.
RouteOptions ReadRouteOptions(const QString &line, const QString &freshLine, bool *repaired = nullptr);

// The line for the settings, every field closed by exactly one "|". Walking
// and cycling store "0" (motorbike) as their drive-by field.
QString RouteOptionsLine(const RouteOptions &options);

// The travel-mode picture of the document window for the settings: its tag
// (0 motorbike, 1 car, 2 walk, 3 cycle) and the hidden image it shows.
int RideTag(const RouteOptions &options);
QString RideGlyph(int rideTag);

// Every point line of the list loses its choices of avoided roads; lines
// that are no point lines stay as they are.
void DropAvoidFlags(TListView &points);
