#include "FileTypes.h"

#include "FileMessages.h"

#include "Settings.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kFreshroute = QStringLiteral(".freshroute");
const QString kTarGz = QStringLiteral(".tar.gz");

} // namespace

QString OpenableEnding(const QString &Naam)
{
    const QString lower = Naam.toLower();
    if (lower.endsWith(kFreshroute))
        return kFreshroute;
    if (lower.endsWith(kTarGz))
        return kTarGz;
    return lower.right(4);
}

bool GeldigBestandsType(const QString &Naam)
{
    static const QStringList endings{".vxr", ".vxp", ".itn", ".ov2",      ".gpi", ".csv", ".kml",
                                     ".kmz", ".gpx", ".trk", ".wpt",      ".rte", ".rt2", ".plt",
                                     ".gdb", ".mps", ".bcr", kFreshroute, kTarGz, ".xml", ".trp"};
    return endings.contains(OpenableEnding(Naam));
}

bool IsImportedType(const QString &ending)
{
    static const QStringList endings{".trk", ".wpt", ".plt", ".gdb", ".mps", ".bcr"};
    return endings.contains(ending);
}

qint64 MaxOpenFileBytes()
{
    const int megabytes =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxOpenFileMB"), kDefaultMaxOpenFileMB);
    return qint64(qMax(1, megabytes)) << 20;
}

bool CheckReadableFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        ShowFileNotFound(path);
        return false;
    }
    if (!info.isFile()) {
        ShowOpenError(path);
        return false;
    }
    if (info.size() > MaxOpenFileBytes()) {
        ShowFileTooLarge(path, info.size(), MaxOpenFileBytes());
        return false;
    }
    return true;
}
