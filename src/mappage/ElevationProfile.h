#pragma once
// The elevation profile below a document's map: a graph of elevation against
// distance drawn into three pictures of 1500 by 300 pixels (no marks, a mark
// at every point, marks at destinations only), of which the document window
// shows one. The page looks the elevations up; the drawing here needs no page
// and no window: ElevationProfileInput carries everything it reads.
//
// Two geometries: track mode follows the road track the page calculated
// (its "separatedtracks", with leg distances from the page's
// "distances_elevation"); point mode follows straight lines between the
// document's points with great-circle legs.

#include "Colours.h"
#include "FormVexaState.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class Services;
class TFormMaps;

// The fixed layout of the graph for pictures of w by h pixels.
struct ElevationGeometry
{
    int mx = 0;   // left margin: the vertical axis
    int my = 0;   // top margin: the highest grid line
    int step = 0; // distance between the 25 ticks of the horizontal axis
    int L = 0;    // length of the horizontal axis
    int y0 = 0;   // the base line
    int S = 0;    // height of the vertical scale
    int g = 0;    // grid spacing
};
ElevationGeometry ElevationGeometryFor(int w, int h);

inline constexpr int kElevationWidth = 1500;
inline constexpr int kElevationHeight = 300;

// x of a vertical label by the number of characters of its text.
int VerticalLabelX(int mx, const QString &text);
// The three upper vertical labels for the largest elevation: max, two
// thirds and one third (halves to even); a 0 among them is not drawn.
QList<int> VerticalLabelValues(int max);
// A horizontal label: value rounded to two decimals (or to a whole number
// when !twoDecimals), written with the locale's decimal separator and
// without trailing zeros.
QString HorizontalLabel(double value, bool twoDecimals, const QLocale &locale = QLocale());
// The four horizontal labels for a total distance (km or miles).
QStringList HorizontalLabels(int total, const QLocale &locale = QLocale());
// The curve colour: the route colour lightened (10 - brightness) times.
TColor ElevationCurveColour(TColor routeColour, int brightness);
// True when a point of this composite type gets a destination mark
// (destination or visited destination, whatever its flags).
bool IsDestinationMark(int type);
// The elevations text as whole values (halves to even; malformed as 0),
// converted to feet when asked.
QList<int> ElevationValues(const QString &text, bool feet);

struct ElevationProfileInput
{
    QString elevations;         // one value a profile point, separated by ","
    bool trackMode = false;     // the distance text holds a tab
    QString separatedTracks;    // track mode: the page's "separatedtracks"
    QString distancesElevation; // track mode: leg distances in metres, "|" between
    QStringList pointLines;     // the document's point lines
    bool miles = false;         // miles and feet
    TColor routeColour = 0xFF0000;
    int brightness = 5;
};

struct ElevationProfile
{
    QImage ImgElevBase1, imgElevBase2, ImgElevBase1a;
    QList<TPointWithElev> points;
    int axisLength = 0;
    int total = 0;        // the total the horizontal labels end with (km or miles)
    int maxElevation = 0; // the top of the vertical scale (metres or feet)
};

// Draws the three pictures in one pass over the data. A text without
// elevations, a largest elevation of 0 or less, or a route of no length gives
// the axes only.
ElevationProfile DrawElevationProfile(const ElevationProfileInput &input);

// The pump's drawing of the current document's profile: reads the page where
// track mode needs it, draws, keeps the pictures and PointsWithElev, shows the
// picture the check boxes choose, reports "elevation_shown" and restores the
// cursor.
void PaintMyTracksElevation(FormVexaState &FormVexa, Services &services, TFormMaps &form,
                            const QString &elevations);
