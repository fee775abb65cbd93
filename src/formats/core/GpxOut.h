#pragma once
// Where a GPX writer puts what it builds: a text (the route element that a
// part writes back into its stored GPX text), or the file itself, whose
// bytes are made once as it is built: UTF-8 behind a byte-order mark,
// streamed into a new version of the file that replaces the old one only
// when it is complete.
//
// Markup (tags, attributes, line breaks) is ASCII and goes as it stands. A
// text from the document (a name, a note, the creator, coordinates, track
// points) loses, as it is written, the UTF-8 mark read as ANSI text
// (UTF8PreAmbule) and the characters XML 1.0 forbids: the bytes are those
// WriteGpxFile makes of the whole text, provided a writer never puts two
// texts side by side without markup between them.

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {
class ReplacingFile;
}

class GpxOut
{
public:
    // Collects a text; nothing is dropped from it.
    GpxOut();
    // Writes the file `path` (finish() replaces it).
    explicit GpxOut(const QString &path);
    ~GpxOut();
    GpxOut(const GpxOut &) = delete;
    GpxOut &operator=(const GpxOut &) = delete;

    GpxOut &operator<<(QLatin1String markup);
    GpxOut &operator<<(const char *markup) { return *this << QLatin1String(markup); }
    GpxOut &operator<<(QStringView text);
    GpxOut &operator<<(const QString &text) { return *this << QStringView(text); }

    // The text collected (the text form only).
    QString text() const { return text_; }

    // The file form: writes what is left and replaces the file. False when
    // any step failed; the old file then stays as it was.
    bool finish();

private:
    void flush();

    bool toFile_ = false;
    // The file form falls back to the whole text when the UTF-8 mark read as
    // ANSI text holds ASCII characters, which markup may hold too.
    bool wholeText_ = false;
    QString path_;
    QString text_;
    QByteArray buffer_;
    std::unique_ptr<platform::ReplacingFile> file_;
    int error_ = 0;
};
