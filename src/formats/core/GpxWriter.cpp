/*
 * Turns a document into GPX text and puts it in a file along one of two paths. A new file is
 * streamed into a GpxOut and takes effect with its finish(); a part of a larger GPX text is
 * spliced into MemoGpxContent.Text, and that text goes through WriteGpxFile. Both paths share
 * FormVexaState: GPXTracks holds the road geometry, PerTab a copy for each tab. The geometry has
 * to be fetched before a route or track element is made. The route has to be created or named
 * before the track, because the track takes its name from elements_.RememRouteNaam.
 */
#include "GpxWriter.h"

#include "GpxOut.h"
#include "GpxText.h"
#include "ImportDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Coordinates.h"
#include "Extra.h"
#include "Settings.h"
#include "TextFiles.h"
#include "UtcClock.h"

#include <functional>
#include <utility>

namespace {

const QLatin1String kWriterCrLf("\r\n");
const QString kOptions = QStringLiteral("Options");

int Option(const char *key, int defaultValue)
{
    return GetMyProfileInt(kOptions, QLatin1String(key), defaultValue);
}

// Disables the main window while a writer works and enables it again on
// every way out, unless the writer leaves it to its caller.
class WindowOff
{
public:
    explicit WindowOff(Services &services) : services_(services)
    {
        services_.MainWindow->EnableEnvironment(false, false);
    }
    ~WindowOff()
    {
        if (!keepOff_) {
            // The destructor also runs while an exception is passing through, and a second one
            // leaving it would end the program, so a failure to enable the window is swallowed.
            try {
                services_.MainWindow->EnableEnvironment(true, false);
            } catch (...) {
            }
        }
    }
    void keepOff() { keepOff_ = true; }
    // A copy would enable the window when it is destroyed, while the writer is still working.
    WindowOff(const WindowOff &) = delete;
    WindowOff &operator=(const WindowOff &) = delete;

private:
    Services &services_;
    bool keepOff_ = false;
};

QString WithoutTrailingCrLf(QString text)
{
    // Only whole CR LF pairs are cut: "a\r\n\r\n" becomes "a", but "a\n" stays as it is.
    while (text.endsWith(kWriterCrLf))
        text.chop(2);
    return text;
}

// Where a new element goes when its text has no place for it: before the
// tag, or at the end of the text.
qsizetype EndOr(qsizetype at, const QString &text)
{
    return at < 0 ? text.size() : at;
}

// The name of the container that starts at `at`: the text after the first
// "<name>" from there up to the next "</name>", without line breaks, trimmed.
QString ContainerName(const QString &text, const QString &lower, qsizetype at)
{
    // Positions found in `lower` are used to cut `text`, so both must have the same length. In
    // "<rte><name>A</name>" with `at` 0, nameAt is 5 and endAt is 12, which gives 12 - 5 - 6 = 1
    // character from position 11.
    const qsizetype nameAt = lower.indexOf(QLatin1String("<name>"), at);
    if (nameAt < 0)
        return QString();
    const qsizetype endAt = lower.indexOf(QLatin1String("</name>"), nameAt + 6);
    if (endAt < 0)
        return QString();
    QString name = text.mid(nameAt + 6, endAt - nameAt - 6);
    name.remove(u'\r');
    name.remove(u'\n');
    return name.trimmed();
}

// The stored text with the first container whose name matches replaced by
// the element; -1 in `found` when none matches.
QString ReplaceContainer(const QString &text, QLatin1String open, QLatin1String close, const QString &element,
                         const std::function<bool(const QString &)> &matches, bool &found)
{
    // Searching the lower-case copy finds the tags in any case, while the result is cut from the
    // original text and keeps its spelling.
    const QString lower = LowerSameLength(text);
    found = false;
    // The search goes on just behind the tag it rejected, so each container is tried in the order
    // of the text and only the first match is replaced.
    for (qsizetype at = lower.indexOf(open); at >= 0; at = lower.indexOf(open, at + open.size())) {
        if (!matches(ContainerName(text, lower, at)))
            continue;
        found = true;
        qsizetype rest = lower.indexOf(close, at);
        if (rest >= 0)
            rest += close.size();
        else // a container that is not closed runs to the end of the GPX text
            rest = EndOr(lower.indexOf(QLatin1String("</gpx>"), at), text);
        return text.left(at) + element + text.mid(rest);
    }
    return text;
}

bool DeclaresWindows1252(QStringView encoding)
{
    // The whole value has to match. An empty value, which stands for a text that declares no
    // encoding, matches neither this test nor the Latin-1 one, so such a text ends up as UTF-8.
    return encoding.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0 ||
           encoding.compare(QLatin1String("cp1252"), Qt::CaseInsensitive) == 0;
}

bool DeclaresLatin1(QStringView encoding)
{
    for (const char *name : {"iso-8859-1", "iso8859-1", "latin1", "latin-1"})
        if (encoding.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The two encodings give the same byte except for 0x80 to 0x9F, where Latin-1 has control
// characters and Windows-1252 mostly printable ones. So "é" (0xE9) passes, while U+0085 and the
// euro sign (U+20AC) do not.
bool FitsLatin1AsWindows1252(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return false;
    return true;
}

// A stored text with a part written into it, made complete: the root
// declares the prefixes of Garmin's extensions that the part uses (another
// program's GPX 1.1 file may lack them), and a text cut off before its end
// gets its end tag.
QString CompletedGpxText(QString text)
{
    QString lower = LowerSameLength(text);
    const qsizetype root = GpxRootStart(lower);
    const qsizetype rootEnd = root < 0 ? -1 : lower.indexOf(u'>', root);
    // False both without a root (both values are -1) and when the root tag has no ">", so nothing
    // is inserted at a place that does not exist.
    if (rootEnd > root) {
        QString declarations;
        const QStringView rootTag = QStringView(lower).mid(root, rootEnd - root);
        // A prefix counts as used when a tag anywhere in the text starts with it, but as declared
        // only when the root tag itself has its xmlns attribute.
        for (const auto &[prefix, path] :
             {std::pair{"gpxx", "GpxExtensions/v3"}, std::pair{"trp", "TripExtensions/v1"}})
            if (lower.contains(QLatin1String("<") + QLatin1String(prefix) + u':') &&
                !rootTag.contains(QLatin1String(" xmlns:") + QLatin1String(prefix) + u'='))
                declarations += QLatin1String(" xmlns:") + QLatin1String(prefix) +
                                QLatin1String("=\"http://www.garmin.com/xmlschemas/") + QLatin1String(path) +
                                u'"';
        // In a self-closing root the attributes have to go before the slash: in "<gpx />" the ">"
        // is at 6 and the slash at 5, so they are inserted at 5.
        const qsizetype at = rootEnd > root && text[rootEnd - 1] == u'/' ? rootEnd - 1 : rootEnd;
        text.insert(at, declarations);
        if (!declarations.isEmpty())
            lower = LowerSameLength(text);
    }
    // A text in which no root was found is returned without an end tag, since there is nothing to
    // close.
    if (root >= 0 && !lower.contains(QLatin1String("</gpx>")))
        text += kWriterCrLf + QLatin1String("</gpx>");
    return text;
}

} // namespace

// Cleans the text first, then finds the encoding in the XML declaration, and only then picks the
// bytes to write. The order matters because the search works on positions in the cleaned text.
bool WriteGpxFile(const QString &Naam, const QString &text, int mode)
{
    QString clean = text;
    if (!UTF8PreAmbule.isEmpty())
        clean.remove(UTF8PreAmbule);
    // A mark left at the front would hide the "<?xml" that is looked for below, and the declared
    // encoding would be missed.
    while (clean.startsWith(QChar(0xFEFF)))
        clean.remove(0, 1);
    clean = WithoutForbiddenXmlCharacters(clean);

    // The encoding the declaration names: its value's place in the text.
    qsizetype valueAt = -1, valueLength = 0;
    if (clean.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = clean.indexOf(QLatin1String("?>"));
        // The search starts behind the 5 characters of "<?xml"; a hit after the "?>" belongs to
        // the document and is ignored below.
        const qsizetype key = end < 0 ? -1 : clean.indexOf(QLatin1String("encoding"), 5);
        if (key >= 0 && key < end) {
            qsizetype p = key + 8;
            while (p < end && clean[p].isSpace())
                ++p;
            if (p < end && clean[p] == u'=') {
                ++p;
                while (p < end && clean[p].isSpace())
                    ++p;
                if (p < end && (clean[p] == u'"' || clean[p] == u'\'')) {
                    // The value ends at the same kind of quote that opened it. In <?xml
                    // version="1.0" encoding="UTF-8"?> the key is at 20, the opening quote at 29
                    // and the closing one at 35, so valueAt is 30 and valueLength 5.
                    const qsizetype close = clean.indexOf(clean[p], p + 1);
                    if (close > p && close < end) {
                        valueAt = p + 1;
                        valueLength = close - p - 1;
                    }
                }
            }
        }
    }
    // This view points into `clean`, so `clean` may not change before the last use of `encoding`.
    const QStringView encoding = valueAt < 0 ? QStringView() : QStringView(clean).mid(valueAt, valueLength);
    if (mode == 0) {
        // A text that passes neither test falls through to UTF-8, for example one that declares
        // ISO-8859-1 but holds a euro sign.
        if ((DeclaresWindows1252(encoding) && !isStringUTF8(clean)) ||
            (DeclaresLatin1(encoding) && FitsLatin1AsWindows1252(clean)))
            return SaveFileInProperFormat(Naam, clean, 2, platform::NewFile::Document);
    }
    // The bytes will be UTF-8, so another declared name would make readers decode them wrongly. A
    // declaration without an encoding can stay, since UTF-8 is what XML assumes then.
    if (valueAt >= 0 && encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
        clean.replace(valueAt, valueLength, QStringLiteral("UTF-8"));
    return SaveFileInProperFormat(Naam, clean, 1, platform::NewFile::Document);
}

QString GpxDeclaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

QString GpxRoot10(const QString &creator)
{
    return QLatin1String("<gpx version=\"1.0\" creator=\"") + creator +
           QLatin1String("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                         " xmlns=\"http://www.topografix.com/GPX/1/0\""
                         " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0"
                         " http://www.topografix.com/GPX/1/0/gpx.xsd\">");
}

// Builds the tag from two tables: the first fills xsi:schemaLocation, the second the xmlns
// declarations. An extension may be in the first without a prefix in the second, as
// ActivityExtension is.
QString GpxRoot11(const QString &creator)
{
    // Garmin's extensions: namespace path, schema file, and whether the file
    // lies on the second schema host.
    struct Extension
    {
        // The schema file has its own column because its name cannot be derived from the path:
        // "AdventuresExtensions/v1" goes with "AdventuresExtensionv1.xsd".
        const char *path, *schema;
        bool secondHost;
    };
    static const Extension extensions[] = {
        {"WaypointExtension/v1", "WaypointExtensionv1.xsd", true},
        {"TrackPointExtension/v1", "TrackPointExtensionv1.xsd", false},
        {"GpxExtensions/v3", "GpxExtensionsv3.xsd", true},
        {"ActivityExtension/v1", "ActivityExtensionv1.xsd", true},
        {"AdventuresExtensions/v1", "AdventuresExtensionv1.xsd", true},
        {"PressureExtension/v1", "PressureExtensionv1.xsd", false},
        {"TripExtensions/v1", "TripExtensionsv1.xsd", false},
        {"TripMetaDataExtensions/v1", "TripMetaDataExtensionsv1.xsd", false},
        {"ViaPointTransportationModeExtensions/v1", "ViaPointTransportationModeExtensionsv1.xsd", false},
        {"CreationTimeExtension/v1", "CreationTimeExtensionsv1.xsd", false},
        {"AccelerationExtension/v1", "AccelerationExtensionv1.xsd", false},
        {"PowerExtension/v1", "PowerExtensionv1.xsd", false},
        {"VideoExtension/v1", "VideoExtensionv1.xsd", false},
    };
    // Two prefixes may stand for one namespace, as gpxtrx and gpxx do here. An element written
    // with a prefix that is not declared would make the file invalid for namespace-aware readers.
    static const char *const prefixes[][2] = {
        {"wptx1", "WaypointExtension/v1"},
        {"gpxtrx", "GpxExtensions/v3"},
        {"gpxtpx", "TrackPointExtension/v1"},
        {"gpxx", "GpxExtensions/v3"},
        {"trp", "TripExtensions/v1"},
        {"adv", "AdventuresExtensions/v1"},
        {"prs", "PressureExtension/v1"},
        {"tmd", "TripMetaDataExtensions/v1"},
        {"vptm", "ViaPointTransportationModeExtensions/v1"},
        {"ctx", "CreationTimeExtension/v1"},
        {"gpxacc", "AccelerationExtension/v1"},
        {"gpxpx", "PowerExtension/v1"},
        {"vidx1", "VideoExtension/v1"},
    };
    const QLatin1String garmin("http://www.garmin.com/xmlschemas/");
    QString root = QLatin1String("<gpx version=\"1.1\" creator=\"") + creator +
                   QLatin1String("\" xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
                                 " http://www.topografix.com/GPX/1/1/gpx.xsd");
    // xsi:schemaLocation is a list of pairs, namespace then schema file, separated by spaces. Each
    // round therefore adds a space, the namespace, a space and the file.
    for (const Extension &e : extensions) {
        root += u' ' + garmin + QLatin1String(e.path) + u' ';
        root += e.secondHost ? QLatin1String("http://www8.garmin.com/xmlschemas/") : garmin;
        root += QLatin1String(e.schema);
    }
    root += QLatin1String("\" xmlns=\"http://www.topografix.com/GPX/1/1\""
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    for (const auto &prefix : prefixes)
        root += QLatin1String(" xmlns:") + QLatin1String(prefix[0]) + QLatin1String("=\"") + garmin +
                QLatin1String(prefix[1]) + u'"';
    root += u'>';
    return root;
}

// The writer keeps references, so both objects have to outlive it. elements_ works on the same
// FormVexa, which is how geometry fetched here is in place when a route element is created.
GpxWriter::GpxWriter(FormVexaState &FormVexa, Services &services)
    : FormVexa_(FormVexa), services_(services), elements_(FormVexa)
{
}

// The document's author comes first; the current creator fills in only for a new file and only
// when the options allow it. Otherwise the attribute stays empty.
QString GpxWriter::Creator(const TFormMaps &doc, const GpxWriteOptions &options, bool NieuwBestand) const
{
    QString creator = doc.Auteur.Caption;
    if (creator.isEmpty() && NieuwBestand && options.creatorOnNewFile)
        creator = FormVexa_.CurrentCreator.Caption;
    return BijzondereTekensTerugZetten(creator);
}

bool GpxWriter::FetchTracks(TFormMaps &doc, bool force)
{
    FormVexaState &s = FormVexa_;
    // Cleared first, because a cancel left from an earlier fetch would make this one look
    // cancelled at the end.
    s.CancelCreatingTracks = 0;
    s.GPXTracks = services_.MapPage->getMyTracks(doc.ListView1, force);
    // The arrays have to reach this tab before it is used as an index, and before the reference is
    // taken, since growing may move the entries.
    s.growPerTabArrays(doc.Tag);
    TTabEntries &entries = s.PerTab[doc.Tag];
    entries.myGPXTracks = s.GPXTracks;
    entries.myElevationWaypoints = s.ElevationWaypoints;
    entries.myElevationTracks = s.ElevationTracks;
    // The results are stored in the tab before this test, so a cancelled fetch also leaves its
    // geometry, whatever there is of it, in the entries.
    return s.CancelCreatingTracks != 1;
}

bool GpxWriter::FetchTracksWhenMissing(TFormMaps &doc, bool force)
{
    // Both have to be there: a geometry without elevation waypoints is fetched again. When nothing
    // is fetched the tab's entries are not touched, so a caller that needs them has to fill them
    // itself.
    if (!FormVexa_.GPXTracks.trimmed().isEmpty() && !FormVexa_.ElevationWaypoints.isEmpty())
        return true;
    return FetchTracks(doc, force);
}

void GpxWriter::TrackElement(GpxOut &out, const GpxWriteOptions &options, const QString &routeName)
{
    const FormVexaState &s = FormVexa_;
    // CopyModeGarmin counts only for a device copy; a save to disk writes the track whenever there
    // is a geometry.
    if (s.GPXTracks.trimmed().isEmpty() || (options.copyingToDevice && Option("CopyModeGarmin", 1) != 1))
        return;
    // The leading CR LF belongs to the element: WritePartBack cuts off exactly these two
    // characters. The "T-" is one of the names Replace_GPX_TRK looks for, so a later save replaces
    // this track and does not add a second one.
    out << kWriterCrLf << "<trk>" << kWriterCrLf << "<name>T-" << routeName << "</name>" << kWriterCrLf
        << "<trkseg>" << services_.Formats->ConvertTracks(false) << kWriterCrLf << "</trkseg>" << kWriterCrLf
        << "</trk>";
}

QString GpxWriter::TrackElement(const GpxWriteOptions &options, const QString &routeName)
{
    GpxOut out;
    TrackElement(out, options, routeName);
    return out.text();
}

// MemoGpxContent.Text is changed before the file is written and keeps the change when writing
// fails. An empty `track` leaves the tracks in the stored text as they are.
bool GpxWriter::WritePartBack(TFormMaps &doc, const QString &Naam, const QString &track,
                              const QString &routeName)
{
    if (!track.isEmpty())
        doc.MemoGpxContent.Text = Replace_GPX_TRK(doc, track.mid(2), routeName);
    doc.MemoGpxContent.Text = CompletedGpxText(WithoutTrailingCrLf(doc.MemoGpxContent.Text));
    return WriteGpxFile(Naam, doc.MemoGpxContent.Text, 0);
}

bool GpxWriter::WritesPartBack(const TFormMaps &doc, const GpxWriteOptions &options)
{
    return !options.copyingToDevice && !options.justTrack && GpxElements::IsPart(doc);
}

// `rte` has to be created for this document before the call, because RememRouteNaam is read here
// to find the old route. The route goes in before the track, so both replacements build on the
// same stored text.
bool GpxWriter::WritePartBackWithRoute(TFormMaps &doc, const GpxWriteOptions &options, const QString &Naam,
                                       const QString &rte)
{
    const QString routeName = elements_.RememRouteNaam;
    doc.MemoGpxContent.Text = Replace_GPX_RTE(doc, rte, routeName);
    return WritePartBack(doc, Naam, TrackElement(options, routeName), routeName);
}

bool GpxWriter::FinishDocument(GpxOut &out, const GpxWriteOptions &options, const QString &Naam,
                               bool waypointsOnly)
{
    // With justTrack no route was created or named, so RememRouteNaam may belong to another
    // document and the name comes from the file name.
    const QString routeName = options.justTrack ? GpxRouteName(Naam) : elements_.RememRouteNaam;
    if (!waypointsOnly)
        TrackElement(out, options, routeName);
    out << kWriterCrLf << "</gpx>";
    return out.finish();
}

bool GpxWriter::SaveGPX(TFormMaps &document, const GpxWriteOptions &options, const QString &Naam,
                        bool NieuwBestand, bool IgnoreTracks)
{
    FormVexaState &s = FormVexa_;
    TFormMaps *doc = &document;
    WindowOff window(services_);

    // The version.
    const bool converterInput = options.converterInput;
    bool newFormat = false;
    // Converter input skips this block and the question below, so it stays GPX 1.0. For the rest
    // the first rule that holds wins: GPXNewFormatOnly beats GPXOldFormatOnly, which is looked at
    // only for a copy to a new Garmin device and does not stop forceNewFormat.
    if (!converterInput) {
        if (Option("GPXNewFormatOnly", 0) == 1)
            newFormat = true;
        else if (options.copyingToDevice && services_.Navigator->CurrentGarminMode() == 1 &&
                 services_.Navigator->IsGarminNewDevice(options.garminDevice) &&
                 Option("GPXOldFormatOnly", 0) == 0)
            newFormat = true;
        else if (options.forceNewFormat)
            newFormat = true;
    }
    if (doc->MemoGpxContent.Tag == 1)
        IgnoreTracks = true;
    if (newFormat)
        return SaveGPX_New(document, options, Naam, NieuwBestand, IgnoreTracks);

    // Once per document the user may choose; a part of a larger GPX file
    // keeps the version of its file. The question proposes the version the
    // document's file has (the setting's choice for a new file), and its
    // answer holds for the document's later saves.
    if (!converterInput && !options.versionSettled) {
        StateLabel &settled = doc->lblGPXFormat;
        // Tag 0 means not decided yet, 1 decided. The caption holds the decision: "1.1", or empty
        // for GPX 1.0, which is also the result when no question is asked.
        if (settled.Tag == 0) {
            settled.Caption.clear();
            if (Option("GpxFormatAsk", 1) == 1 && doc->MemoGpxContent.Text.isEmpty()) {
                // The answer comes back through the settings, so the old one is reset first; still
                // 0 after the dialog means cancelled.
                WriteMyProfileString(kOptions, QStringLiteral("GpxFormatSelected"), QStringLiteral("0"));
                const int layout = doc->lblFileLayout.Tag;
                AskGpxFormat(layout == TFormMaps::kGpx11Layout ||
                             (layout != TFormMaps::kGpx10Layout && Option("GpxFormatSelectedNew", 0) != 0));
                // This way out leaves settled.Tag at 0, so the next save asks again.
                if (Option("GpxFormatSelected", 0) == 0) {
                    s.GPX_Opgeslagen = 0;
                    window.keepOff();
                    return false;
                }
                if (Option("GpxFormatSelectedNew", 0) == 1)
                    settled.Caption = QStringLiteral("1.1");
            }
            settled.Tag = 1;
        }
        if (settled.Caption == u"1.1")
            return SaveGPX_New(document, options, Naam, NieuwBestand, IgnoreTracks);
    }

    // Fetched before the GpxOut is made, so a cancel ends the save before any output exists.
    if (!IgnoreTracks && !FetchTracksWhenMissing(*doc, options.justTrack))
        return false;

    // A part goes back into the GPX text it came from.
    if (WritesPartBack(*doc, options))
        return WritePartBackWithRoute(*doc, options, Naam, elements_.Create_GPX_RTE(*doc, options, Naam, false));

    GpxOut out(Naam);
    out << GpxDeclaration() << kWriterCrLf << GpxRoot10(Creator(*doc, options, NieuwBestand)) << kWriterCrLf
        << "<time>" << GpxTimeStamp() << "</time>";
    bool waypointsOnly = false;
    if (!options.justTrack) {
        // With justTrack this whole block is skipped and FinishDocument adds the only content, the
        // track. A device copy of a document with Tag 1 gets its waypoints and neither route nor
        // track.
        if (options.copyingToDevice && doc->MemoGpxContent.Tag == 1) {
            out << kWriterCrLf << "  ";
            elements_.Create_GPX_WPT(out, doc->ListView1, doc->ListViewNotes, options);
            waypointsOnly = true;
        } else {
            if (doc->MemoGpxContent.Tag == 0 && Option("UseGarminWPT", 0) == 1) {
                out << kWriterCrLf << "  ";
                elements_.Create_GPX_WPT(out, doc->ListView1, doc->ListViewNotes, options);
            }
            if (!options.copyingToDevice || Option("CopyModeGarminWP", 1) == 1) {
                out << kWriterCrLf;
                elements_.Create_GPX_RTE(out, *doc, options, Naam, false);
            } else {
                // No route is written here, but the track still needs its name; without this call
                // it would get the one left from an earlier route.
                elements_.NameRoute(*doc, Naam);
            }
        }
    }
    return FinishDocument(out, options, Naam, waypointsOnly);
}

bool GpxWriter::SaveGPX_New(TFormMaps &document, const GpxWriteOptions &options, const QString &Naam,
                            bool NieuwBestand, bool IgnoreTracks)
{
    FormVexaState &s = FormVexa_;
    TFormMaps *doc = &document;
    WindowOff window(services_);
    // Tested again although SaveGPX does the same, because this method is public and can be called
    // directly.
    if (doc->MemoGpxContent.Tag == 1)
        IgnoreTracks = true;
    if (!IgnoreTracks && !FetchTracksWhenMissing(*doc, options.justTrack))
        return false;

    // The waypoints alone go to a device that gets no route; otherwise the
    // route follows any waypoints.
    const bool routeBranch = !options.justTrack && !(options.copyingToDevice && doc->MemoGpxContent.Tag == 1);
    const bool waypointsOnly = !options.justTrack && !routeBranch;
    const bool waypoints = routeBranch && doc->MemoGpxContent.Tag == 0 && Option("UseGarminWPT", 0) == 1;
    // The shaping points need the geometry even when no track is written:
    // fetched for this write only.
    bool temporary = false;
    if (routeBranch) {
        s.growPerTabArrays(doc->Tag);
        // The tab's own entry decides, not the shared GPXTracks, which may hold the geometry of
        // another tab.
        temporary = s.PerTab[doc->Tag].myGPXTracks.isEmpty();
        if (temporary && !FetchTracks(*doc, true))
            return false;
    }
    // Emptying GPXTracks also makes the next FetchTracksWhenMissing fetch again. The elevation
    // data stays.
    const auto dropTemporary = [&] {
        if (temporary) {
            s.GPXTracks.clear();
            s.PerTab[doc->Tag].myGPXTracks.clear();
        }
    };
    if (routeBranch && WritesPartBack(*doc, options)) {
        const QString rte = elements_.Create_GPX_RTE(*doc, options, Naam, true);
        // Has to come after the route was created, which needs the geometry, and before the
        // write-back, where TrackElement would otherwise turn the temporary geometry into a track.
        dropTemporary();
        return WritePartBackWithRoute(*doc, options, Naam, rte);
    }

    const bool route = routeBranch && (!options.copyingToDevice || Option("CopyModeGarminWP", 1) == 1);
    GpxOut out(Naam);
    out << GpxDeclaration() << kWriterCrLf << GpxRoot11(Creator(*doc, options, NieuwBestand)) << kWriterCrLf
        << "  <metadata>"
        << kWriterCrLf << "    <time>" << GpxTimeStamp() << "</time>" << kWriterCrLf << "  </metadata>";
    // The line break after the metadata goes when nothing follows it.
    if (!routeBranch || waypoints || route)
        out << kWriterCrLf;
    if (waypointsOnly || waypoints) {
        out << "  ";
        elements_.Create_GPX_WPT(out, doc->ListView1, doc->ListViewNotes, options);
    }
    if (route)
        elements_.Create_GPX_RTE(out, *doc, options, Naam, true);
    else if (routeBranch)
        elements_.NameRoute(*doc, Naam);
    // The same order as above: the route is done, and FinishDocument finds no geometry to write as
    // a track.
    dropTemporary();
    return FinishDocument(out, options, Naam, waypointsOnly);
}

QString GpxWriter::Replace_GPX_RTE(const TFormMaps &doc, const QString &rte, const QString &RouteNaam)
{
    const QString stored = doc.MemoGpxContent.Text;
    bool found = false;
    // The name has to match exactly, case included, apart from line breaks and outer blanks, which
    // ContainerName removes.
    const QString replaced = ReplaceContainer(
        stored, QLatin1String("<rte>"), QLatin1String("</rte>"), rte,
        [&](const QString &name) { return name == RouteNaam; }, found);
    if (found)
        return replaced;
    const QString text = WithoutTrailingCrLf(stored);
    // GPX wants routes before tracks. In "<gpx><trk>...</trk></gpx>" `at` is 5, so the route goes
    // between "<gpx>" and "<trk>". Without a track it goes before the end tag, and without that at
    // the end of the text.
    qsizetype at = text.indexOf(QLatin1String("<trk>"));
    if (at < 0)
        at = EndOr(text.indexOf(QLatin1String("</gpx>")), text);
    return text.left(at) + rte + kWriterCrLf + text.mid(at);
}

QString GpxWriter::Replace_GPX_TRK(const TFormMaps &doc, const QString &trk, const QString &RouteNaam)
{
    const QString stored = doc.MemoGpxContent.Text;
    bool found = false;
    // For the route "Alps" both "Alps" and "T-Alps" match, so a track that was stored without the
    // prefix is replaced too.
    const QString replaced = ReplaceContainer(
        stored, QLatin1String("<trk>"), QLatin1String("</trk>"), trk,
        [&](const QString &name) { return name == RouteNaam || name == QLatin1String("T-") + RouteNaam; },
        found);
    if (found)
        return replaced;
    const QString text = WithoutTrailingCrLf(stored);
    const qsizetype at = EndOr(text.indexOf(QLatin1String("</gpx>")), text);
    return text.left(at) + trk + kWriterCrLf + text.mid(at);
}

// Replaces one stretch of the stored text, from the first waypoint to the end of the last, by the
// newly made waypoints. Anything else between those two places goes with it; the text before and
// after stays.
bool GpxWriter::SaveGPX_WPT(TFormMaps &document, const GpxWriteOptions &options, const QString &Naam)
{
    TFormMaps *doc = &document;
    WindowOff window(services_);
    const QString stored = doc->MemoGpxContent.Text;
    const QString lower = LowerSameLength(stored);
    qsizetype headEnd = lower.indexOf(QLatin1String("<wpt "));
    // The tail starts after the end of the last waypoint, which the reader
    // also takes in the self-closing form "<wpt .../>".
    qsizetype tailStart = lower.lastIndexOf(QLatin1String("</wpt>"));
    // Moves from the start of the last "</wpt>" to behind its 6 characters.
    if (tailStart >= 0)
        tailStart += 6;
    if (const qsizetype last = lower.lastIndexOf(QLatin1String("<wpt ")); last >= 0) {
        const qsizetype gt = lower.indexOf(u'>', last);
        // When the last waypoint closes itself, an earlier "</wpt>" would end the stretch too soon
        // and leave that waypoint behind as a duplicate. The larger position wins.
        if (gt > last && lower[gt - 1] == u'/')
            tailStart = qMax(tailStart, gt + 1);
    }
    // The second test also catches a first waypoint without any end, where tailStart is still -1.
    if (headEnd < 0 || tailStart < headEnd) {
        // No waypoints yet: they go before the first route or track, or the end.
        qsizetype at = -1;
        for (const char *tag : {"<rte>", "<trk>", "</gpx>"}) {
            const qsizetype p = lower.indexOf(QLatin1String(tag));
            if (p >= 0 && (at < 0 || p < at))
                at = p;
        }
        // Equal positions make the stretch empty, so the waypoints are inserted and nothing is
        // removed.
        headEnd = tailStart = EndOr(at, stored);
    }
    QString text = stored.left(headEnd) + elements_.Create_GPX_WPT(doc->ListView1, doc->ListViewNotes, options) +
                   stored.mid(tailStart);
    // WriteGpxFile would remove the mark from the file only; here the text kept in the document
    // loses it too.
    if (!UTF8PreAmbule.isEmpty())
        text.remove(UTF8PreAmbule);
    doc->MemoGpxContent.Text = CompletedGpxText(WithoutTrailingCrLf(text));
    return WriteGpxFile(Naam, doc->MemoGpxContent.Text, 0);
}

// --- The small writers

bool GpxWriter::SaveGPX_TomTom(TFormMaps &document, const GpxWriteOptions &options, const QString &Naam,
                               bool NieuwBestand, bool UseTracks)
{
    FormVexaState &s = FormVexa_;
    TFormMaps *doc = &document;
    WindowOff window(services_);
    if (UseTracks) {
        if (!FetchTracksWhenMissing(*doc, false))
            return false;
        s.growPerTabArrays(doc->Tag);
        TTabEntries &entries = s.PerTab[doc->Tag];
        // Copied here because FetchTracksWhenMissing fills the entries only when it fetches. It
        // has to happen before ReduceTracksForTomTom, so the tab keeps the full geometry while
        // GPXTracks is thinned.
        entries.myGPXTracks = s.GPXTracks;
        entries.myElevationWaypoints = s.ElevationWaypoints;
        entries.myElevationTracks = s.ElevationTracks;
    }
    GpxOut out(Naam);
    out << GpxDeclaration() << kWriterCrLf << GpxRoot10(Creator(*doc, options, NieuwBestand)) << kWriterCrLf
        << "<time>" << GpxTimeStamp() << "</time>";
    const QString routeName = GpxRouteName(Naam);
    if (UseTracks) {
        if (!s.GPXTracks.trimmed().isEmpty()) {
            ReduceTracksForTomTom();
            out << kWriterCrLf << "<trk>" << kWriterCrLf << "<name>" << routeName << "</name>" << kWriterCrLf
                << "<trkseg>" << services_.Formats->ConvertTracks(false) << kWriterCrLf << "</trkseg>"
                << kWriterCrLf << "</trk>";
        }
    } else {
        out << kWriterCrLf << "<rte>" << kWriterCrLf << "  <name>" << routeName << "</name>";
        const TListView &points = doc->ListView1;
        const int count = points.Count();
        for (int i = 0; i < count; ++i) {
            TGpxPoint point = GpxPointOfLine(points.Items(i).Caption);
            if (!point.valid)
                continue;
            // The number follows the line's place in the list, not the points written: of three
            // lines with an unusable second one, the others are numbered with i = 0 and i = 2.
            if (options.numbering > 0)
                point.name = NumberedGpxName(point.name, i, count);
            out << kWriterCrLf << "  <rtept lat=\"" << point.lat << "\" lon=\"" << point.lon << "\">" << kWriterCrLf
                << "    <name>" << point.name << "</name>" << kWriterCrLf << "  </rtept>";
        }
        out << kWriterCrLf << "</rte>";
    }
    out << kWriterCrLf << "</gpx>";
    return out.finish();
}

void GpxWriter::ReduceTracksForTomTom()
{
    constexpr int MaxAantalT = 4096;
    FormVexaState &s = FormVexa_;
    // `pieces` holds views into this string, so GPXTracks may not change until the result is
    // complete; that is why it is built apart and assigned last.
    const QString &track = s.GPXTracks;
    // The pieces between the separators ("_" counts as ","), two a pair:
    // "(lat" and " lon)".
    QList<QStringView> pieces;
    pieces.reserve(track.count(u',') + track.count(u'_') + 1);
    qsizetype from = 0;
    for (qsizetype i = 0; i < track.size(); ++i) {
        if (track[i] == u',' || track[i] == u'_') {
            pieces += QStringView(track).mid(from, i - from);
            from = i + 1;
        }
    }
    pieces += QStringView(track).mid(from);
    // "(1,2),(3,4)" splits into "(1", "2)", "(3" and "4)", which makes 2 points. An odd last piece
    // is left out by the division.
    const qsizetype count = pieces.size() / 2;
    if (count <= MaxAantalT)
        return;
    QString result;
    result.reserve(MaxAantalT * 32);
    bool any = false;
    for (const int i : GpxThinning(int(count), MaxAantalT)) {
        const QStringView lat = pieces[2 * i], lon = pieces[2 * i + 1];
        result += any ? QLatin1String(",(") : QLatin1String("(");
        // Cuts the bracket off the latitude, as `chopped` below does for the longitude; both are
        // written again here. The qMin keeps an empty piece from being cut beyond its length.
        result += lat.mid(qMin<qsizetype>(1, lat.size()));
        result += u',';
        result += lon.chopped(qMin<qsizetype>(1, lon.size()));
        result += u')';
        any = true;
    }
    s.GPXTracks = result;
}

bool GpxWriter::SaveGPX_TrackOnly(const QString &Naam, const QString &Inhoud)
{
    // One time stamp serves the file and every point, and every elevation is zero, since Inhoud
    // gives coordinates only.
    const QString T = GpxTimeStamp();
    GpxOut out(Naam);
    out << GpxDeclaration() << kWriterCrLf << GpxRoot10(QStringLiteral("Vexa")) << kWriterCrLf << "<time>" << T
        << "</time>";
    out << kWriterCrLf << "<trk>" << kWriterCrLf << "<name>T-" << GpxRouteName(Naam) << "</name>" << kWriterCrLf
        << "<trkseg>";
    // Each piece is split at its first comma, so "47.1,8.5|x|47.2,8.6" gives two track points; the
    // "x" has no comma and is skipped.
    for (const QStringView point : QStringView(Inhoud).split(u'|')) {
        const qsizetype comma = point.indexOf(u',');
        if (comma < 0)
            continue;
        const QString lat = point.first(comma).trimmed().toString();
        const QString lon = point.mid(comma + 1).trimmed().toString();
        if (!IsDecimalLatLon(lat, lon))
            continue;
        out << kWriterCrLf << "<trkpt lat=\"" << lat << "\" lon=\"" << lon << "\"><ele>0.000000</ele><time>" << T
            << "</time></trkpt>";
    }
    out << kWriterCrLf << "</trkseg>" << kWriterCrLf << "</trk>" << kWriterCrLf << "</gpx>";
    return out.finish();
}

bool GpxWriter::SaveFAVsInGPX(const QString &BestandsNaam)
{
    FormVexaState &s = FormVexa_;
    QStringList lines;
    try {
        // The list is read completely before any output, because the same file name is replaced by
        // the finish() at the end. Without a readable list nothing is written.
        lines = OpenFileForLines(BestandsNaam);
    } catch (const FileError &) {
        return false;
    }
    const QString T = GpxTimeStamp();
    GpxOut out(BestandsNaam);
    out << GpxDeclaration() << kWriterCrLf;
    if (Option("GPXNewFormatOnly", 0) == 1) {
        // The name stored for the current user comes first, then the current creator. Only GPX 1.1
        // gets it; the 1.0 root below has an empty creator.
        QString creator = GetMyProfileString(QStringLiteral("Names"), s.CurrentUser.Caption, QString());
        if (creator.isEmpty())
            creator = s.CurrentCreator.Caption;
        out << GpxRoot11(BijzondereTekensTerugZetten(creator)) << kWriterCrLf << "  <metadata>" << kWriterCrLf
            << "    <time>" << T << "</time>" << kWriterCrLf << "  </metadata>" << kWriterCrLf;
    } else {
        out << GpxRoot10(QString()) << kWriterCrLf << "<time>" << T << "</time>";
    }
    out << kWriterCrLf << "  ";
    for (const QString &line : std::as_const(lines)) {
        if (line.isEmpty() || line == QLatin1String("_____"))
            continue;
        // The fields are latitude, longitude, name and note. A line with fewer than three, or
        // without two decimal coordinates, gives no waypoint.
        const QList<QStringView> fields = QStringView(line).split(u'|');
        if (fields.size() < 3)
            continue;
        const QString lat = fields[0].trimmed().toString(), lon = fields[1].trimmed().toString();
        if (!IsDecimalLatLon(lat, lon))
            continue;
        const QString name = fields[2].toString();
        // The note counts only when another field follows it: "47.1|8.5|Home|Garage" has four
        // fields and gives no note, while the same line with a further "|" has five and gives
        // "Garage".
        const QString note = fields.size() > 4 ? fields[3].toString() : QString();
        out << "<wpt lat=\"" << lat << "\" lon=\"" << lon << "\">" << kWriterCrLf << "<name>"
            << BijzondereTekensTerugZetten(name) << "</name>";
        if (!note.isEmpty())
            out << kWriterCrLf << "<desc>" << GpxNoteText(note) << "</desc>";
        out << kWriterCrLf << "</wpt>" << kWriterCrLf;
    }
    out << kWriterCrLf << "</gpx>";
    return out.finish();
}
