/*
 * Turns a document's point rows into GPX markup, as one route element or a run of waypoint
 * elements, streamed into a GpxOut. Each row is parsed by GpxPointOfLine, skipped when its
 * coordinates are not valid, renumbered if asked, and joined with the note at the same row number.
 * A route build calls NameRoute first: the fields it sets give the route's name and, except when
 * copying to a device, let a part's stored text settle the GPX version. The overloads that return
 * a string run the same code on a GpxOut that collects text.
 */
#include "GpxElements.h"

#include "GpxOut.h"
#include "GpxText.h"

#include "FormVexaState.h"

#include "Coordinates.h"
#include "Extra.h"
#include "ProcessMessages.h"
#include "UtcClock.h"

#include <QFileInfo>

namespace {

// Written before each new line rather than after it, so an element ends without a line break and
// the caller decides what follows.
const QLatin1String CRLF("\r\n");

QString Subclass()
{
    return QLatin1String("<gpxx:Subclass>") + QLatin1String(kGpxSubclass) + QLatin1String("</gpxx:Subclass>");
}

// The note of row i; a list shorter than the points gives empty notes.
QString NoteOfRow(const TListView &notes, int i)
{
    return i < notes.Count() ? notes.Items(i).Caption : QString();
}

// The note as "<cmt>" and "<desc>" at the given indent; nothing for none.
void AppendNote(GpxOut &out, const QString &note, QLatin1String indent)
{
    if (note.isEmpty())
        return;
    // Both elements get the same text, so a program that reads just one of them still finds the
    // note.
    const QString text = GpxNoteText(note);
    out << CRLF << indent << "<cmt>" << text << "</cmt>";
    out << CRLF << indent << "<desc>" << text << "</desc>";
}

} // namespace

QString GpxPointNumber(int index, int count)
{
    const int n = index + 1;
    QString number = QString::number(n);
    if (count < 100) {
        if (n < 10)
            number.prepend(u'0');
    } else {
        // In long lists a zero goes before every number, whatever its width: index 8 gives 009,
        // index 41 gives 042 and index 119 gives 0120.
        number.prepend(n < 10 ? QLatin1String("00") : QLatin1String("0"));
    }
    return number;
}

QString NumberedGpxName(const QString &name, int index, int count)
{
    const qsizetype blank = name.indexOf(u' ');
    if (blank < 0)
        return name;
    // Only the first blank counts: row index 2 of 12 turns "7 Lunch stop" into "03 Lunch stop".
    return GpxPointNumber(index, count) + u' ' + name.mid(blank + 1);
}

bool GpxTextIsVersion10(const QString &text)
{
    // The root and its attribute are looked up in lower case, so the letter case of the file does
    // not matter. Without a root or a version attribute the answer is false, which makes a part
    // count as the newer format.
    const QString lower = LowerSameLength(text);
    const qsizetype root = GpxRootStart(lower);
    return root >= 0 && GpxTagAttribute(lower, root, QLatin1String("version")) == QLatin1String("1.0");
}

int ShapingPointStep(int checkNumber, bool openStreetMap)
{
    if (!openStreetMap)
        return checkNumber;
    // Integer division drops the half, so an odd number needs a choice between two neighbours: 5
    // gives half 2, which is even and stays, while 7 gives half 3 and goes up to 4.
    const int half = checkNumber / 2;
    if (checkNumber % 2 == 0)
        return half;
    // x.5: to the even neighbour.
    const int up = checkNumber > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : up;
}

QString ShapingPointsOfLeg(QStringView leg, int step)
{
    QString out;
    // A step below 1 means no shaping points. It can come from ShapingPointStep, where 1 halves to
    // 0 with OpenStreetMap.
    if (step < 1)
        return out;
    const QList<QStringView> pieces = leg.split(u',');
    // Pairs "(lat" and " lon)"; the first is the route point, the last the
    // next route point.
    const qsizetype pairs = pieces.size() / 2;
    int counter = 0;
    // Both ends are left out because they are route points themselves. With 7 pairs and step 2, k
    // runs from 1 to 5 and the pairs at k = 2 and k = 4 are written.
    for (qsizetype k = 1; k + 1 < pairs; ++k) {
        QStringView latPiece = pieces[2 * k], lonPiece = pieces[2 * k + 1];
        // A blank pair does not advance the counter, so it leaves the spacing of the real pairs
        // alone.
        if (latPiece.trimmed().isEmpty() && lonPiece.trimmed().isEmpty())
            continue;
        if (++counter != step)
            continue;
        // Reset before the coordinates are checked: a bad pair uses up its turn, and the next
        // candidate is a full step further on.
        counter = 0;
        if (const qsizetype open = latPiece.indexOf(u'('); open >= 0)
            latPiece = latPiece.mid(open + 1);
        if (const qsizetype close = lonPiece.indexOf(u')'); close >= 0)
            lonPiece = lonPiece.first(close);
        const QString lat = latPiece.trimmed().toString(), lon = lonPiece.trimmed().toString();
        if (!IsDecimalLatLon(lat, lon))
            continue;
        out += CRLF + QLatin1String("      <gpxx:rpt lat=\"") + decimalCount5(lat, true) +
               QLatin1String("\" lon=\"") + decimalCount5(lon, true) + QLatin1String("\">") + Subclass() +
               QLatin1String("</gpxx:rpt>");
    }
    return out;
}

TGpxPoint GpxPointOfLine(const QString &line)
{
    const QList<QStringView> fields = QStringView(line).split(u'|');
    auto field = [&](int k) { return k < fields.size() ? fields[k].toString() : QString(); };
    // The line holds longitude first, the reverse of the order used in the calls below. A field
    // past the end of a short line reads as empty.
    const QString lat = field(1), lon = field(0);
    if (!IsValidLatLon(lat, lon))
        return TGpxPoint{};
    return TGpxPoint{TomTom2Google(lat), TomTom2Google(lon), BijzondereTekensTerugZetten(field(2)), true};
}

QString GpxRouteName(const QString &Naam)
{
    QString name = QFileInfo(Naam).fileName();
    if (name.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive))
        name.chop(4);
    return BijzondereTekensTerugZetten(name);
}

QString GpxNoteText(const QString &note)
{
    // The replacement has to come before the escaping, which would change the angle brackets and
    // leave nothing to match. It works on a copy and is case-sensitive.
    return BijzondereTekensTerugZetten(QString(note).replace(QLatin1String("<br>"), CRLF));
}

GpxWriteOptions GpxWriteOptionsOf(const FormVexaState &state)
{
    // A snapshot: changes to the state after this call do not reach a write already using these
    // options.
    GpxWriteOptions options;
    options.converterInput = state.SpeedButton3.Tag == 1;
    options.versionSettled = state.MM_File_Save.Tag != 0;
    options.creatorOnNewFile = state.NaamErbij.Tag == 1;
    options.numbering = state.AutoNumbering.Tag;
    options.copyingToDevice = state.CopyingToDevice == 1;
    options.garminDevice = state.lblGarmin.Caption;
    options.justTrack = state.JustTRK == 1;
    options.forceNewFormat = state.forceNewFormatGPX == 1;
    return options;
}

QString GpxElements::Create_GPX_WPT(const TListView &myListView, const TListView &descListView,
                                   const GpxWriteOptions &options)
{
    GpxOut out;
    Create_GPX_WPT(out, myListView, descListView, options);
    return out.text();
}

void GpxElements::Create_GPX_WPT(GpxOut &out, const TListView &myListView, const TListView &descListView,
                                 const GpxWriteOptions &options)
{
    const QString T = GpxTimeStamp();
    const int count = myListView.Count();
    const bool numbering = options.numbering > 1;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        TGpxPoint point = GpxPointOfLine(myListView.Items(i).Caption);
        if (!point.valid)
            continue;
        // The number comes from the row, not from the points written, so a skipped row leaves a
        // gap: with row 1 invalid, the names run 01, 03.
        if (numbering)
            point.name = NumberedGpxName(point.name, i, count);
        // Tracked with a flag rather than by i == 0, because the first rows may be skipped.
        if (!first)
            out << CRLF << "  ";
        first = false;
        out << "<wpt lat=\"" << point.lat << "\" lon=\"" << point.lon << "\">";
        out << CRLF << "    <ele>0.000000</ele>";
        out << CRLF << "    <time>" << T << "</time>";
        out << CRLF << "    <name>" << point.name << "</name>";
        AppendNote(out, NoteOfRow(descListView, i), QLatin1String("    "));
        out << CRLF << "  </wpt>";
    }
}

// Tags 2 and 3 are the kinds KeepPart in the reader stores for a route and a track; the 1 set for
// waypoints is no part. NameRoute tests the same conditions, so the two must change together.
bool GpxElements::IsPart(const TFormMaps &doc)
{
    return !doc.MemoGpxContent.Text.isEmpty() && !doc.LabelGpxPartName.Caption.isEmpty() &&
           (doc.MemoGpxContent.Tag == 2 || doc.MemoGpxContent.Tag == 3);
}

void GpxElements::NameRoute(const TFormMaps &doc, const QString &Naam)
{
    // A part of a stored GPX text keeps its own name.
    QString routeName = GpxRouteName(Naam);
    const bool partKnown = !doc.MemoGpxContent.Text.isEmpty() && !doc.LabelGpxPartName.Caption.isEmpty();
    VervangenRTE = partKnown && doc.MemoGpxContent.Tag == 2;
    // The stored caption is used as it stands; unlike a name made from the file name, it is not
    // escaped here.
    if (VervangenRTE)
        routeName = doc.LabelGpxPartName.Caption;
    VervangenTRK = partKnown && doc.MemoGpxContent.Tag == 3;
    if (VervangenTRK) {
        routeName = doc.LabelGpxPartName.Caption;
        // A leading "T-" is dropped from a track's name, so "T-Alps" gives the route name "Alps".
        if (routeName.startsWith(QLatin1String("T-"), Qt::CaseInsensitive))
            routeName.remove(0, 2);
    }
    RememRouteNaam = routeName;
}

QString GpxElements::Create_GPX_RTE(const TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam,
                                   bool newFormat)
{
    GpxOut out;
    Create_GPX_RTE(out, doc, options, Naam, newFormat);
    return out.text();
}

void GpxElements::Create_GPX_RTE(GpxOut &out, const TFormMaps &doc, const GpxWriteOptions &options,
                                 const QString &Naam, bool newFormat)
{
    const FormVexaState &s = FormVexa_;
    const QString T = GpxTimeStamp();

    // A part follows its file's version.
    NameRoute(doc, Naam);
    // Needs the flags NameRoute has just set. When copying to a device the caller's choice of
    // format stands, even for a part.
    if (!options.copyingToDevice && (VervangenRTE || VervangenTRK))
        newFormat = !GpxTextIsVersion10(doc.MemoGpxContent.Text);

    const TListView &points = doc.ListView1;
    const int count = points.Count();

    // The road geometry of each leg, when the document has one.
    QList<QStringView> legs;
    // The views in legs point into this string, so it must live, unchanged after the split, until
    // the last point is written.
    QString separated;
    if (newFormat && !s.GPXTracks.trimmed().isEmpty()) {
        ProcessMessagesPause pause;
        separated = s.MySeparatedTracks;
        // Drops the final character, so a closing "_" does not produce an extra empty leg: "A_B_"
        // gives the two legs A and B.
        separated.chop(1);
        legs = QStringView(separated).split(u'_');
    }
    const int step = ShapingPointStep(s.CheckNumber, s.UseOSM == 1);
    const bool withGeometry = !s.GPXTracks.trimmed().isEmpty();

    out << "<rte>";
    out << CRLF << "  <name>" << RememRouteNaam << "</name>";
    if (!doc.MemoFileInfo.Text.isEmpty()) {
        const QString description = BijzondereTekensTerugZetten(doc.MemoFileInfo.Text);
        out << CRLF << "  <cmt>" << description << "</cmt>";
        out << CRLF << "  <desc>" << description << "</desc>";
    }
    // Route points are numbered from setting 1 on, waypoints only from 2.
    const bool numbering = options.numbering > 0;
    for (int i = 0; i < count; ++i) {
        const TListItem &item = points.Items(i);
        TGpxPoint point = GpxPointOfLine(item.Caption);
        if (!point.valid)
            continue;
        if (numbering)
            point.name = NumberedGpxName(point.name, i, count);
        out << CRLF << "  <rtept lat=\"" << point.lat << "\" lon=\"" << point.lon << "\">";
        out << CRLF << "    <ele>0.000000</ele>";
        out << CRLF << "    <time>" << T << "</time>";
        out << CRLF << "    <name>" << point.name << "</name>";
        AppendNote(out, NoteOfRow(doc.ListViewNotes, i), QLatin1String("    "));
        if (newFormat) {
            const bool last = i == count - 1;
            // The first and last rows are via points whatever their image; in between, images 2
            // and 3 mark one. The reader gives image 2 to via points it finds.
            const bool via = i == 0 || last || item.ImageIndex == 2 || item.ImageIndex == 3;
            out << CRLF << "    <extensions>";
            out << CRLF << (via ? "    <trp:ViaPoint />" : "    <trp:ShapingPoint />");
            // The last point has no leg after it, so its extension, written only when there is
            // geometry, holds just the subclass. Legs are matched by row number, so skipped rows
            // do not shift them.
            const bool extension = !last || withGeometry;
            if (extension)
                out << CRLF << "    <gpxx:RoutePointExtension>" << CRLF << "      <gpxx:Subclass>" << kGpxSubclass
                    << "</gpxx:Subclass>";
            // The shaping points of the leg to the next point, when the
            // geometry has that leg.
            if (!last && i < legs.size())
                out << ShapingPointsOfLeg(legs[i], step);
            if (extension)
                out << CRLF << "    </gpxx:RoutePointExtension>";
            out << CRLF << "    </extensions>";
        }
        out << CRLF << "  </rtept>";
    }
    out << CRLF << "</rte>";
}
