/*
 * Reads the tips of the data folder into records and composes the texts for mailing and
 * translating them. ReadKindTips drives the reading: each file goes through TipFileLines and
 * ReadTipRecord, then TipInRange decides whether it stays. Unreadable files and positions become
 * empty values instead of exceptions, so one bad tip does not stop a listing. The functions share
 * no changing state and can be called in any order.
 */
#include "Tips.h"

#include "TextFiles.h"

#include <QDir>
#include <QUrl>

#include <stdexcept>

// The caller cannot tell an unreadable file from an empty one: both give no lines.
QStringList TipFileLines(const QString &fileName)
{
    try {
        return OpenFileForLines(fileName);
    } catch (const FileError &) {
        return {};
    }
}

QStringList ReadTipKinds(const QStringList &lines)
{
    QStringList kinds;
    // Five lines give the indexes 1 to 3. Writing i + 1 < size() keeps lists of zero, one or two
    // lines out of the loop.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QString kind = lines.at(i).trimmed();
        if (!kind.isEmpty())
            kinds << kind;
    }
    return kinds;
}

TipRecord ReadTipRecord(const QStringList &lines)
{
    // The bounds check lets short files through: one of four lines fills name and position and
    // leaves the other three fields empty.
    const auto line = [&lines](qsizetype i) { return i < lines.size() ? lines.at(i) : QString(); };
    return {line(2), line(3), line(4), line(5), line(6)};
}

// The order of the fields must match ParseTipRecordText, which goes by position alone. A record
// survives the round trip as long as no field holds the separator.
QString TipRecordText(const TipRecord &tip)
{
    return QStringList{tip.name, tip.position, tip.extra, tip.infoLink, tip.bookLink}.join(kTipSeparator);
}

TipRecord ParseTipRecordText(const QString &text)
{
    // Padding makes at(4) valid for any text; an empty one gives five empty fields. Parts past the
    // fifth are dropped.
    QStringList parts = text.split(kTipSeparator);
    while (parts.size() < 5)
        parts << QString();
    return {parts.at(0), parts.at(1), parts.at(2), parts.at(3), parts.at(4)};
}

std::optional<TLocationReading> ReadTipPosition(const QString &position)
{
    // "52.37, 4.89" gives "52.37" and "4.89". Everything after the first comma goes to lng,
    // further commas included.
    const qsizetype comma = position.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    TLocation location;
    location.lat = position.left(comma).trimmed();
    location.lng = position.mid(comma + 1).trimmed();
    try {
        return ReadLocation(location);
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

bool TipInRange(const QString &tipPosition, const TLocationReading &searchPosition)
{
    const std::optional<TLocationReading> tip = ReadTipPosition(tipPosition);
    // The test of tip comes first, so *tip is never read when the position could not be parsed.
    return tip && GetDistanceBetween(searchPosition, *tip) < 10000;
}

QList<TipRecord> ReadKindTips(const QString &kindFolder, const std::optional<TLocationReading> &searchPosition)
{
    QList<TipRecord> tips;
    const QDir folder(kindFolder);
    for (const QString &file : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        if (file.compare(QLatin1String("read.txt"), Qt::CaseInsensitive) == 0)
            continue;
        const TipRecord tip = ReadTipRecord(TipFileLines(folder.filePath(file)));
        // Without a search position even a tip with an unreadable position is listed; with one, it
        // drops out.
        if (!searchPosition || TipInRange(tip.position, *searchPosition))
            tips << tip;
    }
    return tips;
}

// Looks at the prefix only; whether a usable host follows is not checked.
bool IsWebLink(const QString &address)
{
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

QString TipCommentBody(const QString &kind, const QString &name, const QString &location, const QString &comment)
{
    return QStringList{QStringLiteral("This a new comment for your Vexa Tip."),
                       QString(),
                       QStringLiteral("Type: ") + kind,
                       QStringLiteral("Name: ") + name,
                       QStringLiteral("Location: ") + location,
                       QString(),
                       QStringLiteral("I wish to add this comment:"),
                       comment}
        .join(QStringLiteral("\r\n"));
}

// The order here is location, type, name, whereas TipCommentBody takes kind, name, location. All
// are strings, so the compiler does not notice a swap.
QString TipSuggestionBody(const QString &location, const QString &type, const QString &name,
                          const QString &infoLink, const QString &bookLink, const QString &recommendation)
{
    return QStringList{QStringLiteral("This is a suggestion for a new Vexa Tip."),
                       QString(),
                       QStringLiteral("Location: ") + location,
                       QStringLiteral("Type: ") + type,
                       QStringLiteral("Name: ") + name,
                       QStringLiteral("Information link: ") + infoLink,
                       QStringLiteral("Booking link: ") + bookLink,
                       QString(),
                       QStringLiteral("This is the recommendation text:"),
                       recommendation}
        .join(QStringLiteral("\r\n"));
}

QString TipMailSubject(bool newTip)
{
    return newTip ? QStringLiteral("Suggestion for New Vexa Tip") : QStringLiteral("New comment for existing Vexa Tip");
}

QString TipTranslationAddress(const QString &text, const QString &language)
{
    QString plain = text;
    // Done before encoding, so "a", CR LF, "b" becomes "a%0Ab" and not "a%0D%0Ab".
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return QStringLiteral("https://translate.google.com/?ui=tob&sl=en&tl=") +
           QString::fromLatin1(QUrl::toPercentEncoding(language)) + QStringLiteral("&text=") +
           QString::fromLatin1(QUrl::toPercentEncoding(plain)) + QStringLiteral("&op=translate");
}
