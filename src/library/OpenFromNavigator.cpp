/*
 * Lists the files of the current navigator and opens a chosen one in a document tab. Read picks
 * one access layer from the device state, then ReadLayer and its helpers fill the three lists
 * through Add, after which they are filtered and sorted. Open takes a tab and a row of those lists
 * and relies on the same layer, so it needs a Read before it. A file on a drive is normally opened
 * where it lies, while files of the other navigators are fetched into a staging folder first and
 * their document is given its origin on the device.
 */
#include "OpenFromNavigator.h"

#include "LibraryFiles.h"

#include "BusyScope.h"
#include "BusyTexts.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DriveWriteTest.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "SafeFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// Parts the name from the folder in a shown text. Ordinary spaces and brackets in a file name do
// not end the name when SplitEntry looks for this character.
const QChar kPickerNbsp(0x00A0);

// The largest file taken from a drive into the staging folder.
constexpr qint64 kPickerDriveCopyLimit = 64 * 1024 * 1024;

QString PickerWithBackslash(const QString &folder)
{
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// A path less its last four characters (its ending with the dot), then another ending.
QString PickerOtherEnding(const QString &path, const char *ending)
{
    // Goes by length and does not look for the dot: "E:\ITN\a.itn" with ".vxf" gives
    // "E:\ITN\a.vxf". A path of four characters or fewer gives the new ending alone.
    return path.left(std::max<qsizetype>(0, path.size() - 4)) + QLatin1String(ending);
}

// A route trail's start-and-end file: its points lie in the sister file
// "…-vexaroute-0.bmp" beside it.
bool PickerIsTrailFile(const QString &device)
{
    // The match includes the hyphen before the dot. "Trip-vexaroute-.ov2" less four characters is
    // "Trip-vexaroute-", so PickerOtherEnding with "0.bmp" leads straight to the sister file
    // "Trip-vexaroute-0.bmp".
    return device.toLower().contains(QLatin1String("-vexaroute-.ov2"));
}

// Copies a file of a drive (never through a link, only an ordinary file
// within a bound) to a local file, replacing it whole.
bool PickerCopyFromDrive(const QString &drivePath, const QString &target)
{
    const QString local = LocalPathOf(drivePath);
    QByteArray bytes;
    // Each step runs only when the one before it worked, so a path without a local form or a
    // failed read leaves the target as it was.
    return !local.isEmpty() &&
           platform::ReadSmallFile(local, kPickerDriveCopyLimit, &bytes) == platform::ReadResult::Read &&
           platform::WriteFileAtomically(target, bytes);
}

bool PickerIsDriveFile(const QString &drivePath)
{
    const QString local = LocalPathOf(drivePath);
    // QFileInfo::isFile follows a link to its target, so the link itself has to be asked for
    // separately.
    return !local.isEmpty() && QFileInfo(local).isFile() && !QFileInfo(local).isSymLink();
}

QString PickerStagingFolder()
{
    // Callers append a file name directly, so the slash at the end must stay.
    return PadDocCaption + QStringLiteral("TomTom/");
}

} // namespace

OpenFromNavigator::OpenFromNavigator(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

QString OpenFromNavigator::EntryText(const QString &name, const QString &folder)
{
    // Name "a" in folder "E:\ITN\" is shown as "a (E:\ITN\)", with the U+00A0 before the bracket.
    return name + kPickerNbsp + u'(' + folder + u')';
}

void OpenFromNavigator::SplitEntry(const QString &text, QString *name, QString *folder)
{
    const qsizetype cut = text.indexOf(kPickerNbsp);
    *name = cut < 0 ? text : text.left(cut);
    // Emptied before the early return, so a text without the separator gives the whole text as
    // name and no folder left from an earlier call.
    folder->clear();
    if (cut < 0)
        return;
    const QString rest = text.mid(cut + 1);
    const qsizetype open = rest.indexOf(u'(');
    // The last bracket closes the folder, so brackets inside it survive: "(E:\Trips (old)\)" gives
    // "E:\Trips (old)\".
    const qsizetype close = rest.lastIndexOf(u')');
    if (open >= 0 && close > open)
        *folder = rest.mid(open + 1, close - open - 1);
}

QStringList OpenFromNavigator::CloudNames(const QString &list)
{
    // Reads the pieces between two marks. ":::Home***12:::Work***7:::" gives "Home" and "Work";
    // without the last ":::" the piece of "Work" is not closed and is left out.
    QStringList names;
    const QLatin1String mark(":::");
    qsizetype at = list.indexOf(mark);
    if (at < 0)
        return names;
    at += mark.size();
    for (;;) {
        const qsizetype next = list.indexOf(mark, at);
        if (next < 0)
            break;
        const QString piece = list.mid(at, next - at);
        // Without "***" indexOf gives -1, and left(-1) returns the whole piece, so such a piece
        // counts as a name. A piece that starts with "***" gives an empty name and is skipped.
        const QString name = piece.left(piece.indexOf(QLatin1String("***")));
        if (!name.isEmpty())
            names.append(name);
        // The mark that closes one piece also opens the next, so the search goes on right behind
        // it.
        at = next + mark.size();
    }
    return names;
}

QString OpenFromNavigator::Extension(int tab) const
{
    // Tested before garmin, because Read sets that flag from the Garmin mode even when a phone's
    // route folder is the layer. Add builds the local file name with this ending, so layer and
    // garmin must be set before the lists are filled.
    if (layer == PickerLayer::Intercom)
        return tab == 0 ? QStringLiteral(".kml") : QString();
    if (garmin) {
        static const char *const endings[] = {".gpx", ".gdb", ".gpi"};
        return tab >= 0 && tab < kTabs ? QLatin1String(endings[tab]) : QString();
    }
    if (tab == 0)
        return layer == PickerLayer::Cloud ? QStringLiteral(".gpx") : QStringLiteral(".itn");
    return tab == 1 ? QStringLiteral(".ov2") : QString();
}

int OpenFromNavigator::FirstTab() const
{
    // A list that has entries but whose tab is hidden is passed over, so the window is not sent to
    // a tab the user cannot see.
    for (int tab : {0, 1, 2})
        if (tabVisible[tab] && !lists[tab].isEmpty())
            return tab;
    return 0;
}

// --- Listing ----------------------------------------------------------------

void OpenFromNavigator::Read()
{
    ServicesMainWindow &window = *services_.MainWindow;
    BusyScope busy(window, state_.ModalWindowActive != 1 ? BusyScope::WindowOff : BusyScope::KeepWindow);
    BusyMessageScope busyMessage(state_, window, BusyReadingText());

    // The result of an earlier read goes first. When no navigator is recognised below, the layer
    // stays None and the lists stay empty.
    for (auto &list : lists)
        list.clear();
    layer = PickerLayer::None;
    garmin = services_.Navigator->CurrentGarminMode() == 1;
    mtpDevice_.clear();
    // A phone with a route folder wins over whatever the Garmin mode or the TomTom token says.
    if (state_.lblInterphone.Tag >= 1) {
        layer = PickerLayer::Intercom;
    } else if (garmin) {
        const QString device = state_.lblGarmin.Caption;
        // A colon as second character marks a drive, as in "E:". Any other text that is not empty
        // means a device reached over MTP.
        if (device.mid(1, 1) == u":") {
            layer = PickerLayer::GarminDrive;
        } else if (!device.isEmpty()) {
            layer = PickerLayer::GarminMtp;
            // The MTP calls need a device name. The shown caption stands in when lblGarminCaption
            // is empty.
            mtpDevice_ = lblGarminCaption.isEmpty() ? device : lblGarminCaption;
        }
    } else {
        const QString token = state_.MijnTomTom.toUpper();
        const DeviceKind kind = DeviceKindOf(token);
        if (kind == DeviceKind::Network)
            layer = PickerLayer::Network;
        else if (IsCloudAccountDevice(kind))
            layer = PickerLayer::Cloud;
        else if (kind == DeviceKind::Handheld)
            layer = PickerLayer::Handheld;
        else if (kind == DeviceKind::PhoneApp) {
            layer = PickerLayer::PhoneApp;
            mtpDevice_ = state_.lblDevIdCaption;
        } else if (token.size() == 2 && token.at(1) == u':')
            layer = PickerLayer::TomTomDrive;
    }
    // In the order of the tabs: the network navigator has no routes tab, the phone's route folder
    // has nothing but routes, and the third tab belongs to Garmin mode.
    tabVisible = {layer != PickerLayer::Network, layer != PickerLayer::Intercom,
                  garmin && layer != PickerLayer::Intercom};
    // The layer, the Garmin flag and the MTP device have to be settled by now, since the calls
    // made and the endings given to the entries depend on them.
    ReadLayer();

    // The parts of a route trail never show; its start-and-end file does.
    lists[1].removeIf([](const PickerEntry &entry) { return IsRouteTrailPart(entry.name); });
    // Compares by the rules of the current locale and not by character codes. The stable sort
    // keeps entries with the same text in the order in which they were found.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto &list : lists)
        std::stable_sort(list.begin(), list.end(), [&](const PickerEntry &a, const PickerEntry &b) {
            return collator.compare(a.text, b.text) < 0;
        });
}

void OpenFromNavigator::ReadLayer()
{
    ServicesNavigator &nav = *services_.Navigator;
    // The drive letter with its colon: "E:\" and "E:" both give "E:". Of the cases below, the two
    // drive layers use it.
    const QString drive = (garmin ? state_.lblGarmin.Caption : state_.MijnTomTom).left(2);
    switch (layer) {
    case PickerLayer::None:
        break;
    case PickerLayer::Intercom:
        // This layer means a Tag of 1 or more: 1 selects the first folder and any higher value the
        // second.
        ReadDriveFolder(0,
                        state_.lblInterphone.Caption.left(2) +
                            (state_.lblInterphone.Tag == 1
                                 ? QStringLiteral("\\NDrive\\itineraries\\")
                                 : QStringLiteral("\\MobileNavigator\\content\\userdata\\route\\")),
                        QStringLiteral("kml"));
        break;
    case PickerLayer::Network:
        // The store knows no folders, so the entries get an empty one and are shown by name alone.
        for (const QString &name : nav.NAV3_FindAllPOIFiles())
            if (!IsDeviceOwnFile(DeviceFileLayer::Network, DeviceFileLister::Picker, name))
                Add(1, name, QString());
        break;
    case PickerLayer::Cloud:
        for (const QString &name : CloudNames(nav.Nav4_POI_GetFilesList())) {
            // The account may list a set without its ending.
            const bool ending = name.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive);
            // The name is passed along because Add would otherwise cut four characters off
            // whatever is listed. "Home.ov2" and "Home" are both shown as "Home" and staged as
            // "Home.ov2", while the device field keeps the spelling of the account for the
            // download.
            Add(1, name, QString(), ending ? name.chopped(4) : name);
        }
        // A route listed as "Alps" is shown as "Alps", and Fetch later asks the account for
        // "Alps.gpx".
        for (const QString &name : CloudNames(nav.Nav4_ITN_GetFilesList()))
            Add(0, name + QStringLiteral(".gpx"), QString(), name);
        break;
    case PickerLayer::PhoneApp:
        ReadMtp(0, QStringLiteral("itn"));
        ReadMtp(1, QStringLiteral("ov2"), DeviceFileLayer::PhoneApp);
        break;
    case PickerLayer::Handheld: {
        // The names come as one text with semicolons between them. Skipping empty parts keeps an
        // empty answer from adding an entry.
        auto names = [&](const QString &folder, const QString &type) {
            return nav.PDA_ListFilesInDir(folder, type).split(u';', Qt::SkipEmptyParts);
        };
        const QString routes = PickerWithBackslash(state_.StorageCardITN);
        // The ending is checked again here, so a name that does not end in "itn" stays out
        // whatever the device returns.
        for (const QString &name : names(routes, QStringLiteral(".itn")))
            if (name.endsWith(QLatin1String("itn"), Qt::CaseInsensitive))
                Add(0, routes + name, routes);
        const QString maps = PickerWithBackslash(state_.StorageCardPOI);
        // The names returned for "[]" are used as subfolders, and the search goes one level down:
        // an ".ov2" file directly in the POI folder is not listed.
        for (const QString &sub : names(maps, QStringLiteral("[]"))) {
            const QString folder = maps + sub + u'\\';
            for (const QString &name : names(folder, QStringLiteral(".ov2")))
                Add(1, folder + name, folder);
        }
        break;
    }
    case PickerLayer::GarminMtp:
        ReadMtp(0, QStringLiteral("gpx"), DeviceFileLayer::GarminMtp);
        ReadMtp(1, QStringLiteral("gdb"));
        ReadMtp(2, QStringLiteral("gpi"));
        break;
    case PickerLayer::GarminDrive: {
        ReadDriveFolder(0, drive + state_.GarminGPXFolder, QStringLiteral("gpx"));
        ReadDriveFolder(2, drive + state_.GarminGPIFolder, QStringLiteral("gpi"));
        QString root = LocalPathOf(drive + u'\\');
        if (root.isEmpty())
            break;
        // The cut at root.size() below must take the slash as well. With the root "/mnt/e/", the
        // file "/mnt/e/maps/a.gdb" leaves "maps/a.gdb" and becomes "E:\maps\a.gdb".
        if (!root.endsWith(u'/'))
            root += u'/';
        QStringList found;
        FindFiles(&found, root, QStringLiteral("*.gdb"));
        for (const QString &local : std::as_const(found)) {
            const QString path = drive + u'\\' + local.mid(root.size()).replace(u'/', u'\\');
            // The path less the length of its file name is the folder, with its last backslash
            // kept.
            Add(1, path, path.left(path.size() - LibraryFileNameOf(path).size()));
        }
        break;
    }
    case PickerLayer::TomTomDrive: {
        ReadDriveFolder(0, drive + QStringLiteral("\\ITN\\"), QStringLiteral("itn"));
        const QString root = LocalPathOf(drive + u'\\');
        if (root.isEmpty())
            break;
        // POI files are looked for in the folders directly under the root, neither in the root
        // itself nor deeper. Linked folders are left out.
        for (const QString &sub : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            ReadDriveFolder(1, drive + u'\\' + sub + u'\\', QStringLiteral("ov2"),
                            DeviceFileLayer::TomTomDrive);
        break;
    }
    }
    if (garmin) {
        // Garmin POI files count only in the navigator's POI folder.
        const QString poiFolder = state_.GarminGPIFolder.toLower();
        // The shown text holds the folder, so it can be searched for the POI folder. Entries of a
        // drive were read from that folder and pass; the filter matters for the MTP search. If the
        // setting is empty, nothing is dropped, because each text contains the empty string.
        lists[2].removeIf(
            [&](const PickerEntry &entry) { return !entry.text.toLower().contains(poiFolder); });
    }
}

void OpenFromNavigator::ReadDriveFolder(int tab, const QString &folder, const QString &extension,
                                        DeviceFileLayer own)
{
    // The folder is read under its local path, but the entries keep the drive spelling, which is
    // turned into a local path again when one is opened.
    const QString local = LocalPathOf(folder);
    if (local.isEmpty())
        return;
    const QString withSlash = PickerWithBackslash(folder);
    for (const QString &file :
         QDir(local).entryList({QStringLiteral("*.") + extension},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (!IsDeviceOwnFile(own, DeviceFileLister::Picker, file))
            Add(tab, withSlash + file, withSlash);
}

void OpenFromNavigator::ReadMtp(int tab, const QString &extension, DeviceFileLayer own)
{
    if (mtpDevice_.isEmpty())
        return;
    for (const QString &path : services_.Navigator->WPD_FindAllFilesWithExt(mtpDevice_, extension))
        if (!IsDeviceOwnFile(own, DeviceFileLister::Picker, path))
            Add(tab, path, path.left(path.size() - LibraryFileNameOf(path).size()));
}

void OpenFromNavigator::Add(int tab, const QString &device, const QString &folder, const QString &name)
{
    PickerEntry entry;
    const QString file = LibraryFileNameOf(device);
    // "a.itn" becomes "a". A file called just ".itn" has no name left and is not listed.
    entry.name = name.isEmpty() ? file.left(std::max<qsizetype>(0, file.size() - 4)) : name;
    if (entry.name.isEmpty())
        return;
    entry.folder = folder;
    entry.text = folder.isEmpty() ? entry.name : EntryText(entry.name, folder);
    entry.device = device;
    // ".", ".." and names with a folder in them are fetched nowhere.
    if (!LibrarySafeFileName(entry.name).isEmpty())
        entry.local = LibrarySafeFileName(entry.name + Extension(tab));
    // An entry without a local name is listed all the same: a drive file can be opened where it
    // lies, and the paths that need a staging copy refuse the empty name themselves.
    lists[size_t(tab)].append(entry);
}

// --- Opening ----------------------------------------------------------------

OpenFromNavigator::Outcome OpenFromNavigator::Open(int tab, int row)
{
    if (tab < 0 || tab >= kTabs || row < 0 || row >= lists[size_t(tab)].size()) {
        services_.MainWindow->Beep();
        return Outcome::NothingSelected;
    }
    // A copy, so the opening does not depend on the lists staying as they are.
    const PickerEntry entry = lists[size_t(tab)].at(row);
    BusyScope busy(*services_.MainWindow);
    // Made before the branches below, since both the drive path and the fetching path may write a
    // staging copy into it.
    platform::MakeFolder(PickerStagingFolder(), platform::NewFile::Private);
    switch (layer) {
    case PickerLayer::Intercom: {
        // Opened directly in its folder, without looking for an own route file beside it.
        const QString local = LocalPathOf(entry.device);
        if (local.isEmpty()) {
            ReportFileNotFetched(entry.device);
            return Outcome::NotFetched;
        }
        return OpenFile(local) ? Outcome::Opened : Outcome::NotOpened;
    }
    case PickerLayer::TomTomDrive:
    case PickerLayer::GarminDrive:
        return OpenDrive(entry);
    case PickerLayer::None:
        return Outcome::NothingSelected;
    default:
        return OpenFetched(entry, tab);
    }
}

// True when the file is open in the current tab; a tab whose page is still
// loading holds the file all the same. Only the very file counts: a
// computer file of the same name in the current tab is another document,
// and giving it the device origin would make Save write it over the
// navigator's file.
bool OpenFromNavigator::OpenFile(const QString &file)
{
    if (file.isEmpty())
        return false;
    // The open shows its own hourglass and first waits while one shows: the
    // hourglass of the fetch goes before, or the open would wait on it.
    services_.MainWindow->ShowHourglass(false);
    const bool opened = services_.RouteFiles->BestandOpenenInTab(file);
    const TFormMaps *form = state_.CurrentFormMaps;
    // When the open reports success, a current document is all that is needed. When it does not,
    // the current tab still counts if it holds this very file, which the comparison below finds
    // out.
    if (!form || opened)
        return form != nullptr;
    const DocumentIdentity &identity = form->Identity;
    // Base name and ending together must give the full path. Both sides are cleaned first, so a
    // doubled slash or a "." in one of them does not make the same file look different.
    const QString shown = QDir::cleanPath(identity.baseName + identity.ending);
    return !identity.unnamed() &&
           shown.compare(QDir::cleanPath(file), Qt::CaseInsensitive) == 0;
}

// A drive file opens where it lies, so Save writes it there. An own route
// file beside an itinerary opens in its place, from a staging copy that
// remembers the itinerary; a route trail opens the points of its sister file.
OpenFromNavigator::Outcome OpenFromNavigator::OpenDrive(const PickerEntry &entry)
{
    const QString companion = PickerOtherEnding(entry.device, ".vxf");
    if (PickerIsDriveFile(companion)) {
        // "E:\ITN\a.vxf" is staged as "a.vxr"; the changed ending belongs to the local copy alone.
        const QString name = LibrarySafeFileName(PickerOtherEnding(LibraryFileNameOf(companion), ".vxr"));
        const QString staged = PickerStagingFolder() + name;
        if (name.isEmpty() || !PickerCopyFromDrive(companion, staged)) {
            ReportFileNotFetched(companion);
            return Outcome::NotFetched;
        }
        if (!OpenFile(staged))
            return Outcome::NotOpened;
        // OpenFile returns true only while there is a current document, so the pointer needs no
        // check here. The caption becomes the itinerary's path, "E:\ITN\a.itn" for the companion
        // "E:\ITN\a.vxf".
        state_.CurrentFormMaps->OpenITNasVXR.Tag = 1;
        state_.CurrentFormMaps->OpenITNasVXR.Caption = PickerOtherEnding(companion, ".itn");
        return Outcome::Opened;
    }
    if (PickerIsTrailFile(entry.device)) {
        const QString staged = PickerStagingFolder() + entry.local;
        const QString icon = PickerOtherEnding(staged, ".bmp");
        // The points are copied under the name of the entry: "Trip-vexaroute-0.bmp" is staged as
        // "Trip-vexaroute-.ov2" and so opens as a POI file.
        if (entry.local.isEmpty() || !PickerCopyFromDrive(PickerOtherEnding(entry.device, "0.bmp"), staged)) {
            ReportFileNotFetched(entry.device);
            return Outcome::NotFetched;
        }
        // The icon is optional: the result of its copy is not looked at, and the points open
        // without it.
        if (PickerIsDriveFile(PickerOtherEnding(entry.device, ".bmp")))
            PickerCopyFromDrive(PickerOtherEnding(entry.device, ".bmp"), icon);
        const bool opened = OpenFile(staged);
        // The document keeps the points; the staging copy goes.
        platform::RemoveLeftover(staged);
        platform::RemoveLeftover(icon);
        return opened ? Outcome::Opened : Outcome::NotOpened;
    }
    const QString local = LocalPathOf(entry.device);
    if (local.isEmpty()) {
        ReportFileNotFetched(entry.device);
        return Outcome::NotFetched;
    }
    return OpenFile(local) ? Outcome::Opened : Outcome::NotOpened;
}

bool OpenFromNavigator::Exists(const QString &device)
{
    ServicesNavigator &nav = *services_.Navigator;
    switch (layer) {
    case PickerLayer::Handheld:
        return nav.PDA_FileExists(device);
    case PickerLayer::PhoneApp:
    case PickerLayer::GarminMtp:
        return nav.WPD_FileExists(mtpDevice_, device);
    case PickerLayer::Network:
        return nav.NAV3_FileExists(device, false);
    // The cloud account and the drives are not asked here. OpenFetched leaves out its icon check
    // for the cloud for this reason.
    default:
        return false;
    }
}

bool OpenFromNavigator::Fetch(const QString &device, const QString &target)
{
    ServicesNavigator &nav = *services_.Navigator;
    bool fetched = false;
    switch (layer) {
    case PickerLayer::Handheld:
        // The copy is tried only after the device has confirmed the file.
        fetched = nav.PDA_FileExists(device) && nav.PDA_RetrieveFile(device, target);
        break;
    case PickerLayer::PhoneApp:
    case PickerLayer::GarminMtp:
        fetched = nav.WPD_FileExists(mtpDevice_, device) && nav.WPD_CopyFile(mtpDevice_, device, target);
        break;
    case PickerLayer::Network:
        fetched = nav.NAV3_CopyFileFrom(device, target);
        break;
    case PickerLayer::Cloud:
        fetched = nav.Nav4_Download(device, target);
        break;
    default:
        break;
    }
    // A call that reports success but leaves no file behind counts as failed.
    return fetched && QFileInfo(target).isFile();
}

// A file of the handheld, an MTP device, the network navigator or the cloud
// account: fetched into the staging folder (the old copy goes first, so a
// failed fetch can never open it), opened, and its document remembers where
// it came from.
OpenFromNavigator::Outcome OpenFromNavigator::OpenFetched(const PickerEntry &entry, int tab)
{
    // What to fetch and what to call it locally is settled first, because the target, the error
    // text and the origin all follow from these two. They start as the plain entry and change for
    // a route trail or an own route file.
    QString fetchFrom = entry.device;
    QString local = entry.local;
    const bool trail = layer != PickerLayer::Cloud && PickerIsTrailFile(entry.device);
    if (trail)
        fetchFrom = PickerOtherEnding(entry.device, "0.bmp");
    bool companion = false;
    // Only the handheld is asked for an own route file. With "a.vxf" beside "a.itn", the former is
    // fetched, staged as "a.vxr", and the document is marked through OpenITNasVXR further down.
    if (layer == PickerLayer::Handheld && Exists(PickerOtherEnding(entry.device, ".vxf"))) {
        fetchFrom = PickerOtherEnding(entry.device, ".vxf");
        local = LibrarySafeFileName(PickerOtherEnding(LibraryFileNameOf(fetchFrom), ".vxr"));
        companion = true;
    }
    if (local.isEmpty()) {
        ReportFileNotFetched(entry.device);
        return Outcome::NotFetched;
    }
    const QString target = PickerStagingFolder() + local;
    const QString icon = PickerOtherEnding(target, ".bmp");
    platform::RemoveLeftover(target);
    platform::RemoveLeftover(icon);
    if (!Fetch(fetchFrom, target)) {
        ReportFileNotFetched(fetchFrom);
        return Outcome::NotFetched;
    }
    const QString deviceIcon = PickerOtherEnding(entry.device, ".bmp");
    // Failing to get the icon does not stop the opening, and the old one was removed above, so the
    // file cannot pick up a stale picture.
    if (!companion && layer != PickerLayer::Cloud && Exists(deviceIcon))
        Fetch(deviceIcon, icon);
    const bool opened = OpenFile(target);
    if (trail) {
        platform::RemoveLeftover(target);
        platform::RemoveLeftover(icon);
    }
    if (!opened)
        return Outcome::NotOpened;

    TFormMaps &document = *state_.CurrentFormMaps;
    const DeviceKind kind = layer == PickerLayer::Handheld    ? DeviceKind::Handheld
                            : layer == PickerLayer::PhoneApp  ? DeviceKind::PhoneApp
                            : layer == PickerLayer::GarminMtp ? DeviceKind::Portable
                            : layer == PickerLayer::Network   ? DeviceKind::Network
                                                              : DeviceKind::CloudAccount;
    // On the handheld the origin is the file really fetched, such as "a.vxf". The other layers
    // name the listed entry, even when a trail's points came from its sister file.
    FormVexaState::SetDocumentOrigin(document,
                                     {kind, layer == PickerLayer::Handheld ? fetchFrom : entry.device, true});
    if (companion)
        document.OpenITNasVXR.Tag = 1;
    state_.SpeedButton15.Enabled = false;
    state_.M_TomTom_Copy.Enabled = false;
    // A route from the cloud account is the one case that leaves this command as it was; the
    // account's POI files and the files of the other layers switch it off.
    if (layer != PickerLayer::Cloud ||
        (tab == 1 && local.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive)))
        state_.M_TomTom_Tracks_Copy.Enabled = false;
    return Outcome::Opened;
}
