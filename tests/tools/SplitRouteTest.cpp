// The split of a route into parts: the model's cut, selection, moves, leg
// lengths and hand-back, then the split window offscreen with the distance
// page played by a page-job fake.
#include "SplitRoute.h"
#include "ui/FormSplitRoute.h"
#include "ui/ToolWindows.h"

#include "AcceptingPageJobs.h"
#include "ScriptedDialogs.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Point i lies i hundredths of a degree east of 52 N 5 E.
QString SplitLine(int i)
{
    // The first two fields are longitude and latitude in hundred-thousandths of a degree, so a
    // step of 1000 is 0.01 degree: point 3 gives "503000|5200000|P3|0|".
    return QString::number(500000 + i * 1000) + QStringLiteral("|5200000|P") + QString::number(i) +
           QStringLiteral("|0|");
}

QList<TSplitRow> Rows(int n)
{
    QList<TSplitRow> rows;
    // The line and the name carry the same index, so a test can tell from either of them which
    // point landed where.
    for (int i = 0; i < n; ++i)
        rows.append({SplitLine(i), QStringLiteral("P") + QString::number(i), 0});
    return rows;
}

QList<int> Counts(const TSplitModel &model)
{
    return model.PartCounts();
}

// The cut takes full runs of the maximum from the front and leaves the remainder to the last part:
// 600 points at 250 give 250, 250 and 100. An exact multiple, 500 at 250, leaves no empty part
// behind, and a route below the maximum stays in one part.
TEST(SplitModel, TheFirstCutFillsEveryPartButTheLast)
{
    const struct
    {
        int points, maximum;
        QList<int> parts;
    } table[] = {
        {600, 250, {250, 250, 100}},
        {500, 250, {250, 250}},
        {120, 250, {120}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.points);
        const TSplitModel model(Rows(row.points), row.maximum);
        EXPECT_EQ(Counts(model), row.parts);
        const QStringList texts = model.PartTexts();
        // The counts alone would also fit a cut that shifted the points, so the outermost lines of
        // the first and last text are pinned as well. Lines within a part are joined by CR LF
        // without a trailing break, hence the last piece is a point.
        EXPECT_EQ(texts.first().split("\r\n").first(), SplitLine(0));
        EXPECT_EQ(texts.last().split("\r\n").last(), SplitLine(row.points - 1));
    }
}

// A .gpx document, in upper or lower case, takes the first number when it is positive and falls
// back to 250 for 0 or -3. The other extensions take the second number, raised to at least 1,
// since a part must be able to hold a point.
TEST(SplitModel, TheMaximumFollowsTheDocumentsKind)
{
    const struct
    {
        const char *extension;
        int maxWayPointsG, currentMaxWayPoints, maximum;
    } table[] = {
        {".gpx", 300, 48, 300}, {".GPX", 0, 48, 250}, {".gpx", -3, 48, 250},
        {".vxr", 300, 48, 48},  {".itn", 300, 0, 1},  {".itn", 300, -5, 1},
    };
    for (const auto &row : table) {
        // The extension alone does not identify a row, because .gpx and .itn occur more than once,
        // so the trace adds both numbers.
        SCOPED_TRACE(row.extension + std::to_string(row.maxWayPointsG) + "/" +
                     std::to_string(row.currentMaxWayPoints));
        EXPECT_EQ(SplitMaximum(row.extension, row.maxWayPointsG, row.currentMaxWayPoints), row.maximum);
    }
}

// Scripts of clicks ("c<part>:<row>", row -1 beside the rows) and moves
// ("<<part>" and "><part>"), then the part sizes and the refused moves.
TEST(SplitModel, MovesBetweenNeighbouringParts)
{
    const struct
    {
        const char *script;
        int points, maximum;
        QList<int> parts;
        int refused;
    } table[] = {
        // ">" overflows the last part: the excess makes a new last part.
        {"c0:1 >0", 5, 3, {1, 3, 1}, 0},
        // "<" on the last part with nothing selected moves it all and
        // removes it.
        {"c0:1 >0 c1:1 <1 <2", 5, 3, {2, 3}, 0},
        // A cascade over every following part.
        {"c0:1 >0", 9, 3, {1, 3, 3, 2}, 0},
        // Refused: the first part, a middle part without a selection, the
        // whole part selected, no room in the previous part, ">" without a
        // selection.
        {"<0", 5, 3, {3, 2}, 1},
        {"<1", 7, 3, {3, 3, 1}, 1},
        {"c1:1 c1:0 <1", 6, 3, {3, 3}, 1},
        {"c1:1 <1", 6, 3, {3, 3}, 1},
        {">0 c0:0 >0", 5, 3, {3, 2}, 2},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.script);
        TSplitModel model(Rows(row.points), row.maximum);
        int refused = 0;
        // The first character of a step is its command and the rest its operand: "c1:0" clicks row
        // 0 of part 1, "<2" moves from part 2 to the one before it. A refused move is counted and
        // the script goes on with the unchanged model.
        for (const QString &step : QString::fromLatin1(row.script).split(' ')) {
            if (step.startsWith('c')) {
                const QStringList at = step.mid(1).split(':');
                // A click needs both numbers, so a "c" step in the table must contain the colon.
                model.Click(at[0].toInt(), at[1].toInt());
            } else if (!(step.startsWith('<') ? model.MoveToPrevious(step.mid(1).toInt())
                                              : model.MoveToNext(step.mid(1).toInt()))) {
                ++refused;
            }
        }
        EXPECT_EQ(Counts(model), row.parts);
        // The last script has two refusals: ">0" finds no selection, and after "c0:0" the
        // selection covers the whole of part 0, which a move would leave empty.
        EXPECT_EQ(refused, row.refused);
        // The parts stay consecutive runs of the route.
        EXPECT_EQ(model.PartTexts().join("\r\n").split("\r\n").size(), row.points);
        // A model with a maximum of 1000 holds the route in one part, which gives the reference
        // text. Equality with it proves that no move lost, doubled or reordered a point.
        EXPECT_EQ(model.PartTexts().join("\r\n"), TSplitModel(Rows(row.points), 1000).PartTexts().first());
    }
}

// Eleven rows at a maximum of 10 give parts of 10 and 1, so the test has both a part with room for
// a selection and a part with a single row. A selection is kept as its first row and runs to the
// end of the part; -1 means there is none.
TEST(SplitModel, AClickSelectsTheRowAndEveryRowAfterIt)
{
    TSplitModel model(Rows(11), 10);
    model.Click(0, 5);
    EXPECT_EQ(model.Part(0).selectedFrom, 5);
    EXPECT_EQ(model.Part(0).current, 5);
    // Row -1 stands for a click beside the rows and clears the selection made just before.
    model.Click(0, -1);
    EXPECT_EQ(model.Part(0).selectedFrom, -1);
    // A part of one row shows no selection.
    model.Click(1, 0);
    EXPECT_EQ(model.Part(1).selectedFrom, -1);
}

// The cut gives 3 and 2. Moving rows 1 and 2 on makes part 1 four rows long, one goes over into a
// new part, and the sizes become 1, 3 and 1.
TEST(SplitModel, MovedRowsEndSelectedInTheirNewPart)
{
    TSplitModel model(Rows(5), 3);
    model.Click(0, 1);
    ASSERT_TRUE(model.MoveToNext(0));
    // Before the overflow part 1 held rows 1-2 and 3-4, all selected.
    EXPECT_EQ(model.Part(0).selectedFrom, -1);
    EXPECT_EQ(model.Part(1).selectedFrom, 0);
    // Moving back takes the rows above the selection, as the parts must stay consecutive. With row
    // 1 selected just row 0 goes, and it arrives as row 1 of part 0, selected and current there.
    model.Click(1, 1);
    ASSERT_TRUE(model.MoveToPrevious(1));
    EXPECT_EQ(model.Part(0).selectedFrom, 1);
    EXPECT_EQ(model.Part(0).current, 1);
}

// Leg i runs from point i-1 to point i and counts for the part that holds point i. With points 0-1
// and 2-3, part 0 has leg 1, 1000 m, and part 1 has legs 2 and 3, 2400 + 3600 = 6000 m. Adding up
// the parts therefore leaves no gap at the cuts.
TEST(SplitModel, APartsDistanceIncludesTheLegIntoIt)
{
    TSplitModel model(Rows(4), 2);
    ASSERT_TRUE(model.TakeRoadDistances("1000,2400,3600"));
    EXPECT_EQ(model.PartMetres(0), 1000);
    EXPECT_EQ(model.PartMetres(1), 6000);
    EXPECT_EQ(model.DisplayDistance(1, false, "km."), QStringLiteral("± 6 km."));
    // 2.5 km rounds to even, 6000 m are 3.73 miles.
    ASSERT_TRUE(model.TakeRoadDistances("2500"));
    // The reply of one number replaced leg 1 alone, so part 1 still measures 6000 m in the check
    // for miles below.
    EXPECT_EQ(model.DisplayDistance(0, false, "km."), QStringLiteral("± 2 km."));
    EXPECT_EQ(model.DisplayDistance(1, true, "miles"), QStringLiteral("± 4 miles"));
}

// The estimates come first and a reply then overwrites them number by number. A number that is
// unreadable, negative or absent leaves its estimate standing, and surplus numbers are ignored, so
// a partial reply still improves the total.
TEST(SplitModel, RoadRepliesReplaceOnlyTheLegsTheyMeasure)
{
    TSplitModel estimates(Rows(4), 10);
    estimates.DefineDistances();
    // The estimates do not depend on the maximum or the reply, so this one set serves as the
    // expected value for the kept legs in the whole table.
    const std::vector<qint32> e = estimates.Distances();
    // 0.01 degree of longitude at 52 N is about 685 m; times 1.3.
    EXPECT_EQ(e[0], 0);
    EXPECT_NEAR(e[1], 890, 5);

    const struct
    {
        const char *reply;
        // A reply is turned down as a whole when it contains "leeg" in either case; the model then
        // reports false and keeps its three estimates.
        bool taken;
        std::vector<qint32> legs;
    } table[] = {
        {"LEEG", false, {e[1], e[2], e[3]}},     {"no route: leeg", false, {e[1], e[2], e[3]}},
        {"100,abc,300", true, {100, e[2], 300}}, {"100,-1,-7", true, {100, e[2], e[3]}},
        {"100", true, {100, e[2], e[3]}},        {"100,200,300,400,500", true, {100, 200, 300}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.reply);
        TSplitModel model(Rows(4), 10);
        model.DefineDistances();
        EXPECT_EQ(model.TakeRoadDistances(row.reply), row.taken);
        // The reply starts with the leg into point 1. Entry 0 has no leg into it and is left out
        // here; it must stay 0 whatever the reply says.
        EXPECT_EQ(std::vector<qint32>(model.Distances().begin() + 1, model.Distances().end()), row.legs);
        EXPECT_EQ(model.Distances()[0], 0);
    }
}

// The first line carries walking, avoiding highways and avoiding toll roads in that order. The
// points follow with latitude before longitude, the reverse of the route line: "512345|5212345"
// becomes "52.12345|5.12345|", with five decimals even for 5.30000. A line of underscores closes
// the text.
TEST(SplitModel, TheDistancePageGetsTheSettingsAndEveryPoint)
{
    WriteMyProfileString("Options", "MWalk", "0");
    WriteMyProfileString("Options", "MAvoidHighways", "1");
    WriteMyProfileString("Options", "MAvoidTollRoads", "1");
    const TSplitModel model({{"512345|5212345|A|0|", "A", 0}, {"530000|5220000|B|0|", "B", 0}}, 10);
    EXPECT_EQ(model.DistancePageText(), "0|1|1|\r\n52.12345|5.12345|\r\n52.20000|5.30000|\r\n_____");
    // The options live in the profile and not in the model, so they are put back for the tests
    // that follow.
    WriteMyProfileString("Options", "MAvoidHighways", "0");
    WriteMyProfileString("Options", "MAvoidTollRoads", "0");
}

// --- The window

// The distance page: answers after a number of empty reads, or never.
class DistancePage : public AcceptingPageJobs
{
public:
    QString reply;
    int emptyReads = 0;
    bool never = false;
    std::function<void()> onRead;
    QString JobField(int, const QString &) override
    {
        // The hook runs before the answer is chosen, also on a page that stays silent. A test can
        // thus act as the user in the middle of the window's wait.
        if (onRead)
            onRead();
        // With emptyReads at 2 the first two reads return nothing and the third returns the reply.
        // When never is set the counter is not touched.
        if (never || emptyReads-- > 0)
            return {};
        return reply;
    }
};

class SplitWindow : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;
    FormVexaState state;
    Services services;
    // Not owned: the services hold the fake from SetUp on, and this pointer just lets a test steer
    // it and read its calls.
    DistancePage *page = nullptr;
    std::unique_ptr<ToolWindowsServices> tools;
    TFormMaps doc{1};

    void SetUp() override
    {
        PadDocCaption = dataFolder.path() + "/";
        page = new DistancePage;
        // The fake has to be in place before a split window is opened, because the window talks to
        // the page through these services.
        services.PageJobs.replace(std::unique_ptr<ServicesPageJobs>(page));
        tools = std::make_unique<ToolWindowsServices>(state, services);
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        state.PageControl1.Pages.last().Caption = "Tom & Jerry"; // the document's name, as its tab shows it
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        state.SetDocumentEnding(doc, ".vxr");
        // For a .vxr document this is the maximum of a part, so the eight points below are cut
        // into 3, 3 and 2.
        state.CurrentMaxWayPoints = 3;
        WriteMyProfileString("Options", "MDisplayMiles", "0");
        for (const TSplitRow &row : Rows(8)) {
            // The two lists run in step: entry i of one holds the full line and entry i of the
            // other the name of the same point.
            doc.ListView1.Add().Caption = row.line;
            doc.ListView2.Add().Caption = row.name;
        }
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, which would take doc away before tools.
        // Resetting here drops the tool windows while the document, state and services still
        // exist.
        tools.reset();
        PadDocCaption.clear();
    }
    // Shows the split window; play acts as the user.
    void Split(const std::function<void(TFormSplitRoute &)> &play)
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormSplitRoute", [&](QObject *window) {
            auto &form = *static_cast<TFormSplitRoute *>(window);
            // The script stands in for the modal loop, so the window is shown by hand. Without
            // this the checks on isVisible would fail for a window that is in order.
            form.show();
            play(form);
            return form.result();
        });
        tools->ShowFormSplitRoute();
    }
};

// Seven legs for eight points, given on the third read, so the window must keep polling after two
// empty answers. The OK button then hands back both the sizes and the texts of the parts.
TEST_F(SplitWindow, OkHandsTheRoadMeasuredPartsBack)
{
    page->reply = "1000,1000,1000,1000,1000,1000,1000";
    page->emptyReads = 2;
    Split([&](TFormSplitRoute &form) {
        EXPECT_EQ(form.windowTitle(), "Split");
        EXPECT_EQ(form.Label2->text(), "Tom & Jerry");
        ASSERT_EQ(form.MyLists.size(), 3);
        EXPECT_EQ(form.MyLists[2].ListView2_->objectName(), "ListView2_2");
        EXPECT_EQ(form.MyLists[1].ListView2_->item(0)->text(), "P3");
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.LastWait != TFormSplitRoute::WaitEnd::None; }, 30000));
        EXPECT_EQ(form.LastWait, TFormSplitRoute::WaitEnd::Reply);
        // Part 1 holds points 3 to 5 and so the legs 3, 4 and 5 of 1000 m each, including the one
        // that leads into it.
        EXPECT_EQ(form.MyLists[1].Label1_->text(), QStringLiteral("± 3 km."));
        form.Button1->click();
    });
    EXPECT_EQ(state.NieuweInhoudAantalItems, (QList<int>{3, 3, 2}));
    ASSERT_EQ(state.NieuweInhoud.size(), 3);
    EXPECT_EQ(state.NieuweInhoud[2], SplitLine(6) + "\r\n" + SplitLine(7));
    // The fake logs what the window asked of the page. These checks look for the calls themselves
    // and not for their order.
    EXPECT_TRUE(page->calls.contains(QStringLiteral("LoadJobPage(1, Vexa_optwp_calc)")));
    EXPECT_TRUE(page->calls.contains(QStringLiteral("SetJobField(1, thisaction, docalc)")));
    EXPECT_TRUE(page->calls.contains(QStringLiteral("SetJobField(1, savedistance, )")));
}

// The click comes while the page has not answered, so Cancel has to work without a measured
// distance.
TEST_F(SplitWindow, CancelLeavesTheHandBackEmpty)
{
    page->never = true;
    Split([](TFormSplitRoute &form) { form.Button2->click(); });
    EXPECT_TRUE(state.NieuweInhoud.isEmpty());
    EXPECT_TRUE(state.NieuweInhoudAantalItems.isEmpty());
}

TEST_F(SplitWindow, ClosingByTheTitleBarEndsTheDistanceWaitFirst)
{
    page->never = true;
    Split([&](TFormSplitRoute &form) {
        int reads = 0;
        // The close comes from inside a read, the third one, so the window is closed while its own
        // wait is still on the stack. The wait must notice this and end as Stopped, not as a reply
        // or a timeout.
        page->onRead = [&] {
            if (++reads == 3)
                form.close();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.LastWait != TFormSplitRoute::WaitEnd::None; }, 30000));
        EXPECT_EQ(form.LastWait, TFormSplitRoute::WaitEnd::Stopped);
        EXPECT_EQ(form.NuStoppen, 1);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(state.NieuweInhoud.isEmpty());
}

// Escape during the wait gives up the measuring but not the split. The window stays visible, and
// OK afterwards still hands back the three parts.
TEST_F(SplitWindow, EscapeEndsTheDistanceWaitAndKeepsTheWindow)
{
    page->never = true;
    Split([&](TFormSplitRoute &form) {
        int reads = 0;
        page->onRead = [&] {
            if (++reads == 3)
                QTest::keyClick(&form, Qt::Key_Escape);
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.LastWait != TFormSplitRoute::WaitEnd::None; }, 30000));
        EXPECT_EQ(form.LastWait, TFormSplitRoute::WaitEnd::Stopped);
        EXPECT_TRUE(form.isVisible());
        form.Button1->click();
    });
    EXPECT_EQ(state.NieuweInhoud.size(), 3);
}

TEST_F(SplitWindow, ASilentPageLeavesTheEstimatesAfterTheBound)
{
    page->never = true;
    // One second keeps the test short and lies well within the 30 seconds that the test itself
    // waits for the end.
    WriteMyProfileString("Options", "SplitDistanceWaitSeconds", "1");
    Split([&](TFormSplitRoute &form) {
        // Read before the wait is over, so it is the estimate that the label must still show after
        // the timeout.
        const QString estimate = form.MyLists[0].Label1_->text();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.LastWait != TFormSplitRoute::WaitEnd::None; }, 30000));
        EXPECT_EQ(form.LastWait, TFormSplitRoute::WaitEnd::TimedOut);
        EXPECT_EQ(form.MyLists[0].Label1_->text(), estimate);
        form.Button2->click();
    });
    WriteMyProfileString("Options", "SplitDistanceWaitSeconds", "60");
}

TEST_F(SplitWindow, TheButtonsMovePointsAndTheThirdPartShowsTheArrowsOnce)
{
    page->never = true;
    // Eight points at a maximum of 4 start as two full parts, so the first move on must overflow
    // and create the third.
    state.CurrentMaxWayPoints = 4;
    Split([&](TFormSplitRoute &form) {
        ASSERT_EQ(form.MyLists.size(), 2);
        EXPECT_FALSE(form.Image1->isVisible());
        QListWidget *first = form.MyLists[0].ListView2_;
        first->setCurrentRow(1);
        // The selection rule makes rows 1 to 3 the selection.
        EXPECT_EQ(first->selectedItems().size(), 3);
        // Rows 1 to 3 join the four of part 1, which makes seven. Four stay and three go to a new
        // part, giving 1, 4 and 3.
        form.MyLists[0].SpeedButton2_->click();
        ASSERT_EQ(form.MyLists.size(), 3);
        EXPECT_EQ(form.Model().PartCounts(), (QList<int>{1, 4, 3}));
        // The picture may be hidden at the moment of the check while its timer still runs, so
        // either sign counts.
        EXPECT_TRUE(form.Image1->isVisible() || form.TimerScrollBar->isActive());
        // Part 0 has no part before it; the refused move shows as one beep and leaves the window
        // open.
        form.MyLists[0].SpeedButton1_->click();
        EXPECT_EQ(form.Beeps, 1);
        form.Button2->click();
    });
}

} // namespace
