/*
 * Finds, lists, copies and deletes files on portable devices through a backend that works with
 * object ids, while callers use paths with backslashes. A typical operation works out the start
 * folder, opens the device, walks the path one name at a time, acts and closes the device again.
 * Long walks let the event loop run in between, and calls that arrive from those events are
 * refused because the walk is only half done. Failures are kept in lastError_. A file being
 * replaced passes through temporary names, and each folder listing finishes a replace that was cut
 * off.
 */
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DriveWriteTest.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace {

// The parent id under which the storages of a device are listed. A walk that starts here therefore
// has a storage name as the first part of its path.
const QString kDeviceRoot = QStringLiteral("DEVICE");
const QString kSep = QStringLiteral("\\");

// Event-loop turns while walking a device: often enough to keep the window
// responsive, rarely enough not to slow a walk over thousands of objects.
constexpr qint64 kPumpEveryMs = 10;

// An armed device check is not armed again for the same device within this
// time, so a misbehaving device cannot keep detection looping.
constexpr qint64 kDeviceCheckQuietMs = 60000;

// Compares without regard to case by raising both names to upper case.
bool SameName(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

// The names a replace of a file on a device gives its two files meanwhile.
const QString kNewSuffix = QStringLiteral(".vexa-new");
const QString kOldSuffix = QStringLiteral(".vexa-old");

// Lets a transfer go on without running the event loop, unlike the callback in WPD_CopyFileFrom.
const PortableBackend::Progress kNoProgress = [](qint64, qint64) { return true; };

// Matches the exact spelling and skips folders. The pointer refers into the list that was passed
// in, so it is good only while that list lives unchanged.
const PortableObject *FileNamed(const QList<PortableObject> &objects, const QString &name)
{
    for (const PortableObject &object : objects) {
        if (!object.isFolder && object.name == name)
            return &object;
    }
    return nullptr;
}

// Wider than FileNamed: it ignores case and counts folders too, since a name held by either is not
// free for a leftover file.
bool AnyNamed(const QList<PortableObject> &objects, const QString &name)
{
    return std::any_of(objects.cbegin(), objects.cend(),
                       [&](const PortableObject &object) { return SameName(object.name, name); });
}

// True for "/home/x.itn" and "E:\itn\x.itn", false for a device path such as
// "\Internal\itn\x.itn".
bool IsLocalPath(const QString &path)
{
    return path.startsWith(u'/') || (path.size() >= 2 && path.at(1) == u':');
}

} // namespace

PortableDevices::PortableDevices(FormVexaState &state, Services &services,
                                 std::unique_ptr<PortableBackend> backend)
    : state_(state), services_(services), backend_(std::move(backend))
{
}

PortableDevices::~PortableDevices()
{
    // A device left open by WPD_Open is closed here at the latest.
    if (open_)
        backend_->close();
}

// A count above zero means this call came from an event handled inside pump(), with a walk still
// under way further up the stack. Opening or closing the device now would pull it from under that
// walk.
bool PortableDevices::refuseNested()
{
    if (pumping_ == 0)
        return false;
    lastError_ = WpdError::Busy;
    return true;
}

void PortableDevices::pump()
{
    const qint64 now = TickCount();
    // With the last turn at 1000 ms a call at 1006 returns at once and one at 1010 runs the
    // events. Zero means that no turn has been made yet.
    if (lastPumpMs_ != 0 && now - lastPumpMs_ < kPumpEveryMs)
        return;
    // Raised just for the time the events run, because that is when other code can call back into
    // this object.
    ++pumping_;
    QCoreApplication::processEvents();
    --pumping_;
    // Read again after the events, so that a slow handler does not make the next turn due at once.
    lastPumpMs_ = TickCount();
}

// Returns false so that a caller can record the reason and leave in one statement.
bool PortableDevices::fail(WpdError error)
{
    lastError_ = error;
    return false;
}

bool PortableDevices::failFromBackend()
{
    const WpdError error = backend_->lastError();
    // A backend that fails without giving a reason counts as Refused; otherwise a failure would
    // look like None.
    return fail(error == WpdError::None ? WpdError::Refused : error);
}

// --- Connection

bool PortableDevices::openDevice(const QString &deviceId)
{
    // One device is open at a time, so opening another, or the same one again, first closes the
    // current one.
    if (open_)
        closeDevice();
    open_ = viaBackend([&](PortableBackend &b) { return b.open(deviceId); });
    if (!open_)
        failFromBackend();
    return open_;
}

void PortableDevices::closeDevice()
{
    backend_->close();
    open_ = false;
}

// Leaves the device open on success. The operations that open it for themselves also close it at
// the end, so this open state does not survive a call such as WPD_FileExists.
bool PortableDevices::WPD_Open(const QString &deviceId)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    return openDevice(deviceId);
}

bool PortableDevices::WPD_Close()
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    // Remembered before the close, which clears the flag: the result tells whether there was
    // anything to close.
    const bool wasOpen = open_;
    closeDevice();
    return wasOpen;
}

bool PortableDevices::WPD_IsConnected(const QString &deviceId)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    // The test is a real attempt to open; a device opened earlier through WPD_Open is closed by
    // it.
    if (!openDevice(deviceId))
        return false;
    closeDevice();
    return true;
}

QString PortableDevices::WPD_FriendlyName(const QString &deviceId)
{
    QString result = QStringLiteral("Portable Device");
    Entry entry(*this);
    if (entry.refused())
        return result;
    QList<PortableDeviceInfo> devices;
    if (!viaBackend([&](PortableBackend &b) { return b.listDevices(devices); }))
        return result;
    for (const PortableDeviceInfo &device : std::as_const(devices)) {
        // The description stands in for an empty friendly name; an id that is not listed keeps the
        // general text.
        if (device.id == deviceId)
            result = device.friendlyName.isEmpty() ? device.description : device.friendlyName;
    }
    return result;
}

// --- Storages

bool PortableDevices::listChildren(const QString &parentId, QList<PortableObject> &objects)
{
    if (!viaBackend([&](PortableBackend &b) { return b.children(parentId, objects); }))
        return failFromBackend();
    // Finishing a replace changes names and can change ids, so the list just read is out of date
    // and is fetched once more.
    if (finishReplaces(parentId, objects) &&
        !viaBackend([&](PortableBackend &b) { return b.children(parentId, objects); }))
        return failFromBackend();
    return true;
}

// With "a.itn.vexa-new" and no "a.itn", the new file gets the name and "a.itn.vexa-old" is
// deleted. With "a.itn.vexa-old" alone, the old file gets its name back. When "a.itn" itself is
// there, both leftovers are left alone. The result is true when the listing has become stale.
bool PortableDevices::finishReplaces(const QString &parentId, const QList<PortableObject> &objects)
{
    bool changed = false;
    for (const PortableObject &object : objects) {
        if (object.isFolder)
            continue;
        const bool isNew = object.name.endsWith(kNewSuffix);
        if (!isNew && !object.name.endsWith(kOldSuffix))
            continue;
        // Cuts the nine characters of the suffix: "a.itn.vexa-new" becomes "a.itn".
        const QString name = object.name.chopped((isNew ? kNewSuffix : kOldSuffix).size());
        // Only a replace that was cut off before the file had its name again;
        // the old file waits for the new one when both are there.
        if (name.isEmpty() || AnyNamed(objects, name) || (!isNew && FileNamed(objects, name + kNewSuffix)))
            continue;
        if (!giveName(parentId, object, name))
            continue; // tried again at a later listing
        changed = true;
        // The old file goes only after the new one has its name. Should this delete fail, the next
        // replace by WPD_CopyFileTo clears the leftover.
        if (const PortableObject *old = isNew ? FileNamed(objects, name + kOldSuffix) : nullptr)
            viaBackend([&](PortableBackend &b) { return b.remove(old->id); });
    }
    return changed;
}

// Tries a rename first and falls back on a copy through this computer. True means that the whole
// file is there under the name, even if the file under its former name could not be deleted.
bool PortableDevices::giveName(const QString &parentId, const PortableObject &file, const QString &name)
{
    if (viaBackend([&](PortableBackend &b) { return b.rename(file.id, name, nullptr); }))
        return true;
    // With the device gone the copy would fail too, so the fallback is not tried.
    if (backend_->lastError() == WpdError::DeviceGone)
        return false;
    // A device that refuses renames gets a copy under the name, made through
    // this computer; the file goes only once the copy is there whole.
    QTemporaryFile local;
    if (!local.open())
        return false;
    // The open was needed to create the file and its unique name; the backend then writes to it by
    // that name. The object deletes the file when it goes out of scope.
    local.close();
    QString copyId;
    if (!viaBackend([&](PortableBackend &b) { return b.getFile(file.id, local.fileName(), kNoProgress); }))
        return false;
    if (!viaBackend([&](PortableBackend &b) {
            return b.sendFile(local.fileName(), parentId, name, &copyId, kNoProgress);
        })) {
        // Clears what a broken transfer may have left. finishReplaces made sure beforehand that
        // nothing in its listing bore this name, so no earlier file of that listing is hit.
        if (backend_->lastError() != WpdError::DeviceGone)
            removeFileNamed(parentId, name);
        return false;
    }
    viaBackend([&](PortableBackend &b) { return b.remove(file.id); });
    return true;
}

// Deletes the files with exactly this name and leaves folders alone. It asks the backend directly
// and not listChildren, which would start finishing replaces in the middle of one.
void PortableDevices::removeFileNamed(const QString &parentId, const QString &name)
{
    QList<PortableObject> objects;
    if (!viaBackend([&](PortableBackend &b) { return b.children(parentId, objects); }))
        return;
    for (const PortableObject &object : std::as_const(objects)) {
        if (!object.isFolder && object.name == name)
            viaBackend([&](PortableBackend &b) { return b.remove(object.id); });
    }
}

// The first storage of the device whose name holds no "rendering" and is not
// the one named other.
QString PortableDevices::firstStorage(const QString &deviceId, const QString &other, QString &objectId)
{
    if (!openDevice(deviceId))
        return {};
    QList<PortableObject> storages;
    QString name;
    if (listChildren(kDeviceRoot, storages)) {
        for (const PortableObject &storage : std::as_const(storages)) {
            // With the storages "Rendering", "Internal" and "Card", an empty other gives
            // "Internal", and other set to "Internal" gives "Card". Without a match the name is
            // empty and objectId keeps its value.
            if (storage.isFolder && (other.isEmpty() || storage.name != other) &&
                !storage.name.toLower().contains(QLatin1String("rendering"))) {
                name = storage.name;
                objectId = storage.id;
                break;
            }
        }
    }
    closeDevice();
    return name;
}

QString PortableDevices::WPD_GetRootFolderOnDevice(const QString &deviceId, QString &objectId)
{
    Entry entry(*this);
    if (entry.refused())
        return {};
    return firstStorage(deviceId, QString(), objectId);
}

QString PortableDevices::WPD_GetMainFolder(const QString &deviceId)
{
    QString objectId;
    return WPD_GetRootFolderOnDevice(deviceId, objectId);
}

QString PortableDevices::WPD_GetRootFolderOnCard(const QString &deviceId, QString &objectId)
{
    Entry entry(*this);
    if (entry.refused())
        return {};
    QString mainId;
    // The main storage is looked up first and then passed over by name. A card with the same name
    // as the main storage is therefore not found.
    const QString main = firstStorage(deviceId, QString(), mainId);
    if (main.isEmpty())
        return {};
    return firstStorage(deviceId, main, objectId);
}

// Opens and closes the device itself when the card setting is on, so callers must ask for the
// start folder before they open the device for their own work.
PortableDeviceObject PortableDevices::startFolder(const QString &deviceId)
{
    PortableDeviceObject start{kDeviceRoot, kDeviceRoot};
    // The setting is kept per device id. With the card as start, paths are relative to the card
    // and do not begin with a storage name.
    if (GetMyProfileInt(QStringLiteral("WPD_SD"), deviceId, 0) != 0) {
        QString cardId;
        const QString card = WPD_GetRootFolderOnCard(deviceId, cardId);
        // No card although the device is still there switches the setting off for the next time; a
        // device that vanished during the check keeps it.
        if (!card.isEmpty())
            start = PortableDeviceObject{cardId, card};
        else if (lastError_ != WpdError::DeviceGone)
            WriteMyProfileString(QStringLiteral("WPD_SD"), deviceId, QStringLiteral("0"));
    }
    return start;
}

// Fills both outputs from startFolder and returns true in all cases; without a usable card they
// hold the device root.
bool PortableDevices::WPD_GetNameAndId(const QString &deviceId, QString &name, QString &objectId)
{
    const PortableDeviceObject start = startFolder(deviceId);
    name = start.name;
    objectId = start.id;
    return true;
}

// --- Lookups

std::optional<PortableObject> PortableDevices::findChild(const PortableDeviceObject &folder,
                                                         const QString &name, bool folders)
{
    QList<PortableObject> objects;
    if (!listChildren(folder.id, objects))
        return std::nullopt;
    for (const PortableObject &object : std::as_const(objects)) {
        // Events may run here, yet the loop goes over a local list that no handler can change.
        pump();
        // The folders flag picks the kind, so a file and a folder of the same name are not
        // confused. The first match in device order is taken, in any case.
        if (object.isFolder == folders && SameName(object.name, name))
            return object;
    }
    return std::nullopt;
}

// Walks the names of a folder path from the start folder on the open device.
std::optional<PortableDeviceObject> PortableDevices::walk(const PortableDeviceObject &start,
                                                          const QString &path)
{
    QString rest = path;
    // Brings the path into one form: "Internal\itn" and "\Internal\itn\" both become
    // "Internal\itn\". An empty path ends up empty and gives the start folder itself.
    if (!rest.startsWith(kSep))
        rest.prepend(kSep);
    if (!rest.endsWith(kSep))
        rest.append(kSep);
    rest.remove(0, 1);
    PortableDeviceObject current = start;
    while (!rest.isEmpty()) {
        // A separator is found each time, because the rest ends with one until it is used up.
        const qsizetype sep = rest.indexOf(kSep);
        const QString name = rest.left(sep);
        rest = rest.mid(sep + 1);
        const std::optional<PortableObject> child = findChild(current, name, true);
        if (!child)
            return std::nullopt;
        current = PortableDeviceObject{child->id, child->name};
    }
    return current;
}

std::optional<PortableDeviceObject> PortableDevices::WPD_GetFolder(const QString &deviceId,
                                                                   const QString &path)
{
    Entry entry(*this);
    if (entry.refused())
        return std::nullopt;
    // Has to come before openDevice, since the search for the card closes the device when it is
    // done.
    const PortableDeviceObject start = startFolder(deviceId);
    if (!openDevice(deviceId))
        return std::nullopt;
    const std::optional<PortableDeviceObject> folder = walk(start, path);
    closeDevice();
    // A name that is simply not there is no backend error; Refused is filled in so that a missing
    // folder still leaves a reason.
    if (!folder && lastError_ == WpdError::None)
        lastError_ = WpdError::Refused;
    return folder;
}

bool PortableDevices::WPD_DirectoryExists(const QString &deviceId, const QString &path)
{
    return WPD_GetFolder(deviceId, path).has_value();
}

// On the motorcycle navigator files are kept without their extension.
QString PortableDevices::riderName(const QString &deviceId, const QString &fileName) const
{
    // On that device "route.itn" is looked up as "route". Only an ending of a dot and three
    // characters is cut, so "route.html" keeps its name.
    if (deviceId == state_.lblRider400Caption && fileName.size() >= 4 &&
        fileName.at(fileName.size() - 4) == u'.')
        return fileName.left(fileName.size() - 4);
    return fileName;
}

// The file object of a path on the open-and-close pattern; parent gets the
// folder that holds it.
std::optional<PortableObject> PortableDevices::lookUpFile(const QString &deviceId, const QString &path,
                                                          bool rider, PortableDeviceObject *parent)
{
    const PortableDeviceObject start = startFolder(deviceId);
    if (!openDevice(deviceId))
        return std::nullopt;
    QString full = path.startsWith(kSep) ? path.mid(1) : path;
    // "Internal\itn\x.itn" splits into the folder "Internal\itn\" and the file "x.itn". Without a
    // separator the whole text is the file name and the folder is the start folder.
    const qsizetype sep = full.lastIndexOf(kSep);
    QString fileName = full.mid(sep + 1);
    const QString folderPart = sep < 0 ? QString() : full.left(sep + 1);
    if (rider)
        fileName = riderName(deviceId, fileName);
    std::optional<PortableObject> file;
    const std::optional<PortableDeviceObject> folder = walk(start, folderPart);
    if (folder) {
        file = findChild(*folder, fileName, false);
        // Set as soon as the folder is found, even if the file is not in it; left untouched when
        // the folder is missing.
        if (parent)
            *parent = *folder;
    }
    closeDevice();
    if (!file && lastError_ == WpdError::None)
        lastError_ = WpdError::Refused;
    return file;
}

bool PortableDevices::WPD_FileExists(const QString &deviceId, const QString &path)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    return lookUpFile(deviceId, path, true, nullptr).has_value();
}

std::optional<PortableDeviceObject> PortableDevices::WPD_GetFile(const QString &deviceId, const QString &path)
{
    Entry entry(*this);
    if (entry.refused())
        return std::nullopt;
    // Looks for the name as given, without the shortening that WPD_FileExists asks for.
    const std::optional<PortableObject> file = lookUpFile(deviceId, path, false, nullptr);
    if (!file)
        return std::nullopt;
    return PortableDeviceObject{file->id, file->name};
}

// --- Folder search

void PortableDevices::armDeviceCheck(const QString &deviceId)
{
    const qint64 now = TickCount();
    const auto last = deviceCheckArmed_.constFind(deviceId);
    // Armed at 100000 ms, a failure at 130000 changes nothing and one at 160000 arms the check
    // again. The time is kept per device, so a second device is not held back by the first.
    if (last != deviceCheckArmed_.cend() && now - *last < kDeviceCheckQuietMs)
        return;
    deviceCheckArmed_.insert(deviceId, now);
    services_.MainWindow->SetTimerTag(QStringLiteral("Timer_WPD_Err"), 0);
    services_.MainWindow->SetTimerEnabled(QStringLiteral("Timer_WPD_Err"), true);
}

// Searches depth first and goes into each folder before it looks at the next one: a match deep
// inside the first folder wins over a match beside it. The return value just signals success; the
// full path is left in fullFolderPath.
QString PortableDevices::FindParticularFolder(const QString &deviceId, const QString &parentId,
                                              const QString &wantedName, const QString &pathSoFar)
{
    QList<PortableObject> objects;
    if (!listChildren(parentId, objects)) {
        // A folder that cannot be listed ends this branch alone; the search goes on with the next
        // folder one level up.
        armDeviceCheck(deviceId);
        return {};
    }
    for (const PortableObject &object : std::as_const(objects)) {
        pump();
        if (!object.isFolder)
            continue;
        if (SameName(object.name, wantedName)) {
            // Built from the wanted spelling for the last part and the device's spelling for those
            // above it: "itn" inside "Internal" gives "\Internal\itn\".
            fullFolderPath = pathSoFar + kSep + wantedName + kSep;
            return wantedName;
        }
        const QString found =
            FindParticularFolder(deviceId, object.id, wantedName, pathSoFar + kSep + object.name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString PortableDevices::WPD_GetFolderPath(const QString &deviceId, const QString &folderName)
{
    Entry entry(*this);
    if (entry.refused())
        return {};
    const PortableDeviceObject start = startFolder(deviceId);
    if (!openDevice(deviceId))
        return {};
    // Cleared first, as a search without a match does not write it; the caller then gets an empty
    // string and not the previous path.
    fullFolderPath.clear();
    FindParticularFolder(deviceId, start.id, folderName, QString());
    closeDevice();
    return fullFolderPath;
}

// --- Listings

void PortableDevices::listFiles(const QString &parentId, const QString &prefix,
                                const std::function<bool(const QString &)> &match)
{
    QList<PortableObject> objects;
    // A folder that cannot be listed is left out, and the files found elsewhere are still
    // returned.
    if (!listChildren(parentId, objects))
        return;
    for (const PortableObject &object : std::as_const(objects)) {
        pump();
        const QString path = prefix + kSep + object.name;
        if (object.isFolder)
            listFiles(object.id, path, match);
        else if (match(object.name.toUpper()))
            FilesFound.append(path);
    }
}

QStringList PortableDevices::findAllFiles(const QString &deviceId,
                                          const std::function<bool(const QString &)> &match)
{
    Entry entry(*this);
    if (entry.refused())
        return {};
    // Comes after the check for a refused entry, so a nested call cannot empty the list that a
    // running walk is filling.
    FilesFound.clear();
    const PortableDeviceObject start = startFolder(deviceId);
    if (!openDevice(deviceId))
        return {};
    listFiles(start.id, QString(), match);
    closeDevice();
    return FilesFound;
}

QStringList PortableDevices::WPD_FindAllFilesWithExt(const QString &deviceId, const QString &extension)
{
    // The extension is given without its dot: "itn" becomes ".ITN" and matches "Route.Itn".
    const QString ending = u'.' + extension.toUpper();
    return findAllFiles(deviceId, [&](const QString &upperName) { return upperName.endsWith(ending); });
}

QStringList PortableDevices::WPD_FindAllFilesFullNames(const QString &deviceId, const QString &fileName)
{
    const QString wanted = fileName.toUpper();
    return findAllFiles(deviceId, [&](const QString &upperName) { return upperName == wanted; });
}

// --- Copying

bool PortableDevices::WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target)
{
    // Drive paths ("E:\itn\x.itn") name their local files through the drive table.
    const QString local = LocalPathOf(IsLocalPath(source) ? source : target);
    if (local.isEmpty())
        return false;
    // The source is looked at first: from "E:\itn\x.itn" to "\Internal\itn\x.itn" goes to the
    // device, and the other way round comes from it.
    if (IsLocalPath(source))
        return WPD_CopyFileTo(deviceId, local, target);
    return WPD_CopyFileFrom(deviceId, source, local);
}

bool PortableDevices::WPD_CopyFileTo(const QString &deviceId, const QString &localSource,
                                     const QString &deviceTarget)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    const QFileInfo source(localSource);
    if (!source.isFile())
        return fail(WpdError::LocalFile);
    const qsizetype sep = deviceTarget.lastIndexOf(kSep);
    const QString folderPath = sep < 0 ? QString() : deviceTarget.left(sep + 1);
    const QString name = deviceTarget.mid(sep + 1);
    // The target needs a folder part: "x.itn" by itself is refused, while "\Internal\x.itn" is
    // accepted.
    if (folderPath.isEmpty() || name.isEmpty())
        return fail(WpdError::Refused);

    const std::optional<PortableObject> existing = lookUpFile(deviceId, deviceTarget, true, nullptr);
    // A missing file is the normal case of a first copy; only a device that has gone ends the copy
    // here.
    if (!existing && lastError_ == WpdError::DeviceGone)
        return false;
    const std::optional<PortableDeviceObject> parent = WPD_GetFolder(deviceId, folderPath);
    if (!parent)
        return false;
    // Opened once more, because the two lookups before it each closed the device. The ids they
    // found are used from here on.
    if (!openDevice(deviceId))
        return false;

    // What a killed replace of this file left goes first: on a nearly full
    // storage it takes the room the file needs.
    const QString temporary = name + kNewSuffix;
    const QString aside = name + kOldSuffix;
    const auto removeNamed = [&](const QString &objectName) { removeFileNamed(parent->id, objectName); };
    // Done only when the file itself exists. Without it, a leftover could be the last whole copy
    // there is.
    if (existing) {
        removeNamed(temporary);
        removeNamed(aside);
    }

    // Nothing is sent unless the storage can take the whole file.
    const qint64 size = source.size();
    const qint64 free = viaBackend([&](PortableBackend &b) { return b.freeSpace(parent->id); });
    // A negative answer skips the check. A file of 5000 bytes with 4096 free is refused, even when
    // it replaces a larger one, because the old file keeps its room until the new one has arrived.
    if (free >= 0 && size > free) {
        closeDevice();
        return fail(WpdError::NoSpace);
    }

    const auto send = [&](const QString &sentName, QString *newId) {
        return viaBackend([&](PortableBackend &b) {
            return b.sendFile(localSource, parent->id, sentName, newId, kNoProgress);
        });
    };

    bool ok = false;
    if (!existing) {
        // A device may keep what arrived of a failed transfer: that part is
        // deleted, unless an object of that name was there before.
        QList<PortableObject> before;
        viaBackend([&](PortableBackend &b) { return b.children(parent->id, before); });
        const bool nameTaken = std::any_of(before.cbegin(), before.cend(),
                                           [&](const PortableObject &object) { return object.name == name; });
        QString newId;
        ok = send(name, &newId);
        if (!ok) {
            // The reason is recorded before the clean-up, whose own backend calls could put
            // another error in its place.
            failFromBackend();
            if (!nameTaken && lastError_ != WpdError::DeviceGone)
                removeNamed(name);
        }
    } else {
        // The old file stays until the new one arrived whole: send under a
        // temporary name, move the old one aside, give the new one its name,
        // then delete the old one. A replace cut off between these steps is
        // finished at the next listing of the folder.
        QString newId, asideId, finalId;
        if (!send(temporary, &newId)) {
            failFromBackend();
            if (lastError_ != WpdError::DeviceGone)
                removeNamed(temporary);
        } else if (!viaBackend([&](PortableBackend &b) { return b.rename(existing->id, aside, &asideId); })) {
            failFromBackend();
            // The old file still has its name and the new one is whole under the temporary name,
            // which is the state replaceWithoutRename starts from.
            if (lastError_ != WpdError::DeviceGone)
                ok = replaceWithoutRename(parent->id, existing->id, name, newId, send);
        } else if (!viaBackend([&](PortableBackend &b) { return b.rename(newId, name, &finalId); })) {
            failFromBackend();
            viaBackend([&](PortableBackend &b) { return b.remove(newId); });
            // Puts the old file back under its own spelling. It uses the id returned by the first
            // rename, as a rename may give the object another id.
            viaBackend([&](PortableBackend &b) { return b.rename(asideId, existing->name, nullptr); });
        } else {
            viaBackend([&](PortableBackend &b) { return b.remove(asideId); });
            ok = true;
        }
    }
    closeDevice();
    // Clears an error from a step that was made good later, such as a refused rename followed by a
    // successful second send.
    if (ok)
        lastError_ = WpdError::None;
    return ok;
}

bool PortableDevices::replaceWithoutRename(const QString &parentId, const QString &oldId, const QString &name,
                                           const QString &temporaryId,
                                           const std::function<bool(const QString &, QString *)> &send)
{
    // The device refuses renames. The new file stays whole under its
    // temporary name while the old one makes way and the new one is sent
    // again under the name; the temporary one goes only after that, so a
    // whole copy of the new file is on the device all the while.
    if (!viaBackend([&](PortableBackend &b) { return b.remove(oldId); })) {
        // The old file could not be deleted and stays valid, so the temporary copy is dropped and
        // the device is as it was before.
        failFromBackend();
        viaBackend([&](PortableBackend &b) { return b.remove(temporaryId); });
        return false;
    }
    QString finalId;
    if (!send(name, &finalId)) {
        failFromBackend();
        // With the partial file out of the way the name is free, and the next listing finds the
        // temporary file alone and gives it the name. A partial file left there would block that.
        if (lastError_ != WpdError::DeviceGone)
            removeFileNamed(parentId, name);
        return false;
    }
    viaBackend([&](PortableBackend &b) { return b.remove(temporaryId); });
    return true;
}

bool PortableDevices::WPD_CopyFileFrom(const QString &deviceId, const QString &deviceSource,
                                       const QString &localTarget)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    const std::optional<PortableObject> file = lookUpFile(deviceId, deviceSource, true, nullptr);
    if (!file)
        return false;
    const QFileInfo target(localTarget);
    // The target's folder must exist already; it is not created here.
    if (!QFileInfo(target.absolutePath()).isDir())
        return fail(WpdError::LocalFile);

    // The device's bytes go into a temporary file beside the target, which
    // replaces the target only once it is complete.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    // The file has to outlive this object's own clean-up rules: it is either renamed to the target
    // or deleted by hand at the end.
    partial.setAutoRemove(false);
    if (!partial.open())
        return fail(WpdError::LocalFile);
    const QString partialPath = partial.fileName();
    partial.close();

    bool ok = openDevice(deviceId);
    if (ok) {
        ok = viaBackend([&](PortableBackend &b) {
            return b.getFile(file->id, partialPath, [this](qint64, qint64) {
                // Keeps the windows alive during a long transfer; calls to this object that come
                // from those events are refused.
                pump();
                return true;
            });
        });
        if (!ok)
            failFromBackend();
        closeDevice();
    }
    // Both names are in the same folder, so the rename needs no copying between file systems. When
    // the transfer fails this step is skipped and an existing target keeps its content.
    if (ok && std::rename(QFile::encodeName(partialPath).constData(),
                          QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        ok = fail(WpdError::LocalFile);
    if (!ok)
        QFile::remove(partialPath);
    return ok;
}

bool PortableDevices::WPD_DeleteFile(const QString &deviceId, const QString &path)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    const std::optional<PortableObject> file = lookUpFile(deviceId, path, true, nullptr);
    // The lookup closed the device, so it is opened again for the delete.
    if (!file || !openDevice(deviceId))
        return false;
    // The right side runs only when the delete failed: it records the reason and returns false.
    const bool ok = viaBackend([&](PortableBackend &b) { return b.remove(file->id); }) || failFromBackend();
    closeDevice();
    return ok;
}

bool PortableDevices::WPD_MkDir(const QString &deviceId, const QString &path)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    QString full = path;
    // One closing separator is dropped, so "\Internal\itn\" gives the parent "\Internal\" and the
    // name "itn".
    if (full.endsWith(kSep))
        full.chop(1);
    const qsizetype sep = full.lastIndexOf(kSep);
    const QString parentPath = sep < 0 ? QString() : full.left(sep + 1);
    const QString name = full.mid(sep + 1);
    if (parentPath.isEmpty() || name.isEmpty())
        return fail(WpdError::Refused);
    const std::optional<PortableDeviceObject> parent = WPD_GetFolder(deviceId, parentPath);
    if (!parent)
        return false;
    // A folder that exists already counts as a failure, not as done. The parent must exist as
    // well, since one level is created per call.
    if (WPD_DirectoryExists(deviceId, full))
        return fail(WpdError::Refused);
    if (lastError_ == WpdError::DeviceGone)
        return false;
    // The check above leaves Refused behind when the folder is absent, which is just what is
    // wanted here; it must not remain as the error of a successful call.
    lastError_ = WpdError::None;
    if (!openDevice(deviceId))
        return false;
    QString newId;
    const bool ok =
        viaBackend([&](PortableBackend &b) { return b.createFolder(parent->id, name, &newId); }) ||
        failFromBackend();
    closeDevice();
    return ok;
}

// --- Files picked in a file dialog

QString PortableDevices::NewNameInCaseFromWPD(const QString &fileName)
{
    if (IsLocalPath(fileName))
        return fileName;
    // Emptied first and filled only after a successful copy, so a leftover value cannot point to
    // the source of an earlier file.
    state_.mySourceFile.clear();
    Entry entry(*this);
    if (entry.refused())
        return fileName;
    QStringList ids;
    int count = 0;
    if (!WPD_IsWPDattached(ids, count, WPD_FRIENDLY_NAME))
        return fileName;
    // Ids and friendly names belong together by position; the loop stops at the shorter list.
    for (int i = 0; i < ids.size() && i < myFriendlyNames.size(); ++i) {
        const QString marker = kSep + myFriendlyNames.at(i) + kSep;
        const qsizetype at = MyDialogPath.indexOf(marker);
        if (at < 0)
            continue;
        // For the dialog path "PC\GPS\Internal\itn" and the device "GPS" this gives
        // "\Internal\itn", as the marker's closing separator is kept. With the file name added it
        // becomes "\Internal\itn\x.itn".
        QString devicePath = MyDialogPath.mid(at + marker.size() - 1);
        if (!devicePath.endsWith(kSep))
            devicePath += kSep;
        devicePath += fileName;
        // The name becomes a local file name: a name that could leave the
        // copy folder or is no file name at all is not copied.
        if (!IsSafeLocalName(fileName)) {
            lastError_ = WpdError::Refused;
            return fileName;
        }
        if (WPD_FileExists(ids.at(i), devicePath)) {
            const QString folder = PadDocCaption + QStringLiteral("WPD/");
            platform::MakeFolder(folder, platform::NewFile::Private);
            const QString local = folder + fileName;
            if (WPD_CopyFile(ids.at(i), devicePath, local)) {
                // Records where the local copy came from: the device id, a space and the path on
                // the device.
                state_.mySourceFile = ids.at(i) + u' ' + devicePath;
                return local;
            }
        }
        // Only the first device whose name occurs in the dialog path is tried; if that copy fails,
        // the name goes back unchanged.
        break;
    }
    return fileName;
}

bool PortableDevices::IsFileOnWPD(const QString &path) const
{
    // Looks at the text of the path alone: it is true for files in the folder to which
    // NewNameInCaseFromWPD copies, whether or not a device is attached.
    return path.contains(PadDocCaption + QStringLiteral("WPD/"));
}
