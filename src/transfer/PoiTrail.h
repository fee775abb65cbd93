#pragma once
// A route's road track as a trail of points of interest: the track's points
// thinned and filled to lie about 50 to 100 m apart, spread over five POI
// files with an icon each in the user's trail colour, plus one file with the
// route's start and end. Pure functions; the command that puts the files on
// a navigator is PoiTrailCommand.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of the working list: latitude and longitude in whole 1/100000
// degree, as the TomTom POI files hold them.
struct TrailPoint
{
    qint32 lat = 0;
    qint32 lon = 0;
    bool operator==(const TrailPoint &) const = default;
};

// How close entries may lie before the thinning drops one, and how far
// apart they may lie before the filling halves the gap (metres).
inline constexpr int kTrailThinMetres = 50;
inline constexpr int kTrailFillMetres = 100;
// The filling stops adding entries at this many: a track that jumps across
// the globe would otherwise ask for millions of them.
inline constexpr qsizetype kTrailMaxPoints = 1000000;

// The points of a track text "(lat, lon),(lat, lon)…" whose legs may be
// joined by "_"; a piece that is not two decimal coordinates is passed over.
QList<TrailPoint> TrailTrackPoints(const QString &track);

// The entry of a decimal-degree latitude and longitude (decimals beyond the
// fifth cut off, as the POI files hold them).
TrailPoint TrailPointOf(const QString &lat, const QString &lon);

// The distance between two entries in whole metres, the same as
// GetDistanceBetween gives for their decimal-degree texts.
qint32 TrailDistance(const TrailPoint &a, const TrailPoint &b);

// The midpoint on the integer coordinates, each half of the difference cut
// toward zero.
TrailPoint TrailMidpoint(const TrailPoint &a, const TrailPoint &b);

// Thinning: walking from the first entry, the next entry is dropped while it
// lies less than 50 m from the last one kept. The last entry is never
// measured and always stays, as does the first. Lists of fewer than three
// entries come back unchanged. One pass into a new list.
QList<TrailPoint> ThinTrail(const QList<TrailPoint> &points);

// Filling: every gap longer than 100 m is halved, and its halves again,
// until each piece is at most 100 m. The walk stops on reaching the entry
// before the last, so the last gap stays as it is, unless the list holds
// only two entries (then the walk stops on reaching the piece that ends in
// the last entry). Lists of fewer than two entries come back unchanged; once
// the list holds kTrailMaxPoints entries no gap is filled any more. One pass
// into a new list.
QList<TrailPoint> FillTrail(const QList<TrailPoint> &points);

// One type-2 record of a TomTom POI file for the entry with the name given
// (escaped with ConvertToTTNaming first).
QByteArray TrailPoiRecord(const TrailPoint &point, const QString &name);

// The records of trail file n (1 to 5): the 1-based points n, n+5, n+10, …
// all named name.
QByteArray TrailFileRecords(const QList<TrailPoint> &points, int n, const QString &name);

// The staging names of a trail for the document's name: the five trail
// files, their five icons, the start-and-end file, its icon and the POI
// file of the whole route ("-VexaRoute-0.bmp"), in the order a network
// navigator takes them in one upload.
QStringList TrailStagingNames(const QString &name);
// The same names in the order they are copied one by one to a drive or a
// handheld: trail file n then its icon for n = 1 to 5, then the
// start-and-end file, the route's POI file and the start-and-end icon.
QStringList TrailCopyOrder(const QString &name);

// The trail icons as the main window holds them: 22 x 22 pictures on white,
// number 1 to 5 for the trail files (recoloured before each copy) and 0 for
// the start-and-end file (used as it stands).
QImage TrailIcon(int number);

// The picture with every pixel that is not pure white painted in the colour.
QImage RecolouredTrailIcon(const QImage &picture, const QColor &colour);

// The lower-case web colour ("#rrggbb") stored for a chosen colour. Pure
// white would vanish on the icons' white background and becomes "#fafafa";
// pure red becomes "#f00000".
QString TrailColourText(const QColor &colour);
