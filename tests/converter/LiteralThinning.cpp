/*
 * Thins a point list so that each decision sees the neighbours left by earlier removals; the first
 * and last points stay. LiteralThinPoints drops duplicates, then near points, then repeats
 * LiteralReduceStep until the count fits.
 */
#include "LiteralThinning.h"

#include "Thinning.h"

#include <algorithm>
#include <climits>

namespace {

const TPoint &At(const CList<TPoint> &list, int index)
{
    return *list.Item(index);
}

int Deviation(const CList<TPoint> &list, int middle)
{
    return CrossTrackDistance(At(list, middle), At(list, middle - 1), At(list, middle + 1));
}

} // namespace

void LiteralRemoveDuplicates(CList<TPoint> &list)
{
    if (list.Count() <= 2)
        return;
    int i = 1;
    while (i < list.Count() - 1) {
        // The earlier of two equal points goes, and i stays put to test the new neighbour.
        if (At(list, i) == At(list, i + 1))
            list.RemoveAt(i);
        else
            ++i;
    }
}

void LiteralRemoveNearPoints(CList<TPoint> &list)
{
    // From the end: point i + 1 is always the last point kept after point i.
    for (int i = list.Count() - 2; i >= 1; --i)
        if (PointDistance(At(list, i + 1), At(list, i)) <= 20)
            list.RemoveAt(i);
}

void LiteralReducePass(CList<TPoint> &list, int threshold)
{
    if (list.Count() > 0)
        LiteralRemoveDuplicates(list);
    int step = list.Count() / 100;
    if (step < 2)
        step = 2;
    if (step > 100)
        step = 100;
    if (list.Count() <= 2)
        return;
    int e = 0;
    while (e < list.Count() - 2) {
        if (Deviation(list, e + 1) > threshold) {
            e += 1;
        } else {
            list.RemoveAt(e + 1);
            // The removal has already shifted the list: with step 2, point 1 goes and the next
            // candidate is the former point 4.
            e += step;
        }
    }
}

void LiteralReduceStep(CList<TPoint> &list)
{
    LiteralReducePass(list, 5);
    if (list.Count() <= 2)
        return;
    int smallest = INT_MAX;
    for (int i = 1; i <= list.Count() - 2; ++i)
        smallest = std::min(smallest, Deviation(list, i));
    // Some point has exactly this deviation, so at least one point goes and the caller's loop
    // advances, given a maximum of 2 or more.
    LiteralReducePass(list, smallest);
}

void LiteralThinPoints(CList<TPoint> &list, int maxPoints)
{
    if (list.Count() > 0)
        LiteralRemoveDuplicates(list);
    if (list.Count() > 0)
        LiteralRemoveNearPoints(list);
    while (list.Count() > maxPoints)
        LiteralReduceStep(list);
}
