/*
 * Turns the bytes of the library's data files into lines and back, and takes names, countries and
 * addresses from those lines. ReadLibraryFile fetches the bytes and leaves the decoding to
 * LibraryLinesFromBytes; ParseWebList filters website lines and passes each name through
 * LibrarySafeFileName. Nothing here keeps state between calls.
 */
#include "LibraryFiles.h"

#include "Ansi.h"
#include "Extra.h"
#include "SafeFile.h"
#include "ServerLists.h"
#include "Utf8.h"

#include <QUrl>

#include <algorithm>

QStringList LibraryLinesFromBytes(const QByteArray &bytes, bool *damaged)
{
    if (damaged)
        *damaged = false;
    QString text;
    const bool utf8 = HasUtf8Bom(bytes);
    // The strict decode runs only for bytes with a mark, and fills text when it succeeds; bytes
    // without a mark are decoded as ANSI below.
    if (bytes.contains('\0') || (utf8 && !DecodeUtf8Strictly(bytes, &text))) {
        if (damaged)
            *damaged = true;
        return {};
    }
    if (!utf8)
        text = AnsiToString(bytes);
    // Pairs go first: replacing single CRs before them would turn each CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Drops the empty piece after a final break, so "a" CR LF "b" CR LF gives two lines and empty
    // input gives none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList ReadLibraryFile(const QString &path, bool *damaged)
{
    if (damaged)
        *damaged = false;
    QByteArray bytes;
    switch (platform::ReadSmallFile(path, kLibraryFileLimit, &bytes)) {
    case platform::ReadResult::Read:
        return LibraryLinesFromBytes(bytes, damaged);
    case platform::ReadResult::Missing:
        return {};
    case platform::ReadResult::Unreadable:
        break;
    }
    if (damaged)
        *damaged = true;
    return {};
}

bool WriteLibraryFile(const QString &path, const QStringList &lines, bool lastLineBreak)
{
    QString text = lines.join(QStringLiteral("\r\n"));
    if (lastLineBreak && !lines.isEmpty())
        text += QStringLiteral("\r\n");
    // Without the mark LibraryLinesFromBytes would take these UTF-8 bytes for ANSI.
    return platform::WriteFileAtomically(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

QString LibrarySafeFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u".." || trimmed.contains(u'/') ||
        trimmed.contains(u'\\'))
        return {};
    const QString safe = MakeValidFileName(trimmed);
    // MakeValidFileName may have changed the name, so its result is tested again.
    if (safe.isEmpty() || safe == u"." || safe == u"..")
        return {};
    return safe;
}

QList<WebListEntry> ParseWebList(const QStringList &lines, const QStringList &hiddenLines)
{
    QStringList hidden;
    hidden.reserve(hiddenLines.size());
    for (const QString &line : hiddenLines)
        hidden.append(line.toLower());
    QList<WebListEntry> entries;
    const int bound = MaxServerListEntries(ServerList::LibraryRoutes);
    for (const QString &line : lines) {
        // The bound counts accepted entries: blank, hidden and refused lines do not use it up.
        if (entries.size() == bound)
            break;
        if (line.trimmed().isEmpty() || hidden.contains(line.toLower()))
            continue;
        const qsizetype bar = line.indexOf(u'|');
        const QString name = LibrarySafeFileName(bar < 0 ? line : line.left(bar));
        // A name needs its ending: the row shows the rest as the name.
        if (name.size() < 5)
            continue;
        entries.append({name, bar < 0 ? QString() : line.mid(bar + 1)});
    }
    return entries;
}

QStringList CloudListNames(const QString &list)
{
    QStringList names;
    // ":::a.itn***7:::b.itn***8:::" gives "a.itn" and "b.itn"; the empty pieces at both ends are
    // skipped.
    for (const QString &item : list.split(QStringLiteral(":::"), Qt::SkipEmptyParts)) {
        const qsizetype stars = item.indexOf(QStringLiteral("***"));
        const QString name = stars < 0 ? item : item.left(stars);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString LibraryRowName(const QString &fileName)
{
    // QString::left gives the whole text for a negative length, hence the floor of 0 for names
    // under four characters.
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

QString LibraryRowType(const QString &fileName)
{
    return fileName.right(3).toUpper();
}

QString LibraryFileNameOf(const QString &path)
{
    // Without a separator both searches give -1, so the whole path is returned.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

QString LibraryWebFileAddress(const QString &base, const QString &fileName)
{
    return base + QStringLiteral("download/files/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}
