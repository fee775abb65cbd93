/*
 * Checks the options line and the texts line that a document hands to its map page. The tests put
 * settings and document state in place first, run MaakOptTaalBestand through Build, and then read
 * the options back from the shared state by field position, so inserting or dropping a field
 * breaks every position after it. The same run also sets buttons, menu checks and the page's
 * showClusters field. A document with options of its own has a shorter line, whose values are laid
 * over those from the settings. The colours of the overlay routes are tested separately at the
 * end.
 */
#include "OptionsLine.h"

#include "DocumentFixture.h"

#include "PoiIconCopies.h"

#include <QDir>
#include <QImage>

#include <memory>

namespace {

// Reports Garmin mode 1, which turns field 21 of the options line to 1 unless tourist information
// mode is on.
class GarminNavigator : public ServicesNavigator
{
public:
    int CurrentGarminMode() override { return 1; }
};

class OptionsLine : public DocumentFixture
{
protected:
    // Splits the final line, in which a document's own options have already been applied. It is a
    // fresh copy, so it has to be read again after each Build.
    QStringList Fields() const { return OptionFields(state.FinalOptionsLine); }
    // With -1 the calculate field comes from the MCalculate setting; 0 or 1 is the caller's own
    // wish, which a large document or tourist information mode can overrule.
    void Build(int calculate = -1) { MaakOptTaalBestand(state, services, doc, calculate); }
    void UseGarmin() { services.Navigator.replace(std::make_unique<GarminNavigator>()); }
};

TEST_F(OptionsLine, DefaultsOfARouteDocument)
{
    Build();
    // There are 64 fields, counted from 0, and each ends with a bar, the last one too. Field 4,
    // the icon name, is empty because a route has none. A position such as field 17,
    // "0.00000,0.00000", has a comma inside and still counts as one field.
    EXPECT_EQ(
        state.FinalOptionsLine,
        "0|0|0|0||22|22|0|#0000ff|1|1|1|2|1|0|1|0|0.00000,0.00000|2|1|1|0|0|0|0|0|1|8|0|0|0|0|5|1|0|1|18|0|1|"
        "0|0|0|0|0|Home|0,0|0|Work|0,0|1|#000000|5|0|0|0|1|0|1|1|0|#008080|5|5|0|");
    // Without own options nothing is laid over the line, so both versions are equal.
    EXPECT_EQ(state.OptionsLine, state.FinalOptionsLine);
    EXPECT_EQ(pages.log, QStringList{"1:showClusters=0"});
    EXPECT_FALSE(doc.SpeedButton17.Down);
    EXPECT_EQ(doc.SpeedButton17.Glyph, "ImageSH1");
    EXPECT_TRUE(doc.SpeedButton18.Enabled);
    EXPECT_EQ(doc.SpeedButton18.Glyph, "ImageOR1");
    EXPECT_FALSE(state.M_Extra_Home.Checked || state.M_Extra_Work.Checked);
}

TEST_F(OptionsLine, SettingsReachTheirFields)
{
    // One setting at a time, with the zero-based field it must reach. A value out of range is not
    // the same as a missing one: UseTips "5" and MIgnoreDate "2" give 0, although both fields
    // default to 1. MCalculate is looser, as "3" counts as on.
    struct Case
    {
        const char *section, *key, *value;
        int field;
        const char *expected;
    } cases[] = {
        {"Options", "MDisplayMiles", "7", 0, "0"}, // yes/no settings take only 0 and 1
        {"Options", "MDisplayMiles", "1", 0, "1"},
        {"Options", "MAvoidHighways", "1", 1, "1"},
        {"Options", "MCalculate", "3", 9, "1"},
        {"Options", "MCalculate", "0", 9, "0"},
        {"Options", "MSpeed", "4", 12, "4"},
        {"Options", "AutoNumber", "1", 14, "1"},
        {"Options", "AutoNumber", "2", 14, "1"},
        {"Options", "MWalk", "2", 16, "2"},
        {"Options", "MAvoidTollRoads", "1", 25, "1"},
        {"Main", "ClusterDensity", "3", 27, "3"},
        {"Options", "MWaypoints", "2", 34, "0"}, // its archive is missing
        {"Options", "UseTips", "5", 38, "0"},
        {"Map", "PopUpHide", "1", 39, "1"},
        {"Options", "MOffRoad", "1", 40, "1"},
        {"Map", "HomeName", "My|Home", 44, "My_Home"}, // a "|" would shift every later field
        {"Map", "WorkPos", "52.1,4.3", 48, "52.1,4.3"},
        {"Options", "MIgnoreDate", "2", 49, "0"},
        {"Options", "OtherRoutesColor", "#ff00ff", 60, "#ff00ff"},
        {"Options", "useElevationData", "1", 63, "1"},
    };
    for (const Case &c : cases) {
        // Without this the settings of earlier cases would still be in force, and a field could be
        // right for the wrong reason.
        ClearSettings();
        Set(c.section, c.key, c.value);
        Build();
        const QStringList fields = Fields();
        // Stops the test before a field is read past the end of a line that came out too short.
        ASSERT_EQ(fields.size(), kOptionsLineFields) << c.key;
        EXPECT_EQ(fields[c.field], c.expected) << c.key << "=" << c.value;
    }
}

// Setting 2 looks for the archive numbered 3, one higher. An empty file is enough, because only
// its presence counts here; without it the field falls back to 0, as in the table above.
TEST_F(OptionsLine, AWaypointImageSetCountsWhenItsArchiveIsThere)
{
    Set("Options", "MWaypoints", "2");
    QFile archive(PadDocCaption + "Vexa_wp_3.vxa");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.close();
    Build();
    EXPECT_EQ(Fields()[34], "2");
}

TEST_F(OptionsLine, APoiListWithoutAnIconOfItsOwnShowsTheDefaultIcon)
{
    SetExtension(".ov2");
    doc.ImagePOI.Picture = QImage(); // the file had no icon beside it
    // Removes any earlier copy, so the picture found below can only have been written by Build.
    QFile::remove(PadDocCaption + "PoiImage_1.bmp");
    Build();
    EXPECT_EQ(Fields()[4], "PoiImage_1.bmp");
    const QImage shown(PadDocCaption + "PoiImage_1.bmp");
    ASSERT_FALSE(shown.isNull()) << "the page would show a broken picture";
    // QImage compares the pixel format as well as the pixels, and a loaded bitmap may come back in
    // another format, hence the conversion.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB888), DefaultPoiPicture());
}

TEST_F(OptionsLine, PoiListsNumberOnlyInModeTwoAndShowTheirIcon)
{
    SetExtension(".vxp");
    // Width and height differ from each other and from the default 22, so swapped or unset sizes
    // are noticed.
    doc.ImagePOI.Picture = QImage(16, 20, QImage::Format_RGB32);
    doc.ImagePOI.Picture.fill(Qt::red);
    Set("Options", "AutoNumber", "1");
    Build();
    QStringList fields = Fields();
    // Field 3 tells the kind of document: 1 for this POI list, 0 for a route. AutoNumber "1"
    // numbers a route but not a POI list, which needs "2".
    EXPECT_EQ(fields[3], "1");
    EXPECT_EQ(fields[14], "0");
    EXPECT_EQ(fields.mid(4, 3), QStringList({"PoiImage_1.bmp", "16", "20"}));
    EXPECT_EQ(QImage(PadDocCaption + "PoiImage_1.bmp").size(), QSize(16, 20));
    EXPECT_FALSE(doc.SpeedButton18.Enabled) << "off road is for routes";

    // With its tag at 1, this second picture provides the size fields in place of ImagePOI: 8 and
    // 9 instead of 16 and 20.
    doc.ImagePOIreal.Picture = QImage(8, 9, QImage::Format_RGB32);
    doc.ImagePOIreal.Tag = 1;
    Set("Options", "AutoNumber", "2");
    Build();
    fields = Fields();
    EXPECT_EQ(fields[14], "1");
    EXPECT_EQ(fields.mid(5, 2), QStringList({"8", "9"}));
}

// Every setting, and the caller's calculate flag, asks for the opposite of what the mode demands,
// so each field checked shows the mode winning.
TEST_F(OptionsLine, TouristInformationModeOverridesTheSettings)
{
    UseGarmin();
    state.lblTIM.Tag = 2;
    Set("Options", "MCalculate", "0");
    Set("Options", "MWalk", "1");
    Set("Options", "MSpeed", "4");
    Set("Options", "MOffRoad", "1");
    Build(0);
    const QStringList f = Fields();
    EXPECT_EQ(f[3], "6");
    EXPECT_EQ(f[9], "1") << "calculate";
    // The two fields are joined as text: "1" and "1" give "11", so a single missing flag fails the
    // check.
    EXPECT_EQ(f[1] + f[25], "11") << "both avoid flags";
    EXPECT_EQ(f[16], "0") << "walking";
    EXPECT_EQ(f[21], "0") << "Garmin";
    EXPECT_EQ(f[11], "0") << "favourites";
    EXPECT_EQ(f[12], "2") << "speed";
    EXPECT_EQ(f[40], "0") << "off road";

    // With the mode off and the same navigator, the Garmin field turns to 1, which shows that the
    // mode had held it at 0.
    state.lblTIM.Tag = 0;
    Build();
    EXPECT_EQ(Fields()[21], "1");
}

TEST_F(OptionsLine, TheCallersCalculateFlagGivesWayToSizeOnly)
{
    Build(0);
    EXPECT_EQ(Fields()[9], "0");
    // 251 points overrule the caller's 1, and the button's tag records that the document is too
    // large.
    AddPoints(251);
    Build(1);
    EXPECT_EQ(Fields()[9], "0") << "too large for a Google map";
    EXPECT_EQ(doc.SpeedButton4.Tag, 1);
}

TEST_F(OptionsLine, StartPositionFromHomeOrTheLastMap)
{
    // The sources in rising priority are the last map, HomePos and MHome. The last position is
    // rewritten with five decimals, 52.1 becoming 52.10000, and its zoom falls back to 2 when it
    // is no number. HomePos is passed on as written with zoom 15, even though LastZoom says 9.
    // MHome brings its own zoom in MHomeAltitude.
    struct Case
    {
        QStringList settings; // section, key, value, …
        const char *position, *zoom;
    } cases[] = {
        {{"Map", "LastLat", "52.1", "Map", "LastLng", "4.3", "Map", "LastZoom", "9"},
         "52.10000,4.30000",
         "9"},
        {{"Map", "LastZoom", "far"}, "0.00000,0.00000", "2"},
        {{"Map", "HomePos", "50.1,4.2", "Map", "LastZoom", "9"}, "50.1,4.2", "15"},
        {{"Options", "MHome", "51.00000,5.00000", "Options", "MHomeAltitude", "7", "Map", "HomePos",
          "50.1,4.2"},
         "51.00000,5.00000",
         "7"},
    };
    for (const Case &c : cases) {
        ClearSettings();
        // Takes the list in steps of three; the bound leaves out an incomplete group at the end.
        for (int i = 0; i + 2 < c.settings.size(); i += 3)
            Set(c.settings[i], c.settings[i + 1], c.settings[i + 2]);
        Build();
        EXPECT_EQ(Fields().mid(17, 2), QStringList({c.position, c.zoom})) << c.position;
    }
}

// Field 28 says whether there is a view to restore, and 29 to 31 hold latitude, longitude and
// zoom. While the tabs are hidden all four are 0, even though a view is stored.
TEST_F(OptionsLine, AViewToRestoreOnlyWhileTheTabsShow)
{
    state.PerTab[1].myLats = "52.1";
    state.PerTab[1].myLons = "4.3";
    state.PerTab[1].myZooms = "9";
    doc.lblNewOptions.Tag = 1;
    Build();
    EXPECT_EQ(Fields().mid(28, 4), QStringList({"1", "52.1", "4.3", "9"}));
    state.PageControl1.Visible = false;
    Build();
    EXPECT_EQ(Fields().mid(28, 4), QStringList({"0", "0", "0", "0"}));
}

TEST_F(OptionsLine, ButtonsAndMenuChecksFollowTheSettings)
{
    Set("Map", "PopUpHide", "1");
    Set("Options", "MOffRoad", "1");
    Set("Map", "Work", "1");
    Set("Main", "ShowClusters", "1");
    Build();
    EXPECT_TRUE(doc.SpeedButton17.Down);
    EXPECT_EQ(doc.SpeedButton17.Glyph, "ImageSH2");
    EXPECT_TRUE(doc.SpeedButton18.Down);
    EXPECT_EQ(doc.SpeedButton18.Glyph, "ImageOR2");
    EXPECT_FALSE(state.M_Extra_Home.Checked);
    EXPECT_TRUE(state.M_Extra_Work.Checked);
    EXPECT_EQ(pages.log, QStringList{"1:showClusters=1"});
}

// Nearly every value differs from its default, so a field that was not taken over shows up.
TEST_F(OptionsLine, TheDocumentsOwnOptionsTakeThePlaceOfTheSettings)
{
    doc.lblMyOptions.Tag = 1;
    doc.lblMyOptions.Caption = "1|30|31|1|0|1|1|2|1|#ff0000|7|3|0|4|6|1|0|";
    Set("Options", "MIgnoreDate", "0");
    Build();
    const QStringList f = Fields();
    ASSERT_EQ(f.size(), kOptionsLineFields + 1);
    EXPECT_EQ(f[3], "0") << "a route's own line cannot make it a POI list";
    // Entry i - 1 is the place in the options line of per-file field i: field 1, "30", goes to
    // place 5, and field 4, "0", to place 9. Per-file field 0, the kind, is left out because the
    // document itself decides it. The list needs an entry for each further per-file field.
    const int places[] = {5, 6, 0, 9, 1, 25, 16, 7, 8, 32, 12, 13, 19, 20, 23, 33};
    const QStringList own = OptionFields(doc.lblMyOptions.Caption);
    for (int i = 1; i < kFileOptionsFields; ++i)
        EXPECT_EQ(f[places[i - 1]], own[i]) << "per-file field " << i;
    // Own options add a field after the usual 64, at index 64, and only in the final line;
    // OptionsLine keeps its 64 bars.
    EXPECT_EQ(f[64], "0") << "the ignore-season value again";
    EXPECT_EQ(state.OptionsLine.count('|'), kOptionsLineFields) << "the plain line stays";
}

TEST_F(OptionsLine, OwnOptionsOfReadOnlyPoiListsAndOnOpenStreetMap)
{
    SetExtension(".vxp");
    doc.lblReadOnly.Tag = 1;
    doc.lblMyOptions.Tag = 1;
    doc.lblMyOptions.Caption = "0|22|22|0|1|0|1|0|0|#0000ff|5|2|1|1|1|0|1|";
    state.UseOSM = 1;
    Build();
    const QStringList f = Fields();
    // A read-only POI list is kind 8 instead of 1, whatever its own line says. The toll-road value
    // 1 in that line is likewise dropped while OpenStreetMap is in use.
    EXPECT_EQ(f[3], "8");
    EXPECT_EQ(f[25], "0") << "no toll-road choice with OpenStreetMap";
    EXPECT_EQ(f.size(), 65);
}

// An empty line is filled from the current settings and stored with the document, so miles appear
// as the 1 in its field 3. The short line holds only the kind and the width 40, and the fields it
// lacks keep the values from the settings.
TEST_F(OptionsLine, AnEmptyOwnLineIsMadeAndAShortOneReplacesWhatItHas)
{
    doc.lblMyOptions.Tag = 1;
    Set("Options", "MDisplayMiles", "1");
    Build();
    EXPECT_EQ(doc.lblMyOptions.Caption, "0|22|22|1|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|");
    EXPECT_EQ(Fields()[0], "1");

    doc.lblMyOptions.Caption = "1|40|";
    Build();
    const QStringList f = Fields();
    EXPECT_EQ(f[3], "0");
    EXPECT_EQ(f[5], "40");
    EXPECT_EQ(f[6], "22");
    EXPECT_EQ(f[0], "1") << "kept from the settings";
}

// The POI list changes field 0 to 1 and fields 1 and 2 to the picture's 16 by 20. Field 4,
// calculate, is 0 with 251 points on the list, and the button's tag is set here just as it is by
// Build.
TEST_F(OptionsLine, PerFileLine)
{
    EXPECT_EQ(MaakOptiesVoorVexaFile(state, doc), "0|22|22|0|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|");
    SetExtension(".vxp");
    doc.ImagePOI.Picture = QImage(16, 20, QImage::Format_RGB32);
    AddPoints(251);
    EXPECT_EQ(MaakOptiesVoorVexaFile(state, doc), "1|16|20|0|0|0|0|0|0|#0000ff|5|2|1|1|1|0|1|");
    EXPECT_EQ(doc.SpeedButton4.Tag, 1);
}

TEST_F(OptionsLine, TextsLine)
{
    state.mySetOfFav = "/favs/default.vxf";
    Build();
    const QString line = state.FinalStringsLine;
    ASSERT_TRUE(line.startsWith("\r\n\r\n"));
    ASSERT_TRUE(line.endsWith("|\r\n_____")) << "no line break after the last line";
    // Cuts the 4 characters of the two leading line breaks and the 8 of the closing bar, line
    // break and underscores. Splitting at the remaining separators then gives exactly one entry
    // per text, without an empty one at the end.
    const QStringList texts = line.mid(4).chopped(8).split("|\r\n");
    ASSERT_EQ(texts.size(), 65);
    EXPECT_EQ(texts[0], "Waypoints:");
    // A question that is switched off leaves an empty entry, so the texts after it keep their
    // positions.
    EXPECT_EQ(texts[16], "") << "no delete questions while ConfirmDelete is 0";
    EXPECT_EQ(texts[17], "");
    EXPECT_EQ(texts[30], "");
    EXPECT_EQ(texts[27], "Favorites:<font class=\"s1\"> (Default)</font>");
    EXPECT_EQ(texts[34], "Waypoint");
    EXPECT_EQ(texts[38], "  ");
    EXPECT_EQ(texts[51], "Drag to change route");
    EXPECT_EQ(texts[53], "Insert before selected point");
    EXPECT_EQ(texts[64], "Add to the Google POIs list");

    state.ConfirmDelete = 1;
    Build();
    const QStringList asked = state.FinalStringsLine.mid(4).chopped(8).split("|\r\n");
    EXPECT_EQ(asked[16], "Are you sure you want to remove the selected waypoint?");
    EXPECT_EQ(asked[30], "Are you sure you want to remove the selected favorite?");
}

// The label is measured in drawn width, not in characters, and the dots count towards the 75. What
// stands before the dots must be an unchanged start of the name. The default set is recognised in
// any letter case.
TEST_F(OptionsLine, ALongFavouritesSetNameIsCutToFit)
{
    const QString label = FavoritesSetLabel("/favs/Motorcycle trips through the Alps.vxf", doc);
    EXPECT_TRUE(label.endsWith("...")) << label.toStdString();
    EXPECT_LE(doc.TextWidth(label), 75);
    EXPECT_TRUE(QString("Motorcycle trips through the Alps").startsWith(label.chopped(3)));
    EXPECT_EQ(FavoritesSetLabel("/favs/Alps.vxf", doc), "Alps");
    EXPECT_EQ(FavoritesSetLabel("/favs/DEFAULT.vxf", doc), "Default");
}

TEST_F(OptionsLine, RouteColoursOfTheOverlayRoutes)
{
    EXPECT_EQ(RouteColors(), "");
    EXPECT_TRUE(QDir(PadDocCaption + "DPTracks").exists()) << "made when missing";
    for (const char *name :
         {"Alps.txt", "closedroads_2.txt", "[VR] Tour.txt", "Sperrung B1.txt", "zeta.txt", "Notes.gpx"}) {
        QFile file(PadDocCaption + "DPTracks/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only Alps and zeta appear by name; the other text files and the .gpx file do not.
    // Underscores stand in for a name and colour that are not given.
    EXPECT_EQ(RouteColors(), "Alps|#000000|_|_|zeta|#000000|_|_|");
    Set("RouteColors", "zeta", "#123456");
    Set("Options", "TracksColor", "#ff0000");
    // A route's own colour comes first, then TracksColor, then black: zeta keeps #123456 while
    // Alps takes #ff0000.
    EXPECT_EQ(RouteColors(), "Alps|#ff0000|_|_|zeta|#123456|_|_|");
}

} // namespace
