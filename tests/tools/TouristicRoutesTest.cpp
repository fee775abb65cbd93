// Touristic round trips: the length and its passes, the proposals and their
// filter, then the window offscreen with the routes page played by a
// page-job fake and the document's page by a recording map-page service.
#include "TouristicRoutes.h"
#include "ui/FormTouristicRoutes.h"
#include "ui/ToolWindows.h"

#include "AcceptingPageJobs.h"
#include "ScriptedDialogs.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Registry.h"
#include "Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Follows a touristic search from the typed length to the accepted track, first through the plain
// functions and then through the window. A length becomes kilometres and two pass targets; each
// pass's answer is split at "*****", converted to points with a measured length, filtered against
// the wanted length and pooled. The window tests drive the same path with RoutesPage answering for
// the two browsers and ReadyMap recording what is drawn. Their outcome is read from the shared
// FormVexaState, where lblAbort.Tag is 0 after accepting, 1 after giving up and 2 for a retry.
TEST(TouristicRoutes, EachPassAsksTenPercentUnderAndOverTheLength)
{
    // Halves round to the even number: 55 km gives 49.5 and 60.5, hence 50 and 60. The miles rows
    // pin the factor: 300 miles are 482.80 km, and 90% of that is 434.52, hence 435, where a
    // factor of 1.609 would end at 434.
    const struct
    {
        int entered;
        bool miles;
        int under, over;
    } table[] = {
        {100, false, 90, 110},
        {55, false, 50, 60},
        {200, true, 290, 354},
        {300, true, 435, 531},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.entered);
        const double km = DesiredKilometres(row.entered, row.miles);
        EXPECT_EQ(PassTarget(km, 0), row.under);
        EXPECT_EQ(PassTarget(km, 1), row.over);
    }
}

TEST(TouristicRoutes, TheLengthEntryRefusesAndClamps)
{
    // Nothing, zero and text that is no number count as Empty with value 0. Other lengths are held
    // between 10 and 500 km, or 300 when miles are used, and the limits themselves are accepted
    // unchanged.
    const struct
    {
        const char *text;
        bool miles;
        TLengthCheck::Outcome outcome;
        int value;
    } table[] = {
        {"", false, TLengthCheck::Empty, 0},        {"0", false, TLengthCheck::Empty, 0},
        {"abc", false, TLengthCheck::Empty, 0},     {"5", false, TLengthCheck::Clamped, 10},
        {"600", false, TLengthCheck::Clamped, 500}, {"600", true, TLengthCheck::Clamped, 300},
        {"10", false, TLengthCheck::Search, 10},    {"500", false, TLengthCheck::Search, 500},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.text);
        const TLengthCheck check = CheckTouristicLength(row.text, row.miles);
        EXPECT_EQ(check.outcome, row.outcome);
        EXPECT_EQ(check.value, row.value);
    }
}

// A loop along the meridian of 5 E: out to the latitude and back, so its
// length is twice the distance (1/10000 degree of latitude is 11.1195 m).
QString Loop(double northKm)
{
    // Loop(30) turns back at 52 + 30/111.195 = 52.26980. The first two points have a blank after
    // the comma and the last has none, so the conversion meets both spellings.
    const QString north = QString::number(52 + northKm / 111.195, 'f', 5);
    return "(52.00000, 5.00000),(" + north + ", 5.00000),(52.00000,5.00000)";
}

TEST(TouristicRoutes, ProposalsFarFromTheLengthAreDropped)
{
    // For 100 km the limits are 66% and 150% of the length, both included; the outer rows lie just
    // beyond them.
    const struct
    {
        qint64 metres;
        bool kept;
    } table[] = {{65'900, false}, {66'000, true}, {150'000, true}, {150'100, false}};
    QList<TProposal> proposals;
    for (const auto &row : table)
        proposals.append({"52.00000,5.00000|52.10000,5.00000", row.metres});
    // Its length fits exactly, so it can only be dropped for having no points.
    proposals.append({QString(), 100'000});
    const QList<TProposal> kept = FilterProposals(proposals, 100);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].metres, 66'000);
    EXPECT_EQ(kept[1].metres, 150'000);

    // 200 miles: 212,000 to 483,000 m stay.
    const double miles200 = DesiredKilometres(200, true);
    // 200 miles are 321.87 km, of which 66% is 212.43 and 150% is 482.80. The limits act as whole
    // kilometres, 212 and 483, so one metre beyond either is enough to be dropped.
    for (const auto &[metres, kept] :
         {std::pair{211'999, false}, {212'000, true}, {483'000, true}, {483'001, false}})
        EXPECT_EQ(FilterProposals({{"1,1|2,2", metres}}, miles200).size(), kept ? 1 : 0) << metres;
}

TEST(TouristicRoutes, ProposalsAreConvertedAndMeasured)
{
    // Only text closed by "*****" counts as a track, so "tail" is left out. The one-point track
    // does survive the split; it is the conversion that turns it into nothing.
    const QStringList tracks =
        SplitProposals(Loop(30) + "*****" + "(52.1,5.1)*****" + Loop(40) + "*****tail");
    ASSERT_EQ(tracks.size(), 3);
    const TProposal first = ConvertRoute(tracks[0]);
    EXPECT_EQ(first.points, "52.00000,5.00000|52.26980,5.00000|52.00000,5.00000");
    EXPECT_NEAR(first.metres, 60'000, 20);
    // One point, or a point that is no pair of numbers: nothing.
    EXPECT_TRUE(ConvertRoute(tracks[1]).points.isEmpty());
    EXPECT_TRUE(ConvertRoute("(52.1,5.1),(abc,5.2)").points.isEmpty());
    // Both values are numbers here, but 95 is no latitude; one bad point voids the whole route.
    EXPECT_TRUE(ConvertRoute("(52.1,5.1),(95.0,5.2)").points.isEmpty());
    // Five decimals, cut.
    EXPECT_EQ(ConvertRoute("(52.123456, 5.1),(52.2,-5.999999)").points, "52.12345,5.10000|52.20000,-5.99999");
}

TEST(TouristicRoutes, TheAcceptedProposalBecomesATrackText)
{
    // The separators change from "|" to brackets and commas, and "_" closes the track.
    EXPECT_EQ(SelectedRouteText("52.10000,5.10000|52.20000,5.20000"),
              "(52.10000,5.10000),(52.20000,5.20000)_");
    // Halves go to the even number here too: 60.5 is shown as 60 and 61.5 as 62. In miles, 160,934
    // m is 99.9998 and is shown as 100.
    EXPECT_EQ(ShownLength(60'500, false), 60);
    EXPECT_EQ(ShownLength(61'500, false), 62);
    EXPECT_EQ(ShownLength(160'934, true), 100);
}

// --- The window

// The routes page of each job browser: its results, or silence.
class RoutesPage : public AcceptingPageJobs
{
public:
    // Indexed by browser number: 1 runs the shorter pass and 2 the longer one, so index 0 stays
    // unused.
    QString results[3];
    bool silent = false;
    // What happens while the page takes a field (each write waits for its
    // answer, the window's events going on meanwhile, as the field channel
    // waits): the user's step then.
    std::function<void()> whileTakingAField;
    // Whether a browser has an answer waiting; raised and lowered by the field writes below.
    bool ready[3] = {false, false, false};
    bool SetJobField(int browser, const QString &field, const QString &text) override
    {
        // The step is taken out before it runs, so it happens once even if it causes another field
        // write. It runs before the write is recorded, so the field being taken still appears in
        // the calls.
        if (whileTakingAField)
            std::exchange(whileTakingAField, nullptr)();
        // Writing this field starts the search, and the answer is ready at once. A silent page
        // stays unready, which leaves the window waiting until its time is up or the user cancels.
        if (field == u"thisaction")
            ready[browser] = !silent;
        // Whoever writes this field resets the flag, so an old answer is not taken for that of the
        // next search.
        if (field == u"ready")
            ready[browser] = false;
        return AcceptingPageJobs::SetJobField(browser, field, text);
    }
    QString JobField(int browser, const QString &field) override
    {
        // Any other field reads as empty.
        return field == u"ready" && ready[browser] ? QStringLiteral("1") : QString();
    }
    QString JobForm(int browser, const QString &form) override
    {
        // The read is recorded as well, and the result is handed out whether or not the page has
        // reported ready.
        record("JobForm", browser, form);
        return results[browser];
    }
};

// Plays the document's map page. The flag is read at every call, so a test can let the page
// arrive, or keep it away, while the window is already waiting.
class ReadyMap : public ServicesMapPage
{
public:
    bool loaded = true;
    bool MapPageLoaded(TFormMaps *) override { return loaded; }
};

// Gives each test a fresh state, a document with two points and the two fakes behind the window's
// services. Tests set the fakes up first, act as the user inside Touristic, and check state and
// recorded calls once the window has closed.
class TouristicWindow : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;
    FormVexaState state;
    Services services;
    RoutesPage *page = nullptr;
    ReadyMap *map = nullptr;
    std::unique_ptr<ToolWindowsServices> tools;
    TFormMaps doc{1};

    void SetUp() override
    {
        PadDocCaption = dataFolder.path() + "/";
        // The services take ownership; the plain pointer is kept only to script and inspect the
        // fake, and holds as long as the service is not replaced. The same goes for map below.
        page = new RoutesPage;
        services.PageJobs.replace(std::unique_ptr<ServicesPageJobs>(page));
        map = new ReadyMap;
        services.MapPage.replace(std::unique_ptr<ServicesMapPage>(map));
        tools = std::make_unique<ToolWindowsServices>(state, services);
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        state.CurrentFormMaps = &doc;
        state.UseOSM = 1;
        state.CurrentMaxWayPoints = 48;
        state.lblDistance.Caption = "0 km.";
        state.lblAbort.Tag = 1;
        // Longitude and latitude in 1/100000 degree: Away is 5.20000 east and 52.10000 north, the
        // end point expected when a route is asked.
        for (const char *line : {"500000|5200000|Home|0|", "520000|5210000|Away|2|"})
            doc.ListView1.Add().Caption = line;
        // The list names carry a number, while the window is expected to show plain "Home" and
        // "Away".
        for (const char *name : {"1 Home", "2 Away"})
            state.ListView1.Add().Caption = name;
        state.AutoNumbering.Tag = 1;
        // Settings are not part of the fixture and outlast a test, so the units and the check box
        // are put to known values here. Tests that change other options write them back
        // themselves.
        WriteMyProfileString("Options", "MDisplayMiles", "0");
        WriteMyProfileString("Options", "MAutoRetrieve2", "1");
    }
    void TearDown() override
    {
        // The document is declared after the tools and would be destroyed before them, so the
        // tools go first by hand.
        tools.reset();
        PadDocCaption.clear();
    }
    // Shows the window for a round trip (or a route); play acts as the user.
    void Touristic(const std::function<void(TFormTouristicRoutes &)> &play, bool roundTrip = true)
    {
        // The script has to be registered before the window is asked for, because play runs inside
        // the ShowFormTouristicRoutes call. An ASSERT that fails in play leaves only play; the
        // checks after Touristic still run.
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormTouristicRoutes", [&](QObject *window) {
            auto &form = *static_cast<TFormTouristicRoutes *>(window);
            form.show();
            play(form);
            return form.result();
        });
        tools->ShowFormTouristicRoutes(roundTrip);
    }
    // Types the length and waits for the results panel.
    static bool Search(TFormTouristicRoutes &form, const QString &length)
    {
        form.Edit1->setText(length);
        form.Button3->click();
        // True also when the window closed itself, so a caller that needs the results panel has to
        // check it as well.
        return QTest::qWaitFor([&] { return form.Panel2->isVisible() || !form.isVisible(); }, 30000);
    }
    QStringList MapCalls(const QString &prefix) const { return map->calls.filter(prefix); }
};

QString Track(double northKm)
{
    return Loop(northKm) + "*****";
}

TEST_F(TouristicWindow, BothPassesArePooledFirstPassFirst)
{
    // Track takes the distance one way, so these are loops of 80, 40 and 90 km, followed by 100,
    // 70 and 120 km from the second pass. The pool keeps this order and is not sorted by length.
    page->results[1] = Track(40) + Track(20) + Track(45);
    page->results[2] = Track(50) + "(52.1,5.1)*****" + Track(35) + Track(60);
    Touristic([&](TFormTouristicRoutes &form) {
        EXPECT_EQ(form.lblName->text(), "Home");
        ASSERT_TRUE(Search(form, "100"));
        // The loop of 40 km is too short and the one-point proposal is dropped.
        QList<qint64> kept;
        for (const TProposal &p : form.Proposals())
            kept.append((p.metres + 500) / 1000 * 1000);
        EXPECT_EQ(kept, (QList<qint64>{80'000, 90'000, 100'000, 70'000, 120'000}));
        EXPECT_TRUE(form.ScrollBar1->isEnabled());
        // Positions count from 0, so five proposals end at 4, and position 2 is the third, 100 km.
        EXPECT_EQ(form.ScrollBar1->maximum(), 4);
        EXPECT_EQ(form.lblDistance->text(), "80 km.");
        form.ScrollBar1->setValue(2);
        EXPECT_EQ(form.lblDistance->text(), "100 km.");
        form.Button2->click();
        EXPECT_TRUE(form.Panel0->isVisible());
        form.Button4->click();
    });
    const QStringList fields = page->calls.filter("SetJobField(1");
    // The order matters: thisaction starts the search, so the length, mode and start have to be in
    // place before it. Later writes are not compared.
    EXPECT_EQ(fields.mid(0, 4),
              (QStringList{"SetJobField(1, distance, 90)", "SetJobField(1, travelmode, 0)",
                           "SetJobField(1, starthere, 52.00000,5.00000)", "SetJobField(1, thisaction, 1)"}));
    EXPECT_TRUE(page->calls.contains("SetJobField(2, distance, 110)"));
    EXPECT_TRUE(page->calls.contains("LoadJobPage(1, Vexa_routes_OSM)"));
    // The first proposal is drawn without any scrolling; its far point is 52 + 40/111.195 =
    // 52.35973.
    EXPECT_EQ(MapCalls("SetPageForm").first(),
              "SetPageForm(object, frmTouristicRoutes, 52.00000,5.00000|52.35973,5.00000|52.00000,5.00000)");
    EXPECT_TRUE(MapCalls("SetPageField").contains("SetPageField(object, thisaction, hideTR)"));
    // Leaving the results hides the drawn proposal, and closing the window ends with the busy
    // field being emptied.
    EXPECT_EQ(MapCalls("SetPageField").last(), "SetPageField(object, busyTouristicRoutes, )");
    EXPECT_EQ(state.lblAbort.Tag, 1);
}

TEST_F(TouristicWindow, ARouteAsksFromTheFirstToTheSecondPoint)
{
    page->results[1] = Track(50);
    Touristic(
        [&](TFormTouristicRoutes &form) {
            EXPECT_EQ(form.Label3->text(), "From:\tHome");
            EXPECT_EQ(form.lblName->text(), "To:\tAway");
            ASSERT_TRUE(Search(form, "100"));
            // One proposal: nothing to scroll.
            EXPECT_FALSE(form.ScrollBar1->isEnabled());
            form.Button4->click();
        },
        false);
    // The second point of the document becomes the end, turned to latitude first.
    EXPECT_TRUE(page->calls.contains("SetJobField(1, endhere, 52.10000,5.20000)"));
    EXPECT_TRUE(page->calls.contains("SetJobField(2, thisaction, 2)"));
}

TEST_F(TouristicWindow, AcceptingHandsTheRouteToTheMainWindow)
{
    // Without MAutoRetrieve2 and with MAutoRetrieve at 0 the box starts unchecked, so the "1"
    // found later must come from ticking it and accepting.
    platform::Registry::CurrentUser().DeleteValue("Software\\Vexa\\Options", "MAutoRetrieve2");
    WriteMyProfileString("Options", "MAutoRetrieve", "0");
    WriteMyProfileString("Options", "MaxWayPoints", "30");
    page->results[2] = Track(50);
    Touristic([&](TFormTouristicRoutes &form) {
        EXPECT_FALSE(form.CheckBox1->isChecked());
        ASSERT_TRUE(Search(form, "100"));
        form.CheckBox1->setChecked(true);
        form.Button1->click();
    });
    EXPECT_EQ(state.lblAbort.Tag, 0);
    EXPECT_EQ(state.selectedRoute, "(52.00000,5.00000),(52.44966,5.00000),(52.00000,5.00000)_");
    // This is the MaxWayPoints option written above, not the 48 that SetUp put in the state.
    EXPECT_EQ(state.RememMaxAantalW, 30);
    EXPECT_EQ(state.CurrentDistance, 100);
    EXPECT_EQ(state.findNames, 1);
    EXPECT_EQ(doc.lblCalc.Tag, 1);
    EXPECT_EQ(GetMyProfileString("Options", "MAutoRetrieve2", ""), "1");
    EXPECT_TRUE(MapCalls("SetPageField").contains("SetPageField(object, thisaction, hideTR)"));
    WriteMyProfileString("Options", "MAutoRetrieve", "1");
}

// Enter presses the OK of the panel shown: the length typed starts the
// search, and on the results it accepts the proposal shown.
TEST_F(TouristicWindow, EnterSearchesAndThenAcceptsTheShownProposal)
{
    page->results[2] = Track(50);
    Touristic([&](TFormTouristicRoutes &form) {
        QTest::keyClicks(form.Edit1, "100");
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Panel2->isVisible() || !form.isVisible(); }, 30000));
        ASSERT_TRUE(form.Panel2->isVisible());
        // The widget that had the focus may be hidden with its panel by now; the key then goes to
        // the window itself. The keypad's Enter is used here, after Return for the search, so both
        // keys are covered.
        QWidget *focus = form.focusWidget();
        QTest::keyClick(focus && focus->isVisible() ? focus : &form, Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(state.lblAbort.Tag, 0);
    EXPECT_EQ(state.CurrentDistance, 100);
}

TEST_F(TouristicWindow, NothingFoundAsksWhetherToRetry)
{
    // Track(20) is a loop of 40 km, below the 66 km needed for a length of 100, so the first and
    // last rows get an answer with nothing usable in it. Yes sets the verdict to 2 and No leaves
    // it at 1.
    const struct
    {
        const char *name;
        bool silent;
        int answer, verdict;
    } table[] = {
        {"no proposal near the length", false, MsgBox::IdYes, 2},
        {"a page that never reports", true, MsgBox::IdYes, 2},
        {"no retry", false, MsgBox::IdNo, 1},
    };
    // The silent row has to sit out the whole wait, so it is cut to one second; 120 is written
    // back at the end.
    WriteMyProfileString("Options", "TouristicWaitSeconds", "1");
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        page->silent = row.silent;
        page->results[1] = Track(20);
        // Reset for each row, or the 2 of an earlier retry would carry over into the next.
        state.lblAbort.Tag = 1;
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormTouristicRoutes", [&](QObject *window) {
            auto &form = *static_cast<TFormTouristicRoutes *>(window);
            form.show();
            form.Edit1->setText("100");
            form.Button3->click();
            // No button is pressed here: the window has to close by itself when the search yields
            // nothing.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 30000));
            return 0;
        });
        dialogs.expectMessage("No touristic routes found for this area!", row.answer);
        tools->ShowFormTouristicRoutes(true);
        EXPECT_EQ(state.lblAbort.Tag, row.verdict);
    }
    WriteMyProfileString("Options", "TouristicWaitSeconds", "120");
}

TEST_F(TouristicWindow, TheSearchCanBeCancelledAndTheLengthShowsItsAccessKey)
{
    // With no answer coming, only the button can end the wait, so the checks below cannot pass
    // through a search that simply finished.
    page->silent = true; // offline: the page never reports
    Touristic([&](TFormTouristicRoutes &form) {
        EXPECT_EQ(form.Label4->buddy(), form.Edit1) << "the \"&\" marks an access key, not a character";
        form.Edit1->setText("100");
        form.Button3->click();
        ASSERT_TRUE(form.Panel1->isVisible());
        ASSERT_TRUE(form.Button5->isVisible());
        EXPECT_EQ(form.Button5->text(), form.Button2->text());
        form.Button5->click();
        EXPECT_TRUE(form.Panel0->isVisible()) << "back to the length";
        EXPECT_FALSE(form.Timer1->isActive()) << "the wait has ended";
        form.Button4->click();
    });
    EXPECT_EQ(state.lblAbort.Tag, 1);
}

TEST_F(TouristicWindow, EscapeOrTheCloseBoxEndsASearchAtOnce)
{
    page->results[1] = Track(50);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // The counts below are exact, so the calls of the first round must not be left in the
        // lists.
        page->calls.clear();
        map->calls.clear();
        state.lblAbort.Tag = 1;
        Touristic([&](TFormTouristicRoutes &form) {
            form.Edit1->setText("100");
            // The user leaves while the page takes the first field.
            page->whileTakingAField = [&form, escape] {
                if (escape)
                    QTest::keyClick(&form, Qt::Key_Escape);
                else
                    form.close();
            };
            form.Button3->click();
            EXPECT_FALSE(form.isVisible());
            EXPECT_FALSE(form.Timer1->isActive()) << "no wait goes on";
        });
        // The one write is the field during which the user left; it is recorded after the step has
        // run.
        EXPECT_EQ(page->calls.filter("SetJobField(1").size(), 1) << "no field is written after the end";
        EXPECT_TRUE(page->calls.filter("SetJobField(2").isEmpty());
        EXPECT_EQ(state.lblAbort.Tag, 1);
        // Nothing was drawn, so there is no hideTR, only the emptying of the busy field.
        EXPECT_EQ(MapCalls("SetPageField"), QStringList{"SetPageField(object, busyTouristicRoutes, )"});
    }
}

TEST_F(TouristicWindow, CancelWhileAProposalWaitsForTheDocumentsPageShowsNothing)
{
    // Holds the window between having its proposals and showing one, which is where the cancel has
    // to fall.
    map->loaded = false;
    page->results[2] = Track(50);
    Touristic([&](TFormTouristicRoutes &form) {
        // The page comes just after the user cancelled the wait for it.
        QTimer cancel;
        cancel.setInterval(10);
        QObject::connect(&cancel, &QTimer::timeout, &form, [&] {
            // Pooled proposals mark the moment the search is over and the wait for the map has
            // begun; until then the timer just tries again.
            if (form.Proposals().isEmpty())
                return;
            cancel.stop();
            form.Button5->click();
            // Set after the click, so a wait that wrongly went on would now find the page and draw
            // the proposal.
            map->loaded = true;
        });
        cancel.start();
        form.Edit1->setText("100");
        form.Button3->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Panel0->isVisible(); }, 30000)) << "back to the length";
        EXPECT_FALSE(form.Timer1->isActive()) << "no wait goes on that could show a proposal later";
        EXPECT_TRUE(form.Panel0->isVisible());
        EXPECT_EQ(form.lblDistance->text(), "");
        form.Button4->click();
    });
    EXPECT_TRUE(MapCalls("SetPageForm").isEmpty()) << "nothing is drawn";
}

TEST_F(TouristicWindow, ALengthOutOfRangeBeepsAndTakesTheLimit)
{
    WriteMyProfileString("Options", "MDisplayMiles", "1");
    Touristic([&](TFormTouristicRoutes &form) {
        // In miles the upper limit is 300. A zero is refused but left as typed, while the other
        // two entries are replaced by the limit.
        for (const auto &[typed, shown] : {std::pair{"5", "10"}, {"600", "300"}, {"0", "0"}}) {
            form.Edit1->setText(typed);
            form.Button3->click();
            EXPECT_EQ(form.Edit1->text(), shown);
            EXPECT_TRUE(form.Panel0->isVisible());
        }
        // One beep for each entry, clamped or refused.
        EXPECT_EQ(form.Beeps, 3);
        form.Button4->click();
    });
    // A clamped length does not start the search either; the user has to confirm the corrected
    // value first.
    EXPECT_TRUE(page->calls.filter("LoadJobPage").isEmpty());
    WriteMyProfileString("Options", "MDisplayMiles", "0");
}

TEST_F(TouristicWindow, AProposalWaitsForTheDocumentsPageThenShowsNothing)
{
    // The map never loads here, so the wait for it runs its full time, shortened to one second.
    WriteMyProfileString("Options", "TouristicPageWaitSeconds", "1");
    map->loaded = false;
    page->results[1] = Track(50);
    Touristic([&](TFormTouristicRoutes &form) {
        ASSERT_TRUE(Search(form, "100"));
        // The results panel does appear, but with no length and, as checked below, nothing drawn
        // on the map.
        EXPECT_EQ(form.lblDistance->text(), "");
        form.Button4->click();
    });
    EXPECT_TRUE(MapCalls("SetPageForm").isEmpty());
    WriteMyProfileString("Options", "TouristicPageWaitSeconds", "30");
}

} // namespace
