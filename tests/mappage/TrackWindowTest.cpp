// The track window offscreen with the real track page: the request goes into
// the page, the page asks the routing service (a stand-in on 127.0.0.1) and
// the window takes the track; Cancel and a silent page end it too.
#include "TrackWindow.h"

#include "FakePages.h"
#include "PageFiles.h"
#include "StubMapPages.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"

#include "ProcessMessages.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture for the tests that call getMyTracks, which blocks until the track window has ended.
// Anything that must happen while it waits, such as a click or a look at the window, therefore has
// to be put on a timer before the call.
class TrackWindowTest : public ::testing::Test
{
protected:
    StubMapPages pages;
    FormVexaState state;
    Services services;
    TListView list;

    // The three rows are the route's points: longitude, then latitude, as whole numbers of
    // 1/100000 degree. Row A's 430000 and 5210000 thus go to the routing service as
    // 4.30000,52.10000.
    void SetUp() override
    {
        pages.Prepare(state);
        // A failed ASSERT inside Prepare returns from Prepare only; without this check the set-up
        // would go on with half-prepared pages.
        if (HasFatalFailure())
            return;
        state.strMyRoute.clear();
        // QFile::copy does not overwrite, so this also fails when the page is already in the
        // target folder.
        ASSERT_TRUE(QFile::copy(ShareFile("Vexa_tracks_OSM.html"), PadDocCaption + "Vexa_tracks_OSM.html"));
        list.Add().Caption = "430000|5210000|A|0|";
        list.Add().Caption = "435000|5215000|B|0|";
        list.Add().Caption = "450000|5230000|C|2|";
        TrackWindowTimeoutMs = 60000;
    }
    // The bound is a global that outlives the fixture, so a test's short or very long value would
    // otherwise carry over into the next one.
    void TearDown() override { TrackWindowTimeoutMs = kTrackWindowTimeoutMs; }

    // Presses Cancel once the window is there.
    static void CancelSoon(int ms)
    {
        // Fires once, from the events handled during the wait. If the window is not there by then
        // the click is lost, as nothing tries again.
        QTimer::singleShot(ms, [] {
            if (FormCreateTracks)
                FormCreateTracks->Button1->click();
        });
    }
};

// Two legs of three points each, as an OSRM-style service answers.
QByteArray OsrmAnswer()
{
    // The second leg begins at the point where the first ends, so six coordinates describe five
    // different places. Each pair is longitude first, the reverse of the track text.
    return R"({"code":"Ok","routes":[{"legs":[)"
           R"({"distance":7000,"duration":60,"steps":[{"geometry":{"coordinates":)"
           R"([[4.3,52.1],[4.325,52.126],[4.35,52.15]]}}]},)"
           R"({"distance":20000,"duration":60,"steps":[{"geometry":{"coordinates":)"
           R"([[4.35,52.15],[4.425,52.226],[4.5,52.3]]}}]}]}]})";
}

TEST_F(TrackWindowTest, TheTrackPageAndTheRoutingServiceGiveTheTrack)
{
    TestHttpServer osrm;
    osrm.fallback([](const TestHttpServer::Request &) {
        // The page comes from another origin than this server; without this header the browser
        // would keep the answer from the page's script.
        return TestHttpServer::Response::ok(OsrmAnswer(), "application/json")
            .header("Access-Control-Allow-Origin", "*");
    });
    state.strMyRoute = osrm.url("/osrm");
    const int depth = ProcessMessagesPauseDepth();

    const QString track = getMyTracks(state, services, list, false);
    // The legs are joined into one line, so the shared point 52.15, 4.35 stands here once.
    EXPECT_EQ(track, "(52.10000, 4.30000),(52.12600, 4.32500),(52.15000, 4.35000),(52.22600, 4.42500),"
                     "(52.30000, 4.50000)");
    EXPECT_EQ(state.GPXTracks, track);
    // Here the legs stay whole with "_" between them, so the shared point stands on both sides of
    // it.
    EXPECT_EQ(state.MySeparatedTracks, "(52.10000, 4.30000),(52.12600, 4.32500),(52.15000, 4.35000)_"
                                       "(52.15000, 4.35000),(52.22600, 4.42500),(52.30000, 4.50000),");
    // Entries are counted as commas plus one: two legs of three points give 6, the shared point
    // counted twice.
    EXPECT_EQ(state.ElevationTracks.count(',') + 1, 6) << "one elevation a point of the legs";
    EXPECT_EQ(state.ElevationWaypoints.count(',') + 1, 3);
    EXPECT_EQ(state.TracksZoeken, 0);
    EXPECT_EQ(state.CancelCreatingTracks, 0);
    EXPECT_EQ(FormCreateTracks, nullptr);
    EXPECT_EQ(ProcessMessagesPauseDepth(), depth) << "the polling timers run again";
    // Fatal, because the next check reads the first request.
    ASSERT_EQ(osrm.requests().size(), 1);
    EXPECT_EQ(osrm.requests()[0].path,
              "/osrm/route/v1/driving/4.30000,52.10000;4.35000,52.15000;4.50000,52.30000");
}

TEST_F(TrackWindowTest, TheWindowIsAFixedDialogThatPausesThePollingTimers)
{
    const int depth = ProcessMessagesPauseDepth();
    // Proves that the checks in the timer's function ran; if the window never came up they would
    // be skipped without a failure.
    bool checked = false;
    // Looked at once the track page is being loaded into the window.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (checked || !FormCreateTracks || !FormCreateTracks->Chromium1->browserCreated())
            return;
        EXPECT_EQ(FormCreateTracks->objectName(), "FormCreateTracks");
        EXPECT_EQ(FormCreateTracks->windowTitle(), "Route tracks");
        EXPECT_EQ(FormCreateTracks->Button1->text(), "Cancel");
        EXPECT_TRUE(FormCreateTracks->isModal());
        EXPECT_GT(ProcessMessagesPauseDepth(), depth);
        EXPECT_TRUE(FormCreateTracks->CEFWindowParent1->isVisible()) << "shown, so the page is not slowed";
        // The page's widget counts as visible yet lies wholly outside the dialog's own area, so
        // the user does not see the page.
        EXPECT_FALSE(FormCreateTracks->rect().intersects(FormCreateTracks->CEFWindowParent1->geometry()));
        checked = true;
        FormCreateTracks->Button1->click();
    });
    look.start();
    getMyTracks(state, services, list, false);
    EXPECT_TRUE(checked);
    EXPECT_EQ(ProcessMessagesPauseDepth(), depth);
}

TEST_F(TrackWindowTest, CancelEndsTheWindowAndTellsTheCaller)
{
    FakePages silent; // the page never reports the end
    state.GPXTracks = "(1, 2),(3, 4)";
    // A bound beyond the test's own time limit: only Cancel can end the wait.
    TrackWindowTimeoutMs = 10 * 60 * 1000;
    CancelSoon(300);
    getMyTracks(state, services, list, false);
    // This flag is what tells a cancel from a wait that ran out, which leaves it at 0.
    EXPECT_EQ(state.CancelCreatingTracks, 1);
    EXPECT_EQ(state.TracksZoeken, 0);
    EXPECT_EQ(FormCreateTracks, nullptr);
}

TEST_F(TrackWindowTest, ASilentPageEndsEmptyAfterTheBound)
{
    FakePages silent;
    TrackWindowTimeoutMs = 1500;
    // Old values first, so that the empty results show clearing and not just fields that were
    // never filled.
    state.GPXTracks = state.ElevationTracks = state.ElevationWaypoints = "old";
    EXPECT_EQ(getMyTracks(state, services, list, false), "");
    EXPECT_EQ(state.GPXTracks, "");
    EXPECT_EQ(state.ElevationTracks, "");
    EXPECT_EQ(state.ElevationWaypoints, "");
    EXPECT_EQ(state.CancelCreatingTracks, 0) << "giving up is no cancel: the caller saves without a track";
    EXPECT_EQ(state.TracksZoeken, 0);
}

} // namespace
