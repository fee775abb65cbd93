/*
 * Counts the points a reading leaves out, in one counter that the outermost of nested readings
 * clears at its start and reports at its end.
 */
#include "PointsOnEarth.h"

#include "FileMessages.h"

#include "FormVexaState.h"

#include "Coordinates.h"

#include <utility>

bool PointOnEarth(FormVexaState &FormVexa, QStringView lat, QStringView lon)
{
    if (!IsOffTheEarth(lat, lon))
        return true;
    ++FormVexa.PointsOffTheEarth;
    return false;
}

void PointsOffTheEarthReadings::Begins(const QString &file)
{
    if (depth_++ > 0)
        return;
    FormVexa_.PointsOffTheEarth = 0;
    file_ = file;
}

void PointsOffTheEarthReadings::Ends()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    const int count = FormVexa_.PointsOffTheEarth;
    FormVexa_.PointsOffTheEarth = 0;
    // Name and count are reset before the message shows, so neither is left over.
    const QString file = std::exchange(file_, QString());
    if (count > 0)
        ShowPointsOffTheEarth(file, count);
}
