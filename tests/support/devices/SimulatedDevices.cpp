/*
 * Builds device folders on disk and serves them through a folder back end that can be told to
 * fail. SimulatedMtpDevices writes the folders, files and device.ini entries and reads results
 * back for the test. FaultyFolderBackend passes calls on to FolderPortableBackend unless one of
 * its switches applies. Unplugging is a rename of the device folder, so its contents survive until
 * replug() renames it back.
 */
#include "SimulatedDevices.h"

#include "IniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

SimulatedMtpDevices::SimulatedMtpDevices()
{
    EXPECT_TRUE(dir_.isValid());
}

QString SimulatedMtpDevices::addDevice(const QString &folderName, const QString &id,
                                       const QString &friendlyName, const QStringList &storages,
                                       const QString &description)
{
    const QString folder = dir_.filePath(folderName);
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString ini = folder + QStringLiteral("/device.ini");
    EXPECT_TRUE(WriteMyPrivateProfileStringUTF8("device", "id", id, ini));
    EXPECT_TRUE(WriteMyPrivateProfileStringUTF8("device", "friendly", friendlyName, ini));
    EXPECT_TRUE(WriteMyPrivateProfileStringUTF8("device", "description", description, ini));
    for (const QString &storage : storages)
        EXPECT_TRUE(QDir(folder).mkpath(storage));
    return folder;
}

// The ASSERT macros leave only this helper on failure; the calling test runs on with the failure
// recorded.
void SimulatedMtpDevices::addFile(const QString &deviceFolder, const QString &path, const QByteArray &bytes)
{
    const QString file = deviceFolder + u'/' + path;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write counts as a failure too, so a test does not go on unnoticed with a cut file.
    ASSERT_EQ(out.write(bytes), bytes.size());
}

void SimulatedMtpDevices::addFolder(const QString &deviceFolder, const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(deviceFolder + u'/' + path));
}

void SimulatedMtpDevices::setFreeSpace(const QString &deviceFolder, const QString &storage, qint64 bytes)
{
    // Free space sits in the same device.ini as the identity, in section "free" under the
    // storage's name; a second call replaces the number.
    EXPECT_TRUE(WriteMyPrivateProfileStringUTF8("free", storage, QString::number(bytes),
                                                deviceFolder + QStringLiteral("/device.ini")));
}

QByteArray SimulatedMtpDevices::fileBytes(const QString &deviceFolder, const QString &path) const
{
    QFile in(deviceFolder + u'/' + path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QStringList SimulatedMtpDevices::entries(const QString &deviceFolder, const QString &path) const
{
    // Hidden entries are listed as well, so a leftover dot file shows up in a comparison. Sorting
    // by name gives tests a fixed order.
    return QDir(deviceFolder + u'/' + path)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Copies at most failAfterBytes bytes and then reports an error: with 4, a file of 10 bytes leaves
// 4 at the target. A file shorter than the limit arrives whole, yet the transfer still counts as
// failed.
bool FaultyFolderBackend::stopHalfway(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(in.read(failAfterBytes));
    // Closing writes out the buffered part before unplug() renames the folder that may hold it.
    out.close();
    if (unplugOnFailure) {
        unplug();
        return fail(WpdError::DeviceGone);
    }
    return fail(WpdError::Refused);
}

void FaultyFolderBackend::unplug()
{
    // The path is remembered before the rename, because replug() needs the original name.
    unplugged_ = deviceFolder();
    QDir().rename(unplugged_, unplugged_ + QStringLiteral(".unplugged"));
}

bool FaultyFolderBackend::getFile(const QString &objectId, const QString &localPath, const Progress &progress)
{
    // Zero is a real limit: it leaves an empty local file and fails. Only a negative value turns
    // the fault off.
    if (failAfterBytes < 0)
        return FolderPortableBackend::getFile(objectId, localPath, progress);
    const QString path = pathOf(objectId);
    return !path.isEmpty() && stopHalfway(path, localPath);
}

bool FaultyFolderBackend::sendFile(const QString &localPath, const QString &parentId, const QString &name,
                                   QString *newId, const Progress &progress)
{
    // Counts attempts, failed ones included. With failAfterBytes set and sendsBeforeFailure 2,
    // sends 1 and 2 go through whole, and the third and later ones stop halfway.
    ++filesSent;
    if (failAfterBytes < 0 || filesSent <= sendsBeforeFailure)
        return FolderPortableBackend::sendFile(localPath, parentId, name, newId, progress);
    const QString parent = pathOf(parentId);
    // Like a real device, the partly received object stays behind.
    return !parent.isEmpty() && stopHalfway(localPath, parent + u'/' + name);
}

bool FaultyFolderBackend::open(const QString &deviceId)
{
    // Recorded before the attempt, so an open that fails is listed too.
    opened.append(deviceId);
    return FolderPortableBackend::open(deviceId);
}

bool FaultyFolderBackend::children(const QString &parentId, QList<PortableObject> &objects)
{
    // Compares only the last part of the identifier, so "a/b/Music" matches "Music" at any depth.
    // The list is emptied so that the caller sees no entries from an earlier call.
    if (!refuseChildrenOf.isEmpty() && parentId.section(u'/', -1) == refuseChildrenOf) {
        objects.clear();
        return fail(WpdError::Refused);
    }
    return FolderPortableBackend::children(parentId, objects);
}

bool FaultyFolderBackend::rename(const QString &objectId, const QString &newName, QString *renamedId)
{
    if (refuseRename)
        return fail(WpdError::Refused);
    const bool renamed = FolderPortableBackend::rename(objectId, newName, renamedId);
    // Only successful renames count down. With 2, the second one still returns true and the folder
    // vanishes right after it; a start value of 0 or -1 never triggers.
    if (renamed && renamesBeforeUnplug > 0 && --renamesBeforeUnplug == 0)
        unplug();
    return renamed;
}

void FaultyFolderBackend::replug()
{
    if (!unplugged_.isEmpty())
        QDir().rename(unplugged_ + QStringLiteral(".unplugged"), unplugged_);
    // Clearing the path makes a second replug() do nothing.
    unplugged_.clear();
}
