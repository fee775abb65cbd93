#pragma once
// Warning sounds of an own route file on a TomTom navigator (a drive "COM"
// or the Windows CE handheld "PDA"). Each waypoint with a sound becomes a POI
// category of its own in the current map's folder: <name>.ov2 (the one
// point), <name>.bmp (the warning icon), <name>.ogg (the sound) and a warning
// record in the map's "MapSettings.cfg" (MapSettings.h). Beside the itinerary
// the navigator keeps "<itinerary>.vxf", the whole route as an own route
// file, and "<itinerary>.vxs", one line a category ("\<map>\<name>" on a
// drive, the full folder and name on the handheld), through which the next
// installation and the delete window undo this one.

#include <QByteArray>
#include <QString>

struct FormVexaState;
class TFormMaps;
class Services;

// The category name of a waypoint: its display name without the position
// number (the text up to its first blank) when numbering is on, made a valid
// file name, accents folded and blanks made "_".
QString SoundCategoryName(const QString &displayName, bool numbering);

// The one-record POI file of a point line: a type-2 record with the point's
// position and its name (without the position number when numbering is on)
// in the TomTom naming, one Windows-1252 byte a character.
QByteArray OneRecordOV2(const QString &pointLine, bool numbering);

// The warning icon of the sound categories, 22 by 22 pixels, as a bitmap file.
QByteArray SoundWarningIconBitmap();

class RouteSounds
{
public:
    // defaultSound: the installed "default.ogg" (empty when there is none).
    RouteSounds(FormVexaState &state, Services &services, QString defaultSound);

    // Installs the sounds of the current own route file beside an itinerary
    // that was just copied: deviceType "COM" (a drive) or "PDA", fileType
    // "ITN"; routeCopy is the itinerary's path on the navigator. Anything
    // else (another document, a GPX copy, another device) does nothing.
    // False when a file on the navigator could not be written; the
    // navigator's settings file is then either the old one or the new one.
    bool AddSounds(const QString &deviceType, const QString &fileType, const QString &routeOriginal,
                   const QString &routeCopy, bool newFile);
    // Undoes an installation through its list file (".vxs", or the ".dud"
    // of a trip set): the categories' files and warning records, the route
    // copy (".vxf", unless SpareVXR is 1 or it is the open document), and
    // the list file. A line that names no plain file in a map folder of
    // that navigator is refused.
    void DeleteAdditionalFiles(const QString &deviceType, const QString &infoFile);

    // The entry sndName of the document's own route file, extracted into
    // "TomTom/Sounds/" of the data folder as fileName; empty when the
    // document (nullptr) or the entry is missing.
    QString PrepareSoundFromZIP(const TFormMaps *document, const QString &sndName, const QString &fileName);
    // OneRecordOV2 of the line written to "TomTom/Sounds/" of the data folder
    // as fileName; its path, empty when it could not be written.
    QString PrepareOV2(const QString &pointLine, const QString &fileName);

private:
    bool Numbering() const;

    FormVexaState &state_;
    Services &services_;
    QString defaultSound_;
};
