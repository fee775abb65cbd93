#include "Thinning.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.1415927;

// Truncates a non-negative distance to whole metres; values past the integer
// range (only from absurd coordinates) stay at its end, and a distance that
// cannot be computed counts as none.
int WholeMetres(double metres)
{
    metres = std::fabs(metres);
    if (std::isnan(metres))
        return 0;
    if (metres >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(metres);
}

// Cosine of the mean latitude of two latitudes in 1/100000 degree.
double MeanLatitudeCosine(int32_t lat1, int32_t lat2)
{
    return std::cos(((double(lat1) + double(lat2)) / 200000.0) * kPi / 180.0);
}

// Smallest value and first small-enough position over the deviations of the
// inner points, kept up to date one point at a time.
class CDeviationTree
{
public:
    static constexpr int64_t kNone = INT64_MAX; // not an inner point (or removed)

    explicit CDeviationTree(int count)
    {
        while (m_size < count)
            m_size *= 2;
        m_nodes.assign(2 * m_size, kNone);
    }

    void Set(int index, int64_t value)
    {
        int node = m_size + index;
        m_nodes[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            m_nodes[node] = std::min(m_nodes[2 * node], m_nodes[2 * node + 1]);
    }

    int64_t Min() const { return m_nodes[1]; }

    // The first index at or after `from` whose value is at most `limit`, or -1.
    int FirstAtMost(int from, int64_t limit) const { return FirstAtMost(1, 0, m_size, from, limit); }

private:
    int FirstAtMost(int node, int low, int high, int from, int64_t limit) const
    {
        if (high <= from || m_nodes[node] > limit)
            return -1;
        if (high - low == 1)
            return low;
        const int middle = (low + high) / 2;
        const int found = FirstAtMost(2 * node, low, middle, from, limit);
        return found >= 0 ? found : FirstAtMost(2 * node + 1, middle, high, from, limit);
    }

    int m_size = 1;
    std::vector<int64_t> m_nodes;
};

// The reduction passes over a linked list of the points. A pass only ever looks
// at triples that no earlier removal of that pass touched, so the deviation of
// every inner point is kept current (a removal changes only its two
// neighbours) and a pass jumps straight to the next point within its
// threshold instead of walking every point.
class CPointReducer
{
public:
    explicit CPointReducer(std::vector<TPoint> points)
        : m_points(std::move(points)), m_count(int(m_points.size())), m_prev(m_count), m_next(m_count),
          m_alive(m_count, true), m_deviations(m_count)
    {
        for (int i = 0; i < m_count; ++i) {
            m_prev[i] = i - 1;
            m_next[i] = i + 1 < m_count ? i + 1 : -1;
        }
        for (int i = 1; i + 1 < m_count; ++i) {
            UpdateDeviation(i);
            if (m_points[i] == m_points[i + 1])
                m_duplicates.push_back(i);
        }
    }

    int Count() const { return m_count; }

    void ReduceStep()
    {
        ReducePass(5);
        if (m_count <= 2)
            return;
        ReducePass(m_deviations.Min());
    }

    void ReducePass(int64_t threshold)
    {
        if (m_count > 0)
            RemoveDuplicates();
        const int step = std::clamp(m_count / 100, 2, 100);
        if (m_count <= 2)
            return;
        int middle = m_next[First()];
        for (;;) {
            const int found = m_deviations.FirstAtMost(middle, threshold);
            if (found < 0)
                return;
            int left = m_prev[found];
            Remove(found);
            // The next triple starts `step` points after the removed point's left neighbour.
            for (int s = 0; s < step && left != Last(); ++s)
                left = m_next[left];
            if (left == Last())
                return;
            middle = m_next[left];
        }
    }

    std::vector<TPoint> Points() const
    {
        std::vector<TPoint> points;
        points.reserve(m_count);
        for (int i = m_points.empty() ? -1 : First(); i >= 0; i = m_next[i])
            points.push_back(m_points[i]);
        return points;
    }

private:
    int First() const { return 0; }
    int Last() const { return int(m_points.size()) - 1; }

    // Removing a point that equals its successor never makes another point
    // equal its successor, so the points noted as duplicates are all there is.
    void RemoveDuplicates()
    {
        while (!m_duplicates.empty()) {
            const int i = m_duplicates.back();
            m_duplicates.pop_back();
            if (m_alive[i] && i != Last() && m_points[i] == m_points[m_next[i]])
                Remove(i);
        }
    }

    void Remove(int i)
    {
        assert(i != First() && i != Last() && m_alive[i]);
        const int before = m_prev[i];
        const int after = m_next[i];
        m_next[before] = after;
        m_prev[after] = before;
        m_alive[i] = false;
        --m_count;
        m_deviations.Set(i, CDeviationTree::kNone);
        UpdateDeviation(before);
        UpdateDeviation(after);
        if (before != First() && m_points[before] == m_points[after])
            m_duplicates.push_back(before);
    }

    void UpdateDeviation(int i)
    {
        if (i == First() || i == Last())
            return;
        m_deviations.Set(i, CrossTrackDistance(m_points[i], m_points[m_prev[i]], m_points[m_next[i]]));
    }

    std::vector<TPoint> m_points;
    int m_count;
    std::vector<int> m_prev;
    std::vector<int> m_next;
    std::vector<bool> m_alive;
    CDeviationTree m_deviations;
    std::vector<int> m_duplicates; // inner points that may equal their successor
};

} // namespace

int PointDistance(const TPoint &a, const TPoint &b)
{
    if (a == b)
        return 0;
    const double k = MeanLatitudeCosine(a.lat, b.lat);
    double w = (double(b.lon) - double(a.lon)) / 100000.0;
    if (w > 180)
        w = 360 - w;
    const double d = (double(b.lat) - double(a.lat)) / 100000.0;
    return WholeMetres(std::sqrt(d * d + (k * w) * (k * w)) * 111111.0);
}

int CrossTrackDistance(const TPoint &m, const TPoint &p, const TPoint &q)
{
    if (m == p || m == q || p == q)
        return 0;
    const double k = MeanLatitudeCosine(p.lat, q.lat);
    const double dx = k * (double(q.lon) - double(p.lon));
    const double dy = double(q.lat) - double(p.lat);
    const double n =
        ((double(p.lat) - double(m.lat)) * dx - k * (double(p.lon) - double(m.lon)) * dy) * 1.11111;
    return WholeMetres(n / std::sqrt(dx * dx + dy * dy));
}

void RemoveDuplicates(CList<TPoint> &list)
{
    std::vector<TPoint> &points = list.Items();
    if (points.size() <= 2)
        return;
    // An inner point goes when it equals its successor; removing it leaves its
    // predecessor's comparison unchanged, so one sweep decides every point.
    size_t kept = 1;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        if (!(points[i] == points[i + 1]))
            points[kept++] = points[i];
    points[kept++] = points.back();
    points.resize(kept);
}

void RemoveNearPoints(CList<TPoint> &list)
{
    std::vector<TPoint> &points = list.Items();
    if (points.size() <= 2)
        return;
    std::vector<bool> keep(points.size(), true);
    size_t anchor = points.size() - 1;
    for (size_t i = points.size() - 2; i >= 1; --i) {
        if (PointDistance(points[anchor], points[i]) <= 20)
            keep[i] = false;
        else
            anchor = i;
    }
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            points[kept++] = points[i];
    points.resize(kept);
}

void ReducePass(CList<TPoint> &list, int threshold)
{
    CPointReducer reducer(std::move(list.Items()));
    reducer.ReducePass(threshold);
    list.Items() = reducer.Points();
}

void ReduceStep(CList<TPoint> &list)
{
    CPointReducer reducer(std::move(list.Items()));
    reducer.ReduceStep();
    list.Items() = reducer.Points();
}

void ReducePoints(CList<TPoint> &list, int maxPoints)
{
    if (list.Count() <= maxPoints)
        return;
    CPointReducer reducer(std::move(list.Items()));
    while (reducer.Count() > maxPoints && reducer.Count() > 2) {
        const int before = reducer.Count();
        reducer.ReduceStep();
        // Every step removes a point while three or more are left.
        assert(reducer.Count() < before);
    }
    list.Items() = reducer.Points();
}

void ThinPoints(CList<TPoint> &list, int maxPoints)
{
    if (list.Count() > 0)
        RemoveDuplicates(list);
    if (list.Count() > 0)
        RemoveNearPoints(list);
    ReducePoints(list, maxPoints);
}
