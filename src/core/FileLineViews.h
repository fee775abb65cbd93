#pragma once
// A file's lines as views, for readers of many lines: the file's bytes are
// decoded a piece at a time, so that besides them only one piece's text is
// held, never the whole file's text or a list of its lines. FileTextPieces
// gives the pieces themselves, for readers whose records may run over a
// line break.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <utility>

// Calls line(view) for every line of the text, as SplitLines cuts it (at
// "\r\n", "\r" or "\n"; a break at the end opens no further line), until it
// returns false. Returns false when a call did.
template <typename Line> bool ForEachLineView(QStringView text, Line line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        if (!line(text.sliced(start, i - start)))
            return false;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return start >= text.size() || line(text.sliced(start));
}

// The lines OpenFileForLines gives (TextFiles.h), from one reading of the
// file: the same decoding (strictly as UTF-8, by a byte-order mark or in the
// ANSI code page, the ANSI code page when strict UTF-8 fails), the same
// lines, none for a file that holds only a byte-order mark.
class FileLineWalk
{
public:
    // Throws FileError as OpenFileForLines does.
    explicit FileLineWalk(const QString &fileName);

    // What IsUtf8Encoded says of the file (for readers that remember it).
    bool utf8Encoded() const { return utf8_; }
    // The number of lines forEach gives, counted without decoding them.
    qsizetype lineCount() const;

    // Calls line(view) for every line, first to last, until it returns
    // false; a view lives until its call returns.
    template <typename Line> void forEach(Line line) const
    {
        if (reading_ == Whole) {
            ForEachLineView(text_, line);
            return;
        }
        for (qsizetype from = 0; from < bytes_.size();) {
            if (!ForEachLineView(piece(&from), line))
                return;
        }
    }

private:
    enum Pieces { Whole, Utf8Pieces, AnsiPieces };
    // The text of the piece that begins at *from (cut after a line feed);
    // *from moves to the next piece.
    QString piece(qsizetype *from) const;

    QByteArray bytes_;
    QString text_; // the whole text, for a reading in one piece
    Pieces reading_ = Whole;
    bool utf8_ = false;
};

// The text OpenFileAsText gives (TextFiles.h: the same decoding, every line
// closed by CR LF, one more CR LF at the end), from one reading of the file,
// a piece at a time: joined, the pieces are that text. Every piece but the
// last ends with a line's CR LF; a file of one piece (up to 256 KiB, or
// UTF-16) comes as one.
class FileTextPieces
{
public:
    // Throws FileError as OpenFileAsText does.
    explicit FileTextPieces(const QString &fileName);

    // The file's size in bytes and the number of its lines (as
    // OpenFileForLines counts them), for the room a reader makes.
    qsizetype byteCount() const { return byteCount_; }
    qsizetype lineCount() const { return lineCount_; }

    // The next piece into *text; false (and *text empty) after the last.
    bool next(QString *text);
    // True once the last piece was taken.
    bool atEnd() const;
    // True when the text holds `what` (a text without line breaks; letters
    // in any case); asked before the first piece is taken.
    bool holds(QLatin1StringView what) const;

private:
    enum Pieces { Whole, AsciiPieces, Utf8Pieces, LenientUtf8Pieces, AnsiPieces };
    // The decoded text of the piece that begins at byte from; *end moves
    // just after it.
    QString pieceText(qsizetype from, qsizetype *end) const;

    QByteArray bytes_;
    QString whole_; // the whole text, for a reading in one piece
    qsizetype from_ = 0;
    qsizetype byteCount_ = 0;
    qsizetype lineCount_ = 0;
    Pieces reading_ = Whole;
};

// Calls line(view, fromEnd) for every line of the text the pieces give, as
// ForEachLineView cuts it, until it returns false: fromEnd is the number of
// characters from the line's start to the text's end when that is below
// near, else near. Returns false when a call did.
template <typename Line> bool ForEachTextLine(FileTextPieces &pieces, qsizetype near, Line line)
{
    QString text, held;
    while (pieces.next(&text)) {
        // The lines held back from the piece before, whose distance to the
        // text's end this piece tells.
        if (!held.isEmpty())
            text.prepend(std::exchange(held, QString()));
        const bool last = pieces.atEnd();
        bool more = true;
        const bool read = ForEachLineView(text, [&](QStringView view) {
            const qsizetype fromEnd = text.size() - (view.data() - text.constData());
            if (!last && fromEnd < near) {
                held = QStringView(text).last(fromEnd).toString();
                more = false;
                return false;
            }
            return line(view, std::min(fromEnd, near));
        });
        if (!read && more)
            return false;
    }
    return true;
}
