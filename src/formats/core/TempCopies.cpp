#include "TempCopies.h"

#include "FileMessages.h"

#include "BusyScope.h"
#include "BusyTexts.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "Extra.h"
#include "FileFormats.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "SafeFile.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Copies over an existing file; a failed copy leaves no file, and the reader
// then reports the file as missing.
bool StageCopy(const QString &from, const QString &to)
{
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    platform::MakeFolder(QFileInfo(to).absolutePath(), platform::NewFile::Private);
    QFile::remove(to);
    // No more than a file the program opens, and only what its size says.
    const bool copied =
        platform::CopyFileAtomically(from, to, platform::NewFile::Private, nullptr, MaxOpenFileBytes());
    ReadOnlyHiddenFile(to);
    return copied;
}

QString StagingFolder()
{
    return PadDocCaption + QStringLiteral("TomTom/");
}

// A file without a known ending gets the default route ending when its first
// line looks like a point line (a coordinate first), else the POI ending.
QString EndingToAdd(const FormVexaState &FormVexa, const QString &Naam)
{
    if (IsRouteOrPoiFileEnding(Naam.right(4).toLower()))
        return QString();
    QString first;
    try {
        const QStringList &lines = OpenFileForLines5(Naam);
        if (!lines.isEmpty())
            first = lines.first().left(1);
    } catch (const FileError &) {
    }
    const bool route = !first.isEmpty() && (first == u"-" || first == u"+" || first[0].isDigit());
    return route ? FormVexa.DefaultExt1 : FormVexa.DefaultExt2;
}

// The cache names a copy "name[n]" or "name[n].ext"; the clean name drops
// the counter. Empty when the name carries none.
QString CleanCacheName(const QString &Naam)
{
    static const QStringList endings{"].vxr", "].vxp", "].itn", "].ov2", "].gpx", "].gpi", "].csv"};
    const int length = int(Naam.size());
    const int bracket = Instr(1, Naam, QStringLiteral("["));
    QString clean;
    if (Naam.endsWith(u']') && bracket > 0 && bracket >= length - 5)
        clean = Linker(Naam, bracket - 1);
    if (endings.contains(Rechter(Naam, 5).toLower()) && bracket > 0 && bracket >= length - 9)
        clean = Linker(Naam, bracket - 1) + Rechter(Naam, 4).toLower();
    return clean;
}

// Whether the file lies inside the folder (at any depth), both taken with
// their links resolved; a folder whose path merely appears inside the
// file's path (a "tmpfiles" folder of the home folder) does not count.
bool LiesInside(const QString &file, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString dir = QDir(folder).canonicalPath();
    const QFileInfo info(file);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir(info.absolutePath()).canonicalPath() + u'/' + info.fileName();
    return !dir.isEmpty() && path.startsWith(dir + u'/');
}

// Looks on the attached navigators for a file of this name; true when one
// was found.
bool SearchDevices(FormVexaState &FormVexa, Services &services, const QString &Naam, TFileOrigin &origin)
{
    const QString name = QFileInfo(Naam).fileName();
    const QString ending = name.right(4).toLower();
    bool found = false;
    if (services.Navigator->CurrentGarminMode() != 0) {
        // A Garmin seen as a drive holds its files where the user can see
        // them; no search then.
        const QString garmin = FormVexa.lblGarmin.Caption;
        if (garmin.isEmpty() || (garmin.size() >= 2 && garmin[1] == u':'))
            return false;
        for (const QString &folder : {FormVexa.GarminGPXFolder, FormVexa.GarminGPIFolder}) {
            if (services.Navigator->WPD_FileExists(lblGarminCaption, folder + name)) {
                origin.SetWPD = folder + name;
                found = true;
            }
        }
    }
    // The file opens at once: it is looked for on every navigator attached,
    // without asking which one; a command that needs a navigator asks.
    const QStringList attached = services.Navigator->AttachedTomToms(true);
    if (attached.contains(DeviceToken(DeviceKind::Network)) &&
        services.Navigator->NAV3_FileExists(name, false)) {
        origin.SetNAV = name;
        return true;
    }
    if (std::any_of(attached.cbegin(), attached.cend(), [](const QString &t) { return IsCloudAccountDevice(t); }) &&
        services.Navigator->Nav4_FileExists(name)) {
        origin.SetNA4 = name;
        return true;
    }
    if (attached.isEmpty())
        return found;

    if (ending == u".itn" && services.Navigator->PDA_DirectoryExists(FormVexa.StorageCardITN)) {
        const QStringList names =
            services.Navigator->PDA_ListFilesInDir(FormVexa.StorageCardITN, QStringLiteral("itn"))
                .split(u';');
        if (names.contains(name)) {
            origin.SetPDA = FormVexa.StorageCardITN + name;
            services.Navigator->PDA_RetrieveFile(origin.SetPDA, Naam);
            found = true;
        }
    }
    if (ending == u".ov2" && services.Navigator->PDA_DirectoryExists(FormVexa.StorageCardPOI)) {
        const QStringList maps =
            services.Navigator->PDA_ListFilesInDir(FormVexa.StorageCardPOI, QStringLiteral("[]")).split(u';');
        for (const QString &map : maps) {
            if (map.isEmpty())
                continue;
            // Handheld paths take a backslash between folders.
            const QString folder = FormVexa.StorageCardPOI + map + u'\\';
            const QStringList names =
                services.Navigator->PDA_ListFilesInDir(folder, QStringLiteral("ov2")).split(u';');
            if (!names.contains(name))
                continue;
            origin.SetPDA = folder + name;
            services.Navigator->PDA_RetrieveFile(origin.SetPDA, Naam);
            const QString icon =
                Linker(origin.SetPDA, int(origin.SetPDA.size()) - 4) + QStringLiteral(".bmp");
            if (services.Navigator->PDA_FileExists(icon))
                services.Navigator->PDA_RetrieveFile(icon, Linker(Naam, int(Naam.size()) - 4) + ".bmp");
            found = true;
            break;
        }
    }
    if (!found) {
        if (FormVexa.lblDevIdCaption.isEmpty()) {
            const QStringList phones = services.Navigator->WPD_IsWPDattached(3);
            if (!phones.isEmpty())
                FormVexa.lblDevIdCaption = phones.first();
        }
        if (!FormVexa.lblDevIdCaption.isEmpty()) {
            // The search through the phone's files can take a while: the busy
            // window says so, without its Cancel button, and goes on every
            // way out. Without a phone there is nothing to wait for.
            const BusyMessageScope busy(FormVexa, *services.MainWindow, BusyPhoneText());
            if (ending == u".itn" || ending == u".ov2") {
                const QStringList hits =
                    services.Navigator->WPD_FindAllFilesFullNames(FormVexa.lblDevIdCaption, name);
                if (!hits.isEmpty()) {
                    origin.SetAND = hits.first();
                    found = true;
                }
            }
        }
    }
    return found;
}

} // namespace

QString LookupTempFolder(FormVexaState &FormVexa, Services &services, const QString &Naam,
                         TFileOrigin &origin)
{
    origin = TFileOrigin();
    // The backup's own copies lie in the data folder, which may itself lie
    // in the temporary folder (a home made there): each is the document it
    // stands for, and the restore gives it its origin.
    if (FormVexa.ReopeningBackup == 1)
        return Naam;
    QString name = Naam;
    bool search = false;
    const bool inTemp = LiesInside(name, GetTempFolder());
    if (inTemp)
        origin.FileInTempFolder = true;

    const QString cache = SpecialDirectory(Csidl::InternetCache);
    if (LiesInside(name, cache)) {
        origin.FileInTempFolder = true;
        const QString added = EndingToAdd(FormVexa, name);
        const QString clean = CleanCacheName(name);
        QString staged = StagingFolder() + QFileInfo(clean.isEmpty() ? name : clean).fileName() + added;
        staged.replace(QStringLiteral("%20"), QStringLiteral(" "));
        search = true;
        if (!StageCopy(name, staged)) {
            // The open stops here: the staged name holds no file.
            ShowOpenError(name);
            return QString();
        }
        name = staged;
    }

    if (LiesInside(name, GetTempFolder())) {
        search = true;
        const QFileInfo file(name);
        const QString staged = StagingFolder() + file.fileName();
        StageCopy(name, staged);
        // A POI file's icon lies beside it under the same stem.
        const QString icon = file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(".bmp");
        if (QFileInfo(icon).isFile())
            StageCopy(icon, StagingFolder() + file.completeBaseName() + QStringLiteral(".bmp"));
        name = staged;
    }

    if (search && SearchDevices(FormVexa, services, name, origin))
        origin.FileInTempFolder = false;
    return name;
}

void ReadOnlyHiddenFile(const QString &Naam)
{
    QFile file(Naam);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
}
