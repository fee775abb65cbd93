#pragma once
// The ending a document is recorded with and the ending of its file.

#include "FileFormats.h"

#include <QString>

// The ending of the file a document recorded with this ending is written to
// and read from: a Navigon route is recorded as ".rt3" (so Save tells it from
// an OziExplorer route) and its file ends in ".rte" (the format table's
// writtenAs); every other ending is its file's own.
inline QString FileEnding(const QString &recordedEnding)
{
    const FileFormat *format = FileFormatOf(recordedEnding.toLower());
    return format && format->writtenAs ? QString(QLatin1StringView(format->writtenAs)) : recordedEnding;
}
