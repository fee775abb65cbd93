/*
 * Collects GPX output either as a string or as UTF-8 bytes streamed to a replacing file. Markup is
 * appended untouched, while document text is first stripped of the misread mark and of characters
 * XML forbids, then encoded in chunks. The first error is kept in error_, stops further writing
 * and is reported only by finish(), so callers can stream without checking and must call finish()
 * to complete the file.
 */
#include "GpxOut.h"

#include "GpxWriter.h"

#include "SafeFile.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// The bytes gathered before they go to the file, and the characters of a
// long text encoded at a time.
constexpr qsizetype kFlushBytes = qsizetype(1) << 20;
// Counted in UTF-16 units; a chunk of 65536 units needs at most 196608 bytes.
constexpr qsizetype kTextChunk = qsizetype(1) << 16;

bool HoldsAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x80)
            return true;
    return false;
}

// Appends the UTF-8 of the text without the characters XML 1.0 forbids
// (control characters other than tab, LF and CR, lone surrogates, U+FFFE
// and U+FFFF), as WithoutForbiddenXmlCharacters and then QString::toUtf8.
void AppendXmlUtf8(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // Three bytes per unit is the worst case, as a surrogate pair takes four bytes for two units.
    // The writes below go through a bare pointer, so this room must be there first.
    out.resize(start + text.size() * 3);
    char *to = out.data() + start;
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    for (; c != end; ++c) {
        const char16_t u = *c;
        // For example, U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
        if (u < 0x80) {
            if (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r')
                *to++ = char(u);
        } else if (u < 0x800) {
            *to++ = char(0xC0 | (u >> 6));
            *to++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u)) {
            if (c + 1 != end && QChar::isLowSurrogate(c[1])) {
                const char32_t code = QChar::surrogateToUcs4(u, c[1]);
                // Steps over the low half, which has been encoded together with the high one.
                ++c;
                *to++ = char(0xF0 | (code >> 18));
                *to++ = char(0x80 | ((code >> 12) & 0x3F));
                *to++ = char(0x80 | ((code >> 6) & 0x3F));
                *to++ = char(0x80 | (code & 0x3F));
            }
        } else if (!QChar::isLowSurrogate(u) && u != 0xFFFE && u != 0xFFFF) {
            *to++ = char(0xE0 | (u >> 12));
            *to++ = char(0x80 | ((u >> 6) & 0x3F));
            *to++ = char(0x80 | (u & 0x3F));
        }
    }
    // Cuts off the room that was not used, including that of dropped characters.
    out.resize(to - out.data());
}

} // namespace

GpxOut::GpxOut() = default;

GpxOut::GpxOut(const QString &path) : toFile_(true), path_(path)
{
    if (HoldsAscii(UTF8PreAmbule)) {
        wholeText_ = true;
        return;
    }
    file_ = std::make_unique<platform::ReplacingFile>(path, platform::NewFile::Document);
    // A directory as target is turned into an error here, without trying to open it.
    error_ = QFileInfo(file_->TargetPath()).isDir() ? EISDIR : file_->Open();
    // Leaves room for a full chunk on top of a buffer just short of the flush limit.
    buffer_.reserve(kFlushBytes + kTextChunk * 3);
    buffer_.append(kUtf8Bom);
}

// Defined here because the unique_ptr needs the complete ReplacingFile type, which the header only
// declares.
GpxOut::~GpxOut() = default;

GpxOut &GpxOut::operator<<(QLatin1String markup)
{
    if (!toFile_ || wholeText_) {
        text_ += markup;
        return *this;
    }
    buffer_.append(markup.data(), markup.size());
    if (buffer_.size() >= kFlushBytes)
        flush();
    return *this;
}

GpxOut &GpxOut::operator<<(QStringView text)
{
    if (!toFile_ || wholeText_) {
        text_ += text;
        return *this;
    }
    // Declared outside the condition because text may view it throughout the loop. The mark is
    // removed before the text is cut, so one lying across a chunk border is found too.
    QString withoutMark;
    if (!UTF8PreAmbule.isEmpty() && text.contains(UTF8PreAmbule)) {
        withoutMark = text.toString();
        withoutMark.remove(UTF8PreAmbule);
        text = withoutMark;
    }
    while (!text.isEmpty()) {
        // If unit 65536 is a high surrogate the chunk takes 65537 units; otherwise both halves
        // would look lone and be dropped.
        qsizetype n = qMin(text.size(), kTextChunk);
        // A surrogate pair stays in one piece.
        if (n < text.size() && QChar::isHighSurrogate(text[n - 1].unicode()))
            ++n;
        AppendXmlUtf8(buffer_, text.first(n));
        text = text.mid(n);
        if (buffer_.size() >= kFlushBytes)
            flush();
    }
    return *this;
}

void GpxOut::flush()
{
    if (error_ == 0 && !buffer_.isEmpty())
        error_ = file_->Write(buffer_);
    // Emptied even after an error, so a failed write does not let the buffer grow without end.
    buffer_.resize(0);
}

bool GpxOut::finish()
{
    if (!toFile_)
        return false;
    if (wholeText_)
        return WriteGpxFile(path_, text_, 1);
    flush();
    // The commit is tried only when opening and every write succeeded.
    if (error_ == 0)
        error_ = file_->Commit();
    file_->Discard();
    if (error_ != 0) {
        qWarning("%s cannot be written: %s", qPrintable(path_), std::strerror(error_));
        NoteFileWriteFailure(path_, QString::fromLocal8Bit(std::strerror(error_)));
        return false;
    }
    return QFileInfo::exists(path_);
}
