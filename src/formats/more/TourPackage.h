#pragma once
// The delivery package of a motorcycle navigator tour: the XML inside the
// tour archive (TourArchive.h). It is UTF-8 without a byte-order mark, the
// whole document on one line, every element written as start tag, content
// and end tag (an empty one never self-closed), attributes in a fixed order
// with one blank before each; the navigators read it so.
//
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//   <DeliveryPackage xmlns=… CreationTime="2026-12-15T00:00:00.000+01:00" …>
//     <Origin>Vexa</Origin>                   (own tours only)
//     <GuidedTour use="MOTORCAR" access="EVERYDAY">
//       <Id>…</Id><TripType>6</TripType><Countries>…</Countries>
//       <Names>…title…</Names><Length Unit="km"></Length><Duration Unit="h"></Duration>
//       <Descriptions>…title…</Descriptions>
//       <Pictures><Picture><Reference>./route.png</Reference>…</Picture></Pictures>
//       <EntryPoints><EntryPoint Route="1">1</EntryPoint>…</EntryPoints>
//       <Routes><Route><Destination>n-1</Destination>
//         <WayPoint><Id>1</Id><Locations><Location><Address>…<StreetName>…</StreetName>…</Address>
//           <GeoPosition><Latitude>50.12345</Latitude><Longitude>…</Longitude></GeoPosition>
//         </Location></Locations><Importance>always|optional</Importance></WayPoint>…
//         <Criteria>0..3</Criteria></Route></Routes>
//     </GuidedTour>
//   </DeliveryPackage>
//
// Names: "&" is written as "+" (the navigators show "+", and tours of other
// programs rely on it), "<" and ">" as "&lt;" and "&gt;", so a name can never
// break the document; a reader decodes the five standard entities.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The namespace of the tour format as written.
inline constexpr char kTourNamespace[] = "urn:vexa:tour:delivery-package:1";

// One point of a tour as written: point-line coordinates (1/100000 degree)
// and the name as it stands in the document.
struct TourPoint
{
    QString lon;
    QString lat;
    QString name;
    int type = 0;
};

struct TourWriting
{
    QString title;       // the archive's file name less ".tar.gz"
    QString pictureName; // the picture's file name
    // Own tours (the origin marker): every point an entry point, "always".
    bool own = false;
    int criteria = 0;   // 0 avoid nothing, 1 toll roads, 2 highways, 3 both
    QString id;         // TourId
    QDate creationDay;  // the local day of writing
    // The tour's country: its three-letter code and its German name (the
    // package names it in German, "Language_Code" "DEU").
    QString countryCode = QStringLiteral("DEU");
    QString countryName = QStringLiteral("Deutschland");
};

// The three-letter code and German name of the country with the two-letter
// code (any letter case) for the countries of Europe and around it;
// false for any other code.
bool TourCountryOf(const QString &twoLetterCode, QString *code, QString *name);

// The tour id for the local time: the seconds since 1970-01-01 00:00 of the
// local clock, followed by three digits 0 to 8 drawn by a generator seeded
// from that time.
QString TourId(const QDateTime &localNow);

// Whether the point starts a part of the tour: every point of an own tour;
// otherwise the first, the last and each destination (base kind 2, 3, 7 or 8).
bool IsTourEntryPoint(const TourWriting &tour, const TourPoint &point, int index, int count);

// The whole delivery package on one line.
QString DeliveryPackageText(const TourWriting &tour, const QList<TourPoint> &points);

// One point as read: its name (the street name, else the id, as it stands:
// CleanImportName decodes it), decimal-degree coordinates and importance.
struct TourPointRead
{
    QString name;
    QString latitude;
    QString longitude;
    QString importance;
};

// The points of the first "Routes" element, in order; *own whether the text
// carries the origin marker "<Origin>Vexa</Origin>" (any letter case). The
// text is walked once, so long tours read in linear time.
QList<TourPointRead> ReadTourPoints(const QString &text, bool *own);

// The text is a delivery package by its start ("<?xml version=" within its
// first ten characters) or because it holds a "<DeliveryPackage" element.
bool LooksLikeDeliveryPackage(const QString &text);
bool HoldsDeliveryPackage(const QString &text);
