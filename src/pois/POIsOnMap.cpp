#include "POIsOnMap.h"

#include "Services.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"

#include "OverlayFiles.h"
#include "SafeFile.h"
#include "Settings.h"
#include "SettingsSections.h"
#include "TextFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <utility>

namespace {

const QStringList kPoiOnMapEndings{QStringLiteral(".vxp"), QStringLiteral(".ov2"), QStringLiteral(".gpi")};

QString PoiSourceSection(const QString &name)
{
    return QStringLiteral("POIsOnMap\\") + name;
}

// The icon beside the POI file: "<stem>.bmp", else "<stem>_x2.bmp".
QImage PoiIconBeside(const QString &poiFile)
{
    const QString stem = poiFile.left(poiFile.size() - 4);
    for (const char *suffix : {".bmp", "_x2.bmp"}) {
        const QString icon = stem + QLatin1String(suffix);
        if (QFileInfo(icon).isFile())
            return ReadPoiBitmap(icon);
    }
    return {};
}

// The icon as the maps take it: 22 by 22 pixels, 24 bits a pixel.
QByteArray PoiOverlayIconBytes(const QImage &picture)
{
    const QImage icon =
        PoiIcon24Bit(picture)
            .scaled(kPoiOverlayIconSize, kPoiOverlayIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "BMP"))
        return {};
    return bytes;
}

// The overlay points of the point lines one by one: a POI file may hold many
// thousand, so none is kept beyond its line. The fields of a point line
// ("lon|lat|name|type|", as ReadPointLine reads them) are taken in place;
// lines without two numbers and a name are passed over.
class PoiOverlayOfPoints
{
public:
    PoiOverlayOfPoints(const QStringList &points, const QStringList &names) : points_(points), names_(names) {}

    bool operator()(PoiOverlayEntry *poi)
    {
        while (row_ < points_.size()) {
            const qsizetype row = row_++;
            const QString &line = points_[row];
            const qsizetype lonEnd = line.indexOf(u'|');
            const qsizetype latEnd = lonEnd < 0 ? -1 : line.indexOf(u'|', lonEnd + 1);
            const qsizetype nameEnd = latEnd < 0 ? -1 : line.indexOf(u'|', latEnd + 1);
            if (nameEnd < 0)
                continue;
            const QStringView view(line);
            bool lonOk = false, latOk = false;
            poi->lngE5 = view.left(lonEnd).trimmed().toInt(&lonOk);
            poi->latE5 = view.mid(lonEnd + 1, latEnd - lonEnd - 1).trimmed().toInt(&latOk);
            if (!lonOk || !latOk)
                continue;
            // The name field is mostly the display name as it stands: then
            // that text is shared rather than copied.
            const QStringView field = view.sliced(latEnd + 1, nameEnd - latEnd - 1);
            poi->name = row < names_.size() && names_[row] == field ? names_[row] : field.toString();
            return true;
        }
        return false;
    }

private:
    const QStringList &points_;
    const QStringList &names_;
    qsizetype row_ = 0;
};

// Replaces the folder by the staged one; false (and the old folder kept)
// when the staged one cannot take its place.
bool SwapPoiFolder(const QString &staged, const QString &folder)
{
    // The old folder steps aside under a name no overlay can have.
    QString old;
    {
        QTemporaryDir aside(QFileInfo(folder).path() + QStringLiteral("/.old-XXXXXX"));
        if (!aside.isValid())
            return false;
        old = aside.path();
    }
    const bool hadOld = QFileInfo::exists(folder) || QFileInfo(folder).isSymLink();
    if (hadOld && !QDir().rename(folder, old))
        return false;
    if (!QDir().rename(staged, folder)) {
        if (hadOld)
            QDir().rename(old, folder);
        return false;
    }
    if (QFileInfo(old).isSymLink())
        QFile::remove(old);
    else
        QDir(old).removeRecursively();
    return true;
}

} // namespace

QString ReadPoiFileForMaps(FormVexaState &state, Services &services, const QString &poiFile,
                           QStringList *names, QStringList *points, bool addToList, bool touristInformation)
{
    const QString name = PoiOverlayName(poiFile);
    const QString ending = poiFile.right(4).toLower();
    if (!IsUsableOverlayName(name) || !kPoiOnMapEndings.contains(ending))
        return {};
    // A user's file gets the same check as File > Open, before it is copied
    // (a tourist-information set's files come from its bounded archive): it
    // says why a device, a FIFO or a file that reads without end is refused.
    if (!touristInformation && !services.RouteFiles->ReadableFileCheck(poiFile))
        return {};
    if (!QFileInfo(poiFile).isFile())
        return {};
    const PoiOverlayPlace place = touristInformation ? PoiOverlayPlace::TouristInfo : PoiOverlayPlace::User;
    const QString base = PoiOverlaysFolder(place);
    if (!platform::MakeFolder(base, platform::NewFile::Private))
        return {};

    // Everything is made in a folder of its own first.
    QTemporaryDir stage(base + QStringLiteral(".new-XXXXXX"));
    if (!stage.isValid())
        return {};
    const QString staged = stage.path() + u'/';
    const QString copy = staged + name + ending;
    // The program's own copy, writable whatever the source allowed.
    // The copy takes no more than the check allowed, whatever the file does
    // meanwhile.
    if (!platform::CopyFileAtomically(poiFile, copy, platform::NewFile::Private, nullptr, MaxOpenFileBytes()))
        return {};

    QImage icon = PoiIconBeside(poiFile);
    if (ending == u".vxp") {
        // The container's bitmaps go beside the copy; the one named after the
        // file (any case) is its icon.
        for (const QString &entry : services.RouteFiles->UnpackPoiContainerBitmaps(copy, staged)) {
            if (entry.compare(name + QStringLiteral(".bmp"), Qt::CaseInsensitive) != 0)
                continue;
            const QImage picture = ReadPoiBitmap(staged + entry);
            if (!picture.isNull())
                icon = picture;
        }
    } else if (ending == u".gpi") {
        const QByteArray bytes = services.Formats->ImportGPI_Bitmap(copy);
        QImage picture;
        if (!bytes.isEmpty() && picture.loadFromData(bytes) && !picture.isNull())
            icon = picture;
    }
    if (icon.isNull())
        icon = DefaultPoiPicture();
    const QByteArray iconBytes = PoiOverlayIconBytes(icon);
    if (iconBytes.isEmpty() ||
        !platform::WriteFileAtomically(staged + name + QStringLiteral(".bmp"), iconBytes))
        return {};

    QStringList readNames, readPoints;
    if (!services.RouteFiles->ImportPOI2(copy, &readNames, &readPoints, nullptr))
        return {};

    if (!SwapPoiFolder(stage.path(), PoiOverlaysFolder(place) + name))
        return {};
    stage.setAutoRemove(false);
    if (!WritePoiOverlay(name, place, PoiOverlayOfPoints(readPoints, readNames)))
        return {};
    if (addToList && !touristInformation)
        AddToOverlayNameList(UserPoiOverlayList(), name);
    if (names)
        *names = readNames;
    if (points)
        *points = readPoints;
    state.lblOptionsChanged.Tag = 1;
    state.lblOverlaysChanged.Tag = 1;
    return name;
}

void RemovePoiFileFromMaps(const QString &name)
{
    if (!IsUsableOverlayName(name))
        return;
    QFile::remove(PoiOverlayTextFile(name));
    const QString folder = OverlayPoisFolder() + name;
    if (QFileInfo(folder).isSymLink())
        QFile::remove(folder);
    else
        QDir(folder).removeRecursively();
    QStringList listed = ReadOverlayNameList(UserPoiOverlayList());
    listed.removeAll(name);
    if (listed.isEmpty())
        QFile::remove(UserPoiOverlayList());
    else
        WriteOverlayNameList(UserPoiOverlayList(), listed);
    EraseMyProfileSection(PoiSourceSection(name));
}

QString PoiFileSource(const QString &name)
{
    return GetMyProfileString(PoiSourceSection(name), name, QString());
}

void SetPoiFileSource(const QString &name, const QString &path)
{
    WriteMyProfileString(PoiSourceSection(name), name, path);
}
