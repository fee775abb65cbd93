#pragma once
// The Tools menu's state and the commands of it that work on the current
// document without a dialog: placing the points on roads, finding their
// names, and the home and work markers of the View menu. Plain logic on the
// main window's state; the window connects the items to it.

#include <QString>

struct FormVexaState;
class Services;

// What the Tools menu shows when it drops down.
struct ToolsMenuState
{
    bool iPhoneVisible = true;
    bool iPhoneEnabled = false;
    QString optionsVxrCaption;
    bool optionsVxrVisible = false;
    bool optionsVxrEnabled = false;
    QString placeOnRoadsCaption;
    bool placeOnRoadsEnabled = false;
    bool findNamesEnabled = false;
    bool googleApiKeyEnabled = true;
    bool optimizeEnabled = false;
};

// The state for the current document; optionsCaption is the caption of the
// general Preferences item, which the per-route item repeats.
ToolsMenuState M_ExtraState(const FormVexaState &FormVexa, const QString &optionsCaption);

// Hands the current route to the map page to move its points onto roads; the
// page event pump shows the progress and ends the command. Needs two points.
// false when nothing was started.
bool M_Extra_PlaceOnRoadsClick(FormVexaState &FormVexa, Services &services);

// Where Find names gets its names: the busy window's names page.
class NameLookup
{
public:
    virtual ~NameLookup() = default;
    // Handles pending events; true once the user cancelled.
    virtual bool Cancelled() = 0;
    // The name of the place at the integer-form position, defaultName when
    // none is found.
    virtual QString GetName(const QString &lat, const QString &lon, const QString &defaultName) = 0;
    virtual void Range(int) {}
    virtual void Advance() {}
};

// A name from the names page made fit for a point line: "|" would split the
// line and becomes "_"; line breaks and tabs become blanks.
QString NameForPointLine(const QString &name);

// Names every point of the current document after its place and makes it a
// waypoint (type 0). A cancel undoes the whole command. false when the
// document has no points or was cancelled.
bool M_Extra_FindNamesClick(FormVexaState &FormVexa, Services &services, NameLookup &names);

// Display Home (home true) or Display Work: switches the mark (checked, in
// and out) and the setting, tells the current map, and marks the other tabs
// to be told when they are shown.
void M_Extra_HomeWorkClick(FormVexaState &FormVexa, Services &services, bool home, bool &checked);

// Finds the Google Earth program and leaves its path in PlekGoogle (empty
// when not found). A stored [Google] Location that no longer names an
// executable is cleared; then programFolder (with its "google" folder when
// there is one) is searched for "google-earth-pro" or "googleearth". With
// force the user is asked to point at it (M31, then the file dialog). A
// found program is stored in [Google] Location.
void WaarIsGE(FormVexaState &FormVexa, bool force, const QString &programFolder);
// The same in the system's program folder.
void WaarIsGE(FormVexaState &FormVexa, bool force);

// A mounted volume as the portable installation sees it.
struct UsbVolume
{
    QString mountPoint;
    QString label;
    bool removable = false; // on a removable block device
    bool hasMedium = false; // a medium is inserted and readable
};

// The lines of the portable installation's drive list: removable volumes with
// a medium, except the one the data folder lies on, as "<mount point>
// (<label>)".
QStringList InstallToUsbDrives(const QList<UsbVolume> &volumes, const QString &dataVolumeRoot);
// The mounted volumes of this system.
QList<UsbVolume> MountedUsbVolumes();

class HousekeepingView;

// How long the round trip waits for the new document's map browser.
inline constexpr int kRoundTripBrowserWaitMs = 30000;

enum class RoundTripStart {
    NoPage,         // the data folder lacks the round-trip page: nothing done
    Started,        // the set-up panel shows; the tick carries the round trip on
    BrowserTimeout, // the new map never got ready: the new tab is gone again
};

// Create a touristic route: a new route document alone on the tab strip
// (the other tabs and their close glyphs hidden), then, once its map browser
// is ready, the window disabled but for the map, the page told, the set-up
// panel shown and CreatingTouristicRoute 1. When the browser is not ready
// within waitMs the other tabs come back, the new tab closes and the window
// stays usable.
RoundTripStart M_Extra_RoutesClick(FormVexaState &FormVexa, Services &services, HousekeepingView &view,
                                   int waitMs = kRoundTripBrowserWaitMs);
