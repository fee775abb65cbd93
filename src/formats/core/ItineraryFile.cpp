#include "ItineraryFile.h"

#include "FileMessages.h"
#include "GpxReader.h"
#include "PointsOnEarth.h"
#include "VexaTrack.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "PointLineView.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Extra.h"
#include "FileLineViews.h"
#include "Language.h"
#include "NameCharacters.h"
#include "NumberText.h"
#include "TextFiles.h"
#include "TomTomNames.h"

#include <charconv>
#include <climits>
#include <optional>
#include <utility>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// A coordinate field with this value marks a line that is no point.
const qint32 kNoCoordinate = 100000000;

bool IsIntegerField(const QString &field)
{
    qint32 value = 0;
    return ReadInt32Text(TrimBlanks(field), &value) && value != kNoCoordinate;
}

// A byte-order mark left at the start of a line: as it reads in the ANSI
// code page, or as the character itself when the file was read as UTF-8.
qsizetype PreambleAt(QStringView line)
{
    if (!UTF8PreAmbule.isEmpty() && line.startsWith(UTF8PreAmbule))
        return UTF8PreAmbule.size();
    return line.startsWith(QChar(0xFEFF)) ? 1 : 0;
}

// Removes every byte-order mark from the start of the line.
void DropPreambles(QStringView &line)
{
    while (const qsizetype size = PreambleAt(line))
        line = line.sliced(size);
}

// The point line "lon|lat|name|type|", made at its final size.
QString PointCaption(QStringView lon, QStringView lat, const QString &name, int type)
{
    char digits[16];
    const qsizetype typeSize = std::to_chars(digits, digits + sizeof digits, type).ptr - digits;
    QString caption;
    caption.reserve(lon.size() + lat.size() + name.size() + typeSize + 4);
    caption += lon;
    caption += u'|';
    caption += lat;
    caption += u'|';
    caption += name;
    caption += u'|';
    caption += QLatin1StringView(digits, typeSize);
    caption += u'|';
    return caption;
}

// The list icon of a point type: its base kind, kind 4 shown as a waypoint.
int IconOf(int type)
{
    const int base = DecodeWPType(type).base;
    return base == 4 ? 0 : base;
}

// The number of lines of a file, its first line (without a byte-order mark
// left at its start) and its last two.
struct LineFrame
{
    qsizetype count = 0;
    QString first, beforeLast, last;
};

LineFrame FrameOf(const FileLineWalk &lines)
{
    LineFrame frame;
    lines.forEach([&](QStringView line) {
        if (frame.count++ == 0) {
            line = line.sliced(PreambleAt(line));
            frame.first = line.toString();
        }
        // Two texts taken in turn keep their room from line to line.
        frame.beforeLast.swap(frame.last);
        frame.last.resize(0);
        frame.last.append(line);
        return true;
    });
    return frame;
}

// The rows of a point read: its line and its display name.
void AddPointRows(TListView &L1, TListView &L2, const TPointLineView &point, int type, const QString &unnamed)
{
    const QString name = ConvertFromTTNaming(point.Name.toString());
    const int icon = IconOf(type);
    TListItem &row = L1.Add();
    row.Caption = PointCaption(point.Lon, point.Lat, name, type);
    row.ImageIndex = icon;
    TListItem &shown = L2.Add();
    shown.Caption = DisplayNameOf(TrimBlanks(name).isEmpty() ? unnamed : name);
    shown.ImageIndex = icon;
}

// A point without a name takes its display name into its line.
void NameUnnamedPoints(TListView &L1, const TListView &L2, int firstRow)
{
    for (int i = firstRow; i < L1.Count() && i < L2.Count(); ++i) {
        TListItem &row = L1.Items(i);
        const qsizetype at = row.Caption.indexOf(u"||");
        if (at < 0)
            continue;
        row.Caption.insert(at + 1, L2.Items(i).Caption);
        row.ImageIndex = 0;
    }
}

} // namespace

bool IsValidItnFile(const QString &Regel)
{
    QStringList fields;
    Split(u'|', Regel.endsWith(u'|') ? Regel : Regel + u'|', &fields);
    if (fields.size() < 4)
        return false;
    return IsIntegerField(fields[0]) && IsIntegerField(fields[1]) && IsIntegerField(fields[3]);
}

bool ImportITN(FormVexaState &FormVexa, const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form,
               bool VexaFile, GpxImportUi *ui, QList<int> *leftOut)
{
    const QString error = NotAnItineraryText(VexaFile);
    // The track choice holds for this one reading.
    const bool takeTrack = VexaFile && FormVexa.useVexaFileTrack == 1;
    FormVexa.useVexaFileTrack = 0;
    // The file's lines, walked as views (or the track's lines).
    std::optional<FileLineWalk> fileLines;
    try {
        fileLines.emplace(Naam);
        FormVexa.myUTF8Formaat = fileLines->utf8Encoded() ? 1 : 0;
    } catch (const FileError &) {
        FormVexa.myUTF8Formaat = 0;
        ShowOpenError(Naam);
        return false;
    }
    const LineFrame frame = FrameOf(*fileLines);
    if (frame.count == 0 || !IsValidItnFile(frame.first)) {
        myMessageBox(error, MsgBox::IconInformation);
        return false;
    }

    // The lines read as points: all of them, or all but the trailer.
    qsizetype pointLines = frame.count;
    if (VexaFile) {
        // The trailer of the own route file: the options line, then the
        // read-only mark.
        if (Form) {
            Form->lblReadOnly.Tag = frame.count >= 2 && frame.last.toUpper() == u"X" ? 1 : 0;
            Form->lblMyOptions.Caption = frame.count >= 2 ? frame.beforeLast : QString();
            Form->lblMyOptions.Tag = 1;
        }
        pointLines = qMax(qsizetype(0), frame.count - 2);
    }
    QStringList trackLines;
    if (takeTrack) {
        // The file's track takes the place of its points.
        GpxImportUi plain;
        QString author;
        trackLines = ConvertVexaTrack(FormVexa, ui ? *ui : plain, FormVexa.myVexaTrack, author);
        if (trackLines.isEmpty())
            return false;
        if (Form)
            Form->Auteur.Caption = ConvertFromTTNaming(author);
        fileLines.reset();
        pointLines = trackLines.size();
    }

    const QString unnamed =
        GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
    const int firstRow = L1.Count();
    for (TListView *list : {&L1, &L2})
        list->Reserve(int(qMin<qsizetype>(firstRow + pointLines, INT_MAX)));
    int place = -1; // among the file's point lines
    bool anyLeftOut = false;
    // The line read last, closed by "|".
    QString closedLine;
    TPointLineView point;
    bool anyRead = false, lastIsPoint = false;
    qsizetype lineIndex = 0;
    // One line read; false when the reading ends with it.
    const auto readLine = [&](QStringView line) {
        if (lineIndex++ >= pointLines)
            return false;
        if (lineIndex == 1 && !takeTrack)
            line = line.sliced(PreambleAt(line));
        if (FormVexa.myUTF8Formaat == 1) {
            DropPreambles(line);
            if (line.startsWith(u'?'))
                line = line.sliced(1);
        }
        const QStringView trimmed = TrimBlanks(line);
        if (trimmed.isEmpty())
            return true;
        if (trimmed.startsWith(u'"') && trimmed.endsWith(u'"')) {
            const QString author = ConvertFromTTNaming(
                trimmed.size() >= 2 ? trimmed.mid(1, trimmed.size() - 2).toString() : QString());
            if (Form)
                Form->Auteur.Caption = author;
            return false;
        }
        if (!line.contains(u'|'))
            return false;
        // Read from a copy that outlives the file's piece (the last line's
        // fields are kept), closed by "|" where the file left it open.
        closedLine.resize(0);
        closedLine.append(line);
        if (!line.endsWith(u'|'))
            closedLine.append(u'|');
        anyRead = true;
        lastIsPoint = ReadPointLine(closedLine, &point);
        if (!lastIsPoint)
            point = TPointLineView{{}, {}, {}, NO_POINT_LINE};
        int type = point.Type;
        ++place;
        if (!PointOnEarth(FormVexa, point.Lat, point.Lon)) {
            anyLeftOut = true;
            if (leftOut)
                leftOut->append(place);
            return true;
        }
        AddPointRows(L1, L2, point, VexaFile ? type : WithoutAvoidFlags(type), unnamed);
        return true;
    };
    if (takeTrack) {
        for (const QString &line : std::as_const(trackLines)) {
            if (!readLine(line))
                break;
        }
    } else {
        fileLines->forEach(readLine);
    }
    // The fields of the last line read stay where every reading of a point
    // line leaves them.
    if (anyRead) {
        myLonFromWP = lastIsPoint ? point.Lon.toString() : QString();
        myLatFromWP = lastIsPoint ? point.Lat.toString() : QString();
        myNameFromWP = lastIsPoint ? point.Name.toString() : QString();
    }
    // The file's bytes go before the rows grow further.
    point = {};
    fileLines.reset();
    trackLines = QStringList();
    closedLine = QString();

    if (anyLeftOut && L1.Count() == firstRow) {
        myMessageBox(error, MsgBox::IconInformation);
        return false;
    }

    NameUnnamedPoints(L1, L2, firstRow);
    if (Form) {
        Form->ListViewNotes.Reserve(Form->ListViewNotes.Count() + L1.Count());
        for (int i = 0; i < L1.Count(); ++i)
            Form->ListViewNotes.Add();
        // The document is a route.
        FormVexa.M_File_Convert1.Tag = 0;
        FormVexa.M_File_Convert1.Visible = true;
        FormVexa.M_File_Convert2.Visible = false;
    }
    return true;
}

void SaveITN(FormVexaState &FormVexa, const QString &Naam, bool NieuwBestand, bool prepareForVXR)
{
    SaveITN(FormVexa, FormVexa.CurrentFormMaps, Naam, NieuwBestand, prepareForVXR);
}

void SaveITN(FormVexaState &FormVexa, TFormMaps *doc, const QString &Naam, bool NieuwBestand, bool prepareForVXR)
{
    QStringList lines;
    if (doc) {
        // The map is printed without point markers through this file; the
        // page knows it by the first name's mark.
        const bool printRoute = Naam == PadDocCaption + QStringLiteral("VexaPrintRoute.itn");
        const int count = doc->ListView1.Count();
        for (int i = 0; i < count; ++i) {
            int type = qMax(0, GetWPTypeFromWP(doc->ListView1.Items(i).Caption));
            if (!prepareForVXR) {
                type = DecodeWPType(type).base;
                if (type < 0 || type > 4)
                    type = 0;
            }
            if (count >= 2 && i == count - 1)
                type = 2;
            const QString name = printRoute && i == 0 ? myNameFromWP + QStringLiteral("V_P_R") : myNameFromWP;
            lines += myLonFromWP + u'|' + myLatFromWP + u'|' + name + u'|' + QString::number(type) + u'|';
        }
    }
    QString text = lines.join(kCrLf);
    const QString author = NaamVanAuteur(FormVexa, doc, NieuwBestand);
    if (!author.isEmpty())
        text += kCrLf + u'"' + author + u'"';
    if (!UTF8PreAmbule.isEmpty())
        text.remove(UTF8PreAmbule);

    if (isStringUTF8(text))
        FormVexa.myUTF8Formaat = 1;
    if (!prepareForVXR && FormVexa.M_File_AlwaysAsANSI.Checked)
        FormVexa.myUTF8Formaat = 0;
    // In ANSI the names lose what the code page cannot hold, as the Save
    // commands announced.
    if (FormVexa.myUTF8Formaat != 1)
        text = HeldName(text, NameCharacters::Windows1252);
    if (!SaveFileInProperFormat(Naam, text, FormVexa.myUTF8Formaat == 1 ? 1 : 2, platform::NewFile::Document))
        throw FileError(Naam, QStringLiteral("File cannot be written"));
}

QString NaamVanAuteur(FormVexaState &FormVexa, TFormMaps *doc, bool NieuwBestand)
{
    if (!doc)
        return QString();
    const bool unnamed = doc->Identity.unnamed();
    if (!NieuwBestand) {
        if (!doc->Auteur.Caption.isEmpty())
            return doc->Auteur.Caption;
        return unnamed ? FormVexa.CurrentCreator.Caption : QString();
    }
    if (FormVexa.NaamErbij.Tag == 1) {
        if (!doc->Auteur.Caption.isEmpty())
            return doc->Auteur.Caption;
        if (!unnamed)
            return QString();
        doc->Auteur.Caption = FormVexa.CurrentCreator.Caption;
        return doc->Auteur.Caption;
    }
    return TrimBlanks(doc->Auteur.Caption).isEmpty() ? QString() : doc->Auteur.Caption;
}
