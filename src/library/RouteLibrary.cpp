/*
 * Builds the rows of the library from the website, the computer and the navigator, and opens,
 * copies and removes files by row index. DetectDeviceFamily has to run before DetectAccessLayers,
 * and both before device rows are loaded, because DeviceLayer chooses the way to the navigator
 * from the flags they set. LoadFiles then drops the rows of the sources it rebuilds, adds them
 * again and sorts. Each row carries its layer and path, and the later commands pick their calls by
 * that layer. Loading, sorting and removing move rows, so a selection of indexes is good only
 * until the next of these.
 */
#include "RouteLibrary.h"

#include "ComputerScan.h"
#include "LibraryFiles.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DeviceOwnFiles.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "DriveWriteTest.h"
#include "FileFormats.h"
#include "InetFile.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <system_error>

QString UnknownCountry()
{
    return GetText("Strings", "S29", "[unknown]");
}

namespace {

QString WithBackslash(const QString &folder)
{
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// The folders whose files the library never lists.
QStringList ExcludedFolders()
{
    // Downloads and fetched device files are staged under PadDocCaption, so a scan that reached it
    // would list the program's own copies as the user's files.
    QStringList folders{SpecialDirectory(Csidl::InternetCache), PadDocCaption};
    try {
        folders.append(GetTempFolder());
    } catch (const std::exception &) {
        // No temporary folder: nothing of it to leave out.
    }
    return folders;
}

// The stem of a path (less its last four characters) with another ending.
QString Companion(const QString &path, const char *ending)
{
    // Assumes an ending of three letters with its dot. "C:\a.ov2" with "_x2.bmp" gives
    // "C:\a_x2.bmp", so the text passed must bring its own dot.
    return path.left(path.size() - 4) + QLatin1String(ending);
}

// Files removed together with a POI file.
bool HasCompanions(const QString &path)
{
    return IsPoiEnding(path.right(4).toLower());
}

constexpr const char *kCompanionEndings[] = {".bmp", "_x2.bmp", ".inf"};

bool Download(const QString &address, const QString &file, DownloadLimit limit)
{
    // A system error while fetching or writing counts as a failed download. Exceptions of other
    // types pass through to the caller.
    try {
        return TFormOptionsBase::GetInetFile(address, file, true, limit);
    } catch (const std::system_error &) {
        return false;
    }
}

void TellFiles(const char *key, const char *englishDefault, const QStringList &files)
{
    // Callers hand over their list without looking at it; an empty one shows no message.
    if (files.isEmpty())
        return;
    myMessageBox(GetText("FormLibrary", key, englishDefault) + QStringLiteral("\r\n\r\n") +
                     files.join(QStringLiteral("\r\n")),
                 MsgBox::IconInformation);
}

} // namespace

RouteLibrary::RouteLibrary(FormVexaState &state, Services &services) : state_(state), services_(services) {}

// --- Rebuilding the rows ----------------------------------------------------

void RouteLibrary::LoadFiles(int mode)
{
    ProcessMessagesPause pause;
    const bool computerEnabled = source(LibrarySource::Computer).enabled;
    const bool deviceEnabled = source(LibrarySource::Device).enabled;
    auto drop = [this](LibrarySource s) { rows.removeIf([s](const LibraryRow &row) { return row.source == s; }); };
    // Mode 0 rebuilds all sources, 1 and 5 the website, 2 and 4 the computer and 3 the device.
    // Mode 5 also forgets which website entries were hidden, and mode 4 passes over the cached
    // list of computer files. Any other mode leaves the rows alone.
    switch (mode) {
    case 0:
        rows.clear();
        break;
    case 1:
    case 5:
        drop(LibrarySource::Web);
        break;
    case 2:
    case 4:
        drop(LibrarySource::Computer);
        break;
    case 3:
        drop(LibrarySource::Device);
        break;
    default:
        return;
    }
    // The old rows are gone by now whether or not the source is ticked, so an unticked source ends
    // up without rows. Its count keeps the value of the last load, because it is set in the
    // methods called here.
    if ((mode == 0 || mode == 1 || mode == 5) && source(LibrarySource::Web).ticked)
        AddWebRows(mode);
    if ((mode == 0 || mode == 2 || mode == 4) && source(LibrarySource::Computer).ticked && computerEnabled)
        AddComputerRows(mode);
    if ((mode == 0 || mode == 3) && source(LibrarySource::Device).ticked && deviceEnabled)
        AddDeviceRows();
    // Zero means that no order was chosen yet; the first load sorts by column 1, the name,
    // upwards.
    if (sortTag == 0)
        sortTag = 1;
    Sort();
}

void RouteLibrary::AddRow(LibrarySource source, LibraryLayer layer, const QString &path, const QString &fileName,
                          const QString &country)
{
    LibraryRow row;
    row.name = LibraryRowName(fileName);
    row.type = LibraryRowType(fileName);
    row.country = country;
    row.path = path;
    row.source = source;
    row.layer = layer;
    // The picture follows the number of the source, except that device rows of a Garmin get
    // picture 3 while TTOnly is 0.
    row.image = int(source);
    if (source == LibrarySource::Device && state_.UseGarmin == 1 && TTOnly == 0)
        row.image = 3;
    rows.append(row);
}

void RouteLibrary::AddWebRows(int mode)
{
    const QString hiddenFile = PadDocCaption + QLatin1String(kLibraryHiddenWeb);
    QStringList hidden;
    // Deleting the file and leaving the list empty brings the hidden entries back in this same
    // load.
    if (mode == 5)
        platform::RemoveLeftover(hiddenFile);
    else
        hidden = ReadLibraryFile(hiddenFile);
    const QString base = state_.lblInternetPagina.Caption;
    const QString list = PadDocCaption + QLatin1String(kLibraryWebList);
    // No answer: no rows, and the count stays as it was.
    if (base.isEmpty() || !Download(base + QStringLiteral("download/files/files.vxa"), list, SmallFileLimit))
        return;
    int count = 0;
    // The hidden lines are the ones Remove writes: file name and country with "|" between them.
    for (const WebListEntry &entry : ParseWebList(ReadLibraryFile(list), hidden)) {
        // A website row has no path. DownloadWebFile makes the address from the file name when the
        // file is needed.
        AddRow(LibrarySource::Web, LibraryLayer::Website, QString(), entry.fileName, entry.country);
        ++count;
    }
    source(LibrarySource::Web).count = count;
}

void RouteLibrary::AddComputerRows(int mode)
{
    const QString cacheFile = PadDocCaption + QLatin1String(kLibraryComputerCache);
    const QString unknown = UnknownCountry();
    int count = 0;
    // The cache saves a scan of the disk. Mode 4 does not come in here and so always scans.
    if ((mode == 0 || mode == 2) && QFileInfo::exists(cacheFile)) {
        bool damaged = false;
        const QStringList cached = ReadLibraryFile(cacheFile, &damaged);
        // A damaged cache is built anew below.
        if (!damaged) {
            for (const QString &path : cached) {
                // Files deleted since the scan drop out here, but files added since then appear
                // only after a new scan.
                if (!path.isEmpty() && QFileInfo(path).isFile()) {
                    AddRow(LibrarySource::Computer, LibraryLayer::Computer, path, LibraryFileNameOf(path), unknown);
                    ++count;
                }
            }
            source(LibrarySource::Computer).count = count;
            return;
        }
    }
    QStringList cache;
    // Each file found goes into the rows and into the list for the cache, so the next load from
    // the cache shows the same files.
    auto scan = [&](const QString &folder) {
        for (const QString &path : AddFiles(LibraryLayer::Computer, folder)) {
            AddRow(LibrarySource::Computer, LibraryLayer::Computer, path, LibraryFileNameOf(path), unknown);
            cache.append(path);
            ++count;
        }
    };
    // The profile folder is scanned when the setting is missing, as its default is 1.
    if (GetMyProfileInt(QStringLiteral("Library"), QStringLiteral("UseProfileFolders"), 1) == 1)
        scan(SpecialDirectory(Csidl::Profile));
    else
        platform::RemoveLeftover(cacheFile);
    // The user's own folders, one on each line. Blank lines and folders that cannot be found at
    // the moment are passed over.
    for (const QString &line : ReadLibraryFile(PadDocCaption + QLatin1String(kLibraryFolders))) {
        if (!line.trimmed().isEmpty() && IsDirectory(line))
            scan(line);
    }
    // Written after the last folder, so the cache covers the profile and the user's folders
    // together.
    WriteLibraryFile(cacheFile, cache);
    source(LibrarySource::Computer).count = count;
}

void RouteLibrary::AddDeviceRows()
{
    QString folder;
    const LibraryLayer layer = DeviceLayer(&folder);
    int count = 0;
    // DeviceLayer answers Website when there is no navigator it can reach. The count then becomes
    // 0.
    if (layer != LibraryLayer::Website) {
        const QString unknown = UnknownCountry();
        for (const QString &path : AddFiles(layer, folder)) {
            QString fileName = LibraryFileNameOf(path);
            // The account may list a POI set without its ending.
            if (layer == LibraryLayer::Cloud && (fileName.size() < 5 || fileName.at(fileName.size() - 4) != u'.'))
                fileName += QStringLiteral(".ov2");
            // The path stays as the account lists it, because later calls need that spelling. The
            // name and type come from the completed file name: "Home" becomes "Home.ov2", while
            // "ab.gpx" has its dot fourth from the end and stays.
            AddRow(LibrarySource::Device, layer, path, fileName, unknown);
            ++count;
        }
    }
    source(LibrarySource::Device).count = count;
}

QStringList RouteLibrary::AddFiles(LibraryLayer layer, const QString &folder)
{
    ServicesNavigator &nav = *services_.Navigator;
    QStringList paths;
    // Takes out the files that belong to the navigator itself. The layer is passed because the
    // test depends on the kind of device.
    auto keep = [&](DeviceFileLayer ownLayer, const QStringList &found) {
        for (const QString &path : found)
            if (!IsDeviceOwnFile(ownLayer, DeviceFileLister::Library, path))
                paths.append(path);
    };
    switch (layer) {
    case LibraryLayer::Website:
        break;
    case LibraryLayer::Computer:
        paths = ScanComputerFolder(folder, ExcludedFolders());
        break;
    case LibraryLayer::Drive: {
        // A drive is scanned like a folder of the computer, and its rows are later opened and
        // deleted by plain file calls.
        const QString local = LocalPathOf(folder);
        if (!local.isEmpty())
            paths = ScanComputerFolder(local, ExcludedFolders());
        break;
    }
    case LibraryLayer::Handheld: {
        // The answer is a single text with semicolons between the names; empty parts would
        // otherwise become rows without a name.
        auto names = [&](const QString &in, const char *type) {
            return nav.PDA_ListFilesInDir(in, QLatin1String(type)).split(u';', Qt::SkipEmptyParts);
        };
        // Rows of the handheld carry the device token before the path. FetchDeviceFile and
        // DeleteRowFile cut off three characters to get the path back, so the length of the token
        // and these cuts must agree.
        const QString itinerary = WithBackslash(state_.StorageCardITN);
        for (const QString &name : names(itinerary, ".itn"))
            paths.append(DeviceToken(DeviceKind::Handheld) + itinerary + name);
        const QString poi = WithBackslash(state_.StorageCardPOI);
        // The names returned for "[]" are used as subfolders of the POI folder. Both itineraries
        // and POI files are taken from them, one level deep.
        const QStringList subs = names(poi, "[]");
        for (const char *type : {".itn", ".ov2"})
            for (const QString &sub : subs)
                for (const QString &name : names(poi + sub + u'\\', type))
                    paths.append(DeviceToken(DeviceKind::Handheld) + poi + sub + u'\\' + name);
        break;
    }
    case LibraryLayer::PhoneApp:
        keep(DeviceFileLayer::PhoneApp, nav.WPD_FindAllFilesWithExt(state_.lblDevIdCaption, QStringLiteral("itn")));
        keep(DeviceFileLayer::PhoneApp, nav.WPD_FindAllFilesWithExt(state_.lblDevIdCaption, QStringLiteral("ov2")));
        break;
    case LibraryLayer::GarminMtp:
        keep(DeviceFileLayer::GarminMtp, nav.WPD_FindAllFilesWithExt(lblGarminCaption, QStringLiteral("gpx")));
        keep(DeviceFileLayer::GarminMtp, nav.WPD_FindAllFilesWithExt(lblGarminCaption, QStringLiteral("gpi")));
        break;
    case LibraryLayer::Network:
        keep(DeviceFileLayer::Network, nav.NAV3_FindAllPOIFiles());
        break;
    case LibraryLayer::Cloud:
        paths = CloudListNames(nav.Nav4_POI_GetFilesList());
        // The tracks are listed without an ending. The added ".gpx" gives the row its type and is
        // part of the name asked for in the download.
        for (const QString &track : CloudListNames(nav.Nav4_ITN_GetFilesList()))
            paths.append(track + QStringLiteral(".gpx"));
        break;
    }
    return paths;
}

// --- Device family and access layers ----------------------------------------

bool RouteLibrary::DetectDeviceFamily()
{
    ServicesNavigator &nav = *services_.Navigator;
    state_.UseTomTom = state_.UseGarmin = state_.UseInterphone = 0;
    // Each lambda sets its flag and returns it, so the "||" below stops at the first family found
    // and no more than one of the two flags is 1.
    auto garmin = [&] { return (state_.UseGarmin = nav.IsGarminAttached() ? 1 : 0) == 1; };
    auto tomTom = [&] { return (state_.UseTomTom = nav.IsTomTomAttached(true) ? 1 : 0) == 1; };
    // The chosen family's navigator first; the other family's only when none
    // of the chosen one is attached.
    if (state_.DefaultMode == 0)
        tomTom() || garmin();
    else
        garmin() || tomTom();
    // A phone with a route folder takes precedence: it switches off a TomTom or Garmin found just
    // before.
    if (state_.lblInterphone.Tag > 0) {
        state_.UseInterphone = 1;
        state_.UseTomTom = state_.UseGarmin = 0;
    }
    return state_.UseTomTom == 1 || state_.UseGarmin == 1 || state_.UseInterphone == 1;
}

void RouteLibrary::DetectAccessLayers()
{
    ServicesNavigator &nav = *services_.Navigator;
    // Cleared first, so a layer from an earlier navigator does not stay switched on after it is
    // gone.
    useMyAND = useMyWPD = useMyNAV = useMyNAV4 = false;
    // A caption such as "E:" is a Garmin seen as a drive, which DeviceLayer handles without MTP.
    // Any other Garmin must have a device name and answer as connected.
    if (state_.UseGarmin == 1 && state_.lblGarmin.Caption.mid(1, 1) != u":" && !lblGarminCaption.isEmpty() &&
        nav.WPD_IsConnected(lblGarminCaption))
        useMyWPD = true;
    if (state_.UseTomTom == 1) {
        const DeviceKind kind = DeviceKindOf(state_.lblTomTom.Caption);
        // The phone app only when it is the navigator found: a phone seen
        // beside a drive leaves the drive's files listed.
        useMyAND = kind == DeviceKind::PhoneApp && !state_.lblDevIdCaption.isEmpty() &&
                   nav.WPD_IsConnected(state_.lblDevIdCaption);
        useMyNAV = kind == DeviceKind::Network;
        useMyNAV4 = IsCloudAccountDevice(kind);
    }
}

LibraryLayer RouteLibrary::DeviceLayer(QString *folder) const
{
    QString where;
    // Website stands for "no navigator" here, as no device has that layer. It remains the answer
    // for a phone app that is not connected, since its token matches none of the tests below.
    LibraryLayer layer = LibraryLayer::Website;
    if (state_.UseTomTom == 1) {
        const QString token = state_.lblTomTom.Caption;
        const DeviceKind kind = DeviceKindOf(token);
        if (useMyAND)
            layer = LibraryLayer::PhoneApp;
        else if (kind == DeviceKind::Handheld)
            layer = LibraryLayer::Handheld;
        else if (kind == DeviceKind::Network)
            layer = LibraryLayer::Network;
        else if (IsCloudAccountDevice(kind))
            layer = LibraryLayer::Cloud;
        else if (token.size() == 2 && token.at(1) == u':') {
            // The token "E:" gives the folder "E:\", the root of the drive.
            layer = LibraryLayer::Drive;
            where = token + u'\\';
        }
    } else if (state_.UseGarmin == 1) {
        if (useMyWPD) {
            layer = LibraryLayer::GarminMtp;
        } else if (!state_.lblGarmin.Caption.isEmpty()) {
            layer = LibraryLayer::Drive;
            where = state_.lblGarmin.Caption.left(2) + u'\\';
        }
    }
    // Tested apart from the two families and after them, so it replaces whatever they chose.
    if (state_.UseInterphone == 1) {
        layer = LibraryLayer::Drive;
        where = state_.lblInterphone.Caption.left(2) +
                (state_.lblInterphone.Tag == 1 ? QStringLiteral("\\NDrive\\itineraries\\")
                                               : QStringLiteral("\\MobileNavigator\\content\\userdata\\route\\"));
    }
    // Callers may pass nullptr when they want the layer alone. The folder is empty for the layers
    // that are not drives.
    if (folder)
        *folder = where;
    return layer;
}

// --- Sorting and searching --------------------------------------------------

QString RouteLibrary::SubItem(const LibraryRow &row, int index) const
{
    // The index is the column number less one, which is how Sort calls it. The texts returned are
    // also the sort keys.
    switch (index) {
    case 0:
        return row.name;
    case 1:
        return row.country;
    case 2:
        return sourceTexts[size_t(row.source)];
    case 3:
        return row.type;
    case 4:
        return row.path;
    default:
        return {};
    }
}

void RouteLibrary::ColumnClick(int column)
{
    if (column < 1 || column > 5)
        return;
    // The sign holds the direction. A click on column 2 while sortTag is 2 gives -2, the next
    // click gives 2 again, and a click on another column starts upwards.
    sortTag = std::abs(sortTag) == column ? -sortTag : column;
    Sort();
}

void RouteLibrary::Sort()
{
    if (sortTag == 0)
        return;
    // A sortTag of -3 means index 2, the text of the source, sorted downwards.
    const int index = std::abs(sortTag) - 1;
    const bool descending = sortTag < 0;
    // Rows with equal keys keep their order, so sorting by name and then by country leaves the
    // names in order within each country. Turning the comparison round, and not the finished list,
    // keeps this true downwards as well.
    std::stable_sort(rows.begin(), rows.end(), [&](const LibraryRow &a, const LibraryRow &b) {
        const int c = SubItem(a, index).toUpper().compare(SubItem(b, index).toUpper());
        return descending ? c > 0 : c < 0;
    });
}

int RouteLibrary::CountOf(LibrarySource s) const
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [s](const LibraryRow &row) { return row.source == s; }));
}

int RouteLibrary::FindRow(const QString &text, int from, bool forward, bool fromLeft) const
{
    const QString wanted = text.toLower();
    // Each name contains the empty text, so without this test an empty search would hit the
    // starting row.
    if (wanted.isEmpty())
        return -1;
    // The starting row itself is tested, so a search for the next hit has to start one row further
    // on. It ends at the first or last row without wrapping round, and a start outside the rows
    // finds nothing.
    for (int i = from; i >= 0 && i < rows.size(); i += forward ? 1 : -1) {
        const QString name = rows.at(i).name.toLower();
        if (fromLeft ? name.startsWith(wanted) : name.contains(wanted))
            return i;
    }
    return -1;
}

// --- Open -------------------------------------------------------------------

void RouteLibrary::SetCopyCommands(bool enabled)
{
    state_.SpeedButton15.Enabled = enabled;
    state_.M_TomTom_Copy.Enabled = enabled;
    state_.M_TomTom_Tracks_Copy.Enabled = enabled;
}

bool RouteLibrary::DownloadWebFile(const LibraryRow &row, const QString &folder, QString *file)
{
    const QString name = LibrarySafeFileName(row.fileName());
    const QString base = state_.lblInternetPagina.Caption;
    // Nothing is fetched when the name cannot be a local file name, the page address is empty or
    // the folder cannot be made. The caller's path is then left untouched.
    if (name.isEmpty() || base.isEmpty() || !platform::MakeFolder(folder, platform::NewFile::Private))
        return false;
    *file = QDir(folder).filePath(name);
    // The path is already set when the download starts, so callers must go by the result and not
    // by whether the path is filled.
    return Download(LibraryWebFileAddress(base, name), *file, RouteFileLimit);
}

QString RouteLibrary::FetchDeviceFile(const LibraryRow &row, QString *target)
{
    ServicesNavigator &nav = *services_.Navigator;
    // Takes the three characters of the device token off a handheld path; the other layers store
    // the path as the device knows it.
    const QString devicePath = row.layer == LibraryLayer::Handheld ? row.path.mid(3) : row.path;
    QString fileName = LibraryFileNameOf(devicePath);
    // The path in the account may lack the ending, so the local name is made from the row: name
    // "Home" and type "OV2" give "Home.ov2".
    if (row.layer == LibraryLayer::Cloud)
        fileName = row.name + u'.' + row.type.toLower();
    const QString name = LibrarySafeFileName(fileName);
    const QString folder = PadDocCaption + QStringLiteral("TomTom/");
    if (name.isEmpty() || !platform::MakeFolder(folder, platform::NewFile::Private))
        return {};
    *target = folder + name;
    const QString picture = Companion(*target, ".bmp");
    // The old copy goes first, so nothing of it can be taken for the new one.
    platform::RemoveLeftover(*target);
    platform::RemoveLeftover(picture);
    bool fetched = false;
    switch (row.layer) {
    case LibraryLayer::Handheld:
        fetched = nav.PDA_RetrieveFile(devicePath, *target);
        // The picture is fetched only after the file itself, and failing to get it does not fail
        // the fetch. The other device layers do the same, except the cloud account, which is not
        // asked for one.
        if (fetched && nav.PDA_FileExists(Companion(devicePath, ".bmp")))
            nav.PDA_RetrieveFile(Companion(devicePath, ".bmp"), picture);
        break;
    case LibraryLayer::Network:
        fetched = nav.NAV3_CopyFileFrom(devicePath, *target);
        if (fetched && nav.NAV3_FileExists(Companion(devicePath, ".bmp"), false))
            nav.NAV3_CopyFileFrom(Companion(devicePath, ".bmp"), picture);
        break;
    case LibraryLayer::PhoneApp:
    case LibraryLayer::GarminMtp: {
        const QString device = row.layer == LibraryLayer::PhoneApp ? state_.lblDevIdCaption : lblGarminCaption;
        fetched = nav.WPD_CopyFile(device, devicePath, *target);
        if (fetched && nav.WPD_FileExists(device, Companion(devicePath, ".bmp")))
            nav.WPD_CopyFile(device, Companion(devicePath, ".bmp"), picture);
        break;
    }
    case LibraryLayer::Cloud:
        fetched = nav.Nav4_Download(devicePath, *target);
        break;
    default:
        break;
    }
    // The path returned is the one the device understands, ready to be the origin of the document.
    // An empty text means failure, also when the call reported success but no file is there.
    return fetched && QFileInfo(*target).isFile() ? devicePath : QString();
}

int RouteLibrary::Open(const QList<int> &selected)
{
    ProcessMessagesPause pause;
    QStringList failed;
    int opened = 0;
    for (int index : selected) {
        // Indexes outside the rows are passed over without a message.
        if (index < 0 || index >= rows.size())
            continue;
        // A copy, so the row stays valid for the rest of the step even if the rows change while
        // its file opens.
        const LibraryRow row = rows.at(index);
        QString file, devicePath;
        // Other means that the document needs no origin on a device. It stays so for the website,
        // the computer and a navigator seen as a drive.
        DeviceKind origin = DeviceKind::Other;
        switch (row.layer) {
        case LibraryLayer::Website:
            if (!DownloadWebFile(row, PrivateRunFolder(), &file)) {
                failed.append(row.fileName());
                continue;
            }
            break;
        case LibraryLayer::Computer:
        case LibraryLayer::Drive:
            file = row.path;
            break;
        default:
            devicePath = FetchDeviceFile(row, &file);
            if (devicePath.isEmpty()) {
                failed.append(row.name + u'.' + row.type.toLower());
                continue;
            }
            origin = row.layer == LibraryLayer::Handheld    ? DeviceKind::Handheld
                     : row.layer == LibraryLayer::Network   ? DeviceKind::Network
                     : row.layer == LibraryLayer::PhoneApp  ? DeviceKind::PhoneApp
                     : row.layer == LibraryLayer::GarminMtp ? DeviceKind::Portable
                                                            : DeviceKind::CloudAccount;
            break;
        }
        // The message at the end lists files that could not be fetched. One that was fetched but
        // did not open is just not counted.
        if (!services_.RouteFiles->BestandOpenenInTab(file))
            continue;
        ++opened;
        // After several files, the copy commands follow the last one opened: off for a file
        // fetched from the navigator, on for the others.
        if (origin != DeviceKind::Other && state_.CurrentFormMaps) {
            FormVexaState::SetDocumentOrigin(*state_.CurrentFormMaps, {origin, devicePath, true});
            SetCopyCommands(false);
        } else {
            SetCopyCommands(true);
        }
    }
    TellFiles("FilesNotFetched", "These files could not be fetched:", failed);
    return opened;
}

// --- Copy to the navigator --------------------------------------------------

bool RouteLibrary::NavigatorFamilyKnown()
{
    // Relies on the flags of the last DetectDeviceFamily and does not look for a navigator itself.
    if (state_.UseTomTom == 0 && state_.UseGarmin == 0 && state_.UseInterphone == 0) {
        myMessageBox(
            Text2Garmin(GetText("Messages", "M24",
                                "Your TomTom cannot be found!__Make sure it is properly attached to__your "
                                "computer and try again!"),
                        false),
            MsgBox::IconInformation);
        return false;
    }
    return true;
}

bool RouteLibrary::CopyFileToNavigator(const QString &file, bool clearSecondCommand)
{
    state_.MyCopyFile = LibraryRowName(LibraryFileNameOf(file));
    // A file already open in a tab is copied from that tab, which stays: the
    // copy closes only a tab it opened itself.
    QList<const TFormMaps *> openBefore;
    // Notes the documents open before. One that is current afterwards but not in this list was
    // opened by the call below and may be closed again.
    for (const TTabSheet &page : std::as_const(state_.PageControl1.Pages))
        openBefore.append(page.Form);
    if (!services_.RouteFiles->BestandOpenenInTab(file))
        return false;
    if (clearSecondCommand)
        state_.GeenTweedeOpdracht = 0;
    // Remembered before the copy command runs, so the closing further down concerns this document
    // even if another one becomes current meanwhile.
    TFormMaps *opened = state_.CurrentFormMaps;
    services_.Devices->M_TomTom_CopyClick(nullptr);
    if (opened && !openBefore.contains(opened))
        services_.MainWindow->CloseDocument(opened);
    // True means that the file was opened and the copy command was run. It says nothing about how
    // the copy itself ended.
    return true;
}

void RouteLibrary::Copy(const QList<int> &selected)
{
    if (!NavigatorFamilyKnown())
        return;
    const QString staging = PadDocCaption + QStringLiteral("TomTom/");
    platform::MakeFolder(staging, platform::NewFile::Private);
    // Stays 1 for the whole loop and is set back after it. A return added in between would leave
    // it at 1.
    state_.LibActiveCopy = 1;
    QStringList failed;
    {
        // The block ends the pause before the messages and the reload of the device rows.
        ProcessMessagesPause pause;
        // Copies from the top row down, whatever order the selection has.
        QList<int> ordered = selected;
        std::sort(ordered.begin(), ordered.end());
        for (int index : std::as_const(ordered)) {
            if (index < 0 || index >= rows.size())
                continue;
            const LibraryRow row = rows.at(index);
            // A file that is already on the navigator is not copied there again. The user is told
            // its name and the loop goes on with the next row.
            if (row.source == LibrarySource::Device) {
                QString text =
                    GetText("Messages", "M26",
                            "An error occurred copying the file to your TomTom!__The file could not be "
                            "copied to your TomTom.");
                text = state_.lblInterphone.Tag > 0 ? Text2Interphone(text) : Text2Garmin(text, false);
                myMessageBox(text + QStringLiteral("\r\n\r\n") + row.fileName(), MsgBox::IconInformation);
                continue;
            }
            // Used as it is for rows with a path. For a website row the download replaces it with
            // the path of the staged file.
            QString file = row.path;
            if (row.layer == LibraryLayer::Website && !DownloadWebFile(row, staging, &file)) {
                failed.append(row.fileName());
                continue;
            }
            CopyFileToNavigator(file, true);
        }
    }
    state_.LibActiveCopy = 0;
    TellFiles("FilesNotFetched", "These files could not be fetched:", failed);
    // Reads the device anew so the copied files show up. This also sorts the rows, so the indexes
    // in the selection no longer fit afterwards.
    LoadFiles(3);
}

// --- Remove -----------------------------------------------------------------

bool RouteLibrary::DeleteRowFile(const LibraryRow &row)
{
    ServicesNavigator &nav = *services_.Navigator;
    const QString path = row.path;
    // The result tells whether the row may go: true when the file was deleted and, on the layers
    // that ask first, also when it was already gone.
    switch (row.layer) {
    case LibraryLayer::Handheld: {
        const QString devicePath = path.mid(3);
        if (devicePath.right(4).toLower() != u".ov2")
            return nav.PDA_DeleteFile(devicePath);
        // On the handheld the companions go before the POI file and their results are ignored, as
        // not each of them need exist. The result of the POI file alone decides.
        for (const char *ending : kCompanionEndings)
            nav.PDA_DeleteFile(Companion(devicePath, ending));
        return nav.PDA_DeleteFile(devicePath);
    }
    case LibraryLayer::PhoneApp:
    case LibraryLayer::GarminMtp: {
        const QString device = row.layer == LibraryLayer::PhoneApp ? state_.lblDevIdCaption : lblGarminCaption;
        if (!nav.WPD_FileExists(device, path))
            return true;
        if (!nav.WPD_DeleteFile(device, path))
            return false;
        // Reached only after the file itself is gone, so a refused deletion leaves its companions
        // in place too.
        if (HasCompanions(path))
            for (const char *ending : kCompanionEndings)
                if (nav.WPD_FileExists(device, Companion(path, ending)))
                    nav.WPD_DeleteFile(device, Companion(path, ending));
        return true;
    }
    case LibraryLayer::Network:
        // A file that is missing already counts as deleted; the delete call is made only for one
        // that is there.
        return !nav.NAV3_FileExists(path, false) || nav.NAV3_DeleteFile(path);
    case LibraryLayer::Cloud:
        return !nav.Nav4_FileExists(path) || nav.Nav4_Delete(path);
    case LibraryLayer::Computer:
    case LibraryLayer::Drive: {
        const QFileInfo info(path);
        // exists() follows a link, so it is false for a link whose target is gone. The second test
        // keeps such a link from being taken for a missing file, and remove() then deletes the
        // link itself.
        if (!info.exists() && !info.isSymLink())
            return true;
        if (!QFile::remove(path))
            return false;
        if (HasCompanions(path))
            for (const char *ending : kCompanionEndings)
                platform::RemoveLeftover(Companion(path, ending));
        return true;
    }
    case LibraryLayer::Website:
        // Nothing can be deleted on the website. Remove hides such rows without calling this
        // method.
        break;
    }
    return false;
}

QString RouteLibrary::DeviceRowsNavigator() const
{
    QString folder;
    QString token;
    // The navigator is the one detected now, as the rows do not store its name. For a drive, "E:\"
    // gives the token "E:", and a phone's route folder gives its drive in the same way.
    switch (DeviceLayer(&folder)) {
    case LibraryLayer::Drive:
        token = folder.left(2);
        break;
    case LibraryLayer::Handheld:
        token = DeviceToken(DeviceKind::Handheld);
        break;
    case LibraryLayer::PhoneApp:
        token = DeviceToken(DeviceKind::PhoneApp);
        break;
    case LibraryLayer::GarminMtp:
        token = lblGarminCaption;
        break;
    case LibraryLayer::Network:
        token = DeviceToken(DeviceKind::Network);
        break;
    case LibraryLayer::Cloud:
        token = state_.lblTomTom.Caption;
        break;
    case LibraryLayer::Website:
    case LibraryLayer::Computer:
        return {};
    }
    return services_.Navigator->NavigatorShownName(token);
}

bool RouteLibrary::Remove(const QList<int> &selected)
{
    // Drops repeated and impossible indexes: {3, 3, 99} in a library of five rows leaves {3}. The
    // question then shows the right number, and no row is removed twice.
    QList<int> ordered;
    for (int index : selected)
        if (index >= 0 && index < rows.size() && !ordered.contains(index))
            ordered.append(index);
    if (ordered.isEmpty())
        return false;
    const QString question =
        ordered.size() == 1
            ? GetText("Questions", "Q12", "Are you sure you want to delete the selected file?")
            : GetText("Questions", "Q13A", "Are you sure you want to delete these") + u' ' +
                  QString::number(ordered.size()) + u' ' + GetText("Questions", "Q13B", "selected files?");
    // Under the question: the files by name (the first ones of a long
    // selection) and the navigator of those on the device.
    constexpr int kNamesShown = 10;
    QStringList details;
    bool onDevice = false;
    // Runs through the whole selection even after ten names, because a later row may still be on
    // the device and call for the navigator's name. Twelve files give ten names and "…".
    for (int index : std::as_const(ordered)) {
        if (details.size() < kNamesShown)
            details.append(rows.at(index).fileName());
        onDevice = onDevice || rows.at(index).source == LibrarySource::Device;
    }
    if (ordered.size() > kNamesShown)
        details.append(QStringLiteral("…"));
    // The empty text puts a blank line between the files and the navigator.
    if (const QString navigator = onDevice ? DeviceRowsNavigator() : QString(); !navigator.isEmpty())
        details << QString() << navigator;
    // With any answer but Yes the files, the rows and the stored lists stay as they are.
    if (myMessageBox(question + QStringLiteral("\n\n") + details.join(u'\n'), MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return false;

    const QString cacheFile = PadDocCaption + QLatin1String(kLibraryComputerCache);
    const QString hiddenFile = PadDocCaption + QLatin1String(kLibraryHiddenWeb);
    QStringList cache = ReadLibraryFile(cacheFile);
    QStringList hidden = ReadLibraryFile(hiddenFile);
    QStringList failed;
    // From the highest index down, because removing a row moves the ones below it up. With {2, 5},
    // removing row 2 first would turn row 5 into row 4.
    std::sort(ordered.begin(), ordered.end(), std::greater<>());
    for (int index : std::as_const(ordered)) {
        // A copy, since the row in the list is removed at the end of the step.
        const LibraryRow row = rows.at(index);
        if (row.layer == LibraryLayer::Website) {
            // A website entry is hidden, not deleted.
            hidden.append(row.fileName() + u'|' + row.country);
        } else if (!DeleteRowFile(row)) {
            // The loop runs upwards through the list, so putting each name in front gives the
            // message the order of the rows. The row stays, as its file is still there.
            failed.prepend(row.name + u'.' + row.type.toLower());
            continue;
        } else if (row.layer == LibraryLayer::Computer) {
            cache.removeAll(row.path);
        }
        rows.removeAt(index);
    }
    // Only a cache that exists is rewritten. A new one made here would hold nothing, and the next
    // load would take it for the result of a scan and show no computer files.
    if (QFileInfo::exists(cacheFile))
        WriteLibraryFile(cacheFile, cache);
    if (!hidden.isEmpty())
        WriteLibraryFile(hiddenFile, hidden);
    // Counted from the rows that are left, so rows whose deletion failed are still included.
    for (LibrarySource s : {LibrarySource::Web, LibrarySource::Computer, LibrarySource::Device})
        source(s).count = CountOf(s);
    TellFiles("FilesNotDeleted", "These files could not be deleted:", failed);
    // True once the user has agreed, even if some files could not be deleted; false means that
    // nothing was touched.
    return true;
}
