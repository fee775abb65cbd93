#pragma once
// The tips of the data folder as the tips browser reads them, and the texts
// a comment or a suggestion for a tip is mailed with.
//
// "Tip/read.txt" lists the kinds between a first and a last line "*****";
// "Tip/<kind>/" holds one text file a tip. A tip file's lines, from 0: 2 the
// name, 3 the position ("lat,lng"), 4 carried along, 5 the information link,
// 6 the booking link. The browser keeps a tip as one record text: those five
// lines joined by "_____".

#include "Distances.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kTipSeparator = QStringLiteral("_____");

struct TipRecord
{
    QString name, position, extra, infoLink, bookLink;
};

// The lines of a tip file (encoding detected); empty when the file is
// missing or cannot be read.
QStringList TipFileLines(const QString &fileName);

// The kind names of the lines of "Tip/read.txt": the lines between the first
// and the last, trimmed, empty ones skipped.
QStringList ReadTipKinds(const QStringList &lines);

// The record of a tip file's lines (missing lines read as empty).
TipRecord ReadTipRecord(const QStringList &lines);
QString TipRecordText(const TipRecord &tip);
TipRecord ParseTipRecordText(const QString &text);

// The search position of "lat,lng" (the text before the first "," and the
// rest, trimmed); nothing when either is no decimal number.
std::optional<TLocationReading> ReadTipPosition(const QString &position);

// A tip lies in range when its position is less than 10,000 m from the
// search position; a tip whose position cannot be read never does.
bool TipInRange(const QString &tipPosition, const TLocationReading &searchPosition);

// The tips of a kind's folder, in the folder's order: every "*.txt" but
// "read.txt" (any case), only those in range when a search position is given.
QList<TipRecord> ReadKindTips(const QString &kindFolder, const std::optional<TLocationReading> &searchPosition);

// The map zoom of the zoom bar's position (2 at the bottom … 18 at the top).
inline int TipZoom(int barPosition)
{
    return 20 - barPosition;
}

// True for an address that starts with "http://" or "https://" (any case).
bool IsWebLink(const QString &address);

// The mail texts, lines ended by CR LF.
QString TipCommentBody(const QString &kind, const QString &name, const QString &location, const QString &comment);
QString TipSuggestionBody(const QString &location, const QString &type, const QString &name,
                          const QString &infoLink, const QString &bookLink, const QString &recommendation);
// The subject of a suggestion (newTip) or a comment.
QString TipMailSubject(bool newTip);

// The web translation page's address for a tip text into language; the text
// goes in as one query value, fully encoded (line breaks as "%0A").
QString TipTranslationAddress(const QString &text, const QString &language);
