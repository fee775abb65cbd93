#include "GarminCsv.h"

#include "FormatFrame.h"

#include "Coordinates.h"
#include "FileLineViews.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"
#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// One point of a CSV file; lon and lat as point-line coordinates.
struct CsvPoint
{
    QString lon, lat, name, phone;
};

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= u' ';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The view without one double quote at its start and one at its end, and
// without blanks around.
QStringView Unquoted(QStringView field)
{
    field = field.trimmed();
    if (field.startsWith(u'"'))
        field = field.sliced(1);
    if (field.endsWith(u'"'))
        field.chop(1);
    return field.trimmed();
}

// The phone field: up to its first ",", only digits and "-".
QString PhoneDigits(QStringView field)
{
    const qsizetype comma = field.indexOf(u',');
    if (comma >= 0)
        field = field.first(comma);
    QString phone;
    phone.reserve(field.size());
    for (const QChar c : field) {
        if ((c >= u'0' && c <= u'9') || c == u'-')
            phone += c;
    }
    return phone;
}

// What reading at a place of the text came to: a record (or the records'
// end) read, more text needed to tell, or an invalid record.
enum class Step { Read, End, More, Invalid };

// The text of a CSV file from the record being read on, a piece of the
// file's text (FileTextPieces) at a time. Until the file's last piece is in,
// the view ends after the last character that is no blank or control
// character: the text's end loses those, so what follows them may still
// change. With the last piece in, the view is the rest of the text without
// blanks and control characters at its end, closed by a CR. Whatever is read
// in the view reads the same in the file's whole text.
class CsvText
{
public:
    explicit CsvText(FileTextPieces &pieces) : pieces_(pieces) {}

    QStringView view() const { return QStringView(text_).first(end_); }
    bool final() const { return final_; }
    // Drops the text before *pos (which moves with it) and takes in at least
    // as much text again as it holds, or the rest of the file: a record read
    // again over more and more pieces costs no more than twice its length.
    void more(qsizetype *pos);

private:
    FileTextPieces &pieces_;
    QString text_;
    qsizetype end_ = 0;
    bool final_ = false;
};

void CsvText::more(qsizetype *pos)
{
    text_.remove(0, *pos);
    *pos = 0;
    const qsizetype held = text_.size();
    QString piece;
    do {
        if (!pieces_.next(&piece)) {
            final_ = true;
            break;
        }
        text_ += piece;
    } while (text_.size() - held < held);
    end_ = text_.size();
    while (end_ > 0 && IsBlankOrControl(text_[end_ - 1]))
        --end_;
    if (final_) {
        text_.truncate(end_);
        text_ += u'\r';
        end_ = text_.size();
    }
}

// A quoted name from just after its opening quote: "" stands for one double
// quote. Sets *end just after the closing quote, or at stop when there is
// none (the name then runs to stop).
Step QuotedName(QStringView text, bool final, qsizetype from, qsizetype stop, QString *name, qsizetype *end)
{
    name->reserve(std::max<qsizetype>(0, text.indexOf(u'"', from) - from));
    qsizetype at = from;
    for (;;) {
        const qsizetype quote = text.indexOf(u'"', at);
        if (quote < 0 && !final)
            return Step::More;
        if (quote < 0) {
            *name += text.sliced(at, stop - at);
            *end = stop;
            return Step::Read;
        }
        *name += text.sliced(at, quote - at);
        if (quote + 1 >= text.size() && !final)
            return Step::More;
        if (quote + 1 < text.size() && text[quote + 1] == u'"') {
            *name += u'"';
            at = quote + 2;
            continue;
        }
        *end = quote + 1;
        return Step::Read;
    }
}

// The record that begins at pos (number record): into *point, *next just
// after its CR.
Step ReadRecord(QStringView text, bool final, qsizetype pos, int record, CsvPoint *point, qsizetype *next)
{
    const Step missing = final ? Step::Invalid : Step::More;
    // Longitude and latitude, each up to its ",". Only blanks after a ","
    // are passed over: a line break there would join the next line to this
    // record.
    const qsizetype lonEnd = text.indexOf(u',', pos);
    if (lonEnd < 0)
        return missing;
    qsizetype latStart = lonEnd + 1;
    while (latStart < text.size() && IsBlank(text[latStart]))
        ++latStart;
    const qsizetype latEnd = text.indexOf(u',', latStart);
    if (latEnd < 0)
        return missing;
    const QString lon = Unquoted(text.sliced(pos, lonEnd - pos)).toString();
    const QString lat = Unquoted(text.sliced(latStart, latEnd - latStart)).toString();
    // Coordinates that are no numbers make the file no CSV file; a position
    // off the earth is the reader's to leave out.
    if (!IsPlainDecimal(lat) || !IsPlainDecimal(lon))
        return Step::Invalid;
    qsizetype rest = latEnd + 1;
    while (rest < text.size() && IsBlank(text[rest]))
        ++rest;
    if (rest >= text.size() && !final)
        return Step::More;

    // The name, quoted or up to the separator, then the phone field.
    *point = CsvPoint{ImportCoordinate(lon), ImportCoordinate(lat), QString(), QString()};
    const bool quoted = rest < text.size() && text[rest] == u'"';
    qsizetype tail = rest;
    if (quoted) {
        const qsizetype lineEnd = text.indexOf(u'\r', rest);
        if (lineEnd < 0)
            return missing;
        const Step step = QuotedName(text, final, rest + 1, lineEnd, &point->name, &tail);
        if (step != Step::Read)
            return step;
    }
    const qsizetype cr = text.indexOf(u'\r', tail);
    if (cr < 0)
        return missing;
    QStringView tailText = text.sliced(tail, cr - tail);
    qsizetype separator = -1;
    if (tailText.contains(u'>')) {
        const qsizetype comma = tailText.indexOf(u',');
        if (comma >= 0)
            tailText = tailText.first(comma);
        separator = tailText.indexOf(u'>');
    } else {
        separator = tailText.indexOf(u',');
    }
    if (separator >= 0) {
        if (!quoted)
            point->name = tailText.first(separator).toString();
        point->phone = PhoneDigits(tailText.sliced(separator + 1).trimmed());
    } else if (!quoted) {
        point->name = tailText.toString();
    }
    point->name.replace(u'\r', u'/');
    point->name.replace(u'\n', u'/');
    if (point->name.isEmpty())
        point->name = DefaultPointName() + u' ' + QString::number(record);
    *next = cr + 1;
    return Step::Read;
}

// After a record's CR: the line breaks that follow; fewer than 10
// characters after them end the records.
Step AfterRecord(QStringView text, bool final, qsizetype *pos)
{
    qsizetype at = *pos;
    while (at < text.size() && (text[at] == u'\r' || text[at] == u'\n'))
        ++at;
    if (!final) {
        // The whole text holds at least one character beyond the view.
        if (at >= text.size() || text.size() + 1 - at < 10)
            return Step::More;
        *pos = at;
        return Step::Read;
    }
    *pos = at;
    return text.indexOf(u'\r', at) < 0 || text.size() - at < 10 ? Step::End : Step::Read;
}

// Calls add(point) for every point of the CSV text, those off the earth
// included, as it is read; false at the first invalid record.
template <typename Add> bool ReadCsvPoints(FileTextPieces &pieces, Add add)
{
    CsvText text(pieces);
    qsizetype pos = 0;
    text.more(&pos);
    // Blanks and control characters before the first record.
    for (;;) {
        const QStringView view = text.view();
        const qsizetype first = text.final() ? view.size() - 1 : view.size();
        while (pos < first && IsBlankOrControl(view[pos]))
            ++pos;
        if (pos < first || text.final())
            break;
        text.more(&pos);
    }
    for (int record = 1;; ++record) {
        CsvPoint point;
        qsizetype next = 0;
        Step step;
        while ((step = ReadRecord(text.view(), text.final(), pos, record, &point, &next)) == Step::More)
            text.more(&pos);
        if (step == Step::Invalid)
            return false;
        add(point);
        pos = next;
        while ((step = AfterRecord(text.view(), text.final(), &pos)) == Step::More)
            text.more(&pos);
        if (step == Step::End)
            return true;
    }
}

} // namespace

bool ImportCSV(FormatFrame &frame, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    std::optional<FileTextPieces> pieces;
    try {
        pieces.emplace(Naam);
    } catch (const FileError &) {
        return RefuseFile(FormatMessage::M21);
    }
    const int rows1 = L1.Count(), rows2 = L2.Count();
    ReserveRows(L1, L2, pieces->byteCount(), pieces->lineCount());
    int read = 0, added = 0;
    // Each point's rows are made as it is read; an invalid record takes them
    // back, so a refused file leaves the lists as they were.
    const bool valid = ReadCsvPoints(*pieces, [&](CsvPoint &point) {
        ++read;
        // A point off the earth is left out; the records after it stay.
        if (!frame.services.RouteFiles->PointOnEarth(point.lat, point.lon))
            return;
        ++added;
        QString line;
        line.reserve(point.lon.size() + point.lat.size() + point.name.size() + point.phone.size() + 6);
        line += point.lon;
        line += u'|';
        line += point.lat;
        line += u'|';
        for (const QChar c : point.name)
            line += c == u'|' ? QChar(u'_') : c;
        if (!point.phone.isEmpty()) {
            line += u'>';
            line += point.phone;
        }
        line += QLatin1String("|0|");
        TListItem &row = L1.Add();
        row.Caption = std::move(line);
        row.ImageIndex = 0;
        TListItem &shown = L2.Add();
        shown.Caption = std::move(point.name);
        shown.ImageIndex = 0;
    });
    if (!valid) {
        while (L1.Count() > rows1)
            L1.Delete(L1.Count() - 1);
        while (L2.Count() > rows2)
            L2.Delete(L2.Count() - 1);
        return RefuseFile(FormatMessage::M21);
    }
    // Every point off the earth: nothing to open.
    if (added == 0 && read > 0)
        return RefuseFile(FormatMessage::M22);
    if (FormIndex) {
        if (added > 0)
            frame.FormVexa.DataGewijzigd = 1;
        FormIndex->Auteur.Caption.clear();
        frame.services.RouteFiles->PlaatjeOpenenBijPOI(Naam, FormIndex);
    }
    return true;
}

bool SaveCSV(FormatFrame &frame, TFormMaps *doc, const QString &Naam, bool ForceImage, const TListView &list)
{
    QString text = QStringLiteral("\r\n");
    text.reserve(list.Count() * 48);
    for (int i = 0; i < list.Count(); ++i) {
        const QStringView caption(list.Items(i).Caption);
        const qsizetype lonEnd = caption.indexOf(u'|');
        const qsizetype latEnd = lonEnd < 0 ? -1 : caption.indexOf(u'|', lonEnd + 1);
        if (latEnd < 0)
            continue;
        const qsizetype nameEnd = caption.indexOf(u'|', latEnd + 1);
        QStringView field = caption.sliced(latEnd + 1, (nameEnd < 0 ? caption.size() : nameEnd) - latEnd - 1);
        QStringView phone;
        const qsizetype arrow = field.indexOf(u'>');
        if (arrow >= 0) {
            phone = field.sliced(arrow + 1);
            field = field.first(arrow);
        }
        text += TomTom2Google(caption.first(lonEnd).toString());
        text += u',';
        text += TomTom2Google(caption.sliced(lonEnd + 1, latEnd - lonEnd - 1).toString());
        text += QLatin1String(",\"");
        // A double quote in the name is doubled, as CSV readers expect.
        for (const QChar c : field) {
            text += c;
            if (c == u'"')
                text += c;
        }
        text += u'"';
        if (arrow >= 0) {
            text += QLatin1String(",\"Phone: +");
            text += phone;
            text += u'"';
        }
        text += QLatin1String("\r\n");
    }
    if (!SaveFileInProperFormat(Naam, text, 1, platform::NewFile::Document))
        return false;
    const QString stem = Naam.left(Naam.size() - 4);
    if (ForceImage || !QFileInfo::exists(stem + QStringLiteral(".bmp"))) {
        frame.services.RouteFiles->PlaatjeOpslaanBijPOI(doc, Naam, true);
        const QString x2 = stem + QStringLiteral("_x2.bmp");
        if (QFileInfo::exists(x2))
            QFile::remove(x2);
    }
    return true;
}
