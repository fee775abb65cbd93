#pragma once
// The Tools menu's state and the commands of it that work on the current
// document without a dialog: placing the points on roads, finding their
// names, and the home and work markers of the View menu. Plain logic on the
// main window's state; the window connects the items to it.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct FormVexaState;
class QObject;
class QWidget;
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
    // Whether an address service is set up to ask.
    virtual bool HasService() { return true; }
    // Whether the names service can be reached at all.
    virtual bool Connected() = 0;
    // Handles pending events; true once the user cancelled.
    virtual bool Cancelled() = 0;
    // The name of the place at the integer-form position, defaultName when
    // none is found.
    virtual QString GetName(const QString &lat, const QString &lon, const QString &defaultName) = 0;
    // The look-ups begin: the number of points.
    virtual void Range(int) {}
    virtual void Advance() {}
    // The look-ups are over.
    virtual void Done() {}
};

class TFormBusy;

// The names of the busy window's names page: the window (its progress bar,
// Cancel 8 pixels below it) shows once the look-ups begin. Connected asks
// whether the internet can be reached.
class BusyNameLookup : public NameLookup
{
public:
    BusyNameLookup();
    ~BusyNameLookup() override;
    bool HasService() override;
    bool Connected() override;
    bool Cancelled() override;
    QString GetName(const QString &lat, const QString &lon, const QString &defaultName) override;
    void Range(int maximum) override;
    void Advance() override;
    void Done() override;
    // The busy window; nullptr before Range and once it closed.
    TFormBusy *window() const;

private:
    struct Window;
    std::unique_ptr<Window> window_;
};

// A name from the names page made fit for a point line: "|" would split the
// line and becomes "_"; line breaks and tabs become blanks.
QString NameForPointLine(const QString &name);

// Names every point of the current document after its place and makes it a
// waypoint (type 0); a point whose place has no name stays as it was. The
// names are asked first: the document is changed, marked modified and given
// its undo step only when a name was found. A cancel changes nothing.
// Without an address service, a connection or any name found it says so and
// changes nothing. false when the document has no points, there is no
// service or connection, or it was cancelled.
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
    bool navigator = false; // a navigator's own memory (IsNavigatorVolume)
};

// The lines of the portable installation's drive list: removable volumes with
// a medium, except the one the data folder lies on, as "<mount point>
// (<label>)". Drives that are no navigator come first, so that the line
// chosen at once is never a navigator's memory; a navigator's drive follows
// with ", navigator" after its label.
QStringList InstallToUsbDrives(const QList<UsbVolume> &volumes, const QString &dataVolumeRoot);
// The drives of the device layer (simulated ones too) and, unless VEXA_DRIVES
// simulates the whole mount table, the other mounted volumes of this system.
QList<UsbVolume> MountedUsbVolumes();

class HousekeepingView;

enum class RoundTripStart {
    NoPage,         // the data folder lacks the round-trip page: nothing done
    Offline,        // no connection (the user was told): nothing done
    Started,        // the set-up panel shows; the tick carries the round trip on
    BrowserTimeout, // the new map never got ready: the new tab is gone again
    Cancelled,      // the user cancelled a wait, or the command waits already: no new tab is left
};

// Create a touristic route: a new route document alone on the tab strip
// (the other tabs and their close glyphs hidden), then, once its map browser
// is ready, the window disabled but for the map, the page told, the set-up
// panel shown and CreatingTouristicRoute 1. Without a connection the tool
// cannot propose anything: the user is told at once and nothing opens. When
// the browser is not ready within waitMs (negative: the setting
// Options/TouristicPageWaitSeconds, default 30) the other tabs come back, the
// new tab closes and the window stays usable. The waits show the busy sign;
// its Cancel ends them the same way, without a word.
RoundTripStart M_Extra_RoutesClick(FormVexaState &FormVexa, Services &services, HousekeepingView &view,
                                   int waitMs = -1);

// --- The commands that hand the work to a dialog or another subsystem

// What the Preferences' aftermath asks of the main window: its favourites
// panel.
class OptionsWindow
{
public:
    virtual ~OptionsWindow() = default;
    virtual bool FavouritesVisible() const = 0;
    // Hides the favourites panel and its splitter, the points filling the
    // list column, or shows them with the points in the upper two thirds.
    virtual void ShowFavourites(bool show) = 0;
};

// How long the Preferences wait between the general and the per-route
// dialog, handling events meanwhile.
inline constexpr int kOptionsSwitchPauseMs = 1000;

// Tools > Preferences: shows the dialog, then applies what it changed to
// the window, the lists and the open maps. When the dialog asked for the
// current route's Preferences instead, those follow after the pause.
void M_Extra_OptionsClick(FormVexaState &FormVexa, Services &services, OptionsWindow &window,
                          int pauseMs = kOptionsSwitchPauseMs);
// Tools > Preferences (Current route): the dialog on the open own route's
// options line; confirmed, the map is written and loaded again and the
// document is modified. Reached from the general dialog, that opens again
// after the pause.
void M_Extra_OptionsVXRClick(FormVexaState &FormVexa, Services &services, OptionsWindow &window,
                             int pauseMs = kOptionsSwitchPauseMs);

// Tools > Google Maps Key.
void M_Extra_GoogleAPIKeyClick(Services &services);

// Tools > Optimize: with a document and the server reachable (online is
// asked only then), the order optimiser gets the document's points while
// the hidden job window stands by (jobWindow(true), then jobWindow(false));
// else S127. false when nothing was handed over.
bool M_Extra_OptimizeClick(FormVexaState &FormVexa, Services &services, const std::function<bool()> &online,
                           QWidget *mainWindow, const std::function<void(bool)> &jobWindow = {});

// Tools > Tourist Information Manager: the dialog; when it chose a set to
// preview, the previous preview closes, the set's POI files are shown on
// the maps (listed in the data folder's "DPPois/TIM/DPPois.vxa") and its
// route opens as a preview document.
void M_Extra_TIMClick(FormVexaState &FormVexa, Services &services);

// Select my Navigation Device: the wizard (on the brand page the item's Tag
// asks for); when it asks for them and any list has an entry, the learned
// device lists follow.
void M_TomTom_DeviceSelectClick(FormVexaState &FormVexa, Services &services);

// Tools > Download routes: the route library, as File > Library.
void M_Extra_DownloadClick(Services &services, QObject *sender);
// View > Show route: the public web map with the document's points.
void M_Extra_GoogleSiteClick(FormVexaState &FormVexa, Services &services);

// View > Run Google Earth: finds the program (asking for it when need be);
// with points the route goes to it as a KML hand-over file, else the
// program starts alone. Not found: Q1, whose Yes runs the Preferences'
// repair.
void M_Extra_GoogleClick(FormVexaState &FormVexa, Services &services);
// The same, searching programFolder.
void M_Extra_GoogleClick(FormVexaState &FormVexa, Services &services, const QString &programFolder);

// Tools > Install to USB: the portable installation with the removable
// volumes that may take it.
void M_Extra_USBClick(Services &services, const QList<UsbVolume> &volumes);
