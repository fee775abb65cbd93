#pragma once
// What the Preferences dialog's pages take from the parts of the Preferences
// that come with their own windows: the map provider and map lists of the Map
// page, the file-type registration of the General page and the Garmin
// waypoint-limit dialog. The defaults give empty lists, register nothing
// (the four boxes stay disabled) and tell the user that a dialog is not
// available, so the Preferences dialog works without them. The windows that
// fill them replace the object held by PreferencesServices (SetPages).

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class Services;
class TFormOptions;

class OptionsPages
{
public:
    virtual ~OptionsPages();

    // --- Map page
    // Reads the map list anew; the dialog asks when it opens. A list that
    // cannot be read is told to the user here.
    virtual void LoadMapList() {}
    // The map list, one map a line (MapAndDeviceLists.h); empty lists leave
    // the map rows empty.
    virtual QStringList MapLines() { return {}; }

    // --- General page: the four file-type boxes (.itn, .ov2, .gpx, .gpi)
    virtual bool FileTypesAvailable() { return false; }
    virtual QList<bool> RegisteredFileTypes() { return {false, false, false, false}; }
    virtual void RegisterFileTypes(const QList<bool> &) {}
    // The Google Earth repair button (and the main window's Google Earth
    // command when it cannot find the program).
    virtual void RepairGoogleEarth(Services &services);

    // --- Dialogs opened from the pages
    virtual void ShowGarminLimits(TFormOptions &options);
};
