/*
 * Takes KML text copied in Google Earth from the clipboard and inserts its points into the current
 * document. LeesDezeIn is the entry: it passes a row of checks, stores the text in Memo2 as seen,
 * and then adds one placemark itself or hands a list or a track to LeesAllesIn. LeesAllesIn reads
 * the text back from Memo2, so that must be filled first. Parsing yields point lines, which
 * AddThisItem inserts once an undo point is made. Processes, clipboard and window state are
 * reached through a replaceable EarthCaptureEnvironment.
 */
#include "EarthCapture.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "Services.h"

#include "DocumentRows.h"
#include "PointInsertion.h"
#include "PointLine.h"
#include "WaypointCommands.h"

#include "UndoActions.h"

#include "Coordinates.h"
#include "Distances.h"
#include "Extra.h"
#include "KmlTrackText.h"
#include "Language.h"
#include "MainWindowView.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <unistd.h>

#include <cmath>
#include <vector>

void SetEarthCapture(FormVexaState &F, Services &services, bool on)
{
    for (const auto &[item, checked] :
         {std::pair{"M_Waypoint_Retrieve_Activate", on}, std::pair{"M_Waypoint_Retrieve_Hold", !on}}) {
        if (QObject *action = services.MainWindow->Component(QLatin1String(item)))
            action->setProperty("checked", checked);
    }
    // Emptied so that the text now on the clipboard counts as new again.
    F.Memo2.clear();
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("DataFromGE"), value);
    // EarthHoldChecked falls back on this caption when the menu item is not there.
    F.lblGetDataFromEarth.Caption = value;
}

// Returns ascending indices, the last being count - 1, and no more of them than target (taken as
// at least 1). For 10 points and target 3 the step is 4: positions 1, 2, 3, 5, 6 and 7 are marked,
// then 9; 0, 4 and 8 remain, 9 is appended, and 8 is removed again, leaving 0, 4 and 9.
QList<int> ThinTrackCandidates(int count, int target)
{
    QList<int> kept;
    if (count <= 0)
        return kept;
    // A track shorter than a kilometre has the target 0; it keeps its last
    // point, as a target of 1 does.
    target = qMax(1, target);
    kept.reserve(count);
    for (int i = 0; i < count; ++i)
        kept.append(i);
    if (count <= target)
        return kept;

    // The last candidate is remembered; each round drops it with the others
    // and it ends the list at last.
    const int last = count - 1;
    do {
        const int n = int(kept.size());
        int step = n / target;
        // Rounds the division up, so that the multiples of step number no more than target: 10 / 3
        // gives 3, and 3 * 3 is short of 10, so the step becomes 4.
        if (step * target < n)
            ++step;
        QList<bool> marked(n, false);
        int markedCount = 0;
        // Marking stops once a mark leaves exactly target + 1 candidates.
        for (int i = 1; i < n; ++i) {
            if (i % step == 0)
                continue;
            marked[i] = true;
            if (n - ++markedCount == target + 1)
                break;
        }
        marked[n - 1] = true;
        QList<int> rest;
        rest.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (!marked[i])
                rest.append(kept[i]);
        }
        kept = rest;
    } while (kept.size() > target + 1);
    kept.append(last);
    // The appended end point can make the list one too long; its neighbour goes, so the track
    // still ends where it did.
    if (kept.size() == target + 1)
        kept.removeAt(kept.size() - 2);
    return kept;
}

// --- The capture ---------------------------------------------------------------

namespace {

EarthCaptureEnvironment *&InstalledEarthEnvironment()
{
    static EarthCaptureEnvironment *environment = nullptr;
    return environment;
}

EarthCaptureEnvironment &EarthEnvironment()
{
    static EarthCaptureEnvironment desktop;
    EarthCaptureEnvironment *installed = InstalledEarthEnvironment();
    return installed ? *installed : desktop;
}

// A match at the start accepts names with a suffix, such as googleearth-bin, and trimming removes
// the line end that comm carries.
bool IsEarthProgramName(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    return lower.startsWith(QLatin1String("googleearth")) || lower.startsWith(QLatin1String("google-earth"));
}

// The text between the first open tag (any case) and the next close tag;
// false when either is missing.
bool EarthTagText(const QString &text, QLatin1String open, QLatin1String close, QString *inner)
{
    const qsizetype a = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (a < 0)
        return false;
    const qsizetype start = a + open.size();
    const qsizetype b = text.indexOf(close, start, Qt::CaseInsensitive);
    if (b < 0)
        return false;
    *inner = text.mid(start, b - start);
    return true;
}

QString EarthPointName(const QString &raw)
{
    QString name = BijzondereTekensOmZetten(raw, true);
    // A point line is one line of fields.
    name.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'|', u'_');
    if (name.isEmpty())
        name = GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
    return name;
}

// "lon|lat|name|0|" when both are decimal coordinates.
bool EarthPointLine(const QString &lon, const QString &lat, const QString &name, QString *line)
{
    // KML gives longitude first, as the point line does, but IsDecimalLatLon takes latitude first.
    const QString x = lon.trimmed(), y = lat.trimmed();
    if (!IsDecimalLatLon(y, x))
        return false;
    *line = Google2TomTom(x) + u'|' + Google2TomTom(y) + u'|' + name + QStringLiteral("|0|");
    return true;
}

QString EarthLineName(const QString &line)
{
    TPointLine point;
    return ReadPointLine(line, &point) ? point.Name : QString();
}

// Without a selection the result is -1, so the "+ 1" of the callers leads to place 0, the front of
// the list.
int FirstOrLastSelected(const FormVexaState &F, bool last)
{
    int found = -1;
    for (int i = 0; i < F.ListView1.Count(); ++i) {
        if (F.ListView1.Items(i).Selected) {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

void ClearVisibleSelection(FormVexaState &F)
{
    for (int i = 0; i < F.ListView1.Count(); ++i)
        F.ListView1.Items(i).Selected = false;
}

// 1 is the front, 2 the end and 3 the place after the selected row; any other setting counts as 2.
int EarthWhereToAdd(int where)
{
    return where < 1 || where > 3 ? 2 : where;
}

// The housekeeping timer is off while a capture step works and on again on
// every way out.
class HousekeepingPause
{
public:
    explicit HousekeepingPause(Services &services) : services_(services)
    {
        services_.MainWindow->SetTimerEnabled(QStringLiteral("Timer1"), false);
    }
    ~HousekeepingPause() { services_.MainWindow->SetTimerEnabled(QStringLiteral("Timer1"), true); }
    // A copy's destructor would switch the timer on while the first object still needs it off.
    HousekeepingPause(const HousekeepingPause &) = delete;
    HousekeepingPause &operator=(const HousekeepingPause &) = delete;

private:
    Services &services_;
};

bool EarthHoldChecked(FormVexaState &F, Services &services)
{
    if (QObject *hold = services.MainWindow->Component(QStringLiteral("M_Waypoint_Retrieve_Hold")))
        return hold->property("checked").toBool();
    return F.lblGetDataFromEarth.Caption == u"0";
}

} // namespace

bool EarthCaptureEnvironment::GoogleEarthRunning()
{
    // Finding it reads every process of the user: the answer stands for a
    // while, far shorter than the program takes to start.
    constexpr qint64 kLookAgainMs = 2000;
    static QElapsedTimer looked;
    static bool running = false;
    if (!looked.isValid() || looked.elapsed() >= kLookAgainMs) {
        running = GoogleEarthRunningIn(QStringLiteral("/proc"), uint(getuid()));
        looked.start();
    }
    return running;
}

QString EarthCaptureEnvironment::clipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void EarthCaptureEnvironment::clearClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

bool EarthCaptureEnvironment::mainWindowMinimized()
{
    const MainWindowView *main = RegisteredMainWindowView();
    return main && main->isMinimized();
}

// Ownership stays with the caller, so the object must live as long as it is installed; null brings
// the desktop one back.
void SetEarthCaptureEnvironment(EarthCaptureEnvironment *environment)
{
    InstalledEarthEnvironment() = environment;
}

// Looks for a process of this user by two names. The kernel cuts comm at 15 characters, enough for
// both prefixes; where it does not match, the file name behind the exe link is tried. An entry
// that cannot be read, such as a process that has just ended, simply does not match.
bool GoogleEarthRunningIn(const QString &procRoot, uint userId)
{
    const QDir root(procRoot);
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        entry.toLongLong(&number);
        if (!number)
            continue;
        const QString folder = root.filePath(entry);
        if (QFileInfo(folder).ownerId() != userId)
            continue;
        QFile comm(folder + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && IsEarthProgramName(QString::fromUtf8(comm.read(256))))
            return true;
        const QString exe = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty() && IsEarthProgramName(QFileInfo(exe).fileName()))
            return true;
    }
    return false;
}

bool CapturedPlacemarkLine(const QString &placemark, QString *line)
{
    QString name, coordinates, lon, lat;
    EarthTagText(placemark, QLatin1String("<name>"), QLatin1String("</name>"), &name);
    EarthTagText(placemark, QLatin1String("<coordinates>"), QLatin1String("</coordinates>"), &coordinates);
    EarthTagText(placemark, QLatin1String("<longitude>"), QLatin1String("</longitude>"), &lon);
    EarthTagText(placemark, QLatin1String("<latitude>"), QLatin1String("</latitude>"), &lat);
    // Longitude and latitude tags serve only when the coordinates tag gives no pair. "4.5,52.1,0"
    // splits into longitude 4.5 and latitude 52.1, and the height is dropped; two values without a
    // height work as well.
    if (!coordinates.isEmpty() && coordinates.contains(u',')) {
        const qsizetype first = coordinates.indexOf(u',');
        const qsizetype second = coordinates.indexOf(u',', first + 1);
        lon = coordinates.left(first);
        lat = second < 0 ? coordinates.mid(first + 1) : coordinates.mid(first + 1, second - first - 1);
    }
    return EarthPointLine(lon, lat, EarthPointName(name), line);
}

QStringList CapturedPlacemarkLines(const QString &kml)
{
    QStringList lines;
    qsizetype from = 0;
    for (;;) {
        // Searched without the closing ">" so that a tag with attributes is found too.
        const qsizetype open = kml.indexOf(QLatin1String("<placemark"), from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype close = kml.indexOf(QLatin1String("</placemark>"), open + 10, Qt::CaseInsensitive);
        if (close < 0)
            break;
        // 12 is the length of the closing tag, as 10 above is that of the opening one.
        from = close + 12;
        const QString block = kml.mid(open, close - open);
        const qsizetype point = block.indexOf(QLatin1String("<point"), 0, Qt::CaseInsensitive);
        if (point < 0)
            continue;
        // Searching from the point tag passes over coordinates that stand before it, such as those
        // of a line in the same placemark.
        const qsizetype coordinates =
            block.indexOf(QLatin1String("<coordinates"), point, Qt::CaseInsensitive);
        if (coordinates < 0)
            continue;
        const qsizetype start = block.indexOf(u'>', coordinates);
        if (start < 0)
            continue;
        const qsizetype end = block.indexOf(u'<', start + 1);
        const QString text = end < 0 ? block.mid(start + 1) : block.mid(start + 1, end - start - 1);
        const qsizetype first = text.indexOf(u',');
        if (first < 0)
            break; // the whole import stops here
        const qsizetype second = text.indexOf(u',', first + 1);
        const QString lon = text.left(first);
        const QString lat = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
        QString name;
        const qsizetype nameTag = block.indexOf(QLatin1String("<name>"), 0, Qt::CaseInsensitive);
        if (nameTag >= 0) {
            const qsizetype nameEnd = block.indexOf(u'<', nameTag + 6);
            name = nameEnd < 0 ? block.mid(nameTag + 6) : block.mid(nameTag + 6, nameEnd - nameTag - 6);
        }
        QString line;
        // Values that are no coordinates drop this placemark only; the missing comma above ends
        // the loop, keeping the lines gathered so far.
        if (EarthPointLine(lon, lat, EarthPointName(name), &line))
            lines.append(line);
    }
    return lines;
}

QStringList CapturedTrackLines(const QString &trackText)
{
    // The points are cut out of the text as TrackTextPoints does. Each is
    // read once, in place, into whole 1/10000 degree (what the distances
    // count); only the points kept become point lines.
    struct TrackPosition
    {
        // Views into trackText, which must stay unchanged until the kept points have been copied
        // out below.
        QStringView lat, lng;
    };
    std::vector<TrackPosition> positions;
    positions.reserve(size_t(trackText.size() / 16));
    const QStringView text(trackText);
    qint64 metres = 0, previousLat = 0, previousLng = 0;
    qsizetype from = 1; // after the first "("
    while (from < text.size()) {
        qsizetype end = text.indexOf(u')', from);
        if (end < 0)
            end = text.size();
        const QStringView point = text.mid(from, end - from);
        // In "(52.1, 4.5),(52.2, 4.6)" the first ")" is at 10, so the next point starts at 13.
        from = end + 3; // past "),(" or ")_("
        const qsizetype comma = point.indexOf(u',');
        if (comma < 0)
            continue;
        // Track text has latitude first, the reverse of KML coordinates.
        const TrackPosition position{point.left(comma).trimmed(), point.mid(comma + 1).trimmed()};
        qint64 lat = 0, lng = 0;
        // A point that is unreadable or out of range leaves previousLat and previousLng alone, so
        // the next leg runs from the last good point.
        if (!ReadPlainDecimal(position.lat, 90, &lat) || !ReadPlainDecimal(position.lng, 180, &lng))
            continue;
        // Points of a dense track often fall on the same 1/10000 degree; a
        // leg between them is 0 m without the trigonometry.
        if (!positions.empty() && (lat != previousLat || lng != previousLng))
            metres += qint32(std::nearbyint(DistanceOfTenThousandths(previousLat, previousLng, lat, lng)));
        previousLat = lat;
        previousLng = lng;
        positions.push_back(position);
    }
    // One point per whole kilometre, at most 1000: 12400 m gives 12, 999 m gives 0.
    const int target = int(qMin<qint64>(metres / 1000, 1000));
    const QString name =
        GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
    QStringList kept;
    for (const int i : ThinTrackCandidates(int(positions.size()), target)) {
        QString line;
        if (EarthPointLine(positions[size_t(i)].lng.toString(), positions[size_t(i)].lat.toString(), name,
                           &line))
            kept.append(line);
    }
    return kept;
}

// True means the import ran, even when no line could be added; false means no document, a declined
// question or no undo point, with no row added.
bool LeesAllesIn(FormVexaState &F, Services &services, bool useTracks)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    const bool ask = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("AskList"), 1) == 1 &&
                     F.ListView1.Count() > 0;
    // Reset before the question, as only a 2 found afterwards means reversed order; without the
    // question the order stays as in the text.
    F.LijstImporteren.Tag = 1;
    int where = 0, afterSelected = 0;
    if (ask) {
        // Google Earth has the foreground; the question comes up over our window.
        services.MainWindow->BringToFront(0);
        if (!AskListQuestion(F, 0))
            return false;
        where = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("WhereToAddNow"), 2);
        afterSelected = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("AddAfterSelectedNow"), 1);
    } else {
        where = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("WhereToAdd"), 2);
        afterSelected = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("AddAfterSelected"), 1);
    }
    where = EarthWhereToAdd(where);
    const bool reversed = F.LijstImporteren.Tag == 2;

    services.MainWindow->ShowHourglass(true);
    // This count and the selected row are taken before the selection is cleared and rows are
    // added; the places in the loop rest on the old state.
    const int before = F.ListView1.Count();
    const int selected = FirstOrLastSelected(F, afterSelected == 1);
    // The undo point comes before the first change to the rows; the hourglass has to be taken down
    // on this way out as well.
    if (!services.Editing->MaakUndoPunt(UNDO_ADD)) {
        services.MainWindow->ShowHourglass(false);
        return false;
    }
    ClearVisibleSelection(F);

    const QString kml = F.Memo2.join(QStringLiteral("\r\n"));
    const QStringList lines =
        useTracks ? CapturedTrackLines(GPXTracksVanKML(kml)) : CapturedPlacemarkLines(kml);
    int k = 0;
    for (const QString &line : lines) {
        int at = -1;
        // In text order the place moves along with k: with row 4 selected the points go to 5, 6
        // and 7. Reversed, the place stands still and each new point pushes the earlier ones down,
        // so the last of the text ends up first.
        if (!reversed)
            at = where == 1 ? k : where == 2 ? -1 : selected + 1 + k;
        else
            at = where == 1 ? 0 : where == 2 ? before : selected + 1;
        if (::AddThisItem(F, at, EarthLineName(line), line, true))
            ++k;
        // Between placemarks the window stays responsive; the polling timers
        // are paused meanwhile.
        if (!useTracks) {
            ProcessMessagesPause pause;
            QCoreApplication::processEvents();
        }
    }
    if (k > 0)
        MarkPointsChanged(F, *form);
    services.MainWindow->ShowHourglass(false);
    EarthEnvironment().clearClipboard();
    services.Editing->DoAutoNumbering(false, false);
    services.MainWindow->FocusPointList();
    RepaintPoints(services, *form);
    CheckRouteSize(services);
    return true;
}

void LeesDezeIn(FormVexaState &F, Services &services)
{
    EarthCaptureEnvironment &desktop = EarthEnvironment();
    if (!F.PageControl1.Visible || !F.CurrentFormMaps)
        return;
    // No text, or a text already seen (the memo holds it as lines), leaves
    // nothing to do whatever runs: looked at first, as finding Google Earth
    // reads every process.
    const QString text = desktop.clipboardText();
    const QStringList lines = SplitLines(text);
    if (text.isEmpty() || lines == F.Memo2 || !desktop.GoogleEarthRunning())
        return;
    if (desktop.mainWindowMinimized() && F.lblGetDataFromEarth.Tag == 0) {
        // Taken as seen, so that it is not added later.
        F.Memo2 = lines;
        return;
    }
    // Returning before Memo2 is set keeps the text unseen, so it can still be taken when the hold
    // ends.
    if (EarthHoldChecked(F, services))
        return;
    const int where =
        EarthWhereToAdd(GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("WhereToAdd"), 2));
    HousekeepingPause pause(services);
    // Stored before the checks, so that a text that is refused is not examined again at the next
    // call, and because LeesAllesIn reads it from here.
    F.Memo2 = lines;
    if (text.left(14).compare(QLatin1String("<?xml version="), Qt::CaseInsensitive) != 0)
        return;
    if (!text.contains(QLatin1String("</coordinates"), Qt::CaseInsensitive) ||
        !text.contains(QLatin1String("<coordinates"), Qt::CaseInsensitive))
        return;

    if (CheckForTracks(text)) {
        F.CanImportRoutePoints = text.contains(QLatin1String("<placemark"), Qt::CaseInsensitive) ? 1 : 0;
        F.CanImportTrackPoints = 1;
        // These two flags are read back after the dialog. They start at 0, so an earlier choice
        // does not linger and a dialog that sets neither adds nothing; tracks win when both are 1.
        F.ImportRoutePoints = 0;
        F.ImportTrackPoints = 0;
        F.lblImportGPX.Tag = 1;
        services.RouteFiles->ShowFormImportGPXForCapture();
        if (F.ImportTrackPoints == 1) {
            LeesAllesIn(F, services, true);
            return;
        }
        if (F.ImportRoutePoints != 1)
            return;
    }

    // Several placemarks: the whole list.
    const qsizetype first = text.indexOf(QLatin1String("<placemark"), 0, Qt::CaseInsensitive);
    if (first > 0 && text.indexOf(QLatin1String("<placemark"), first + 2, Qt::CaseInsensitive) > first + 2) {
        LeesAllesIn(F, services, false);
        return;
    }

    // One placemark.
    desktop.clearClipboard();
    const qsizetype open = first >= 0 ? first + 10 : -1;
    const qsizetype close =
        open >= 0 ? text.indexOf(QLatin1String("</placemark>"), open, Qt::CaseInsensitive) : -1;
    if (close < 0)
        return;
    QString line;
    if (!CapturedPlacemarkLine(text.mid(open, close - open), &line))
        return;
    TFormMaps *form = F.CurrentFormMaps;
    // Asked for only once the line is known to be good, so a placemark without usable coordinates
    // makes no undo step.
    if (!services.Editing->MaakUndoPunt(UNDO_ADD))
        return;
    const int afterSelected =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("AddAfterSelected"), 1);
    // Worked out before the selection is cleared on the next line: with rows 2 to 4 selected it is
    // 5, or 3 when AddAfterSelected is not 1.
    const int place = FirstOrLastSelected(F, afterSelected == 1) + 1;
    ClearVisibleSelection(F);
    NumberingScope numbering(F, *services.Editing, true);
    const int at = where == 1 ? 0 : where == 2 ? -1 : place;
    const bool added = ::AddThisItem(F, at, EarthLineName(line), line, true);
    if (added)
        MarkPointsChanged(F, *form);
    numbering.End();
    services.Editing->DoAutoNumbering(false, false); // and the tab shown again
    // An append has no row number of its own: -1 is turned into the last row, counted after the
    // insertion.
    if (added)
        services.MainWindow->MakePointVisible(at < 0 ? F.ListView1.Count() - 1 : at);
    services.MainWindow->FocusPointList();
    RepaintPoints(services, *form);
    CheckRouteSize(services);
}
