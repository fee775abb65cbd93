/*
 * Translates between stored device tokens and kinds through one table, and builds the device
 * groups on top of it. The groups nest: the cloud group is part of the phone-like group, which is
 * part of the group reached without folders, so a kind added to the innermost one joins the others
 * too. The route question stands apart and names its kinds itself. The path lookup and the volume
 * test read the real directories instead, and the volume test uses the lookup to find a map file.
 */
#include "DeviceKinds.h"

#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>

DeviceKind DeviceKindOf(const QString &token)
{
    for (const auto &row : kDeviceKindRows) {
        if (token == QStringView(row.token))
            return row.kind;
    }
    return DeviceKind::Other;
}

QString DeviceToken(DeviceKind kind)
{
    for (const auto &row : kDeviceKindRows) {
        if (row.kind == kind)
            return QStringView(row.token).toString();
    }
    return {};
}

bool IsCloudAccountDevice(DeviceKind kind)
{
    return kind == DeviceKind::CloudAccount || kind == DeviceKind::MotorcycleNavigator;
}

bool IsCloudAccountDevice(const QString &token)
{
    return IsCloudAccountDevice(DeviceKindOf(token));
}

bool IsPhoneLikeOrCloudDevice(DeviceKind kind)
{
    return kind == DeviceKind::PhoneApp || IsCloudAccountDevice(kind);
}

bool IsPhoneLikeOrCloudDevice(const QString &token)
{
    return IsPhoneLikeOrCloudDevice(DeviceKindOf(token));
}

bool IsReachedWithoutFolders(DeviceKind kind)
{
    return kind == DeviceKind::Network || IsPhoneLikeOrCloudDevice(kind);
}

bool IsReachedWithoutFolders(const QString &token)
{
    return IsReachedWithoutFolders(DeviceKindOf(token));
}

bool IsRouteSentToCloudAccount(DeviceKind kind)
{
    return kind == DeviceKind::PhoneApp || kind == DeviceKind::CloudAccount;
}

QString FindDevicePathIgnoringCase(const QString &root, const QStringList &names)
{
    QString path = root;
    // True while each name so far was found on disk. Below a missing folder nothing can exist, so
    // from there on no directory is listed and the names are added as asked.
    bool matching = true;
    for (const QString &name : names) {
        if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
            name.contains(QChar(0)))
            return {};
        QString actual = name;
        if (matching) {
            const QStringList entries =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            // With "MAPS" asked for and "Maps" on disk the loop below takes "Maps"; if the device
            // holds both spellings, the exact one wins.
            if (!entries.contains(name)) {
                actual.clear();
                for (const QString &entry : entries) {
                    if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                        actual = entry;
                        break;
                    }
                }
                if (actual.isEmpty()) {
                    actual = name; // kept for creation, and so is the rest
                    matching = false;
                }
            }
        }
        path += u'/' + actual;
    }
    // A folder on the device that is a link (to "/home/…") leads elsewhere.
    if (!names.isEmpty() && !platform::StaysBelow(root, path))
        return {};
    return path;
}

bool IsNavigatorVolume(const QString &root)
{
    const QDir volume(root);
    for (const QString &name : volume.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        for (const char *mark : {"ttgo.bif", "ttnavigator.bif", "Garmin", "BMWData", "MobileNavigator"}) {
            if (name.compare(QLatin1String(mark), Qt::CaseInsensitive) == 0)
                return true;
        }
        // The lookup also returns a path for names that do not exist, so a path that is not empty
        // proves nothing and isFile decides.
        const QString mapFile = FindDevicePathIgnoringCase(root, {name, QStringLiteral("cline.dat")});
        if (!mapFile.isEmpty() && QFileInfo(mapFile).isFile())
            return true;
    }
    return false;
}
