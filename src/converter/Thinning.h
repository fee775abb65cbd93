#pragma once
// Thinning of one point list: shorter, with its shape kept. The first and the
// last point of a list are never removed.

#include "CList.h"
#include "TPoint.h"

// Whole metres between two points on a flat earth around them.
int PointDistance(const TPoint &a, const TPoint &b);
// Whole metres from m to the line through p and q.
int CrossTrackDistance(const TPoint &m, const TPoint &p, const TPoint &q);

// Removes inner points equal to their successor.
void RemoveDuplicates(CList<TPoint> &list);
// Walking back from the last point, removes each inner point 20 m or less from
// the last point kept after it, so a chain of close points keeps one point
// every 20 m instead of collapsing to its ends.
void RemoveNearPoints(CList<TPoint> &list);

// One pass over the point triples, removing middle points that deviate
// `threshold` metres or less from the line through their neighbours.
void ReducePass(CList<TPoint> &list, int threshold);
// A pass at 5 m, then a pass at the smallest deviation left.
void ReduceStep(CList<TPoint> &list);

// Runs reduction steps until the list holds at most maxPoints points (the
// result of calling ReduceStep that often, without rebuilding for every step).
void ReducePoints(CList<TPoint> &list, int maxPoints);
// Removes duplicates and near points, then reduces to at most maxPoints points.
void ThinPoints(CList<TPoint> &list, int maxPoints);
