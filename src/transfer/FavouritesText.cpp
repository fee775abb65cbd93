#include "FavouritesText.h"

#include "TextFiles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace Favourites {

QStringList FavouriteLines(const QStringList &fileLines)
{
    QStringList kept;
    kept.reserve(fileLines.size());
    for (const QString &line : fileLines) {
        if (!line.contains(kFrame) && !line.trimmed().isEmpty())
            kept.append(line);
    }
    return kept;
}

QString FileText(const QStringList &lines)
{
    return kFrame + kCrLf + lines.join(kCrLf) + kCrLf + kFrame;
}

int FieldCount(const QString &line)
{
    return int(line.count(u'|'));
}

QString NameOf(const QString &line)
{
    if (FieldCount(line) < 3)
        return {};
    return line.section(u'|', 2, 2);
}

QString WithName(const QString &line, const QString &name)
{
    QStringList fields = line.split(u'|');
    if (fields.size() < 4)
        return line;
    fields[2] = name;
    return fields.join(u'|');
}

QString CleanName(const QString &name)
{
    QString out = name;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    out.replace(u'|', u'_');
    return out;
}

QString CleanNote(const QString &note)
{
    QString out = note;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    out.replace(QStringLiteral("\r"), QStringLiteral("<br>"));
    out.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    out.replace(u'|', u'_');
    return out;
}

QString Folded(const QString &name)
{
    return name.toCaseFolded();
}

QString UniqueName(const QString &base, const QSet<QString> &takenFolded)
{
    if (!takenFolded.contains(Folded(base)))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
        if (!takenFolded.contains(Folded(candidate)))
            return candidate;
    }
}

bool RenameDuplicates(QStringList &lines)
{
    QSet<QString> taken;
    taken.reserve(lines.size());
    for (const QString &line : lines) {
        if (FieldCount(line) >= 3)
            taken.insert(Folded(NameOf(line)));
    }
    // The first line of each name keeps it; later ones get the first free
    // " (n)" form, which is then taken as well.
    QSet<QString> seen;
    seen.reserve(lines.size());
    bool renamed = false;
    for (QString &line : lines) {
        if (FieldCount(line) < 3)
            continue;
        const QString name = NameOf(line);
        const QString folded = Folded(name);
        if (!seen.contains(folded)) {
            seen.insert(folded);
            continue;
        }
        const QString unique = UniqueName(name, taken);
        taken.insert(Folded(unique));
        seen.insert(Folded(unique));
        line = WithName(line, unique);
        renamed = true;
    }
    return renamed;
}

namespace {

QString FavSortText(const QString &line, SortKey key)
{
    if (key == SortKey::Name)
        return NameOf(line);
    const qsizetype first = line.indexOf(u'|');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u'|', first + 1);
    QString text = second < 0 ? QString() : line.mid(second + 1);
    if (text.endsWith(u'|'))
        text.chop(1);
    return text;
}

} // namespace

void SortLines(QStringList &lines, SortKey key)
{
    // Case is folded before the collation, so that no locale (the C locale
    // included) orders by case.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Keyed
    {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        keyed.push_back({collator.sortKey(Folded(FavSortText(lines[i], key))), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const Keyed &k : keyed)
        sorted.append(lines[k.index]);
    lines.swap(sorted);
}

QList<Shown> ShownFavourites(const QStringList &fileLines)
{
    QList<Shown> shown;
    for (const QString &line : fileLines) {
        if (line.isEmpty() || line.startsWith(u'_') || IsByteOrderMarkLine(line) || FieldCount(line) < 3)
            continue;
        shown.append({NameOf(line), line});
    }
    return shown;
}

bool IsByteOrderMarkLine(const QString &line)
{
    if (line == QString(QChar(0xFEFF)))
        return true;
    const QString ansi = UTF8PreAmbule.isEmpty() ? QStringLiteral("\u00EF\u00BB\u00BF") : UTF8PreAmbule;
    return line == ansi;
}

bool LooksLikeText(const QByteArray &bytes)
{
    // A UTF-16 text announces itself by its byte-order mark; any other file
    // with a NUL byte is no text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    return !bytes.contains('\0');
}

} // namespace Favourites
