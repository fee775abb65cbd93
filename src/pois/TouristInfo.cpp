/*
 * Turns a set's name into its paths and download address, unpacks the archive, reads the marker
 * and builds the warning record. The path and address functions join the name as it stands, so
 * IsUsableTouristInfoSet has to be asked before them.
 */
#include "TouristInfo.h"

#include "MapSettings.h"

#include "AppGlobals.h"
#include "Extra.h"
#include "OverlayFiles.h"
#include "ZipArchive.h"

#include "Ansi.h"
#include "Utf8.h"

#include <QDir>
#include <QFileInfo>

QStringList TouristInfoSetsOnOffer()
{
    return {QStringLiteral("Ardennes")};
}

bool IsUsableTouristInfoSet(const QString &set)
{
    // The bare name becomes the staging folder and the name with ".tiz" the archive, so both are
    // tested. Blanks at either end are refused.
    return IsSafeEntryName(set) && IsSafeEntryName(set + QStringLiteral(".tiz")) && set.trimmed() == set;
}

QString TouristInfoArchive(const QString &set)
{
    return PadDocCaption + QStringLiteral("TIMtmp/") + set + QStringLiteral(".tiz");
}

QString TouristInfoStaging(const QString &set)
{
    return PadDocCaption + QStringLiteral("TIMtmp/") + set + u'/';
}

QString TouristInfoAddress(const QString &websiteBase, const QString &set)
{
    return websiteBase + QStringLiteral("tim/") + set + QStringLiteral(".tiz");
}

QStringList ExtractTouristInfoSet(const QString &archive, const QString &folder)
{
    QStringList written;
    OverlayArchive zip(OverlayArchiveKind::TouristInfo);
    if (!zip.open(archive))
        return written;
    const QString target = folder.endsWith(u'/') ? folder : folder + u'/';
    for (const QString &entry : zip.extractAll(target)) {
        // A name the archive holds twice is reported once, at its first place.
        if (!written.contains(target + entry))
            written.append(target + entry);
    }
    return written;
}

QStringList ParseTouristInfoMarker(const QByteArray &bytes)
{
    QStringList names;
    // Written by the set's maker: UTF-8 when it reads as such, else ANSI.
    const QByteArray head = bytes.left(kTouristInfoMarkerLimit);
    QString text;
    if (!DecodeUtf8Strictly(head, &text))
        text = AnsiToString(head);
    // Trimming does not remove a byte order mark; left in, it would become part of the first name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    for (const QString &line : text.split(u'\n')) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && IsSafeEntryName(name) && !name.contains(u'\\') && !name.contains(u':'))
            names.append(name);
    }
    return names;
}

QByteArray TouristInfoWarning(const QString &poiFileName)
{
    const QString name = QFileInfo(poiFileName).fileName();
    // Cuts the four characters of the ending: "Ardennes.ov2" gives "Ardennes".
    return QByteArray::fromHex("020a") +
           GetTeleAtlasID(StringZonderAccenten(name.left(name.size() - 4), true));
}
