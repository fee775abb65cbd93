/*
 * Supplies the fallback for pages without their own windows: each command only reports its feature
 * as not available.
 */
#include "OptionsPages.h"

#include "ServiceCalls.h"

OptionsPages::~OptionsPages() = default;

void OptionsPages::RepairGoogleEarth(Services &)
{
    ReportFeatureNotAvailable(QStringLiteral("Repairing the Google Earth installation"));
}

void OptionsPages::ShowGarminLimits(TFormOptions &)
{
    ReportFeatureNotAvailable(QStringLiteral("Garmin waypoint limits"));
}
