#pragma once
// The split of a route into consecutive parts a navigator can take, without
// a window: the parts as rows in route order, the selection of each part (a
// tail of it), the moves between neighbouring parts, the leg lengths and the
// hand-back of the parts to the split command.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One point of a part: its point line, its display name and its list icon.
struct TSplitRow
{
    QString line, name;
    int image = 0;
};

struct TSplitPart
{
    QList<TSplitRow> rows;
    // The first selected row; every row from there on is selected. -1: none.
    int selectedFrom = -1;
    // The list's current row; -1: none.
    int current = -1;
};

// The maximum of points a part holds: Options/MaxWayPointsG for a ".gpx"
// document (below 1 counts as 250), else the server's CurrentMaxWayPoints
// (below 1 counts as 1).
int SplitMaximum(const QString &extension, int maxWayPointsG, int currentMaxWayPoints);

class TSplitModel
{
public:
    // The initial cut: every part but the last holds exactly the maximum.
    TSplitModel(const QList<TSplitRow> &rows, int maximum);

    int Maximum() const { return maximum_; }
    int PartCount() const { return int(parts_.size()); }
    const TSplitPart &Part(int k) const { return parts_[k]; }
    int PointCount() const { return int(distances_.size()); }

    // The selection rule: the row and every row after it are selected, the
    // rows before it not; the row becomes current. A part of one row ends
    // without a selection. -1 (a click beside the rows) clears it.
    void Click(int part, int row);

    // "<": the rows before the selection go to the end of the previous part;
    // in the last part nothing selected moves all of it, and an emptied last
    // part goes away. False (a beep, nothing changed) when there is no
    // previous part, the whole part or (but in the last part) nothing is
    // selected, or the previous part has no room.
    bool MoveToPrevious(int part);
    // ">": the selected rows go to the front of the next part (made when
    // there is none); a part over the maximum then gives its excess to the
    // next part, up to a new last part. False (a beep) without a selection or
    // with the whole part selected.
    bool MoveToNext(int part);

    // The leg lengths in metres: element k is the leg into point k, element 0
    // is 0.
    const std::vector<qint32> &Distances() const { return distances_; }
    // Estimates: the great circle between the points times 1.3, rounded
    // (halves to even); a leg with a point that has no coordinates is 0.
    void DefineDistances();
    // The distance page's reply "savedistance": the road length in metres of
    // each leg in order, joined by ",". A value that is no whole number of 0
    // or more keeps that leg's estimate, legs without a value keep theirs and
    // values past the last leg mean nothing. False, nothing changed, for a
    // reply containing "leeg" in any case.
    bool TakeRoadDistances(const QString &reply);

    // The metres of a part: the legs into its points, so the leg from the
    // previous part's last point counts for the part it enters.
    qint64 PartMetres(int part) const;
    // The distance label: "± " number " " unit, the number rounded (halves to
    // even) in miles or km.
    QString DisplayDistance(int part, bool miles, const QString &unit) const;

    // What the split command receives: one text a part (its point lines
    // joined by CR LF) and each part's number of points.
    QStringList PartTexts() const;
    QList<int> PartCounts() const;

    // The frmContent_1 text of the distance page: the settings line (Options
    // MWalk, MAvoidHighways, MAvoidTollRoads, each closed by "|"), then a
    // "lat|lng|" line a point and a last line "_____", lines joined by CR LF.
    QString DistancePageText() const;

private:
    void Normalise(int part);
    QList<TSplitRow> all_;
    QList<TSplitPart> parts_;
    std::vector<qint32> distances_;
    int maximum_;
};
