#pragma once
// Tourist-information sets: a trip packed as one zip archive "<set>.tiz" in
// "tim/" of the product website, holding itineraries (".itn"), POI files
// (".ov2" with their icons and sounds) and the marker "<set>.tim" that names
// the set's files. A set is unpacked into its own staging folder
// "TIMtmp/<set>/" of the data folder (only entries with plain names), from
// where it goes to the navigator or into a preview. On the navigator the
// marker lies in the map folder and lists, one a line, the files of the set:
// ".itn" files in the itinerary folder, the others in the map folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sets the tourist-information window offers.
QStringList TouristInfoSetsOnOffer();

// Whether a set's name can name its archive and staging folder.
bool IsUsableTouristInfoSet(const QString &set);

// PadDocCaption + "TIMtmp/<set>.tiz" and "TIMtmp/<set>/".
QString TouristInfoArchive(const QString &set);
QString TouristInfoStaging(const QString &set);
// The set's address under the website base (ending in "/").
QString TouristInfoAddress(const QString &websiteBase, const QString &set);

// Unpacks every entry of the archive with a plain file name into folder
// (made when missing), in archive order; the paths written. Entries with
// folders, ".." or absolute names, links and damaged entries are passed over;
// an archive past the bounds of its kind (OverlayArchiveKind::TouristInfo)
// writes nothing.
QStringList ExtractTouristInfoSet(const QString &archive, const QString &folder);

// The file names a marker lists: each line trimmed; blank lines and names
// that are no plain file names (a folder, "..", an absolute path) left out.
QStringList ParseTouristInfoMarker(const QByteArray &bytes);
// A marker larger than this is no marker.
inline constexpr qint64 kTouristInfoMarkerLimit = 1024 * 1024;

// The new warning record (without distance and end) of a set's POI file:
// 02 0A and the category id of its name without accents, blanks as "_".
QByteArray TouristInfoWarning(const QString &poiFileName);
