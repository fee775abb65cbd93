/*
 * Carries out the navigator service calls that need more than an inline forward, handing them to
 * the member objects or to free functions of the same name. The constructor links the parts: the
 * cloud account and the detection share one portable-device object, and the USB handling can ask
 * that object whether it is busy. A USB event travels from the watcher through the service
 * registry to UsbIN or UsbOUT, and no events are heard before StartUsbWatcher has run. The few
 * methods with logic of their own turn drive paths and local paths into each other, find the main
 * windows, or reduce an error to a number.
 */
#include "PortableDeviceServices.h"

#include "CloudPassword.h"
#include "Companion.h"
#include "DriveTable.h"
#include "Handheld.h"
#include "NetworkNavigator.h"
#include "UsbWatcher.h"

#include "FormVexaState.h"
#include "Services.h"

#include "DriveWriteTest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QWidget>

// A null backend is replaced by the one CreatePortableBackend makes. wpd_ is built before cloud_
// and detection_, as both take its address.
PortableDeviceServices::PortableDeviceServices(FormVexaState &state, Services &services,
                                               std::unique_ptr<PortableBackend> backend)
    : state_(state), services_(services),
      wpd_(state, services, backend ? std::move(backend) : CreatePortableBackend()),
      cloud_(state, services, &wpd_), detection_(state, services, &wpd_), usb_(state, services)
{
    InstallDrivePathHooks();
    // Asked at the moment of the call, so usb_ gets the current state of wpd_ and not the state at
    // construction.
    usb_.layers.portableBusy = [this] { return wpd_.busy(); };
}

// Defaulted here and not in the header, because deleting the watcher needs the complete TUsbClass,
// which the header only declares.
PortableDeviceServices::~PortableDeviceServices() = default;

void PortableDeviceServices::StartUsbWatcher()
{
    // A second start keeps the running watcher; replacing it would drop its callbacks and any
    // state it holds.
    if (watcher_)
        return;
    watcher_ = std::make_unique<TUsbClass>();
    // Through the registry, so that a test's own navigator service hears them too.
    watcher_->OnUsbInsertion = [this](TUsbClass *, const UsbDeviceTexts &t) {
        services_.Navigator->UsbIN(t.devType, t.driverName, t.friendlyName, t.devId1, t.devId2);
    };
    watcher_->OnUsbRemoval = [this](TUsbClass *, const UsbDeviceTexts &t) {
        services_.Navigator->UsbOUT(t.devType, t.driverName, t.friendlyName, t.devId1, t.devId2);
    };
}

void PortableDeviceServices::FreeUsbWatcher()
{
    // Destroys the watcher together with its callbacks. Without a watcher this does nothing, and
    // StartUsbWatcher can make a new one afterwards.
    watcher_.reset();
}

QString PortableDeviceServices::ZoekTomTomForCommand(bool allowPDA, bool findSDCard, bool showBusy)
{
    // The flag holds for this one search: the rollback restores its previous value on every way
    // out, an exception included.
    const QScopedValueRollback<bool> asked(detection_.commandSearch, true);
    return ZoekTomTom(allowPDA, false, findSDCard, showBusy, true);
}

bool PortableDeviceServices::DiskInDrive(QChar driveLetter)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    // The same goes for the other forwards of this form below.
    return ::DiskInDrive(driveLetter);
}

bool PortableDeviceServices::ProbeerSchijf(const QString &path, const QString &alsoFile)
{
    return ::ProbeerSchijf(path, alsoFile);
}

QString PortableDeviceServices::DriveLocalPath(const QString &drivePath)
{
    // A path that is no drive path gives an empty string, so callers can tell it from a translated
    // one.
    return IsDrivePath(drivePath) ? ::DriveLocalPath(drivePath) : QString();
}

QString PortableDeviceServices::DriveOfLocalPath(const QString &path)
{
    // Links resolved on both sides, where the paths exist.
    const auto real = [](const QString &p) {
        const QString canonical = QFileInfo(p).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, such as a file still to be
        // written; the cleaned absolute path then stands in, with its links unresolved.
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(p).absoluteFilePath()) : canonical;
    };
    if (path.isEmpty())
        return {};
    const QString file = real(path);
    for (const Drive &drive : DriveTable::Instance().Drives()) {
        const QString root = drive.root.isEmpty() ? QString() : real(drive.root);
        // The added slash keeps a root /media/TOM from claiming /media/TOMTOM/x.itn. It also means
        // the root folder itself yields no drive. The first drive that matches wins.
        if (!root.isEmpty() && root != u"/" && file.startsWith(root + u'/'))
            return drive.token();
    }
    return {};
}

void PortableDeviceServices::Vexa2Garmin(bool garminWording, bool /*tomTomAttached*/)
{
    // The cast gives null without an application object or with one that has no widgets; there are
    // no windows to look for then.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // A window that is not found stays null and is passed on as null; of several with the same
    // object name the last one counts.
    QWidget *main = nullptr, *library = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"FormVexa")
            main = w;
        else if (w->objectName() == u"FormLibrary")
            library = w;
    }
    detection_.Vexa2Garmin(garminWording, main, library);
}

bool PortableDeviceServices::CheckJava(bool showMessages)
{
    return ::CheckJava(showMessages, services_);
}

bool PortableDeviceServices::IsJavaInstalled()
{
    return ::IsJavaInstalled();
}

bool PortableDeviceServices::IsJavaInPath()
{
    return ::IsJavaInPath();
}

void PortableDeviceServices::SaveTTPW(const QString &password)
{
    ::SaveTTPW(password);
}

QString PortableDeviceServices::GetTTPW()
{
    return ::GetTTPW();
}

bool PortableDeviceServices::WPD_IsConnected(const QString &deviceId)
{
    return wpd_.WPD_IsConnected(deviceId);
}

bool PortableDeviceServices::PDA_IsConnected()
{
    return ::PDA_IsConnected();
}

bool PortableDeviceServices::WPD_FileExists(const QString &deviceId, const QString &path)
{
    return wpd_.WPD_FileExists(deviceId, path);
}

int PortableDeviceServices::WPD_LastFailure()
{
    // Device gone becomes 1 and no space 2. Everything else gives 0, also Busy and Refused, so 0
    // does not prove that the last operation succeeded.
    switch (wpd_.WPD_LastError()) {
    case WpdError::DeviceGone:
        return 1;
    case WpdError::NoSpace:
        return 2;
    default:
        return 0;
    }
}

bool PortableDeviceServices::WPD_CopyFile(const QString &deviceId, const QString &source,
                                          const QString &target)
{
    return wpd_.WPD_CopyFile(deviceId, source, target);
}

QStringList PortableDeviceServices::WPD_IsWPDattached(int kind)
{
    QStringList ids;
    // The count is needed for the call but dropped, since callers can take the size of the list.
    int count = 0;
    wpd_.WPD_IsWPDattached(ids, count, kind);
    return ids;
}

QStringList PortableDeviceServices::WPD_FindAllFilesFullNames(const QString &deviceId,
                                                              const QString &fileName)
{
    return wpd_.WPD_FindAllFilesFullNames(deviceId, fileName);
}

bool PortableDeviceServices::IsFileOnWPD(const QString &path)
{
    return wpd_.IsFileOnWPD(path);
}

QString PortableDeviceServices::NewNameInCaseFromWPD(const QString &fileName)
{
    return wpd_.NewNameInCaseFromWPD(fileName);
}

bool PortableDeviceServices::PDA_FileExists(const QString &path)
{
    return ::PDA_FileExists(path);
}

bool PortableDeviceServices::PDA_RetrieveFile(const QString &handheldPath, const QString &computerPath)
{
    return ::PDA_RetrieveFile(handheldPath, computerPath);
}

bool PortableDeviceServices::PDA_CopyFile(const QString &source, const QString &handheldPath)
{
    return ::PDA_CopyFile(source, handheldPath);
}

bool PortableDeviceServices::PDA_DirectoryExists(const QString &path)
{
    return ::PDA_DirectoryExists(path);
}

QString PortableDeviceServices::PDA_ListFilesInDir(const QString &folder, const QString &type)
{
    return ::PDA_ListFilesInDir(folder, type);
}

bool PortableDeviceServices::NAV3_FileExists(const QString &name, bool useList)
{
    return ::NAV3_FileExists(name, useList);
}

bool PortableDeviceServices::NAV3_CopyFilesTo(const QStringList &files, bool withExtras)
{
    return ::NAV3_CopyFilesTo(files, withExtras);
}

bool PortableDeviceServices::NAV3_CopyFileFrom(const QString &name, const QString &localPath)
{
    return ::NAV3_CopyFileFrom(name, localPath);
}

bool PortableDeviceServices::PDA_DeleteFile(const QString &path)
{
    return ::PDA_DeleteFile(path);
}

bool PortableDeviceServices::WPD_DeleteFile(const QString &deviceId, const QString &path)
{
    return wpd_.WPD_DeleteFile(deviceId, path);
}

QStringList PortableDeviceServices::WPD_FindAllFilesWithExt(const QString &deviceId, const QString &extension)
{
    return wpd_.WPD_FindAllFilesWithExt(deviceId, extension);
}

bool PortableDeviceServices::NAV3_IsConnected()
{
    return ::NAV3_IsConnected();
}

QStringList PortableDeviceServices::NAV3_FindAllPOIFiles()
{
    return ::NAV3_FindAllPOIFiles();
}

bool PortableDeviceServices::NAV3_DeleteFile(const QString &name)
{
    return ::NAV3_DeleteFile(name);
}
