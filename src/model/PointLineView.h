#pragma once
// The fields of a point line (PointLine.h) as views into the line, for
// readers of many lines.

#include <QStringView>

struct TPointLineView
{
    QStringView Lon, Lat, Name;
    int Type = 0;
};
// As ReadPointLine of PointLine.h: false (and *point untouched) when the
// line has fewer than four fields.
bool ReadPointLine(QStringView line, TPointLineView *point);
