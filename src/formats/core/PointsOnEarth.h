#pragma once
// Points off the earth in the files the readers read. Every reader asks the
// one check of each point it reads and leaves out a point off the earth, so
// that no writer ever gets one: a file format holds only latitudes within
// 90 degrees and longitudes within 180 (GPI and Mercator metres cannot even
// express others, CSV and GPI readers would stop at them). The readers of
// this folder ask it here; the further formats ask the route-files service
// (ServicesRouteFiles::PointOnEarth), which answers with it.

#include <QString>
#include <QStringView>

struct FormVexaState;

// False for a point off the earth (IsOffTheEarth: a latitude beyond 90
// degrees or a longitude beyond 180, or no finite number; coordinates in
// 1/100000 degree as the point line holds them); such a point is counted in
// FormVexa.PointsOffTheEarth for the file being read.
bool PointOnEarth(FormVexaState &FormVexa, QStringView lat, QStringView lon);

// The readings of files, nested: the outermost sets the count to 0 when it
// begins and, when it ends with points left out, tells once how many
// (ShowPointsOffTheEarth) for the file it began with.
class PointsOffTheEarthReadings
{
public:
    explicit PointsOffTheEarthReadings(FormVexaState &FormVexa) : FormVexa_(FormVexa) {}
    void Begins(const QString &file);
    void Ends();
    // The file the outermost reading began with; empty when none runs.
    const QString &file() const { return file_; }

private:
    FormVexaState &FormVexa_;
    int depth_ = 0;
    QString file_;
};
