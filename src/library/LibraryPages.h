#pragma once
// The texts behind the library's browser pages and its preview, without a
// window: the routes page's address, the downloads a page may hand over,
// the thinning of long tracks for the preview map and the preview page's
// data, the country of a lookup's place text, and the route description cut
// from the website's country page.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// --- Routes page ------------------------------------------------------------

// The routes page for the language (GMLang): "vexa_nl.php" for "nl" and
// "fy", "vexa_de.php" for "de", else "vexa_en.php", below base + "routes/";
// a route name to show follows after "#".
QString RoutesPageAddress(const QString &base, const QString &language, const QString &routeName);

// --- Downloads started on a page --------------------------------------------

// The address a download of the page is fetched from, or empty when the
// library does not take it: an address with "/get_file.php?" becomes the
// address up to the "/" before it followed by the suggested name; only
// route and POI files (".itn .ov2 .vxr .vxp .gpx .gdb .gpi .csv") are taken.
QString TakenOverDownload(const QString &address, const QString &suggestedName);
// The local file name of a taken-over address: its last part, percent
// escapes decoded, made a valid file name; empty for names that cannot be
// one ("", ".", "..").
QString DownloadFileName(const QString &address);

// Where a panel of the given size goes at the pointer (both in the page
// area's coordinates): moved up and left as far as needed to stay inside
// the area, never beyond its top left corner.
QPoint PlaceDownloadPanel(QPoint pointer, QSize panel, QSize area);

// --- Preview map ------------------------------------------------------------

// The most points the preview shows of a file with n points over km whole
// kilometres: km when 10 < km < n (at most 1000); 0 when the file is shown
// as it is.
int PreviewMaximum(qint64 km, int n);
// Thins the point lines to about maximum points: the first and the last
// point stay, the others are taken at an even step. Gives true when a pass
// had to stop early (the program beeps then).
bool ThinPreviewPoints(QStringList &lines, int maximum);
// The whole kilometres along the point lines (great-circle legs).
qint64 PreviewKilometres(const QStringList &lines);
// The preview page's form "frmContent_1": "_____" CRLF, per point latitude,
// longitude, name and type each closed by "|" and CRLF, then "_____".
QString PreviewPageData(const QStringList &lines);

// --- Country and description ------------------------------------------------

// The country in a lookup's place text: its last comma-separated part,
// trimmed; "fout" (no place) and an empty answer give unknown.
QString CountryFromPlace(const QString &place, const QString &unknown);
// The website's page name of a country: lower case, with "czech republic",
// "great britain" and "united states" as "czech", "britain" and "usa".
QString GetThisCountry(const QString &country);
// The description of the route in the website's country page: after the
// route's name (or its "%20" form), the line after "region:", up to "</td",
// trimmed. Empty when the name or a marker is missing.
QString ExtractDescription(const QString &page, const QString &routeName);
// The page "description.html" shows.
QString DescriptionHtml(const QString &description);
