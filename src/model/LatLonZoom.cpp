/*
 * Cuts the reply by position and separators alone; whether the parts are numbers is not checked.
 */
#include "LatLonZoom.h"

bool ParseLatLonZoom(const QString &reply, TMapView *view)
{
    *view = TMapView();
    if (reply.isEmpty())
        return false;
    const QString rest = reply.mid(5);
    const qsizetype split = rest.indexOf(u'_');
    if (split < 0)
        return true;
    const QString place = rest.left(split);
    const QString latLon = place.size() < 2 ? QString() : place.mid(1, place.size() - 2);
    const qsizetype comma = latLon.indexOf(u',');
    if (comma < 0)
        return true;
    const QString zoom = rest.mid(split + 1);
    view->lat = latLon.left(comma).trimmed();
    view->lon = latLon.mid(comma + 1).trimmed();
    // chopped must not be asked for more characters than there are, so an empty zoom passes
    // through unchanged.
    view->zoom = zoom.isEmpty() ? zoom : zoom.chopped(1);
    return true;
}
