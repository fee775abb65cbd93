/*
 * Holds the preferences settings as one fixed table and carries numbers between its rows and the
 * settings store. A caller walks the rows in page order or looks one up by control name, asks
 * ShownOption for the number to display, and hands the edited number back to StoreOption. Both
 * address the store by the row's section and key, so a value written through one is found by the
 * other. Ranges and choices are checked on reading only; writing takes what it is given. The rows
 * are shared, read-only and built on first use, and the code keeps no other state.
 */
#include "OptionsTable.h"

#include "Settings.h"

// The numbers come in the order of the buttons, so the value at index i belongs to the name at
// index i of Controls(). "1|2|3" beside "RadioButton4|RadioButton5|RadioButton6" gives 3 for
// RadioButton6. A row that gains a button needs a name, a caption and a value at the same
// position.
QList<int> OptionSetting::Values() const
{
    QList<int> list;
    // A part that is not a number becomes 0 without any error, so a typing mistake in the table
    // would look like a real choice of 0.
    for (const QString &v : QString::fromLatin1(values).split(u'|'))
        list.append(v.toInt());
    return list;
}

// Returns the one shared list. References and pointers to its rows stay valid until the program
// ends, because the list is constant and never rebuilt; FindOptionSetting relies on that.
const QList<OptionSetting> &OptionSettings()
{
    using K = OptionKind;
    // The fields are filled by position in the order of OptionSetting, so a row with a range must
    // also spell out the values field, as "" when it has none. The two numbers after the key are
    // the default and the first-run value, and they may differ: MAvoidHighways has 0 and 1, so a
    // missing key shows 0 but the first run shows 1. Some Custom rows join two keys with "|";
    // ShownOption and StoreOption take the key as a whole, so such rows need their keys split by
    // the caller.
    static const QList<OptionSetting> rows{
        // General
        {PageGeneral, K::Check, "CheckBox9", "&Automatically check for update every week", "Options", "AutoCheckUpdate", 1, 1},
        {PageGeneral, K::Check, "CheckBox21", "Start n&ew files as POI files", "Options", "StartWithPOI", 0, 0},
        {PageGeneral, K::Custom, "CheckBox1|CheckBox11|CheckBox30|CheckBox36",
         "&Connect TomTom Itinerary Files (*.itn) to Vexa|Connect TomTom POI Files (*.ov2) to &Vexa (Points of "
         "Interest)|Connect GPS E&xchange Files (*.gpx) to Vexa|Connect Garmin POI File&s (*.gpi) to Vexa (Points "
         "of Interest)"},
        {PageGeneral, K::Check, "CheckBox3", "Show &hints for the speedbuttons on the main window", "Options", "ShowHints", 1, 1},
        {PageGeneral, K::Number, "UpDown3", "Num&ber of recent files to display in 'File' Menu:", "Menu", "RecentCount", 4, 4, "", 0, 9},
        {PageGeneral, K::Check, "CheckBox20", "Display list of favo&urite locations", "Options", "MDisplayFav", 1, 1},
        {PageGeneral, K::Check, "CheckBox33", "Conf&irm deletion", "Options", "ConfirmDelete", 1, 1},
        {PageGeneral, K::CheckNonZero, "CheckBox43", "Displa&y coordinates as DMS (degrees, minutes, seconds)", "Options", "DisplayDMS", 0, 0},
        {PageGeneral, K::CheckNonZero, "CheckBox32", "Ignore switching of connected &devices", "Options", "IgnoreAllUsbDevicesInOut", 0, 0},
        {PageGeneral, K::Custom, "ComboBox1", "&Language:"},
        {PageGeneral, K::Choice, "RadioButtonSelect1|RadioButtonSelect2", "&TomTom|Garmi&n", "Options", "DefaultMode", 0, 0, "0|1"},
        // Adding waypoints
        {PageAdding, K::Custom, "CheckBox38", "Settings on this tab refer to:"},
        {PageAdding, K::Check, "CheckBox39", "Clipboard", "Options", "PasteMode", 0, 0},
        {PageAdding, K::Check, "CheckBox40", "From file / Manually", "Options", "InsertOrAdd", 0, 0},
        {PageAdding, K::Check, "CheckBox2", "&Ask before adding more than one waypoint in one time", "Options", "AskList", 1, 1},
        {PageAdding, K::Choice, "RadioButton4|RadioButton5|RadioButton6",
         "On &top of the list|At the &end of the list|&Below the currently selected waypoint", "Options", "WhereToAdd", 2, 2, "1|2|3"},
        {PageAdding, K::Choice, "RadioButton7|RadioButton8", "Below the f&irst selected waypoint|Below the &last selected waypoint",
         "Options", "AddAfterSelected", 1, 1, "0|1"},
        // Waypoints
        {PageWaypoints, K::Check, "CheckBox23", "&Try to find proper names for new locations", "Options", "MAutoRetrieve", 1, 1},
        {PageWaypoints, K::Custom, "CheckBox13", "Us&e automatic numbering of waypoints", "Options", "AutoNumber", 0, 0},
        {PageWaypoints, K::Check, "CheckBox19", "P&lace waypoints exactly on roads", "Options", "MRoads", 1, 1},
        {PageWaypoints, K::CheckNonZero, "CheckBox42", "With large files use &clustering for better performance", "Options", "MClustering", 1, 0},
        {PageWaypoints, K::Custom, "UpDown4|UpDown7", "Ma&x. # of waypoints:|(max. 1000)", "Options", "MaxWayPoints"},
        {PageWaypoints, K::Custom, "RadioButton12a|RadioButton12b|RadioButton12c|RadioButton12d",
         "&Balloons|Fl&ags|&Numbered|Small c&ircles", "Options", "MWaypoints", 0, 2, "0|1|2|3"},
        {PageWaypoints, K::CheckNonZero, "CheckBox12", "&Distinct between waypoints and destinations", "Options", "smallShapingPoints", 0, 0},
        {PageWaypoints, K::Custom, "CheckBox50", "&Use elevation data", "Options", "useElevationData", 0, 0},
        // Files
        {PageFiles, K::Check, "CheckBox41", "Set the &default file type to Vexa", "Options", "VexaFileTypeDefault", 1, 1},
        {PageFiles, K::Check, "CheckBox26", "UTF-&8 (*.gpx; *.kml; *.kmz)", "Options", "UTF8", 1, 1},
        {PageFiles, K::Custom, "CheckBox44|CheckBox45", "GPX n&ew format only|GPX o&ld format only", "Options", "GPXNewFormatOnly|GPXOldFormatOnly"},
        {PageFiles, K::Check, "CheckBox29", "Use route tra&cks", "Options", "UseTracks", 1, 1},
        {PageFiles, K::Check, "CheckBox16", "&Save waypoints as single locations too (*.gpx)", "Options", "UseGarminWPT", 0, 0},
        {PageFiles, K::Check, "CheckBox14", "Do not calculate routes with more than &250 waypoints", "Options", "CalcOnlySmallFiles", 1, 1},
        {PageFiles, K::Custom, "RadioButton1|RadioButton2|RadioButton3",
         "Do&n't do anything; just let it happen|W&arn me, so I can remove one or more waypoints|Sugges&t to split the file into two or more new files",
         "Options", "LargeFile", 2, 2, "1|2|3"},
        {PageFiles, K::Check, "CheckBox10", "Add yo&ur name to newly created files", "Options", "AddName", 1, 1},
        {PageFiles, K::Custom, "Edit4", "&Your name:"},
        // Google Earth
        {PageGoogleEarth, K::Custom, "CheckBox8", "Receive &data from Google Earth when minimized", "Main", "RecMin", 0, 0},
        // Map
        {PageMap, K::Custom, "ComboBoxMapType|ComboBoxMap", "Map &type:|M&ap:"},
        {PageMap, K::Check, "CheckBox25", "&Display POI files on the map", "Options", "MPOIsDisplay", 1, 1},
        {PageMap, K::Check, "CheckBox34", "Disp&lay itinerary files on the map", "Options", "MTracksDisplay", 1, 1},
        {PageMap, K::Check, "CheckBox47", "Display Ve&xa Tips on the map", "Options", "UseTips", 1, 1},
        {PageMap, K::CheckNonZero, "CheckBox6", "Display Googl&e POIs on the map", "Options", "GooglePOI", 1, 1},
        {PageMap, K::CheckNonZero, "CheckBox48", "Displa&y traffic information", "Options", "TrafficInfo", 0, 0},
        {PageMap, K::CheckNonZero, "CheckBox7", "Display all a&ctive routes on the map", "Options", "OtherRoutesOnMap", 1, 1},
        {PageMap, K::Check, "CheckBox46", "Open Street &View in map area", "Options", "SVinMap", 0, 0},
        {PageMap, K::CheckNonZero, "CheckBox49", "&Use enhanced zoom bar", "Options", "ZoomEnhanced", 1, 1},
        {PageMap, K::Check, "CheckBox37", "Apply &new preferences to open files", "Options", "ApplyNewOptionsAtOnce", 1, 1},
        {PageMap, K::Custom, "Edit6", "Home"},
        {PageMap, K::Custom, "TrackBar1", "Si&ze (map, font, images):", "Options", "MapSize", 2, 2, "", 2, 6, true},
        {PageMap, K::Custom, "EditGeocoder|EditGeolocation", "Address &service:|Pos&ition service:", "Options",
         "GeocoderAddress|GeolocationAddress"},
        // Route
        {PageRoute, K::Check, "CheckBox18", "&Calculate", "Options", "MCalculate", 1, 1},
        {PageRoute, K::Check, "CheckBox17", "Avoid &highways", "Options", "MAvoidHighways", 0, 1},
        {PageRoute, K::Check, "CheckBox24", "A&void toll roads", "Options", "MAvoidTollRoads", 0, 1},
        {PageRoute, K::Choice, "RadioButton9|RadioButton10|RadioButton11", "Dr&ive|Walk|C&ycle", "Options", "MWalk", 0, 0, "0|1|2"},
        {PageRoute, K::Custom, "RadioButton9a|RadioButton9b", "Motorbike|C&ar", "Options", "DriveBy", 0, 0, "0|1"},
        {PageRoute, K::Custom, "ComboBox2", "Sp&eed:", "Options", "MSpeed", 2, 2, "", 1, 10},
        {PageRoute, K::Check, "CheckBox27", "Rou&te", "Options", "MSpeedRoute", 1, 1},
        {PageRoute, K::Check, "CheckBox28", "Road &book", "Options", "MSpeedRoadBook", 1, 1},
        {PageRoute, K::Custom, "Panel2", "Ro&ute:", "Options", "RouteColor|MBrightness", 5, 5, "", 5, 10},
        {PageRoute, K::Check, "CheckBox31", "Use arrows to i&ndicate directions", "Options", "UseArrows", 0, 0},
        {PageRoute, K::Number, "UpDown6", "&Zoom factor (max. 21):", "Options", "UseArrowsZoom", 18, 18, "", 0, 18, true},
        {PageRoute, K::Check, "CheckBox35", "Use draggable route &lines", "Options", "MDraggableRouteLines", 1, 1},
        {PageRoute, K::Check, "CheckBox22", "Di&splay route information", "Options", "MRouteInfo", 1, 1},
        {PageRoute, K::Custom, "CheckBox15", "&Display distance in miles", "Options", "MDisplayMiles", 0, 0},
    };
    return rows;
}

const OptionSetting *FindOptionSetting(const QString &control)
{
    // The names are compared whole and with regard to case, so "RadioButton1" does not hit the row
    // of "RadioButton12a". Any button of a group leads to the row of the whole group. If a name
    // stood in two rows, the earlier one would win.
    for (const OptionSetting &row : OptionSettings())
        if (row.Controls().contains(control))
            return &row;
    // Callers must test for this before they use the row.
    return nullptr;
}

// Only reads: a stored value that is replaced for display stays in the store until StoreOption
// writes over it.
int ShownOption(const OptionSetting &row, bool firstRun)
{
    // Decided before the store is read, so on the first run even a value already stored under the
    // key is passed over.
    if (firstRun)
        return row.firstRun;
    const int stored = GetMyProfileInt(QLatin1String(row.section), QLatin1String(row.key), row.defaultValue);
    switch (row.kind) {
    case OptionKind::Number:
    case OptionKind::Custom:
        // Rows without a range have min and max both 0 and skip the check, so a Custom choice such
        // as LargeFile comes back exactly as stored. With a range, too low always gives the
        // default, and too high depends on clampHigh: MapSize (2 to 6, clamped) shows 6 for a
        // stored 9, while RecentCount (0 to 9, not clamped) shows its default 4 for a stored 12.
        if (row.max > row.min && (stored < row.min || stored > row.max))
            return row.clampHigh && stored > row.max ? row.max : row.defaultValue;
        return stored;
    case OptionKind::Choice:
        // A number that belongs to no button would leave the group without a selection, so the
        // default stands in: WhereToAdd knows 1, 2 and 3, and a stored 7 shows 2.
        return row.Values().contains(stored) ? stored : row.defaultValue;
    // Both kinds of check box get the raw number, and the caller must apply the kind's own rule: a
    // stored 2 counts as checked for CheckNonZero but not for Check.
    default:
        return stored;
    }
}

// Does not check the value against range or choices; a number outside them is stored as it is and
// only replaced when ShownOption reads it.
void StoreOption(const OptionSetting &row, int value)
{
    // Written as plain decimal text under the same section and key that ShownOption reads as a
    // number.
    WriteMyProfileString(QLatin1String(row.section), QLatin1String(row.key), QString::number(value));
}
