/*
 * Orders point lines by straight-line distance: nearest-neighbour search builds a first order,
 * misplaced points are moved next to their near ones, and short windows are then searched
 * exhaustively. DoOptimize drives this, and PrepareLocations has to come first, since it fills the
 * locations, readings and latitude index that the other steps read. The steps pass indexes into
 * oldLocations, not lines: nieuweorde_ collects what has been chosen, triporde_ holds the slots of
 * a round trip, and myOrder is the result of one step and the input of the next. ResultLines
 * finally turns the indexes back into lines.
 */
#include "Optimizer.h"

#include "Coordinates.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// Metres of 1/10000 degree of latitude on the distances' sphere. Two points
// are never nearer than their latitude difference times this, so a search
// by latitude band measures only the points that can still win. The margin
// covers the rounding to whole metres and of the arithmetic, many times over.
constexpr double kMetresPerUnit = 6371000.0 * 3.141592653589793 / 1800000;
// In metres. It makes the search look slightly further than needed, which costs a few extra
// measurements but cannot lose a winner.
constexpr double kBandMargin = 1.0;
constexpr qint64 kPole = 900000; // 90 degrees in 1/10000 degree

// One unit is about 11.12 m, so a gap of 10 units is 111.2 m: beyond a best distance of 100, but
// not beyond one of 111, where the margin still asks for a measurement.
bool BeyondBand(qint64 gap, qint32 distance)
{
    return double(gap) * kMetresPerUnit > double(distance) + kBandMargin;
}

} // namespace

// The point line's fields: longitude, latitude, name, type, each closed by "|".
TLocation LocationOfRow(const QString &row, int shift)
{
    const QStringList fields = row.split(u'|');
    auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
    auto coordinate = [shift](const QString &text) {
        if (shift == 0)
            return TomTom2Google(text);
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        return TomTom2Google(ok ? QString::number(value + shift) : text);
    };
    TLocation location;
    location.lng = coordinate(field(0));
    location.lat = coordinate(field(1));
    location.name = field(2);
    location.kind = field(3);
    return location;
}

// Uses the same reading as the optimiser, so a row accepted here will not throw there. Only
// std::invalid_argument means unreadable; other exceptions pass through.
bool PointLineReadable(const QString &row)
{
    try {
        ReadLocation(LocationOfRow(row, 0));
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

// Converts the coordinates back to the point line's form. The type comes from the argument; the
// location's own kind is ignored.
QString LocationLine(const TLocation &location, const QString &kind)
{
    return Google2TomTom(location.lng) + u'|' + Google2TomTom(location.lat) + u'|' + location.name + u'|' + kind +
           u'|';
}

// positions[i] is the new place of order[i], not the element that goes to place i. The order 5, 7,
// 9 with positions 2, 0, 1 becomes 7, 9, 5. A wrong size, a place out of range or a place used
// twice gives nothing.
std::optional<QList<int>> MoveToPositions(const QList<int> &order, const QList<int> &positions)
{
    if (positions.size() != order.size())
        return std::nullopt;
    QList<int> moved(order.size(), 0);
    std::vector<char> taken(order.size(), 0);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const int p = positions[i];
        if (p < 0 || p >= order.size() || taken[p])
            return std::nullopt;
        taken[p] = 1;
        moved[p] = order[i];
    }
    return moved;
}

// The length of the open path, without a leg from the last back to the first. The sum is 64 bits
// wide, as many 32-bit distances could exceed 32 bits.
qint64 TOptimizer::OrderLength(const QList<int> &order) const
{
    qint64 sum = 0;
    for (qsizetype i = 1; i < order.size(); ++i)
        sum += Distance(order[i - 1], order[i]);
    return sum;
}

void TOptimizer::BuildLocations(int BeginMet, const QStringList &rows, int Modus)
{
    n_ = int(rows.size());
    // Mode 3 has one slot more than there are rows, for the return to the start: 4 rows give m_ =
    // 5. An empty list gets no such slot.
    m_ = Modus == 3 && n_ > 0 ? n_ + 1 : n_;
    oldLocations.clear();
    oldLocations.reserve(m_);
    for (const QString &row : rows)
        oldLocations.append(LocationOfRow(row, 0));
    if (m_ > n_) {
        // The closing copy is shifted by one unit, so it is not the same text as the row it
        // repeats. It stands at index n_, which the searches for unplaced points skip.
        const int end = OptimizeEnd >= 0 && OptimizeEnd < n_ ? OptimizeEnd : BeginMet;
        oldLocations.append(LocationOfRow(rows[end], 1));
    }
    QHash<QString, int> classes;
    textClass_.assign(m_, 0);
    for (int i = 0; i < m_; ++i) {
        const TLocation &l = oldLocations[i];
        const QString key = l.lat + u'\x1f' + l.lng + u'\x1f' + l.name + u'\x1f' + l.kind;
        const auto known = classes.constFind(key);
        // The class of a location is the index of the first one with identical text. If rows 0 and
        // 3 are equal, both have class 0, and CompareLocations needs only an integer comparison.
        textClass_[i] = known != classes.cend() ? known.value() : classes.insert(key, i).value();
    }
}

// unplaced_ covers the rows only, in ascending order. Nearest relies on that order for its ties,
// and Place for its binary search.
void TOptimizer::ClearPlaced()
{
    placed_.assign(m_, 0);
    unplaced_.resize(n_);
    for (int i = 0; i < n_; ++i)
        unplaced_[i] = i;
}

// Placing twice, or with -1, is ignored, so callers need not check first. Index n_ of a mode 3
// trip gets its flag but is not in unplaced_.
void TOptimizer::Place(int index)
{
    if (index < 0 || index >= m_ || placed_[index])
        return;
    placed_[index] = 1;
    const auto at = std::lower_bound(unplaced_.begin(), unplaced_.end(), index);
    if (at != unplaced_.end() && *at == index)
        unplaced_.erase(at);
}

// Puts start and end in the outer slots and marks the rest with -1. Neither is marked as placed
// yet; the searches leave them out by argument until then. In mode 3 both are the same index,
// which therefore stands in the order twice.
void TOptimizer::StartRoundTrip(int start, int end)
{
    ClearPlaced();
    nieuweorde_ = {start, end};
    triporde_.assign(m_, -1);
    triporde_[0] = start;
    triporde_[m_ - 1] = end;
    myOrder = QList<int>(m_, -1);
}

void TOptimizer::MaybePump()
{
    if (!Pump)
        return;
    // The first call only starts the clock, so a run shorter than the interval does not pump at
    // all.
    if (!sincePump_.isValid()) {
        sincePump_.start();
        return;
    }
    if (sincePump_.elapsed() >= PumpIntervalMs) {
        Pump();
        // Restarted after the pump returns, so time spent handling events does not count towards
        // the next interval.
        sincePump_.restart();
    }
}

// Gives -1 when no candidate is left. A `from` that is not yet placed must be passed as an
// exclusion, or it would be found itself at distance 0.
int TOptimizer::Nearest(int from, int not1, int not2, bool farthest) const
{
    int best = -1;
    qint32 bestDistance = 0;
    if (farthest || !latitudeBands_) {
        // The candidates come in ascending order and only a strict improvement replaces the best,
        // so ties go to the lowest index, for the farthest as well.
        for (const int k : unplaced_) {
            if (k == not1 || k == not2)
                continue;
            const qint32 d = Distance(from, k);
            if (best == -1 || (farthest ? d > bestDistance : d < bestDistance)) {
                best = k;
                bestDistance = d;
            }
        }
        return best;
    }
    // Outwards from `from` by latitude, the nearer side first, until the
    // latitude alone puts every further point beyond the best one. The
    // winner is the same as in a scan of all in index order: the lowest
    // index among the nearest.
    const qint64 lat = readings_[from].lat;
    const int size = int(byLatitude_.size());
    int up = latitudeRank_[from], down = up - 1;
    constexpr qint64 kNoGap = std::numeric_limits<qint64>::max();
    while (up < size || down >= 0) {
        const qint64 gapUp = up < size ? readings_[byLatitude_[up]].lat - lat : kNoGap;
        const qint64 gapDown = down >= 0 ? lat - readings_[byLatitude_[down]].lat : kNoGap;
        // A side that has run out has the largest possible gap. The loop condition ensures that
        // one side is left, so that one is chosen and its index is valid.
        const bool upwards = gapUp <= gapDown;
        if (best != -1 && BeyondBand(upwards ? gapUp : gapDown, bestDistance))
            break;
        const int k = upwards ? byLatitude_[up++] : byLatitude_[down--];
        if (k >= n_ || placed_[k] || k == not1 || k == not2)
            continue;
        const qint32 d = Distance(from, k);
        // Candidates arrive by latitude here, not by index, so an equal distance needs the
        // explicit index comparison to match the plain scan.
        if (best == -1 || d < bestDistance || (d == bestDistance && k < best)) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

void TOptimizer::SortByLatitude()
{
    // The bands rest on latitude being a lower bound of the distance, which fails past a pole: 95
    // and 85 degrees differ by 10, yet can name the same spot. One such reading turns the bands
    // off for the whole run.
    latitudeBands_ = LatitudeBands && std::all_of(readings_.begin(), readings_.end(),
                                 [](const TLocationReading &r) { return r.lat >= -kPole && r.lat <= kPole; });
    byLatitude_.resize(readings_.size());
    for (int i = 0; i < int(byLatitude_.size()); ++i)
        byLatitude_[i] = i;
    std::sort(byLatitude_.begin(), byLatitude_.end(), [this](int a, int b) {
        return readings_[a].lat != readings_[b].lat ? readings_[a].lat < readings_[b].lat : a < b;
    });
    latitudeRank_.resize(byLatitude_.size());
    // The inverse of byLatitude_: it tells Nearest where to start without a search.
    for (int r = 0; r < int(byLatitude_.size()); ++r)
        latitudeRank_[byLatitude_[r]] = r;
}

// Works on positions in myOrder, not on location indexes, because a mode 3 trip holds its start at
// two positions. An entry stays -1 when there are too few other positions.
void TOptimizer::NearestPositions(std::vector<int> &nearest, std::vector<int> &second)
{
    const int m = int(myOrder.size());
    std::vector<int> byLatitude(m), rank(m);
    for (int p = 0; p < m; ++p)
        byLatitude[p] = p;
    auto lat = [this](int p) { return readings_[myOrder[p]].lat; };
    std::sort(byLatitude.begin(), byLatitude.end(),
              [&](int a, int b) { return lat(a) != lat(b) ? lat(a) < lat(b) : a < b; });
    for (int r = 0; r < m; ++r)
        rank[byLatitude[r]] = r;
    nearest.assign(m, -1);
    second.assign(m, -1);
    constexpr qint64 kNoGap = std::numeric_limits<qint64>::max();
    for (int v = 0; v < m; ++v) {
        // The two smallest (distance, position) pairs, found outwards by
        // latitude until no further point can enter them.
        int first = -1, next = -1;
        qint32 firstDistance = 0, nextDistance = 0;
        const qint64 here = lat(v);
        int up = rank[v] + 1, down = rank[v] - 1;
        while (up < m || down >= 0) {
            const qint64 gapUp = up < m ? lat(byLatitude[up]) - here : kNoGap;
            const qint64 gapDown = down >= 0 ? here - lat(byLatitude[down]) : kNoGap;
            const bool upwards = gapUp <= gapDown;
            // The bound is the distance of the second, the larger of the two: stopping at the
            // first would miss candidates that can still become second.
            if (next != -1 && BeyondBand(upwards ? gapUp : gapDown, nextDistance))
                break;
            const int w = upwards ? byLatitude[up++] : byLatitude[down--];
            const qint32 d = Distance(myOrder[v], myOrder[w]);
            // A new nearest pushes the old one down to second place, which is right because the
            // old nearest was no farther than the old second.
            if (first == -1 || d < firstDistance || (d == firstDistance && w < first)) {
                next = first;
                nextDistance = firstDistance;
                first = w;
                firstDistance = d;
            } else if (next == -1 || d < nextDistance || (d == nextDistance && w < next)) {
                next = w;
                nextDistance = d;
            }
        }
        nearest[v] = first;
        second[v] = next;
        MaybePump();
    }
}

// Extends nieuweorde_, which must already hold the start, by the nearest unplaced point each time.
// With skipLast given it stops one short: for m_ = 5 four slots are filled and the last stays -1
// for the caller to set.
void TOptimizer::OptimizeRoute(int VanHier, int skipLast)
{
    const int target = skipLast == -1 ? m_ : m_ - 1;
    // Each turn places one location, so the loop ends within n turns.
    while (nieuweorde_.size() < target) {
        const int next = Nearest(VanHier, VanHier, skipLast);
        Place(VanHier);
        if (next == -1)
            break;
        nieuweorde_.append(next);
        VanHier = next;
        MaybePump();
    }
    myOrder = QList<int>(m_, -1);
    for (qsizetype l = 0; l < nieuweorde_.size() && l < m_; ++l)
        myOrder[l] = nieuweorde_[l];
}

// Walks out to the most remote point, then fills the rest from both sides. If the
// nearest-neighbour path is 0, 3, 1, 4, 2 and 1 is the most remote, the outward leg is 0, 3, 1,
// and 4 and 2 are free again for the way back.
void TOptimizer::OptimizeRoundTrip(int VanHier, int NaarHier)
{
    const int remote = Nearest(VanHier, VanHier, NaarHier, true);
    // StartRoundTrip put the end second; it has to go, as OptimizeRoute appends behind what is
    // there.
    nieuweorde_.removeLast();
    OptimizeRoute(VanHier, NaarHier);
    // The outward leg: the nearest-neighbour path up to the most remote point.
    const qsizetype cut = nieuweorde_.indexOf(remote);
    if (cut >= 0)
        nieuweorde_.resize(cut + 1);
    // OptimizeRoute marked points behind the cut as placed, so the marks are rebuilt from the
    // shortened leg.
    ClearPlaced();
    for (const int index : std::as_const(nieuweorde_))
        Place(index);
    triporde_.assign(m_, -1);
    for (qsizetype slot = 0; slot < nieuweorde_.size() && slot < m_ - 1; ++slot)
        triporde_[slot] = nieuweorde_[slot];
    triporde_[m_ - 1] = NaarHier;

    const int next = remote == -1 ? -1 : Nearest(remote, VanHier, NaarHier);
    if (next != -1) {
        Place(next);
        Place(NaarHier);
        if (const auto slot = std::find(triporde_.begin(), triporde_.end(), -1); slot != triporde_.end())
            *slot = next;
        nieuweorde_.append(next);
        // The end is appended for the count, not for its place: OptimizeRoundTripOld compares the
        // size of nieuweorde_ with m_ to know when all slots are filled.
        nieuweorde_.append(NaarHier);
        if (std::find(triporde_.begin(), triporde_.end(), -1) != triporde_.end()) {
            // With six slots and end 5 the trip may stand at 0, 3, 1, 4, -1, 5 here. The search
            // goes on from 4 at the front and from 5 at the back.
            OptimizeRoundTripOld(next, NaarHier);
            return;
        }
    }
    myOrder = QList<int>(triporde_.begin(), triporde_.end());
}

// Each turn places one point after the front end and one before the back end, and these become the
// new ends. Five slots from 0 to 4 are filled as slot 1, slot 3 and then slot 2, where the back
// finds nothing left and the loop ends.
void TOptimizer::OptimizeRoundTripOld(int VanHier, int NaarHier)
{
    // The empty slots lie between a front and a back that only close in.
    int front = 0, back = m_ - 1;
    while (nieuweorde_.size() < m_) {
        const int first = Nearest(VanHier, VanHier, NaarHier);
        if (first == -1)
            break;
        // Both ends are excluded by argument in the search above, so marking them afterwards is
        // early enough. `first` must be marked before the back searches, or both sides could
        // choose the same point.
        Place(VanHier);
        Place(first);
        nieuweorde_.append(first);
        while (front < m_ && triporde_[front] != -1)
            ++front;
        if (front < m_)
            triporde_[front] = first;
        const int last = Nearest(NaarHier, VanHier, NaarHier);
        if (last == -1)
            break;
        Place(NaarHier);
        Place(last);
        nieuweorde_.append(last);
        while (back >= 0 && triporde_[back] != -1)
            --back;
        if (back >= 0)
            triporde_[back] = last;
        VanHier = first;
        NaarHier = last;
        MaybePump();
    }
    myOrder = QList<int>(triporde_.begin(), triporde_.end());
}

// Moves a point that stands next to neither of its two nearest to the position of one of them.
// VanHier is a position here, not a location index. The near positions are taken once, before the
// first move, and are not renumbered when entries shift.
void TOptimizer::UseNearWaypoints(int VanHier, int Modus)
{
    struct Entry
    {
        int origin;
        int nearest = -1, secondnearest = -1;
        bool relocated = false;
    };
    const int m = int(myOrder.size());
    std::vector<Entry> entries;
    entries.reserve(m);
    for (const int origin : std::as_const(myOrder))
        entries.push_back(Entry{origin});

    // Nearest and second nearest of every position, on the order as it
    // stands; ties go to the lowest position.
    const bool filled = std::all_of(myOrder.cbegin(), myOrder.cend(), [](int index) { return index >= 0; });
    if (latitudeBands_ && filled) {
        std::vector<int> nearest, second;
        NearestPositions(nearest, second);
        for (int v = 0; v < m; ++v) {
            entries[v].nearest = nearest[v];
            entries[v].secondnearest = second[v];
        }
    } else {
        // Each pair measured once; every position meets its candidates in
        // increasing order, so strict improvements keep the lowest.
        constexpr qint32 kNone = std::numeric_limits<qint32>::max();
        std::vector<qint32> nearestDistance(m, kNone), secondDistance(m, kNone);
        auto offer = [&](int v, int w, qint32 d) {
            Entry &e = entries[v];
            if (e.nearest == -1 || d < nearestDistance[v]) {
                e.secondnearest = e.nearest;
                secondDistance[v] = nearestDistance[v];
                e.nearest = w;
                nearestDistance[v] = d;
            } else if (e.secondnearest == -1 || d < secondDistance[v]) {
                e.secondnearest = w;
                secondDistance[v] = d;
            }
        };
        for (int v = 0; v < m; ++v) {
            for (int w = v + 1; w < m; ++w) {
                const qint32 d = Distance(entries[v].origin, entries[w].origin);
                offer(v, w, d);
                offer(w, v, d);
            }
            MaybePump();
        }
    }

    // The first and the last position are not moved themselves, as they hold the start and, in a
    // round trip, the end.
    for (int i = std::max(1, VanHier + 1); i <= m - 2; ++i) {
        Entry &e = entries[i];
        if (e.nearest == i - 1 || e.nearest == i + 1 || e.secondnearest == i - 1 || e.secondnearest == i + 1 ||
            e.relocated)
            continue;
        // An entry moved towards the back is met again at a later i; the mark keeps it from being
        // moved a second time.
        e.relocated = true;
        int target = -1;
        if (e.secondnearest > 0)
            target = e.secondnearest;
        // Comes second, so the nearest wins over the second nearest. Position 0 does not qualify,
        // as that would push the start from its place; if the nearest is position 0, the second
        // nearest is used.
        if (e.nearest > 0)
            target = e.nearest;
        // In mode 2 nothing may take the end's place. In mode 3 this can happen, and SwapEndToLast
        // puts the start back at the end.
        if (Modus == 2 && target == m - 1)
            target = -1;
        if (target == -1 || target == i)
            continue;
        // Takes one entry out and closes the gap, leaving the others in order. In A B C D E,
        // moving 3 to 1 gives A D B C E, and moving 1 to 3 gives A C D B E.
        if (target < i)
            std::rotate(entries.begin() + target, entries.begin() + i, entries.begin() + i + 1);
        else
            std::rotate(entries.begin() + i, entries.begin() + i + 1, entries.begin() + target + 1);
    }
    for (int p = 0; p < m; ++p)
        myOrder[p] = entries[p].origin;
}

// The windows start every 4 positions and hold up to 7, so neighbours overlap by 3: 0 to 6, 4 to
// 10, 8 to 14. Each one works on the result of the one before.
void TOptimizer::TuneOptimize()
{
    const qint64 MinAfstand = OrderLength(myOrder);
    QList<int> newOrder = myOrder;
    // A round trip's end stays last: the windows end before it.
    const int m = int(newOrder.size()) - (mode_ == 1 ? 0 : 1);
    for (int s = 0; s < m - 1; s += 4) {
        MinDeelAfstand_ = -1;
        const QList<int> best = ChangeArrayFromHere(s, newOrder);
        for (qsizetype j = 0; j < best.size(); ++j)
            newOrder[s + j] = best[j];
        MaybePump();
    }
    // A window does not measure the leg from its last point to the next one outside, so shorter
    // windows can still add up to a longer route. The new order is therefore taken only when the
    // whole is shorter.
    if (OrderLength(newOrder) < MinAfstand)
        myOrder = newOrder;
}

// Returns the best order of the window that starts here, possibly shorter than 7 at the end of the
// route. The search works on slots 0 to length - 1, and the distances are measured once in a
// table, as the same pairs recur in hundreds of orders.
QList<int> TOptimizer::ChangeArrayFromHere(int StartHere, const QList<int> &order)
{
    WindowOrdersMeasured = 0;
    windowItems_.clear();
    const qsizetype limit = order.size() - (mode_ == 1 ? 0 : 1);
    for (qsizetype p = StartHere; p < limit && windowItems_.size() < 7; ++p) {
        if (order[p] < 0 || oldLocations[order[p]].lat.isEmpty())
            break;
        windowItems_.push_back(order[p]);
    }
    const int length = int(windowItems_.size());
    if (length < 2)
        return QList<int>(windowItems_.begin(), windowItems_.end());
    for (int a = 0; a < length; ++a)
        for (int b = 0; b < length; ++b)
            windowDistance_[a][b] = a == b ? 0 : Distance(windowItems_[a], windowItems_[b]);
    std::vector<int> window(length);
    for (int i = 0; i < length; ++i)
        window[i] = i;
    // Slots are translated back to location indexes at the end: with items 8, 2, 5 the slots 0, 2,
    // 1 mean 8, 5, 2.
    RememArray_ = window;
    MinDeelAfstand_ = -1;
    rotrec(0, length, window, 0);
    QList<int> best;
    best.reserve(length);
    for (const int slot : RememArray_)
        best.append(windowItems_[slot]);
    return best;
}

bool TOptimizer::CompareLocations(const std::vector<int> &window, int first) const
{
    return textClass_[windowItems_[window[0]]] == textClass_[windowItems_[first]];
}

// Moves the element at depth to the end and the later ones one place forward. Repeated once for
// each element from depth on, it restores the window, which rotrec relies on.
void TOptimizer::rotate(std::vector<int> &window, int depth)
{
    std::rotate(window.begin() + depth, window.begin() + depth + 1, window.end());
}

// Tries each remaining element at place depth and recurses for the rest. With 7 points whose first
// text is unique, the check on the front element cuts 5040 orders to 720. The window is back in
// its entry order on return.
void TOptimizer::rotrec(int depth, int length, std::vector<int> &window, int first)
{
    // Only orders that keep the window's first location (or one of equal
    // text) in front are measured.
    if (!CompareLocations(window, first))
        return;
    if (depth == length) {
        ++WindowOrdersMeasured;
        qint64 total = 0;
        for (int j = 1; j < length; ++j)
            total += windowDistance_[window[j - 1]][window[j]];
        // The order as it stands is measured first and only a shorter one replaces it, so equal
        // lengths change nothing. The value -1 means that none has been measured yet.
        if (MinDeelAfstand_ == -1 || total < MinDeelAfstand_) {
            MinDeelAfstand_ = total;
            RememArray_ = window;
        }
        return;
    }
    for (int r = length - depth; r > 0; --r) {
        rotrec(depth + 1, length, window, first);
        rotate(window, depth);
    }
}

// Exchanges two places instead of shifting the rest. In mode 3 the start is in the order twice;
// searching from the back finds the later one, so 0, 3, 0, 2 becomes 0, 3, 2, 0 and the first
// place is kept.
void TOptimizer::SwapEndToLast()
{
    const int last = int(myOrder.size()) - 1;
    if (last < 1)
        return;
    auto swapWithLast = [&](const std::function<bool(int)> &isEnd) {
        if (isEnd(myOrder[last]))
            return;
        for (int p = last - 1; p >= 0; --p) {
            if (isEnd(myOrder[p])) {
                std::swap(myOrder[p], myOrder[last]);
                return;
            }
        }
    };
    const int end = mode_ == 3 ? OptimizeStart : OptimizeEnd;
    if (end >= 0 && end < n_)
        swapWithLast([end](int index) { return index == end; });
    else
        swapWithLast([this](int index) { return oldLocations[index].name == LastLocation; });
}

// Fills myLocations in step with the returned lines. The kinds of the input rows are dropped: the
// last point gets "2" and the others "0".
QStringList TOptimizer::ResultLines()
{
    QStringList lines;
    myLocations.clear();
    const int m = int(myOrder.size());
    for (int p = 0; p < m; ++p) {
        TLocation location = oldLocations[myOrder[p]];
        location.kind = p == m - 1 ? QStringLiteral("2") : QStringLiteral("0");
        location.nearest = location.secondnearest = -1;
        location.relocated = false;
        lines.append(LocationLine(location, location.kind));
        myLocations.append(location);
    }
    return lines;
}

// The order matters: BuildLocations sets the sizes, the readings come from its locations, and the
// latitude index from the readings. ReadLocation throws on an unreadable coordinate, so the rows
// have to be checked before.
void TOptimizer::PrepareLocations(int BeginMet, const QStringList &rows, int Modus)
{
    mode_ = Modus;
    BuildLocations(BeginMet, rows, Modus);
    readings_.clear();
    readings_.reserve(m_);
    for (const TLocation &location : std::as_const(oldLocations))
        readings_.push_back(ReadLocation(location));
    SortByLatitude();
    ClearPlaced();
    nieuweorde_ = {BeginMet};
    triporde_.assign(m_, -1);
    myOrder.clear();
    FirstTrip.clear();
    SecondTrip.clear();
}

// Normalises the start, end and mode, and leaves them in OptimizeStart, OptimizeEnd and mode_ for
// the caller and the later steps. A start outside the rows is moved to the nearest valid one.
QStringList TOptimizer::DoOptimize(int BeginMet, const QStringList &rows, int Modus, bool NewMode)
{
    const int n = int(rows.size());
    if (n > 0)
        BeginMet = std::clamp(BeginMet, 0, n - 1);
    OptimizeStart = BeginMet;
    // A round trip whose end is its start (or is not a row) is one of mode 3
    // or a route.
    if (Modus == 2 && OptimizeEnd == BeginMet)
        Modus = 3;
    // Comes after the test for equal start and end; what remains without a valid end becomes a
    // plain route, mode 1.
    if (Modus == 2 && (OptimizeEnd < 0 || OptimizeEnd >= n))
        Modus = 1;
    if (Modus == 3)
        OptimizeEnd = BeginMet;
    mode_ = Modus;
    sincePump_.invalidate();

    // Someone else will do the ordering: the locations are built and listed in input order, with
    // the closing point in mode 3, and no line is returned.
    if (NewMode) {
        BuildLocations(BeginMet, rows, Modus);
        myLocations = oldLocations;
        myOrder.clear();
        for (int i = 0; i < m_; ++i)
            myOrder.append(i);
        return {};
    }
    PrepareLocations(BeginMet, rows, Modus);

    if (n == 0) {
        myOrder.clear();
    } else if (n == 1) {
        myOrder = Modus == 3 ? QList<int>{0, 0} : QList<int>{0};
    } else if (Modus == 2 && n == 2) {
        myOrder = {BeginMet, OptimizeEnd};
    } else {
        if (Modus == 1) {
            OptimizeRoute(BeginMet, -1);
            UseNearWaypoints(0, Modus);
        } else {
            // Two constructions compete, each started from fresh slots and each improved by the
            // near-waypoint moves. The shorter one is kept; on a tie it is the second, which is
            // already in myOrder.
            StartRoundTrip(BeginMet, OptimizeEnd);
            OptimizeRoundTrip(BeginMet, OptimizeEnd);
            UseNearWaypoints(0, Modus);
            FirstTrip = myOrder;
            const qint64 d1 = OrderLength(FirstTrip);
            StartRoundTrip(BeginMet, OptimizeEnd);
            OptimizeRoundTripOld(BeginMet, OptimizeEnd);
            UseNearWaypoints(0, Modus);
            SecondTrip = myOrder;
            if (d1 < OrderLength(SecondTrip))
                myOrder = FirstTrip;
        }
        TuneOptimize();
        if (Modus != 1)
            SwapEndToLast();
        bool tuned = false;
        if (RoadTuning) {
            TLocationsArray current;
            current.reserve(myOrder.size());
            for (const int index : std::as_const(myOrder))
                current.append(oldLocations[index]);
            // The callback sees the locations in their present order and answers a new place for
            // each. An answer that is no permutation is dropped by MoveToPositions, and the run
            // goes on as if there had been none.
            if (const std::optional<QList<int>> positions = RoadTuning(current)) {
                if (const std::optional<QList<int>> reordered = MoveToPositions(myOrder, *positions)) {
                    myOrder = *reordered;
                    tuned = true;
                }
            }
        }
        // Without an accepted road order the windows run once more over the improved route, where
        // new neighbours may allow further gains. An accepted one is left as it came.
        if (!tuned) {
            TuneOptimize();
            if (Modus != 1)
                SwapEndToLast();
        }
    }
    return ResultLines();
}
