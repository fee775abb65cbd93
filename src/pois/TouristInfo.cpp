#include "TouristInfo.h"

#include "MapSettings.h"

#include "AppGlobals.h"
#include "Extra.h"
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
    ZipArchive zip;
    if (!zip.open(archive) || !QDir().mkpath(folder))
        return written;
    const QString target = folder.endsWith(u'/') ? folder : folder + u'/';
    const QStringList entries = zip.entryNames();
    for (int i = 0; i < entries.size(); ++i) {
        if (!IsSafeEntryName(entries[i]) || zip.isLink(i) || !zip.extract(i, target))
            continue;
        if (!written.contains(target + entries[i]))
            written.append(target + entries[i]);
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
    return QByteArray::fromHex("020a") +
           GetTeleAtlasID(StringZonderAccenten(name.left(name.size() - 4), true));
}
