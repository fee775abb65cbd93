#pragma once
// What the map search window and its results window hand to the map page,
// worked out without a window: the itinerary overlays it offers, the command
// that shows one of them, the chosen hits and the point counts of the file
// properties.

#include <QList>
#include <QString>
#include <QStringList>

class TListView;

// The itinerary overlays the search window offers, from the names of the
// overlay files (without ".txt"): every one but the prohibited and closed
// roads.
QStringList OfferedOverlayNames(const QStringList &overlayTrackNames);

// "displayRoute_" and the points line with every "*" turned into ",";
// empty when the line is no points line: one or more "lat*lng|" pairs of
// decimal numbers (the last "|" may be missing). Nothing else reaches the
// page's command field.
QString OverlayDisplayAction(const QString &pointsLine);

// The chosen hits for the page: for each row in the order given its data
// text, ",", its name and "|_|".
QString SearchResultsText(const QStringList &names, const QStringList &data, const QList<int> &rows);

// The points of a document by base kind: destinations (kinds 2 and 3, the
// visited ones included) and waypoints (all others).
struct PointKindCounts
{
    int waypoints = 0;
    int destinations = 0;
};
PointKindCounts CountPointKinds(const TListView &pointLines);
