#include "OptionsPages.h"

#include "ServiceCalls.h"
#include "Settings.h"

OptionsPages::~OptionsPages() = default;

void OptionsPages::StoreMapChoice(const QString &, const QString &map)
{
    if (!map.isEmpty())
        WriteMyProfileString(QStringLiteral("Map"), QStringLiteral("MapName"), map);
}

void OptionsPages::RepairGoogleEarth()
{
    ReportFeatureNotAvailable(QStringLiteral("Repairing the Google Earth installation"));
}

void OptionsPages::ShowGarminLimits(QWidget *)
{
    ReportFeatureNotAvailable(QStringLiteral("Garmin waypoint limits"));
}
