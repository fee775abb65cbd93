/*
 * Carries an import from file text to two row-aligned lists, and a document from its lines to the
 * bytes on disk. A reader walks the text with TextLines while an ImportProgress counts the
 * records, cleans names and coordinates, and adds each point to L1 and L2 together. Cancel travels
 * through StopImport.Tag, which Next reads after any update of the window. A read that throws
 * FileError comes back as false with an empty result; a failed write comes back as false with its
 * reason noted.
 */
#include "FormatFrame.h"

#include "AnsiLines.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "Ansi.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Extra.h"
#include "Language.h"
#include "SafeFile.h"
#include "TextFiles.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace {

// How often the progress window is told the count and the events run.
constexpr qint64 kProgressEveryMs = 50;

} // namespace

// --- Progress

ImportProgress::ImportProgress(FormatFrame &frame) : frame_(frame)
{
    frame_.services.RouteFiles->ImportProgressShow();
    // Cleared before the first Next: a 1 left by an earlier cancelled import would end this one at
    // its first record.
    frame_.FormVexa.StopImport.Tag = 0;
}

ImportProgress::~ImportProgress()
{
    frame_.services.RouteFiles->ImportProgressClose();
}

bool ImportProgress::Next()
{
    if (cancelled_)
        return false;
    // The hook gets the count before this call raises it, so it does not run at the first call. If
    // it sets the tag at 3, the count becomes 4 and the answer is false: count() then includes a
    // record that was not handled.
    if (count_ > 0 && frame_.afterRecord)
        frame_.afterRecord(count_);
    ++count_;
    // The clock is read every 64th record only: reading it takes longer than
    // a record of a track.
    if (count_ == 1 || (count_ % 64 == 0 && shown_.elapsed() >= kProgressEveryMs)) {
        shown_.start();
        frame_.services.RouteFiles->ImportProgressCount(count_);
    }
    // Read after the window update, whose events may have set the tag, so a press of Cancel there
    // already stops this record.
    cancelled_ = frame_.FormVexa.StopImport.Tag == 1;
    return !cancelled_;
}

// --- Reading

bool ReadFormatText(const QString &Naam, QString *text)
{
    try {
        *text = OpenFileAsText(Naam, false);
    } catch (const FileError &) {
        text->clear();
        return false;
    }
    return true;
}

bool ReadFormatLines(const QString &Naam, QStringList *lines)
{
    try {
        *lines = std::move(OpenFileForLines(Naam));
    } catch (const FileError &) {
        lines->clear();
        return false;
    }
    myFileOpenLines.clear();
    return true;
}

bool TextLines::next(QStringView *line)
{
    if (pos_ >= text_.size())
        return false;
    lineStart_ = pos_;
    qsizetype end = pos_;
    while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n')
        ++end;
    *line = text_.sliced(pos_, end - pos_);
    // For "a\r\nb" the first call stops at 1, closes the line and moves on to 3; the second runs
    // from 3 to the end at 4 and leaves closed_ false; the third finds nothing left.
    closed_ = end < text_.size();
    pos_ = end;
    if (closed_) {
        // CR LF, a lone CR or a lone LF.
        ++pos_;
        if (text_[end] == u'\r' && pos_ < text_.size() && text_[pos_] == u'\n')
            ++pos_;
    }
    return true;
}

qsizetype FindAtLineStart(QStringView text, QLatin1StringView key, qsizetype from)
{
    for (qsizetype at = text.indexOf(key, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        // A hit inside a line is skipped and the search resumes one character on. The test for 0
        // comes first, since no character stands before it.
        if (at == 0 || text[at - 1] == u'\n' || text[at - 1] == u'\r')
            return at;
    }
    return -1;
}

// --- Messages and clean-ups

bool RefuseFile(FormatMessage message)
{
    const QString text =
        message == FormatMessage::M21
            ? GetText(QStringLiteral("Messages"), QStringLiteral("M21"),
                      QStringLiteral("This file does not have a valid format!"))
            : GetText(
                  QStringLiteral("Messages"), QStringLiteral("M22"),
                  QStringLiteral("This file does not have a valid format__or it does not contain any useful "
                                 "data!"));
    myMessageBox(text, MsgBox::IconInformation);
    return false;
}

void ShowFileCutShort(const QString &Naam, int kept, bool savedBack)
{
    QString text = GetText(QStringLiteral("Messages"), QStringLiteral("FileIncomplete"),
                           QStringLiteral("The file \"%1\" is damaged or incomplete: it ends before its data "
                                          "does.__The %2 points before the damage have been opened."))
                       .arg(Naam)
                       .arg(kept);
    if (savedBack)
        text += GetText(QStringLiteral("Messages"), QStringLiteral("FileIncompleteSave"),
                        QStringLiteral("_Saving over the file would replace it with them."));
    myMessageBox(text, MsgBox::IconWarning);
}

QString CleanImportName(const QString &name)
{
    // Names without "&" or CR skip the decoding. Bars are replaced last, so the decoded text is
    // covered too: "R&amp;B|x" becomes "R&B_x".
    QString clean = name.contains(u'&') || name.contains(u'\r') ? BijzondereTekensOmZetten(name, true) : name;
    clean.replace(u'|', u'_');
    return clean;
}

QString DefaultPointName()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
}

QString CleanCoordinateText(QStringView text)
{
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    // The sign is set aside first, as the zeros stand behind it, and put back at the end:
    // "-007.50" is cut to "7.50" and returned as "-7.50".
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.sliced(1);
    while (text.startsWith(u'0'))
        text = text.sliced(1);
    return negative ? u'-' + text.toString() : text.toString();
}

QString ImportCoordinate(QStringView text)
{
    return Google2TomTomChecked(CleanCoordinateText(text));
}

// --- Rows

bool AddImportedPoint(FormatFrame &frame, TListView &L1, TListView &L2, TFormMaps *FormIndex,
                      const QString &lon, const QString &lat, const QString &name, QStringView type,
                      int image)
{
    // Tested before either list is touched, so a refused point cannot leave L1 and L2 with
    // different row counts. The service takes latitude first, the point line longitude first.
    if (!frame.services.RouteFiles->PointOnEarth(lat, lon))
        return false;
    // The fields one after the other, each closed by "|"; a "|" inside one
    // becomes "_".
    QString caption;
    caption.reserve(lon.size() + lat.size() + name.size() + type.size() + 4);
    for (const QStringView field : {QStringView(lon), QStringView(lat), QStringView(name), type}) {
        // Only the field just added is searched, so the closing bars already written stay: a name
        // "A|B" of type "0" ends the line as "A_B|0|".
        const qsizetype at = caption.size();
        caption += field;
        std::replace(caption.begin() + at, caption.end(), QChar(u'|'), QChar(u'_'));
        caption += u'|';
    }
    TListItem &line = L1.Add();
    line.Caption = std::move(caption);
    line.ImageIndex = image;
    TListItem &shown = L2.Add();
    shown.Caption = name;
    shown.ImageIndex = image;
    if (FormIndex)
        frame.FormVexa.DataGewijzigd = 1;
    return true;
}

void ReserveRows(TListView &L1, TListView &L2, qsizetype characters, qsizetype lines)
{
    constexpr qsizetype kMostReserved = 1 << 20;
    // The smallest bound wins: 1600 characters in 50 lines give min(50, 100), room for 50 rows.
    // They come on top of the rows already there, and the sum is capped before it is narrowed to
    // int.
    const qsizetype rows = std::min({lines, characters / 16, kMostReserved});
    for (TListView *list : {&L1, &L2})
        list->Reserve(int(std::min<qsizetype>(list->Count() + rows, INT_MAX)));
}

void MakeLastPointDestination(TListView &L1, TListView &L2)
{
    if (L1.Count() > 0)
        MakePointDestination(L1, L2, L1.Count() - 1);
}

void MakePointDestination(TListView &L1, TListView &L2, int row)
{
    TListItem &line = L1.Items(row);
    TPointLine point;
    // A caption that does not parse is kept as it is, yet its row still gets the image.
    if (ReadPointLine(line.Caption, &point))
        line.Caption = MakePointLine(point.Lon, point.Lat, point.Name, 2);
    line.ImageIndex = 2;
    if (row < L2.Count())
        L2.Items(row).ImageIndex = 2;
}

// --- Writing

const TListView *DocumentPoints(const TFormMaps *doc)
{
    return doc ? &doc->ListView1 : nullptr;
}

const TListView *DocumentPoints(const FormatFrame &frame)
{
    return DocumentPoints(frame.FormVexa.CurrentFormMaps);
}

bool WriteFormatFile(const QString &Naam, const QByteArray &bytes)
{
    // A file written again keeps its permission bits; a new one is made as
    // any other document.
    QString error;
    if (platform::WriteFileAtomically(Naam, bytes, platform::NewFile::Document, &error))
        return true;
    NoteFileWriteFailure(Naam, error);
    return false;
}

bool WriteAnsiLines(const QString &Naam, const QStringList &lines)
{
    AnsiLines bytes;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    bytes.reserve(size);
    for (const QString &line : lines)
        bytes.add(line);
    return WriteFormatFile(Naam, bytes.bytes());
}

void AnsiLines::add(QStringView line)
{
    const qsizetype at = bytes_.size();
    // Resized before the pointer is taken, because growing may move the buffer. A character for
    // which CharToAnsi answers below 0 is written as "?", so the line keeps one byte a character
    // plus two for CR LF.
    bytes_.resize(at + line.size() + 2);
    char *out = bytes_.data() + at;
    for (const QChar c : line) {
        const int b = CharToAnsi(c);
        *out++ = b < 0 ? '?' : char(b);
    }
    *out++ = '\r';
    *out = '\n';
}
