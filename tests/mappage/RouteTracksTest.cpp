// Route tracks without the engine: the pages are answered by a stand-in and
// the track window by a recording runner.
#include "RouteTracks.h"

#include "DocumentFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The exact tag behind which a request is inserted. A form tag with other quotes or without the id
// does not count, as the tests below show.
const QString kTag = R"(<form name="frmContent_1" id="frmContent_1">)";

// Replaces the track window by a function that counts its calls, keeps the request and delivers a
// fixed track, so a returned "(1.00000, 2.00000),(3.00000, 4.00000)" tells that the window was
// used and not the page.
class RouteTracks : public DocumentFixture
{
protected:
    // Zero at the end of a test proves that the track came from the page or that the search was
    // refused.
    int windows = 0;
    // Copied while the runner is at work, so it holds the request as the track window would find
    // it.
    QString requestSeen;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        state.UseOSM = 1;
        SetTrackWindowRunner([this](FormVexaState &s, Services &) {
            ++windows;
            requestSeen = s.TrackData2Use;
            s.GPXTracks = "(1.00000, 2.00000),(3.00000, 4.00000)";
        });
        WriteTrackPage("<html><body><script type=\"text/plain\">" + kTag + "</form></script></body></html>");
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture, so it must be taken out before the fixture
        // is destroyed.
        SetTrackWindowRunner({});
        DocumentFixture::TearDown();
    }
    // Replaces the page written before, so a test can swap in one with a different form tag.
    void WriteTrackPage(const QString &text)
    {
        QFile file(PadDocCaption + "Vexa_tracks_OSM.html");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    }
};

struct TracksCase
{
    const char *name;
    int points;
    // In turn: the Google map instead of OpenStreetMap, the caller's force argument, the
    // ForceMyTracks mark in the state, the off-road button, and the UseTracks option.
    bool google, force, forceMark, offRoad, useTracks;
    const char *separated; // the current page's "separatedtracks"
    const char *expected;
};

class GetMyTracksTable : public RouteTracks, public ::testing::WithParamInterface<TracksCase>
{
};

// In every row the page has a track ready, so an empty result comes from the rules and not from a
// lack of data; no row may open the track window.
TEST_P(GetMyTracksTable, Run)
{
    const TracksCase &c = GetParam();
    AddPoints(c.points);
    state.UseOSM = c.google ? 0 : 1;
    state.ForceMyTracks = c.forceMark ? 1 : 0;
    doc.SpeedButton18.Down = c.offRoad;
    Set("Options", "UseTracks", c.useTracks ? "1" : "0");
    pages.answer(1, "separatedtracks", {QString(c.separated)});
    EXPECT_EQ(getMyTracks(state, services, doc.ListView1, c.force), QString(c.expected));
    EXPECT_EQ(windows, 0);
}

// One point gives no track, and neither does a Google file of 251 points even when forced, while
// 250 points still pass. Off-road wins over force. With the option off, either the mark or the
// caller's force is enough to bring the track back.
INSTANTIATE_TEST_SUITE_P(
    Table, GetMyTracksTable,
    ::testing::Values(
        TracksCase{"OnePoint", 1, false, true, false, false, true, "(1, 2),", ""},
        TracksCase{"LargeGoogleFile", 251, true, true, false, false, true, "(1, 2),(3, 4),", ""},
        TracksCase{"OffRoadEvenForced", 3, false, true, false, true, true, "(1, 2),(3, 4),", ""},
        TracksCase{"TracksOff", 3, false, false, false, false, false, "(1, 2),(3, 4),", ""},
        TracksCase{"TracksOffButMarkForces", 3, false, false, true, false, false, "(1, 2),(3, 4),",
                   "(1, 2),(3, 4)"},
        TracksCase{"TracksOffButCallerForces", 3, false, true, false, false, false, "(1, 2)_(3, 4),",
                   "(1, 2)_(3, 4)"},
        TracksCase{"GoogleFileOfAllowedSize", 250, true, false, false, false, true, "(1, 2),(3, 4),",
                   "(1, 2),(3, 4)"}),
    [](const ::testing::TestParamInfo<TracksCase> &info) { return std::string(info.param.name); });

TEST_F(RouteTracks, ThePageTrackLosesItsClosingCharacterAndBringsItsElevations)
{
    AddPoints(2);
    // The last comma is cut from the returned text and from GPXTracks, while MySeparatedTracks
    // keeps the page's text whole. The underscore between the two parts stays in all three.
    pages.answer(1, "separatedtracks", {"(52.1, 4.3),(52.2, 4.4)_(52.2, 4.4),(52.3, 4.5),"});
    pages.answer(1, "tracks_elevation", {"1,2,2,3"});
    pages.answer(1, "wp_elevation", {"1,2,3"});
    // A value left from an earlier search; getMyTracks must bring it back to 0.
    state.TracksZoeken = 2;
    EXPECT_EQ(getMyTracks(state, services, doc.ListView1, false),
              "(52.1, 4.3),(52.2, 4.4)_(52.2, 4.4),(52.3, 4.5)");
    EXPECT_EQ(state.GPXTracks, "(52.1, 4.3),(52.2, 4.4)_(52.2, 4.4),(52.3, 4.5)");
    EXPECT_EQ(state.MySeparatedTracks, "(52.1, 4.3),(52.2, 4.4)_(52.2, 4.4),(52.3, 4.5),");
    EXPECT_EQ(state.ElevationTracks, "1,2,2,3");
    EXPECT_EQ(state.ElevationWaypoints, "1,2,3");
    EXPECT_EQ(state.TracksZoeken, 0);
}

TEST_F(RouteTracks, AListThatIsNotTheCurrentDocumentGoesToTheTrackWindow)
{
    Set("Options", "MWalk", "1");
    Set("Options", "MAvoidTollRoads", "1");
    TListView list;
    // Longitude comes first and latitude second, both as whole numbers of 1/100000 degree.
    list.Add().Caption = "430000|5210000|Start|0|";
    list.Add().Caption = "-12345|-5|Via|1105|";
    list.Add().Caption = "x</script>|5230000|Bad|2|";
    EXPECT_EQ(getMyTracks(state, services, list, false), "(1.00000, 2.00000),(3.00000, 4.00000)");
    EXPECT_EQ(windows, 1);
    // The second line carries the options, with walking first and avoiding toll roads third. Each
    // point then has latitude before longitude, so 430000|5210000 becomes 52.10000|4.30000, and
    // the name is dropped. A coordinate that is no number becomes an empty field, which keeps text
    // such as a closing script tag out of the page.
    EXPECT_EQ(requestSeen, "_____\r\n1|0|1|\r\n52.10000|4.30000|0|\r\n-0.00005|-0.12345|1105|\r\n"
                           "52.30000||2|\r\n_____\r\n");
    // The progress bar runs to the number of points in the list.
    EXPECT_EQ(state.ProgressBar1Max, 3);
    EXPECT_FALSE(pages.log.contains("1:separatedtracks?")) << "another list's track is not the page's";
}

// No "separatedtracks" answer is set for page 1, so even the current document has to be searched
// in the window.
TEST_F(RouteTracks, TheCurrentDocumentWithoutAPageTrackGoesToTheTrackWindow)
{
    AddPoints(3);
    EXPECT_EQ(getMyTracks(state, services, doc.ListView1, false), "(1.00000, 2.00000),(3.00000, 4.00000)");
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(state.TracksZoeken, 0);
}

// Three separate reasons to refuse, each giving an empty track; the count at the end covers all of
// them.
TEST_F(RouteTracks, NoWindowDuringTheBackupWithoutATrackPageOrWithoutItsFormTag)
{
    AddPoints(3);
    state.MM_File_Save.Tag = 1;
    EXPECT_EQ(getMyTracks(state, services, doc.ListView1, false), "");
    state.MM_File_Save.Tag = 0;

    state.UseOSM = 0; // the Google track page is not there
    EXPECT_EQ(getMyTracks(state, services, doc.ListView1, false), "");
    state.UseOSM = 1;

    // An old track must not pass for the result of a search that could not start, so GPXTracks has
    // to be emptied as well.
    state.GPXTracks = "(9, 9),(8, 8)";
    WriteTrackPage("<html><form name=\"frmContent_1\"></form></html>");
    EXPECT_EQ(getMyTracks(state, services, doc.ListView1, false), "");
    EXPECT_EQ(state.GPXTracks, "");
    EXPECT_EQ(windows, 0);
}

// When the tag is not found the function returns false and leaves the text as it was.
TEST_F(RouteTracks, TheRequestGoesRightBehindTheFormTag)
{
    QString page = "<p>" + kTag + "</form>";
    ASSERT_TRUE(InsertTrackRequest(&page, "_____\r\nX\r\n"));
    EXPECT_EQ(page, "<p>" + kTag + "_____\r\nX\r\n</form>");
    QString none = "<form name='frmContent_1'>";
    EXPECT_FALSE(InsertTrackRequest(&none, "X"));
    EXPECT_EQ(none, "<form name='frmContent_1'>");
}

TEST_F(RouteTracks, TheTrackPageCopyIsUtf8WithByteOrderMarkAndHoldsTheRequest)
{
    // PrepareTrackPage takes the request from the state, so this has to be set before the call.
    state.TrackData2Use = "_____\r\n0|0|0|\r\n_____\r\n";
    const QString local = PrepareTrackPage(state);
    ASSERT_FALSE(local.isEmpty());
    QFile copy(PadDocCaption + "Vexa_tracks_OSM2.html");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains((kTag + "_____\r\n0|0|0|\r\n_____\r\n</form>").toLatin1()));
    // The returned path names another file than the copy that was read above.
    EXPECT_EQ(local, PadDocCaption + "Vexa_tracks_OSM2_loc.html");
}

// --- One poll of the track window

class FakePoll : public TrackWindowPoll
{
public:
    bool timer2 = true;
    // No test expects -1, so a progress of 0 can only come from a call to SetProgress.
    int progress = -1;
    // Page 9 belongs to no tab, so log entries of the track window stay apart from those of the
    // documents.
    ChromiumBrowser *TrackPage() override { return FakePages::Page(9); }
    void SetTimer2(bool enabled) override { timer2 = enabled; }
    void SetProgress(int position) override { progress = position; }
};

// TracksZoeken is 1 while a search runs and 2 once it has ended; with 2 the poll must not ask the
// page anything.
TEST_F(RouteTracks, APollOutsideASearchOnlyRestartsTheTimer)
{
    FakePoll poll;
    state.TracksZoeken = 2;
    SearchForTracks(state, poll);
    EXPECT_TRUE(poll.timer2);
    EXPECT_TRUE(pages.log.isEmpty());
}

TEST_F(RouteTracks, APollBeforeTheEndMovesOnlyTheProgressBar)
{
    // None of these means finished: nothing saved yet, 6 of 7 saved, and a 7 without its closing
    // bar. Only "0|7|", as used in the table below, ends the search here.
    for (const char *saved : {"", "0|6|", "0|7"}) {
        FakePoll poll;
        state.TracksZoeken = 1;
        state.GPXTracks = "old";
        pages.answer(9, "GPXNum", {"7"});
        pages.answer(9, "savetracks", {QString(saved)});
        SearchForTracks(state, poll);
        EXPECT_EQ(poll.progress, 7);
        EXPECT_TRUE(poll.timer2);
        EXPECT_EQ(state.TracksZoeken, 1);
        EXPECT_EQ(state.GPXTracks, "old");
    }
}

// The raw "GPXtracks" text of the page, followed by what the state must hold after the poll.
struct PollCase
{
    const char *name;
    const char *gpxTracks;
    const char *track, *tracksElevation, *wpElevation;
};

class SearchForTracksTable : public RouteTracks, public ::testing::WithParamInterface<PollCase>
{
};

TEST_P(SearchForTracksTable, TheFinishedPageGivesItsResult)
{
    const PollCase &c = GetParam();
    FakePoll poll;
    state.TracksZoeken = 1;
    state.GPXTracks = state.ElevationTracks = state.ElevationWaypoints = "old";
    // A count that is no number puts the progress bar at 0 and does not hold up the result.
    pages.answer(9, "GPXNum", {"x"});
    pages.answer(9, "savetracks", {"0|7|"});
    pages.answer(9, "GPXtracks", {QString(c.gpxTracks)});
    pages.answer(9, "tracks_elevation", {"5,6"});
    pages.answer(9, "wp_elevation", {"5"});
    pages.answer(9, "separatedtracks", {"(1, 2),(3, 4),"});
    SearchForTracks(state, poll);
    EXPECT_EQ(poll.progress, 0);
    EXPECT_EQ(state.GPXTracks, QString(c.track));
    EXPECT_EQ(state.ElevationTracks, QString(c.tracksElevation));
    EXPECT_EQ(state.ElevationWaypoints, QString(c.wpElevation));
    EXPECT_EQ(state.MySeparatedTracks, "(1, 2),(3, 4),");
    EXPECT_EQ(state.TracksZoeken, 2);
    EXPECT_TRUE(poll.timer2);
}

// Text outside the two marks is dropped. Without the begin mark the elevations are emptied too,
// although the page supplied them; without the end mark only the track is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchForTracksTable,
    ::testing::Values(PollCase{"Marked", "x*BEGIN_TRACKS*(1, 2),(3, 4)*END_TRACKS*y", "(1, 2),(3, 4)", "5,6", "5"},
                      PollCase{"NoBeginMark", "(1, 2),(3, 4)*END_TRACKS*", "", "", ""},
                      PollCase{"NoEndMark", "*BEGIN_TRACKS*(1, 2)", "", "5,6", "5"}),
    [](const ::testing::TestParamInfo<PollCase> &info) { return std::string(info.param.name); });

// A poll that finds the search ended under its hands must throw away the old results, stop the
// timer and not ask for the track any more.
TEST_F(RouteTracks, ACancelDuringThePollClearsTheTrack)
{
    FakePoll poll;
    state.TracksZoeken = 1;
    state.GPXTracks = state.ElevationTracks = state.ElevationWaypoints = "old";
    pages.answer(9, "savetracks", {"0|7|"});
    // Runs during an exchange with a page; the log size limits it to the first one, so the change
    // comes in the middle of the poll.
    pages.onExchange = [&] {
        if (pages.log.size() == 1)
            state.TracksZoeken = 2; // Cancel pressed while the page answers
    };
    SearchForTracks(state, poll);
    EXPECT_EQ(state.GPXTracks, "");
    EXPECT_EQ(state.ElevationTracks, "");
    EXPECT_EQ(state.ElevationWaypoints, "");
    EXPECT_FALSE(poll.timer2);
    EXPECT_FALSE(pages.log.contains("9:GPXtracks?"));
}

// --- Other tabs' routes

class OtherTabs : public RouteTracks
{
protected:
    // With tabs 1, 2 and 4 the tab number differs from the position in the strip, so a mix-up of
    // the two would show.
    TFormMaps doc2{2}, doc4{4};
    void SetUp() override
    {
        RouteTracks::SetUp();
        doc2.Chromium1 = FakePages::Page(2);
        doc4.Chromium1 = FakePages::Page(4);
        state.PageControl1.Pages.append(TTabSheet{2, &doc2});
        state.PageControl1.Pages.append(TTabSheet{4, &doc4});
    }
    // The log has reads as "2:name?" and writes as "2:name=value", so the equals sign picks the
    // writes. The colon after the number keeps page 1 from matching a page 10.
    QStringList writesTo(int page) const
    {
        QStringList out;
        for (const QString &entry : pages.log)
            if (entry.startsWith(QString::number(page) + ':') && entry.contains('='))
                out << entry;
        return out;
    }
};

// The number before the star is the receiver's, the one in the action is the sender's: page 4 gets
// "4*" and "otherTrack_2". The action is written last, when its data is already in the page.
TEST_F(OtherTabs, ANewTrackGoesToEveryOtherPageUnderItsOwnTabNumber)
{
    ASSERT_TRUE(GetTracksIfAvailable(state, &doc2, "(1, 2),(3, 4),", false, false));
    EXPECT_EQ(writesTo(1), QStringList({"1:trackFromOtherTab=1*(1, 2),(3, 4),", "1:thisaction=otherTrack_2"}));
    EXPECT_EQ(writesTo(4), QStringList({"4:trackFromOtherTab=4*(1, 2),(3, 4),", "4:thisaction=otherTrack_2"}));
    EXPECT_TRUE(writesTo(2).isEmpty());
}

// With no track passed in, the document's own page is asked; when that has none either, the others
// are still told, with nothing behind the star.
TEST_F(OtherTabs, AnEmptyTrackIsReadFromThePageAndSentAsTwoStars)
{
    ASSERT_TRUE(GetTracksIfAvailable(state, &doc2, "", false, false));
    EXPECT_TRUE(pages.log.contains("2:separatedtracks?"));
    EXPECT_EQ(writesTo(1), QStringList({"1:trackFromOtherTab=1**", "1:thisaction=otherTrack_2"}));
    EXPECT_EQ(writesTo(4), QStringList({"4:trackFromOtherTab=4**", "4:thisaction=otherTrack_2"}));
}

// The new map gets one text with "number*track|" for each other tab that has a track; tab 4 has
// none and is left out. With a new colour, the colour, brightness and weight go ahead of the
// action, and brightness is 5 as no setting gives another.
TEST_F(OtherTabs, ANewMapGetsTheOtherTracksWithOrWithoutANewColour)
{
    Set("Options", "OtherRoutesColor", "#112233");
    Set("Options", "OtherRoutesWeight", "7");
    pages.answer(1, "separatedtracks", {"A,"});
    pages.answer(2, "separatedtracks", {"T,"});
    ASSERT_TRUE(GetTracksIfAvailable(state, &doc2, "", true, false));
    EXPECT_EQ(writesTo(2), QStringList({"2:tracksFromAllTabs=1*A,|", "2:thisaction=allOtherTracks"}));

    // Otherwise the writes of the first call would be counted with those of the second.
    pages.log.clear();
    ASSERT_TRUE(GetTracksIfAvailable(state, &doc2, "T,", true, true));
    EXPECT_EQ(writesTo(2), QStringList({"2:tracksFromAllTabs=1*A,|", "2:myOtherRouteColor=#112233",
                                        "2:myOtherRouteBrightness=5", "2:myOtherRouteWeight=7",
                                        "2:thisaction=allOtherTracksWithNewColor"}));
}

TEST_F(OtherTabs, NothingWithOtherRoutesOffOrTheTabStripHidden)
{
    Set("Options", "OtherRoutesOnMap", "0");
    EXPECT_FALSE(GetTracksIfAvailable(state, &doc2, "T,", true, false));
    Set("Options", "OtherRoutesOnMap", "1");
    state.PageControl1.Visible = false;
    EXPECT_FALSE(GetTracksIfAvailable(state, &doc2, "T,", true, false));
    RemoveOtherTracks(state, &doc2);
    // Covers all three calls: no page was even read.
    EXPECT_TRUE(pages.log.isEmpty());
}

// A page write waits for the page's answer, and meanwhile a tab may close
// (or open, a file handed over): a tab closed during the write to another
// gets nothing.
TEST_F(OtherTabs, ATabThatClosesWhileAnotherPageIsWrittenGetsNothing)
{
    // Closes tab 4 during the first exchange; later runs find no such tab and do nothing. The
    // sending code therefore cannot rely on a list of tabs taken before a write.
    pages.onExchange = [&] {
        if (const int four = state.PageControl1.IndexOfTab(4); four >= 0)
            state.PageControl1.Pages.removeAt(four);
    };
    ASSERT_TRUE(GetTracksIfAvailable(state, &doc2, "T,", false, false));
    EXPECT_EQ(writesTo(1), QStringList({"1:trackFromOtherTab=1*T,", "1:thisaction=otherTrack_2"}));
    EXPECT_TRUE(writesTo(4).isEmpty()) << pages.log.join('\n').toStdString();
}

// The whole log is compared, so the closing document's own page must not be spoken to at all.
TEST_F(OtherTabs, AClosingDocumentsRouteIsRemovedFromTheOthers)
{
    RemoveOtherTracks(state, &doc2);
    EXPECT_EQ(pages.log, QStringList({"1:thisaction=removeTrack_2", "4:thisaction=removeTrack_2"}));
}

// --- Permanent routes

TEST_F(RouteTracks, PermanentRoutesOffClearTheMapWithoutListingTheFolder)
{
    // Switching the routes off still writes to the page: an empty list and an action ending in 0,
    // which take the place of the routes shown before.
    Set("Options", "MTracksDisplay", "0");
    // Marks a repaint as due; repaintPermanentRoutes sets it back to 0, with the routes on or off.
    doc.lblPermanentRoutes.Tag = 1;
    repaintPermanentRoutes(state);
    EXPECT_EQ(pages.log, QStringList({"1:permanentroutes=", "1:thisaction=redoPermanentRoutes_0"}));
    EXPECT_EQ(doc.lblPermanentRoutes.Tag, 0);
    EXPECT_FALSE(QDir(PadDocCaption + "DPTracks").exists());
}

TEST_F(RouteTracks, PermanentRoutesOnAreSortedAndAPipeNameIsLeftOut)
{
    Set("Options", "TracksColor", "#ff0000");
    ASSERT_TRUE(QDir(PadDocCaption).mkpath("DPTracks"));
    // Out of order on purpose, so the sorting shows. A bar separates the names in the list sent to
    // the page, so "c|d" would read as two routes; the .gpx file is no permanent route.
    for (const char *name : {"b.txt", "A.txt", "c|d.txt", "skip.gpx"}) {
        QFile file(PadDocCaption + "DPTracks/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("52.1*4.3|52.2*4.4|\r\n");
    }
    doc.lblPermanentRoutes.Tag = 1;
    repaintPermanentRoutes(state);
    // Stops the test here if an entry is missing, since the lines below reach into the log by
    // position.
    ASSERT_EQ(pages.log.size(), 6);
    EXPECT_EQ(pages.log[0], "1:tracksColor=#ff0000");
    EXPECT_EQ(pages.log[1], "1:tracksBrightness=5");
    EXPECT_TRUE(pages.log[2].startsWith("1:frmContent_PRF=^^^^A~~"));
    EXPECT_EQ(pages.log[3], "1:permanentroutes=A|b|");
    // Each route's name is followed by its colour and two fields holding an underscore, in the
    // same order as the list of names.
    EXPECT_TRUE(pages.log[4].startsWith("1:frmContent_RouteColors=A|#ff0000|_|_|b|"));
    EXPECT_EQ(pages.log[5], "1:thisaction=redoPermanentRoutes_1");
    EXPECT_EQ(doc.lblPermanentRoutes.Tag, 0);
}

} // namespace
