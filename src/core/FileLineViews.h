#pragma once
// A file's lines as views into its one text, for readers of many lines.

#include <QList>
#include <QString>
#include <QStringView>

// The lines OpenFileForLines gives (TextFiles.h), as views into *text, which
// the call fills and which holds them, without a shared list, from one
// reading of the file; *utf8Encoded gets what IsUtf8Encoded says of the file
// (for readers that remember it). Throws FileError as OpenFileForLines does.
QList<QStringView> ReadFileLineViews(const QString &fileName, QString *text, bool *utf8Encoded);
