#include "TextFiles.h"

#include "FileLineViews.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "IniText.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Utf8.h"

#include <QDebug>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

QStringList myFileOpenLines;
QStringList myFileOpenLines2;
QStringList myFileOpenLines3;
QStringList myFileOpenLines4;
QStringList myFileOpenLines5;
QString UTF8PreAmbule;

FileError::FileError(const QString &path, const QString &reason)
    : std::runtime_error((reason + ": " + path).toStdString()), path_(path)
{
}

namespace {
QString &WriteFailure()
{
    static QString reason;
    return reason;
}
} // namespace

void NoteWriteFailure(const QString &reason)
{
    WriteFailure() = reason;
}

QString TakeWriteFailure()
{
    return std::exchange(WriteFailure(), QString());
}

void NoteFileWriteFailure(const QString &fileName, const QString &error)
{
    NoteWriteFailure(QStringLiteral("%1: %2").arg(fileName, error));
}

void ShowWriteFailure(const QString &place)
{
    const QString why = TakeWriteFailure();
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                         QStringLiteral("An error has occurred trying to save the file:")) +
                     QStringLiteral("\r\n") + place + (why.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + why),
                 MsgBox::IconInformation);
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsAscii(QByteArrayView bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char b) { return quint8(b) >= 0x80; });
}

// The three ways of reading a file into lines.
enum class Reading {
    Utf8,  // strictly UTF-8, a leading byte-order mark skipped; nothing when invalid
    Plain, // by the byte-order mark (UTF-8, UTF-16 LE or BE), else in the ANSI code page
    Ansi,  // in the ANSI code page, whatever the bytes begin with
};

// UTF-16 after its byte-order mark; a U+FEFF right after the mark is a
// character of the text, as it is in UTF-8 (DecodeUtf8).
QString DecodeUtf16(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes).sliced(2));
}

QString Decode(const QByteArray &bytes, Reading how)
{
    if (how == Reading::Utf8) {
        QString text;
        DecodeUtf8Strictly(bytes, &text);
        return text;
    }
    if (how == Reading::Plain) {
        if (HasUtf8Bom(bytes))
            return DecodeUtf8(bytes);
        if (bytes.startsWith("\xFF\xFE"))
            return DecodeUtf16(bytes, QStringConverter::Utf16LE);
        if (bytes.startsWith("\xFE\xFF"))
            return DecodeUtf16(bytes, QStringConverter::Utf16BE);
    }
    return AnsiToString(bytes);
}

void ReadInto(QStringList &list, const QByteArray &bytes, Reading how)
{
    list = SplitLines(Decode(bytes, how));
}

QByteArray ReadOrThrow(const QString &fileName)
{
    QByteArray bytes;
    switch (platform::ReadWholeFile(fileName, &bytes, MaxOpenFileBytes())) {
    case platform::ReadResult::Read:
        return bytes;
    case platform::ReadResult::Missing:
        throw FileError(fileName, QStringLiteral("File not found"));
    case platform::ReadResult::Unreadable:
        break;
    }
    throw FileError(fileName, QStringLiteral("File cannot be read"));
}

// True when the bytes hold the needle, ASCII letters of the bytes compared
// as lower case (the needle is lower case).
bool BytesContainFoldedAscii(QByteArrayView bytes, QByteArrayView needle)
{
    const qsizetype last = bytes.size() - needle.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        for (; k < needle.size(); ++k) {
            char c = bytes[i + k];
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
            if (c != needle[k])
                break;
        }
        if (k == needle.size())
            return true;
    }
    return false;
}

bool IsUtf8EncodedBytes(const QByteArray &bytes)
{
    if (HasUtf8Bom(bytes) || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (IsUTF8Memory(bytes.constData(), bytes.size()))
        return true;
    // Without a byte-order mark the file reads in the ANSI code page, where
    // only the bytes below 0x80 are ASCII characters and a line break ends no
    // part of the declaration: the bytes themselves are searched.
    return BytesContainFoldedAscii(bytes, QByteArrayView("encoding=\"utf-8\""));
}

// A file that held only a byte-order mark, read in the ANSI code page, shows
// the mark and at most a line break: it holds no text.
template <typename Lines> void DropLonePreamble(Lines &list)
{
    if (UTF8PreAmbule.isEmpty())
        return;
    qsizetype size = 0;
    for (const auto &line : list)
        size += line.size() + 2;
    if (size > UTF8PreAmbule.size() + 2)
        return;
    QString text;
    for (const auto &line : list) {
        text += line;
        text += kCrLf;
    }
    if (text.startsWith(UTF8PreAmbule))
        list.clear();
}

// True when the text holds the needle, ASCII letters of the text compared
// as lower case (the needle is lower case).
bool ContainsFoldedAscii(QStringView text, QLatin1StringView needle)
{
    const qsizetype last = text.size() - needle.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        for (; k < needle.size(); ++k) {
            char16_t c = text[i + k].unicode();
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
            if (c != needle[k].unicode())
                break;
        }
        if (k == needle.size())
            return true;
    }
    return false;
}

// The bytes as the text readers decode them: as UTF-8 when forced, when the
// bytes begin with a byte-order mark or are UTF-8 (IsUtf8EncodedBytes), when
// they declare UTF-8 or the file is named "*.xml"; bytes that are no valid
// UTF-8 then, and all others, by their byte-order mark or in the ANSI code
// page. The plain reading is made once and serves every test.
QString DecodeText(const QByteArray &bytes, const QString &fileName, bool forceUtf8)
{
    // UTF-16 is never UTF-8: its byte-order mark decides at once.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Decode(bytes, Reading::Plain);
    bool utf8 = forceUtf8 || HasUtf8Bom(bytes) || bytes.startsWith("\xFF\xFE") ||
                bytes.startsWith("\xFE\xFF") || IsUTF8Memory(bytes.constData(), bytes.size());
    QString plain;
    if (!utf8) {
        plain = Decode(bytes, Reading::Plain);
        // Bytes that are all ASCII read the same as UTF-8 and in the code
        // page: the plain reading is the text, whatever the file declares.
        if (IsAscii(bytes))
            return plain;
        utf8 = ContainsFoldedAscii(plain, QLatin1StringView("encoding=\"utf-8\"")) ||
               ContainsFoldedAscii(plain, QLatin1StringView("encoding='utf-8'")) ||
               ContainsFoldedAscii(plain, QLatin1StringView("charset=utf-8")) ||
               FoldAscii(fileName.right(4)) == u".xml";
    }
    if (utf8) {
        QString text = Decode(bytes, Reading::Utf8);
        if (!text.isEmpty())
            return text;
    }
    return plain.isEmpty() ? Decode(bytes, Reading::Plain) : plain;
}

// True when every line break of the text is CR LF.
bool OnlyCrLf(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return false; // a lone LF: a CR LF is stepped over below
        if (text[i] == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n')
                return false;
            ++i;
        }
    }
    return true;
}

// ASCII bytes as text (they read the same in every decoding) with every
// line break made CR LF (a CR LF pair stays one), as ToCrLf makes them: in
// one pass into a string of the final size, with room for two more breaks.
QString AsciiCrLfText(const QByteArray &bytes)
{
    const char *b = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype size = n;
    for (qsizetype i = 0; i < n; ++i) {
        if (b[i] == '\r' ? i + 1 >= n || b[i + 1] != '\n' : b[i] == '\n' && (i == 0 || b[i - 1] != '\r'))
            ++size; // a lone CR or LF becomes two characters
    }
    QString text;
    text.reserve(size + 4);
    text.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char c = b[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && b[i + 1] == '\n')
                ++i;
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = char16_t(uchar(c));
        }
    }
    return text;
}

// The text of a file's bytes with CR LF after every line (LinesText of its
// lines), in one pass over the decoded text, which is kept as it is when its
// line breaks are CR LF already; fileName decides as DecodeText says.
QString LinesTextOf(QByteArray bytes, const QString &fileName, bool forceUtf8)
{
    QString text;
    if (IsAscii(bytes)) {
        text = AsciiCrLfText(bytes);
    } else {
        text = DecodeText(bytes, fileName, forceUtf8);
        if (!OnlyCrLf(text))
            text = ToCrLf(text);
    }
    bytes.clear();
    // Room for the closing line breaks (here and in OpenFileAsText).
    text.reserve(text.size() + 4);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += kCrLf;
    if (!UTF8PreAmbule.isEmpty() && text.startsWith(UTF8PreAmbule) && text.size() <= UTF8PreAmbule.size() + 2)
        text.clear();
    return text;
}

// The same for the file itself.
QString ReadLinesText(const QString &fileName, bool forceUtf8)
{
    return LinesTextOf(ReadOrThrow(fileName), fileName, forceUtf8);
}

QString ReadText(const QString &fileName, bool forceUtf8, QStringList &list)
{
    list.clear();
    const QString text = ReadLinesText(fileName, forceUtf8);
    list = SplitLines(text);
    return text + kCrLf;
}

// How the line readers take bytes: UTF-16 by its byte-order mark, strictly
// as UTF-8 when IsUtf8EncodedBytes says so, else by a mark or in the ANSI
// code page.
Reading LinesReading(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Reading::Plain;
    return IsUtf8EncodedBytes(bytes) ? Reading::Utf8 : Reading::Plain;
}

QStringList &ReadLines(const QString &fileName, QStringList &list)
{
    list.clear();
    const QByteArray bytes = ReadOrThrow(fileName);
    ReadInto(list, bytes, LinesReading(bytes));
    if (list.isEmpty())
        ReadInto(list, bytes, Reading::Ansi);
    DropLonePreamble(list);
    return list;
}

bool IsControlOrBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString TrimControls(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsControlOrBlank(text[from]))
        ++from;
    while (to > from && IsControlOrBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString DecodeFileBytes(const QByteArray &bytes)
{
    return DecodeText(bytes, QString(), false);
}

namespace {

// Calls line(start, size) for every line of the text, as SplitLines cuts it.
template <typename Line> void ForEachLine(QStringView text, Line line)
{
    ForEachLineView(text, [&](QStringView view) {
        line(view.data() - text.data(), view.size());
        return true;
    });
}

} // namespace

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    ForEachLine(text, [&](qsizetype start, qsizetype size) { lines += text.mid(start, size); });
    return lines;
}

namespace {

// The bytes of a piece of a file read a piece at a time: files larger than
// this take more than one.
constexpr qsizetype kLinePieceBytes = qsizetype(1) << 18;

// The end of the piece that begins at from: after the last line feed within
// the piece's size, else after the first one beyond it, else the file's end.
// A line feed is never part of a character in UTF-8 or the ANSI code page,
// and a "\r\n" is never cut.
qsizetype PieceEnd(const QByteArray &bytes, qsizetype from)
{
    if (bytes.size() - from <= kLinePieceBytes)
        return bytes.size();
    const QByteArrayView view(bytes);
    qsizetype feed = view.sliced(from, kLinePieceBytes).lastIndexOf('\n');
    if (feed >= 0)
        return from + feed + 1;
    feed = view.indexOf('\n', from + kLinePieceBytes);
    return feed < 0 ? bytes.size() : feed + 1;
}

} // namespace

FileLineWalk::FileLineWalk(const QString &fileName) : bytes_(ReadOrThrow(fileName))
{
    utf8_ = IsUtf8EncodedBytes(bytes_);
    const auto how = LinesReading(bytes_);
    // Every reading but UTF-16's goes a piece at a time (a plain one without
    // a mark is the ANSI code page's).
    const bool utf16 = bytes_.startsWith("\xFF\xFE") || bytes_.startsWith("\xFE\xFF");
    if (bytes_.size() > kLinePieceBytes && !utf16) {
        // Strict UTF-8 holds for the whole file or for none of it.
        reading_ = how == ::Reading::Utf8 ? Utf8Pieces : AnsiPieces;
        QString text;
        for (qsizetype from = 0; reading_ == Utf8Pieces && from < bytes_.size();) {
            const qsizetype end = PieceEnd(bytes_, from);
            if (!DecodeUtf8PieceStrictly(QByteArrayView(bytes_).sliced(from, end - from), from == 0, &text))
                reading_ = AnsiPieces;
            from = end;
        }
        return;
    }
    // UTF-16, or a file of one piece: its whole text.
    text_ = Decode(bytes_, how);
    if (text_.isEmpty())
        text_ = Decode(bytes_, ::Reading::Ansi);
    bytes_ = QByteArray();
    // Only a text as short as the mark and a line break can be the mark
    // alone (each line counts at least its break).
    if (!UTF8PreAmbule.isEmpty() && text_.size() <= UTF8PreAmbule.size() + 2) {
        QList<QStringView> lines;
        ForEachLineView(text_, [&](QStringView line) {
            lines += line;
            return true;
        });
        DropLonePreamble(lines);
        if (lines.isEmpty())
            text_.clear();
    }
}

namespace {

// The lines of a text or of its bytes, counted as ForEachLineView cuts them.
template <typename Text> qsizetype CountLines(const Text &text)
{
    qsizetype count = 0, start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        ++count;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return start < text.size() ? count + 1 : count;
}

} // namespace

qsizetype FileLineWalk::lineCount() const
{
    return reading_ == Whole ? CountLines(text_) : CountLines(bytes_);
}

QString FileLineWalk::piece(qsizetype *from) const
{
    const qsizetype start = *from;
    *from = PieceEnd(bytes_, start);
    const QByteArrayView bytes = QByteArrayView(bytes_).sliced(start, *from - start);
    if (reading_ == AnsiPieces)
        return AnsiToString(QByteArray::fromRawData(bytes.data(), bytes.size()));
    QString text;
    DecodeUtf8PieceStrictly(bytes, start == 0, &text);
    return text;
}

FileTextPieces::FileTextPieces(const QString &fileName) : bytes_(ReadOrThrow(fileName))
{
    byteCount_ = bytes_.size();
    const bool utf16 = bytes_.startsWith("\xFF\xFE") || bytes_.startsWith("\xFE\xFF");
    if (bytes_.size() <= kLinePieceBytes || utf16) {
        whole_ = LinesTextOf(std::exchange(bytes_, QByteArray()), fileName, false) + kCrLf;
        lineCount_ = CountLines(whole_) - 1; // the closing CR LF opens no line of the file
        return;
    }
    lineCount_ = CountLines(bytes_);
    // Decoded as the whole text is: ASCII reads the same in every decoding;
    // else as UTF-8 when all of the file is, else after a UTF-8 mark as UTF-8
    // with every invalid sequence one replacement character, else in the
    // ANSI code page.
    if (IsAscii(bytes_)) {
        reading_ = AsciiPieces;
        return;
    }
    reading_ = Utf8Pieces;
    QString text;
    for (qsizetype from = 0; from < bytes_.size();) {
        const qsizetype end = PieceEnd(bytes_, from);
        if (!DecodeUtf8PieceStrictly(QByteArrayView(bytes_).sliced(from, end - from), from == 0, &text)) {
            reading_ = HasUtf8Bom(bytes_) ? LenientUtf8Pieces : AnsiPieces;
            return;
        }
        from = end;
    }
}

QString FileTextPieces::pieceText(qsizetype from, qsizetype *end) const
{
    *end = PieceEnd(bytes_, from);
    const QByteArrayView bytes = QByteArrayView(bytes_).sliced(from, *end - from);
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QString text;
    switch (reading_) {
    case AsciiPieces:
        return AsciiCrLfText(raw);
    case Utf8Pieces:
        DecodeUtf8PieceStrictly(bytes, from == 0, &text);
        break;
    case LenientUtf8Pieces:
        text = DecodeUtf8Piece(bytes, from == 0);
        break;
    case AnsiPieces:
    case Whole:
        text = AnsiToString(raw);
        break;
    }
    // A piece ends after a line feed, so a CR LF is never cut in two.
    return OnlyCrLf(text) ? text : ToCrLf(text);
}

bool FileTextPieces::next(QString *text)
{
    if (reading_ == Whole) {
        // The whole text holds at least its closing CR LF until it is taken.
        *text = std::exchange(whole_, QString());
        return !text->isEmpty();
    }
    text->clear();
    if (from_ >= bytes_.size())
        return false;
    *text = pieceText(from_, &from_);
    if (from_ == bytes_.size()) {
        if (!text->endsWith(u'\n'))
            *text += kCrLf;
        *text += kCrLf;
    }
    return true;
}

bool FileTextPieces::atEnd() const
{
    return reading_ == Whole ? whole_.isEmpty() : from_ >= bytes_.size();
}

bool FileTextPieces::holds(QLatin1StringView what) const
{
    if (reading_ == Whole)
        return whole_.contains(what, Qt::CaseInsensitive);
    for (qsizetype from = 0; from < bytes_.size();) {
        if (pieceText(from, &from).contains(what, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

qint64 MaxOpenFileBytes()
{
    const int megabytes =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxOpenFileMB"), kDefaultMaxOpenFileMB);
    return qint64(qMax(1, megabytes)) << 20;
}

void ShowFileTooLarge(const QString &path, qint64 size, qint64 limit)
{
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("FileTooLarge"),
                         QStringLiteral("The file is too large to open:")) +
                     QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                     GetText(QStringLiteral("Messages"), QStringLiteral("FileTooLargeSizes"),
                             QStringLiteral("%1 MB; files up to %2 MB are opened."))
                         .arg(megabytes(size), megabytes(limit)),
                 MsgBox::IconInformation);
}

QString LinesText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + kCrLf;
    return text;
}

bool IsUtf8Encoded(const QString &fileName)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(fileName, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return false;
    return IsUtf8EncodedBytes(bytes);
}

bool IsUTF8Memory(const char *bytes, qsizetype count)
{
    const QByteArrayView view(bytes, count);
    if (IsAscii(view))
        return false;
    // Bytes that do not even have the shape of UTF-8 (a lead byte and its
    // continuation bytes) are refused at once; the decoder judges the rest.
    for (qsizetype i = 0; i < count;) {
        const int length = UTF8CharLength(quint8(bytes[i]));
        if (length < 1 || i + length > count)
            return false;
        for (int k = 1; k < length; ++k) {
            if (!UTF8IsTrailChar(quint8(bytes[i + k])))
                return false;
        }
        i += length;
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(view);
    return !decoder.hasError();
}

int UTF8CharLength(quint8 byte)
{
    if (byte < 0x80)
        return 1;
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return -1;
}

bool UTF8IsTrailChar(quint8 byte)
{
    return (byte & 0xC0) == 0x80;
}

QString OpenFileForText(const QString &fileName, bool forceUtf8)
{
    return ReadText(fileName, forceUtf8, myFileOpenLines);
}

QString OpenFileAsText(const QString &fileName, bool forceUtf8)
{
    QString text = ReadLinesText(fileName, forceUtf8);
    text += kCrLf;
    return text;
}

QString BytesAsOpenedText(QByteArray bytes, const QString &fileName, bool forceUtf8)
{
    QString text = LinesTextOf(std::move(bytes), fileName, forceUtf8);
    text += kCrLf;
    return text;
}

QString OpenFileForText3(const QString &fileName, bool forceUtf8)
{
    return ReadText(fileName, forceUtf8, myFileOpenLines3);
}

QString OpenFileForText4(const QString &fileName, bool forceUtf8)
{
    return ReadText(fileName, forceUtf8, myFileOpenLines4);
}

QStringList &OpenFileForLines(const QString &fileName)
{
    return ReadLines(fileName, myFileOpenLines);
}
QStringList &OpenFileForLines2(const QString &fileName)
{
    return ReadLines(fileName, myFileOpenLines2);
}
QStringList &OpenFileForLines5(const QString &fileName)
{
    return ReadLines(fileName, myFileOpenLines5);
}

QString OpenFileForBinary(const QString &fileName)
{
    QByteArray bytes;
    switch (platform::ReadWholeFile(fileName, &bytes, MaxOpenFileBytes())) {
    case platform::ReadResult::Read:
        return AnsiToString(bytes);
    case platform::ReadResult::Missing:
        return {};
    case platform::ReadResult::Unreadable:
        break;
    }
    throw FileError(fileName, QStringLiteral("File cannot be read"));
}

bool SaveFileInProperFormat(const QString &fileName, const QString &text, int mode, platform::NewFile kind)
{
    if (mode == 0)
        mode = GetMyProfileInt("Options", "UTF8", 1) == 1 ? 1 : 2;
    QByteArray bytes;
    if (mode == 1) {
        bytes = kUtf8Bom + text.toUtf8();
    } else if (mode == 2) {
        bytes = StringToAnsi(text);
    } else {
        qWarning("%s not written: unknown text format %d", qPrintable(fileName), mode);
        return false;
    }
    QString error;
    if (!platform::WriteFileAtomically(fileName, bytes, kind, &error)) {
        qWarning("%s cannot be written: %s", qPrintable(fileName), qPrintable(error));
        NoteFileWriteFailure(fileName, error);
        return false;
    }
    return QFileInfo::exists(fileName);
}

QString GetUTF8PreAmbule()
{
    UTF8PreAmbule = AnsiToString(kUtf8Bom);
    const QString path = PadDocCaption + "UTF8Code.txt";
    QByteArray bytes;
    switch (platform::ReadWholeFile(path, &bytes, MaxOpenFileBytes())) {
    case platform::ReadResult::Read:
        UTF8PreAmbule = SplitLines(AnsiToString(bytes)).value(0).left(3);
        break;
    case platform::ReadResult::Missing:
        myMessageBox(GetText("Messages", "M7A", "The file") + " \"" + path + "\" " +
                         GetText("Messages", "M7B", "cannot be found."),
                     MsgBox::IconInformation);
        break;
    case platform::ReadResult::Unreadable:
        throw FileError(path, QStringLiteral("File cannot be read"));
    }
    return UTF8PreAmbule;
}

bool isStringUTF8(const QString &text)
{
    return !IsAnsiRepresentable(text);
}

QString CodePageString::toString() const
{
    return codePage == Utf8 ? QString::fromUtf8(bytes) : AnsiToString(bytes);
}

namespace {

QByteArray InCodePage(const QString &text, int codePage)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    return codePage == CodePageString::Utf8 ? composed.toUtf8() : StringToAnsi(composed);
}

} // namespace

CodePageString WideStringToUTF8String(const QString &text, int codePage)
{
    return {text.isEmpty() ? QByteArray() : InCodePage(text, codePage), CodePageString::Utf8};
}

CodePageString WideStringToAnsiString(const QString &text, int codePage)
{
    return {text.isEmpty() ? QByteArray() : InCodePage(text, codePage), CodePageString::Ansi};
}

qint32 CharToInt(const QString &text)
{
    quint32 v = 0;
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    for (qsizetype i = 0; i < n; ++i) {
        const int b = CharToAnsi(text[i]);
        v |= quint32(b < 0 ? '?' : b) << (8 * i);
    }
    return qint32(v);
}

QString IntToChar(qint32 n)
{
    const quint32 u = quint32(n);
    QString out(4, QChar());
    for (int i = 0; i < 4; ++i)
        out[i] = AnsiToChar((u >> (8 * i)) & 0xFF);
    return out;
}

QString GetSection(const QString &tag, const QString &text)
{
    const QString folded = FoldAscii(text);
    const QString open = u'<' + FoldAscii(tag);
    const QString close = "</" + FoldAscii(tag) + u'>';
    const qsizetype withAttributes = folded.indexOf(open + u' ');
    const qsizetype bare = folded.indexOf(open + u'>');
    if (withAttributes < 0 && bare < 0)
        return {};

    // Both kinds present: the element that comes first gives the result.
    qsizetype from = 0;
    qsizetype to = -1;
    if (withAttributes >= 0 && (bare < 0 || withAttributes < bare)) {
        from = withAttributes + open.size();
        to = folded.indexOf(u"/>", from);
        if (to < 0)
            to = folded.indexOf(close, from);
    } else {
        from = bare + open.size() + 1;
        to = folded.indexOf(close, from);
    }
    if (to < 0)
        return {};
    QString piece = TrimControls(text.mid(from, to - from));
    piece.remove(u'\r');
    piece.remove(u'\n');
    return piece;
}
