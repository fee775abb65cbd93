#include "ServerOverlays.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "OverlayFiles.h"

#include <QFile>
#include <QUrl>

#include <cstdio>
#include <system_error>

namespace {

const QLatin1String kOverlayList("M_VexaOVL.vxa");
const QLatin1String kArchiveEnding(".vxa");
const QLatin1String kDownloadEnding(".download");

// A download that cannot write its file counts as failed.
bool Fetch(const QString &address, const QString &file, DownloadLimit limit)
{
    try {
        return TFormOptionsBase::GetInetFile(address, file, true, limit);
    } catch (const std::system_error &) {
        return false;
    }
}

// Fetches address into target only when the answer is a zip archive; the
// file already at target stays otherwise.
bool FetchArchive(const QString &address, const QString &target)
{
    const QString download = target + kDownloadEnding;
    QFile::remove(download);
    if (Fetch(address, download, ArchiveLimit) && OverlayArchive(OverlayArchiveKind::Overlay).open(download)) {
        if (std::rename(QFile::encodeName(download).constData(), QFile::encodeName(target).constData()) == 0)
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
    if (!Fetch(base + kOverlayList, local, SmallFileLimit)) {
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
