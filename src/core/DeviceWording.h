#pragma once
// Device wording: texts name the navigator "TomTom"; these functions reword a
// caption or message for the current device family, keeping its hot key
// ("&"). And the default point names ("WayPoint", "New WayPoint", "New Point
// of Interest") kept in the current language.

#include <QList>
#include <QString>
#include <QStringList>

// Every "TomTom" (any case) replaced, the first "&" kept at its character
// position:
// by the device word (Strings/S103) in TomTom-only mode, else "Interphone";
QString Text2Interphone(const QString &text);
// by the device word, followed by " (BMW)" unless in TomTom-only mode;
QString Text2BMW(const QString &text);
// in Garmin mode or with force only: by the device word in TomTom-only mode,
// else "Garmin"; otherwise the text is returned unchanged;
QString Text2Garmin(const QString &text, bool force);
// by "Vexa".
QString Text2Vexa(const QString &text);

// Whether transfers go to the Garmin family: the family the user chose
// (defaultMode 0 TomTom, 1 Garmin) while a navigator of it is attached or none
// of the other; the other family only when it alone is attached. With the
// TomTom family served only through the cloud account (Main/Nav4Only 1) the
// account is no navigator on the desk: an attached Garmin takes over beside it.
bool GarminFamilyActive(int defaultMode, bool garminAttached, bool tomTomAttached);

// The first "TomTom" (any case) becomes "Garmin"; ampersands are not looked at.
QString Text2GarminForce(const QString &text);
// The first "TomTom" becomes "TomTom (MyDrive)"; a text without one gets
// " (MyDrive)" appended.
QString Text2MyDrive(const QString &text);

// Fills All_WP_Names (S32), All_WP_New_Names (G20) and All_POI_Names (G21)
// from the language files of the data folder, in name order; a file that
// lacks a key adds nothing to that list. Throws FileError when a language
// file cannot be read.
void WayPointInAllLanguages();

// Renames the points of the current document that carry a default name of
// any language into the current language's default name; documentEnding is
// the current document's ending (a list of points of interest renames only
// its new POIs). With changeLanguage set also the main window's point list
// and the points as last loaded or saved are renamed.
void WaypointInDezeTaal(const QString &documentEnding, bool changeLanguage);

// --- The renaming rules of WaypointInDezeTaal, apart from the document.
struct DefaultNames
{
    QString oldNames;       // "|name|name|": names of a point without a name (empty: none)
    QString oldReplacement; // their name in the current language
    QString newNames;       // names of a point added on the map
    QString newReplacement;
};

struct RenamedPoint
{
    int row = 0;
    QString line; // the rebuilt point line
    QString name; // the new name
    bool operator==(const RenamedPoint &) const = default;
};

// Yes when the last point line names its point by its position: it holds "|"
// followed by the number of points and a blank.
bool PointsAreNumbered(const QStringList &pointLines);

// The rows of pointLines whose names are default names, with their new lines.
QList<RenamedPoint> RenameDefaultPoints(const QStringList &pointLines, const DefaultNames &names,
                                        bool numbered);
