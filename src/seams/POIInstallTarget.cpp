/*
 * Turns the attached navigator into a drive root or device token, and supplies a folder for when
 * there is none.
 */
#include "POIInstallTarget.h"

#include "ServicesNavigator.h"

#include "FormVexaState.h"

#include "DeviceKinds.h"
#include "NavigatorServices.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDir>
#include <QStringList>

QString FindPOIInstallTarget(FormVexaState &state, ServicesNavigator &nav)
{
    if (nav.CurrentGarminMode() == 1) {
        const QString device = lblGarminCaption;
        if (device.isEmpty())
            return {};
        // Without a colon as second character the caption names no drive, so the token stands for
        // the device.
        if (device.size() < 2 || device[1] != u':')
            return DeviceToken(DeviceKind::Portable);
        const QString drive = device.left(2);
        QString gpi = state.GarminGPIFolder;
        // With drive "E:", a setting of "Garmin\POI" becomes "E:\Garmin\POI".
        if (!gpi.startsWith(u'\\'))
            gpi.prepend(u'\\');
        const QString local = nav.DriveLocalPath(drive + gpi);
        // The root is returned whether or not the folder was made.
        if (!local.isEmpty())
            platform::MakeFolder(local, platform::NewFile::Document);
        return drive + u'\\';
    }
    const QString token = nav.ZoekTomTomForCommand(true, true, true);
    // Must come before the cut below, which would turn "PDA" into "PD\".
    if (DeviceKindOf(token) == DeviceKind::Handheld || IsReachedWithoutFolders(token))
        return token;
    return token.isEmpty() ? QString() : token.left(2) + u'\\';
}

QString ProposedPOIFolder()
{
    QString folder = GetMyProfileString(QStringLiteral("InstallPOI"), QStringLiteral("Path"), QString());
    if (folder.isEmpty())
        folder = MaakMyDocLocatie(QStringLiteral("POI"));
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
