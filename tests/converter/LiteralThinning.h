#pragma once
// The thinning passes written out the plain way, one removal at a time, as the
// yardstick for the converter's fast passes.

#include "CList.h"
#include "TPoint.h"

void LiteralRemoveDuplicates(CList<TPoint> &list);
void LiteralRemoveNearPoints(CList<TPoint> &list);
void LiteralReducePass(CList<TPoint> &list, int threshold);
void LiteralReduceStep(CList<TPoint> &list);
void LiteralThinPoints(CList<TPoint> &list, int maxPoints);
