/*
 * Keeps the list of typed searches and turns a typed search into the text for the map. A search is
 * first made one clean line, then merged into the loaded list, and the result is saved; the
 * functions hold no state, so the caller carries the list between these steps.
 */
#include "SearchHistory.h"

#include "AppGlobals.h"
#include "TextFiles.h"
#include "UtmMercator.h"

#include <QFile>

namespace {

constexpr int kSearchHistoryLines = 25;

QString SearchHistoryFile()
{
    return PadDocCaption + QStringLiteral("search.vxa");
}

} // namespace

QString SearchHistoryLine(const QString &typed)
{
    // A line break would split the entry over two lines of the history.
    QString text = typed;
    // The pair goes first, so that "a\r\nb" gets one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text.trimmed();
}

QStringList SearchHistoryAfter(const QStringList &history, const QString &text)
{
    const QString lower = text.toLower();
    int match = -1;
    for (int i = 0; i < history.size(); ++i) {
        if (history[i].toLower() == lower)
            match = i;
    }
    QStringList result;
    if (match >= 0) {
        result = history;
        // The stored spelling stays: typing "berlin" moves an existing "Berlin" up unchanged.
        result.move(match, 0);
        return result;
    }
    result.append(text);
    // The new entry and 24 older ones make 25.
    result += history.mid(0, kSearchHistoryLines - 1);
    return result;
}

QStringList LoadSearchHistory()
{
    if (!QFile::exists(SearchHistoryFile()))
        return {};
    try {
        // The reader returns the shared myFileOpenLines; returning by value copies it, so later
        // reads leave this history alone.
        return OpenFileForLines(SearchHistoryFile());
    } catch (const FileError &) {
        // An unreadable history is no history.
        return {};
    }
}

bool SaveSearchHistory(const QStringList &history)
{
    QString text;
    for (const QString &line : history)
        text += line + QStringLiteral("\r\n");
    return SaveFileInProperFormat(SearchHistoryFile(), text, 1);
}

void ClearSearchHistory()
{
    if (QFile::exists(SearchHistoryFile()))
        QFile::remove(SearchHistoryFile());
}

QString SearchPlaceText(const QString &text)
{
    QString place = text;
    const QString upper = place.toUpper();
    if (upper.startsWith(u"PC:"))
        place = place.mid(3).trimmed();
    else if (upper.startsWith(u"PC :"))
        place = place.mid(4).trimmed();
    const QString utm = UTM2LatLng(place);
    if (!utm.isEmpty())
        place = utm;
    return place;
}
