#include "Thinning.h"
#include "LiteralThinning.h"
#include "PointPrinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using Points = std::vector<TPoint>;

CList<TPoint> ListOf(const Points &points)
{
    CList<TPoint> list;
    for (const TPoint &p : points)
        list.Append(p);
    return list;
}

Points Apply(const std::function<void(CList<TPoint> &)> &operation, const Points &points)
{
    CList<TPoint> list = ListOf(points);
    operation(list);
    return list.Items();
}

// Points on the equator, `spacing` units (1 unit = 1.11111 m) apart: every
// inner point lies exactly on the line through its neighbours.
Points Collinear(int count, int spacing)
{
    Points points;
    for (int i = 0; i < count; ++i)
        points.push_back({i * spacing, 0});
    return points;
}

TEST(PointDistance, Table)
{
    struct Case
    {
        TPoint a, b;
        int metres;
    } cases[] = {
        {{500, 500}, {500, 500}, 0},
        {{0, 0}, {0, 100000}, 111111}, // one degree of latitude
        {{0, 0}, {0, 18}, 19},         // 19.99998 m, truncated
        {{0, 0}, {0, 19}, 21},
        {{0, 0}, {12, 14}, 20},                   // 20.49 m
        {{0, 0}, {13, 14}, 21},                   // 21.23 m
        {{0, 6000000}, {100000, 6000000}, 55555}, // a degree of longitude at 60 degrees north
        // Only a difference over +180 degrees is folded.
        {{-17990000, 0}, {17990000, 0}, 22222},
        {{17990000, 0}, {-17990000, 0}, 39977737},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PointDistance(c.a, c.b), c.metres)
            << c.a.lon << "," << c.a.lat << " " << c.b.lon << "," << c.b.lat;
}

TEST(CrossTrackDistance, Table)
{
    const TPoint p{0, 0}, q{1000, 0};
    struct Case
    {
        TPoint m, p, q;
        int metres;
    } cases[] = {
        {{500, 0}, p, q, 0},  // on the line
        {{2000, 0}, p, q, 0}, // on the line beyond its ends
        {{500, 5}, p, q, 5},  // 5.56 m
        {{500, -6}, p, q, 6}, // 6.67 m, either side
        {p, p, q, 0},         // any two equal
        {{500, 90}, p, p, 0},
        {{0, 900}, {0, 0}, {0, 1800}, 0},
        {{450, 900}, {0, 0}, {0, 1800}, 499}, // 450 units east of a north-south line
    };
    for (const Case &c : cases)
        EXPECT_EQ(CrossTrackDistance(c.m, c.p, c.q), c.metres) << c.m.lon << "," << c.m.lat;
}

struct ListCase
{
    const char *name;
    Points in;
    Points out;
};

TEST(RemoveDuplicates, Table)
{
    const TPoint a{1, 1}, b{2, 2}, c{3, 3}, d{4, 4};
    const ListCase cases[] = {
        {"one point", {a}, {a}},
        {"two equal points", {a, a}, {a, a}},
        {"three equal in the middle", {a, b, b, b, c}, {a, b, c}},
        {"equal first and second stay", {a, a, b, c}, {a, a, b, c}},
        {"last of a run stays", {a, b, c, c}, {a, b, c}},
        {"all equal", {a, a, a, a}, {a, a}},
        {"apart", {a, b, a, b, d}, {a, b, a, b, d}},
    };
    for (const ListCase &c : cases) {
        EXPECT_EQ(Apply(RemoveDuplicates, c.in), c.out) << c.name;
        EXPECT_EQ(Apply(LiteralRemoveDuplicates, c.in), c.out) << c.name;
    }
}

TEST(RemoveNearPoints, Table)
{
    const TPoint first{0, -1000}, last{0, 1000};
    // A point every 14 units (15.6 m) northwards.
    Points chain;
    for (int i = 0; i <= 10; ++i)
        chain.push_back({0, 14 * i});
    const ListCase cases[] = {
        {"one point", {first}, {first}},
        {"two close points", {{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}},
        {"20 m from its successor goes", {first, {0, 0}, {12, 14}, last}, {first, {12, 14}, last}},
        {"21 m from its successor stays", {first, {0, 0}, {13, 14}, last}, {first, {0, 0}, {13, 14}, last}},
        {"close to the last point", {first, {0, 990}, last}, {first, last}},
        {"close to the first point stays", {first, {0, -990}, last}, {first, {0, -990}, last}},
        {"isolated close pair", {first, {0, 0}, {0, 10}, last}, {first, {0, 10}, last}},
        {"cluster shrinks to its last point",
         {first, {0, 0}, {3, 3}, {6, 0}, {0, 6}, last},
         {first, {0, 6}, last}},
        // A dense log keeps a point every 20 m instead of losing every inner point.
        {"chain of close points", chain, {{0, 0}, {0, 28}, {0, 56}, {0, 84}, {0, 112}, {0, 140}}},
        // Across 180 degrees only the east-to-west pair counts as close.
        {"folded pair", {first, {17999999, 0}, {-17999999, 0}, last}, {first, {-17999999, 0}, last}},
        {"unfolded pair",
         {first, {-17999999, 0}, {17999999, 0}, last},
         {first, {-17999999, 0}, {17999999, 0}, last}},
    };
    for (const ListCase &c : cases) {
        EXPECT_EQ(Apply(RemoveNearPoints, c.in), c.out) << c.name;
        EXPECT_EQ(Apply(LiteralRemoveNearPoints, c.in), c.out) << c.name;
    }
}

TEST(ReducePass, StepGrowsWithTheList)
{
    // All deviations are 0: the pass removes the first middle point, then one
    // point every step + 1.
    struct Case
    {
        int count;
        int step;
    } cases[] = {{3, 2}, {250, 2}, {1000, 10}, {20000, 100}, {30000, 100}};
    for (const Case &c : cases) {
        const Points in = Collinear(c.count, 30);
        const int removed = (c.count - 3) / (c.step + 1) + 1;
        Points expected;
        for (int i = 0; i < c.count; ++i)
            if (i == 0 || i == c.count - 1 || (i - 1) % (c.step + 1) != 0)
                expected.push_back(in[i]);
        ASSERT_EQ(int(expected.size()), c.count - removed);
        EXPECT_EQ(Apply([](CList<TPoint> &l) { ReducePass(l, 5); }, in), expected) << c.count;
        EXPECT_EQ(Apply([](CList<TPoint> &l) { LiteralReducePass(l, 5); }, in), expected) << c.count;
    }
}

TEST(ReducePass, Table)
{
    const TPoint a{0, 0}, b{1000, 0}, c{2000, 0};
    struct Case
    {
        const char *name;
        int threshold;
        Points in;
        Points out;
    } cases[] = {
        {"two points", 1000, {a, c}, {a, c}},
        {"5.56 m off goes at 5", 5, {a, {500, 5}, b}, {a, b}},
        {"6.67 m off stays at 5", 5, {a, {500, 6}, b}, {a, {500, 6}, b}},
        {"equal first and second: the second goes", 0, {a, a, {500, 300}, b}, {a, {500, 300}, b}},
        // The pass's own duplicate removal runs first.
        {"duplicates first",
         0,
         {a, {500, 300}, {500, 300}, b, {1500, 300}, c},
         {a, {500, 300}, b, {1500, 300}, c}},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(Apply([&](CList<TPoint> &l) { ReducePass(l, k.threshold); }, k.in), k.out) << k.name;
        EXPECT_EQ(Apply([&](CList<TPoint> &l) { LiteralReducePass(l, k.threshold); }, k.in), k.out) << k.name;
    }
}

TEST(ReduceStep, Table)
{
    const ListCase cases[] = {
        {"one point", {{0, 0}}, {{0, 0}}},
        {"two points", {{0, 0}, {9, 9}}, {{0, 0}, {9, 9}}},
        // Deviations 111, 83, 55 m: the pass at 5 m keeps all, the pass at the
        // smallest removes the third inner point.
        {"smallest deviation goes",
         {{0, 0}, {1000, 100}, {2000, 0}, {3000, 50}, {4000, 0}},
         {{0, 0}, {1000, 100}, {2000, 0}, {4000, 0}}},
        // Deviations all 111 m: the first goes, and the pass moves on past the next.
        {"equal deviations",
         {{0, 0}, {1000, 100}, {2000, 0}, {3000, 100}, {4000, 0}},
         {{0, 0}, {2000, 0}, {3000, 100}, {4000, 0}}},
        // Removing the point between two equal ones makes a duplicate: deviation 0.
        {"back and forth",
         {{0, 0}, {1000, 1000}, {2000, 0}, {1000, 1000}, {1000, 3000}},
         {{0, 0}, {1000, 1000}, {1000, 3000}}},
    };
    for (const ListCase &c : cases) {
        EXPECT_EQ(Apply(ReduceStep, c.in), c.out) << c.name;
        EXPECT_EQ(Apply(LiteralReduceStep, c.in), c.out) << c.name;
    }
}

TEST(ThinPoints, NoReductionWithinTheMaximum)
{
    const Points straight = Collinear(50, 30); // 33 m apart, deviations 0
    EXPECT_EQ(Apply([](CList<TPoint> &l) { ThinPoints(l, 50); }, straight), straight);
    const Points thinned = Apply([](CList<TPoint> &l) { ThinPoints(l, 48); }, straight);
    EXPECT_LE(thinned.size(), 48u);
    EXPECT_EQ(thinned.front(), straight.front());
    EXPECT_EQ(thinned.back(), straight.back());
}

// Tracks of several kinds, on a coarse grid so that equal points, points on a
// line and equal deviations are common.
Points RandomTrack(std::mt19937 &random, int count)
{
    std::uniform_int_distribution<int> kind(0, 2);
    Points points;
    TPoint at{std::uniform_int_distribution<int>(-18000000, 18000000)(random),
              std::uniform_int_distribution<int>(-8000000, 8000000)(random)};
    switch (kind(random)) {
    case 0: { // a walk on a grid of 10 units
        std::uniform_int_distribution<int> move(-1, 1);
        for (int i = 0; i < count; ++i) {
            points.push_back(at);
            at.lon += 10 * move(random);
            at.lat += 10 * move(random);
        }
        break;
    }
    case 1: { // a vehicle's log: 1 to 40 m a point, turning now and then
        std::uniform_real_distribution<double> turn(-0.6, 0.6);
        std::uniform_int_distribution<int> length(1, 36);
        double heading = 0;
        for (int i = 0; i < count; ++i) {
            points.push_back(at);
            if (random() % 4 == 0)
                heading += turn(random);
            const int l = length(random);
            at.lon += int(l * std::cos(heading));
            at.lat += int(l * std::sin(heading));
        }
        break;
    }
    default: { // to and fro between a few places
        Points places;
        for (int i = 0; i < 4; ++i)
            places.push_back({at.lon + int(random() % 3000), at.lat + int(random() % 3000)});
        for (int i = 0; i < count; ++i)
            points.push_back(places[random() % places.size()]);
        break;
    }
    }
    return points;
}

TEST(FastThinning, SameAsLiteralOnRandomTracks)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 600; ++round) {
        const int count = round % 50 == 0 ? 1000 + int(random() % 3000) : int(random() % 300);
        const Points track = RandomTrack(random, count);
        const int threshold = int(random() % 40);
        const int maxPoints = round % 3 == 0 ? 48 : 3 + int(random() % 60);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << count << " points");

        EXPECT_EQ(Apply(RemoveDuplicates, track), Apply(LiteralRemoveDuplicates, track));
        EXPECT_EQ(Apply(RemoveNearPoints, track), Apply(LiteralRemoveNearPoints, track));
        EXPECT_EQ(Apply([&](CList<TPoint> &l) { ReducePass(l, threshold); }, track),
                  Apply([&](CList<TPoint> &l) { LiteralReducePass(l, threshold); }, track));
        EXPECT_EQ(Apply(ReduceStep, track), Apply(LiteralReduceStep, track));
        EXPECT_EQ(Apply([&](CList<TPoint> &l) { ThinPoints(l, maxPoints); }, track),
                  Apply([&](CList<TPoint> &l) { LiteralThinPoints(l, maxPoints); }, track));
        // Without the near-point removal the reduction steps see far more
        // duplicates and equal deviations.
        CList<TPoint> literal = ListOf(track);
        while (literal.Count() > maxPoints)
            LiteralReduceStep(literal);
        EXPECT_EQ(Apply([&](CList<TPoint> &l) { ReducePoints(l, maxPoints); }, track), literal.Items());
    }
}

} // namespace
