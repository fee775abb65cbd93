#pragma once
// The map searches the user typed, kept in the data folder's "search.vxa"
// (one search a line, the most recent first), and what a typed search
// becomes before it goes to a map page. The search panel of a document
// window and the search window share them.

#include <QString>
#include <QStringList>

// A typed search as one history line: every line break becomes a blank, and
// the text is trimmed.
QString SearchHistoryLine(const QString &typed);
// The history after a search for text (a history line): an entry equal in
// any case moves to the top (the last such entry; nothing is dropped), else
// the text comes first and at most 24 older entries follow.
QStringList SearchHistoryAfter(const QStringList &history, const QString &text);
// The data folder's "search.vxa", one search a line; empty when the file is
// missing or cannot be read.
QStringList LoadSearchHistory();
// Writes the history as UTF-8 with a byte-order mark, every line closed by
// CR LF; the old file stays when the write fails.
bool SaveSearchHistory(const QStringList &history);
// Deletes the history file.
void ClearSearchHistory();
// What a typed search becomes: without a "PC:" or "PC :" postal-code
// prefix (any case) and its blanks; a UTM reference as its decimal-degree
// pair.
QString SearchPlaceText(const QString &text);
