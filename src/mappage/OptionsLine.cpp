/*
 * Turns the stored settings and the state of one document into position-based texts for its map
 * page. MaakOptTaalBestand takes the longest path: it runs MaakOptiesKlaar, which leaves the same
 * joined line in OptionsLine and FinalOptionsLine, then lays the document's own values over a copy
 * of it to replace FinalOptionsLine, and last fills FinalStringsLine. These results live in the
 * shared FormVexa, so a build for one document overwrites the build for another. Values are found
 * by place alone, so a field or text moved or inserted shifts the meaning of those after it.
 */
#include "OptionsLine.h"

#include "Colours.h"
#include "MapEnvironment.h"
#include "PageChannel.h"
#include "PageData.h"

#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Language.h"
#include "NumberText.h"
#include "OverlayFiles.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

const QString kOptions = QStringLiteral("Options");
// Stands for "no position chosen". It is compared as text, so the defaults given to the profile
// reads in StartPosition must be spelled exactly like this, five decimals and no blank, for the
// fallbacks to work.
const QString kNoPosition = QStringLiteral("0.00000,0.00000");

int Int(const QString &section, const QString &key, int defaultValue)
{
    return GetMyProfileInt(section, key, defaultValue);
}

int Opt(const char *key, int defaultValue)
{
    return Int(kOptions, QLatin1String(key), defaultValue);
}

QString OptText(const char *key, const char *defaultValue)
{
    return GetMyProfileString(kOptions, QLatin1String(key), QLatin1String(defaultValue));
}

// A yes/no setting: a stored value other than 0 or 1 counts as the default.
int Flag(const char *key, int defaultValue)
{
    // For example, a stored 5 for MRoads, whose default is 1, gives 1. Settings with more than two
    // values are read through Opt instead, which passes the stored number on unchecked.
    const int value = Opt(key, defaultValue);
    return value == 0 || value == 1 ? value : defaultValue;
}

QString Num(int value)
{
    return QString::number(value);
}

// The POI icon of the document: the chosen one once there is one.
const QImage &PoiIcon(const TFormMaps &form)
{
    // Returned by reference into the form, so the result is valid only as long as the form and
    // that picture are. It may be a null image; MaakOptiesKlaar tests for that.
    return form.ImagePOIreal.Tag == 1 ? form.ImagePOIreal.Picture : form.ImagePOI.Picture;
}

// The calculate value of the settings; 0 (and the calculate button marked)
// when the document is too large to calculate.
int CalculateSetting(const FormVexaState &FormVexa, TFormMaps &form)
{
    // Used for the per-file line only. MaakOptiesKlaar makes the same test itself, because there
    // the caller's flag and the tourist-information mode also have a say.
    if (SkipCalculation(FormVexa, &form)) {
        form.SpeedButton4.Tag = 1;
        return 0;
    }
    return Flag("MCalculate", 1);
}

// Fields 17 and 18: the user's start position, else the navigator's home,
// else where the map was last.
void StartPosition(QString *position, QString *zoom)
{
    *position = OptText("MHome", "0.00000,0.00000");
    *zoom = Num(Opt("MHomeAltitude", 2));
    // Only the position decides. While MHome holds a real one, the zoom from MHomeAltitude stays
    // with it; each fallback below replaces position and zoom together, so the two come from the
    // same source.
    if (*position == kNoPosition) {
        const QString home =
            GetMyProfileString(QStringLiteral("Map"), QStringLiteral("HomePos"), kNoPosition);
        if (home != kNoPosition) {
            *position = home;
            *zoom = QStringLiteral("15");
        }
    }
    // Reached with the position still unset only when neither the user nor the navigator has given
    // one. Latitude and longitude are stored apart and are joined here with a comma, in the same
    // form as the other sources.
    if (*position == kNoPosition) {
        const QString map = QStringLiteral("Map");
        *position = decimalCount5(
                        GetMyProfileString(map, QStringLiteral("LastLat"), QStringLiteral("0.00000")), true) +
                    u',' +
                    decimalCount5(
                        GetMyProfileString(map, QStringLiteral("LastLng"), QStringLiteral("0.00000")), true);
        // A stored zoom that cannot be read as a number falls back to 2, the same value as the
        // default for a missing one.
        qint32 lastZoom = 2;
        if (!ReadInt32Text(
                TrimBlanks(GetMyProfileString(map, QStringLiteral("LastZoom"), QStringLiteral("2"))),
                &lastZoom))
            lastZoom = 2;
        *zoom = Num(lastZoom);
    }
}

// The waypoint image set, when its archive is there.
int WaypointImageSet()
{
    const int set = Opt("MWaypoints", 0);
    // The set number is one lower than the number in the archive's name: set 1 needs
    // "Vexa_wp_2.vxa" and set 3 needs "Vexa_wp_4.vxa". A value outside 1 to 3, or a missing
    // archive, gives 0, for which no file is looked up.
    if (set >= 1 && set <= 3 &&
        QFileInfo::exists(PadDocCaption + QStringLiteral("Vexa_wp_%1.vxa").arg(set + 1)))
        return set;
    return 0;
}

// A name the page reads as one field: a "|" in it would shift the fields
// after it.
QString FieldText(QString text)
{
    return text.replace(u'|', u'_');
}

// Closes every field with "|", the last one included: "1" and "0" become "1|0|". OptionFields
// relies on this closing mark when it takes the line apart again.
QString JoinFields(const QStringList &fields)
{
    QString line;
    for (const QString &field : fields)
        line += field + u'|';
    return line;
}

// Per-file field i replaces this field of the options line.
constexpr int kFileOptionPlace[kFileOptionsFields] = {3, 5,  6,  0,  9,  1,  25, 16, 7,
                                                      8, 32, 12, 13, 19, 20, 23, 33};

// One entry of the texts line: section and key look up the translation, and english is handed
// along as the text to fall back on. The entry's place in the table is its place in the line,
// which is why the keys do not run in numeric order.
struct PageText
{
    const char *section;
    const char *key;
    const char *english;
};

// The texts line, in the order the page reads it.
constexpr PageText kPageTexts[] = {
    {"Maps", "G1", "Waypoints:"},
    {"Maps", "G2", "Display all"},
    {"Maps", "G3", "Route:"},
    {"Maps", "G4", "Calculating..."},
    {"Maps", "G5", "Fast calculation"},
    {"Maps", "G6", "(may cause unexpected errors)"},
    {"Maps", "G7", "Calculate"},
    {"Maps", "G8", "Stop calculation"},
    {"Maps", "G9", "Add to list"},
    {"Maps", "G10", "Add to itinerary"},
    {"Maps", "G11", "Rename"},
    {"Maps", "G12", "Remove"},
    {"Maps", "G13", "Zoom in"},
    {"Maps", "G14", "Move:"},
    {"Maps", "G15", "Up"},
    {"Maps", "G16", "Down"},
    {"Maps", "G17", "Are you sure you want to remove the selected waypoint?"},
    {"Maps", "G18", "Are you sure you want to remove the selected point of interest?"},
    {"Maps", "G19", "Points Of Interest:"},
    {"Maps", "G20", "New Waypoint"},
    {"Maps", "G21", "New Point Of Interest"},
    {"Strings", "S53", "Reading file. Please wait."},
    {"Maps", "G22", "miles"},
    {"Maps", "G23", "Search:"},
    {"Maps", "G24", "Sorry, we were unable to find that address."},
    {"Maps", "G26", "km."},
    {"Maps", "G27", "KM"},
    {"Maps", "G28", "Favorites:"},
    {"Maps", "G29", "Delete from favorites"},
    {"Maps", "G30", "Add to favorites"},
    {"Maps", "G31", "Are you sure you want to remove the selected favorite?"},
    {"Maps", "G32", "Cut"},
    {"Maps", "G33", "Copy"},
    {"Maps", "G34", "Paste"},
    {"Strings", "S32", "Waypoint"},
    {"Strings", "S78", "Could not compute directions between the points"},
    {"Strings", "S79", "and"},
    {"Strings", "S80", "Failed to obtain directions."},
    {"Strings", "S79_", ""},
    {"Maps", "G35", "Change into waypoint"},
    {"Maps", "G36", "Change into destination"},
    {"Maps", "G37", "Click here to insert a waypoint"},
    {"Maps", "G38", "Skip calculating"},
    {"Maps", "G39", "Destination"},
    {"Maps", "G40", "Book a hotel in this area"},
    {"Maps", "G41", "Book this hotel"},
    {"Maps", "G42", "Information"},
    {"Maps", "G43", "Book (with Vexa profit!)"},
    {"Maps", "G44", "Vexa tips for this area"},
    {"Maps", "G45", "Insert after selected point"},
    {"Maps", "G46", "Hide"},
    {"Maps", "G49", "Drag to change route"},
    {"Maps", "G48", "Sorry, no search results!"},
    {"Maps", "G45_", "Insert before selected point"},
    {"Maps", "G50", "Recommendation"},
    {"Maps", "G51", "Undo skip (full route)"},
    {"Maps", "G52", "Extensive calculation options"},
    {"Maps", "G53", "From here to the next waypoint:"},
    {"Maps", "G54", "Swap avoiding highways"},
    {"Maps", "G55", "Swap avoiding toll roads"},
    {"FormLibrary", "Tabsheet4", "Routes with preview"},
    {"Strings", "S136", "Right click for more options"},
    {"Strings", "S138", "Show in Google Maps"},
    {"Strings", "S139", "Add to current favorites"},
    {"Strings", "S140", "Add to the Google POIs list"},
};

} // namespace

int DisplayKind(const FormVexaState &FormVexa, const TFormMaps &form)
{
    const bool poi = IsDocumentOfPOI(form);
    int kind = poi ? KIND_POI : KIND_ROUTE;
    if (FormVexa.lblTIM.Tag == 2)
        kind = KIND_TOURIST_INFO;
    // Tested last so that read-only wins over tourist information: a read-only route in that mode
    // gives 7, not 6. MaakOptiesKlaar then does not apply its tourist-information values either,
    // since it goes by this result.
    if (form.lblReadOnly.Tag == 1)
        kind = poi ? KIND_READONLY_POI : KIND_READONLY_ROUTE;
    return kind;
}

QStringList OptionFields(const QString &line)
{
    QStringList fields = line.split(u'|');
    // The split leaves an empty text after the closing "|", which is not a field: "1|0|" splits
    // into "1", "0" and "", and two fields remain. Only one is removed, so an empty last field
    // survives, and an empty line gives an empty list.
    if (fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

// Besides building the line this changes buttons, menu checks and a file, and talks to the current
// page, so calling it is not a mere query. All values are gathered into a local list first and
// reach FormVexa at the end.
void MaakOptiesKlaar(FormVexaState &FormVexa, Services &services, TFormMaps &form, int calculate)
{
    const int kind = DisplayKind(FormVexa, form);
    const bool tim = kind == KIND_TOURIST_INFO;
    const bool poiKind = kind == KIND_POI || kind == KIND_READONLY_POI;
    const QString map = QStringLiteral("Map");
    const QString main = QStringLiteral("Main");

    QString iconFile;
    QString iconWidth = QStringLiteral("22");
    QString iconHeight = QStringLiteral("22");
    if (poiKind) {
        // The page shows the icon from the data folder under this name.
        iconFile = QStringLiteral("PoiImage_") + Num(form.Tag) + QStringLiteral(".bmp");
        // A list without an icon of its own shows the default one, never a
        // picture the page cannot load.
        const QImage &icon = PoiIcon(form).isNull() ? form.ImagePOIoriginal.Picture : PoiIcon(form);
        // Taken from the picture actually saved, so that the size fields match the file, also when
        // the default icon stands in. Routes keep 22 by 22 and an empty file name.
        iconWidth = Num(icon.width());
        iconHeight = Num(icon.height());
        // One of the program's own files of this run, as the data folder's
        // others are.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!icon.isNull() && buffer.open(QIODevice::WriteOnly) && icon.save(&buffer, "BMP"))
            platform::WriteRunFileAtomically(PadDocCaption + iconFile, bytes);
    }

    int calc = Flag("MCalculate", 1);
    // The order of these steps sets their rank: the caller's flag replaces the setting, a document
    // too large to calculate forces 0 over both, and tourist-information mode comes last and gives
    // 1 whatever was decided before.
    if (calculate >= 0)
        calc = calculate;
    if (SkipCalculation(FormVexa, &form)) {
        form.SpeedButton4.Tag = 1;
        calc = 0;
    }
    if (tim)
        calc = 1;

    const int autoNumber = Opt("AutoNumber", 0);
    // AutoNumber 1 numbers routes only, and 2 numbers routes and POI lists alike. With 1 a POI
    // list therefore gets 0 here and a route gets 1.
    const int numbering = poiKind ? (autoNumber == 2) : (autoNumber == 1 || autoNumber == 2);

    QString startPosition, startZoom;
    StartPosition(&startPosition, &startZoom);

    // Fields 28 to 31: a flag, then latitude, longitude and zoom of the view remembered for this
    // tab. Four zeros are sent when there is none.
    QStringList view{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // The form's Tag is also its index into PerTab, so it is checked against both ends of the list
    // before use.
    const int tab = form.Tag;
    if (FormVexa.PageControl1.Visible && tab >= 0 && tab < FormVexa.PerTab.length() &&
        !FormVexa.PerTab[tab].myLats.isEmpty()) {
        const TTabEntries &entries = FormVexa.PerTab[tab];
        view = QStringList{Num(form.lblNewOptions.Tag == 1 || entries.myViewGiven ? 1 : 0), entries.myLats,
                           entries.myLons, entries.myZooms};
    }

    const int popUpHide = Int(map, QStringLiteral("PopUpHide"), 0);
    // Tourist-information mode uses fixed values for the routing fields, here and in the list
    // below, so the user's own travel settings do not affect it.
    const int offRoad = tim ? 0 : Opt("MOffRoad", 0);
    const int showClusters = Int(main, QStringLiteral("ShowClusters"), 0);
    const int home = Int(map, QStringLiteral("Home"), 0);
    const int work = Int(map, QStringLiteral("Work"), 0);
    const int ignoreSeason = Opt("MIgnoreDate", 1) == 1 ? 1 : 0;

    const QStringList fields{
        Num(Flag("MDisplayMiles", 0)),
        Num(tim ? 1 : Flag("MAvoidHighways", 0)),
        Num(Flag("MHybridMap", 0)),
        Num(kind),
        iconFile,
        iconWidth,
        iconHeight,
        Num(Flag("DriveBy", 0)),
        OptText("RouteColor", "#0000ff"),
        Num(calc),
        Num(Flag("MRoads", 1)),
        Num(kind == KIND_TOURIST_INFO || kind == KIND_READONLY_ROUTE || kind == KIND_READONLY_POI
                ? 0
                : Flag("MDisplayFav", 1)),
        Num(tim ? 2 : Opt("MSpeed", 2)),
        Num(tim ? 1 : Opt("MRouteInfo", 1)),
        Num(numbering),
        Num(Opt("MAutoRetrieve", 1)),
        Num(tim ? 0 : Opt("MWalk", 0)),
        startPosition,
        startZoom,
        Num(tim ? 1 : Opt("MSpeedRoute", 1)),
        Num(tim ? 1 : Opt("MSpeedRoadBook", 1)),
        Num(!tim && services.Navigator->CurrentGarminMode() == 1 ? 1 : 0),
        QStringLiteral("0"),
        Num(Opt("UseArrows", 0)),
        QStringLiteral("0"),
        Num(tim ? 1 : Flag("MAvoidTollRoads", 0)),
        Num(Int(main, QStringLiteral("UseClusters"), 1)),
        Num(Int(main, QStringLiteral("ClusterDensity"), 8)),
        view[0],
        view[1],
        view[2],
        view[3],
        Num(Opt("MBrightness", 5)),
        Num(Opt("MDraggableRouteLines", 1)),
        Num(WaypointImageSet()),
        Num(Opt("MClustering", 1)),
        Num(Opt("UseArrowsZoom", 18)),
        Num(Opt("DisplayDMS", 0)),
        Num(Opt("UseTips", 1) == 1 ? 1 : 0),
        Num(popUpHide),
        Num(offRoad),
        Num(Opt("MSmallMap", 0)),
        Num(showClusters),
        Num(home),
        FieldText(GetMyProfileString(map, QStringLiteral("HomeName"), QStringLiteral("Home"))),
        GetMyProfileString(map, QStringLiteral("HomePos"), QStringLiteral("0,0")),
        Num(work),
        FieldText(GetMyProfileString(map, QStringLiteral("WorkName"), QStringLiteral("Work"))),
        GetMyProfileString(map, QStringLiteral("WorkPos"), QStringLiteral("0,0")),
        Num(ignoreSeason),
        OptText("TracksColor", "#000000"),
        Num(Opt("TracksBrightness", 5)),
        Num(Opt("SVinMap", 0)),
        Num(Opt("NameDetails", 0)),
        Num(Opt("TrafficInfo", 0)),
        Num(Opt("ZoomEnhanced", 1)),
        Num(Opt("MIgnoreRoadWorks2", 0)),
        Num(Opt("GooglePOI", 1)),
        Num(Opt("OtherRoutesOnMap", 1)),
        Num(Opt("smallShapingPoints", 0)),
        OptText("OtherRoutesColor", DefaultOtherRoutesColor),
        Num(Opt("OtherRoutesBrightness", 5)),
        Num(Opt("OtherRoutesWeight", 5)),
        Num(Opt("useElevationData", 0)),
    };
    // Q_ASSERT does nothing in release builds, so a wrong count shows only in a debug build. A
    // field added to the list needs kOptionsLineFields raised with it.
    Q_ASSERT(fields.size() == kOptionsLineFields);

    form.SpeedButton17.Down = popUpHide == 1;
    form.SpeedButton17.Glyph = popUpHide == 1 ? QStringLiteral("ImageSH2") : QStringLiteral("ImageSH1");
    // Off-road can be switched only on an ordinary route; POI lists, read-only documents and
    // tourist information get the button disabled, though it still shows the state.
    form.SpeedButton18.Enabled = kind == KIND_ROUTE;
    form.SpeedButton18.Down = offRoad == 1;
    form.SpeedButton18.Glyph = offRoad == 1 ? QStringLiteral("ImageOR2") : QStringLiteral("ImageOR1");

    // This goes to the page of the current document, which need not be the form the line is built
    // for. The call waits for the page's answer, by default for up to about five seconds.
    if (FormVexa.CurrentFormMaps)
        mySetFieldValue(FormVexa.CurrentFormMaps->MapPage(), QStringLiteral("showClusters"),
                        Num(showClusters));

    FormVexa.M_Extra_Home.Checked = home == 1;
    FormVexa.M_Extra_Work.Checked = work == 1;

    // Both lines start out equal. MaakOptTaalBestand replaces only FinalOptionsLine, so
    // OptionsLine keeps the plain settings without any per-file values.
    FormVexa.OptionsLine = JoinFields(fields);
    FormVexa.FinalOptionsLine = FormVexa.OptionsLine;
}

// The order here is that of the per-file line, not of the options line; kFileOptionPlace links the
// two. Field 6, avoiding toll roads, for example, goes to field 25. Moving a field here means
// moving its entry there.
QString MaakOptiesVoorVexaFile(FormVexaState &FormVexa, TFormMaps &form)
{
    const bool poi = IsDocumentOfPOI(form);
    const QImage &icon = PoiIcon(form);
    const QStringList fields{
        Num(poi ? 1 : 0),
        poi ? Num(icon.width()) : QStringLiteral("22"),
        poi ? Num(icon.height()) : QStringLiteral("22"),
        Num(Flag("MDisplayMiles", 0)),
        Num(CalculateSetting(FormVexa, form)),
        Num(Flag("MAvoidHighways", 0)),
        Num(Flag("MAvoidTollRoads", 0)),
        Num(Opt("MWalk", 0)),
        Num(Flag("DriveBy", 0)),
        OptText("RouteColor", "#0000ff"),
        Num(Opt("MBrightness", 5)),
        Num(Opt("MSpeed", 2)),
        Num(Opt("MRouteInfo", 1)),
        Num(Opt("MSpeedRoute", 1)),
        Num(Opt("MSpeedRoadBook", 1)),
        Num(Opt("UseArrows", 0)),
        Num(Opt("MDraggableRouteLines", 1)),
    };
    Q_ASSERT(fields.size() == kFileOptionsFields);
    return JoinFields(fields);
}

// MaakOptiesKlaar must run first, as the merge below starts from the OptionsLine it leaves for
// this document.
void MaakOptTaalBestand(FormVexaState &FormVexa, Services &services, TFormMaps &form, int calculate)
{
    MaakOptiesKlaar(FormVexa, services, form, calculate);

    // A document marked as having its own options but without a line yet gets one from the present
    // settings. It is kept in the Caption, so from then on these 17 values stay with the document
    // while the settings may change.
    if (form.lblMyOptions.Tag == 1 && form.lblMyOptions.Caption.isEmpty())
        form.lblMyOptions.Caption = MaakOptiesVoorVexaFile(FormVexa, form);
    // The caption is tested again because the code below reads and writes its first character,
    // which an empty text does not have.
    if (form.lblMyOptions.Tag == 1 && !form.lblMyOptions.Caption.isEmpty()) {
        // A copy, so the kind adjusted below goes to the page but is not written back into the
        // document's stored line.
        QString own = form.lblMyOptions.Caption;
        const bool readOnly = form.lblReadOnly.Tag == 1;
        if (IsDocumentOfPOI(form)) {
            // The kind follows what the document is now, not what was stored: a line beginning
            // with "0" on a POI list is sent with "1", or with "8" when read-only. Replacing one
            // character is enough because these kinds have a single digit.
            if (own[0] == u'0')
                own[0] = u'1';
            if (readOnly)
                own[0] = u'8';
        } else {
            if (own[0] == u'1')
                own[0] = u'0';
            if (readOnly)
                own[0] = u'7';
        }
        // Taken apart from the line just built, which gives 64 fields, so every place named in
        // kFileOptionPlace, the highest being 33, exists.
        QStringList fields = OptionFields(FormVexa.OptionsLine);
        const QStringList ownFields = OptionFields(own);
        // A shorter stored line replaces only the fields it has.
        for (int i = 0; i < kFileOptionsFields && i < ownFields.size(); ++i)
            fields[kFileOptionPlace[i]] = ownFields[i];
        // Field 25 is avoiding toll roads. It is cleared after the merge, since the per-file value
        // would otherwise put it back.
        if (FormVexa.UseOSM == 1)
            fields[25] = QStringLiteral("0");
        // Makes a merged line one field longer than a plain one: 65 fields, with this value at
        // place 64 as well as at place 49.
        fields.append(Num(Opt("MIgnoreDate", 1) == 1 ? 1 : 0));
        FormVexa.FinalOptionsLine = JoinFields(fields);
    }

    FormVexa.FinalStringsLine = MaakTekstenRegel(FormVexa, form);
}

QString FavoritesSetLabel(const QString &setFile, const TFormMaps &form)
{
    QString label = QFileInfo(setFile).fileName();
    // Removes a dot and a three-letter extension, so "default.xyz" becomes "default" and is then
    // shown by its translated name.
    label.chop(4);
    if (label.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        label = GetText(QStringLiteral("Strings"), QStringLiteral("S71"), QStringLiteral("Default"));
    label = FieldText(label);
    // Each round drops four characters and adds three dots, so the text gets one shorter:
    // "Favourites" becomes "Favour...", then "Favou...". The loop ends at five characters even if
    // the text is still too wide, so it cannot run on.
    while (form.TextWidth(label) > 75 && label.size() > 5)
        label = label.left(label.size() - 4) + QStringLiteral("...");
    return label;
}

QString MaakTekstenRegel(const FormVexaState &FormVexa, const TFormMaps &form)
{
    const QString crlf = QStringLiteral("\r\n");
    // The line opens with two line breaks and closes with five underscores; between them each text
    // is ended by "|" and a line break.
    QString line = crlf + crlf;
    for (const PageText &t : kPageTexts) {
        const QString key = QLatin1String(t.key);
        QString text;
        const bool question =
            key == QLatin1String("G17") || key == QLatin1String("G18") || key == QLatin1String("G31");
        // With delete confirmation off, the three removal questions are sent empty. They still
        // take up their place, so the texts after them do not shift.
        if (!question || FormVexa.ConfirmDelete == 1)
            text = GetText(t.section, t.key, t.english);
        if (key == QLatin1String("G28"))
            text += QStringLiteral("<font class=\"s1\"> (") + FavoritesSetLabel(FormVexa.mySetOfFav, form) +
                    QStringLiteral(")</font>");
        // This entry has no English text, so without a translation it would be empty; two blanks
        // are sent instead.
        if (key == QLatin1String("S79_") && text.isEmpty())
            text = QStringLiteral("  ");
        line += text + u'|' + crlf;
    }
    return line + QStringLiteral("_____");
}

// Unlike the two lines above, this returns its text and leaves FormVexa alone.
QString RouteColors()
{
    // The general track colour serves each route without a colour of its own. With "#000000" in
    // force, a route "Alps" that has none stored gives "Alps|#000000|_|_|".
    const QString defaultColour = OptText("TracksColor", "#000000");
    QString colours;
    for (const QString &name : OverlayTrackNames()) {
        // Lower case is used for the prefix test only; the colour is looked up, and the name
        // written, in the original spelling.
        const QString lower = name.toLower();
        // Closed roads and video routes have colours of their own.
        if (lower.startsWith(QLatin1String("sperrung")) || lower.startsWith(QLatin1String("closedroads")) ||
            lower.startsWith(QLatin1String("[vr] ")))
            continue;
        colours += name + u'|' + GetMyProfileString(QStringLiteral("RouteColors"), name, defaultColour) +
                   QStringLiteral("|_|_|");
    }
    return colours;
}
