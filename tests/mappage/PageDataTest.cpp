// The page data of a document, the repaint modes and the hand-over to a page
// that reported "mapLoaded", with the pages answered by a stand-in.
#include "PageData.h"

#include "DocumentFixture.h"
#include "TestFiles.h"

#include "OptionsLine.h"

#include <QDir>
#include <QFile>

namespace {

class PageData : public DocumentFixture
{
protected:
    QString Data() const { return state.PerTab[1].NewFileContent; }
    void Point(const QString &line) { doc.ListView1.Add().Caption = line; }
    // Drops the showClusters entries, so a comparison sees only the exchange under test. Reads,
    // which end in "?", are kept along with the writes, and so is their order.
    QStringList Writes() const
    {
        QStringList writes;
        for (const QString &entry : pages.log) {
            if (!entry.contains("showClusters"))
                writes.append(entry);
        }
        return writes;
    }
};

// A caption holds longitude before latitude in units of 1/100000 degree, and the page gets
// latitude first: 430000 and 5210000 become 52.10000|4.30000. Small negative values keep their
// zeros, -6789 giving -0.06789. A name that was escaped twice comes out as plain text, and each
// line break in it, of either kind, becomes one space.
TEST_F(PageData, PointsBetweenTheFramesWithNamesAsText)
{
    // Leaves out the block of permanent routes, which would otherwise follow the points.
    Set("Options", "MTracksDisplay", "0");
    Point("430000|5210000|Tom &amp;amp; Jerry|0|");
    Point("-12345|-6789|Two\r\nlines\nhere|102|");
    MaakDataBestand(state, doc);
    EXPECT_EQ(Data(), "_____\r\n52.10000|4.30000|Tom & Jerry|0|\r\n-0.06789|-0.12345|Two lines here|102|\r\n"
                      "_____\r\n");
}

TEST_F(PageData, OverlaysAndThePermanentRoutesBlock)
{
    const QString folder = PadDocCaption;
    // "Missing" is listed but has no file, and the expected data simply passes over it.
    WriteBytes(folder + "DPPois.vxa", "Fuel\r\nMissing\r\n");
    WriteBytes(folder + "DPPois/Fuel.txt", "*****Fuel\r\n52|4|A|\r\n*_*_*end");
    WriteBytes(folder + "DPPois2.vxa", "Server\r\n");
    WriteBytes(folder + "DPPois/Server.txt", "*****Server\r\n\r\n");
    WriteBytes(folder + "DPTracks/b route.txt", "track b");
    WriteBytes(folder + "DPTracks/A route.txt", "track a");
    Point("1|2|P|0|");

    // The names of the routes go into the page data in alphabetical order, although "b route" was
    // written first. Their contents are kept apart in the state, and the hand-over sends them as a
    // field of their own.
    MaakDataBestand(state, doc);
    EXPECT_EQ(Data(), "_____\r\n0.00002|0.00001|P|0|\r\n_____"
                      "\r\n*****Fuel\r\n52|4|A|\r\n*_*_*end\r\n_____"
                      "\r\n*****Server\r\n\r\n_____"
                      "\r\n_____\r\n+++++\r\nA route|b route|\r\n+_+_+end\r\n");
    EXPECT_EQ(state.allPermanentTracksContent,
              "^^^^A route~~track a\r\n\r\n^^^^b route~~track b\r\n\r\n^^^^");

    // The server's overlays are sent whatever the setting; an empty route
    // folder still gives the block, with an empty names line.
    Set("Options", "MPOIsDisplay", "0");
    // The folder goes away altogether, and the contents kept from the previous run must be emptied
    // too, or the page would still get the old routes.
    QDir(folder + "DPTracks").removeRecursively();
    MaakDataBestand(state, doc);
    EXPECT_EQ(Data(), "_____\r\n0.00002|0.00001|P|0|\r\n_____"
                      "\r\n*****Server\r\n\r\n_____"
                      "\r\n_____\r\n+++++\r\n\r\n+_+_+end\r\n");
    EXPECT_TRUE(state.allPermanentTracksContent.isEmpty());
}

TEST_F(PageData, TheLatLonZoomReply)
{
    // The three parts stay text, and the space after the comma is not taken into the longitude. An
    // empty reply is refused, which lets callers fall back.
    TMapView view;
    ASSERT_TRUE(ParseLatLonZoom("abcde(52.37, 4.89)_12)", &view));
    EXPECT_EQ(view.lat, "52.37");
    EXPECT_EQ(view.lon, "4.89");
    EXPECT_EQ(view.zoom, "12");
    EXPECT_FALSE(ParseLatLonZoom("", &view));
}

TEST_F(PageData, RepaintModes)
{
    Set("Options", "MTracksDisplay", "0");
    // Mode 0 goes to the world view, 0, 0 at zoom 2. Mode 1 sends no view at all. Modes 2 and 3
    // ask the page for its view and write it back before the action, and an unknown mode such as 7
    // stops after mycalc.
    struct Case
    {
        int mode;
        QStringList writes;
    } cases[] = {
        {0, {"1:mycalc=1", "1:mylat=0", "1:mylon=0", "1:myzoom=2", "1:thisaction=repaintmap"}},
        {1, {"1:mycalc=1", "1:thisaction=repaintmapwithoptions"}},
        {2,
         {"1:mycalc=1", "1:latlonzoom?", "1:mylat=52.37", "1:mylon=4.89", "1:myzoom=12",
          "1:thisaction=repaintmapwithdisplay"}},
        {3,
         {"1:mycalc=1", "1:latlonzoom?", "1:mylat=52.37", "1:mylon=4.89", "1:myzoom=12",
          "1:thisaction=repaintmapwithdisplayafterpaste"}},
        {7, {"1:mycalc=1"}},
    };
    pages.answer(1, "latlonzoom", {"abcde(52.37, 4.89)_12)"});
    for (const Case &c : cases) {
        pages.log.clear();
        // Both are put back for each case, so that what is checked below comes from this repaint.
        state.doRepaintOtherTracks = 0;
        doc.PanelHideBrowser.Visible = false;
        RepaintMap(state, services, doc, c.mode, 1);
        EXPECT_EQ(Writes(), c.writes) << c.mode;
        EXPECT_EQ(state.doRepaintOtherTracks, c.mode == 2 || c.mode == 3 ? 1 : 0) << c.mode;
        EXPECT_TRUE(doc.PanelHideBrowser.Visible && doc.TimerHideBrowser.Enabled)
            << "covered while it redraws";
        EXPECT_TRUE(state.PerTab[1].myLats.isEmpty()) << "the view is used once";
    }
}

TEST_F(PageData, ARepaintKeepsAGivenViewAndFallsBackToTheWorld)
{
    state.PerTab[1].myLats = "1.5";
    state.PerTab[1].myLons = "2.5";
    state.PerTab[1].myZooms = "7";
    // The stored view is used and cleared by this call, so the next repaint has to ask the page
    // again and gets an empty reply.
    RepaintMap(state, services, doc, 2, 0);
    EXPECT_FALSE(pages.log.contains("1:latlonzoom?")) << "an undo gave the view";
    EXPECT_TRUE(pages.log.contains("1:mylat=1.5") && pages.log.contains("1:myzoom=7"));

    pages.log.clear();
    pages.answer(1, "latlonzoom", {""});
    RepaintMap(state, services, doc, 2, 0);
    EXPECT_TRUE(pages.log.contains("1:mylat=0") && pages.log.contains("1:mylon=0") &&
                pages.log.contains("1:myzoom=2"));
}

TEST_F(PageData, TheHandOverWaitsForMapLoadedThenGivesEverything)
{
    WriteBytes(PadDocCaption + "favorites.txt", "52.5|4.5|Fav|\r\n");
    Point("1|2|P|0|");
    // The hand-over sends what these two calls have stored in the state, so they have to run
    // before it.
    MaakOptTaalBestand(state, services, doc, -1);
    MaakDataBestand(state, doc);
    state.allTipsContent = "tips";
    // Two empty replies and then "1" mean that the page is asked three times before anything is
    // sent.
    pages.answer(1, "mapLoaded", {"", "", "1"});
    pages.log.clear();

    ASSERT_TRUE(RouteEnDataWeergevenOpDeKaart(state, doc));
    // The mapLoaded field is emptied first and the action comes last, when all the fields it
    // relies on have been filled. The favourites gain a line break after the file's own.
    QStringList expected{"1:mapLoaded?",
                         "1:mapLoaded?",
                         "1:mapLoaded?",
                         "1:mapLoaded=",
                         "1:myOpts=" + state.FinalOptionsLine,
                         "1:myStrings=" + state.FinalStringsLine,
                         "1:frmContent_1=" + state.PerTab[1].NewFileContent,
                         "1:frmContent_Fav=52.5|4.5|Fav|\r\n\r\n",
                         "1:frmContent_PRF=" + state.allPermanentTracksContent,
                         "1:frmContent_Tip=tips",
                         "1:frmContent_RouteColors=",
                         "1:thisaction=opt_str_wpt"};
    EXPECT_EQ(pages.log, expected);
}

TEST_F(PageData, TheHandOverStopsWhenTheWindowClosesOrShowsNoMap)
{
    // The page never reports that it is loaded, so only closing the window can end the wait. The
    // tab disappears during the third read, and there must be no fourth.
    pages.answer(1, "mapLoaded", {""});
    int reads = 0;
    pages.onExchange = [&] {
        if (++reads == 3)
            state.PageControl1.Pages.clear();
    };
    EXPECT_FALSE(RouteEnDataWeergevenOpDeKaart(state, doc));
    EXPECT_EQ(reads, 3);

    pages.onExchange = nullptr;
    // Brings the tab back, so that the second refusal can only come from the browser tag.
    state.PageControl1.Pages.append(TTabSheet(1, &doc));
    doc.lblBrowserTag.Tag = 1;
    pages.log.clear();
    EXPECT_FALSE(RouteEnDataWeergevenOpDeKaart(state, doc));
    EXPECT_TRUE(pages.log.isEmpty()) << "the notice page has none of the map's fields";
}

} // namespace
