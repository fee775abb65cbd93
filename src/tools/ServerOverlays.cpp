#include "ServerOverlays.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "OverlayFiles.h"

#include <QFile>
#include <QUrl>

#include <system_error>

namespace {

const QLatin1String kOverlayList("M_VexaOVL.vxa");
const QLatin1String kArchiveEnding(".vxa");
const QLatin1String kDownloadEnding(".download");

// Fetches address into target only when the answer is a zip archive; the
// file already at target stays otherwise.
bool FetchArchive(const QString &address, const QString &target)
{
    const QString download = target + kDownloadEnding;
    QFile::remove(download);
    bool fetched = false;
    try {
        fetched = TFormOptionsBase::GetInetFile(address, download, true, ArchiveLimit);
    } catch (const std::system_error &) {
        fetched = false;
    }
    if (fetched && OverlayArchive(OverlayArchiveKind::Overlay).open(download)) {
        QFile::remove(target);
        if (QFile::rename(download, target))
            return true;
    }
    QFile::remove(download);
    return false;
}

} // namespace

bool ServerOverlays::DownloadOverlayList()
{
    const QString base = state_.lblInternetData.Caption;
    const QString local = PadDocCaption + kOverlayList;
    bool fetched = false;
    try {
        fetched = TFormOptionsBase::GetInetFile(base + kOverlayList, local, true, SmallFileLimit);
    } catch (const std::system_error &) {
        fetched = false;
    }
    if (!fetched) {
        QFile::remove(local);
        return false;
    }
    const OverlayList list = ReadOverlayList(local);
    for (const QString &name : list.fetch)
        FetchArchive(base + QString::fromLatin1(QUrl::toPercentEncoding(name)) + kArchiveEnding,
                     PadDocCaption + name + kArchiveEnding);
    QFile::remove(local);
    return true;
}
