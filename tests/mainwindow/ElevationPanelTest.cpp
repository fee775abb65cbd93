// The elevation panel's logic without a window: the place a click in the
// profile stands for, the heights of the open panel, the start state and the
// display choices with their settings, and the saved profile's name and file.
#include "document/ElevationPanel.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

#include "Registry.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Feeds the elevation panel's free functions with plain values or with a TFormMaps that has no
// window. Clicks, heights, requests and file names depend on their arguments alone and are tested
// without a fixture, partly from tables of cases. The tests of start state and check boxes share
// the settings file, so this fixture deletes it before and after each of them. Their order
// matters: store the settings, build the form, call ElevationStartState, and then change a box and
// call its click function.
class ElevationSettings : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(platform::Registry::DefaultFilePath()); }
    void TearDown() override { QFile::remove(platform::Registry::DefaultFilePath()); }
    static void Set(const QString &key, const QString &value)
    {
        ASSERT_TRUE(WriteMyProfileString("Options", key, value));
    }
    // The default "absent" separates a key that was never written from one stored as 0.
    static QString Get(const QString &key) { return GetMyProfileString("Options", key, "absent"); }
};

// Three points along the equator, 0.01 and 0.02 degrees apart: legs of 1112
// and 2224 metres. With an axis of 1200 pixels in a picture shown at its
// drawn size (1500 by 300), x = 60 + axis share: x 260 is exactly half-way
// along the first leg, x 860 half-way along the second.
const QStringList kLines = {"0|0|A|2|", "1000|0|B|0|", "3000|0|C|2|"};

// The points lie at pixels 0, 500 and 1000 along the axis. Their latitudes of 50 to 52 are far
// from the equator points in kLines, so a result shows which of the two lists it was taken from.
QList<TPointWithElev> TrackPoints()
{
    QList<TPointWithElev> points;
    for (int i = 0; i < 3; ++i) {
        TPointWithElev point;
        point.Lat = QString("5%1.00000").arg(i);
        point.Lon = QString("%1.00000").arg(i);
        point.PixelOpX = i * 500;
        points.append(point);
    }
    return points;
}

TEST(ElevationClick, ThePlaceOfAClickInTheProfile)
{
    // The cases sit on both sides of each limit. At 1500 by 300 the usable area runs from x 60 to
    // 1440 and from y 30 to 240. At x 261 the share is 201/1200 of 3336 metres, about 559, just
    // past the middle of the first leg at 556, so its end is taken.
    const struct
    {
        const char *what;
        int x, y;
        bool track;
        // A click is scaled back to the drawn width first: x 280 in a picture shown 750 wide is
        // 560 at 1500, which is 500 along the axis and so the second track point.
        int width; // the shown picture's width (height 300)
        int axisTag;
        const char *place; // nullptr: no place
    } cases[] = {
        {"left margin", 59, 100, false, 1500, 1200, nullptr},
        {"right margin", 1441, 100, false, 1500, 1200, nullptr},
        {"top tenth", 500, 29, false, 1500, 1200, nullptr},
        {"bottom fifth", 500, 241, false, 1500, 1200, nullptr},
        {"bottom fifth, track", 500, 241, true, 1500, 1200, nullptr},
        {"axis of no length", 500, 100, false, 1500, 0, nullptr},
        {"the start", 60, 30, false, 1500, 1200, "0.00000,0.00000"},
        {"half-way along the first leg: its start", 260, 100, false, 1500, 1200, "0.00000,0.00000"},
        {"just past half-way: its end", 261, 100, false, 1500, 1200, "0.00000,0.01000"},
        {"half-way along the second leg: its start", 860, 240, false, 1500, 1200, "0.00000,0.01000"},
        {"right of the axis counts as 100 %", 1300, 100, false, 1500, 1200, "0.00000,0.03000"},
        {"right edge", 1440, 100, false, 1500, 1200, "0.00000,0.03000"},
        {"track: the first point at or right of the click", 560, 100, true, 1500, 1200, "51.00000,1.00000"},
        {"track: just right of a point", 561, 100, true, 1500, 1200, "52.00000,2.00000"},
        {"track: right of the last point", 1100, 100, true, 1500, 1200, nullptr},
        {"track, picture shown at half its size", 280, 100, true, 750, 1200, "51.00000,1.00000"},
    };
    for (const auto &c : cases) {
        ElevationClick click;
        click.x = c.x;
        click.y = c.y;
        click.width = c.width;
        click.height = 300;
        click.axisTag = c.axisTag;
        click.trackProfile = c.track;
        // Both lists are passed in every case, so trackProfile alone decides which one is used.
        const std::optional<QString> place = ElevationClickPlace(click, TrackPoints(), kLines);
        // value_or turns a missing place into readable text, so the failure names the case instead
        // of reading an empty optional.
        if (c.place)
            EXPECT_EQ(place.value_or("nothing"), c.place) << c.what;
        else
            EXPECT_FALSE(place.has_value()) << c.what << ": " << place.value_or("").toStdString();
    }
}

TEST(ElevationClick, OnePointOrNoneGivesNoPlace)
{
    ElevationClick click;
    click.x = 500;
    click.y = 100;
    click.width = 1500;
    click.height = 300;
    click.axisTag = 1200;
    // The click itself is a good one, inside the margins and on an axis with length. One point
    // makes no leg, so there is nothing to measure along.
    EXPECT_FALSE(ElevationClickPlace(click, {}, {kLines[0]}).has_value());
    EXPECT_FALSE(ElevationClickPlace(click, {}, {}).has_value());
}

TEST(ElevationClick, TheZoomCommandFollowsTheBox)
{
    EXPECT_EQ(ElevationZoomCommand("52.1,5.2", true), "zoomElevationPoint_52.1,5.2,1");
    EXPECT_EQ(ElevationZoomCommand("52.1,5.2", false), "zoomElevationPoint_52.1,5.2,0");
}

TEST(ElevationHeights, OpeningTakesTheStoredShare)
{
    // An empty or unreadable setting falls back to 31.567 %, so the panel opens at a usable height
    // on first use.
    EXPECT_EQ(ElevationOpenHeight(ElevSplitterPercentage(""), 600), 189) << "31.567 % of 600 = 189.402";
    EXPECT_EQ(ElevationOpenHeight(ElevSplitterPercentage("not a number"), 600), 189);
    EXPECT_EQ(ElevationOpenHeight(ElevSplitterPercentage("25.0"), 600), 150);
    EXPECT_EQ(ElevationOpenHeight(ElevSplitterPercentage("33.3333333333333"), 600), 200);
    EXPECT_EQ(ElevationOpenHeight(12.5, 500), 62) << "62.5: halves to even";
    EXPECT_EQ(ElevationResizeHeight(451), 150);
}

TEST(ElevationHeights, SettlingAfterADrag)
{
    const struct
    {
        // shared is the height of map and panel together. With 600 and 300 the map is 300, under
        // 310, so the panel becomes 900 - 33 - 350 = 517. In the last case that sum gives 117, the
        // map gets 483, and a quarter of it, 120.75, is cut to 120.
        int shared, panel, workArea;
        int height;
        bool changed;
        // The share of shared that goes into the settings, in up to 15 significant digits: 125 of
        // 600 is 20.8333333333333, and a whole number keeps its ".0".
        const char *setting;
    } cases[] = {
        {600, 150, 900, 150, false, "25.0"},
        {600, 200, 900, 200, false, "33.3333333333333"},
        // The map lower than 310: the work area less the top panel and 350.
        {600, 300, 900, 900 - 33 - 350, true, "86.1666666666667"},
        // Lower than a quarter of the map: the quarter.
        {600, 100, 900, 125, true, "20.8333333333333"},
        // Both rules: the work-area height leaves the panel below a quarter.
        {600, 400, 500, 120, true, "20.0"},
    };
    for (const auto &c : cases) {
        const SettledElevation settled = SettleElevationHeight(c.shared, c.panel, c.workArea, 33);
        EXPECT_EQ(settled.height, c.height) << c.panel;
        EXPECT_EQ(settled.changed, c.changed) << c.panel;
        EXPECT_EQ(settled.setting, c.setting) << c.panel;
    }
}

TEST(ElevationRequest, OpeningAsksForDataOnlyWhenNoneIsDrawn)
{
    // Data already drawn means an empty request. Otherwise the track text decides: with a track
    // TR_Elevation, without one WP_Elevation. An empty first argument counts as not drawn, like
    // "0".
    EXPECT_EQ(ElevationRequest("1", "(1, 2)"), "");
    EXPECT_EQ(ElevationRequest("0", "(1, 2)"), "TR_Elevation");
    EXPECT_EQ(ElevationRequest("", ""), "WP_Elevation");
}

TEST_F(ElevationSettings, FreshSettingsTakeTheShapingPointChoice)
{
    // DifferInWaypoints is not stored yet, so CheckBox1a takes its start from this setting, and
    // the choice is then written under its own key.
    Set("smallShapingPoints", "1");
    TFormMaps form(1);
    ElevationStartState(form, false);
    EXPECT_TRUE(form.CheckBox1.Checked);
    EXPECT_TRUE(form.CheckBox1a.Checked);
    EXPECT_TRUE(form.CheckBox1a.Enabled);
    EXPECT_TRUE(form.CheckBox2.Checked);
    EXPECT_EQ(Get("DifferInWaypoints"), "1") << "set from a setting as a click would";
    EXPECT_EQ(Get("ZoomInAfterClickInGraph"), "1");
    EXPECT_EQ(Get("WaypointsInGraph"), "absent") << "the design state: no click";
    EXPECT_EQ(form.PanelElevation.Tag, 0);
    EXPECT_FALSE(form.PanelElevation.Visible) << "useElevationData is 0 by default";
    EXPECT_FALSE(form.btnElevation.Enabled);
}

TEST_F(ElevationSettings, StoredChoicesWin)
{
    Set("smallShapingPoints", "1");
    // A stored 0 has to win over smallShapingPoints; the fallback is for a missing key, not for
    // one that is off.
    Set("DifferInWaypoints", "0");
    Set("WaypointsInGraph", "0");
    Set("ZoomInAfterClickInGraph", "0");
    TFormMaps form(1);
    ElevationStartState(form, false);
    EXPECT_FALSE(form.CheckBox1.Checked);
    EXPECT_FALSE(form.CheckBox1a.Checked);
    // CheckBox1a can be used while CheckBox1 is checked; with WaypointsInGraph at 0 it starts
    // disabled.
    EXPECT_FALSE(form.CheckBox1a.Enabled);
    EXPECT_FALSE(form.CheckBox2.Checked);
}

TEST_F(ElevationSettings, ThePanelShowsOnlyForGoogleMapsWithElevationData)
{
    Set("useElevationData", "1");
    TFormMaps google(1), osm(2);
    // The setting is the same for both forms, so the second argument alone makes the difference in
    // visibility.
    ElevationStartState(google, false);
    ElevationStartState(osm, true);
    EXPECT_TRUE(google.PanelElevation.Visible);
    EXPECT_FALSE(osm.PanelElevation.Visible);
}

TEST_F(ElevationSettings, TheBoxesOnlySwapThePicture)
{
    TFormMaps form(1);
    ElevationStartState(form, false);
    // QImage compares by content, so three plain colours are enough to tell which picture is
    // shown. CheckBox1 off gives ImgElevBase1, both boxes on give ImgElevBase1a, and CheckBox1 on
    // with CheckBox1a off gives imgElevBase2.
    form.ImgElevBase1.Picture = QImage(4, 4, QImage::Format_RGB32);
    form.ImgElevBase1.Picture.fill(Qt::red);
    form.ImgElevBase1a.Picture = QImage(4, 4, QImage::Format_RGB32);
    form.ImgElevBase1a.Picture.fill(Qt::green);
    form.imgElevBase2.Picture = QImage(4, 4, QImage::Format_RGB32);
    form.imgElevBase2.Picture.fill(Qt::blue);

    // The box is changed first and the click function called after it, because the function reads
    // the new state.
    form.CheckBox1a.Checked = true;
    CheckBox1aClick(form);
    EXPECT_EQ(form.ElevationPicture, form.ImgElevBase1a.Picture);
    EXPECT_EQ(Get("DifferInWaypoints"), "1");

    form.CheckBox1.Checked = false;
    CheckBox1Click(form);
    EXPECT_TRUE(form.CheckBox1a.Checked) << "unchecking CheckBox1 keeps CheckBox1a's check";
    EXPECT_FALSE(form.CheckBox1a.Enabled);
    EXPECT_EQ(form.ElevationPicture, form.ImgElevBase1.Picture);
    EXPECT_EQ(Get("WaypointsInGraph"), "0");

    form.CheckBox1.Checked = true;
    CheckBox1Click(form);
    EXPECT_EQ(form.ElevationPicture, form.ImgElevBase1a.Picture) << "CheckBox1a's choice comes back";

    form.CheckBox1a.Checked = false;
    CheckBox1aClick(form);
    EXPECT_EQ(form.ElevationPicture, form.imgElevBase2.Picture);

    form.CheckBox2.Checked = false;
    CheckBox2Click(form);
    EXPECT_EQ(Get("ZoomInAfterClickInGraph"), "0");
}

TEST(ElevationSave, NamesEndInJpg)
{
    // The ending is compared without regard to case and kept as typed. A name in .jpeg does not
    // count as ending in .jpg and gets the ending added.
    EXPECT_EQ(ElevationSaveName("/r/Profile.JPG"), "/r/Profile.JPG");
    EXPECT_EQ(ElevationSaveName("/r/Profile.jpg"), "/r/Profile.jpg");
    EXPECT_EQ(ElevationSaveName("/r/Profile.jpeg"), "/r/Profile.jpeg.jpg");
    EXPECT_EQ(ElevationSaveName("/r/Profile"), "/r/Profile.jpg");
}

TEST(ElevationSave, AProgressiveJpegOrNothing)
{
    QTemporaryDir folder;
    QImage picture(1500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString file = folder.filePath("Profile.jpg");
    QString error;
    ASSERT_TRUE(SaveElevationPicture(picture, file, &error)) << error.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "a JPEG";
    EXPECT_TRUE(bytes.contains("\xFF\xC2")) << "SOF2: progressive";
    // In JPEG scan data an FF byte is followed by 00 or a restart marker, so the compressed
    // picture itself cannot imitate this frame marker.
    EXPECT_FALSE(bytes.contains("\xFF\xC0")) << "no baseline frame";

    // The folder "missing" is never created, so the file cannot be opened; the save must return
    // false with a message and leave the earlier picture as the one file in the folder.
    const QString blocked = folder.filePath("missing/Profile.jpg");
    EXPECT_FALSE(SaveElevationPicture(picture, blocked, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"Profile.jpg"})) << "no half file";
}

} // namespace
