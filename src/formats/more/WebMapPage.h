#pragma once
// Positions read from a web-map page and from a web-map direction link.
//
// A map page of the web-map site lists its places in one of a few page
// forms, each found by its search text in the lower-cased page:
//
//   "glatlng("               coordinate calls   glatlng(52.1, 4.3), 'name'
//   "{line:{id:'route"       route lines        ... points:'<encoded line>'
//   "polylines:[{id:'route"  route lines        (the same, another layout)
//   "google.maps.latlng("    coordinate calls   google.maps.latlng(52.1,4.3), "name"
//   ",lat:"                  (counts as a form only; no reading of its own)
//   "latlng:{"               position records   {name:"x",latlng:{lat:52.1,lng:4.3}}
//   "laddr:" + '"'           address records    laddr:"name@52.1,4.3"
//   "markers:[{"             markers            {id:"ddw0",latlng:{lat:..,lng:..},sxti:"name"}
//
// ReadWebMapPage tries them in a fixed order on one working text that each
// form cuts from the front as it reads (kept as a place in the text, never
// copied), so a form tried later continues where an earlier one stopped; it
// stops at the first that gives points. Encoded route lines are taken from
// the page as downloaded, since their letter case is part of their code. A page holding none of them is read
// through its link when that is a direction link ("/maps/dir/"): its path
// segments name the places as "lat,lon" (a segment beginning with "@" is the
// map centre), or its "/data=" block holds them as "!1d<lon>!2d<lat>" pairs.
//
// Coordinates become point-line integers (1/100000 degree) through
// Google2TomTomChecked. A position is left out when it is 0 (or no number) in
// either coordinate, or lies outside the earth's range where the form asks
// for that (elsewhere the reader's one check leaves it out and counts it);
// a position whose two integer texts differ from an earlier point's only in
// their last digit is the same place and is left out as well.
//
// Nothing here downloads, shows a window or touches a document: encoded
// route lines are decoded and the route-line question is answered by the
// caller's hooks, so the parser can be fed any page text (tests, fuzzing,
// other services that read web-map links).

#include <QList>
#include <QString>

#include <functional>

// One position as it goes into a point line.
struct WebMapPoint
{
    QString lon, lat; // 1/100000 degree, as Google2TomTomChecked gives them
    QString name;
    int type = 0; // 0 waypoint, 2 destination
};

struct WebMapPageHooks
{
    // One encoded route line (the web map's polyline encoding) as a track
    // text: "(lat, lon)" items joined by ","; empty when it cannot be decoded.
    std::function<QString(const QString &encoded)> decodeRouteLine;
    // Asked when a page holds route lines and other positions as well: true
    // reads the route lines, false the other positions.
    std::function<bool()> readRouteLines;
    // Runs before each pass over a record (the caller lets its events run).
    std::function<void()> pass;
};

struct WebMapPageResult
{
    // A page form was found, or the link is a direction link; false means the
    // page holds nothing this reader knows.
    bool recognised = false;
    // One of the forms produced points (the import counts as done).
    bool done = false;
    // The points are the decoded positions of route lines, in their order,
    // named by the point word and their number: the caller thins them.
    bool routeLines = false;
    QList<WebMapPoint> points;
};

// Reads the page. `page` is the downloaded page text (lower-cased here, so
// the names read are lower case), `plainLink` the link it came from, as the
// user's file holds it without a trailing "&output=kml", `pointWord` the
// stem of the names made up ("WayPoint" → "WayPoint 1", "WayPoint 2" …).
// Every hook may be empty: route lines then decode to nothing, the question
// reads the route lines.
WebMapPageResult ReadWebMapPage(const QString &page, const QString &plainLink, const QString &pointWord,
                                const WebMapPageHooks &hooks = {});

// The positions of a direction link alone ("/maps/dir/" in any case); no
// points for any other link. The last point is a destination.
QList<WebMapPoint> ReadDirectionLink(const QString &link, const QString &pointWord);

// The link of a KML text: what stands between its "<href>" and "</href>"
// (any case), the link's own case kept; empty without one.
QString WebMapLinkOfKml(const QString &kml);
// The link less a trailing "&output=kml" (any case).
QString PlainWebMapLink(const QString &link);
// The address to download: the link with its XML entities decoded and line
// breaks made blanks, less a trailing "&output=kml".
QString FetchWebMapLink(const QString &link);
