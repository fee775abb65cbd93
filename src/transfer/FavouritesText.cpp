/*
 * Turns the bytes of a favourites file into lines and back, and keeps those lines uniquely named
 * and in order. On the way in, DecodeLines gives the raw lines and FavouriteLines takes out frame
 * and blank ones; on the way out, FileText puts the frames back and EncodeFile makes the bytes. In
 * between, RenameDuplicates, SortLines and InsertSorted change the caller's list in place. They
 * need it without frames: a sort would move a frame line among the favourites, and FileText would
 * add a second pair.
 */
#include "FavouritesText.h"

#include "TextFiles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace Favourites {

bool IsFrameLine(const QString &line)
{
    return line == kFrame || (line.endsWith(kFrame) && IsByteOrderMarkLine(line.chopped(kFrame.size())));
}

QStringList FavouriteLines(const QStringList &fileLines)
{
    QStringList kept;
    kept.reserve(fileLines.size());
    for (const QString &line : fileLines) {
        if (!IsFrameLine(line) && !line.trimmed().isEmpty())
            kept.append(line);
    }
    return kept;
}

QString FileText(const QStringList &lines)
{
    // Two frames and two line ends make 14 characters, exactly the text of an empty list; with
    // favourites this reserves one CR LF more than is used.
    qsizetype size = 2 * (kFrame.size() + kCrLf.size());
    for (const QString &line : lines)
        size += line.size() + kCrLf.size();
    QString text;
    text.reserve(size);
    text += kFrame;
    text += kCrLf;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += kCrLf;
        text += lines[i];
    }
    text += kCrLf;
    text += kFrame;
    return text;
}

// Counts the bars, not the pieces between them: "a|b|c|" has three fields, "a|b|c" only two.
int FieldCount(const QString &line)
{
    return int(line.count(u'|'));
}

QString NameOf(const QString &line)
{
    // Each search runs only if the one before found a bar; from -1 it would start again at the
    // front. In "5|52|Cafe|note|" the bars are at 1, 4 and 9, so the name is the 4 characters from
    // 5.
    const qsizetype first = line.indexOf(u'|');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u'|', first + 1);
    const qsizetype third = second < 0 ? -1 : line.indexOf(u'|', second + 1);
    if (third < 0)
        return {};
    return line.mid(second + 1, third - second - 1);
}

QString WithName(const QString &line, const QString &name)
{
    QStringList fields = line.split(u'|');
    // The split keeps the empty piece after a closing bar, so three closed fields give four
    // pieces, and the join puts that last bar back.
    if (fields.size() < 4)
        return line;
    fields[2] = name;
    return fields.join(u'|');
}

QString CleanName(const QString &name)
{
    QString out = name;
    // The pair goes first, so that one CR LF becomes one blank and not two.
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
    // A bar left in the note would close the field early.
    out.replace(u'|', u'_');
    return out;
}

QString Folded(const QString &name)
{
    // Most names are plain ASCII: folding them is lower-casing A to Z.
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The first character outside ASCII drops the half-folded copy and folds the untouched
        // name as a whole.
        if (u >= 0x80)
            return name.toCaseFolded();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return out;
}

QString UniqueName(const QString &base, const QSet<QString> &takenFolded)
{
    if (!takenFolded.contains(Folded(base)))
        return base;
    // Ends because the taken set is finite. With "home" and "home (1)" taken, "Home" becomes "Home
    // (2)". The caller has to add the result to the set itself.
    for (int n = 1;; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
        if (!takenFolded.contains(Folded(candidate)))
            return candidate;
    }
}

bool RenameDuplicates(QStringList &lines)
{
    // All names are gathered before any is changed, so a new number cannot hit a later line: of
    // "Home", "home", "Home (1)" the second becomes "home (2)" and the third stays. A fold is
    // stored for short lines too, to keep both lists on the same index.
    QStringList folds;
    folds.reserve(lines.size());
    QSet<QString> taken;
    taken.reserve(lines.size());
    for (const QString &line : lines) {
        folds.append(Folded(NameOf(line)));
        if (FieldCount(line) >= 3)
            taken.insert(folds.last());
    }
    // The first line of each name keeps it; later ones get the first free
    // " (n)" form, which is then taken as well.
    QSet<QString> seen;
    seen.reserve(lines.size());
    bool renamed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString &line = lines[i];
        if (FieldCount(line) < 3)
            continue;
        const QString &folded = folds[i];
        const QString name = NameOf(line);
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
    // Everything from the name on, less one closing bar: "5|52|Cafe|note|" gives "Cafe|note". A
    // line with fewer than two bars gives an empty text.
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
    // Each line's collation key is made once here, not at every comparison; the index leads back
    // to the line after the sort.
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

void InsertSorted(QStringList &lines, const QString &line, SortKey key)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList texts;
    texts.reserve(lines.size());
    for (const QString &l : lines)
        texts.append(Folded(FavSortText(l, key)));
    // The binary search below needs an ordered list, so every neighbouring pair is checked first.
    // One pair out of order is enough for the full sort; appended last, the new line still ends up
    // behind its equals.
    for (qsizetype i = 1; i < texts.size(); ++i) {
        if (collator.compare(texts[i - 1], texts[i]) > 0) {
            lines.append(line);
            SortLines(lines, key);
            return;
        }
    }
    // In order already: the new line goes after every line it does not
    // precede, so equal names keep their order.
    const QString text = Folded(FavSortText(line, key));
    const auto at = std::upper_bound(texts.cbegin(), texts.cend(), text, [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    // With "bar", "cafe", "cafe", "zoo" a new "Cafe" goes in at index 3.
    lines.insert(at - texts.cbegin(), line);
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

QStringList DecodeLines(const QByteArray &bytes)
{
    return SplitLines(DecodeFileBytes(bytes));
}

QByteArray EncodeFile(const QString &text)
{
    // The mark is added unconditionally, so the text must not begin with one already.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool IsByteOrderMarkLine(const QString &line)
{
    if (line == QString(QChar(0xFEFF)))
        return true;
    // Without the fallback an empty preamble would make every empty line count as a mark.
    const QString ansi = UTF8PreAmbule.isEmpty() ? QStringLiteral("\u00EF\u00BB\u00BF") : UTF8PreAmbule;
    return line == ansi;
}

bool LooksLikeText(const QByteArray &bytes)
{
    // A UTF-16 text announces itself by its byte-order mark; any other file
    // with a NUL byte is no text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // The marks have to be tested first, since UTF-16 holds a zero byte for each plain ASCII
    // letter.
    return !bytes.contains('\0');
}

} // namespace Favourites
