#pragma once
// Reading the cloud account companion's replies: fixed markers searched in
// the text the companion printed, and the values between them. Every reader
// takes any text (the reply is outside input) and gives the empty answer
// where its markers are missing.

#include <QString>
#include <QStringList>

namespace CompanionReply {

// The reply markers; the double quotes belong to them.
inline const QString kSuccess = QStringLiteral("\"success\":true");
inline const QString kPoiList = QStringLiteral("\"pois\":[");
inline const QString kTrackList = QStringLiteral("\"tracks\":[");
inline const QString kFavourites = QStringLiteral("\"favorites\":[");
inline const QString kNoFavourites = QStringLiteral("\"favorites\":[]");
inline const QString kRoute = QStringLiteral("\"route\":[");
inline const QString kNoRoute = QStringLiteral("\"route\":[]");
inline const QString kAddress = QStringLiteral("\"url\":");
inline const QString kPointSeparator = QStringLiteral("\",\"");

// The reply, lower-cased, holds the success marker.
bool HasSuccess(const QString &reply);

// What an account check's reply says, tested in this order: the login was
// refused; the companion could not reach the cloud; success; anything else.
enum class Verdict { BadCredentials, NoConnection, Passed, Failed };
struct CheckReading
{
    Verdict verdict = Verdict::Failed;
    // The part of the reply the failure message shows: the whole reply for
    // NoConnection; from the first "exception" on (else the whole reply) for
    // Failed; empty otherwise.
    QString reason;
};
CheckReading ReadCheck(const QString &reply);

// An item list (POI sets, tracks): ":::" then name "***" identifier ":::"
// for each item after the list marker (exact case); empty without the marker
// or without items.
QString ItemList(const QString &reply, const QString &listMarker);

// The favourites list: ":::" then name "***" identifier "***" latitude "***"
// longitude ":::" (decimal degrees), or only name ":::" with namesOnly.
QString FavouritesList(const QString &reply, bool namesOnly);

// Home or work: name "|" latitude "|" longitude "|"; empty when none.
QString Place(const QString &reply);

// The active route of a retrieve-route reply that holds the success marker:
// latitude "," longitude ";" a point; empty when the route is empty.
QString ActiveRoute(const QString &reply);

// The points of a downloaded route in the integer form of point lines
// (1/100000 degree): longitude, latitude a pair. A pair whose values are no
// whole numbers is left out, so no reply text reaches a written file.
QList<QPair<QString, QString>> RoutePoints(const QString &reply);

// The download address of a download-poi reply, when it is one the program
// may fetch: https with a host (plain http only on the loopback). Empty
// otherwise, also for "null".
QString DownloadAddress(const QString &reply);

// The account's error text when a route exceeds its point limit; empty
// otherwise.
QString RouteLimitError(const QString &reply);

// The identifier listed for name in an item list (":::" name "***" id
// ":::"); empty when the name is not listed. Exact case.
QString IdentifierOf(const QString &itemList, const QString &name);

// The identifier of a favourite in the favourites list, the name compared
// without regard to case; empty when not listed.
QString FavouriteIdentifierOf(const QString &favouritesList, const QString &name);

// A coordinate of a reply (millionths of a degree) as decimal degrees with
// five decimals: its last character cut, then the integer form's rule.
QString IncomingCoordinate(const QString &millionths);

// A decimal-degree coordinate in millionths for the companion's command line.
QString OutgoingCoordinate(const QString &degrees);

} // namespace CompanionReply
