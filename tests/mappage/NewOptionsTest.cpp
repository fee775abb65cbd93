// Changed preferences applied to the current document and its page, with the
// page answered by a stand-in.
#include "NewOptions.h"

#include "DocumentFixture.h"

namespace {

// Both flags start raised and page 1 answers with a view, so each test begins as if options had
// just been changed on a loaded map. The tests then call ApplyNewOptionsNow directly and read the
// effects from doc, state, the page log and the recorded map calls.
class NewOptions : public DocumentFixture
{
protected:
    // The base sets up first, since doc, state and pages are its members. The reply has the shape
    // that ParseLatLonZoom takes apart: 52.37, 4.89 and zoom 12.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc.lblNewOptions.Tag = 1;
        state.WaitForUpdatingOptions = 1;
        pages.answer(1, "latlonzoom", {"view:(52.37, 4.89)_12)"});
    }
    // Matches whole entries only, so an entry has to be given with its "1:" prefix and its value.
    int Count(const QStringList &list, const QString &entry) const { return int(list.count(entry)); }
    QStringList MapCalls() const { return services.MapPage->calls; }
};

// In .itn files, in either letter case, the type in the fourth field loses its hundreds and
// thousands: 1102 and 102 become 2, 1005 becomes 5 and 1100 becomes 0. In .vxr files the same
// types stay as they are.
TEST_F(NewOptions, AvoidFlagsStayOnlyInOwnRouteFiles)
{
    const struct
    {
        const char *ext;
        QList<int> types, expected;
    } cases[] = {
        {".itn", {1102, 102, 1005, 1, 2}, {2, 2, 5, 1, 2}},
        {".ITN", {1100, 1000, 100}, {0, 0, 0}},
        {".vxr", {1102, 102, 1005}, {1102, 102, 1005}},
        {".VXR", {1102}, {1102}},
    };
    for (const auto &c : cases) {
        SetExtension(c.ext);
        doc.ListView1.Clear();
        // The type also goes into the name, which must not change, so a failing comparison shows
        // which point it was.
        for (int type : c.types)
            doc.ListView1.Add().Caption = QString("430000|5210000|Stop %1|%1|").arg(type);
        ApplyNewOptionsNow(state, services);
        for (int i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(doc.ListView1.Items(i).Caption,
                      QString("430000|5210000|Stop %1|%2|").arg(c.types[i]).arg(c.expected[i]))
                << c.ext;
    }
}

// The expected levels here and in the test without a view are 2 for a change from 2 to 4, and 1
// for a change from 2 to 3. The timer's tag takes the new size.
TEST_F(NewOptions, AChangedMapSizeZoomsTheBrowser)
{
    Set("Options", "MapSize", "4");
    state.OldZoom = 2;
    state.NewZoom = 4;
    ApplyNewOptionsNow(state, services);
    EXPECT_EQ(doc.BrowserZoomLevel, 2);
    EXPECT_TRUE(doc.SizeTimer.Enabled);
    EXPECT_EQ(doc.SizeTimer.Tag, 4);

    // Unchanged: the zoom is left alone.
    doc.SizeTimer = StateControl();
    doc.SizeTimer.Enabled = false;
    // 1.5 is a value that a change of size would have replaced, so finding it again proves the
    // level was not written.
    doc.BrowserZoomLevel = 1.5;
    state.OldZoom = state.NewZoom = 4;
    ApplyNewOptionsNow(state, services);
    EXPECT_EQ(doc.BrowserZoomLevel, 1.5);
    EXPECT_FALSE(doc.SizeTimer.Enabled);
}

// Options are applied twice per setting, and the second run must add neither a page action nor a
// map call.
TEST_F(NewOptions, OtherRoutesAreSwitchedOnce)
{
    const QString tracks = "GetTracksIfAvailable(object, , true, false)";
    Set("Options", "OtherRoutesOnMap", "0");
    // Starts enabled so that the setting "0" is a real change.
    doc.SpeedButtonOtherRoutes.Enabled = true;
    ApplyNewOptionsNow(state, services);
    ApplyNewOptionsNow(state, services);
    EXPECT_EQ(Count(pages.log, "1:thisaction=hideOtherTracks"), 1);
    EXPECT_EQ(Count(MapCalls(), tracks), 1);
    EXPECT_FALSE(doc.SpeedButtonOtherRoutes.Enabled);

    // The logs are not cleared in between, so the expected 2 track calls are one from hiding and
    // one from showing.
    Set("Options", "OtherRoutesOnMap", "1");
    ApplyNewOptionsNow(state, services);
    ApplyNewOptionsNow(state, services);
    EXPECT_EQ(Count(pages.log, "1:thisaction=displayOtherTracks"), 1);
    EXPECT_EQ(Count(MapCalls(), tracks), 2);
    EXPECT_TRUE(doc.SpeedButtonOtherRoutes.Enabled);
}

// A walking mode wins over DriveBy: "1" with "1" gives tag 2, not 1. With MWalk "0" only a DriveBy
// of exactly "1" counts, so "7" gives tag 0. The hand cursor goes with the two driving tags 0 and
// 1.
TEST_F(NewOptions, ThePageIsRedrawnAtItsViewWithTheTravelMode)
{
    const struct
    {
        const char *walk, *driveBy;
        int tag;
        const char *image;
        TCursor cursor;
    } cases[] = {
        {"0", "0", 0, "Image1", crHandPoint}, {"0", "1", 1, "Image2", crHandPoint},
        {"0", "7", 0, "Image1", crHandPoint}, {"1", "1", 2, "Image3", crDefault},
        {"2", "0", 3, "Image6", crDefault},
    };
    // PerTab[2] is written below, so the array has to reach that index first.
    state.growPerTabArrays(2);
    for (const auto &c : cases) {
        Set("Options", "MWalk", c.walk);
        Set("Options", "DriveBy", c.driveBy);
        state.PerTab[2].myLats = "1";
        doc.lblCalc.Tag = 1;
        services.MapPage->calls.clear();
        ApplyNewOptionsNow(state, services);
        EXPECT_EQ(doc.ImgRide.Tag, c.tag) << c.walk << c.driveBy;
        EXPECT_EQ(doc.ImgRide.Glyph, c.image);
        EXPECT_EQ(doc.ImgRide.Cursor, c.cursor);
        EXPECT_EQ(MapCalls(), QStringList{"RepaintMap(object, 1, 1)"});
        EXPECT_EQ(QStringList({state.PerTab[1].myLats, state.PerTab[1].myLons, state.PerTab[1].myZooms}),
                  QStringList({"52.37", "4.89", "12"}));
        EXPECT_TRUE(state.PerTab[2].myLats.isEmpty()) << "every tab's stored view is forgotten";
    }

    // A document with options of its own keeps them and its travel mode.
    doc.lblMyOptions.Tag = 1;
    doc.ImgRide.Tag = 3;
    services.MapPage->calls.clear();
    ApplyNewOptionsNow(state, services);
    // The repaint mode is now 2 instead of 1, so the page redraws with its display and is not told
    // to take over the options.
    EXPECT_EQ(MapCalls(), QStringList{"RepaintMap(object, 2, 1)"});
    EXPECT_EQ(doc.ImgRide.Tag, 3);
}

// The page gives no reply at all here. Only the steps that need the view drop out: the repaint,
// the travel mode and the stored position. Each value is first set opposite to what is expected,
// so an untouched one shows up.
TEST_F(NewOptions, WithoutAViewThereIsNoRepaintButTheRestRuns)
{
    pages.answer(1, "latlonzoom", {std::nullopt});
    Set("Options", "OtherRoutesOnMap", "0");
    Set("Options", "useElevationData", "1");
    Set("Options", "MapSize", "3");
    doc.SpeedButtonOtherRoutes.Enabled = true;
    doc.ImgRide.Tag = 2;
    state.OldZoom = 2;
    state.NewZoom = 3;
    state.UseOSM = 0;
    doc.lblThisMapOSM.Tag = 1;
    doc.PanelElevation.Visible = false;
    ApplyNewOptionsNow(state, services);

    EXPECT_FALSE(MapCalls().join(' ').contains("RepaintMap"));
    EXPECT_EQ(doc.ImgRide.Tag, 2) << "no travel-mode update";
    EXPECT_TRUE(state.PerTab[1].myLats.isEmpty());
    EXPECT_EQ(Count(pages.log, "1:thisaction=hideOtherTracks"), 1);
    EXPECT_TRUE(doc.SizeTimer.Enabled);
    EXPECT_EQ(doc.BrowserZoomLevel, 1);
    EXPECT_EQ(doc.lblThisMapOSM.Tag, 0);
    EXPECT_TRUE(doc.PanelElevation.Visible);
    EXPECT_EQ(doc.lblNewOptions.Tag, 0);
    EXPECT_EQ(state.WaitForUpdatingOptions, 0);

    // OpenStreetMap shows no elevation panel.
    state.UseOSM = 1;
    // Both flags are already 0 from the first run, yet the second still takes effect: the function
    // does not depend on them being raised.
    ApplyNewOptionsNow(state, services);
    EXPECT_EQ(doc.lblThisMapOSM.Tag, 1);
    EXPECT_FALSE(doc.PanelElevation.Visible);
}

// With this browser tag the function returns before its first step, so no page is asked and no
// type is reduced. The flags stay at 1, which leaves the change pending.
TEST_F(NewOptions, AMapThatCouldNotLoadIsLeftAlone)
{
    doc.lblBrowserTag.Tag = 1;
    doc.ListView1.Add().Caption = "1|2|A|1102|";
    ApplyNewOptionsNow(state, services);
    EXPECT_TRUE(pages.log.isEmpty());
    EXPECT_TRUE(MapCalls().isEmpty());
    EXPECT_EQ(doc.ListView1.Items(0).Caption, "1|2|A|1102|");
    EXPECT_EQ(doc.lblNewOptions.Tag, 1);
    EXPECT_EQ(state.WaitForUpdatingOptions, 1);
}

} // namespace
