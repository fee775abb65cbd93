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
