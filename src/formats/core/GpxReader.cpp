#include "GpxReader.h"

#include "FileMessages.h"
#include "GpxText.h"
#include "PointsOnEarth.h"

#include "FormVexaState.h"
#include "PointLine.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Distances.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstring>
#include <emmintrin.h>
#include <stdexcept>
#include <vector>

GpxImportUi::~GpxImportUi() = default;

void GpxImportUi::AskImportKind(FormVexaState &, const TGpxKindChoice &) {}

void GpxImportUi::PickContainer(FormVexaState &, const QString &, const QStringList &, bool) {}

namespace {

// The first occurrence of an ASCII tag in the text at or after `from`, -1
// when there is none (the C library's vector search).
qsizetype FindTag(QByteArrayView text, QLatin1String tag, qsizetype from)
{
    if (from < 0 || from > text.size())
        return -1;
    if (tag.isEmpty())
        return from;
    // memmem takes no null pointer, which an empty text may hold.
    if (text.size() - from < tag.size())
        return -1;
    const void *at = memmem(text.data() + from, size_t(text.size() - from), tag.data(), size_t(tag.size()));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

} // namespace

// The text is kept in UTF-8 as the file has it (a file in another encoding is
// converted once): a large file is searched byte by byte, never widened to
// UTF-16. Positions are byte positions; what the reader takes out (names,
// notes, coordinates) is converted then.
struct GpxReader::Text
{
    QByteArray text;  // the normalised text
    QByteArray lower; // the same, tags lower-cased, position for position
    qsizetype begin = 0;
    qsizetype end = 0; // the span of the text that is read

    explicit Text(const QByteArray &utf8)
    {
        bool upperCaseNames = false;
        text = NormaliseGpxText(utf8, &upperCaseNames);
        // Tags and attributes are searched in lower case; a text whose names
        // are all lower case already is its own lower-cased copy.
        lower = upperCaseNames ? LowerSameLength(text) : text;
        end = text.size();
    }
    explicit Text(const QString &raw) : Text(raw.toUtf8()) {}
    bool holds(QLatin1String tag) const { return find(tag) >= 0; }
    bool holdsTwice(QLatin1String tag) const
    {
        const qsizetype first = find(tag);
        return first >= 0 && find(tag, first + tag.size()) >= 0;
    }
    qsizetype find(QLatin1String tag, qsizetype from = 0) const { return FindTag(lower, tag, from); }
    QString string(qsizetype from, qsizetype length) const
    {
        return QString::fromUtf8(text.constData() + from, length);
    }
    // The whole text, as a document keeps it.
    QString whole() const { return QString::fromUtf8(text); }
};

namespace {

const QLatin1String kWpt("<wpt ");
const QLatin1String kRtept("<rtept ");
const QLatin1String kTrkpt("<trkpt ");
const QLatin1String kGpxxRpt("<gpxx:rpt ");
// How often the progress window is told the count and the events run.
constexpr qint64 kProgressEveryMs = 50;

// The next occurrence of a tag at or after a position that only moves
// forward: the text after the last occurrence found is searched once.
class ForwardFinder
{
public:
    ForwardFinder(const QByteArray &lower, QLatin1String tag, qsizetype end)
        : lower_(lower), tag_(tag), end_(end)
    {
    }

    // -1 when there is none before the end of the span.
    qsizetype next(qsizetype from)
    {
        if (found_ == kNone)
            return -1;
        if (found_ >= from)
            return found_;
        found_ = FindTag(QByteArrayView(lower_).first(end_), tag_, from);
        if (found_ < 0)
            found_ = kNone;
        return found_ == kNone ? -1 : found_;
    }

private:
    static constexpr qsizetype kNone = -3;
    const QByteArray &lower_;
    QLatin1String tag_;
    qsizetype end_;
    qsizetype found_ = -2;
};

// The position of tag within [from, to), -1 when it is not there.
qsizetype FindWithin(const QByteArray &lower, QLatin1String tag, qsizetype from, qsizetype to)
{
    if (from >= to)
        return -1;
    return FindTag(QByteArrayView(lower).first(to), tag, from);
}

// The text between the first open tag and the next close tag within
// [from, to); empty when either is missing.
QString ElementText(const GpxReader::Text &text, QLatin1String open, QLatin1String close, qsizetype from,
                    qsizetype to)
{
    const qsizetype at = FindWithin(text.lower, open, from, to);
    if (at < 0)
        return QString();
    const qsizetype start = at + open.size();
    const qsizetype stop = FindWithin(text.lower, close, start, to);
    return stop < 0 ? QString() : text.string(start, stop - start);
}

// The comment of a point or route, else its description.
QString Description(const GpxReader::Text &text, qsizetype from, qsizetype to)
{
    QString found = ElementText(text, QLatin1String("<cmt>"), QLatin1String("</cmt>"), from, to);
    if (found.isEmpty())
        found = ElementText(text, QLatin1String("<desc>"), QLatin1String("</desc>"), from, to);
    return found;
}

// Where the value of an attribute (matched as a whole name) stands in the
// start tag [from, to): its position and length, the length -1 when the
// attribute is missing; closed is false when its closing quote is missing.
std::pair<qsizetype, qsizetype> Attribute(const GpxReader::Text &text, QLatin1String nameWithBlank,
                                          qsizetype from, qsizetype to, bool *closed = nullptr)
{
    if (closed)
        *closed = true;
    const qsizetype at = FindWithin(text.lower, nameWithBlank, from, to);
    if (at < 0)
        return {at, -1};
    const qsizetype quoteAt = at + nameWithBlank.size();
    qsizetype close = -1;
    if (quoteAt < to && (text.text[quoteAt] == '"' || text.text[quoteAt] == '\''))
        close = text.text.indexOf(text.text[quoteAt], quoteAt + 1);
    if (close < 0 || close >= to) {
        if (closed)
            *closed = false;
        return {at, -1};
    }
    return {quoteAt + 1, close - quoteAt - 1};
}

// The name of each container (route or track) in file order by the picker's
// rule: the text after the first "<name>" at or after its start tag, up to
// the next "</name>", CR and LF removed, blanks trimmed. Empty names are
// kept here, in their place.
struct TContainer
{
    qsizetype at;
    QString name;
};

QList<TContainer> Containers(const GpxReader::Text &text, QLatin1String open)
{
    QList<TContainer> found;
    ForwardFinder names(text.lower, QLatin1String("<name>"), text.lower.size());
    ForwardFinder ends(text.lower, QLatin1String("</name>"), text.lower.size());
    for (qsizetype at = text.find(open); at >= 0; at = text.find(open, at + open.size())) {
        QString name;
        const qsizetype nameAt = names.next(at);
        if (nameAt >= 0) {
            const qsizetype endAt = ends.next(nameAt + 6);
            if (endAt >= 0) {
                name = text.string(nameAt + 6, endAt - nameAt - 6);
                name.remove(u'\r');
                name.remove(u'\n');
                name = name.trimmed();
            }
        }
        found += TContainer{at, name};
    }
    return found;
}

// Where the chosen container starts: the first whose start tag the chosen
// name follows within 50 characters, else the first whose name by the
// picker's rule is the choice, else the first one.
qsizetype ChosenContainer(const GpxReader::Text &text, const QList<TContainer> &containers,
                          const QString &name)
{
    for (const TContainer &container : containers) {
        // The first 50 characters and the name's length: a character takes at
        // most four bytes (two UTF-16 units then), so these bytes hold them.
        const qsizetype units = 50 + name.size();
        const qsizetype bytes = qMin(4 * units, text.text.size() - container.at);
        const QString window = text.string(container.at, bytes).left(units);
        if (window.indexOf(name) >= 0)
            return container.at;
    }
    for (const TContainer &container : containers)
        if (container.name == name)
            return container.at;
    return containers.isEmpty() ? 0 : containers.first().at;
}

// The window owns the lists: the reading is for a document, not for lists
// of a preview or an overlay.
bool OwnsLists(const TFormMaps *FormIndex, const TListView &L1)
{
    return FormIndex && &FormIndex->ListView1 == &L1;
}

// The version the root of the text names ("1.0", "1.1"); empty when it
// names none. The root stands near the start, after the declaration and
// perhaps a comment.
template <typename Text> QString GpxVersionOf(const Text &text)
{
    const QString head = QString::fromUtf8(text.lower.left(64 * 1024));
    const qsizetype root = GpxRootStart(head);
    return root < 0 ? QString() : GpxTagAttribute(head, root, QLatin1String("version")).value_or(QString());
}

// The progress window for as long as it lives.
class ProgressWindow
{
public:
    explicit ProgressWindow(GpxImportUi &ui) : ui_(ui) { ui_.ProgressShow(); }
    ~ProgressWindow() { ui_.ProgressClose(); }
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

private:
    GpxImportUi &ui_;
};

// A coordinate text of the GPX text as a string: an ASCII one of up to
// kShortNumber characters is widened into `buffer` and not copied again (the
// string is valid while the buffer is); others are converted.
constexpr qsizetype kShortNumber = 40;
QString Widened(const QByteArray &text, qsizetype at, qsizetype length, char16_t *buffer)
{
    if (length < 0)
        return QString();
    if (length <= kShortNumber) {
        const char *from = text.constData() + at;
        bool ascii = true;
        for (qsizetype k = 0; k < length; ++k) {
            ascii = ascii && uchar(from[k]) < 0x80;
            buffer[k] = uchar(from[k]);
        }
        if (ascii)
            return QString::fromRawData(reinterpret_cast<const QChar *>(buffer), length);
    }
    return QString::fromUtf8(text.constData() + at, length);
}

// A point read: where its start tag stands in the text (its coordinates are
// taken from there again for the points kept) and its type. Names and notes
// of waypoints and route points are kept beside, in the same order.
struct TPointRead
{
    qsizetype at;
    qint32 tagLength;
    qint32 type;
};

// Whether the bytes are UTF-8 as the library's decoder takes it: no
// overlong form, no surrogate, nothing past U+10FFFF, no sequence cut off.
bool IsUtf8(QByteArrayView bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        // ASCII 64 bytes at a time.
        if (end - p >= 64) {
            const __m128i *v = reinterpret_cast<const __m128i *>(p);
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                             _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
            if (_mm_movemask_epi8(any) == 0) {
                p += 64;
                continue;
            }
        }
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more;
        char32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

// The text of a GPX file in UTF-8: UTF-8 or UTF-16 by its byte-order mark,
// UTF-8 when its bytes are, else Windows-1252 (converted). Line breaks stay
// as written. Throws FileError when the file cannot be read.
QByteArray ReadGpxText(const QString &path)
{
    QByteArray read;
    platform::ReadRefusal why = platform::ReadRefusal::None;
    if (platform::ReadWholeFile(path, &read, MaxOpenFileBytes(), &why) != platform::ReadResult::Read)
        throw FileError(path, platform::RefusalText(why));
    const QByteArrayView bytes = read;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Bytes that are no UTF-8 are read as the replacement character.
        return IsUtf8(bytes.sliced(3)) ? read.sliced(3) : DecodeUtf8(bytes).toUtf8();
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodeFileBytes(read).toUtf8();
    if (IsUtf8(bytes))
        return read;
    return AnsiToString(read).toUtf8();
}

} // namespace

bool GpxReader::ImportGPX(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex,
                          bool DoSelect)
{
    QByteArray raw;
    try {
        raw = ReadGpxText(Naam);
    } catch (const FileError &) {
        ShowOpenError(Naam);
        return false;
    }
    const Text text(raw);
    raw.clear();
    pointsInFile = pointsKept = 0;
    complete = text.lower.lastIndexOf(QByteArrayView("</gpx")) >= 0;

    // A GPX text starts with its declaration or its root tag, within its
    // first ten characters.
    auto early = [&](qsizetype at) {
        return at >= 0 && (at < 10 || QString::fromUtf8(text.text.constData(), at).size() < 10);
    };
    qsizetype at = text.find(QLatin1String("<?xml version="));
    if (!early(at)) {
        at = text.find(QLatin1String("<gpx xmlns:xsi="));
        if (at < 0)
            at = text.find(QLatin1String("<gpx "));
    }
    if (!early(at)) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M21"),
                             QStringLiteral("This file does not have a valid format!")),
                     MsgBox::IconInformation);
        return false;
    }

    QString creator;
    for (QLatin1String attribute : {QLatin1String(" creator=\""), QLatin1String(" creator='")}) {
        const qsizetype from = FindTag(text.text, attribute, 0);
        if (from < 0)
            continue;
        const qsizetype start = from + attribute.size();
        const qsizetype close = text.text.indexOf(attribute.back().toLatin1(), start);
        if (close >= 0)
            creator = DecodeGpxEntities(text.string(start, close - start), true);
        break;
    }

    FormVexaState &s = FormVexa_;
    s.ImportFavorites = s.ImportRoutePoints = s.ImportTrackPoints = 0;
    s.CanImportFavorites = text.holds(kWpt) ? 1 : 0;
    s.CanImportRoutePoints = text.holds(kRtept) ? 1 : 0;
    s.CanImportTrackPoints = text.holds(kTrkpt) || text.holds(kGpxxRpt) ? 1 : 0;
    const int kinds = s.CanImportFavorites + s.CanImportRoutePoints + s.CanImportTrackPoints;
    if (kinds == 0) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M22"),
                             QStringLiteral("This file does not have a valid format__or it does not contain "
                                            "any useful data!")),
                     MsgBox::IconInformation);
        return false;
    }
    s.lblImportGPX.Tag = 2;

    const bool garminFavourites = Naam == PadDocCaption + QStringLiteral("GarminFavs.gpx");
    // A backup's copy holds the document's points as its route points (or
    // waypoints), its track beside them: those come back, unasked.
    if (kinds == 1 || s.LibActive == 1 || garminFavourites || s.ReopeningBackup == 1)
        DoSelect = false;
    if (DoSelect) {
        int type = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("OpenRouteTypeFromFile"), 0);
        if (ui_.CtrlHeld())
            type = 0;
        if (type == 1 && s.CanImportFavorites == 1)
            s.ImportFavorites = 1;
        else if (type == 2 && s.CanImportRoutePoints == 1)
            s.ImportRoutePoints = 1;
        else if (type == 3 && s.CanImportTrackPoints == 1)
            s.ImportTrackPoints = 1;
        else {
            TGpxKindChoice choice;
            choice.favourites = s.CanImportFavorites == 1;
            choice.routePoints = s.CanImportRoutePoints == 1;
            choice.trackPoints = s.CanImportTrackPoints == 1;
            choice.preselected = choice.routePoints  ? TGpxKindChoice::RoutePoints
                                 : choice.favourites ? TGpxKindChoice::Favourites
                                                     : TGpxKindChoice::TrackPoints;
            if (s.DoSperrungen == 1) {
                choice.favourites = true;
                choice.preselected = TGpxKindChoice::Favourites;
            }
            ui_.AskImportKind(s, choice);
        }
    } else {
        // Route points win, then favourites, then track points.
        if (s.CanImportTrackPoints == 1)
            s.ImportTrackPoints = 1;
        if (s.CanImportFavorites == 1) {
            s.ImportTrackPoints = 0;
            s.ImportFavorites = 1;
        }
        if (s.CanImportRoutePoints == 1) {
            s.ImportTrackPoints = s.ImportFavorites = 0;
            s.ImportRoutePoints = 1;
        }
    }
    if (garminFavourites) {
        s.ImportFavorites = 1;
        s.ImportRoutePoints = s.ImportTrackPoints = 0;
    }

    bool result = false;
    if (s.ImportRoutePoints == 1)
        result = Routepoints(text, L1, L2, FormIndex);
    else if (s.ImportFavorites == 1)
        result = Favorites(text, L1, L2, FormIndex);
    else if (s.ImportTrackPoints == 1) {
        result = Trackpoints(text, L1, L2, FormIndex);
        s.myTracksRead = 1;
    } else
        return false;
    if (FormIndex)
        FormIndex->Auteur.Caption = creator;
    // The document remembers its file's version: Save proposes it again.
    if (OwnsLists(FormIndex, L1)) {
        const QString version = GpxVersionOf(text);
        FormIndex->lblFileLayout.Tag = version == u"1.0"   ? TFormMaps::kGpx10Layout
                                       : version == u"1.1" ? TFormMaps::kGpx11Layout
                                                           : 0;
    }
    return result;
}

bool GpxReader::ImportGPXFavorites(const QString &Inhoud, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    return Favorites(Text(Inhoud), L1, L2, FormIndex);
}

bool GpxReader::ImportGPXRoutepoints(const QString &Inhoud, TListView &L1, TListView &L2,
                                     TFormMaps *FormIndex)
{
    return Routepoints(Text(Inhoud), L1, L2, FormIndex);
}

bool GpxReader::ImportGPXTrackpoints(const QString &Inhoud, TListView &L1, TListView &L2,
                                     TFormMaps *FormIndex)
{
    return Trackpoints(Text(Inhoud), L1, L2, FormIndex);
}

bool GpxReader::ImportGPXPoints(const QString &Inhoud, const QString &RouteString, TListView &L1,
                                TListView &L2, TFormMaps *FormIndex)
{
    return Points(Text(Inhoud), RouteString, L1, L2, FormIndex);
}

bool GpxReader::Favorites(const Text &text, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    const bool read = Points(text, kWpt, L1, L2, FormIndex);
    if (read && FormVexa_.GettingGarminGeneralFavsNow == 0 && FormVexa_.LibActive == 0 &&
        OwnsLists(FormIndex, L1)) {
        FormIndex->MemoGpxContent.Tag = 1;
        if (text.holds(kRtept) || text.holds(kTrkpt) || text.holds(kGpxxRpt)) {
            FormIndex->MemoGpxContent.Text = text.whole();
            FormIndex->LabelGpxPartName.Caption.clear();
        }
    }
    return read;
}

bool GpxReader::PickPart(const Text &text, QLatin1String open, QLatin1String close, const QString &caption,
                         bool offerAll, QString &answer, Text &part)
{
    const QList<TContainer> containers = Containers(text, open);
    QStringList names;
    for (const TContainer &container : containers)
        if (!container.name.isEmpty())
            names += container.name;
    answer.clear();
    ui_.PickContainer(FormVexa_, caption, names, offerAll && names.size() > 1);
    if (answer.isEmpty())
        return false;
    currentName = answer;
    part.begin = ChosenContainer(text, containers, currentName);
    const qsizetype end = text.find(close, part.begin);
    part.end = end < 0 ? text.text.size() : end;
    OpenPartOfGPX_ = true;
    return true;
}

void GpxReader::KeepPart(const Text &text, QLatin1String open, TFormMaps &Form, int kind)
{
    if (FormVexa_.LibActive != 1) {
        Form.MemoGpxContent.Text = text.whole();
        Form.MemoGpxContent.Tag = kind;
    }
    if (currentName.isEmpty()) {
        const QList<TContainer> containers = Containers(text, open);
        if (!containers.isEmpty())
            currentName = containers.first().name;
    }
    if (FormVexa_.LibActive != 1)
        Form.LabelGpxPartName.Caption = currentName;
}

bool GpxReader::Routepoints(const Text &text, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    currentName.clear();
    const QLatin1String open("<rte>");
    Text part = text;
    const qsizetype first = text.find(open);
    if (first >= 0 && text.find(open, first + open.size()) >= 0 &&
        !PickPart(text, open, QLatin1String("</rte>"),
                  GetText(QStringLiteral("Form1"), QStringLiteral("GroupBox1"), QStringLiteral("Route")),
                  true, FormVexa_.GeselecteerdeRoute, part))
        return false;
    if (!OpenPartOfGPX_ && text.holdsTwice(QLatin1String("<trk>")))
        OpenPartOfGPX_ = true;

    const bool read = Points(part, kRtept, L1, L2, FormIndex);
    const bool useGarminWpt =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseGarminWPT"), 0) != 0;
    if (read && OwnsLists(FormIndex, L1) && (FormVexa_.CanImportFavorites == 1 || OpenPartOfGPX_) &&
        (!useGarminWpt || OpenPartOfGPX_))
        KeepPart(text, open, *FormIndex, 2);
    return read;
}

bool GpxReader::Trackpoints(const Text &text, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    currentName.clear();
    const bool tracks = text.holds(QLatin1String("<trk>"));
    const QLatin1String point = tracks ? kTrkpt : kGpxxRpt;
    const QLatin1String open = tracks ? QLatin1String("<trk>") : QLatin1String("<rte>");
    const QLatin1String close = tracks ? QLatin1String("</trk>") : QLatin1String("</rte>");

    bool several = false;
    if (tracks) {
        const qsizetype first = text.find(open);
        several = text.find(open, first + open.size()) >= 0;
    } else {
        const qsizetype firstPoint = text.find(point);
        const qsizetype route = firstPoint < 0 ? -1 : text.find(open, firstPoint);
        several = route >= 0 && text.find(point, route) >= 0;
    }
    Text part = text;
    if (several && !PickPart(text, open, close,
                             GetText(QStringLiteral("Forms"), QStringLiteral("FormCreateTracks"),
                                     QStringLiteral("Route tracks")),
                             false, FormVexa_.GeselecteerdeTracks, part))
        return false;
    if (!OpenPartOfGPX_ && text.holdsTwice(QLatin1String("<rte>")))
        OpenPartOfGPX_ = true;

    ImportingTracks = true;
    const bool read = Points(part, point, L1, L2, FormIndex);
    ImportingTracks = false;
    if (read && OwnsLists(FormIndex, L1) && FormVexa_.CreatingFixedRoutes == 0 &&
        (FormVexa_.CanImportFavorites == 1 || OpenPartOfGPX_))
        KeepPart(text, open, *FormIndex, 3);
    return read;
}

namespace {

// The finders of the text that belongs to a point: its start tag, and for a
// waypoint or route point what follows up to its end tag or "/>".
class GpxPointFinders
{
public:
    GpxPointFinders(const GpxReader::Text &text, QLatin1String endTag)
        : text_(text), endTag_(endTag), endTags_(text.lower, endTag, text.end),
          closings_(text.lower, QLatin1String("/>"), text.end),
          tagEnds_(text.lower, QLatin1String(">"), text.end)
    {
    }

    struct Span
    {
        qsizetype tagEnd;      // after the start tag
        qsizetype examinedEnd; // where the point's name and note are looked for up to
        qsizetype rest;        // where the next point is looked for from
    };

    // The span of the point whose start tag stands at p.
    Span spanAt(qsizetype p, bool trackPoints)
    {
        const qsizetype end = text_.end;
        const qsizetype gt = tagEnds_.next(p);
        const qsizetype tagEnd = gt < 0 ? end : gt + 1;
        qsizetype examinedEnd = tagEnd;
        qsizetype rest = tagEnd;
        if (!trackPoints && !(gt > p && text_.text[gt - 1] == '/')) {
            const qsizetype close = endTags_.next(p);
            if (close >= 0) {
                examinedEnd = close;
                rest = close + endTag_.size();
            } else if (const qsizetype slash = closings_.next(p); slash >= 0) {
                examinedEnd = slash;
                rest = slash + 2;
            } else {
                examinedEnd = rest = end;
            }
        }
        return {tagEnd, examinedEnd, rest};
    }

private:
    const GpxReader::Text &text_;
    QLatin1String endTag_;
    ForwardFinder endTags_, closings_, tagEnds_;
};

// A waypoint's or route point's name (unnamed without one) and note; with
// closures shown, the note follows the name.
void ReadGpxPointName(const GpxReader::Text &text, qsizetype p, qsizetype examinedEnd, const QString &unnamed,
                      bool noteInName, QString &name, QString &note)
{
    const QByteArray &lower = text.lower;
    name = unnamed;
    const qsizetype nameAt = FindWithin(lower, QLatin1String("<name>"), p, examinedEnd);
    const qsizetype nameEnd =
        nameAt < 0 ? -1 : FindWithin(lower, QLatin1String("</name>"), nameAt + 6, examinedEnd);
    if (nameEnd >= 0)
        name = DecodeGpxEntities(text.string(nameAt + 6, nameEnd - nameAt - 6), true);
    note = DecodeGpxEntities(Description(text, p, examinedEnd), true);
    if (noteInName && !note.isEmpty())
        name += QStringLiteral(" --- ") + note;
}

// "1 Start", "2 Lunch": numbers that count the points go, until one does not
// (prefixesMatch then turns false).
void DropCountingNumber(QString &name, int number, bool &prefixesMatch)
{
    const qsizetype blank = name.indexOf(u' ');
    if (blank < 0 || !prefixesMatch)
        return;
    bool isNumber = false;
    const int prefix = QStringView(name).first(blank).toInt(&isNumber);
    if (isNumber && prefix == number)
        name.remove(0, blank + 1);
    else
        prefixesMatch = false;
}

// Every point read, in file order.
QList<int> AllGpxPoints(const std::vector<TPointRead> &read)
{
    QList<int> all(qsizetype(read.size()));
    for (int i = 0; i < all.size(); ++i)
        all[i] = i;
    return all;
}

// The points of a complete read that are kept: at most the set maximum (for
// a track, one a kilometre unless Ctrl is held), thinned evenly; the last one
// read becomes the route's end. A fixed route's track keeps them all.
QList<int> KeptGpxPoints(FormVexaState &s, GpxImportUi &ui, std::vector<TPointRead> &read, bool trackPoints,
                         qint64 distance)
{
    QList<int> kept;
    if (!read.empty()) {
        int maximum = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), 250);
        if (maximum < 1)
            maximum = 250;
        if (trackPoints && !ui.CtrlHeld() && distance > 0)
            maximum = int(qMin<qint64>(qMax<qint64>(distance / 1000, 5), maximum));
        if (s.CreatingFixedRoutes == 1 && trackPoints) {
            s.CreatingFixedTrack = 1;
        } else {
            if (qsizetype(read.size()) > maximum)
                kept = GpxThinning(int(read.size()), maximum);
            // The last point read is where the route ends.
            read.back().type = 2;
        }
    }
    return kept.isEmpty() ? AllGpxPoints(read) : kept;
}

// Adds a kept point to the point list and the name list.
void AddGpxPoint(const GpxReader::Text &text, const TPointRead &point, const QString &name, TListView &L1,
                 TListView &L2)
{
    auto coordinate = [&](QLatin1String attribute) {
        const auto [at, length] = Attribute(text, attribute, point.at, point.at + point.tagLength);
        return Google2TomTom(length < 0 ? QString() : text.string(at, length));
    };
    TListItem &line = L1.Add();
    line.Caption = MakePointLine(coordinate(QLatin1String(" lon=")), coordinate(QLatin1String(" lat=")), name,
                                 point.type);
    line.ImageIndex = point.type;
    TListItem &nameItem = L2.Add();
    nameItem.Caption = name;
    nameItem.ImageIndex = point.type;
}

} // namespace

bool GpxReader::Points(const Text &text, const QString &RouteString, TListView &L1, TListView &L2,
                       TFormMaps *FormIndex)
{
    FormVexaState &s = FormVexa_;
    ProgressWindow progress(ui_);

    const QString startTag = RouteString.toLower();
    const bool routePoints = startTag == kRtept;
    const bool waypoints = startTag == kWpt;
    const bool trackPoints = !routePoints && !waypoints;
    const QLatin1String endTag = routePoints ? QLatin1String("</rtept>") : QLatin1String("</wpt>");
    const QString unnamed =
        GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
    const QByteArray startLatin1 = startTag.toLatin1();
    const QLatin1String start(startLatin1);

    const QByteArray &t = text.text;
    const QByteArray &lower = text.lower;
    const qsizetype end = text.end;
    ForwardFinder points(lower, start, end);
    ForwardFinder routes(lower, QLatin1String("<rte>"), end);
    GpxPointFinders finders(text, endTag);

    std::vector<TPointRead> read;
    read.reserve(
        size_t(qMax<qsizetype>(0, end - text.begin) / 64)); // a track point takes 60 characters or more
    std::vector<QString> names, notes;
    QString routeDescription;
    TLocation previous, here;
    qint64 distance = 0;
    bool prefixesMatch = true;
    int leftOut = 0; // points off the earth
    bool stopped = false;
    QElapsedTimer clock;
    clock.start();
    qsizetype pos = text.begin;
    char16_t numbers[2][2][kShortNumber];

    for (;;) {
        qsizetype p = points.next(pos);
        if (p < 0)
            break;
        const int count = int(read.size()) + 1;
        if (count == 1 || clock.elapsed() >= kProgressEveryMs) {
            clock.restart();
            ui_.ProgressCount(count);
        }
        if (s.StopImport.Tag == 1) {
            stopped = true;
            break;
        }
        if (routePoints) {
            // A route's header: the text from its "<rte>" to its first point.
            const qsizetype route = routes.next(pos);
            if (route >= 0) {
                const qsizetype first = points.next(route);
                if (first < 0)
                    break;
                routeDescription = Description(text, route, first);
                p = first;
            }
        }

        const auto [tagEnd, examinedEnd, rest] = finders.spanAt(p, trackPoints);

        bool latClosed = true;
        const auto [lonAt, lonLength] = Attribute(text, QLatin1String(" lon="), p, tagEnd);
        const auto [latAt, latLength] = Attribute(text, QLatin1String(" lat="), p, tagEnd, &latClosed);
        if (!latClosed)
            break;
        // The coordinates as text for the distance, without an allocation
        // for the usual short ASCII number (two buffers: this point's and the
        // previous one's).
        const QString lon = Widened(t, lonAt, lonLength, numbers[count % 2][0]);
        const QString lat = Widened(t, latAt, latLength, numbers[count % 2][1]);
        // A point off the earth is left out: it counts neither among the
        // points read nor for the distance.
        if (!PointOnEarth(s, Google2TomTomChecked(lat), Google2TomTomChecked(lon))) {
            ++leftOut;
            pos = trackPoints ? p + 1 : rest;
            continue;
        }

        QString name, note;
        if (!trackPoints)
            ReadGpxPointName(text, p, examinedEnd, unnamed, s.DoSperrungen == 1, name, note);

        // The distance counts the legs between points whose coordinates are
        // numbers.
        here.lat = lat;
        here.lng = lon;
        if (count > 1) {
            try {
                distance += GetDistanceBetween(previous, here);
            } catch (const std::exception &) {
            }
        }
        std::swap(previous, here);

        name.replace(u'|', u'_');
        if (!trackPoints)
            DropCountingNumber(name, count + leftOut, prefixesMatch);

        TPointRead point{p, qint32(qMin<qsizetype>(tagEnd - p, INT32_MAX)), 0};
        if (routePoints && count >= 2 &&
            FindWithin(lower, QLatin1String("<trp:viapoint"), p, examinedEnd) >= 0)
            point.type = 2;
        read.push_back(point);
        if (!trackPoints) {
            names.push_back(name);
            notes.push_back(note);
        }
        // Points read into scratch lists leave the open document as it is.
        if (FormIndex)
            s.DataGewijzigd = 1;
        pos = trackPoints ? p + 1 : rest;
    }

    const QList<int> kept = stopped ? AllGpxPoints(read) : KeptGpxPoints(s, ui_, read, trackPoints, distance);
    pointsInFile += int(read.size());
    pointsKept += int(kept.size());
    for (const int i : std::as_const(kept)) {
        const QString &name = trackPoints ? unnamed : names[i];
        AddGpxPoint(text, read[i], name, L1, L2);
        if (FormIndex)
            FormIndex->ListViewNotes.Add().Caption = trackPoints ? QString() : notes[i];
    }
    if (FormIndex)
        FormIndex->MemoFileInfo.Text = routePoints ? DecodeGpxEntities(routeDescription, false) : QString();
    return !stopped;
}

bool ImportGPXHD(const QString &OudBestand, const QString &NieuwBestand)
{
    QString raw;
    try {
        raw = QString::fromUtf8(ReadGpxText(OudBestand));
    } catch (const FileError &) {
        return false;
    }
    const QString text = NormaliseGpxText(raw);
    raw.clear();
    const QString lower = LowerSameLength(text);

    // An element's start: the tag name followed by a blank, ">" or "/".
    auto elementAt = [&](QLatin1String open, qsizetype from) {
        for (qsizetype at = lower.indexOf(open, from); at >= 0; at = lower.indexOf(open, at + 1)) {
            const qsizetype after = at + open.size();
            if (after >= lower.size() || lower[after] == u' ' || lower[after] == u'>' || lower[after] == u'/')
                return at;
        }
        return qsizetype(-1);
    };
    // Where the element that starts at `at` ends: after its closing tag, or
    // after "/>" when it closes itself; after its start tag when it has no end.
    auto elementEnd = [&](qsizetype at, QLatin1String close) {
        const qsizetype gt = lower.indexOf(u'>', at);
        if (gt < 0)
            return lower.size();
        if (lower[gt - 1] == u'/')
            return gt + 1;
        const qsizetype closing = lower.indexOf(close, gt);
        return closing < 0 ? gt + 1 : closing + close.size();
    };

    const qsizetype wpt = lower.indexOf(QLatin1String("<wpt"));
    const qsizetype headerEnd = wpt >= 0 ? wpt : lower.indexOf(QLatin1String("<rte"));
    if (headerEnd < 0)
        return false;

    // The body without its waypoints and tracks.
    const struct
    {
        QLatin1String open, close;
        bool drop;
    } removed[] = {{QLatin1String("<wpt"), QLatin1String("</wpt>"), wpt >= 0},
                   {QLatin1String("<trk"), QLatin1String("</trk>"), true}};
    QList<std::pair<qsizetype, qsizetype>> gaps;
    for (const auto &element : removed) {
        if (!element.drop)
            continue;
        for (qsizetype at = elementAt(element.open, headerEnd); at >= 0;) {
            const qsizetype to = elementEnd(at, element.close);
            gaps += {at, to};
            at = elementAt(element.open, to);
        }
    }
    std::sort(gaps.begin(), gaps.end());
    QString body;
    body.reserve(text.size() - headerEnd);
    qsizetype from = headerEnd;
    for (const auto &[at, to] : std::as_const(gaps)) {
        if (at > from)
            body += QStringView(text).mid(from, at - from);
        from = qMax(from, to);
    }
    body += QStringView(text).mid(from);
    const QString bodyLower = LowerSameLength(body);

    QString points;
    for (qsizetype at = bodyLower.indexOf(QLatin1String("<rtept")); at >= 0;) {
        const qsizetype gt = bodyLower.indexOf(u'>', at);
        qsizetype to;
        if (gt < 0)
            to = body.size();
        else if (bodyLower[gt - 1] == u'/')
            to = gt + 1;
        else {
            const qsizetype closing = bodyLower.indexOf(QLatin1String("</rtept>"), gt);
            to = closing < 0 ? body.size() : closing + 8;
        }
        points += QStringView(body).mid(at, to - at);
        points += QLatin1String("\r\n");
        at = bodyLower.indexOf(QLatin1String("<rtept"), to);
    }

    const QString result =
        text.left(headerEnd) + QStringLiteral("<rte>\r\n<name>") +
        EscapeGpxText(GetText(QStringLiteral("Strings"), QStringLiteral("S8"), QStringLiteral("New File"))) +
        QStringLiteral("</name>\r\n") + points + QStringLiteral("</rte></gpx>");
    return SaveFileInProperFormat(NieuwBestand, result, 1, platform::NewFile::Document);
}
