/*
 * Presents plain folders as portable devices, so that device code can run against a directory
 * tree. Each direct subfolder of root_ holding a "device.ini" is a device, the folders in it are
 * its storages, and an object's id is its path relative to the device, such as
 * "Internal/itn/x.itn". open chooses the device and must come before the object calls, which go
 * through pathOf to turn an id into a checked local path. Failures return false, an empty path or
 * -1, with the reason left in error_. getFile and sendFile share copyChunks for the transfer.
 */
#include "FolderPortableBackend.h"

#include "Ansi.h"
#include "IniText.h"
#include "SafeFile.h"
#include "Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The id of the device itself, the parent of its storages. pathOf maps it to the device folder,
// while calls that would change something directly at that level refuse it.
const QString kDevice = QStringLiteral("DEVICE");

// The most that is read of a "device.ini" (a person writes it by hand to
// try devices; a few lines).
constexpr qint64 kDeviceIniLimit = 64 * 1024;

// A value of the device's "device.ini", read only when it is a small
// ordinary file; empty otherwise.
QString IniValue(const QString &iniPath, const QString &section, const QString &key)
{
    QByteArray bytes;
    if (platform::ReadSmallFile(iniPath, kDeviceIniLimit, &bytes) != platform::ReadResult::Read)
        return {};
    // UTF-8 is tried first because it can be recognised strictly: ANSI text with accented letters
    // rarely passes as valid UTF-8, whereas any bytes could be read as ANSI.
    QString text;
    if (!DecodeUtf8Strictly(bytes, &text))
        text = AnsiToString(bytes);
    // A missing key and an unreadable file both give an empty text, which callers answer with a
    // default such as the folder name.
    return FindIniValue(ToCrLf(text), section, key).value_or(QString());
}

} // namespace

FolderPortableBackend::FolderPortableBackend(QString root) : root_(std::move(root)) {}

// Returns false so that a caller can record the reason and leave in one statement.
bool FolderPortableBackend::fail(WpdError error)
{
    error_ = error;
    return false;
}

// Needs no open device. A missing root is an error, but a root without devices is a success with
// an empty list.
bool FolderPortableBackend::listDevices(QList<PortableDeviceInfo> &devices)
{
    devices.clear();
    error_ = WpdError::None;
    QDir root(root_);
    if (!root.exists())
        return fail(WpdError::DeviceGone);
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString ini = root.filePath(name + QStringLiteral("/device.ini"));
        if (!QFileInfo(ini).isFile())
            continue;
        PortableDeviceInfo info;
        info.id = IniValue(ini, QStringLiteral("device"), QStringLiteral("id"));
        // The folder name stands in for a missing id. open applies the same rule, and the two must
        // stay alike, or a listed device could not be opened.
        if (info.id.isEmpty())
            info.id = name;
        info.friendlyName = IniValue(ini, QStringLiteral("device"), QStringLiteral("friendly"));
        info.description = IniValue(ini, QStringLiteral("device"), QStringLiteral("description"));
        devices.append(info);
    }
    return true;
}

bool FolderPortableBackend::open(const QString &deviceId)
{
    // The previous device is closed first, so after a failed open no device is open and the object
    // calls report DeviceGone.
    close();
    error_ = WpdError::None;
    QDir root(root_);
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString ini = root.filePath(name + QStringLiteral("/device.ini"));
        if (!QFileInfo(ini).isFile())
            continue;
        QString id = IniValue(ini, QStringLiteral("device"), QStringLiteral("id"));
        if (id.isEmpty())
            id = name;
        // Folders are tried in name order; if two devices give the same id, the first one is
        // opened.
        if (id == deviceId) {
            device_ = root.filePath(name);
            return true;
        }
    }
    return fail(WpdError::DeviceGone);
}

void FolderPortableBackend::close()
{
    device_.clear();
}

// The one way from an id to a local path. An empty result means refused or gone, with error_
// already set, so callers just return.
QString FolderPortableBackend::pathOf(const QString &objectId)
{
    // Tested before the id, so that a device folder that has disappeared is reported as DeviceGone
    // whatever was asked for.
    if (device_.isEmpty() || !QFileInfo(device_).isDir()) {
        fail(WpdError::DeviceGone);
        return {};
    }
    if (objectId == kDevice)
        return device_;
    // An id is relative to the device; an empty or absolute one names no object in it.
    if (objectId.isEmpty() || objectId.startsWith(u'/')) {
        fail(WpdError::Refused);
        return {};
    }
    // Each name is checked by itself, before the path is put together, so one bad part refuses the
    // whole id.
    for (const QString &part : objectId.split(u'/')) {
        if (!IsSafeLocalName(part)) {
            fail(WpdError::Refused);
            return {};
        }
    }
    // A folder of the device that is a link leads out of it.
    const QString path = device_ + u'/' + objectId;
    if (!platform::StaysBelow(device_, path)) {
        fail(WpdError::Refused);
        return {};
    }
    return path;
}

bool FolderPortableBackend::children(const QString &parentId, QList<PortableObject> &objects)
{
    objects.clear();
    error_ = WpdError::None;
    const QString path = pathOf(parentId);
    if (path.isEmpty())
        return false;
    // The directory is read directly: a device walk lists thousands of
    // objects, and only the sizes of files need a look at each entry.
    const QByteArray encoded = QFile::encodeName(path);
    DIR *dir = opendir(encoded.constData());
    // Also the result for an id that names a file, since only a folder can be opened here.
    if (!dir)
        return fail(WpdError::Refused);
    const bool isDevice = parentId == kDevice;
    // Ids directly under the device carry no prefix: the storage is "Internal", its folder
    // "Internal/itn". pathOf relies on this form.
    const QString prefix = isDevice ? QString() : parentId + u'/';
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // A link is no object of a device.
        struct stat info;
        // Looked up relative to the open directory and without following links. An entry that
        // vanished since readdir is skipped and does not fail the listing.
        if (fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool folder = S_ISDIR(info.st_mode);
        // At device level only folders count, as storages, which also keeps "device.ini" out of
        // the listing. Below that, folders and ordinary files count, and links, sockets and the
        // like do not.
        if (isDevice ? !folder : !(folder || S_ISREG(info.st_mode)))
            continue;
        PortableObject object;
        object.name = QFile::decodeName(name);
        object.id = prefix + object.name;
        object.isFolder = folder;
        object.size = folder ? 0 : static_cast<qint64>(info.st_size);
        objects.append(object);
    }
    closedir(dir);
    // Name order, as the listing promises.
    std::sort(objects.begin(), objects.end(),
              [](const PortableObject &a, const PortableObject &b) { return a.name < b.name; });
    return true;
}

// Returns -1 when the space is not known: for a refused id, and for the device itself, which has
// no space apart from its storages.
qint64 FolderPortableBackend::freeSpace(const QString &objectId)
{
    const QString path = pathOf(objectId);
    if (path.isEmpty() || objectId == kDevice)
        return -1;
    // Space belongs to the storage, so "Internal/itn" looks up the key "Internal" in the section
    // "free". A number there simulates a full device; without one the real free space counts.
    const QString storage = objectId.section(u'/', 0, 0);
    bool ok = false;
    const qint64 configured =
        IniValue(device_ + QStringLiteral("/device.ini"), QStringLiteral("free"), storage).toLongLong(&ok);
    if (ok)
        return configured;
    return QStorageInfo(path).bytesAvailable();
}

bool FolderPortableBackend::copyChunks(const QString &from, const QString &to, const Progress &progress)
{
    // Blames the given cause only while the device folder still exists; if it is gone, that is the
    // real reason for the failure.
    const auto failure = [this](WpdError whileAttached) {
        return fail(QFileInfo(device_).isDir() ? whileAttached : WpdError::DeviceGone);
    };
    // Only an ordinary file, and no more than its size says: a link to a
    // system file that reads without end would fill the target.
    platform::BoundedFile in(from, std::numeric_limits<qint64>::max());
    if (in.refusal() != platform::ReadRefusal::None)
        return failure(WpdError::LocalFile);
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
               mode_t(platform::ModeOfNewFile(platform::NewFile::Document)));
    if (out < 0)
        return failure(WpdError::LocalFile);
    // The size at the start fixes how much is copied. For an empty file the loop does not run and
    // progress is not called, yet the target is created.
    const qint64 total = in.size();
    qint64 done = 0;
    bool ok = true;
    bool inKernel = true; // the kernel copies without passing the bytes through here
    QByteArray buffer;
    while (done < total) {
        const qint64 want = std::min(qint64(kChunk), total - done);
        ssize_t n = -1;
        if (inKernel) {
            // With null offsets the kernel advances both file positions itself, so a copy shorter
            // than asked is continued by the next round.
            n = copy_file_range(in.descriptor(), nullptr, out, nullptr, static_cast<size_t>(want), 0);
            // These errors mean that the kernel cannot copy between these two files, not that the
            // data is bad. done has not moved, so the same chunk is tried again through the
            // buffer.
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
        } else {
            if (buffer.isEmpty())
                buffer.resize(kChunk);
            n = in.read(buffer.data(), want);
            // A short write counts as a failure, typically a full target.
            if (n > 0 && ::write(out, buffer.constData(), static_cast<size_t>(n)) != n)
                n = -1;
        }
        // Nothing before its size: the file ended early.
        if (n <= 0) {
            ok = failure(WpdError::LocalFile);
            break;
        }
        done += n;
        // Called after each chunk, the last included; returning false cancels the copy, reported
        // as Refused.
        if (progress && !progress(done, total)) {
            ok = failure(WpdError::Refused);
            break;
        }
    }
    // More data after the expected size means the file grew during the copy, so the target would
    // not be whole.
    if (ok && !in.NothingFollows())
        ok = failure(WpdError::LocalFile);
    // close comes first in the condition so that the descriptor is released after a failure too.
    // It may report a write error held back until now, but does not replace an earlier reason.
    if (::close(out) != 0 && ok)
        ok = failure(WpdError::LocalFile);
    // A device pulled during the last chunk loses the object.
    if (ok && !QFileInfo(device_).isDir())
        ok = fail(WpdError::DeviceGone);
    return ok;
}

bool FolderPortableBackend::getFile(const QString &objectId, const QString &localPath,
                                    const Progress &progress)
{
    error_ = WpdError::None;
    const QString path = pathOf(objectId);
    if (path.isEmpty())
        return false;
    // Folders are refused; a caller copies them object by object. What was written to localPath
    // before a failure stays there.
    if (!QFileInfo(path).isFile())
        return fail(WpdError::Refused);
    return copyChunks(path, localPath, progress);
}

bool FolderPortableBackend::sendFile(const QString &localPath, const QString &parentId, const QString &name,
                                     QString *newId, const Progress &progress)
{
    error_ = WpdError::None;
    const QString parent = pathOf(parentId);
    if (parent.isEmpty())
        return false;
    if (parentId == kDevice || !IsSafeLocalName(name) || !QFileInfo(parent).isDir())
        return fail(WpdError::Refused);
    const QString target = parent + u'/' + name;
    // An existing object is not overwritten. The extra link test catches a link whose target is
    // missing, which exists() reports as absent.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return fail(WpdError::Refused);
    const qint64 size = QFileInfo(localPath).size();
    const qint64 free = freeSpace(parentId);
    // Checked before anything is created. A negative value means unknown, and the copy is then
    // simply tried.
    if (free >= 0 && size > free)
        return fail(WpdError::NoSpace);
    if (!copyChunks(localPath, target, progress)) {
        QFile::remove(target); // the device drops an object it did not receive whole
        return false;
    }
    if (newId)
        *newId = parentId + u'/' + name;
    return true;
}

bool FolderPortableBackend::rename(const QString &objectId, const QString &newName, QString *renamedId)
{
    error_ = WpdError::None;
    const QString path = pathOf(objectId);
    if (path.isEmpty())
        return false;
    if (objectId == kDevice || !IsSafeLocalName(newName))
        return fail(WpdError::Refused);
    // The object stays in its folder; only the last name changes.
    const QString target = QFileInfo(path).path() + u'/' + newName;
    if (QFileInfo::exists(target) || !QFile::rename(path, target))
        return fail(WpdError::Refused);
    if (renamedId) {
        // The id is a path, so it changes with the name: "Internal/a.itn" renamed to "b.itn"
        // becomes "Internal/b.itn", and a storage without a slash gets just the new name. Ids held
        // for objects inside a renamed folder no longer fit.
        const qsizetype slash = objectId.lastIndexOf(u'/');
        *renamedId = slash < 0 ? newName : objectId.left(slash + 1) + newName;
    }
    return true;
}

bool FolderPortableBackend::remove(const QString &objectId)
{
    error_ = WpdError::None;
    const QString path = pathOf(objectId);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (objectId == kDevice || !info.exists())
        return fail(WpdError::Refused);
    // rmdir takes only an empty folder, so the contents must be removed first; a folder that still
    // holds something is refused.
    const bool removed = info.isDir() ? QDir().rmdir(path) : QFile::remove(path);
    return removed || fail(WpdError::Refused);
}

bool FolderPortableBackend::createFolder(const QString &parentId, const QString &name, QString *newId)
{
    error_ = WpdError::None;
    const QString parent = pathOf(parentId);
    if (parent.isEmpty())
        return false;
    if (parentId == kDevice || !IsSafeLocalName(name) || !QFileInfo(parent).isDir())
        return fail(WpdError::Refused);
    // An existing name is refused, even if it is a folder already, so success means that a new one
    // was made.
    if (QFileInfo::exists(parent + u'/' + name) || !QDir(parent).mkdir(name))
        return fail(WpdError::Refused);
    if (newId)
        *newId = parentId + u'/' + name;
    return true;
}
