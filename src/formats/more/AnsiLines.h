#pragma once
// The bytes of a Windows-1252 text file made line by line, each line closed
// by CR LF, for a writer of many lines that would otherwise hold them as a
// list and as text besides (WriteAnsiLines, FormatFrame.h): characters the
// code page lacks become "?", as StringToAnsi makes them. Written with
// WriteFormatFile.

#include <QByteArray>
#include <QStringView>

class AnsiLines
{
public:
    void reserve(qsizetype bytes) { bytes_.reserve(bytes); }
    void add(QStringView line);
    const QByteArray &bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};
