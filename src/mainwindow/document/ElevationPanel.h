#pragma once
// The elevation panel of a document window without the window: its start
// state and display choices on the document (TFormMaps) and the settings,
// the heights it takes when opened, resized and dragged, the place on the
// route that a click in the profile stands for, and the saving of the shown
// profile. The window (FormMapsWindow) calls these and shows the result.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TFormMaps;
struct StateImage;
struct TPointWithElev;

// The profile pictures' design size.
inline constexpr int kElevationPictureWidth = 1500;
inline constexpr int kElevationPictureHeight = 300;
// The closed panel is its button.
inline constexpr int kElevationButtonWidth = 178;
inline constexpr int kElevationButtonHeight = 45;
// The open panel's share of the map and panel height, in percent, while none
// is stored.
inline constexpr double kElevSplitterDefault = 31.567;

// --- Start state and display choices

// The check boxes from the settings (Options/WaypointsInGraph,
// DifferInWaypoints falling back to smallShapingPoints, and
// ZoomInAfterClickInGraph). A box whose state differs from its design state
// (CheckBox1 checked, the others unchecked) runs its click, which writes the
// value back to its setting. The panel shows only for Google Maps documents
// (useOSM 0) with Options/useElevationData 1; it starts closed.
void ElevationStartState(TFormMaps &form, bool useOSM);

// The picture the profile shows: ImgElevBase1 without waypoints,
// ImgElevBase1a with waypoints and destinations told apart, else imgElevBase2.
const StateImage &ElevationDisplayPicture(const TFormMaps &form);
// Puts the display rule's picture into form.ElevationPicture; no drawing.
void ShowElevationPicture(TFormMaps &form);

// The clicks of the three boxes, on their new check state.
void CheckBox1Click(TFormMaps &form);
void CheckBox1aClick(TFormMaps &form);
void CheckBox2Click(TFormMaps &form);

// The caption of CheckBox1a for the device family (Garmin mode 1: shaping
// and via points), without its hot-key "&".
QString CheckBox1aCaption(int garminMode);

// --- Heights

// The stored percentage (Options/ElevSplitter); the default while it is
// absent, empty or not a number.
double ElevSplitterPercentage(const QString &setting);
// The open panel's height: the percentage of the height that the map and
// the panel share, rounded half to even.
int ElevationOpenHeight(double percentage, int sharedHeight);
// The open panel's height after the window was resized: a third of the map.
int ElevationResizeHeight(int mapHeight);

struct SettledElevation
{
    int height = 0;
    bool changed = false; // the rules below changed the dragged height
    QString setting;      // what Options/ElevSplitter gets
};
// After a drag: a map lower than 310 pixels gives the panel the work area's
// height less the top tool panel's and 350; a panel then lower than a quarter
// of the map gets that quarter. The setting is the panel's share in percent.
SettledElevation SettleElevationHeight(int sharedHeight, int panelHeight, int workAreaHeight,
                                       int topPanelHeight);

// --- Opening

// What opening asks of the page: empty when the profile of the current data
// is drawn ("elevation_shown" "1"), else "TR_Elevation" for a page that holds
// the document's tracks and "WP_Elevation" for one that does not.
QString ElevationRequest(const QString &elevationShown, const QString &separatedTracks);

// --- A click in the profile

struct ElevationClick
{
    int x = 0, y = 0;                          // where the mouse was pressed, in the shown picture
    int width = 0, height = 0;                 // the shown picture's size
    int pictureWidth = kElevationPictureWidth; // the drawn picture's width
    int axisTag = 0;                           // lblGrafiekBreedte.Tag: the axis length in drawn pixels
    bool trackProfile = false;                 // the page holds the document's tracks
};
// True when the click lies inside the profile's margins (W/25 at each side,
// the top tenth and the bottom fifth left out); a click elsewhere does nothing.
bool ElevationClickInside(const ElevationClick &click);
// The place ("latitude,longitude") the click stands for: along a track the
// first profile point at or right of it; along the points the end of the leg
// nearest to the same share of the route's distance (a tie goes to the leg's
// start). Nothing for a click in the margins, along an axis of no length, or
// with no such point.
std::optional<QString> ElevationClickPlace(const ElevationClick &click, const QList<TPointWithElev> &points,
                                           const QStringList &pointLines);
// The page command that moves the map to the place, and zooms in with zoomIn.
QString ElevationZoomCommand(const QString &place, bool zoomIn);

// --- Saving

// The file a chosen name is saved as: ".jpg" appended unless the name ends
// in it (any case).
QString ElevationSaveName(const QString &chosen);
// The folder the save dialog starts in: Dialog/JPGSavePath when it names an
// existing folder, else the route folder.
QString ElevationSaveFolder(const QString &routeFolder);
// Writes the picture as a progressive JPEG of quality 90; the file is
// replaced only by a complete one. False with the reason in *error.
bool SaveElevationPicture(const QImage &picture, const QString &fileName, QString *error);
