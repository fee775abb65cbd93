/*
 * Builds the XML in memory from pairs of name and importance, as a single route with one WayPoint
 * element for each pair, in the order given.
 */
#pragma once
// Another program's motorcycle tour for the tests: its delivery package.

#include <QByteArray>
#include <QList>

#include <utility>

// A foreign tour's delivery package: points named and marked as given.
inline QByteArray ForeignPackage(const QList<std::pair<const char *, const char *>> &points)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DeliveryPackage xmlns=\"x\">\n"
                     " <GuidedTour><Routes><Route><Destination>9</Destination>\n";
    int i = 0;
    for (const auto &[name, importance] : points) {
        ++i;
        // The counter is both the Id and the decimals of the latitude: the third point gets Id 3
        // and 48.3. The tenth would get 48.10, the same place as the first. Name and importance go
        // in unescaped, so markup characters must arrive already escaped.
        xml += "  <WayPoint><Id>" + QByteArray::number(i) +
               "</Id><Locations><Location><Address>"
               "<ParsedAddress><ParsedStreetAddress><ParsedStreetName><StreetName>" +
               QByteArray(name) +
               "</StreetName></ParsedStreetName></ParsedStreetAddress></ParsedAddress></Address>"
               "<GeoPosition><Latitude>48." +
               QByteArray::number(i) +
               "</Latitude><Longitude>11.5</Longitude></GeoPosition></Location>"
               "</Locations><Importance>" +
               importance + "</Importance></WayPoint>\n";
    }
    return xml + " <Criteria>0</Criteria></Route></Routes></GuidedTour></DeliveryPackage>\n";
}
