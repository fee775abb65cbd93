#pragma once
// The booking site's pages of a hotel clicked on the map, and the web map's
// directions of a route.
//
// A hotel's page is guessed from its name: the name is folded (lower case,
// accents dropped, an apostrophe written "-39-") and tried in a fixed order
// of page names, each asked of the site; the first that answers with status
// 200 is opened, else a search around the hotel's position. A page name goes
// into the address as one path segment: every character but letters, digits
// and "-" is percent-encoded, so no name can reach another page or query.

#include <QString>
#include <QStringList>

#include <functional>

class TListView;

// The name in lower case with the letters folded: ä á à â ã → a, ë é è ê → e,
// ï í ì î → i, ö ó ò ô õ → o, ü ú ù û → u, "'" → "-39-".
QString FoldHotelName(const QString &name);

// A page name ("the-hotel") as the path segment of its address
// ("the-hotel.html").
QString HotelPageSegment(const QString &pageName);

// What the search for a hotel's page asks of its caller.
struct HotelPageProbe
{
    // True when the address answers with status 200.
    std::function<bool(const QString &address)> pageExists;
    // True when the search must stop (time up or cancelled): the search
    // around the position follows.
    std::function<bool()> stop;
};

// The address of the hotel's page ("?aid=" not yet added) under base (the
// site's hotel pages, with the country folder when known), or empty when
// the search around the position is to open instead.
QString FindHotelPage(const QString &base, const QString &name, const HotelPageProbe &probe);

// The query of a search around a position: "?aid=" + partner id +
// "&latitude=…&longitude=…&radius=10&order=distance"; empty when the
// position is no pair of numbers.
QString HotelSearchQuery(const QString &partnerId, const QString &position);

// The address BoekHotel opens for an empty address: the booking site's
// search-results page (on the host of the hotel pages' base) followed by the
// query.
QString HotelSearchAddress(const QString &hotelPagesBase, const QString &query);

// The web map's directions of the first 10 points of a point list: start,
// destination and at most 8 "+to:" points; "&dirflg=h" when avoidHighways.
QString WebMapDirectionsAddress(const TListView &points, bool avoidHighways, const QString &language);
