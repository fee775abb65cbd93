/*
 * Installs the warning sounds of a route on a TomTom and takes them off again. For each waypoint
 * with a sound, AddSounds writes a POI category of its own into the current map's folder (sound,
 * icon and a one-point ".ov2") and adds a warning to the map's settings. It records the categories
 * in a ".vxs" list beside the route copy; DeleteAdditionalFiles works from that list, and
 * AddSounds calls it first when an earlier list exists. NavigatorFiles hides whether the device is
 * a drive or a handheld.
 */
#include "RouteSounds.h"

#include "MapSettings.h"
#include "SoundFiles.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "Extra.h"
#include "SafeFile.h"
#include "TomTomNames.h"
#include "ZipArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace {

// The name part of a device path ("\\" or "/" between folders).
QString DeviceFileName(const QString &path)
{
    // Without any separator both searches give -1, so the whole text is the name.
    return path.mid(qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
}

// The files of one navigator by their device paths: "E:\…" on a drive, "\…"
// on the handheld. Drive files are read and written without following links
// and replaced only whole.
class NavigatorFiles
{
public:
    NavigatorFiles(ServicesNavigator &navigator, bool handheld) : nav_(navigator), handheld_(handheld) {}

    bool exists(const QString &path) const
    {
        if (handheld_)
            return nav_.PDA_FileExists(path);
        // On a drive a link does not count as a file, even when it points to one.
        const QFileInfo info(nav_.DriveLocalPath(path));
        return !info.filePath().isEmpty() && !info.isSymLink() && info.isFile();
    }
    bool fetch(const QString &path, QByteArray *bytes, qint64 limit) const
    {
        if (!handheld_) {
            const QString local = nav_.DriveLocalPath(path);
            return !local.isEmpty() && platform::ReadSmallFile(local, limit, bytes) == platform::ReadResult::Read;
        }
        // A handheld file can't be read in place: it is first copied to this computer, read within
        // the limit, and the copy is removed whether or not that worked.
        const QString copy = WorkFile(path);
        const bool fetched = nav_.PDA_RetrieveFile(path, copy) &&
                             platform::ReadSmallFile(copy, limit, bytes) == platform::ReadResult::Read;
        QFile::remove(copy);
        return fetched;
    }
    bool put(const QByteArray &bytes, const QString &path) const
    {
        // On a drive a link standing at the target is replaced itself, so the bytes don't land in
        // the file it points to.
        if (!handheld_) {
            const QString local = nav_.DriveLocalPath(path);
            return !local.isEmpty() &&
                   platform::WriteFileAtomically(local, bytes, platform::NewFile::Document, nullptr,
                                                 platform::LinkAtTarget::Replace);
        }
        const QString copy = WorkFile(path);
        const bool put = platform::WriteFileAtomically(copy, bytes) && nav_.PDA_CopyFile(copy, path);
        QFile::remove(copy);
        return put;
    }
    bool putFile(const QString &localFile, const QString &path) const
    {
        // The file passes through memory whole, so kSoundFileLimit also bounds the route copy that
        // AddSounds sends this way.
        QByteArray bytes;
        return platform::ReadSmallFile(localFile, kSoundFileLimit, &bytes) == platform::ReadResult::Read &&
               put(bytes, path);
    }
    void remove(const QString &path) const
    {
        if (handheld_) {
            nav_.PDA_DeleteFile(path);
            return;
        }
        const QString local = nav_.DriveLocalPath(path);
        // Unlike exists, this accepts a link too: removing it takes away the link and not its
        // target. Folders are left alone.
        const QFileInfo info(local);
        if (!local.isEmpty() && (info.isSymLink() || info.isFile()))
            QFile::remove(local);
    }

private:
    // The local copy of a handheld file, in "TomTom/" of the data folder.
    static QString WorkFile(const QString &path)
    {
        // The copy of "\Europe\Cafe.ov2" is "handheld-Cafe.ov2". Files of the same name in
        // different device folders share one work copy, which works because every user removes it
        // before returning.
        const QString folder = PadDocCaption + QStringLiteral("TomTom/");
        platform::MakeFolder(folder, platform::NewFile::Private);
        return folder + QStringLiteral("handheld-") + DeviceFileName(path);
    }

    ServicesNavigator &nav_;
    bool handheld_;
};

// A plain name for a file or folder of the navigator: no separator, no
// drive, not "." or "..".
bool PlainName(const QString &name)
{
    return IsSafeEntryName(name);
}

// The text after the position number, when numbering is on.
QString WithoutPositionNumber(const QString &name, bool numbering)
{
    // With numbering on, "3 Cafe" gives "Cafe"; a name without a blank stays whole, since -1 + 1
    // is 0.
    return numbering ? name.mid(name.indexOf(u' ') + 1) : name;
}

QString SwappedEnding(const QString &path, const QString &ending)
{
    // Counts on a dot and three letters: "Trip.itn" with ".vxs" gives "Trip.vxs". A path shorter
    // than four characters is replaced by the ending alone.
    return path.chopped(qMin<qsizetype>(4, path.size())) + ending;
}

QByteArray ListFileText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    // Written in the ANSI code page, which DeleteAdditionalFiles decodes again with AnsiToString.
    return StringToAnsi(text);
}

} // namespace

QString SoundCategoryName(const QString &displayName, bool numbering)
{
    // The result is the stem of three file names and also the category's name in the settings, so
    // it must be valid as a file name and must not be empty; "_" stands in when nothing usable is
    // left.
    const QString name = StringZonderAccenten(MakeValidFileName(WithoutPositionNumber(displayName, numbering)), true);
    return name.isEmpty() || name == u"." || name == u".." ? QStringLiteral("_") : name;
}

QByteArray OneRecordOV2(const QString &pointLine, bool numbering)
{
    TPointLine point;
    ReadPointLine(pointLine, &point);
    const QByteArray name = StringToAnsi(ConvertToTTNaming(WithoutPositionNumber(point.Name, numbering)));
    // The record is a type byte 2, its total length, longitude, latitude and the name closed by a
    // zero byte.
    QByteArray record(1, char(0x02));
    // Appends the lowest byte first, so 18 becomes 12 00 00 00 in hex. The cast to unsigned keeps
    // the shifts well defined for negative coordinates.
    const auto add32 = [&record](qint32 value) {
        for (int i = 0; i < 4; ++i)
            record.append(char((quint32(value) >> (8 * i)) & 0xFF));
    };
    // The 14 is one type byte, four for the length, eight for the coordinates and the closing
    // zero. "Cafe" has 4 bytes and makes a record of 18. The size is taken after the conversion to
    // ANSI, because bytes count here and not characters.
    add32(qint32(14 + name.size()));
    add32(point.Lon.trimmed().toInt());
    add32(point.Lat.trimmed().toInt());
    return record + name + '\0';
}

QByteArray SoundWarningIconBitmap()
{
    QImage image(22, 22, QImage::Format_RGB888);
    image.fill(QColor(255, 255, 255));
    {
        // The inner block ends the painter before the image is saved; an image should not be read
        // while a painter is still active on it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto shape = [&painter](std::initializer_list<QPointF> corners, const QColor &colour) {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(corners)));
            path.closeSubpath();
            painter.fillPath(path, colour);
        };
        // A warning triangle with a loudspeaker in it.
        shape({{11, 1}, {21, 20}, {1, 20}}, QColor(230, 40, 30));
        shape({{11, 5.5}, {17.8, 18}, {4.2, 18}}, QColor(255, 220, 0));
        painter.fillRect(QRectF(7.5, 12, 2.5, 3.5), Qt::black);
        shape({{10, 12}, {13, 9.5}, {13, 18}, {10, 15.5}}, Qt::black);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

RouteSounds::RouteSounds(FormVexaState &state, Services &services, QString defaultSound)
    : state_(state), services_(services), defaultSound_(std::move(defaultSound))
{
}

bool RouteSounds::Numbering() const
{
    return state_.AutoNumbering.Tag > 0;
}

// Returns true both when the sounds were installed and when there was nothing to do, such as
// another document type, device or file type, or no map; false means that a read or a write
// failed.
bool RouteSounds::AddSounds(const QString &deviceTypeGiven, const QString &fileTypeGiven, const QString &routeOriginal,
                            const QString &routeCopy, bool newFile)
{
    Q_UNUSED(routeOriginal)
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form || form->Identity.lowerEnding() != u".vxr")
        return true;
    const QString deviceType = deviceTypeGiven.toUpper();
    if (fileTypeGiven.toUpper() != u"ITN" ||
        (deviceType != u"COM" && DeviceKindOf(deviceType) != DeviceKind::Handheld))
        return true;
    ServicesNavigator &nav = *services_.Navigator;
    const bool handheld = DeviceKindOf(deviceType) == DeviceKind::Handheld;
    const NavigatorFiles files(nav, handheld);

    // The current map's folder.
    const QString token = handheld ? DeviceToken(DeviceKind::Handheld) : routeCopy.left(2);
    QString map = nav.GetCurrentTTMap(token);
    if (map.isEmpty()) {
        const QString chosen = nav.GetTomTomMap(token);
        if (chosen.isEmpty())
            return true;
        // Keeps the text after the first underscore, or the whole answer when it has none.
        map = chosen.mid(chosen.indexOf(u'_') + 1);
    }
    while (map.endsWith(u'\\'))
        map.chop(1);
    // The name comes from the device and becomes part of every path below, so one that could lead
    // to another folder ends the run.
    if (!PlainName(map)) {
        qWarning("The navigator names a map folder that is no plain name: %s", qPrintable(map));
        return true;
    }
    // "E:" and "Europe" give "E:\Europe\"; on the handheld the storage card path is joined to the
    // name as it stands.
    const QString mapFolder = (handheld ? state_.StorageCardPOI : token + u'\\') + map + u'\\';
    const bool k4 = !handheld && SerialNumberIsK4(nav, token);

    const QString settings = mapFolder + QStringLiteral("MapSettings.cfg");
    POIWarningList &warnings = RouteSoundWarnings();
    // Returns whether the settings could be read, and reports through split whether they could be
    // taken apart into warnings. The caller treats the first failure as an error and the second as
    // nothing to do.
    const auto fetchAndSplit = [&](bool *split) {
        QByteArray content;
        if (!files.fetch(settings, &content, kMapSettingsLimit))
            return false;
        *split = GetMyPOIWarnings(content, token, nav, state_);
        return true;
    };
    if (!files.exists(settings))
        return true;
    bool split = false;
    if (!fetchAndSplit(&split))
        return false;
    if (!split)
        return true;

    // The settings as they were before the first installation of sounds.
    const QString backup = mapFolder + QStringLiteral("MapSettingsSND.old");
    // The backup is written once and never replaced, since later settings already hold sounds. If
    // it can't be made, the run stops before the settings are touched.
    if (!files.exists(backup)) {
        QByteArray original;
        if (!files.fetch(settings, &original, kMapSettingsLimit) || !files.put(original, backup))
            return false;
    }

    // The earlier installation for this itinerary goes first.
    const QString listFile = SwappedEnding(routeCopy, QStringLiteral(".vxs"));
    if (files.exists(listFile)) {
        DeleteAdditionalFiles(deviceType, listFile);
        // DeleteAdditionalFiles may have rewritten the settings, so they are read again; otherwise
        // the old categories would return when the warnings are written below.
        if (!fetchAndSplit(&split))
            return false;
        if (!split)
            return true;
    }
    bool ok = true;

    // The whole route, to be opened again from the navigator.
    const QString routeCopyVxf = SwappedEnding(routeCopy, QStringLiteral(".vxf"));
    const QString staged =
        PadDocCaption + QStringLiteral("TomTom/") + DeviceFileName(routeCopyVxf);
    platform::MakeFolder(PadDocCaption + QStringLiteral("TomTom"), platform::NewFile::Private);
    // From here on each step stands before "&& ok", so it runs even after an earlier failure and
    // the result still remembers that failure.
    ok = services_.RouteFiles->SaveVXR(staged, newFile, false) && files.putFile(staged, routeCopyVxf) && ok;
    QFile::remove(staged);

    // One category a waypoint with a sound.
    QStringList lines;
    QSet<QString> taken;
    const QByteArray icon = SoundWarningIconBitmap();
    const bool numbering = Numbering();
    // Sounds and points are matched by row, so rows that only one of the two lists has are left
    // out.
    const int rows = qMin(form->ListViewSounds.Count(), form->ListView1.Count());
    for (int row = 0; row < rows; ++row) {
        const QString entry = form->ListViewSounds.Items(row).Caption;
        if (entry.isEmpty())
            continue;
        const qsizetype star = entry.indexOf(u'*');
        const QString sound = star < 0 ? entry : entry.left(star);
        bool number = false;
        // "horn.ogg*100" gives 100. Without a star the distance is 250, and text after the star
        // that is no number leaves number false, which also leads to 250 further down.
        const qint64 distance = star < 0 ? 250 : entry.mid(star + 1).trimmed().toLongLong(&number);
        const QString displayName = row < form->ListView2.Count() ? form->ListView2.Items(row).Caption
                                                                   : DisplayNameOf(form->ListView1.Items(row).Caption);
        const QString base = SoundCategoryName(displayName, numbering);
        QString name = base;
        // Two waypoints called "Cafe" become "Cafe" and "Cafe_2". The set holds lower-case names,
        // because "Cafe" and "cafe" would be the same file on a drive that ignores case.
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = base + u'_' + QString::number(n);
        taken.insert(name.toLower());
        const QString target = mapFolder + name;

        if (sound.compare(u"default", Qt::CaseInsensitive) == 0) {
            if (!defaultSound_.isEmpty())
                ok = files.putFile(defaultSound_, target + QStringLiteral(".ogg")) && ok;
        } else if (!sound.isEmpty() && !sound.contains(u'\\') && !sound.contains(u'/')) {
            // A name without a separator is a sound stored inside the route file itself. It is
            // unpacked to a local file, which is removed again once it has been sent.
            const QString extracted = PrepareSoundFromZIP(form, sound, name + QStringLiteral(".ogg"));
            if (!extracted.isEmpty()) {
                ok = files.putFile(extracted, target + QStringLiteral(".ogg")) && ok;
                QFile::remove(extracted);
            }
        } else if (sound.endsWith(QLatin1String(".ogg"), Qt::CaseInsensitive)) {
            // A route file from elsewhere may name any file of this computer:
            // only an ".ogg" file goes onto the navigator.
            ok = files.putFile(sound, target + QStringLiteral(".ogg")) && ok;
        }
        // Icon and point are written even when no sound could be copied, so the category still
        // exists for the warning added below.
        ok = files.put(icon, target + QStringLiteral(".bmp")) && ok;
        ok = files.put(OneRecordOV2(form->ListView1.Items(row).Caption, numbering), target + QStringLiteral(".ov2")) &&
             ok;
        warnings.AddNew(NewSoundWarning(name, number || star < 0 ? distance : 250, k4));
        // The drive letter is left out, so "E:\Europe\Cafe" is listed as "\Europe\Cafe";
        // DeleteAdditionalFiles puts the list file's own drive in front, and the list stays valid
        // under another letter.
        lines.append((handheld ? mapFolder : mapFolder.mid(2)) + name);
    }

    ReplaceOrAddMyPOIWarnings();
    // The settings follow the category files, so the warnings name files that have already been
    // sent. The list of warnings is held by reference and outlives this call, hence the Clear once
    // its content is written.
    ok = files.put(warnings.Content(), settings) && ok;
    warnings.Clear();
    ok = files.put(ListFileText(lines), listFile) && ok;
    return ok;
}

// Undoes what AddSounds installed, guided by the ".vxs" list in infoFile. Problems are logged or
// passed over and not reported to the caller.
void RouteSounds::DeleteAdditionalFiles(const QString &deviceTypeGiven, const QString &infoFile)
{
    const QString deviceType = deviceTypeGiven.toUpper();
    const bool handheld = DeviceKindOf(deviceType) == DeviceKind::Handheld;
    if (!handheld && deviceType != u"COM")
        return;
    ServicesNavigator &nav = *services_.Navigator;
    const NavigatorFiles files(nav, handheld);

    const QString routeCopyVxf = SwappedEnding(infoFile, QStringLiteral(".vxf"));
    // The full route copy stays when SpareVXR is 1, and also when it is the document now open from
    // the drive; a handheld copy can't be the open document.
    if (state_.SpareVXR != 1 && files.exists(routeCopyVxf)) {
        const TFormMaps *form = state_.CurrentFormMaps;
        const QString open = form ? form->Identity.baseName + form->Identity.ending : QString();
        if (handheld || nav.DriveLocalPath(routeCopyVxf).compare(open, Qt::CaseInsensitive) != 0)
            files.remove(routeCopyVxf);
    }

    QByteArray list;
    // Without a readable list nothing tells which categories belong to this route, so the settings
    // stay as they are.
    if (!files.fetch(infoFile, &list, kMapSettingsLimit))
        return;
    const QString drive = handheld ? QString() : infoFile.left(2);
    const QString token = handheld ? DeviceToken(DeviceKind::Handheld) : drive;
    const bool k4 = !handheld && SerialNumberIsK4(nav, token);

    QString settingsFolder;
    QStringList categories;
    for (QString line : AnsiToString(list).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Only a plain name in a map folder of this navigator.
        const qsizetype cut = line.lastIndexOf(u'\\');
        const QString folder = line.left(cut + 1);
        const QString name = line.mid(cut + 1);
        const QStringList parts = folder.split(u'\\', Qt::SkipEmptyParts);
        // For "\Europe\Cafe" the cut is 7, the folder "\Europe\" and the name "Cafe". The list is
        // plain text on the device and decides what gets deleted, so every folder part is checked
        // as well as the name, and "cline.dat" must be there to show that it is a map folder.
        const bool plain = cut >= 0 && folder.startsWith(u'\\') && PlainName(name) && !parts.isEmpty() &&
                           std::all_of(parts.cbegin(), parts.cend(), PlainName);
        if (!plain || !files.exists(drive + folder + QStringLiteral("cline.dat"))) {
            qWarning("A line of %s names no category in a map folder and is left alone: %s", qPrintable(infoFile),
                     qPrintable(line));
            continue;
        }
        // A category may lack its ".ogg", so each of the three files is looked for separately.
        for (const char *ending : {".ov2", ".bmp", ".ogg"})
            if (files.exists(drive + line + QLatin1String(ending)))
                files.remove(drive + line + QLatin1String(ending));
        // The first accepted line decides whose settings are edited, as one installation uses a
        // single map folder. Categories from another folder lose their files but are not looked up
        // in these settings.
        if (settingsFolder.isEmpty())
            settingsFolder = drive + folder;
        if (drive + folder == settingsFolder)
            categories.append(name);
    }

    const QString settings = settingsFolder + QStringLiteral("MapSettings.cfg");
    QByteArray content;
    POIWarningList warnings;
    if (!categories.isEmpty() && files.exists(settings) && files.fetch(settings, &content, kMapSettingsLimit) &&
        warnings.Split(content, nav, state_, token)) {
        bool removed = false;
        // RemoveCategory stands before "|| removed" so that it is called for every category and
        // not only until the first success.
        for (const QString &category : std::as_const(categories))
            removed = warnings.RemoveCategory(category, k4) || removed;
        // Settings that held none of the categories are not written again.
        if (removed && !files.put(warnings.Content(), settings))
            qWarning("The warnings of %s could not be taken out of %s", qPrintable(infoFile), qPrintable(settings));
    }
    // The list goes last, so a run that is cut short before this point can be repeated from it.
    files.remove(infoFile);
}

// Returns the path of the unpacked sound, which the caller has to delete, or an empty string when
// any step fails.
QString RouteSounds::PrepareSoundFromZIP(const TFormMaps *form, const QString &sndName,
                                         const QString &fileName)
{
    if (!form)
        return {};
    const QString document = form->Identity.baseName + form->Identity.ending;
    if (!QFileInfo(document).isFile() || !PlainName(fileName))
        return {};
    const QString folder = PadDocCaption + QStringLiteral("TomTom/Sounds/");
    platform::MakeFolder(folder, platform::NewFile::Private);
    ZipArchive archive;
    if (!archive.open(document))
        return {};
    const int index = archive.find(sndName);
    // The size limit applies while unpacking, so an entry that grows far beyond a normal sound
    // does not fill the disk.
    if (index < 0 || !archive.extract(index, folder, nullptr, kSoundFileLimit))
        return {};
    const QString extracted = folder + archive.entryName(index);
    const QString target = folder + fileName;
    // When the entry already has the wanted name, the removal below would delete the sound just
    // unpacked.
    if (extracted == target)
        return target;
    // A file of that name is a leftover of an operation that was cut short.
    QFile::remove(target);
    // QFile::rename does not overwrite an existing file, which is why the target is removed first.
    // If it still fails, the unpacked file is cleaned up.
    if (!QFile::rename(extracted, target)) {
        QFile::remove(extracted);
        return {};
    }
    return target;
}

// Writes the same single record that AddSounds sends, but to a local file, and returns its path,
// or an empty string when the write fails.
QString RouteSounds::PrepareOV2(const QString &pointLine, const QString &fileName)
{
    const QString folder = PadDocCaption + QStringLiteral("TomTom/Sounds/");
    platform::MakeFolder(folder, platform::NewFile::Private);
    const QString path = folder + fileName;
    return platform::WriteFileAtomically(path, OneRecordOV2(pointLine, Numbering())) ? path : QString();
}
