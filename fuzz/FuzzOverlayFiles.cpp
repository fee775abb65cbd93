// The overlay files of the data folder: itinerary and POI overlays, the name
// lists, the server's overlay list and tip lists, and an archive from the
// data server unpacked as each kind; the input is the file.
#include "FuzzSupport.h"

#include "OverlayFiles.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<OverlayTrack> track = ParseOverlayTrack(bytes))
        OverlayTrackPoints(track->points);
    ParsePoiOverlay(bytes);
    const QString path = FuzzFile(QStringLiteral("list.vxa"), bytes);
    ReadOverlayNameList(path);
    ReadOverlayList(path);
    ReadTipList(path);
    ReadTipText(path);
    // What a server's archive may unpack, read from its directory.
    UnpackBytesAtMost(path);
    for (OverlayArchiveKind kind : {OverlayArchiveKind::Overlay, OverlayArchiveKind::Itinerary,
                                    OverlayArchiveKind::Tips, OverlayArchiveKind::TouristInfo}) {
        OverlayArchive archive(kind);
        if (!archive.open(path))
            continue;
        // What an archive that opened may write stays within its kind's total.
        qint64 written = 0;
        const QString out = FuzzFolder() + QStringLiteral("/out/");
        for (const QString &name : archive.extractAll(out))
            written += QFileInfo(out + name).size();
        if (written > ArchiveBoundsOf(kind).totalBytes)
            __builtin_trap();
        QDir(out).removeRecursively();
    }
    return 0;
}
