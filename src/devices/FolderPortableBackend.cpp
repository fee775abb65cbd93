#include "FolderPortableBackend.h"

#include "IniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

const QString kDevice = QStringLiteral("DEVICE");

QString IniValue(const QString &iniPath, const QString &section, const QString &key)
{
    return GetMyPrivateProfileStringUTF8(section, key, QString(), iniPath);
}

} // namespace

FolderPortableBackend::FolderPortableBackend(QString root) : root_(std::move(root)) {}

bool FolderPortableBackend::fail(WpdError error)
{
    error_ = error;
    return false;
}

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

QString FolderPortableBackend::pathOf(const QString &objectId)
{
    if (device_.isEmpty() || !QFileInfo(device_).isDir()) {
        fail(WpdError::DeviceGone);
        return {};
    }
    if (objectId == kDevice)
        return device_;
    if (objectId.isEmpty() || objectId.startsWith(u'/')) {
        fail(WpdError::Refused);
        return {};
    }
    for (const QString &part : objectId.split(u'/')) {
        if (!IsSafeLocalName(part)) {
            fail(WpdError::Refused);
            return {};
        }
    }
    return device_ + u'/' + objectId;
}

bool FolderPortableBackend::children(const QString &parentId, QList<PortableObject> &objects)
{
    objects.clear();
    error_ = WpdError::None;
    const QString path = pathOf(parentId);
    if (path.isEmpty())
        return false;
    QDir dir(path);
    if (!dir.exists())
        return fail(WpdError::Refused);
    const bool isDevice = parentId == kDevice;
    const QDir::Filters filter = isDevice ? (QDir::Dirs | QDir::NoDotAndDotDot)
                                          : (QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    const QFileInfoList entries = dir.entryInfoList(filter, QDir::Name);
    objects.reserve(entries.size());
    const QString prefix = isDevice ? QString() : parentId + u'/';
    for (const QFileInfo &entry : entries) {
        PortableObject object;
        object.id = prefix + entry.fileName();
        object.name = entry.fileName();
        object.isFolder = entry.isDir();
        object.size = entry.isDir() ? 0 : entry.size();
        objects.append(object);
    }
    return true;
}

qint64 FolderPortableBackend::freeSpace(const QString &objectId)
{
    const QString path = pathOf(objectId);
    if (path.isEmpty() || objectId == kDevice)
        return -1;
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
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QFileInfo(device_).isDir() ? WpdError::LocalFile : WpdError::DeviceGone);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QFileInfo(device_).isDir() ? WpdError::LocalFile : WpdError::DeviceGone);
    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            return fail(QFileInfo(device_).isDir() ? WpdError::LocalFile : WpdError::DeviceGone);
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return fail(QFileInfo(device_).isDir() ? WpdError::LocalFile : WpdError::DeviceGone);
        done += n;
        if (progress && !progress(done, total))
            return fail(QFileInfo(device_).isDir() ? WpdError::Refused : WpdError::DeviceGone);
    }
    if (!out.flush())
        return fail(WpdError::LocalFile);
    // A device pulled during the last chunk loses the object.
    if (!QFileInfo(device_).isDir())
        return fail(WpdError::DeviceGone);
    return true;
}

bool FolderPortableBackend::getFile(const QString &objectId, const QString &localPath,
                                    const Progress &progress)
{
    error_ = WpdError::None;
    const QString path = pathOf(objectId);
    if (path.isEmpty())
        return false;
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
    if (QFileInfo::exists(target))
        return fail(WpdError::Refused);
    const qint64 size = QFileInfo(localPath).size();
    const qint64 free = freeSpace(parentId);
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
    const QString target = QFileInfo(path).path() + u'/' + newName;
    if (QFileInfo::exists(target) || !QFile::rename(path, target))
        return fail(WpdError::Refused);
    if (renamedId) {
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
    if (QFileInfo::exists(parent + u'/' + name) || !QDir(parent).mkdir(name))
        return fail(WpdError::Refused);
    if (newId)
        *newId = parentId + u'/' + name;
    return true;
}
