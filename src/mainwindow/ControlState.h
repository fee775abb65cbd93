#pragma once
// The control state of the main window: which tool buttons, point-list
// buttons and menu items the current document can take (EnDisAble,
// Menu_Weergeven), the whole window around long operations
// (EnableEnvironment), the reset to an empty document (ZetOmgevingOpNul) and
// the route-size checks (BestandsGrootteOK, ActieBijTeGrootBestand).
//
// The logic sets the StateControl members of the main-window state; the
// window shows them on its widgets by component name (MainWindowControls).
// A command is enabled only when its rule says so and the command is built:
// its action or button is connected to a real handler.

#include <QList>
#include <QString>

class QObject;
class Services;
struct FormVexaState;
struct StateControl;

// What the logic needs of the window beyond the state.
class ControlStateView
{
public:
    virtual ~ControlStateView() = default;

    // Whether the command of the component is built.
    virtual bool IsBuilt(const QString &name) const = 0;
    // Translates the window again into the current language (FormInTaal).
    virtual void Translate() = 0;
    // A component by name, the sender of the commands run from here;
    // nullptr when there is none.
    virtual QObject *Component(const QString &name) = 0;
};

// Which properties of a control the window takes from the state.
enum ShownProperty : unsigned {
    ShowsEnabled = 1,  // enabled; every control of the table
    IsCommand = 2,     // enabled only while its command is built
    ShowsVisible = 4,  // shown or hidden
    ShowsTop = 8,      // its place from the top of its panel
    ShowsHint = 16,    // its hint, when the logic gave one
    ShowsCursor = 32,  // its mouse pointer
    ShowsCaption = 64, // its text
};

struct MainWindowControl
{
    const char *name; // the component name
    StateControl FormVexaState::*control;
    unsigned shows; // ShownProperty flags
};

// Every control of the main window whose state the logic sets.
const QList<MainWindowControl> &MainWindowControls();

// Per-point commands: on when a point is selected. Runs Menu_Weergeven.
void EnDisAble(FormVexaState &FormVexa, ControlStateView &view, bool on);
// Document commands and the point-list button layout for the kind of the
// current document.
void Menu_Weergeven(FormVexaState &FormVexa, ControlStateView &view);
// The whole window around a long operation; with exceptMap (or while a
// touristic route is made) the tab strip and the list panel stay usable.
void EnableEnvironment(FormVexaState &FormVexa, Services &services, bool on, bool exceptMap);
// The reset to an empty document.
void ZetOmgevingOpNul(FormVexaState &FormVexa, ControlStateView &view, bool clearLists);

// True when the current document may be used unchanged: within the point
// limit, or its overrun was reported already. False once for each overrun.
bool BestandsGrootteOK(FormVexaState &FormVexa, Services &services, bool forceProperFormat);
// The reaction to an overrun that the settings choose; true means the caller
// must not go on with the route unchanged.
bool ActieBijTeGrootBestand(FormVexaState &FormVexa, Services &services, ControlStateView &view, bool always);
// The too-many-points warning for a document with the extension (lower
// case): Google Earth becomes Google Maps, and outside itineraries the
// navigator is called a GPS.
QString SizeWarningText(const QString &message, const QString &extension);
