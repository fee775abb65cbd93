/*
 * Writes a document's waypoints and route as a KML file, or as a KMZ archive built around such a
 * file, and on request hands the result to Google Earth. A write copies the list rows into lines_,
 * settles the file name, and then grows one text in a fixed order: header and styles, waypoints,
 * route, closing tags. The steps share members, so the order matters: the header step decides on
 * the POI icon that the placemarks name, and the waypoint step collects the coordinates that the
 * route step draws. The KMZ path runs the KML path on a staged file, packs that and copies the
 * archive to its target. The intercom path is the KML path with a flag that leaves out the
 * document name and the route.
 */
#include "KmlWriter.h"

#include "FormatFrame.h"
#include "GoogleEarth.h"
#include "TrackText.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Extra.h"
#include "Language.h"
#include "OsWrappers.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <limits>
#include <optional>

extern const char *const kBuiltInKmlStylesText; // KmlStyles.cpp, made from "styles.vxa"

namespace {

const QLatin1String kCrLf("\r\n");

// BijzondereTekensTerugZetten, which most names pass unchanged: only a text
// with one of the characters it changes (or the "+" of its "+amp;" step) is
// handed to it.
QString Encoded(const QString &text)
{
    // One character from the set is enough to hand over the whole text; a text without one comes
    // back as it is.
    for (const QChar c : text)
        if (c == u'&' || c == u'\'' || c == u'"' || c == u'<' || c == u'>' || c == u'+')
            return BijzondereTekensTerugZetten(text);
    return text;
}

int Option(const char *key, int defaultValue)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultValue);
}

// Nothing but a number may stand where the file expects one.
bool IsNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// The address of the public web map up to its point part.
QString WebMapAddress(int avoidHighways)
{
    // The ampersands stand plain here. AppendBegin and AppendWayPoints encode the text they build
    // from this address, so encoding it here as well would do it twice.
    return QLatin1String(kWebMapHost) + QLatin1String("/maps/?ie=UTF8") +
           (avoidHighways == 1 ? QLatin1String("&dirflg=h") : QLatin1String()) + QLatin1String("&t=h&hl=") +
           GetText("Main", "GMLang", "en");
}

QString ShowRouteText()
{
    return GetText("Form1", "SpeedButton11.Hint", "Show route");
}

// Gives plain HTML. KML carries it as the text of a description, so it has to pass through Encoded
// once before it is written.
QString Anchor(const QString &address, const QString &label, const QString &after)
{
    return QLatin1String("<a href=\"") + address + QLatin1String("\">") + label + QLatin1String("</a>") + after;
}

} // namespace

// Splits the built-in block into lines without their line ends, because AppendBegin puts a CR LF
// after each one. A text "a CR LF b CR LF" gives the two lines a and b: the empty piece after the
// last break is dropped, which keeps a blank line out of the file.
QStringList BuiltInKmlStyles()
{
    QStringList lines = QString::fromUtf8(kBuiltInKmlStylesText).split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

KmlWriter::KmlWriter(FormVexaState &FormVexa, Services &services) : FormVexa_(FormVexa), services_(services) {}

bool KmlWriter::IsPoiDocument() const
{
    return doc_ && IsDocumentOfPOI(*doc_);
}

QString KmlWriter::FileStem() const
{
    // Drops the last four characters, so "Route.kml" gives "Route". GEBestandKML must therefore be
    // set, with a three-letter extension, before the header or the route folder is made.
    QString name = QFileInfo(GEBestandKML).fileName();
    name.chop(4);
    return name;
}

void KmlWriter::KiesGEBestandKML()
{
    // The name comes from the caption of the document's tab, so doc_ must be set first. Without a
    // document or a matching tab, or when the cleaned caption is empty, "." or "..", the name is
    // "Route".
    const TPageControl &tabs = FormVexa_.PageControl1;
    const int index = doc_ ? tabs.IndexOfTab(doc_->Tag) : -1;
    QString caption = index >= 0 ? MakeValidFileName(tabs.Pages[index].Caption) : QString();
    if (caption.isEmpty() || caption == u"." || caption == u"..")
        caption = QStringLiteral("Route");
    // The folder is joined without a separator, so PadDocCaption must already end in one.
    GEBestandKML = PadDocCaption + caption + QStringLiteral(".kml");
}

void KmlWriter::KiesGEBestandKMZ()
{
    // The tab number keeps the archives of different tabs apart: tab 3 gives Route3.kmz, and no
    // document gives Route0.kmz.
    const int tab = doc_ ? doc_->Tag : 0;
    GEBestandKMZ = PadDocCaption + QStringLiteral("Route") + QString::number(tab) + QStringLiteral(".kmz");
}

// Returns whether the file was written. A null or empty document gets a message and false, before
// any name is chosen. An empty Naam lets the tab choose the file name; otherwise Naam is the full
// path, as when KMZFileMaken passes its staged file.
bool KmlWriter::KMLFileMaken(TFormMaps *doc, bool GoogleStarten, const QString &Naam)
{
    // Set before anything else, since the naming, description and placemark methods called below
    // read the document from doc_ and not from a parameter.
    doc_ = doc;
    if (GoogleStarten)
        TakeWriteFailure(); // what an earlier write said is not this one's reason
    std::optional<BusyScope> busy;
    if (Naam.isEmpty())
        busy.emplace(*services_.MainWindow);
    // This copes with a null document, so the right message can be picked before doc itself is
    // tested.
    const bool poi = IsPoiDocument();
    if (!doc || doc->ListView1.Count() == 0) {
        myMessageBox(
            poi ? GetText("Messages", "M12_", "You must have at least one POI in the list to be shown!")
                : GetText("Messages", "M12", "You must have at least one waypoint in the list to be shown!"),
            MsgBox::IconInformation);
        return false;
    }
    // The captions are copied once, and the steps below read the points from lines_. Row order is
    // route order: the first line is the start, the last one the destination.
    lines_.clear();
    for (int i = 0; i < doc->ListView1.Count(); ++i)
        lines_ += doc->ListView1.Items(i).Caption;
    if (Naam.isEmpty())
        KiesGEBestandKML();
    else
        GEBestandKML = Naam;
    // The option becomes the visibility of the route folder, which is 0 or 1; another value, such
    // as 2, counts as 1.
    int showRoute = Option("ShowRoute", 1);
    if (showRoute != 0 && showRoute != 1)
        showRoute = 1;
    // Cleared before AppendBegin, which sets it again only when an icon is found. A value left
    // over would make these placemarks name a style that this file does not define.
    UsePoiIco = 0;

    // One buffer for the whole text, large enough for the usual placemark
    // and a route line of at most 10,000 points.
    QString text;
    text.reserve(8192 + FormVexa_.KMLStyles.size() * 80 + lines_.size() * 800 +
                 qMin<qsizetype>(FormVexa_.GPXTracks.size(), 10000 * 28) + lines_.size() * 24);
    // AppendBegin comes first because it may set UsePoiIco and iconName_ for the placemarks.
    // AppendWayPoints comes before AppendRoute because it fills RouteBijhouden and may refresh
    // GPXTracks, and the route line is drawn from one of these. A POI document for Google Earth
    // gets no route, as its points form no path.
    AppendBegin(text, 1, GoogleStarten);
    {
        EnvironmentPause pause(services_);
        AppendWayPoints(text, 1, GoogleStarten);
        if (!(GoogleStarten && poi))
            AppendRoute(text, showRoute);
    }
    if (!UTF8PreAmbule.isEmpty())
        text.remove(UTF8PreAmbule);
    text += KMLEinde();
    // These three bytes are the UTF-8 byte-order mark. They go in front of the encoded bytes, so
    // the text itself is built without them.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += WithoutForbiddenXmlCharacters(text).toUtf8();
    // The UTF-16 text is let go before the write, so that only the encoded bytes are held during
    // it.
    text.clear();
    const bool written = WriteFormatFile(GEBestandKML, bytes);
    // The icon flag and the lines belong to one write only and are put back whether or not it
    // succeeded.
    UsePoiIco = 0;
    lines_.clear();
    // A file for Google Earth that was not written is told here, with the
    // writer's reason, as a failed Save is: no caller tells it.
    if (GoogleStarten) {
        if (written)
            RunGoogleEarth(GEBestandKML, FormVexa_.PlekGoogle.Caption);
        else
            ShowWriteFailure(GEBestandKML);
    }
    return written;
}

bool KmlWriter::KMZFileMaken(TFormMaps *doc, bool GoogleStarten, const QString &Naam)
{
    doc_ = doc;
    if (GoogleStarten)
        TakeWriteFailure(); // what an earlier write said is not this one's reason
    QString target = Naam;
    if (target.isEmpty()) {
        KiesGEBestandKMZ();
        target = GEBestandKMZ;
    }
    GEBestandKMZ = target;
    // The KML is staged where only this user can reach it, under the
    // archive's own name, so the document name inside is the archive's; the
    // archive is built there too and then written as any other file, so it
    // gets the mode every writer gives its kind of file.
    const QString folder = PrivateRunFolder();
    // "Trip.kmz" gives the stem "Trip". A target name of four characters or fewer leaves an empty
    // stem, and then nothing is built and the result is false.
    QString stem = QFileInfo(target).fileName();
    stem.chop(4);
    bool written = false;
    if (folder.isEmpty()) {
        NoteWriteFailure(QStringLiteral("No private work folder could be made in %1").arg(QDir::tempPath()));
    } else if (!stem.isEmpty()) {
        // With the stem "Trip" the staged files are Trip.kml and Trip.kml.kmz. The first name
        // matters, because FileStem takes the document name from it.
        const QString work = folder + stem + QStringLiteral(".kml");
        const QString built = work + QStringLiteral(".kmz");
        QString error;
        // The KML is made with GoogleStarten false, so the inner call neither starts Google Earth
        // nor reports a failure; both happen once, at the end of this method. When the KML fails,
        // the archive step is skipped and error stays empty, so no archive reason is noted.
        written = KMLFileMaken(doc, false, work) && AddToZip(built, work, true, &error);
        if (!error.isEmpty())
            NoteWriteFailure(error);
        // What killed writes left beside the archive, when it was built there,
        // goes with this one.
        RemoveKilledArchiveWrites(target);
        if (written && !platform::CopyFileAtomically(built, target, platform::NewFile::Document, &error,
                                                     std::numeric_limits<qint64>::max())) {
            NoteFileWriteFailure(target, error);
            written = false;
        }
        // Both staged files go on success and on failure alike; removing one that was never made
        // does no harm.
        QFile::remove(work);
        QFile::remove(built);
    }
    // Told here as for the KML.
    if (GoogleStarten) {
        if (written)
            RunGoogleEarth(GEBestandKMZ, FormVexa_.PlekGoogle.Caption);
        else
            ShowWriteFailure(GEBestandKMZ);
    }
    return written;
}

bool KmlWriter::IntercomKMLFileMaken(TFormMaps *doc, const QString &Naam)
{
    // The flag is read by AppendBegin, which then writes no document name, by AppendWayPoints,
    // which names its folder after the file, and by AppendRoute, which adds nothing. It is cleared
    // after the call so that the next ordinary write is complete again.
    intercom_ = true;
    const bool written = KMLFileMaken(doc, false, Naam);
    intercom_ = false;
    return written;
}

// Builds the credit line and, from two points on, a web map link over the route. The author is the
// document's own if it has one, "[unknown]" for a named document without one, and the current
// creator for an unnamed or absent document. The result is plain HTML, which AppendBegin encodes.
QString KmlWriter::DocumentDescription(bool GoogleStarten) const
{
    const bool poiForEarth = GoogleStarten && IsPoiDocument();
    QString text = poiForEarth ? GetText("Strings", "S12_", "These POIs have been created by:")
                               : GetText("Strings", "S12", "This route has been created by:");
    text += u' ';
    const QString author = doc_ ? doc_->Auteur.Caption : QString();
    if (!author.isEmpty())
        text += author;
    else if (doc_ && !doc_->Identity.unnamed())
        text += GetText("Strings", "S29", "[unknown]");
    else
        text += FormVexa_.CurrentCreator.Caption;

    if (poiForEarth || lines_.size() < 2)
        return text;
    QString address = WebMapAddress(Option("AvoidHighways", 1));
    // The link takes at most the first 25 points; a route of 40 loses the last 15 here, though its
    // placemarks are all written.
    const qsizetype points = qMin<qsizetype>(25, lines_.size());
    for (qsizetype i = 0; i < points; ++i) {
        TPointLine point;
        ReadPointLine(lines_[i], &point);
        // The first point is the start, the second opens the destination and later ones are
        // chained to it: three points A, B and C give &saddr=A&daddr=B+to:C.
        address += i == 0 ? QLatin1String("&saddr=") : i == 1 ? QLatin1String("&daddr=") : QLatin1String("+to:");
        // The web map wants latitude before longitude, the reverse of the order in KML
        // coordinates.
        address += TomTom2Google(point.Lat) + u',' + TomTom2Google(point.Lon);
    }
    address += QLatin1String("&f=q&om=1");
    return text + QLatin1String("<br><br>") + Anchor(address, ShowRouteText(), QStringLiteral(" (Google Maps)"));
}

// Gives the AppendBegin text as a string of its own. It works on doc_, lines_ and GEBestandKML as
// they stand, so these must be set beforehand.
QString KmlWriter::KMLBegin(int Zichtbaar, bool GoogleStarten)
{
    QString text;
    AppendBegin(text, Zichtbaar, GoogleStarten);
    return text;
}

void KmlWriter::AppendBegin(QString &text, int Zichtbaar, bool GoogleStarten)
{
    text += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    text += kCrLf + QLatin1String("<kml xmlns=\"http://www.opengis.net/kml/2.2\""
                                  " xmlns:gx=\"http://www.google.com/kml/ext/2.2\""
                                  " xmlns:atom=\"http://www.w3.org/2005/Atom\""
                                  " xmlns:xal=\"urn:oasis:names:tc:ciq:xsdschema:xAL:2.0\">");
    text += kCrLf + QLatin1String("<Document xmlns:xlink=\"http://www.w3.org/1999/xlink\">");
    if (!intercom_)
        text += kCrLf + QLatin1String("<name>") + Encoded(FileStem()) + QLatin1String("</name>");
    text += kCrLf + QLatin1String("<visibility>") + QString::number(Zichtbaar) + QLatin1String("</visibility>");
    text += kCrLf + QLatin1String("<open>1</open>");
    text += kCrLf + QLatin1String("<description>") + Encoded(DocumentDescription(GoogleStarten)) +
            QLatin1String("</description>");

    // The style block as the data folder holds it; without the file the
    // program's own block, so every style the placemarks name is defined.
    QStringList styleLines = FormVexa_.KMLStyles;
    // An empty list and a list holding just "NOT" both count as having no style file.
    if (styleLines.isEmpty() || styleLines == QStringList{QStringLiteral("NOT")})
        styleLines = BuiltInKmlStyles();
    QString styles;
    for (const QString &line : std::as_const(styleLines))
        styles += line + kCrLf;
    text += NewGoogleEarthColor(styles);

    // Runs after the style block is in the text, because PoiIconStyles searches that text for
    // styles of the same icon.
    if (GoogleStarten && IsPoiDocument())
        text += PoiIconStyles(text);
}

// Finds the POI picture, saves it beside the KML and returns the styles that show it. Without a
// picture file it returns nothing and leaves UsePoiIco alone, so that after the reset in
// KMLFileMaken the placemarks use the blue pushpin.
QString KmlWriter::PoiIconStyles(const QString &textSoFar)
{
    // The picture is looked for as baseName.bmp and then as baseName_x2.bmp. The tests for an
    // empty base keep a file called just ".bmp" from matching when the document has no name.
    const QString base = doc_ ? doc_->Identity.baseName : QString();
    QString icon = base + QStringLiteral(".bmp");
    if (base.isEmpty() || !QFileInfo(icon).isFile()) {
        icon = base + QStringLiteral("_x2.bmp");
        if (base.isEmpty() || !QFileInfo(icon).isFile())
            return QString();
    }
    UsePoiIco = 1;
    // "Shops.kml" gives "Shops.ico" in the same folder, so the styles can refer to it by its bare
    // name. The content is saved in BMP format under that extension.
    const QString icoFile = GEBestandKML.left(GEBestandKML.size() - 4) + QStringLiteral(".ico");
    // Read as every file beside a document is read (an ordinary file that
    // gives what its size says).
    QByteArray bytes;
    QImage picture;
    bool ok =
        platform::ReadWholeFile(icon, &bytes) == platform::ReadResult::Read && picture.loadFromData(bytes);
    // Pictures deeper than 24 bits are brought down to 24-bit RGB, which drops an alpha channel;
    // shallower ones keep their format.
    if (ok && (picture.depth() == 32 || picture.depth() > 24))
        picture = picture.convertToFormat(QImage::Format_RGB888);
    ok = ok && !picture.isNull() && picture.save(icoFile, "BMP");
    if (!ok) {
        // When the file cannot be read, converted or saved, the picture held by the document is
        // saved in its place, and clearing UsePoiIco sends the placemarks back to the standard
        // pushpin.
        if (doc_)
            doc_->ImagePOIoriginal.Picture.save(icoFile, "BMP");
        UsePoiIco = 0;
    }
    QString name = QFileInfo(icoFile).fileName();
    name.chop(4);
    // Kept unencoded, since AppendWayPoints encodes it when it writes the style reference. Both
    // sides must encode the same name, or the reference would miss the style id.
    iconName_ = name;
    const QString encoded = Encoded(name);
    // The styles are already in the text, so adding them again would repeat their ids. UsePoiIco
    // stays as it is, and the placemarks use the styles that are there.
    if (textSoFar.contains(QLatin1String("<href>") + encoded + QLatin1String(".ico</href>")))
        return QString();

    const QString tab(QLatin1Char('\t'));
    QString styles;
    const auto line = [&](int depth, const QString &content) { styles += tab.repeated(depth) + content + kCrLf; };
    const auto iconStyle = [&](const char *prefix, const char *scale) {
        line(1, QLatin1String("<Style id=\"") + QLatin1String(prefix) + encoded + QLatin1String("\">"));
        line(2, QStringLiteral("<IconStyle>"));
        line(3, QLatin1String("<scale>") + QLatin1String(scale) + QLatin1String("</scale>"));
        line(3, QStringLiteral("<Icon>"));
        line(4, QLatin1String("<href>") + encoded + QLatin1String(".ico</href>"));
        line(3, QStringLiteral("</Icon>"));
        line(2, QStringLiteral("</IconStyle>"));
        line(1, QStringLiteral("</Style>"));
    };
    // A placemark names only the map "msn_" plus the icon name. For "Shops", msn_Shops leads to
    // sn_Shops at scale 1.1 normally and to sh_Shops at scale 1.3 when highlighted, so the three
    // ids must keep matching.
    iconStyle("sh_", "1.3");
    line(1, QLatin1String("<StyleMap id=\"msn_") + encoded + QLatin1String("\">"));
    for (const auto &[key, prefix] : {std::pair{"normal", "sn_"}, std::pair{"highlight", "sh_"}}) {
        line(2, QStringLiteral("<Pair>"));
        line(3, QLatin1String("<key>") + QLatin1String(key) + QLatin1String("</key>"));
        line(3, QLatin1String("<styleUrl>#") + QLatin1String(prefix) + encoded + QLatin1String("</styleUrl>"));
        line(2, QStringLiteral("</Pair>"));
    }
    line(1, QStringLiteral("</StyleMap>"));
    iconStyle("sn_", "1.1");
    return styles;
}

// Gives the altitudes as texts in row order, for AppendWayPoints to match by index. It also has a
// side effect that the route needs: when the tab lacks tracks or elevations, both are requested
// anew, which refreshes GPXTracks before AppendRoute reads it.
QStringList KmlWriter::Altitudes(TFormMaps &doc)
{
    FormVexaState &s = FormVexa_;
    // The arrays are grown before entries refers into them, so that the index doc.Tag exists.
    s.growPerTabArrays(doc.Tag);
    TTabEntries &entries = s.PerTab[doc.Tag];
    if (entries.myGPXTracks.trimmed().isEmpty() || entries.myElevationWaypoints.trimmed().isEmpty()) {
        s.CancelCreatingTracks = 0;
        s.GPXTracks = services_.MapPage->getMyTracks(doc.ListView1, false);
        entries.myGPXTracks = s.GPXTracks;
        entries.myElevationWaypoints = s.ElevationWaypoints;
        entries.myElevationTracks = s.ElevationTracks;
    }
    // Splitting an empty text would give one empty entry, so having no elevations is answered with
    // an empty list.
    if (s.ElevationWaypoints.isEmpty())
        return {};
    return s.ElevationWaypoints.split(u',');
}

QString KmlWriter::KMLWayPoints(int Zichtbaar, bool GoogleStarten)
{
    QString text;
    AppendWayPoints(text, Zichtbaar, GoogleStarten);
    return text;
}

// Appends one folder with a placemark for each line and rebuilds RouteBijhouden as it goes. Each
// leg's description needs the coordinates of the following point, so the loop reads one point
// ahead and every line is parsed just once.
void KmlWriter::AppendWayPoints(QString &text, int Zichtbaar, bool GoogleStarten)
{
    TFormMaps *doc = doc_;
    const bool poi = IsPoiDocument();
    const bool poiForEarth = GoogleStarten && poi;
    // POI documents skip this, so no tracks are requested for them and their points get altitude
    // 0.
    const QStringList altitudes = doc && !poi ? Altitudes(*doc) : QStringList();
    // A value outside the range falls back to the default and is not clamped: a tilt of 95 becomes
    // 0, not 90, and a range of 40000 becomes 600.
    int tilt = Option("Tilt", 0);
    if (tilt < 0 || tilt > 90)
        tilt = 0;
    int range = Option("Range", 600);
    if (range < 0 || range > 32767)
        range = 600;
    // The link of a leg, already encoded around its coordinates (numbers,
    // which encoding leaves as they are).
    const QString linkHead = Encoded(QLatin1String("<a href=\"") + WebMapAddress(Option("AvoidHighways", 1)) +
                                     QLatin1String("&q=from: "));
    const QString linkTail = Encoded(QLatin1String("&f=q&om=1&output=kml\">") + ShowRouteText() +
                                     QLatin1String("</a> (Google Earth)"));
    // Starts empty on each call; otherwise the points of an earlier write would be joined to this
    // route line.
    RouteBijhouden.clear();
    RouteBijhouden.reserve(lines_.size() * 24);

    const QString folderName = intercom_     ? FileStem()
                               : poiForEarth ? GetText("Strings", "S36", "Points of Interest").trimmed()
                                             : GetText("Strings", "S30", "Waypoints");
    const QString visibility =
        QLatin1String("<visibility>") + QString::number(Zichtbaar) + QLatin1String("</visibility>");
    // What follows a latitude is the same for each placemark, so it is put together once, outside
    // the loop.
    const QString lookAtEnd = QLatin1String("</latitude>") + kCrLf + QLatin1String("        <range>") +
                              QString::number(range) + QLatin1String("</range>") + kCrLf +
                              QLatin1String("        <tilt>") + QString::number(tilt) + QLatin1String("</tilt>") +
                              kCrLf + QLatin1String("        <heading>0</heading>") + kCrLf +
                              QLatin1String("      </LookAt>");
    text += kCrLf + QLatin1String("  <Folder>");
    text += kCrLf + QLatin1String("    <name>") + Encoded(folderName) + QLatin1String("</name>");
    text += kCrLf + QLatin1String("    ") + visibility;

    const qsizetype count = lines_.size();
    TPointLine point;
    QString lon, lat, nextLon, nextLat;
    // Overwrites the one shared point, and puts the coordinates in nextLon and nextLat so that
    // those of the current placemark survive.
    const auto readPoint = [&](qsizetype i) {
        ReadPointLine(lines_[i], &point);
        nextLon = Encoded(TomTom2Google(point.Lon));
        nextLat = Encoded(TomTom2Google(point.Lat));
    };
    if (count > 0)
        readPoint(0);
    for (qsizetype i = 0; i < count; ++i) {
        lon = nextLon;
        lat = nextLat;
        // Must be taken before the next readPoint call, which replaces point with the following
        // line.
        const QString name = Encoded(point.Name);
        if (i + 1 < count)
            readPoint(i + 1);
        text += kCrLf + QLatin1String("    <Placemark>");
        text += kCrLf + QLatin1String("      <name>") + name + QLatin1String("</name>");
        // Each point but the last links to the leg towards the next one. The last has no leg and
        // shows its name, if it has one. POIs for Google Earth get no description.
        if (!poiForEarth && i + 1 < count)
            text += kCrLf + QLatin1String("      <description>") + linkHead + lat + u',' + lon +
                    QLatin1String(" to: ") + nextLat + u',' + nextLon + linkTail + QLatin1String("</description>");
        else if (!poiForEarth && !name.isEmpty())
            text += kCrLf + QLatin1String("      <description>") + name + QLatin1String("</description>");
        text += kCrLf + QLatin1String("      ") + visibility;
        text += kCrLf + QLatin1String("      <LookAt>");
        text += kCrLf + QLatin1String("        <longitude>") + lon + QLatin1String("</longitude>");
        text += kCrLf + QLatin1String("        <latitude>") + lat + lookAtEnd;
        text += kCrLf + QLatin1String("      <styleUrl>#");
        // The order of the tests decides: an own icon beats the POI pushpin, and that beats the
        // start and end signs, which are used only when Google Earth is started. A route of a
        // single point gets the stars, as the test for the first point comes before that for the
        // last.
        if (UsePoiIco == 1)
            text += QLatin1String("msn_") + Encoded(iconName_);
        else if (poi)
            text += QLatin1String("msn_ltblu-pushpin");
        else if (i == 0 && GoogleStarten)
            text += QLatin1String("msn_ylw-stars");
        else if (i + 1 == count && GoogleStarten)
            text += QLatin1String("msn_ylw-square");
        else
            text += QLatin1String("msn_ylw-pushpin");
        text += QLatin1String("</styleUrl>");
        text += kCrLf + QLatin1String("      <Point>");
        const QString altitude = i < altitudes.size() ? altitudes[i].trimmed() : QString();
        // A missing, blank or non-numeric altitude gives 0 and no altitude mode. The list may be
        // shorter than the rows, so its size is checked just above.
        if (IsNumber(altitude))
            text += kCrLf + QLatin1String("        <altitudeMode>relativeToGround</altitudeMode>") + kCrLf +
                    QLatin1String("        <coordinates>") + lon + u',' + lat + u',' + altitude +
                    QLatin1String("</coordinates>");
        else
            text += kCrLf + QLatin1String("        <coordinates>") + lon + u',' + lat +
                    QLatin1String(",0</coordinates>");
        text += kCrLf + QLatin1String("      </Point>") + kCrLf + QLatin1String("    </Placemark>");
        // KML separates coordinate triples by white space, hence the blank at the end: "4.9,52.4,0
        // ".
        RouteBijhouden += lon + u',' + lat + QLatin1String(",0 ");
    }
    text += kCrLf + QLatin1String("  </Folder>");
}

QString KmlWriter::KMLRoute(int Zichtbaar)
{
    QString text;
    AppendRoute(text, Zichtbaar);
    return text;
}

void KmlWriter::AppendRoute(QString &text, int Zichtbaar)
{
    if (intercom_)
        return;
    // Existing tracks replace the line through the waypoints; without them the route runs straight
    // from point to point.
    if (!FormVexa_.GPXTracks.isEmpty())
        RouteBijhouden = ConvertTracks(FormVexa_.GPXTracks, true);
    const QString visibility =
        QLatin1String("<visibility>") + QString::number(Zichtbaar) + QLatin1String("</visibility>");
    // The placemark name "Path" has to stay: ReadPlacemark skips a placemark of that name, so the
    // route line does not come back as a waypoint when the file is opened again.
    for (const QString &line :
         {QStringLiteral("  <Folder>"),
          QLatin1String("    <name>") + Encoded(GetText("Strings", "S31", "Route")) +
              QLatin1String("</name>"),
          QLatin1String("    ") + visibility, QStringLiteral("    <Folder>"),
          QLatin1String("      <name>") + Encoded(FileStem()) + QLatin1String("</name>"),
          QLatin1String("      ") + visibility, QStringLiteral("      <Placemark>"),
          QStringLiteral("        <name>Path</name>"), QLatin1String("        ") + visibility,
          QStringLiteral("        <styleUrl>#lineStyle</styleUrl>"),
          QStringLiteral("        <MultiGeometry>"), QStringLiteral("          <LineString>"),
          QStringLiteral("            <coordinates>")})
        text += kCrLf + line;
    text += kCrLf + RouteBijhouden;
    for (const char *line : {"            </coordinates>", "          </LineString>", "        </MultiGeometry>",
                             "      </Placemark>", "    </Folder>", "  </Folder>"})
        text += kCrLf + QLatin1String(line);
}

// Closes the two elements that AppendBegin leaves open, so it must come last.
QString KmlWriter::KMLEinde()
{
    return kCrLf + QLatin1String("</Document>") + kCrLf + QLatin1String("</kml>");
}
