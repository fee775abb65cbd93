/*
 * Turns names, hits and point lines into the strings and counts the map page and file properties
 * use, keeping no document state between calls. Unusable input is not reported: a malformed points
 * line gives an empty string and a row out of range is skipped.
 */
#include "PlaceSearch.h"

#include "PointLine.h"
#include "TListView.h"

#include "OverlayFiles.h"

#include <QRegularExpression>

QStringList OfferedOverlayNames(const QStringList &overlayTrackNames)
{
    QStringList offered;
    for (const QString &name : overlayTrackNames) {
        const OverlayTrackKind kind = OverlayTrackKindOf(name);
        if (kind != OverlayTrackKind::Prohibited && kind != OverlayTrackKind::Closed)
            offered.append(name);
    }
    return offered;
}

QString OverlayDisplayAction(const QString &pointsLine)
{
    static const QRegularExpression points(QStringLiteral(
        R"(^(?:[-+]?\d+(?:\.\d+)?\*[-+]?\d+(?:\.\d+)?\|)*[-+]?\d+(?:\.\d+)?\*[-+]?\d+(?:\.\d+)?\|?$)"));
    // The whole line has to match before anything is replaced: "52.1*5.2|52.3*5.4" becomes
    // "displayRoute_52.1,5.2|52.3,5.4".
    if (!points.match(pointsLine).hasMatch())
        return QString();
    QString text = pointsLine;
    text.replace(u'*', u',');
    return QStringLiteral("displayRoute_") + text;
}

QString SearchResultsText(const QStringList &names, const QStringList &data, const QList<int> &rows)
{
    QString text;
    for (int row : rows) {
        // Only names bounds the row; if data is shorter, value() gives an empty text and the hit
        // starts with ",".
        if (row < 0 || row >= names.size())
            continue;
        text += data.value(row) + u',' + names[row] + QStringLiteral("|_|");
    }
    return text;
}

PointKindCounts CountPointKinds(const TListView &pointLines)
{
    PointKindCounts counts;
    for (int i = 0; i < pointLines.Count(); ++i) {
        const int kind = GetBasicWayPointType(pointLines.Items(i).Caption);
        if (kind == 2 || kind == 3)
            ++counts.destinations;
        else
            ++counts.waypoints;
    }
    return counts;
}
