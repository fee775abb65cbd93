#include "FileTypes.h"

#include "FileMessages.h"

#include "SafeFile.h"
#include "TextFiles.h"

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

bool CheckReadableFile(const QString &path)
{
    qint64 size = 0;
    switch (platform::CheckFileToRead(path, MaxOpenFileBytes(), &size)) {
    case platform::ReadRefusal::None:
        return true;
    case platform::ReadRefusal::Missing:
        ShowFileNotFound(path);
        return false;
    case platform::ReadRefusal::TooLarge:
        ShowFileTooLarge(path, size, MaxOpenFileBytes());
        return false;
    case platform::ReadRefusal::NotOrdinary:
        ShowOpenError(path, NotOrdinaryFileText());
        return false;
    case platform::ReadRefusal::SizeDiffers:
        ShowOpenError(path, FileSizeDiffersText());
        return false;
    case platform::ReadRefusal::NoMemory:
    case platform::ReadRefusal::ProgramEnding:
    case platform::ReadRefusal::Failed:
        break;
    }
    ShowOpenError(path);
    return false;
}
