// The waypoint-order heuristics on hand-checked instances, their invariants
// over random instances, and the road tuning through a page-job fake.
#include "Optimizer.h"
#include "RoadTuning.h"

#include "ServicesPageJobs.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A point at x, y hundredths of a degree east and north of 0, 0, where the
// distances are nearly plane ones.
QString Row(char name, int x, int y)
{
    return QString::number(x * 1000) + u'|' + QString::number(y * 1000) + u'|' + QChar(name) + QStringLiteral("|0|");
}

// The names of the result lines in order, and the kinds.
QString Names(const QStringList &lines)
{
    QString names;
    for (const QString &line : lines)
        names += line.section(u'|', 2, 2);
    return names;
}
QString Kinds(const QStringList &lines)
{
    QString kinds;
    for (const QString &line : lines)
        kinds += line.section(u'|', 3, 3);
    return kinds;
}

QStringList Optimise(const QStringList &rows, int mode, int start, int end, TOptimizer *optimizer = nullptr)
{
    TOptimizer own;
    TOptimizer &o = optimizer ? *optimizer : own;
    o.OptimizeStart = start;
    o.OptimizeEnd = end;
    return o.DoOptimize(start, rows, mode, false);
}

TEST(Optimizer, GoldenOrders)
{
    struct Case
    {
        const char *what;
        QStringList rows;
        int mode, start, end;
        const char *names;
    };
    const QStringList line = {Row('P', 0, 0), Row('Q', 2, 0), Row('R', -2, 0), Row('S', 4, 0), Row('T', -4, 0)};
    const QStringList square = {Row('S', 0, 0), Row('A', 0, 1), Row('B', 1, 1), Row('C', 1, 0)};
    const Case cases[] = {
        {"equal distances: the lowest row goes first", line, 1, 0, -1, "PQSRT"},
        {"back to the start: n + 1 points", square, 3, 0, 0, "SABCS"},
        {"round trip of a start and an end only", {Row('A', 0, 0), Row('B', 5, 5)}, 2, 0, 1, "AB"},
        {"one point", {Row('A', 0, 0)}, 1, 0, -1, "A"},
        {"one point back to itself", {Row('A', 0, 0)}, 3, 0, 0, "AA"},
        {"a round trip whose end is its start", square, 2, 0, 0, "SABCS"},
        {"the end comes last", {Row('A', 0, 0), Row('E', 1, 0), Row('X', 5, 0), Row('Y', 6, 0)}, 2, 0, 1, "AXYE"},
    };
    for (const Case &c : cases) {
        const QStringList result = Optimise(c.rows, c.mode, c.start, c.end);
        EXPECT_EQ(Names(result), QLatin1String(c.names)) << c.what;
        EXPECT_EQ(Kinds(result), QString(result.size() - 1, u'0') + u'2') << c.what;
    }
}

TEST(Optimizer, BackToTheStartEndsOnTheStartItself)
{
    const QStringList result = Optimise({Row('S', 3, 7), Row('A', 0, 1), Row('B', 1, 1), Row('C', 1, 0)}, 3, 0, 0);
    ASSERT_EQ(result.size(), 5);
    EXPECT_EQ(result.first(), QStringLiteral("003000|007000|S|0|"));
    EXPECT_EQ(result.last(), QStringLiteral("003000|007000|S|2|"));
}

TEST(Optimizer, EqualRoundTripsKeepTheSecondConstruction)
{
    const QStringList rows = {Row('A', 5, 3), Row('B', 2, 3), Row('C', 4, 4),
                              Row('D', 3, 2), Row('E', 5, 4), Row('F', 3, 3)};
    TOptimizer o;
    EXPECT_EQ(Names(Optimise(rows, 2, 0, 5, &o)), QStringLiteral("AECDBF"));
    EXPECT_EQ(o.FirstTrip, QList<int>({0, 4, 2, 1, 3, 5}));
    EXPECT_EQ(o.SecondTrip, QList<int>({0, 4, 2, 3, 1, 5}));
    EXPECT_EQ(o.OrderLength(o.FirstTrip), o.OrderLength(o.SecondTrip));
}

// S A X B L: X lies next to the last point L, away from both neighbours.
TEST(Optimizer, IsolatedPointMovesBehindItsNearest)
{
    const QStringList rows = {Row('S', 0, 0), Row('A', -20, 0), Row('X', 10, 0), Row('B', -15, 0), Row('L', 11, 0)};
    struct Case
    {
        int mode;
        QList<int> order;
    };
    // A route puts X last; a round trip never moves a point behind its end.
    for (const Case &c : {Case{1, {0, 1, 3, 4, 2}}, Case{2, {0, 3, 1, 2, 4}}}) {
        TOptimizer o;
        o.PrepareLocations(0, rows, c.mode);
        o.myOrder = {0, 1, 2, 3, 4};
        o.UseNearWaypoints(0, c.mode);
        EXPECT_EQ(o.myOrder, c.order) << c.mode;
    }
}

TEST(Optimizer, WindowSearch)
{
    TOptimizer o;
    o.PrepareLocations(0, {Row('A', 0, 0), Row('B', 9, 0), Row('C', 1, 0), Row('D', 5, 0), Row('A', 0, 0)}, 1);
    // Two points: one order, kept.
    EXPECT_EQ(o.ChangeArrayFromHere(3, {0, 1, 2, 3, 4}), QList<int>({3, 4}));
    EXPECT_EQ(o.WindowOrdersMeasured, 1);
    // The first stays, the others take their best order.
    EXPECT_EQ(o.ChangeArrayFromHere(0, {0, 1, 2, 3}), QList<int>({0, 2, 3, 1}));
    EXPECT_EQ(o.WindowOrdersMeasured, 6);
    // A location equal in every text to the first brings its own orders.
    EXPECT_EQ(o.ChangeArrayFromHere(0, {0, 1, 4, 2}), QList<int>({0, 4, 2, 1}));
    EXPECT_EQ(o.WindowOrdersMeasured, 12);
}

TEST(Optimizer, TuningThatLengthensTheWholeIsDropped)
{
    const QStringList rows = {Row('A', 2, 5), Row('B', 0, 4), Row('C', 0, 1), Row('D', 3, 0), Row('E', 5, 2),
                              Row('F', 3, 4), Row('G', 4, 4), Row('H', 5, 3), Row('I', 4, 1)};
    TOptimizer o;
    o.PrepareLocations(0, rows, 1);
    const QList<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    QList<int> windowed = order;
    const QList<int> best = o.ChangeArrayFromHere(0, order);
    std::copy(best.begin(), best.end(), windowed.begin());
    ASSERT_NE(windowed, order);
    ASSERT_GT(o.OrderLength(windowed), o.OrderLength(order));
    o.myOrder = order;
    o.TuneOptimize();
    EXPECT_EQ(o.myOrder, order);
}

TEST(Optimizer, BadCoordinatesFail)
{
    EXPECT_THROW(Optimise({Row('A', 0, 0), QStringLiteral("x|1|B|0|"), Row('C', 1, 1)}, 1, 0, -1),
                 std::invalid_argument);
}

TEST(Optimizer, NewModeOnlyReadsThePoints)
{
    TOptimizer o;
    o.OptimizeEnd = 0;
    EXPECT_TRUE(o.DoOptimize(0, {QStringLiteral("500000|5200000|S|0|"), Row('A', 1, 1)}, 3, true).isEmpty());
    ASSERT_EQ(o.myLocations.size(), 3);
    EXPECT_EQ(o.myLocations[2].lat, QStringLiteral("52.00001"));
    EXPECT_EQ(o.myLocations[2].lng, QStringLiteral("5.00001"));
    EXPECT_EQ(o.myLocations[2].name, QStringLiteral("S"));
}

// Every result is the input reordered (plus the start again in mode 3), starts
// at the start, and a round trip to another point ends at that very point,
// even when every point has the same name.
TEST(Optimizer, InvariantsOfRandomRuns)
{
    QRandomGenerator random(78);
    for (int run = 0; run < 1000; ++run) {
        const int n = 1 + random.bounded(14);
        QStringList rows;
        QSet<QString> used;
        while (rows.size() < n) {
            const QString row = QString::number(random.bounded(-500000, 500000)) + u'|' +
                                QString::number(random.bounded(4000000, 5500000)) + QStringLiteral("|WayPoint|") +
                                QString::number(random.bounded(3)) + u'|';
            if (!used.contains(row.section(u'|', 0, 1)))
                rows.append(row), used.insert(row.section(u'|', 0, 1));
        }
        const int start = random.bounded(n);
        const int mode = n == 1 ? 1 + 2 * random.bounded(2) : 1 + random.bounded(3);
        int end = mode == 1 ? -1 : mode == 3 ? start : random.bounded(n - 1);
        if (mode == 2 && end >= start)
            ++end;
        TOptimizer o;
        o.LastLocation = QStringLiteral("WayPoint");
        const QStringList result = Optimise(rows, mode, start, end, &o);
        const QString where = QStringLiteral("run %1 mode %2").arg(run).arg(mode);

        auto position = [](const QString &line) {
            return QString::number(line.section(u'|', 0, 0).toInt()) + u'|' +
                   QString::number(line.section(u'|', 1, 1).toInt());
        };
        QStringList expected, got;
        for (const QString &row : rows)
            expected.append(position(row));
        for (const QString &line : result)
            got.append(position(line));
        if (mode == 3)
            expected.append(position(rows[start]));
        ASSERT_EQ(result.size(), expected.size()) << qPrintable(where);
        EXPECT_EQ(got.first(), position(rows[start])) << qPrintable(where);
        if (mode != 1) {
            EXPECT_EQ(got.last(), position(rows[end])) << qPrintable(where);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << qPrintable(where);
        EXPECT_EQ(Kinds(result), QString(result.size() - 1, u'0') + u'2') << qPrintable(where);
    }
}

// The searches by latitude band give the very tours of the scans of all
// points, on instances full of ties: points on a coarse grid (many equal
// distances), repeated points, points near a pole and on both sides of the
// date line, a few hundred of them so the bands matter.
TEST(Optimizer, LatitudeBandsGiveTheToursOfTheFullScans)
{
    QRandomGenerator random(116);
    for (int run = 0; run < 60; ++run) {
        const int n = 2 + random.bounded(run < 40 ? 40 : 400);
        const int kind = run % 3;
        QStringList rows;
        for (int i = 0; i < n; ++i) {
            int lng = 0, lat = 0;
            if (kind == 0) { // a grid of 1/100 degree
                lng = 500000 + random.bounded(12) * 1000;
                lat = 5200000 + random.bounded(12) * 1000;
            } else if (kind == 1) { // near the north pole, all around it
                lng = random.bounded(-18000000, 18000000);
                lat = 8990000 + random.bounded(10000);
            } else { // across the date line
                lng = (random.bounded(2) ? 17990000 : -17990000) + random.bounded(-5000, 5000);
                lat = random.bounded(-200000, 200000);
            }
            rows.append(QString::number(lng) + u'|' + QString::number(lat) + QStringLiteral("|P%1|0|").arg(i % 7));
            if (random.bounded(5) == 0)
                rows.append(rows.last()); // the same point again
        }
        const int m = int(rows.size());
        const int start = random.bounded(m);
        for (const int mode : {1, 2, 3}) {
            const int end = mode == 1 ? -1 : mode == 3 ? start : (start + 1 + random.bounded(m - 1)) % m;
            TOptimizer banded, full;
            full.LatitudeBands = false;
            const QStringList a = Optimise(rows, mode, start, end, &banded);
            const QStringList b = Optimise(rows, mode, start, end, &full);
            EXPECT_EQ(a, b) << "run " << run << " mode " << mode;
        }
    }
}

// The tuning page, answering with a fixed text once asked.
class FakePageJobs : public ServicesPageJobs
{
public:
    bool pagePresent = true;
    QString answer;
    QString pointsText;
    bool LoadJobPage(int browser, const QString &page) override
    {
        record("LoadJobPage", browser, page);
        return pagePresent;
    }
    bool SetJobForm(int, const QString &form, const QString &text) override
    {
        if (form == u"frmContent_1")
            pointsText = text;
        return true;
    }
    bool SetJobField(int, const QString &field, const QString &text) override
    {
        record("SetJobField", field, text);
        return true;
    }
    QString JobField(int, const QString &) override { return answer; }
};

TEST(RoadTuning, AnswersOfThePage)
{
    const QStringList rows = {Row('A', 0, 0), Row('B', 3, 1), Row('C', 1, 2), Row('D', 4, 4), Row('E', 2, 3)};
    const QString plain = Names(Optimise(rows, 1, 0, -1));
    struct Case
    {
        const char *answer;
        bool page, escape;
        const char *names; // nullptr: as without the page
    };
    const Case cases[] = {
        {"4,3,2,1,0", true, false, "reversed"},
        {"1,2,0,3,4", true, false, "first three turned"}, // not its own inverse
        {"LEEG", true, false, nullptr},
        {"leeg", true, false, nullptr},
        {"4,3,2,1,0", true, true, nullptr}, // Escape
        {"0,0,1,2,3", true, false, nullptr},
        {"0,1,2,3", true, false, nullptr},
        {"0,1,2,3,5", true, false, nullptr},
        {"0,1,x,3,2", true, false, nullptr},
        {"", true, false, nullptr}, // no answer within the wait
        {"4,3,2,1,0", false, false, nullptr},
    };
    for (const Case &c : cases) {
        FakePageJobs jobs;
        jobs.answer = QLatin1String(c.answer);
        jobs.pagePresent = c.page;
        TOptimizer o;
        int asked = 0;
        o.RoadTuning = [&](const TLocationsArray &locations) {
            RoadTuningWait wait;
            wait.cancelled = [&] { return c.escape && ++asked > 1; };
            wait.timeoutMs = 30;
            wait.pollMs = 5;
            return TuneWithGoogleMaps(jobs, locations, wait);
        };
        const QString names = Names(Optimise(rows, 1, 0, -1, &o));
        if (!c.names) {
            EXPECT_EQ(names, plain) << c.answer;
            continue;
        }
        // The points went in the order of the local result; the answer's
        // entry i is the new position of the i-th point sent.
        QString sent;
        const QStringList lines = jobs.pointsText.split(QStringLiteral("\r\n"));
        for (const QString &l : lines.mid(2, rows.size()))
            for (const QString &row : rows)
                if (QString::number(row.section(u'|', 1, 1).toInt() / 100000.0, 'f', 5) == l.section(u'|', 0, 0) &&
                    QString::number(row.section(u'|', 0, 0).toInt() / 100000.0, 'f', 5) == l.section(u'|', 1, 1))
                    sent.append(row.section(u'|', 2, 2));
        ASSERT_EQ(sent.size(), rows.size()) << c.answer;
        QString expected(sent.size(), u' ');
        const QStringList positions = QString::fromLatin1(c.answer).split(u',');
        for (int i = 0; i < sent.size(); ++i)
            expected[positions[i].toInt()] = sent[i];
        EXPECT_EQ(names, expected) << c.names;
        EXPECT_EQ(jobs.calls.first(), QStringLiteral("LoadJobPage(1, Vexa_optwp)"));
        EXPECT_TRUE(jobs.calls.contains(QStringLiteral("SetJobField(thisaction, calculate)")));
    }
}

TEST(RoadTuning, PointsText)
{
    TLocation a, b;
    a.lat = QStringLiteral("52.10000");
    a.lng = QStringLiteral("4.50000");
    b.lat = QStringLiteral("-1.00001");
    b.lng = QStringLiteral("-70.25000");
    EXPECT_EQ(OptimizePointsText({a, b}),
              QStringLiteral("_____\r\n0|0|0|\r\n52.10000|4.50000\r\n-1.00001|-70.25000\r\n_____\r\n"));
}

TEST(Optimizer, PumpsTheEventLoopWithTheSameResult)
{
    QStringList rows;
    for (int i = 0; i < 40; ++i)
        rows.append(Row(char('A' + i % 26), (i * 37) % 23, (i * 11) % 17));
    TOptimizer pumped;
    int pumps = 0;
    pumped.Pump = [&pumps] { ++pumps; };
    pumped.PumpIntervalMs = 0;
    EXPECT_EQ(Optimise(rows, 2, 3, 9, &pumped), Optimise(rows, 2, 3, 9));
    EXPECT_GT(pumps, 0);
}

} // namespace
