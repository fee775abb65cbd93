#pragma once
// Route files of three navigation programs, through the frame of the further
// formats (FormatFrame.h): Marco Polo routes (".bcr", read only), Medion tours
// (".xml") and CoPilot trips (".trp").
//
// Marco Polo route, as read: an INI-like text with the sections "[CLIENT]",
// "[COORDINATES]" and "[DESCRIPTION]" (names in any case). Each line of the
// first coordinates section is "KEY=x,y" in whole metres of the spherical
// Mercator projection; the line "KEY=name" of the description section (the
// key's case as written) names the point.
//
// Medion tour, as written (CR LF, UTF-8 with a byte-order mark, which the
// declaration names):
//     <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//     <tour>
//     <options VehicleSpeedNonMotorway="27" ... TollRoad="1" ... MotorWays="1" .../>
//     <dest Longitude="x" Latitude="y" Country="0" City="name"/>     (one a point)
//     </tour>
// x and y are whole Mercator metres. TollRoad and MotorWays are "0" when the
// settings Options/MAvoidTollRoads and Options/MAvoidHighways are 1. Read as
// well: "<destination>" elements with the attributes city name, latitude and
// longitude in this order, in decimal degrees.
//
// CoPilot trip, as written (UTF-16 little-endian with a byte-order mark, CR LF,
// an empty line after each block):
//     Data Version:2.14.6.1 / Start Trip=<first name> / Creator=<author> /
//     TollClosed=0 / End Trip
//     per point n from 0: Start Stop=Stop n / Longitude=<lon>0 / Latitude=<lat>0 /
//     Address=<name> / City= / Show=<1 or 0> / Sequence=n / End Stop
//     and: Start StopOpt=Stop n / Loaded=1 / End StopOpt
// Coordinates are millionths of a degree (the point line's value and a "0").
// Show is 1 for the first and the last point and for destinations.

#include <QString>

class TFormMaps;
class TListView;
struct FormatFrame;

// A Marco Polo route; M21 without its three sections. A key the description
// section lacks names its point itself; a line whose coordinates are not
// whole numbers gives no point (a value without "," is the point 0,0). The
// last point becomes a destination.
bool ImportBCR(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);
// A Medion tour in either grammar; M21 without the declaration, "<tour>",
// "</tour>" or a destination element. The last point becomes a destination.
bool ImportXML(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);
// A CoPilot trip; M21 without "Data Version:". With a document window its
// "Creator=" becomes the document's author. Stops shown on the map (Show=1)
// after the first are destinations; an unnamed stop is named by its city or
// "Waypoint"; a stop without whole-number coordinates is no point. The last
// point becomes a destination.
bool ImportTRP(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);

// Writers of the document doc (none without one): true when the whole file was written.
bool SaveXML(const FormatFrame &frame, const TFormMaps *doc, const QString &Naam);
// NieuwBestand: Save as (true) or Save; it chooses the author as the
// itinerary writer does.
bool SaveTRP(const FormatFrame &frame, TFormMaps *doc, const QString &Naam, bool NieuwBestand);
