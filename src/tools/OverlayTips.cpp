/*
 * Keeps the local tip folders in step with the server's list of kinds and turns them into one
 * text. DownloadTips runs the sequence: fetch the list, remove dropped kinds, fetch each kind's
 * archive, write the list of kinds, build the text. The order matters because AllTipsContent works
 * from the files on disk and not from what was just downloaded. Each kind's read.txt links the two
 * halves: the download writes the tip names into it without ".txt", and GetTips opens the texts by
 * those names.
 */
#include "OverlayTips.h"

#include "ServerOverlays.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "InetFile.h"
#include "OverlayFiles.h"
#include "SafeFile.h"
#include "ServerLists.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

const QLatin1String kTipsMenu("M_View_Tips");
const QLatin1String kTipKindsArchive("Vexa_Tip.vxa");
const QLatin1String kTipArchivePrefix("Vexa_Tip_");
const QLatin1String kTipLineEnd("\r\n");
const QLatin1String kKindsEnd("^^^^^");

} // namespace

void OverlayTips::DownloadTips()
{
    services_.MainWindow->SetMenuVisible(kTipsMenu, false);
    platform::MakeFolder(TipFolder(), platform::NewFile::Private);

    const QString local = PadDocCaption + kTipKindsArchive;
    QStringList kinds;
    if (TFormOptionsBase::GetInetFile(state_.lblInternetData.Caption + kTipKindsArchive, local, true,
                                      SmallFileLimit)) {
        const QStringList listed = WithinServerListBound(ReadTipList(local), ServerList::TipKinds);
        // Gets the whole bounded list, before the loop below can stop early, so a kind whose turn
        // does not come in this start keeps its archive and folder.
        RemoveUnlistedKinds(listed);
        for (const QString &kind : listed) {
            // The start's bound passed, its Cancel or a termination: the
            // kinds left come at a later start.
            if (DownloadsGivenUp())
                break;
            if (!IsValidTipKind(kind))
                continue;
            kinds.append(kind);
            DownloadOverlayVexaTips(kind);
        }
    }
    // When the fetch failed, kinds is still empty and replaces the earlier list, so the text
    // shrinks to the bare "^^^^^" while the folders stay on disk. The file must be written before
    // AllTipsContent, which reads it.
    WriteTipList(TipKindsFile(), kinds);
    state_.allTipsContent = AllTipsContent();
}

void OverlayTips::RemoveUnlistedKinds(const QStringList &listed)
{
    // A list that names nothing removes nothing.
    if (listed.isEmpty())
        return;
    for (const QString &archive : ServerArchivesOfList(kTipKindsArchive)) {
        // Cuts the suffix and then the nine characters of the prefix: "Vexa_Tip_Inns.vxa" gives
        // "Inns".
        const QString kind = QFileInfo(archive).completeBaseName().mid(kTipArchivePrefix.size());
        if (listed.contains(kind))
            continue;
        RemoveServerArchive(archive);
        // An empty path must not reach QDir, which would take it for the current directory and
        // delete that.
        const QString folder = TipKindFolder(kind);
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
}

void OverlayTips::DownloadOverlayVexaTips(const QString &kind)
{
    const QString folder = TipKindFolder(kind);
    if (folder.isEmpty())
        return;
    platform::MakeFolder(folder, platform::NewFile::Private);
    const QString listFile = folder + QStringLiteral("read.txt");
    QFile::remove(listFile);

    // The archive comes again only when the server's copy changed.
    const QString archiveName = kTipArchivePrefix + kind;
    OverlayArchive archive(OverlayArchiveKind::Tips);
    QStringList names;
    // The archive is opened only after the fetch reports success; if either fails, names stays
    // empty and an empty list is written below.
    if (ServerOverlays(state_, services_).FetchServerArchive(archiveName, ServerOverlays::ArchiveWait::Archive,
                                                             kTipKindsArchive) &&
        archive.open(PadDocCaption + archiveName + QStringLiteral(".vxa"))) {
        for (const QString &entry : archive.entryNames()) {
            if (!entry.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
                continue;
            names.append(entry.chopped(4));
            if (!tipArrived_) {
                tipArrived_ = true;
                services_.MainWindow->SetMenuVisible(kTipsMenu, true);
            }
        }
        archive.extractAll(folder);
    }
    WriteTipList(listFile, names);
}

QString GetTips(const QString &listFile, const QString &kind)
{
    const QString folder = TipKindFolder(kind);
    if (folder.isEmpty())
        return {};
    QString result;
    for (const QString &name : ReadTipList(listFile)) {
        // The name is checked with its suffix, in the form that is joined to the folder below; a
        // name that fails is left out.
        if (!IsSafeEntryName(name + QLatin1String(".txt")))
            continue;
        const std::optional<QString> text = ReadTipText(folder + name + QLatin1String(".txt"));
        if (text)
            result += name + kTipLineEnd + *text + kTipLineEnd;
    }
    return result;
}

QString AllTipsContent()
{
    // The mark stands in front as well as after each kind: a kind "Inns" with one tip "Mill" gives
    // "^^^^^Inns^_^_^", CR LF, "Mill", CR LF, its text, CR LF and "^^^^^".
    QString content = kKindsEnd;
    for (const QString &kind : ReadTipList(TipKindsFile())) {
        if (IsValidTipKind(kind))
            content += kind + QLatin1String("^_^_^") + kTipLineEnd +
                       GetTips(TipKindFolder(kind) + QLatin1String("read.txt"), kind) + kKindsEnd;
    }
    return content;
}
