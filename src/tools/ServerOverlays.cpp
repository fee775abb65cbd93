/*
 * Brings overlay archives from the data server into the data folder and turns the POI files in
 * them into map overlays and checkable menu items. DownloadOverlayList leaves the list's lines in
 * state_.myOVLFiles, which ExtraOverlays, run by DisplayOverlays, walks later, so the download
 * belongs before the set-up. Whatever the archive, a POI file reaches the maps through
 * AddThesePOI2Overlay, which builds the overlay's folder, text and icon and then lists its name.
 * FetchArchive puts a new archive in place only after it has opened and fitted, so a failed fetch
 * leaves the previous copy usable.
 */
#include "ServerOverlays.h"

#include "FormVexaState.h"
#include "OverlayMenuModel.h"
#include "PoiIconCopies.h"

#include "BusyScope.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Extra.h"
#include "HomePackageFiles.h"
#include "InetFile.h"
#include "IniFiles.h"
#include "Language.h"
#include "OverlayFiles.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <cstdio>
#include <system_error>

namespace {

// Serves as the name on the server, as the name of the local copy and as the mark under which the
// listed archives are recorded. ServerArchivesOfList finds them again by that mark, so all three
// uses must stay alike.
const QLatin1String kOverlayList("M_VexaOVL.vxa");
const QLatin1String kArchiveEnding(".vxa");
// Added to the target's own path, so the download lies in the same folder and a plain rename can
// put it in place.
const QLatin1String kDownloadEnding(".download");
// Lower case, because IsPoiEntry lowers an entry's ending before comparing. WithoutEnding cuts
// four characters, which is the length of this ending.
const QLatin1String kPoiEnding(".ov2");
// The line that closes the head of the overlay list. Lines above it are only counted by
// ExtraOverlays; those below it give or remove overlays.
const QLatin1String kSeparator("-----");
const QString kMenu = QStringLiteral("Menu");
const QString kOverlayOptions = QStringLiteral("Options");
const QString kAll = QStringLiteral("M_Extra_Overlays_Gas_All");
const QString kPasses = QStringLiteral("M_Extra_Overlays_Passes");
constexpr int kIconSize = 22;

// A download that cannot write its file counts as failed.
bool Fetch(const QString &address, const QString &file, DownloadLimit limit)
{
    try {
        return TFormOptionsBase::GetInetFile(address, file, true, limit);
    } catch (const std::system_error &) {
        return false;
    }
}

// Fetches address into target only when the answer is a zip archive that
// fits, with what it may unpack, within the data server's share of the data
// folder (ServerArchiveFits); the file already at target stays otherwise. The
// server sends it only when its copy is newer than the one at target: true
// also when it says the one there is unchanged. The archive is recorded as
// the server's, named by list (OverlayFiles.h).
bool FetchArchive(const QString &address, const QString &target, const QString &list,
                  DownloadLimit limit = ArchiveLimit, int stallLimitMs = 0)
{
    // The answer goes to a name of its own, so the archive at target can still be opened while,
    // and after, a fetch fails.
    const QString download = target + kDownloadEnding;
    QFile::remove(download);
    // A new copy may take the room left; without any, the server can still
    // say that the copy at hand is unchanged.
    limit.bytes = qBound(qint64(0), ServerDataBoundBytes() - ServerDataBytes(target), limit.bytes);
    // The date of the copy at hand is what the server compares with. Without a file a null date
    // goes along, as there is nothing to compare.
    const QFileInfo present(target);
    FetchResult fetched = FetchResult::Failed;
    try {
        fetched = GetInetFileIfNewer(address, download,
                                     present.isFile() ? present.lastModified() : QDateTime(), limit,
                                     stallLimitMs);
    } catch (const std::system_error &) {
        fetched = FetchResult::Failed;
    }
    // Nothing was downloaded, but the archive is still recorded: the copy at hand may have come in
    // under another list or by name.
    if (fetched == FetchResult::Unchanged) {
        NoteServerArchive(target, list);
        return true;
    }
    // The reader is a temporary that is gone once the condition has been evaluated, so it no
    // longer holds the download when the rename below runs.
    if (fetched == FetchResult::Fetched && OverlayArchive(OverlayArchiveKind::Overlay).open(download)) {
        if (!ServerArchiveFits(target, download)) {
            qWarning("%s not kept: with what it unpacks it goes beyond the room of the data server's files",
                     qPrintable(QFileInfo(target).fileName()));
        } else if (std::rename(QFile::encodeName(download).constData(), QFile::encodeName(target).constData()) ==
                   0) {
            // Recorded only after the rename succeeded, so the note describes the file that is
            // really at target.
            NoteServerArchive(target, list);
            return true;
        }
    }
    // Reached after a failed fetch, an answer that is no archive, one without room and a failed
    // rename. Only the download goes; target was not touched.
    QFile::remove(download);
    return false;
}

// The ending counts in any case, so "Shell.OV2" is a POI entry as well as "Shell.ov2".
bool IsPoiEntry(const QString &entry)
{
    return entry.right(4).toLower() == kPoiEnding;
}

QString WithoutEnding(const QString &file)
{
    // Cuts four characters whatever they are: "Shell.ov2" gives "Shell". The bound at zero matters
    // because left() with a negative length returns the whole string; a name of three characters
    // gives an empty one.
    return file.left(qMax(qsizetype(0), file.size() - 4));
}

// The POIs of the reader's point lines ("lon|lat|name|..." in whole 1e-5
// degrees); lines without two whole numbers are passed over.
PoiOverlay PoiOverlayOf(const QString &name, const QStringList &lines)
{
    PoiOverlay overlay{name, {}};
    overlay.pois.reserve(lines.size());
    for (const QString &line : lines) {
        // value() gives an empty string for a field that is not there, so a short line fails the
        // number test below instead of reading past the end.
        const QStringList fields = line.split(u'|');
        bool lngOk = false, latOk = false;
        const qint32 lng = fields.value(0).trimmed().toInt(&lngOk);
        const qint32 lat = fields.value(1).trimmed().toInt(&latOk);
        // The line has the longitude first and the POI the latitude: "488000|5212000|Shell" is
        // stored as {5212000, 488000, "Shell"}. A line without a third field keeps its POI, with
        // an empty name.
        if (lngOk && latOk)
            overlay.pois.append({lat, lng, fields.value(2)});
    }
    return overlay;
}

// The icon found beside a POI file: stem.png, else stem.bmp, else
// stem_x2.bmp; empty when there is none (the default icon then).
QString OverlayIconSource(const QString &stem)
{
    // The order is the preference: a PNG wins over a bitmap of the same stem, and the "_x2" bitmap
    // is taken only when neither of the others exists.
    for (const char *ending : {".png", ".bmp", "_x2.bmp"}) {
        if (QFileInfo(stem + QLatin1String(ending)).isFile())
            return stem + QLatin1String(ending);
    }
    return {};
}

// The icon's copy in the overlay's folder: a ".png" as it is, else a ".bmp".
QString OverlayIconFile(const QString &folder, const QString &name, const QString &source)
{
    // An empty source also gives ".bmp", because InstallOverlayIcon writes the default icon as a
    // bitmap. AddThesePOI2Overlay relies on this name to find the icon again.
    return folder + name +
           (source.endsWith(QLatin1String(".png")) ? QStringLiteral(".png") : QStringLiteral(".bmp"));
}

// The icon of the overlay copied beside its POI file: stem.png as it is, else
// stem.bmp, stem_x2.bmp or the default icon, as a 22 by 22 bitmap.
void InstallOverlayIcon(const QString &source, const QString &target)
{
    if (source.endsWith(QLatin1String(".png"))) {
        CopyFileReplacing(source, target);
        return;
    }
    QImage icon;
    if (!source.isEmpty())
        icon.load(source);
    // Covers both no source and a picture that does not load: either way the image is still null
    // here and the default one steps in.
    if (icon.isNull())
        icon = DefaultPoiPicture();
    // The aspect ratio is given up on purpose: a 44 by 22 picture is squeezed into the square
    // instead of giving an icon of another size.
    icon = PoiIcon24Bit(icon.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // One of the program's own files, as the POI file beside it.
    QByteArray bytes;
    // The bitmap is encoded in memory first. When encoding fails nothing is written, and otherwise
    // the file is written from complete bytes.
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::WriteOnly) && icon.save(&buffer, "BMP"))
        platform::WriteFileAtomically(target, bytes);
}

} // namespace

bool ServerOverlays::DownloadOverlayList()
{
    // File names are joined straight onto this caption, so it has to end with the separator of the
    // address.
    const QString base = state_.lblInternetData.Caption;
    const QString local = PadDocCaption + kOverlayList;
    if (!Fetch(base + kOverlayList, local, SmallFileLimit)) {
        QFile::remove(local);
        return false;
    }
    // Kept for ExtraOverlays, which needs the flags, the order and the removal lines as well as
    // the names fetched below.
    state_.myOVLFiles = ReadOverlayListLines(local);
    const QStringList listed = ParseOverlayList(state_.myOVLFiles).fetch;
    // What the list no longer names goes, with everything it gave; files an
    // earlier version unpacked without noting their archive go once.
    if (!state_.myOVLFiles.isEmpty()) {
        // Done only for a list that has lines: with an empty one every recorded archive would look
        // dropped and all their overlays would go.
        for (const QString &archive : ServerArchivesOfList(kOverlayList)) {
            // Takes off the last ending only, so "Bike.Hotels.vxa" gives "Bike.Hotels", the form
            // in which the list names its archives.
            const QString name = QFileInfo(archive).completeBaseName();
            if (listed.contains(name))
                continue;
            // Must come before the archive is removed, because it opens that archive to learn
            // which POI files, and so which overlays, came from it.
            RemoveListedOverlay(name);
            RemoveServerArchive(archive);
        }
        RemoveFilesOfUnknownArchives(PadDocCaption);
    }
    for (const QString &name : listed) {
        // The start's bound passed, its Cancel or a termination: the
        // archives left come at a later start.
        if (DownloadsGivenUp())
            break;
        // The name is encoded for the address only: "Bike Hotels" is asked for as
        // "Bike%20Hotels.vxa" and stored as "Bike Hotels.vxa". The result is not looked at, so one
        // failure does not keep the next archives from being fetched.
        FetchArchive(base + QString::fromLatin1(QUrl::toPercentEncoding(name)) + kArchiveEnding,
                     PadDocCaption + name + kArchiveEnding, kOverlayList);
    }
    QFile::remove(local);
    return true;
}

bool ServerOverlays::FetchServerArchive(const QString &name, ArchiveWait wait, const QString &list)
{
    const QString base = state_.lblInternetData.Caption;
    // The name becomes part of a path in the data folder, so it is checked with its ending before
    // any path is made of it. Without an answering server or an address there is nothing to ask.
    if (state_.ServerAvailable != 1 || base.isEmpty() || !IsSafeEntryName(name + kArchiveEnding))
        return false;
    const QString address = base + QString::fromLatin1(QUrl::toPercentEncoding(name)) + kArchiveEnding;
    const QString target = PadDocCaption + name + kArchiveEnding;
    if (wait == ArchiveWait::Archive)
        return FetchArchive(address, target, list);
    // A command waits for it: the bounds of a page, and the setting
    // Options/OverlayStallSeconds (10 by default) for a server that sends
    // nothing.
    const int seconds = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("OverlayStallSeconds"), 10);
    // Keeps the size bound and kind of an archive but takes the deadline of a page. The stall
    // limit is in milliseconds, so 10 seconds go in as 10000; a setting of zero or less also
    // counts as 10.
    return FetchArchive(address, target, list, DownloadLimit{ArchiveLimit.bytes, ArchiveLimit.kind, DownloadDeadline::Page},
                        (seconds > 0 ? seconds : 10) * 1000);
}

void ServerOverlays::FetchTrackArchive(const QString &name, const QString &section, const QString &fallback)
{
    // When the fetch fails the tracks unpacked earlier stay as they are. An unchanged archive does
    // go on, so that settings altered since the last start still take effect.
    if (!FetchServerArchive(name))
        return;
    OverlayArchive archive(OverlayArchiveKind::Itinerary);
    if (!archive.open(PadDocCaption + name + kArchiveEnding))
        return;
    const QString tracks = OverlayTracksFolder();
    platform::MakeFolder(tracks, platform::NewFile::Private);
    for (const QString &entry : archive.entryNames()) {
        // The entry's own file name is the key in the section. Any value other than "1" counts as
        // off, and the track's file is then deleted, also when an earlier start unpacked it.
        if (GetMyProfileString(section, entry, fallback) == u"1")
            archive.extract(entry, tracks);
        else
            QFile::remove(tracks + entry);
    }
    archive.removeFormerFiles(tracks);
}

void ServerOverlays::SwitchedOnBySetting(const char *itemName, const char *key, bool fallback,
                                         const std::function<bool()> &operation)
{
    // The operation stands behind &&, so it runs only when the setting is "1"; an overlay that is
    // switched off costs no work here.
    const bool on = GetMyProfileString(kOverlayOptions, QLatin1String(key), fallback ? QStringLiteral("1")
                                                                              : QStringLiteral("0")) == u"1" &&
                    operation();
    // Set in both cases, so an item whose operation failed loses a check it had before.
    state_.OverlayMenu.SetChecked(QLatin1String(itemName), on);
}

void ServerOverlays::DisplayOverlays()
{
    RemoveOldVideoRoutes();
    FetchTrackArchive(QStringLiteral("Videoroutes"), QStringLiteral("VideoRoutes"), QStringLiteral("1"));
    state_.OverlayMenu.SetVisible(QStringLiteral("M_Extra_Overlays_Prohibited"), true);
    // The lambdas below hold this reference. That works because SwitchedOnBySetting calls the
    // operation before it returns and does not keep it.
    ServicesPlanning &planning = *services_.Planning;
    SwitchedOnBySetting("M_Extra_Overlays_Prohibited", "OverlayProhibited", false,
                        [&planning] { return planning.AddProhibited(true); });
    SwitchedOnBySetting("M_Extra_Overlays_Closed", "OverlayClosed", true,
                        [&planning] { return planning.AddClosed(true); });
    SwitchedOnBySetting("M_Extra_Overlays_Gas_Cheap", "OverlayGasStations", false,
                        [this] { return AddOverlay(QStringLiteral("Vexa_Gas"), true); });
    SwitchedOnBySetting("M_Extra_Overlays_Hotels", "OverlayHotels", true,
                        [this] { return AddOverlay(QStringLiteral("Vexa_Hotels"), true); });
    // The fallback differs from that of the video routes: alpine tracks without a setting are not
    // unpacked, while video routes are.
    FetchTrackArchive(QStringLiteral("Alpenpassen"), QStringLiteral("AlpinePasses"), QStringLiteral("0"));
    ExtraTankStations();
    ExtraOverlays();
}

bool ServerOverlays::RemoveOldVideoRoutes()
{
    // Counts up until a number is missing: with files 1, 2 and 4 the first two go and 4 stays.
    for (int n = 1;; ++n) {
        const QString file = OverlayTracksFolder() + QStringLiteral("VideoRoute%1.txt").arg(n);
        if (!QFileInfo::exists(file))
            break;
        QFile::remove(file);
    }
    if (QFileInfo::exists(ServerPoiOverlayList()))
        RemoveFromOverlayNameList(ServerPoiOverlayList(), QStringLiteral("VideoRoute"));
    return true;
}

bool ServerOverlays::MenuSettingOn(const QString &itemName, bool fallback) const
{
    // The item name is built from a file name out of an archive, so it may not be usable as a key.
    // The settings are then not read at all.
    if (!UsableAsSettingsKey(itemName))
        return fallback;
    return GetMyProfileString(kMenu, itemName, fallback ? QStringLiteral("1") : QStringLiteral("0")) == u"1";
}

void ServerOverlays::ExtraTankStations()
{
    OverlayMenuModel &menu = state_.OverlayMenu;
    menu.fuelBrands.clear();
    // Set before the archive is tried, so a missing archive also counts as a rebuild, one with an
    // empty list.
    menu.fuelBrandsRebuilt = true;
    OverlayArchive archive(OverlayArchiveKind::Overlay);
    if (archive.open(PadDocCaption + QStringLiteral("M_Gas.vxa"))) {
        for (const QString &entry : archive.entryNames()) {
            // The extraction stands first in the test, so the other entries, such as icons, are
            // unpacked too; only POI files go on to become items.
            if (!archive.extract(entry, PadDocCaption) || !IsPoiEntry(entry))
                continue;
            const QString base = WithoutEnding(entry);
            // The caption has to stay "&" followed by the file's base name: the all-brands branch
            // below cuts off the first character to get the POI file back.
            OverlayMenuItem item{OverlayMenuItemName(QStringLiteral("M_Gas_"), base), QStringLiteral("&") + base, 1};
            if (MenuSettingOn(item.name, false)) {
                AddThesePOI2Overlay(PadDocCaption + entry);
                item.checked = true;
            }
            menu.fuelBrands.append(item);
        }
        archive.removeFormerFiles(PadDocCaption);
    }
    const qsizetype brands = menu.fuelBrands.size();
    menu.SetVisible(QStringLiteral("N28"), brands > 0);
    menu.SetCaption(kAll, GetText(QStringLiteral("Strings"), QStringLiteral("S104"), QStringLiteral("&All")));
    menu.SetChecked(kAll, false);
    // An item for all brands makes sense only from two brands on. With one brand "N28" is shown
    // and both this item and "N29" stay hidden.
    const bool all = brands >= 2;
    menu.SetVisible(kAll, all);
    menu.SetVisible(QStringLiteral("N29"), all);
    if (all && GetMyProfileString(kMenu, QStringLiteral("OverlaysGasAll"), QStringLiteral("0")) == u"1") {
        // All on: every brand drawn, the brand items hidden.
        menu.SetChecked(kAll, true);
        menu.SetVisible(QStringLiteral("N29"), false);
        // Hides the items without touching their own check marks. A brand already installed in the
        // loop above is merely listed again by the second call.
        for (OverlayMenuItem &item : menu.fuelBrands) {
            item.visible = false;
            AddThesePOI2Overlay(PadDocCaption + item.caption.mid(1) + kPoiEnding);
        }
    }
    services_.MainWindow->MirrorOverlayMenus();
}

QString ServerOverlays::OverlayTitle(const QString &base) const
{
    const QString language = StringZonderAccenten(Taal, false);
    // Without a language name there is no key to look up, so the base name is the title.
    if (language.isEmpty())
        return base;
    return GetMyPrivateProfileStringUTF8(QStringLiteral("Language"), language, base,
                                         PadDocCaption + base + QStringLiteral(".otl"));
}

void ServerOverlays::ShowAlpinePasses(const QString &title)
{
    OverlayMenuModel &menu = state_.OverlayMenu;
    // Hidden at first, so the item stays away when the archive is neither there nor can be
    // fetched.
    menu.SetVisible(kPasses, false);
    const QString archive = PadDocCaption + QStringLiteral("Alpenpassen.vxa");
    if (!QFileInfo(archive).isFile())
        FetchServerArchive(QStringLiteral("Alpenpassen"));
    // Looks for the file again instead of using the result of the fetch, so a copy from an earlier
    // start is enough.
    if (QFileInfo(archive).isFile()) {
        menu.SetVisible(kPasses, true);
        // With the title "Alpine passes" and no translation the caption reads "&Alpine passes
        // (Route tracks)...".
        menu.SetCaption(kPasses, QStringLiteral("&") + title + QStringLiteral(" (") +
                                     GetText(QStringLiteral("Forms"), QStringLiteral("FormCreateTracks"),
                                             QStringLiteral("Route tracks")) +
                                     QStringLiteral(")..."));
    }
}

void ServerOverlays::RemoveListedOverlay(const QString &archiveName)
{
    OverlayArchive archive(OverlayArchiveKind::Overlay);
    if (!archive.open(PadDocCaption + archiveName + kArchiveEnding))
        return;
    // The archive serves only as a list of names here; nothing is unpacked. If it cannot be
    // opened, the overlays it gave stay.
    for (const QString &entry : archive.entryNames()) {
        if (!IsPoiEntry(entry))
            continue;
        const QString name = WithoutEnding(entry);
        const QString folder = PoiOverlayFolder(name);
        // An empty folder means that the name gives no overlay folder. Going on would join the
        // file names below to an empty path.
        if (folder.isEmpty())
            continue;
        QFile::remove(PoiOverlayTextFile(name));
        QFile::remove(folder + name + kPoiEnding);
        QFile::remove(folder + name + QStringLiteral(".bmp"));
        QDir().rmdir(folder); // only when empty
        if (QFileInfo::exists(ServerPoiOverlayList()))
            RemoveFromOverlayNameList(ServerPoiOverlayList(), name);
    }
}

void ServerOverlays::ExtraOverlays()
{
    OverlayMenuModel &menu = state_.OverlayMenu;
    menu.overlays.clear();
    menu.overlaysRebuilt = true;
    state_.myOverlayMenuItems.clear();
    // Counts the head lines with the separator, then one for each item. With two head lines and
    // the separator it stands at 3, so the first item makes it 4 and takes index 3.
    int counter = 0;
    bool body = false;
    for (const QString &line : std::as_const(state_.myOVLFiles)) {
        if (!body)
            ++counter;
        const QString archiveName = OverlayListArchive(line);
        // A body line that starts with ";" removes: its overlay is taken away and it gives no item
        // and no count.
        if (body && !archiveName.isEmpty() && line.startsWith(u';')) {
            RemoveListedOverlay(archiveName);
        } else if (body && !archiveName.isEmpty() && line != kSeparator) {
            OverlayArchive archive(OverlayArchiveKind::Overlay);
            if (archive.open(PadDocCaption + archiveName + kArchiveEnding)) {
                // An archive left for a later start (StartUnpacking) gives
                // no item yet.
                QString poiFile;
                // Everything is unpacked before a POI file is chosen, so its icon and title file
                // are in place by then. With several POI files the last one counts.
                for (const QString &entry : archive.extractAll(PadDocCaption)) {
                    if (IsPoiEntry(entry))
                        poiFile = entry;
                }
                // The video routes come as tracks through FetchTrackArchive, so their POI file
                // gives no overlay item.
                if (!poiFile.isEmpty() && poiFile.toLower() != u"videoroutes.ov2") {
                    const QString base = WithoutEnding(poiFile);
                    const QString title = OverlayTitle(base);
                    if (poiFile.toLower() == u"alpenpassen.ov2")
                        ShowAlpinePasses(title);
                    ++counter;
                    // Fills the places of the head lines with empty strings, so the index below
                    // exists and the item's number points at its own POI file.
                    while (state_.myOverlayMenuItems.size() < counter)
                        state_.myOverlayMenuItems.append(QString());
                    state_.myOverlayMenuItems[counter - 1] = poiFile;
                    OverlayMenuItem item{OverlayMenuItemName(QStringLiteral("M_Overlay_"), base), QStringLiteral("&") + title,
                                         counter - 1};
                    // The first character of the line is the default: "1" means on unless the
                    // user's Menu setting says otherwise.
                    if (MenuSettingOn(item.name, line.left(1) == u"1")) {
                        AddThesePOI2Overlay(PadDocCaption + poiFile);
                        item.checked = true;
                    }
                    menu.overlays.append(item);
                }
            }
        }
        // Tested at the end of the pass, so the separator itself is still counted as head and the
        // body starts with the line after it.
        if (line == kSeparator)
            body = true;
    }
    services_.MainWindow->MirrorOverlayMenus();
}

bool ServerOverlays::AddOverlay(const QString &name, bool on)
{
    OverlayArchive archive(OverlayArchiveKind::Overlay);
    // The name is checked before it becomes a path to open.
    if (!IsSafeEntryName(name + kArchiveEnding) || !archive.open(PadDocCaption + name + kArchiveEnding))
        return false;
    bool result = false;
    if (on) {
        // All entries are unpacked before the first one is installed, so an icon that follows its
        // POI file in the archive is still found beside it.
        for (const QString &entry : archive.extractAll(PadDocCaption)) {
            if (IsPoiEntry(entry) && AddThesePOI2Overlay(PadDocCaption + entry))
                result = true;
        }
        return result;
    }
    // Switching off also needs the archive, for the names of its POI files, but unpacks nothing.
    for (const QString &entry : archive.entryNames()) {
        if (IsPoiEntry(entry)) {
            RemoveThesePOI2Overlay(PadDocCaption + entry);
            result = true;
        }
    }
    return result;
}

bool ServerOverlays::AddThesePOI2Overlay(const QString &poiFile)
{
    BusyScope busy(*services_.MainWindow);
    const QString name = PoiOverlayName(QFileInfo(poiFile).fileName());
    const QString folder = PoiOverlayFolder(name);
    if (folder.isEmpty() || !platform::MakeFolder(folder, platform::NewFile::Private))
        return false;
    // The ending is written in lower case, so a file "Gas.OV2" gets the copy "Gas.ov2", the name
    // that RemoveListedOverlay deletes.
    const QString copy = folder + name + poiFile.right(4).toLower();
    const QString iconSource = OverlayIconSource(WithoutEnding(poiFile));
    const QString iconCopy = OverlayIconFile(folder, name, iconSource);
    // An overlay made from the POI file and icon as they stand is there
    // already: a start whose overlays did not change writes nothing.
    const QString text = PoiOverlayTextFile(name);
    // Text, POI copy and icon must all be there. With no icon source, the default icon only has to
    // exist, as there is no file to compare it with.
    if (IsMadeFrom(text, poiFile) && QFileInfo(copy).isFile() &&
        (iconSource.isEmpty() ? QFileInfo(iconCopy).isFile() : IsMadeFrom(iconCopy, iconSource))) {
        // Still needed here: switching an overlay off drops its name and keeps its files, so
        // listing it again is what switches it on.
        AddToOverlayNameList(ServerPoiOverlayList(), name);
        return true;
    }
    if (!CopyFileReplacing(poiFile, copy)) {
        // rmdir removes the folder only when it is empty, so files of an earlier installation keep
        // it in place.
        QDir().rmdir(folder);
        return false;
    }
    InstallOverlayIcon(iconSource, iconCopy);
    QStringList names, lines;
    bool read = false;
    {
        // The reader tells the user about a file it rejects; an overlay's
        // POI file is passed over without a word.
        QuietDialogs quiet;
        read = services_.RouteFiles->ImportPOI2(copy, &names, &lines, nullptr);
    }
    // An overlay whose text could not be written is not listed as on.
    if (!read || !WritePoiOverlay(PoiOverlayOf(name, lines))) {
        // Both endings are tried, because an icon of the other kind may be left from an earlier
        // installation and would keep the folder from being removed.
        for (const char *icon : {".bmp", ".png"})
            QFile::remove(folder + name + QLatin1String(icon));
        QFile::remove(copy);
        QDir().rmdir(folder);
        return false;
    }
    // Noted only once the text is written, because the test above skips the whole installation on
    // the strength of this note.
    NoteMadeFrom(text, poiFile);
    if (!iconSource.isEmpty())
        NoteMadeFrom(iconCopy, iconSource);
    AddToOverlayNameList(ServerPoiOverlayList(), name);
    return true;
}

void ServerOverlays::RemoveThesePOI2Overlay(const QString &poiFile)
{
    // Only the name goes. Copy, icon and text remain, so switching the overlay on again can take
    // the short way in AddThesePOI2Overlay.
    if (QFileInfo::exists(ServerPoiOverlayList()))
        RemoveFromOverlayNameList(ServerPoiOverlayList(), PoiOverlayName(QFileInfo(poiFile).fileName()));
}
