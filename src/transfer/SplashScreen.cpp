#include "SplashScreen.h"

#include "FormVexaState.h"
#include "BusyScope.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <system_error>

namespace {

QString SplashMessage(const char *key, const char *english)
{
    return GetText("Messages", key, english);
}

void SplashFailed()
{
    myMessageBox(SplashMessage("M40", "An error has occurred trying to download the splash screen!"),
                 MsgBox::IconError);
}

// The file of that name in the folder, whatever its letter case (a
// navigator's drive does not tell cases apart); empty when there is none.
QString SplashExistingFile(const QString &folder, const QString &name)
{
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return {};
}

} // namespace

int SplashKindFor(const QString &model, int linuxVersion)
{
    const QString m = model.toLower();
    int kind = 0;
    if (m.contains(QLatin1String("rider")))
        kind = linuxVersion > 1000000 ? 3 : 1;
    if (m.contains(QLatin1String("one")))
        kind = m.contains(QLatin1String("xl")) ? 2 : 1;
    if (m.contains(QLatin1String("go")))
        kind = m.contains(QLatin1String("500")) || m.contains(QLatin1String("300")) ? 1 : 2;
    return kind;
}

QString SplashFileName(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("splash.bmp");
    case 2:
        return QStringLiteral("splashw.bmp");
    case 3:
        return QStringLiteral("splashw_r.bmp");
    default:
        return {};
    }
}

QString SplashDeviceName(const QString &fileName)
{
    return fileName.compare(QLatin1String("splashw_r.bmp"), Qt::CaseInsensitive) == 0 ? QStringLiteral("splashw.bmp")
                                                                                       : fileName;
}

bool IsSplashBitmap(const QByteArray &bytes)
{
    if (bytes.size() < SplashMinimumSize || !bytes.startsWith("BM"))
        return false;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 declared = quint32(b[2]) | quint32(b[3]) << 8 | quint32(b[4]) << 16 | quint32(b[5]) << 24;
    return declared == quint32(bytes.size());
}

SplashInstaller::SplashInstaller(FormVexaState &state, Services &services) : state_(state), services_(services)
{
}

QString SplashInstaller::DriveOfNavigator(bool showBusy)
{
    const QString token = services_.Navigator->ZoekTomTom(false, true, false, showBusy, true);
    if (token.isEmpty())
        return {};
    // Only a drive ("E:") has a root folder to put the bitmap in; the phone
    // app, the network navigator and the cloud account have none.
    if (!(token.size() == 2 && token.at(0).isLetter() && token.at(1) == u':')) {
        myMessageBox(SplashMessage("M20", "This file type is not supported!"), MsgBox::IconError);
        return {};
    }
    return token;
}

int SplashInstaller::ChooseKind()
{
    const QString drive = DriveOfNavigator(false);
    if (drive.isEmpty())
        return 0;
    ServicesNavigator &nav = *services_.Navigator;
    const QString goBif = nav.DriveLocalPath(drive + QStringLiteral("\\ttgo.bif"));
    QString model = nav.GetTomProfileString(QStringLiteral("TomTomGo"), QStringLiteral("DeviceVersionHW"), QString(),
                                            goBif);
    if (model.isEmpty())
        model = nav.GetTomProfileString(QStringLiteral("TomTom NAVIGATOR"), QStringLiteral("DeviceVersionHW"),
                                        QString(), nav.DriveLocalPath(drive + QStringLiteral("\\ttnavigator.bif")));
    int linuxVersion = 0;
    if (model.contains(QLatin1String("rider"), Qt::CaseInsensitive))
        linuxVersion = nav.GetTomProfileString(QStringLiteral("TomTomGo"), QStringLiteral("LinuxVersion"),
                                               QString(), goBif)
                           .trimmed()
                           .toInt();
    const int kind = SplashKindFor(model, linuxVersion);
    if (kind == 0)
        SplashFailed();
    return kind;
}

bool SplashInstaller::GaOphalen(const QString &fileName)
{
    const QString drive = DriveOfNavigator(true);
    if (drive.isEmpty())
        return false;
    // The hourglass, off again before any message and on every way out.
    std::optional<BusyScope> cursor(std::in_place, *services_.MainWindow);
    const QString local = PadDocCaption + fileName;
    // The local copy goes on every way out.
    struct SplashLocalCopy
    {
        QString path;
        ~SplashLocalCopy() { QFile::remove(path); }
    } localCopy{local};

    bool loaded = false;
    try {
        loaded = TFormOptionsBase::GetInetFile(state_.lblInternetPagina.Caption + fileName, local, true,
                                               SmallFileLimit);
    } catch (const std::system_error &) {
        loaded = false;
    }
    QByteArray bytes;
    if (!loaded || platform::ReadWholeFile(local, &bytes) != platform::ReadResult::Read || !IsSplashBitmap(bytes)) {
        cursor.reset();
        SplashFailed();
        return false;
    }

    const QString root = services_.Navigator->DriveLocalPath(drive + u'\\');
    const QString name = SplashDeviceName(fileName);
    const QString existing = root.isEmpty() ? QString() : SplashExistingFile(root, name);
    QString keptAs;
    if (!existing.isEmpty()) {
        for (int i = 0; i <= 100 && keptAs.isEmpty(); ++i) {
            const QString old = QStringLiteral("old_splash%1.bmp").arg(i);
            if (SplashExistingFile(root, old).isEmpty())
                keptAs = QDir(root).filePath(old);
        }
    }
    // With all 101 names taken the earlier bitmap is replaced where it is.
    const QString target = keptAs.isEmpty() && !existing.isEmpty() ? existing : QDir(root).filePath(name);
    // The new bitmap is written beside its place first; the earlier one is
    // moved aside only once the new one is on the drive, and comes back when
    // the new one cannot take its place.
    // A link planted where the bitmap goes is replaced itself; the file it
    // names is never written.
    platform::ReplacingFile replacement(target, platform::NewFile::Document, platform::LinkAtTarget::Replace);
    bool installed = !root.isEmpty() && replacement.Open() == 0 && replacement.Write(bytes) == 0;
    if (installed && !keptAs.isEmpty() && !QFile::rename(existing, keptAs))
        installed = false;
    if (installed && replacement.Commit() != 0) {
        installed = false;
        if (!keptAs.isEmpty())
            QFile::rename(keptAs, existing);
    }
    if (!installed) {
        replacement.Discard();
        cursor.reset();
        SplashFailed();
        return false;
    }
    cursor.reset();
    myMessageBox(SplashMessage("M41", "The splash screen has been installed onto your TomTom!"),
                 MsgBox::IconInformation);
    return true;
}
