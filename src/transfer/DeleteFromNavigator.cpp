/*
 * Finds the attached navigator, lists what may be removed from it on up to four pages and deletes
 * the rows the user picks. Prepare runs first: FindDevice sets device and kind, SetTexts sets
 * captions and page visibility, and List fills the visible pages through the lister for that kind.
 * Delete then takes row numbers of one page, asks the user, and hands the matching entries to
 * DeleteOne, which branches on the same kind. The listers and the delete methods are tied together
 * by the entry's path: what a lister stores there is what the delete method passes to the device.
 * After a delete the page either loses the deleted rows or is listed again, so row numbers taken
 * earlier no longer hold.
 */
#include "DeleteFromNavigator.h"

#include "BusyScope.h"
#include "BusyTexts.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DeviceOwnFiles.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "DriveWriteTest.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

// Stands between name and folder in a shown entry, so a list does not wrap the text there.
const QChar kDelNbsp(0x00A0);

// A file name without its extension: here always its last four characters.
QString DelStem(const QString &fileName)
{
    // Works by length and does not look for a dot: "route.itn" gives "route", but "Fuel" without
    // an ending gives an empty string. Callers must therefore know that an extension of three
    // letters is there. It also works on full paths, which is how the delete methods build the
    // names of companion files.
    return fileName.chopped(qMin<qsizetype>(4, fileName.size()));
}

// The name part of a path with "\" or "/" between folders.
QString DelFileName(const QString &path)
{
    // Without any separator both searches give -1, so the cut is -1 and mid(0) returns the whole
    // text.
    const qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

QString DelWithBackslash(const QString &folder)
{
    // An empty folder becomes a single backslash.
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// The files of a drive folder ("E:\itn") with that extension, found without
// regard to case, in name order.
QStringList DelDriveFiles(const QString &driveFolder, const QString &extension)
{
    // Device paths keep the form "E:\itn" in the entries; they are turned into a local path just
    // before the file system is touched. An empty result means there is nothing to read, and the
    // list is empty.
    const QString local = LocalPathOf(driveFolder);
    if (local.isEmpty())
        return {};
    // Hidden and system files are listed too, so the user can remove them like the others.
    return QDir(local).entryList({QStringLiteral("*.") + extension},
                                 QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

QStringList DelDriveFolders(const QString &driveFolder)
{
    // Gives bare folder names one level deep, without "." and ".."; the caller puts the drive in
    // front again.
    const QString local = LocalPathOf(driveFolder);
    if (local.isEmpty())
        return {};
    return QDir(local).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

bool DelDriveExists(const QString &drivePath)
{
    // A folder of that name does not count as existing.
    const QString local = LocalPathOf(drivePath);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

// Deletes one file of a drive; false when it is still there (or never was).
bool DelDriveRemove(const QString &drivePath)
{
    // The check for a regular file comes before the remove, so a missing companion file just gives
    // false. Callers ignore that result for companions and act on it for the main file.
    const QString local = LocalPathOf(drivePath);
    return !local.isEmpty() && QFileInfo(local).isFile() && QFile::remove(local);
}

// The items of a cloud account list (":::" name "***" identifier … ":::").
QList<std::pair<QString, QString>> DelCloudItems(const QString &list)
{
    // As an example, ":::Home***12:::Work***34:::" gives (Home, 12) and (Work, 34). Empty records
    // are dropped by the split, records without a name by the test below. A record without "***"
    // is kept with an empty identifier, because value(1) returns an empty string when there is no
    // second field.
    QList<std::pair<QString, QString>> items;
    for (const QString &record : list.split(QStringLiteral(":::"), Qt::SkipEmptyParts)) {
        const QStringList fields = record.split(QStringLiteral("***"));
        if (!fields.value(0).isEmpty())
            items.append({fields.value(0), fields.value(1)});
    }
    return items;
}

} // namespace

DeleteFromNavigator::DeleteFromNavigator(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

DeleteFromNavigator::Origin DeleteFromNavigator::OriginOf(const QString &senderName)
{
    if (senderName == u"M_TomTom_POI_Delete")
        return Origin::POIs;
    if (senderName == u"M_Interphone_Delete")
        return Origin::Interphone;
    // Any other sender name, an empty one included, counts as the plain navigator command.
    return Origin::Navigator;
}

QString DeleteFromNavigator::EntryWithFolder(const QString &name, const QString &folder)
{
    // For "a" in "E:\itn" the result is "a", the no-break space, then "(E:\itn)". It is display
    // and sort text; the delete works from the entry's path.
    return name + kDelNbsp + u'(' + folder + u')';
}

bool DeleteFromNavigator::IsTrailPart(const QString &name)
{
    return IsRouteTrailPart(name);
}

int DeleteFromNavigator::LayerTag() const
{
    // Intercom, both Garmin kinds, the TomTom drive and None share the default 0; no kind gives 2.
    switch (kind) {
    case Device::Handheld:
        return 1;
    case Device::Network:
        return 3;
    case Device::Cloud:
        return 4;
    default:
        return 0;
    }
}

// --- Finding the device

bool DeleteFromNavigator::FindDevice(Origin origin)
{
    // Sets device and kind together; the rest of the class relies on kind to choose its branch.
    // The order of the tests decides: a selected intercom wins over any navigator, then Garmin
    // mode, then the TomTom search.
    ServicesNavigator &nav = *services_.Navigator;
    if (state_.lblInterphone.Tag > 0) {
        device = state_.lblInterphone.Caption;
        kind = Device::Intercom;
        return !device.isEmpty();
    }
    if (nav.CurrentGarminMode()) {
        // With these two values the caption is taken without asking the device. Otherwise the
        // drive must prove to be a Garmin or a Garmin must be attached, or the user gets the
        // message and the command ends.
        if (state_.DefaultMode != 1 && state_.lblGarmin.Tag == 1)
            device = state_.lblGarmin.Caption;
        else if (nav.IsDriveGarmin(state_.lblGarmin.Caption, true) || nav.IsGarminAttached())
            device = state_.lblGarmin.Caption;
        else {
            myMessageBox(
                Text2Garmin(GetText("Messages", "M24",
                                    "Your TomTom cannot be found!__Make sure it is properly attached "
                                    "to__your computer and try again!"),
                            false),
                MsgBox::IconInformation);
            return false;
        }
        // The caption can still be empty after the tests above; this way out shows no message.
        if (device.isEmpty())
            return false;
        // A colon as second character, as in "E:", marks a drive letter. Any other text is taken
        // as the identifier of a portable device and goes through the WPD calls.
        kind = device.size() >= 2 && device[1] == u':' ? Device::GarminDrive : Device::GarminMtp;
        return true;
    }
    // An itinerary in front goes to the navigator itself, never to its memory card.
    const bool findSDCard = !(origin == Origin::Navigator && state_.ActiveEnding().toLower() == u".itn");
    device = nav.ZoekTomTom(true, true, findSDCard, true, true);
    if (device.isEmpty())
        return false;
    // The cloud account is tested before the device kinds, and the drive test accepts exactly two
    // characters such as "E:". What passes none of the tests ends in the message below, with
    // device set but kind left as it was.
    if (IsCloudAccountDevice(device))
        kind = Device::Cloud;
    else if (DeviceKindOf(device) == DeviceKind::Network)
        kind = Device::Network;
    else if (DeviceKindOf(device) == DeviceKind::Handheld)
        kind = Device::Handheld;
    else if (device.size() == 2 && device[1] == u':')
        kind = Device::TomTomDrive;
    else {
        // The phone app keeps no files this command could remove.
        myMessageBox(GetText("Messages", "M72", "This action is no longer supported for your device."),
                     MsgBox::IconInformation);
        return false;
    }
    return true;
}

void DeleteFromNavigator::SetTexts()
{
    // The TomTom wording is the base text; Text2Garmin and Text2Interphone adapt it. Visibility
    // must be settled here and in Prepare before the listing, because List skips hidden pages.
    caption = Text2Garmin(GetText("Forms", "FormDelete", "Delete from TomTom"), false);
    const QString line2 =
        GetText("FormDelete", "Label2", "Select the file(s) you want to remove and click 'Delete'.");
    const QString line3 = GetText("FormDelete", "Label3", "- Press Ctrl to select multiple files.");
    const QString line4 =
        GetText("FormDelete", "Label4", "- Press Shift to select multiple concatenated files.");
    const QString itineraries = Text2Garmin(
        GetText("FormDelete", "Label1", "&These are the itinerary files found on your TomTom."), false);
    const QString pois = Text2Garmin(
        GetText("FormDelete", "Label1_", "&These are the POI files found on your TomTom."), false);
    pages[0].caption = GetText("FormDelete", "TabSheet1", "&Itineraries");
    pages[1].caption = GetText("FormDelete", "TabSheet2", "&POI files");
    pages[2].caption = pages[1].caption;
    pages[3].caption = GetText("FormDelete", "TabSheet4", "&Favorites");
    pages[0].help = {itineraries, line2, line3, line4};
    pages[1].help = {pois, line2, line3, line4};
    pages[2].help = pages[1].help;
    pages[3].help = {GetText("FormDelete", "Label1__", "&These are the favorites found on your TomTom."),
                     line2, line3, line4};
    // Pages 2 and 3 start hidden; the Garmin kinds switch on page 2 below, the cloud account page
    // 3 in Prepare.
    pages[2].visible = pages[3].visible = false;

    if (kind == Device::GarminDrive || kind == Device::GarminMtp) {
        // The order matters: page 1 is built from the itinerary caption while that has no ending
        // yet. Done the other way round, the second tab would carry both "(*.gpx)" and "(*.gdb)".
        // Page 2 was given the POI caption earlier and keeps it, so on a Garmin page 1 holds
        // routes and page 2 holds POI files.
        pages[1].caption = pages[0].caption + QStringLiteral(" (*.gdb)");
        pages[0].caption += QStringLiteral(" (*.gpx)");
        pages[1].help[0] = pages[0].help[0] + QStringLiteral(" (*.gdb)");
        pages[0].help[0] += QStringLiteral(" (*.gpx)");
        pages[2].visible = true;
    }
    if (kind == Device::Intercom) {
        // The caption set above serves as the fallback text here.
        caption = Text2Interphone(GetText(QStringLiteral("Forms"), QStringLiteral("FormDelete"), caption));
        pages[0].help[0] = Text2Interphone(
            GetText("FormDelete", "Label1", "&These are the itinerary files found on your TomTom."));
        pages[1].help[0] = Text2Interphone(
            GetText("FormDelete", "Label1_", "&These are the POI files found on your TomTom."));
        pages[2].help[0] = pages[1].help[0];
        pages[1].visible = false;
    }
}

bool DeleteFromNavigator::Prepare(Origin origin)
{
    // Remembered for FirstPage, which the dialog asks later.
    origin_ = origin;
    if (!FindDevice(origin))
        return false;
    ServicesMainWindow &window = *services_.MainWindow;
    // The hourglass and the window come back on every way out.
    BusyScope busy(window, state_.ModalWindowActive != 1 ? BusyScope::WindowOff : BusyScope::KeepWindow);
    SetTexts();
    // Declared after busy, so it is destroyed first: the message goes away before the hourglass
    // and the window state are restored.
    BusyMessageScope busyMessage(state_, window, BusyReadingText());

    if (kind == Device::Cloud) {
        activeRouteShown = true;
        // The button is enabled just when the account reports an active route at this moment.
        activeRouteEnabled = !services_.Navigator->Nav4_GetActiveRoute().isEmpty();
        pages[2].visible = false;
        pages[3].visible = true;
    }
    // Hidden before the loop below, so its entries stay empty.
    if (kind == Device::Network)
        pages[0].visible = false;
    for (int page = 0; page < kPages; ++page)
        List(page);
    // An intercom has its routes only: the POI command shows them too.
    if (origin == Origin::POIs && kind != Device::Intercom)
        pages[0].visible = false;
    // True means a device was found, even if every page came out empty.
    return true;
}

int DeleteFromNavigator::FirstPage() const
{
    // For the POI command this is the first visible page, empty or not. For the other two it is
    // the first visible page with entries: on a Garmin that has just ".gpi" files, pages 0 and 1
    // are passed over and the result is 2. With all pages empty it falls back to a visible page,
    // and to 0 if there is none, so the result is a valid index.
    int firstShown = -1;
    for (int page = 0; page < kPages; ++page) {
        if (!pages[page].visible)
            continue;
        if (firstShown < 0)
            firstShown = page;
        if (origin_ != Origin::POIs && !pages[page].entries.isEmpty())
            return page;
    }
    if (origin_ != Origin::POIs && pages[0].visible)
        return 0;
    return qMax(firstShown, 0);
}

// --- Listing

void DeleteFromNavigator::List(int page)
{
    // Cleared before the visibility test, so a hidden page ends up empty and a second listing does
    // not double the entries.
    pages[page].entries.clear();
    if (!pages[page].visible)
        return;
    switch (kind) {
    case Device::Intercom:
        if (page == 0)
            ListIntercom();
        break;
    case Device::Cloud:
        ListCloud(page);
        break;
    case Device::Network:
        if (page == 1)
            ListNetwork();
        break;
    case Device::Handheld:
        ListHandheld(page);
        break;
    case Device::TomTomDrive:
        ListTomTomDrive(page);
        break;
    case Device::GarminDrive:
        ListGarminDrive(page);
        break;
    case Device::GarminMtp:
        ListGarminMtp(page);
        break;
    case Device::None:
        break;
    }
    // Runs after each lister, since the row numbers the dialog passes to Delete count in the
    // filtered and sorted order.
    Finish(page);
}

// Drops the route-trail parts from the POI page and sorts the page as the
// user's language sorts, without regard to case.
void DeleteFromNavigator::Finish(int page)
{
    // The filter tests both name and path, because the shown name lacks the extension. The sort is
    // stable, so entries with equal text keep the order in which the device listed them.
    QList<DeleteEntry> &entries = pages[page].entries;
    if (page == 1)
        entries.removeIf([](const DeleteEntry &e) { return IsTrailPart(e.name) || IsTrailPart(e.path); });
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const DeleteEntry &a, const DeleteEntry &b) {
        return collator.compare(a.text, b.text) < 0;
    });
}

void DeleteFromNavigator::ListIntercom()
{
    // The tag tells which of two folder layouts the intercom uses; FindDevice picks this kind only
    // for a tag above 0, so the second layout stands for all values other than 1. The first two
    // characters of the device are its drive.
    const QString folder =
        device.left(2) + (state_.lblInterphone.Tag == 1
                              ? QStringLiteral("\\NDrive\\itineraries")
                              : QStringLiteral("\\MobileNavigator\\content\\userdata\\route"));
    for (const QString &file : DelDriveFiles(folder, QStringLiteral("kml"))) {
        const QString name = DelStem(file);
        pages[0].entries.append({EntryWithFolder(name, folder), name, folder + u'\\' + file, {}});
    }
}

void DeleteFromNavigator::ListCloud(int page)
{
    ServicesNavigator &nav = *services_.Navigator;
    if (page == 0) {
        for (const auto &[name, id] : DelCloudItems(nav.Nav4_ITN_GetFilesList())) {
            // The ending is added first so that DelStem has four characters to cut. For "Alps/Day
            // 1" the path becomes "Alps/Day 1.gpx", which DeleteCloud sends as it stands, while
            // the user sees "Day 1".
            const QString file = name + QStringLiteral(".gpx");
            const QString shown = DelStem(DelFileName(file));
            pages[0].entries.append({shown, shown, file, id});
        }
    } else if (page == 1) {
        for (const auto &[name, id] : DelCloudItems(nav.Nav4_POI_GetFilesList())) {
            // The account may list a set without its ending.
            const QString file = DelFileName(name);
            // The stem is cut only when ".ov2" is really there; cutting blindly would show "Fuel"
            // as an empty name. The path keeps the name as the account lists it, and DeleteCloud
            // adds the ending where needed.
            const QString shown =
                file.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive) ? DelStem(file) : file;
            pages[1].entries.append({shown, shown, name, id});
        }
    } else if (page == 3) {
        for (const auto &[name, id] : DelCloudItems(nav.Nav4_FAV_GetList(false)))
            pages[3].entries.append({name, name, name, id});
    }
}

void DeleteFromNavigator::ListNetwork()
{
    // This layer gives plain file names without folders, so the name is also the path for the
    // delete.
    for (const QString &file : services_.Navigator->NAV3_FindAllPOIFiles()) {
        if (IsDeviceOwnFile(DeviceFileLayer::Network, DeviceFileLister::DeleteWindow, file))
            continue;
        pages[1].entries.append({DelStem(file), DelStem(file), file, {}});
    }
}

void DeleteFromNavigator::ListHandheld(int page)
{
    ServicesNavigator &nav = *services_.Navigator;
    // The layer answers with one string of names separated by ";". Empty parts are skipped, so an
    // empty answer gives no entries and not one with an empty name.
    auto names = [&](const QString &folder, const QString &type) {
        return nav.PDA_ListFilesInDir(folder, type).split(u';', Qt::SkipEmptyParts);
    };
    if (page == 0) {
        const QString folder = DelWithBackslash(state_.StorageCardITN);
        for (const QString &file : names(folder, QStringLiteral(".itn")))
            pages[0].entries.append(
                {EntryWithFolder(DelStem(file), folder), DelStem(file), folder + file, {}});
    } else if (page == 1) {
        // POI sets are looked for in the direct subfolders of the storage folder: the type "[]"
        // asks for those, and their names are then put between the base and the file name.
        const QString base = DelWithBackslash(state_.StorageCardPOI);
        for (const QString &sub : names(base, QStringLiteral("[]"))) {
            const QString folder = base + sub + u'\\';
            for (const QString &file : names(folder, QStringLiteral(".ov2")))
                pages[1].entries.append(
                    {EntryWithFolder(DelStem(file), folder), DelStem(file), folder + file, {}});
        }
    }
}

void DeleteFromNavigator::ListTomTomDrive(int page)
{
    // Itineraries come from the one folder "\itn"; POI sets from every folder directly below the
    // root, but not from deeper ones. As the same set name can occur in several map folders, the
    // POI entries show their folder.
    const QString drive = device.left(2);
    if (page == 0) {
        const QString folder = drive + QStringLiteral("\\itn");
        for (const QString &file : DelDriveFiles(folder, QStringLiteral("itn")))
            pages[0].entries.append({DelStem(file), DelStem(file), folder + u'\\' + file, {}});
    } else if (page == 1) {
        for (const QString &sub : DelDriveFolders(drive + u'\\')) {
            const QString folder = drive + u'\\' + sub;
            for (const QString &file : DelDriveFiles(folder, QStringLiteral("ov2"))) {
                // The map's own POI file stays on the navigator.
                if (IsDeviceOwnFile(DeviceFileLayer::TomTomDrive, DeviceFileLister::DeleteWindow, file))
                    continue;
                pages[1].entries.append(
                    {EntryWithFolder(DelStem(file), folder), DelStem(file), folder + u'\\' + file, {}});
            }
        }
    }
}

void DeleteFromNavigator::ListGarminDrive(int page)
{
    const QString drive = device.left(2);
    if (page == 0 || page == 2) {
        // The two folder settings are joined straight to "E:", so they have to begin with a
        // separator. A trailing one is optional, as DelWithBackslash adds it if it is missing.
        const QString folder = drive + (page == 0 ? state_.GarminGPXFolder : state_.GarminGPIFolder);
        const QString extension = page == 0 ? QStringLiteral("gpx") : QStringLiteral("gpi");
        for (const QString &file : DelDriveFiles(folder, extension))
            pages[page].entries.append({DelStem(file), DelStem(file), DelWithBackslash(folder) + file, {}});
    } else if (page == 1) {
        QString root = LocalPathOf(drive + u'\\');
        if (root.isEmpty())
            return;
        // The closing slash makes root.size() cut exactly the part before the relative path. With
        // root "/mnt/g/" and the file "/mnt/g/Data/x.gdb" on drive "G:", the relative part is
        // "Data/x.gdb" and the path becomes "G:\Data\x.gdb". Without it the relative part would
        // start with a slash and the path would hold two backslashes after the drive.
        if (!root.endsWith(u'/'))
            root += u'/';
        QStringList found;
        FindFiles(&found, root, QStringLiteral("*.gdb"));
        for (const QString &local : std::as_const(found)) {
            QString relative = local.mid(root.size());
            relative.replace(u'/', u'\\');
            const QString path = drive + u'\\' + relative;
            const QString file = DelFileName(path);
            // Keeps its closing backslash, since just the file name is cut off.
            const QString folder = path.left(path.size() - file.size());
            pages[1].entries.append({EntryWithFolder(DelStem(file), folder), DelStem(file), path, {}});
        }
    }
}

void DeleteFromNavigator::ListGarminMtp(int page)
{
    ServicesNavigator &nav = *services_.Navigator;
    // A filled lblGarminCaption goes before device. DeleteGarminMtp chooses by the same rule and
    // must go on doing so, or a path listed on one device would be deleted on another.
    const QString id = lblGarminCaption.isEmpty() ? device : lblGarminCaption;
    if (page == 0) {
        for (const QString &path : nav.WPD_FindAllFilesWithExt(id, QStringLiteral("gpx"))) {
            // The navigator's own files: where it is, where it was.
            if (IsDeviceOwnFile(DeviceFileLayer::GarminMtp, DeviceFileLister::DeleteWindow, path))
                continue;
            const QString name = DelStem(DelFileName(path));
            pages[0].entries.append({name, name, path, {}});
        }
    } else if (page == 1) {
        for (const QString &path : nav.WPD_FindAllFilesWithExt(id, QStringLiteral("gdb"))) {
            const QString file = DelFileName(path);
            const QString folder = path.left(path.size() - file.size());
            pages[1].entries.append({EntryWithFolder(DelStem(file), folder), DelStem(file), path, {}});
        }
    } else if (page == 2) {
        // The search covers the whole device, so the POI folder is picked out by its name
        // occurring anywhere in the path, without regard to case.
        const QString gpiFolder = state_.GarminGPIFolder.toLower();
        for (const QString &path : nav.WPD_FindAllFilesWithExt(id, QStringLiteral("gpi"))) {
            if (!path.toLower().contains(gpiFolder))
                continue;
            const QString name = DelStem(DelFileName(path));
            pages[2].entries.append({name, name, path, {}});
        }
    }
}

// --- Deleting

DeleteFromNavigator::Outcome DeleteFromNavigator::Delete(int page, const QList<int> &rows)
{
    // Row numbers come from the dialog and are not taken on trust: a page out of range, rows
    // outside the list and repeated rows are dropped. If nothing remains, the user is told to
    // select something first.
    if (page < 0 || page >= kPages)
        return Outcome::NothingSelected;
    // The entries chosen, each with the file it stands for, in list order.
    QList<int> chosen;
    for (int row : rows)
        if (row >= 0 && row < pages[page].entries.size() && !chosen.contains(row))
            chosen.append(row);
    std::sort(chosen.begin(), chosen.end());
    if (chosen.isEmpty()) {
        myMessageBox(GetText("Messages", "M27", "Select the file(s) to delete first!"),
                     MsgBox::IconInformation);
        return Outcome::NothingSelected;
    }
    const QString question =
        chosen.size() == 1
            ? GetText("Questions", "Q12", "Are you sure you want to delete the selected file?")
            : GetText("Questions", "Q13A", "Are you sure you want to delete these") + u' ' +
                  QString::number(chosen.size()) + u' ' + GetText("Questions", "Q13B", "selected files?");
    // Nothing has been touched up to here; any answer but Yes leaves device and pages as they
    // were.
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return Outcome::Declined;

    ServicesMainWindow &window = *services_.MainWindow;
    BusyScope busy(window);

    QList<DeleteEntry> &entries = pages[page].entries;
    // A copy, so that the chosen row numbers go on matching their entries during the whole loop,
    // whatever happens to the page meanwhile.
    const QList<DeleteEntry> snapshot = entries;
    // The entries of the remote layers go one by one, last first; the others
    // are listed again afterwards.
    const bool removeOneByOne = kind == Device::Cloud || kind == Device::Network || kind == Device::GarminMtp;
    bool failed = false;
    QList<int> deleted;

    // A lost connection is reported like a failed delete, with M28 and Failed, and the entries
    // stay listed.
    if (kind == Device::Network && !services_.Navigator->NAV3_IsConnected()) {
        failed = true; // nothing deleted, nothing else touched
    } else {
        const bool busy = kind == Device::Cloud || kind == Device::Network;
        if (busy) {
            // Set before the busy message is shown and taken back after it is closed, so it
            // applies to this message alone.
            state_.HideCancelButton = 1;
            window.ShowBusyMsg(true);
        }
        if (removeOneByOne)
            std::reverse(chosen.begin(), chosen.end());
        // The loop stops at the first main file that cannot be deleted. Rows done before that are
        // noted in deleted, and the remaining ones are not tried.
        for (int row : std::as_const(chosen)) {
            if (!DeleteOne(page, snapshot[row])) {
                failed = true;
                break;
            }
            deleted.append(row);
        }
        if (busy) {
            window.ShowBusyMsg(false);
            state_.HideCancelButton = 0;
        }
        // Favourites are synchronised at once when both settings are 1; a missing setting counts
        // as 0. This also happens after a failure part of the way, as some favourites may be gone
        // already.
        if (kind == Device::Cloud && page == 3 &&
            GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("SyncFavs"), 0) == 1 &&
            GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 1)
            services_.Devices->SyncFavsNow(true);
    }

    if (removeOneByOne) {
        // Removal has to run from the highest row down. With rows 4 and 6 deleted, removing 4
        // first would move the other entry to 5, and removeAt(6) would then hit its neighbour.
        std::sort(deleted.begin(), deleted.end(), std::greater<int>());
        for (int row : std::as_const(deleted))
            entries.removeAt(row);
    } else if (!deleted.isEmpty() || failed) {
        // Reading the device again shows what is really left, also after a delete that stopped
        // part of the way.
        List(page);
    }
    if (failed)
        myMessageBox(
            GetText("Messages", "M28",
                    "A problem occurred trying to delete the file(s).\r\nDeleting could not be finished "
                    "properly."),
            MsgBox::IconInformation);
    // Failed does not mean that nothing was deleted: earlier rows of the same selection can be
    // gone.
    return failed ? Outcome::Failed : Outcome::Deleted;
}

void DeleteFromNavigator::DeleteActiveRoute()
{
    // The call's result is not looked at; the button stays disabled until Prepare asks the account
    // again.
    services_.Navigator->Nav4_DeleteActiveRoute();
    activeRouteEnabled = false;
}

bool DeleteFromNavigator::DeleteOne(int page, const DeleteEntry &entry)
{
    // The result speaks for the main file or cloud item; companions that could not be removed do
    // not count. A page the device kind does not have gives false, which Delete treats as a
    // failure and stops at.
    switch (kind) {
    case Device::Intercom:
        return page == 0 && DelDriveRemove(entry.path);
    case Device::Cloud:
        return DeleteCloud(page, entry);
    case Device::Network:
        return page == 1 && DeleteNetwork(entry);
    case Device::GarminMtp:
        return DeleteGarminMtp(page, entry);
    case Device::Handheld:
        return DeleteHandheld(page, entry);
    case Device::TomTomDrive:
    case Device::GarminDrive:
        return DeleteDrive(page, entry);
    case Device::None:
        break;
    }
    return false;
}

bool DeleteFromNavigator::DeleteCloud(int page, const DeleteEntry &entry)
{
    ServicesNavigator &nav = *services_.Navigator;
    // Favourites have a call of their own and go by their name, which ListCloud stored as the
    // path.
    if (page == 3)
        return nav.Nav4_FAV_Delete(entry.path);
    // The ending routes the delete: a POI set goes as one even when the
    // account lists it without ".ov2".
    if (page == 1 && !entry.path.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive))
        return nav.Nav4_Delete(entry.path + QStringLiteral(".ov2"));
    return nav.Nav4_Delete(entry.path);
}

bool DeleteFromNavigator::DeleteNetwork(const DeleteEntry &entry)
{
    ServicesNavigator &nav = *services_.Navigator;
    if (!nav.NAV3_DeleteFile(entry.path))
        return false;
    // The numbered names are built on the stem: "Alps-vexaroute-.ov2" leads to
    // "Alps-vexaroute-1.ov2" up to "Alps-vexaroute-5.ov2". Finish hides those parts from the page,
    // so they have to go here together with the entry that stands for them.
    const QString stem = DelStem(entry.path);
    ProcessMessagesPause pause;
    if (entry.path.toLower().contains(u"-vexaroute-"))
        for (int n = 1; n <= 5; ++n) {
            // Handles waiting events between the requests, so the window keeps reacting while the
            // device answers.
            QCoreApplication::processEvents();
            nav.NAV3_DeleteFile(stem + QString::number(n) + QStringLiteral(".ov2"));
        }
    // Tried for every POI set, trail or not; results from here on are ignored because these files
    // need not exist.
    nav.NAV3_DeleteFile(stem + QStringLiteral("0.bmp"));
    return true;
}

bool DeleteFromNavigator::DeleteGarminMtp(int page, const DeleteEntry &entry)
{
    ServicesNavigator &nav = *services_.Navigator;
    const QString id = lblGarminCaption.isEmpty() ? device : lblGarminCaption;
    if (!nav.WPD_DeleteFile(id, entry.path))
        return false;
    // Garmin POI files may have an icon of the same name beside them; the ".gpx" and ".gdb" pages
    // have no companions to remove.
    if (page == 2)
        nav.WPD_DeleteFile(id, DelStem(entry.path) + QStringLiteral(".bmp"));
    return true;
}

bool DeleteFromNavigator::DeleteHandheld(int page, const DeleteEntry &entry)
{
    ServicesNavigator &nav = *services_.Navigator;
    // The full path without its ending, so companions are looked for in the same folder as the
    // main file.
    const QString base = DelStem(entry.path);
    if (page == 1) {
        // The POI set first: its icons and notes go only once it is gone.
        if (!nav.PDA_DeleteFile(entry.path))
            return false;
        for (const char *companion : {".bmp", "_x2.bmp", ".inf"})
            nav.PDA_DeleteFile(base + QLatin1String(companion));
        if (base.toLower().contains(u"-vexaroute-"))
            for (int n = 1; n <= 5; ++n) {
                nav.PDA_DeleteFile(base + QString::number(n) + QStringLiteral(".ov2"));
                nav.PDA_DeleteFile(base + QString::number(n) + QStringLiteral(".bmp"));
            }
        nav.PDA_DeleteFile(base + QStringLiteral("0.bmp"));
        return true;
    }
    // The itinerary goes first; if that fails, its list files and what they name stay untouched.
    if (!nav.PDA_DeleteFile(entry.path))
        return false;
    // A trip set takes its POI sets along, a route its sounds.
    for (const char *list : {".dud", ".vxs"})
        if (nav.PDA_FileExists(base + QLatin1String(list)))
            services_.POIs->DeleteAdditionalFiles(DeviceToken(DeviceKind::Handheld),
                                                  base + QLatin1String(list));
    return true;
}

bool DeleteFromNavigator::DeleteDrive(int page, const DeleteEntry &entry)
{
    // Serves both drive kinds. Page 0 is the same for TomTom and Garmin, page 1 has companions
    // only on a TomTom, and a Garmin's ".gdb" and ".gpi" files take the common end of the method.
    const QString base = DelStem(entry.path);
    if (page == 0) {
        if (!DelDriveRemove(entry.path))
            return false;
        // A trip set takes its POI sets along, a route its sounds.
        for (const char *list : {".dud", ".vxs"})
            if (DelDriveExists(base + QLatin1String(list)))
                services_.POIs->DeleteAdditionalFiles(QStringLiteral("COM"), base + QLatin1String(list));
        return true;
    }
    if (page == 1 && kind == Device::TomTomDrive) {
        // The POI set first: its icons and notes go only once it is gone.
        if (!DelDriveRemove(entry.path))
            return false;
        for (const char *companion : {".bmp", "_x2.bmp", ".inf"})
            DelDriveRemove(base + QLatin1String(companion));
        // The trail test ignores case, but the companion names keep the spelling of the main file.
        if (base.toLower().contains(u"-vexaroute-")) {
            for (int n = 1; n <= 5; ++n) {
                DelDriveRemove(base + QString::number(n) + QStringLiteral(".ov2"));
                DelDriveRemove(base + QString::number(n) + QStringLiteral(".bmp"));
            }
            DelDriveRemove(base + QStringLiteral("0.bmp"));
        }
        return true;
    }
    // Reached by Garmin pages 1 and 2; the icon is removed for page 2 alone, once its ".gpi" file
    // is gone.
    if (!DelDriveRemove(entry.path))
        return false;
    if (page == 2)
        DelDriveRemove(base + QStringLiteral(".bmp"));
    return true;
}
