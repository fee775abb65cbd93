#pragma once
// The ending a document is recorded with and the ending of its file.

#include <QString>

// The ending of the file a document recorded with this ending is written to
// and read from: a Navigon route is recorded as ".rt3" (so Save tells it from
// an OziExplorer route) and its file ends in ".rte"; every other ending is its
// file's own.
inline QString FileEnding(const QString &recordedEnding)
{
    return recordedEnding.compare(QLatin1String(".rt3"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".rte")
                                                                                   : recordedEnding;
}
