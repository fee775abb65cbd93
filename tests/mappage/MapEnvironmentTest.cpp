/*
 * Checks the helpers that connect the program with the map page of the current document: which
 * commands are enabled, waiting for a calculation, units, the stored position, the zoom slider,
 * the ruler and the map layers. They work on the state, document and settings of the fixture, and
 * what they exchange with a page lands in a log in order, reads as "1:field?" and writes as
 * "1:field=text". Many checks compare that log exactly, so it is cleared between steps. Settings
 * stay in force within a test, so later steps build on earlier ones.
 */
#include "MapEnvironment.h"

#include "DocumentFixture.h"
#include "FieldPage.h"

#include "Language.h"
#include "ProcessMessages.h"

namespace {

class MapEnvironment : public DocumentFixture
{
protected:
    // A language whose map-language code is code.
    void UseMapLanguage(const char *code)
    {
        // A small language file is written and activated, so the helpers get the code the way they
        // do in the program, from GMLang in the [Main] section.
        QFile file(PadDocCaption + "Taal.kxl");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Main]\r\nGMLang=") + code + "\r\n");
        // Closing writes out the buffered text, so the file is complete when the language is
        // activated.
        file.close();
        TaalBestand = "Taal";
        ActivateLanguage(TaalBestand);
    }
    void TearDown() override
    {
        // The language name and content are globals that outlive the fixture. Left filled, they
        // would give the next test the map language of this one.
        TaalBestand.clear();
        myLanguageContent.clear();
        DocumentFixture::TearDown();
    }
};

TEST_F(MapEnvironment, CommandsFollowPreviewAndReadOnlyDocuments)
{
    struct Case
    {
        // Editing follows on alone, while saving and sending stay possible with either on or
        // keepSaving. EnDisAble gets true only when on is set and a row is selected, as the first
        // two cases show.
        bool on, keepSaving, selected;
        bool editing, saving, sending;
        const char *enDisAble;
    } cases[] = {
        {true, false, true, true, true, true, "EnDisAble(true)"},
        {true, false, false, true, true, true, "EnDisAble(false)"}, // nothing selected
        {false, false, true, false, false, false, "EnDisAble(false)"},
        {false, true, true, false, true, true, "EnDisAble(false)"},
    };
    doc.ListView1.Add().Selected = true;
    for (const Case &c : cases) {
        // Cleared for each case, so the comparison also proves that EnDisAble is called once and
        // nothing else is.
        services.MainWindow->calls.clear();
        doc.ListView1.Items(0).Selected = c.selected;
        state.M_TomTom_Copy.Enabled = c.on; // touched only while saving stays possible
        EnableMapEnvironment(state, services, c.on, c.keepSaving);
        EXPECT_EQ(services.MainWindow->calls, QStringList{c.enDisAble});
        EXPECT_EQ(state.PanelListButtons.Enabled, c.editing);
        EXPECT_EQ(state.ListView1.ReadOnly, !c.editing);
        EXPECT_EQ(state.M_Waypoint_Add.Enabled, c.editing);
        EXPECT_EQ(state.M_File_Convert1.Enabled, c.editing);
        EXPECT_EQ(state.M_File_Save.Enabled, c.saving);
        EXPECT_EQ(state.SpeedButton3.Enabled, c.saving);
        EXPECT_EQ(state.SpeedButton15.Enabled, c.sending);
        EXPECT_EQ(state.M_TomTom_Copy.Enabled, c.sending);
        EXPECT_EQ(doc.SpeedButton16.Enabled, c.on);
        EXPECT_EQ(doc.SpeedButton17.Enabled, c.on);
    }
}

TEST_F(MapEnvironment, TheWaitEndsWhenThePageCalculatesNoMore)
{
    int pausedReads = 0;
    // Runs at every exchange with the page and counts those during which message processing is
    // paused. A count equal to the number of reads means the pause covered the whole wait.
    pages.onExchange = [&] { pausedReads += ProcessMessagesPauseDepth() > 0 ? 1 : 0; };
    // Numbers above 0 keep the wait going and 0 ends it, so 2, 1, 0 takes exactly three reads.
    pages.answer(1, "calcmessage", {QString("2"), QString("1"), QString("0")});
    BerekenenMoetKlaarZijn(state);
    EXPECT_EQ(pages.log.size(), 3);
    EXPECT_EQ(pausedReads, 3) << "the polling timers rest meanwhile";
    // The pause is counted by depth, so it must be back at 0; a leftover level would keep the
    // timers resting after the wait.
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);

    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>("busy")}) {
        pages.log.clear();
        pages.answer(1, "calcmessage", {answer});
        BerekenenMoetKlaarZijn(state);
        EXPECT_EQ(pages.log, QStringList{"1:calcmessage?"}) << "no answer or no number ends the wait";
    }

    pages.log.clear();
    state.CurrentFormMaps = nullptr;
    BerekenenMoetKlaarZijn(state);
    EXPECT_TRUE(pages.log.isEmpty());
}

TEST_F(MapEnvironment, PagesMayBeReadWhileADocumentIsCurrentAndNotClosing)
{
    EXPECT_TRUE(AllowedToReadMapContent(state));
    state.ClosingMap = 1;
    EXPECT_FALSE(AllowedToReadMapContent(state));
    // Set back so that the last check fails for one reason only, the missing document.
    state.ClosingMap = 0;
    state.CurrentFormMaps = nullptr;
    EXPECT_FALSE(AllowedToReadMapContent(state));
}

TEST_F(MapEnvironment, LargeFilesSkipCalculationOnGoogleMapsOnly)
{
    AddPoints(250);
    EXPECT_FALSE(SkipCalculation(state, &doc));
    // The limit lies between 250 and 251 points: 250 are still calculated, and one more is
    // skipped. The option has not been set in this test yet, so skipping is what happens by
    // default.
    AddPoints(1);
    EXPECT_TRUE(SkipCalculation(state, &doc));
    EXPECT_FALSE(SkipCalculation(state, nullptr));
    Set("Options", "CalcOnlySmallFiles", "0");
    EXPECT_FALSE(SkipCalculation(state, &doc));
    // Switched on again, so that only the change to OpenStreetMap can explain the last result.
    Set("Options", "CalcOnlySmallFiles", "1");
    state.UseOSM = 1;
    EXPECT_FALSE(SkipCalculation(state, &doc));
}

TEST_F(MapEnvironment, MilesByTheSettingOrByTheOwnRouteFile)
{
    struct Case
    {
        // The miles flag is the fourth field of ownLine. An .itn file ignores it, so "0|22|22|1|"
        // with setting "0" gives no miles, while the own format, in either letter case, follows
        // the line against the setting.
        const char *ext, *setting, *ownLine;
        bool miles;
    } cases[] = {
        {".itn", "1", "", true},
        {".itn", "0", "0|22|22|1|", false},
        {".VXR", "0", "0|22|22|1|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|", true},
        {".vxr", "1", "0|22|22|0|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|", false},
        {".vxr", "1", "", true},         // made from the settings
        {".vxr", "1", "0|22|22|", true}, // no miles field: the setting decides
    };
    for (const Case &c : cases) {
        SetExtension(c.ext);
        Set("Options", "MDisplayMiles", c.setting);
        doc.lblMyOptions.Caption = c.ownLine;
        EXPECT_EQ(UseMilesAndFeet(state), c.miles) << c.ext << " " << c.setting << " " << c.ownLine;
    }
}

TEST_F(MapEnvironment, TheMapPositionIsStored)
{
    pages.answer(1, "curlat", {QString("52.1")});
    // curlng gets no answer on purpose: it has to be stored as zero degrees and not as an empty
    // text.
    pages.answer(1, "curzoom", {QString("9")});
    SaveMapLocation(state);
    EXPECT_EQ(pages.log, QStringList({"1:curlat?", "1:curlng?", "1:curzoom?"}));
    EXPECT_EQ(GetMyProfileString("Map", "LastLat", "-"), "52.1");
    EXPECT_EQ(GetMyProfileString("Map", "LastLng", "-"), "0.00000") << "an empty field";
    EXPECT_EQ(GetMyProfileString("Map", "LastZoom", "-"), "9");

    // With the stored values gone, reading back the default "-" proves that nothing was written
    // without a document.
    ClearSettings();
    pages.log.clear();
    state.CurrentFormMaps = nullptr;
    SaveMapLocation(state);
    EXPECT_TRUE(pages.log.isEmpty());
    EXPECT_EQ(GetMyProfileString("Map", "LastLat", "-"), "-");
}

TEST_F(MapEnvironment, TheUserMovesTheZoomSlider)
{
    struct Case
    {
        int p;
        // The track begins at 100 and is 210 long. At 205 the offset is 105, which is 50%; 400 is
        // held at 310 with offset 210, which is 100%. A clamped slider also gets a tag 26 below
        // its position, 74 or 284.
        int left, tag, offset;
        const char *percentage;
    } cases[] = {
        {50, 100, 74, 0, "0%"},       // left of the track: clamped
        {100, 100, 74, 0, "0%"},      // at its left end counts as clamped too
        {205, 205, -1, 105, "50%"},   // within the track
        {400, 310, 284, 210, "100%"}, // beyond its end
    };
    for (const Case &c : cases) {
        pages.log.clear();
        doc.LabelZoom.Left = 100;
        // The tag is preset to -1, so the case within the track shows that it is left alone there.
        doc.ImageSlider.Tag = -1;
        ZoomAfrondenVanuitProgramma(state, c.p, doc.LabelZFactor, doc.ImageSlider, doc.LabelZoom,
                                    doc.LabelPercentage);
        EXPECT_EQ(doc.ImageSlider.Left, c.left) << c.p;
        EXPECT_EQ(doc.ImageSlider.Tag, c.tag) << c.p;
        EXPECT_EQ(doc.LabelZFactor.Tag, c.offset) << c.p;
        EXPECT_EQ(doc.LabelPercentage.Caption, c.percentage) << c.p;
        // The page is sent the offset in pixels, not the percentage, and only once per move.
        EXPECT_EQ(pages.log, QStringList{QString("1:thisaction=zoomfactor=%1").arg(c.offset)});
    }
}

TEST_F(MapEnvironment, ThePageZoomedItself)
{
    doc.LabelZoom.Left = 100;
    doc.ImageSlider.Left = 205;
    doc.LabelPercentage.Caption = "50%";
    // The slider at 205 already stands for offset 105, so the call returns without effect. The tag
    // staying 0 shows this, as it would otherwise become 105.
    ZoomAfrondenVanuitJavaScript(105, doc.LabelZFactor, doc.ImageSlider, doc.LabelZoom, doc.LabelPercentage);
    EXPECT_EQ(doc.LabelZFactor.Tag, 0) << "its own position: nothing changes";

    ZoomAfrondenVanuitJavaScript(-20, doc.LabelZFactor, doc.ImageSlider, doc.LabelZoom, doc.LabelPercentage);
    EXPECT_EQ(doc.ImageSlider.Left, 80) << "not clamped";
    EXPECT_EQ(doc.LabelZFactor.Tag, -20);
    // -20 of 210 is -9.5%, rounded to -10%. Unlike a move by the user, a value from the page may
    // lie outside the track.
    EXPECT_EQ(doc.LabelPercentage.Caption, "-10%");
    EXPECT_TRUE(pages.log.isEmpty()) << "nothing goes back to the page";
}

TEST_F(MapEnvironment, TheRulerScalesToTheMapSize)
{
    struct Case
    {
        // The text holds a number, a label and the bar width in pixels. The first number decides
        // whether the ruler appears: with the same label and width, 2 hides it and 12 shows it.
        // Sizes 1 and 2 leave the width at 80, plus 2 makes 82.
        const char *mapSize, *text;
        bool shown;
        int barWidth;
    } cases[] = {
        {"4", "2,500 m,80", false, 0},    {"4", "12,500 m,80", true, 118}, // round(80 × 1.203 × 1.203) + 2
        {"2", "12,500 m, 80 ", true, 82}, {"1", "12,500 m,80", true, 82},  {"4", "12,500 m,abc", false, 0},
        {"4", "x,500 m,80", false, 0},    {"4", "12", false, 0},
    };
    for (const Case &c : cases) {
        Set("Options", "MapSize", c.mapSize);
        // Starts as the opposite of what is expected, so the call itself has to set the
        // visibility.
        doc.PanelRuler.Visible = !c.shown;
        doc.imgRuler.Left = 3;
        RulerInstellen(state, c.text);
        EXPECT_EQ(doc.PanelRuler.Visible, c.shown) << c.text;
        if (!c.shown)
            continue;
        EXPECT_EQ(doc.imgRuler.Width, c.barWidth) << c.text;
        // The label stands 4 pixels to the right of the bar; for the bar of 118 that is 3 + 118 +
        // 4 = 125. The panel ends 4 pixels after the text.
        EXPECT_EQ(doc.lblRuler.Left, 3 + c.barWidth + 4);
        EXPECT_EQ(doc.lblRuler.Caption, "500 m");
        EXPECT_GT(doc.lblRuler.Width, 0);
        EXPECT_EQ(doc.PanelRuler.Width, doc.lblRuler.Left + doc.TextWidth("500 m") + 4);
    }
}

TEST_F(MapEnvironment, GoogleLayersInsideOpenStreetMap)
{
    const QString line =
        "OSM Google Roads|https://x/vt/lyrs=m,traffic&hl=en&x={x}|20|https://y/en_US/lyrs=m,traffic|";
    EXPECT_EQ(Google_In_OSM(line), line) << "the default language and layers";
    // This setting stays in force to the end of the test, so the unchanged lines below are left
    // alone because of their name or missing marks, not because the layers are the default ones.
    Set("Map", "MapOptionsOSMGoogle", "s");
    EXPECT_EQ(Google_In_OSM(line),
              "OSM Google Roads|https://x/vt/lyrs=s&hl=en&x={x}|20|https://y/en_US/lyrs=m,traffic|")
        << "only the first of each mark";
    UseMapLanguage("de");
    EXPECT_EQ(Google_In_OSM(line),
              "OSM Google Roads|https://x/vt/lyrs=s&hl=de&x={x}|20|https://y/de_US/lyrs=m,traffic|");
    // The line contains a layers mark, but its name does not begin with "OSM Google", so it is not
    // rewritten.
    EXPECT_EQ(Google_In_OSM("Google Hybrid|/lyrs=m,traffic|"), "Google Hybrid|/lyrs=m,traffic|");
    EXPECT_EQ(Google_In_OSM("OSM Google|no marks|"), "OSM Google|no marks|");
}

TEST_F(MapEnvironment, ThePreferencesPreviewShowsTheChosenMap)
{
    TMapPreview preview;
    // A line holds the name, the first map text, the largest zoom and the second map text, which
    // reach the pages as map1, maxzoom and map2.
    preview.MapList = {"Vexa|a|18|b|", "OSM|https://osm/{z}|19|attr|", "Google Satellite|g1|21|g2|",
                       "OSM|https://osm2/{z}|17|attr2|"};
    preview.Chromium1 = FakePages::Page(2);
    preview.Chromium2 = FakePages::Page(3);
    state.strTile1 = "https://tiles/{z}";
    state.strTile2 = "(c) tiles";
    pages.answer(1, "curlat", {QString("52.1")});
    pages.answer(1, "curlng", {QString("4.3")});
    pages.answer(1, "curzoom", {QString("9")});

    preview.MapName = "OSM"; // the last line of that name
    MyMapPreview(state, preview);
    // Both pages get the view of page 1 first, then their own map fields, and GO comes last, when
    // everything it needs has been set. The flag google is 0 for the first page and 1 for the
    // second.
    EXPECT_EQ(pages.log,
              QStringList({"1:curlat?", "1:curlng?", "1:curzoom?", "2:lat=52.1", "3:lat=52.1", "2:lng=4.3",
                           "3:lng=4.3", "2:zoom=9", "3:zoom=9", "2:google=0", "2:map1=https://osm2/{z}",
                           "2:maxzoom=17", "2:map2=attr2", "3:google=1", "3:map1=https://osm2/{z}",
                           "3:maxzoom=17", "3:map2=attr2", "2:thisaction=GO", "3:thisaction=GO"}));

    pages.log.clear();
    preview.PreviewButton.Tag = 1; // shown before: the position stays
    preview.MapName = "Google Satellite";
    MyMapPreview(state, preview);
    // Google Satellite first gets the general google=1 and then google=3. The later value counts,
    // so it has to be written before GO.
    EXPECT_EQ(pages.log.filter("3:"), QStringList({"3:google=1", "3:map1=g1", "3:maxzoom=21", "3:map2=g2",
                                                   "3:google=3", "3:thisaction=GO"}));

    pages.log.clear();
    preview.PreviewButton.Tag = 0;
    UseMapLanguage("de");
    // Without a zoom the view of page 1 is not used, not even in part: latitude and longitude both
    // come from a fixed position, here the one that goes with the language code de.
    pages.answer(1, "curzoom", {QString()}); // no view of the current map
    MyMapPreview(state, preview);
    EXPECT_EQ(pages.log.mid(0, 4),
              QStringList({"2:lat=52.51792", "3:lat=52.51792", "2:lng=13.40012", "3:lng=13.40012"}));
    EXPECT_FALSE(pages.log.contains("2:zoom=9"));

    pages.log.clear();
    preview.MapName = "Unknown";
    MyMapPreview(state, preview);
    EXPECT_TRUE(pages.log.contains("2:map1=https://tiles/{z}")) << "line 0 uses the server's own templates";
    EXPECT_TRUE(pages.log.contains("2:map2=(c) tiles"));
}

// The Preferences' own preview pages take the same fields.
class RecordingPage : public FieldPage
{
public:
    // Both pages append to one list that the test owns, with a prefix for each, so the order of
    // writes between the two pages can be compared as well.
    RecordingPage(QString name, QStringList *log) : name_(std::move(name)), log_(log) {}
    QWidget *view() override { return nullptr; }
    bool load(const QString &) override { return true; }
    bool mySetFieldValue(const QString &field, const QString &text) override
    {
        log_->append(name_ + field + "=" + text);
        return true;
    }
    // Reading gives an empty text, so whatever appears in the log comes from the call's arguments
    // and not from a page.
    QString myGetFieldValue(const QString &) override { return {}; }

private:
    QString name_;
    QStringList *log_;
};

TEST_F(MapEnvironment, ThePreferencesOwnPreviewPagesShowTheChosenMap)
{
    QStringList log;
    RecordingPage osm("o:", &log), google("g:", &log);
    // This form takes the map list, the name and the pages directly. No position is written here,
    // and both GO commands come after the fields of both pages.
    MyMapPreview(state, {"Vexa|a|18|b|", "Topo|t1|17|t2|", "Google Hybrid|||"}, "Topo", true, &osm, &google);
    EXPECT_EQ(log, QStringList({"o:google=0", "o:map1=t1", "o:maxzoom=17", "o:map2=t2", "g:google=1", "g:map1=t1",
                                "g:maxzoom=17", "g:map2=t2", "o:thisaction=GO", "g:thisaction=GO"}));
    log.clear();
    MyMapPreview(state, {"Vexa|a|18|b|", "Google Hybrid|||"}, "Google Hybrid", true, &osm, &google);
    // Google Hybrid has its own value, 2, next to 3 for Google Satellite, and it is sent even
    // though the other fields of its line are empty.
    EXPECT_TRUE(log.contains("g:google=2"));
}

} // namespace
