/*
 * Changes how many points a route holds: thins it to a limit, fills it with points from the
 * calculated road, sorts points of interest, or splits it into several files. Thinning picks the
 * surviving row numbers first and then applies one set of marks to the parallel lists of points,
 * names, notes and sounds, because a row number is what ties them together. Dialogs hand their
 * answers back through fields of the shared state, so those fields are reset before a dialog opens
 * and read right after it. Splitting lends the document's own lists to the file writers part by
 * part and then restores them.
 */
#include "SizeCommands.h"

#include "BusyScope.h"
#include "ExpandProgress.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QFileInfo>
#include <QObject>

namespace {

// Text inside a point line that marks a shaping point. In expand mode the grid thins out only rows
// with this mark, and LookUpNames replaces it with a name.
const QString kSizeShapingMark = QStringLiteral("*****");
// A second mark LookUpNames replaces, but only while Options/MAutoRetrieve is 1. Thinning pays no
// attention to it.
const QString kSizeConverterMark = QStringLiteral("TT-");
// The converter never thins below this many points.
constexpr int kSizeConverterFloor = 48;
// The GPX limit when the setting is missing or below 1.
constexpr int kSizeDefaultMaxWayPointsG = 250;

// False for a null sender, so a call without one falls through to the interactive mode in
// M_File_ReduceClick.
bool SizeIsSender(const QObject *sender, const char *name)
{
    return sender && sender->objectName() == QLatin1String(name);
}

int SizeOption(const char *key, int defaultValue)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultValue);
}

// Options/MaxWayPoints within 1 and the server's limit.
int SizeRouteLimit(const FormVexaState &state)
{
    const int most = SizeOption("MaxWayPoints", state.CurrentMaxWayPoints);
    return most < 1 || most > state.CurrentMaxWayPoints ? state.CurrentMaxWayPoints : most;
}

// Unlike SizeRouteLimit this has no upper bound: a setting of 5000 is used as it is.
int SizeGpxLimit()
{
    const int most = SizeOption("MaxWayPointsG", kSizeDefaultMaxWayPointsG);
    return most < 1 ? kSizeDefaultMaxWayPointsG : most;
}

bool SizeHasSounds(const TFormMaps &form)
{
    return form.ListViewSounds.Tag == 1 || form.ListViewSounds.Count() > 0;
}

// Whether a leg of the page's tracks runs through a point between its ends,
// along the road the page calculated. A straight leg (off road, or no route
// service answered) is its two ends alone, and gives Expand nothing to add.
bool SizeTracksFollowRoads(const QString &tracks)
{
    // Each "),(" joins two points, so two of them mean at least three points: "(a),(b)" is a
    // straight leg, "(a),(b),(c)" follows a road. One such leg is enough, and empty text gives
    // false.
    for (const QStringView leg : QStringView(tracks).tokenize(u'_'))
        if (leg.count(QStringLiteral("),(")) >= 2)
            return true;
    return false;
}

// Why Expand adds nothing, and what the user can do about it.
void SizeTellNoRoad(const TFormMaps &form, bool pageLoaded)
{
    const QString what =
        !pageLoaded
            ? QStringLiteral("The map is still loading. Wait until it shows the route, and choose Expand "
                             "again.")
        : form.SpeedButton18.Down
            ? QStringLiteral(
                  "The map draws straight lines between the points while \"Off Road\" is on. Switch "
                  "\"Off Road\" off on the map, let it calculate the route along the roads, and "
                  "choose Expand again.")
            : QStringLiteral("The map draws straight lines between the points when no route service answers. "
                             "Check the internet connection, press \"Calculate\" on the map to calculate the "
                             "route along the roads, and choose Expand again.");
    myMessageBox(QStringLiteral("The route has no calculated road to take points from.\r\n\r\n") + what,
                 MsgBox::IconInformation);
}

// A list shorter than the point list gets empty rows, so every list can be
// thinned with the same marks.
void SizePad(TListView &list, int rows)
{
    while (list.Count() < rows)
        list.Add();
}

// Takes the rows out by value, so the list itself can be cleared and refilled, as WriteParts does
// for every part.
QList<TListItem> SizeRows(const TListView &list)
{
    QList<TListItem> rows;
    rows.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        rows.append(list.Items(i));
    return rows;
}

// Replaces the whole content of list with count rows starting at from; a negative count means all
// rows, whatever from is. A count that reaches past the end is cut off there. The list is cleared
// first, so rows must not depend on what it holds.
void SizePut(TListView &list, const QList<TListItem> &rows, qsizetype from = 0, qsizetype count = -1)
{
    list.Clear();
    const qsizetype end = count < 0 ? rows.size() : qMin(rows.size(), from + count);
    for (qsizetype i = from; i < end; ++i)
        list.Add() = rows.at(i);
}

// Without a busy window: no bars, no button, and every name the default.
class SizeNoBusyWindow : public ExpandProgress
{
public:
    bool Cancelled() override { return false; }
};

} // namespace

// Returns the row numbers to keep, in ascending order. At or below the target every row stays;
// otherwise the first and last rows survive and the result has at most max(2, target) entries.
// With shaping given, rows not marked in it are spared by the grid. Example without shaping: 10
// rows, target 5, gives M = 4 and S = 3; rows 1, 2, 4, 5 and 7 go, which leaves five, then row 9
// is taken off and put back, so 0, 3, 6, 8, 9 remain.
QList<int> ReduceKeptRows(int rows, int target, const QList<bool> *shaping)
{
    QList<int> kept;
    kept.reserve(rows);
    for (int i = 0; i < rows; ++i)
        kept.append(i);
    const int T = qMax(2, target);
    if (rows <= T)
        return kept;
    const int M = T - 1;
    const int last = rows - 1;
    QList<bool> remove;
    // Each pass lays a grid of step S over the rows and keeps its points; the
    // row then last goes (the first pass's comes back at the end). In
    // expand mode the earlier points stay and shift the grid, so a pass may
    // stop short and the next one goes on.
    while (kept.size() > M + 1) {
        const int n = int(kept.size());
        // The step is n / M rounded up, so that the grid has no more than M points: 10 rows with M
        // = 4 give 3, not 2.
        int S = n / M;
        if (S * M < n)
            ++S;
        int R = 1;
        int removed = 0;
        remove.fill(false, n);
        for (int i = 1; i < n; ++i) {
            if (i / S == R) {
                ++R;
                continue;
            }
            // A protected row uses up the next grid slot. With S = 3, keeping row 1 moves R to 2,
            // so the next grid point is row 6 instead of row 3, and the kept points do not pile up
            // beside the protected ones.
            if (shaping && !shaping->value(kept[i])) {
                ++R;
                continue;
            }
            // Stops at M + 1 rows, because the row last in this pass goes too and the real last
            // row is appended after the loop: M + 1 - 1 + 1 = T.
            remove[i] = true;
            if (n - ++removed == M + 1)
                break;
        }
        // Taken whatever its kind, so every pass shortens the list by at least one row and the
        // loop ends even when the grid may remove nothing.
        remove[n - 1] = true;
        int to = 0;
        for (int i = 0; i < n; ++i) {
            if (!remove[i])
                kept[to++] = kept[i];
        }
        kept.resize(to);
    }
    kept.append(last);
    // A pass that ran to its end without the early stop can leave exactly T rows, and the appended
    // last row then makes T + 1. The one before it gives way, so the destination stays.
    if (kept.size() == T + 1)
        kept.removeAt(kept.size() - 2);
    return kept;
}

// Reads the whole units of a distance that follows two tabs and ends at a blank: "\t\t152.7 km"
// gives 152. Text without the tabs, the blank or a decimal point gives no value, and the caller
// keeps its own distance. Digits that do not convert, such as "1,234", give 0, which the caller
// treats as no limit.
std::optional<int> ReduceDistanceOf(const QString &distanceText)
{
    const qsizetype tabs = distanceText.indexOf(QStringLiteral("\t\t"));
    if (tabs < 0)
        return std::nullopt;
    QString number = distanceText.mid(tabs + 2);
    const qsizetype blank = number.indexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    number.truncate(blank);
    const qsizetype point = number.indexOf(u'.');
    if (point < 0)
        return std::nullopt;
    number.truncate(point);
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok ? value : 0;
}

SizeCommands::SizeCommands(FormVexaState &state, Services &services) : state_(state), services_(services) {}

// The sender's object name decides the mode, and the mode decides where the target comes from,
// whether an undo point is made here and whether the converter may be tried. Expand and MainWindow
// thin at once, with neither undo point nor converter. SaveAs makes an undo point and uses the
// route limit, also for a GPX document. Interactive asks for the target.
void SizeCommands::M_File_ReduceClick(QObject *sender)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    ReduceMode mode = ReduceMode::Interactive;
    if (SizeIsSender(sender, "M_File_Expand"))
        mode = ReduceMode::Expand;
    else if (SizeIsSender(sender, "M_File_SaveAs"))
        mode = ReduceMode::SaveAs;
    else if (SizeIsSender(sender, "FormVexa"))
        mode = ReduceMode::MainWindow;

    const QString extension = TabExtName(*form).toLower();
    int T = SizeRouteLimit(state_);
    if (mode == ReduceMode::Expand) {
        T = state_.MyMaxWayPoints;
        int D = state_.CurrentDistance;
        if (const std::optional<int> length = ReduceDistanceOf(state_.saveCurrentDistance))
            D = *length;
        // At most one point per whole unit of distance: 300 points wanted on a route of 152.7
        // become 152. A distance of 0 leaves the wanted number alone.
        if (D > 0 && D < T)
            T = D;
        ThinInPlace(mode, T);
        return;
    }
    if (mode == ReduceMode::SaveAs) {
        if (!services_.Editing->MaakUndoPunt(UNDO_DELETE))
            return;
    } else {
        if (extension == u".gpx" ||
            (services_.Navigator->CurrentGarminMode() != 0 && form->Identity.unnamed()))
            T = SizeGpxLimit();
        if (mode == ReduceMode::MainWindow) {
            ThinInPlace(mode, T);
            return;
        }
        // The dialog leaves the chosen number in this Tag. Zero beforehand means that zero
        // afterwards is "nothing chosen", and the number is cleared once read so it cannot answer
        // for a later call.
        state_.M_File_Reduce.Tag = 0;
        services_.Editing->ShowFormReduceWaypoints();
        if (state_.M_File_Reduce.Tag == 0)
            return;
        T = state_.M_File_Reduce.Tag;
        state_.M_File_Reduce.Tag = 0;
        // Asked only after a target was chosen, so a cancelled dialog leaves no undo point behind.
        // When the undo point is refused, the route stays as it is.
        if (!services_.Editing->MaakUndoPunt(UNDO_DELETE))
            return;
    }
    // The converter never goes below its floor, so a smaller target is
    // always thinned here, from the dialog and from Save as alike. Whether a
    // converter is installed is the converter launch's to say: it answers
    // false without one, and the list is thinned here.
    if (T >= kSizeConverterFloor && (extension != u".gpx" || mode == ReduceMode::SaveAs)) {
        bool done = false;
        {
            // The inner block ends this busy state before ThinInPlace opens its own.
            BusyScope busy(*services_.MainWindow);
            done = services_.Formats->TRAILPRESS(T, false, false);
        }
        if (done)
            return;
    }
    ThinInPlace(mode, T);
}

// Thins the current document to target rows and rebuilds what depends on its points: captions,
// icons, the visible list, the modified marks and the map. The caller must have checked that there
// is a current document. Even when no row has to go, the points are retyped or renamed, the
// document is marked modified and the map is repainted.
void SizeCommands::ThinInPlace(ReduceMode mode, int target)
{
    TFormMaps &form = *state_.CurrentFormMaps;
    const int n = form.Tag;
    state_.growPerTabArrays(n);
    const bool expand = mode == ReduceMode::Expand;
    BusyScope busy(*services_.MainWindow);

    // Automatic numbering is off while rows are removed and renamed. The old setting has to be
    // back before the last DoAutoNumbering call, or the visible list would be numbered by the
    // wrong one.
    const int numbering = state_.AutoNumbering.Tag;
    state_.AutoNumbering.Tag = 0;
    services_.Editing->DoAutoNumbering(true, expand || mode == ReduceMode::MainWindow);

    const bool sounds = SizeHasSounds(form);
    const int rows = form.ListView1.Count();
    // Lists shorter than the point list count their missing rows as empty.
    SizePad(form.ListView2, rows);
    SizePad(form.ListViewNotes, rows);
    if (sounds)
        SizePad(form.ListViewSounds, rows);

    // Gathered before any row is deleted, since ReduceKeptRows looks the marks up by original row
    // number.
    QList<bool> shaping;
    if (expand) {
        shaping.reserve(rows);
        for (int i = 0; i < rows; ++i)
            shaping.append(form.ListView1.Items(i).Caption.contains(kSizeShapingMark));
    }
    ExpandProgress *progress = expand ? state_.ExpandBusy : nullptr;
    if (progress) {
        progress->Phase(3);
        progress->Range(rows);
    }
    const int T = qMax(2, target);
    const QList<int> kept = ReduceKeptRows(rows, T, expand ? &shaping : nullptr);
    if (kept.size() < rows) {
        // Every row starts out marked for deletion and the kept ones are cleared. The same marks
        // go to all lists, which is why they were padded to equal length: one list thinned
        // differently would attach notes or sounds to the wrong points. An empty route does not
        // get here, so the last row below exists.
        QList<bool> marks(rows, true);
        for (int row : kept)
            marks[row] = false;
        for (TListView *list : {&form.ListView1, &form.ListView2, &form.ListViewNotes})
            list->DeleteRows(marks);
        if (sounds)
            form.ListViewSounds.DeleteRows(marks);
        // The last row was taken off and put back: it shows as a destination.
        const int last = form.ListView1.Count() - 1;
        form.ListView1.Items(last).ImageIndex = 2;
        form.ListView2.Items(last).ImageIndex = 2;
        form.ListViewNotes.Items(last).ImageIndex = 0;
    }
    if (progress)
        progress->Position(rows);

    if (!expand) {
        // Every point a waypoint, the last one the destination.
        const int count = form.ListView1.Count();
        // Removing rows may have left another type in a point line, so the line is built anew from
        // its coordinates and name. A line that cannot be read keeps its text, but its icons are
        // still set.
        for (int i = 0; i < count; ++i) {
            const int type = i == count - 1 ? 2 : 0;
            TListItem &line = form.ListView1.Items(i);
            TPointLine point;
            if (ReadPointLine(line.Caption, &point))
                line.Caption = MakePointLine(point.Lon, point.Lat, point.Name, type);
            line.ImageIndex = type;
            form.ListView2.Items(i).ImageIndex = type;
            form.ListViewNotes.Items(i).ImageIndex = type;
        }
    } else {
        LookUpNames();
    }

    // The visible list shows the names again, numbered as before.
    state_.ListView1.Clear();
    for (int i = 0; i < form.ListView2.Count(); ++i)
        state_.ListView1.Add() = form.ListView2.Items(i);
    state_.AutoNumbering.Tag = numbering;
    services_.Editing->DoAutoNumbering(true, false);
    TTabEntries &entries = state_.PerTab[n];
    // The modified mark exists twice, once for the shown document and once for its tab; both are
    // set together. The stored road geometry belonged to the old points and is dropped before the
    // repaint.
    state_.DataGewijzigd = entries.myDataGewijzigd = 1;
    ForgetRoadGeometry(state_, &form);
    services_.MapPage->RepaintMap(&form, 2, form.lblCalc.Tag);
}

// Gives the points Expand added a real name, or the default name where none is looked up. Names
// are looked up only while findNames is 1, which M_File_ExpandClick sets from its own option. Rows
// without a mark keep the name they have.
void SizeCommands::LookUpNames()
{
    TFormMaps &form = *state_.CurrentFormMaps;
    form.ListView1.Tag = 0; // the first row is selected when the tab shows again
    SizeNoBusyWindow fallback;
    ExpandProgress &busy = state_.ExpandBusy ? *state_.ExpandBusy : fallback;
    const int rows = form.ListView1.Count();
    {
        ProcessMessagesPause pause;
        BusyScope window(*services_.MainWindow, BusyScope::WindowOff);
        busy.Range(rows);
        busy.SkipOffered(GetText(QStringLiteral("Strings"), QStringLiteral("S129"),
                                 QStringLiteral("Skip finding waypoint names")));
        busy.Phase(4);
        // Writes one name into both lists, so the point line and the name list stay in step.
        // Rebuilding the caption also removes the mark it carried. An unreadable line is left
        // alone in both.
        auto rename = [&form](int row, const QString &name) {
            TListItem &line = form.ListView1.Items(row);
            TPointLine point;
            if (!ReadPointLine(line.Caption, &point))
                return;
            line.Caption = MakePointLine(point.Lon, point.Lat, name, 0);
            form.ListView2.Items(row).Caption = PointLineName(name);
        };
        if (SizeOption("MAutoRetrieve", 1) == 1) {
            const QString defaultName =
                GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("Waypoint"));
            bool skipped = false;
            int number = 0;
            for (int i = 0; i < rows; ++i) {
                // Skipping does not end the loop: the remaining marked rows still get the default
                // name, otherwise their marks would stay visible. Clearing findNames carries the
                // choice beyond this call.
                if (busy.SkipPressed()) {
                    skipped = true;
                    state_.findNames = 0;
                }
                const QString line = form.ListView1.Items(i).Caption;
                if (line.contains(kSizeShapingMark) || line.contains(kSizeConverterMark)) {
                    TPointLine point;
                    QString name = defaultName;
                    // The counter rises only for a point that is really looked up. GetName takes
                    // latitude before longitude, the reverse of MakePointLine.
                    if (state_.findNames == 1 && !skipped && ReadPointLine(line, &point))
                        name = busy.GetName(point.Lat, point.Lon, defaultName, ++number);
                    rename(i, name);
                }
                busy.Advance();
            }
        } else {
            // With the option off, nothing is looked up, no progress is shown, and only shaping
            // points are renamed.
            const QString defaultName =
                GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
            for (int i = 0; i < rows; ++i) {
                if (form.ListView1.Items(i).Caption.contains(kSizeShapingMark))
                    rename(i, defaultName);
            }
        }
    }
}

// Sets which size commands can be chosen. Split needs two points. Expand needs a document that is
// no POI list, with at least two points and fewer than the route limit, since a full route has no
// room for more.
void SizeCommands::M_File_SizeClick(QObject *)
{
    state_.M_File_Split.Enabled = state_.ListView1.Count() > 1;
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form || IsDocumentOfPOI(*form)) {
        state_.M_File_Expand.Enabled = false;
        return;
    }
    const int N = state_.ListView1.Count();
    if (N < 2 || N >= SizeRouteLimit(state_)) {
        state_.M_File_Expand.Enabled = false;
        return;
    }
    // Expanding needs the road track a verified page computed; a page not
    // verified yet may still deliver it.
    state_.M_File_Expand.Enabled =
        !services_.MapPage->MapPageLoaded(form) ||
        !services_.MapPage->CurrentPageField(QStringLiteral("separatedtracks")).isEmpty();
}

// Collects what the expansion needs before starting it: a road track from the loaded page, then
// the wanted number of points. A page still loading gives an empty track, which fails the road
// test and leads to the message that fits.
void SizeCommands::M_File_ExpandClick(QObject *)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    const bool loaded = services_.MapPage->MapPageLoaded(form);
    QString tracks =
        loaded ? services_.MapPage->CurrentPageField(QStringLiteral("separatedtracks")) : QString();
    if (!SizeTracksFollowRoads(tracks)) {
        SizeTellNoRoad(*form, loaded);
        return;
    }
    // The page joins its legs with "_" and ends the last one with ","; the
    // expansion reads every leg closed by "_", the last one too.
    if (!tracks.endsWith(u'_')) {
        // "A_B," becomes "A_B_". Text that already ends in "_" is left alone, so no empty leg is
        // added.
        if (tracks.endsWith(u','))
            tracks.chop(1);
        tracks += u'_';
    }
    // Zero stands for a cancelled dialog. The number is also the target M_File_ReduceClick thins
    // to in expand mode.
    state_.MyMaxWayPoints = 0;
    services_.Editing->ShowFormMaxWaypoints();
    if (state_.MyMaxWayPoints == 0)
        return;
    BusyScope busy(*services_.MainWindow, BusyScope::WindowOff);
    state_.findNames = SizeOption("MAutoRetrieve2", 1) == 1 ? 1 : 0;
    services_.MainWindow->ExpandWaypoints(tracks, state_.MyMaxWayPoints);
}

void SizeCommands::M_File_SortClick(QObject *)
{
    if (state_.ListView1.Count() == 0)
        return;
    if (services_.Editing->MaakUndoPunt(UNDO_RENAME))
        services_.Editing->SortPOIs();
}

// Splits in three stages: ask how to divide, ask a name for every part, then write. All names are
// collected before the first write, so cancelling any of the dialogs leaves the disk and the
// document untouched. The tab is closed only when no part failed or was cancelled.
void SizeCommands::M_File_SplitClick(QObject *)
{
    TFormMaps *form = state_.CurrentFormMaps;
    // VraagOverslaan at 1 skips both the check and its message; without a document the command
    // then ends silently below.
    if (state_.VraagOverslaan != 1 && (!form || state_.ListView1.Count() < 2)) {
        myMessageBox(
            GetText(QStringLiteral("Messages"), QStringLiteral("M17"),
                    QStringLiteral("You cannot split a route that contains less than two waypoints!")),
            MsgBox::IconInformation);
        return;
    }
    if (!form)
        return;
    // The answer lives in the shared state, so it is emptied before the dialog and on every way
    // out after it; a leftover would look like a new answer.
    auto clearAnswer = [this] {
        state_.NieuweInhoud.clear();
        state_.NieuweInhoudAantalItems.clear();
    };
    clearAnswer();
    services_.Planning->ShowFormSplitRoute();
    if (state_.NieuweInhoud.isEmpty()) {
        clearAnswer();
        return;
    }
    const int parts = int(state_.NieuweInhoud.size());

    // Part names: the document's name (or "Split File" in the route folder)
    // with " (k)" and the part format's ending.
    const bool gpx = TabExtName(*form).toLower() == u".gpx";
    const QString ending = gpx ? QStringLiteral(".gpx") : QStringLiteral(".vxr");
    QString base = form->Identity.baseName;
    QString folder;
    if (base.isEmpty()) {
        base = GetText(QStringLiteral("Strings"), QStringLiteral("S16"), QStringLiteral("Split File"));
        folder = state_.VexaDocLocatie;
    } else {
        folder = QFileInfo(base).path();
    }
    const QString baseName = QFileInfo(base).fileName();
    QString filter =
        GetText(QStringLiteral("Strings"), QStringLiteral("S6"), QStringLiteral("TomTom Files|*.itn"));
    QString caption = GetText(QStringLiteral("Strings"), QStringLiteral("S17"),
                              QStringLiteral("Split TomTom File - Save Part"));
    if (gpx) {
        filter = Text2Garmin(filter, false);
        // Swaps the pattern at the end of the filter, which has to be five characters long:
        // "TomTom Files|*.itn" loses "*.itn" and gets "*.gpx".
        filter = filter.left(filter.size() - 5) + QStringLiteral("*.gpx");
        if (TTOnly == 1) {
            const QString device =
                GetText(QStringLiteral("Strings"), QStringLiteral("S103"), QStringLiteral("Device"));
            // An empty search word is found at position 0 and would put the new word in front of
            // the filter, hence the check.
            if (const qsizetype at = filter.indexOf(device, 0, Qt::CaseInsensitive);
                !device.isEmpty() && at >= 0)
                filter.replace(at, device.size(), QStringLiteral("Garmin"));
        }
        caption = Text2Garmin(caption, false);
    } else {
        filter = Text2Vexa(filter);
        filter = filter.left(filter.size() - 5) + QStringLiteral("*.vxr");
        caption = Text2Vexa(caption);
    }

    QStringList names;
    for (int k = 1; k <= parts; ++k) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Save;
        request.caption = caption + u' ' + QString::number(k);
        request.folder = folder;
        request.fileName = baseName + QStringLiteral(" (") + QString::number(k) + u')' + ending;
        request.filter = filter;
        const FileDialogAnswer answer = ShowFileDialog(request);
        if (!answer.chosen()) {
            // Nothing has been written yet.
            myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M18"),
                                 QStringLiteral("Your route has not been split!")),
                         MsgBox::IconInformation);
            clearAnswer();
            return;
        }
        QString name = answer.path();
        // Either part ending is accepted whatever the document's format, and WriteParts picks the
        // writer by it. Other names get the ending added, not replaced: "tour.itn" becomes
        // "tour.itn.vxr".
        const QString last4 = name.right(4).toUpper();
        if (last4 != u".GPX" && last4 != u".VXR")
            name += ending;
        names << name;
        // The next dialog starts in the folder just chosen.
        folder = QFileInfo(name).path();
    }

    const QList<PartWrite> results = WriteParts(names);
    QStringList missing, toOpen;
    bool cancelled = false;
    for (int k = 0; k < parts; ++k) {
        // A part without a result counts as failed, which keeps the document open. A part without
        // rows is neither opened nor reported.
        const PartWrite result = results.value(k, PartWrite::Failed);
        if (result == PartWrite::Written)
            toOpen << names[k];
        else if (result == PartWrite::Failed)
            missing << names[k];
        cancelled = cancelled || result == PartWrite::Cancelled;
    }
    const int n = form->Tag;
    if (missing.isEmpty() && !cancelled) {
        TTabEntries &entries = state_.PerTab[n];
        state_.DataGewijzigd = entries.myDataGewijzigd = 0;
        ForgetRoadGeometry(state_, form);
        SizePut(form->ListViewOriginal, SizeRows(form->ListView1));
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M19_"),
                             QStringLiteral("Your route has been split succesfully!____"
                                            "The new files will now be opened.")),
                     MsgBox::IconInformation);
        // The changes live in the parts now.
        services_.MainWindow->RemoveTab(n);
    } else if (!missing.isEmpty()) {
        // A part that was not written would lose its points with the tab:
        // the document stays, modified, and the parts that were written
        // open beside it. A part the user cancelled (the GPX version
        // question, the route-track window) does the same without a message.
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                             QStringLiteral("An error has occurred trying to save the file:")) +
                         QStringLiteral("\r\n") + missing.join(QStringLiteral("\r\n")),
                     MsgBox::IconInformation);
    }
    // Runs after the tab may have been removed, so it uses only the names and no longer the
    // document.
    for (const QString &name : std::as_const(toOpen))
        services_.RouteFiles->BestandOpenenInTab(name);
    clearAnswer();
}

// Writes each part by putting its rows into the current document's own lists and calling the
// normal writer, which is given only a file name. Returns one result per name, in order. A failed
// part does not stop the others, and the loop has no early return, because the document must be
// restored below in every case.
QList<SizeCommands::PartWrite> SizeCommands::WriteParts(const QStringList &names)
{
    BusyScope busy(*services_.MainWindow, BusyScope::WindowOnAtEnd);
    QList<PartWrite> results;
    TFormMaps &form = *state_.CurrentFormMaps;
    const int n = form.Tag;
    state_.growPerTabArrays(n);
    TTabEntries &entries = state_.PerTab[n];

    // The whole document aside: the page's road track and the three lists,
    // the sounds filled with an empty row a point so each part gets its own.
    const bool verified = services_.MapPage->MapPageLoaded(&form);
    QString separatedTracks;
    if (verified) {
        separatedTracks = services_.MapPage->CurrentPageField(QStringLiteral("separatedtracks"));
        services_.MapPage->SetPageField(&form, QStringLiteral("separatedtracks"), QString());
    }
    const QList<TListItem> lines = SizeRows(form.ListView1);
    const QList<TListItem> notes = SizeRows(form.ListViewNotes);
    const QList<TListItem> sounds = SizeRows(form.ListViewSounds);
    QList<TListItem> partSounds = sounds;
    if (partSounds.isEmpty())
        partSounds.resize(lines.size());
    const int focused = form.ListView1.ItemFocused();
    const QString tracks = state_.GPXTracks, tabTracks = entries.myGPXTracks;

    qsizetype r = 0;
    for (int k = 0; k < names.size(); ++k) {
        // The count is kept within the rows still left: for 10 rows and counts 4 and 9, the parts
        // take 4 and 6. A missing count reads as 0 and gives NoRows, with no file written.
        const qsizetype take =
            qBound(qsizetype(0), qsizetype(state_.NieuweInhoudAantalItems.value(k)), lines.size() - r);
        SizePut(form.ListView1, lines, r, take);
        SizePut(form.ListViewNotes, notes, r, take);
        SizePut(form.ListViewSounds, partSounds, r, take);
        r += take;
        // A part carries no track of the whole route.
        state_.GPXTracks.clear();
        entries.myGPXTracks.clear();
        if (take == 0) {
            results << PartWrite::NoRows;
            continue;
        }
        const bool gpx = names[k].toLower().endsWith(QStringLiteral(".gpx"));
        // Both flags are reset for every part, because after a failed GPX write they tell a cancel
        // from an error; a value left by an earlier part would give the wrong answer.
        state_.GPX_Opgeslagen = 1;
        state_.CancelCreatingTracks = 0;
        if (gpx ? services_.RouteFiles->SaveGPX(names[k], true, false)
                : services_.RouteFiles->SaveVXR(names[k], true, false))
            results << PartWrite::Written;
        else if (gpx && (state_.GPX_Opgeslagen == 0 || state_.CancelCreatingTracks == 1))
            results << PartWrite::Cancelled;
        else
            results << PartWrite::Failed;
    }

    // Everything back as it was.
    if (verified)
        services_.MapPage->SetPageField(&form, QStringLiteral("separatedtracks"), separatedTracks);
    SizePut(form.ListView1, lines);
    SizePut(form.ListViewNotes, notes);
    // The original sounds go back, not the filled copy, so a document without sounds has none
    // again.
    SizePut(form.ListViewSounds, sounds);
    state_.GPXTracks = tracks;
    entries.myGPXTracks = tabTracks;
    // The visible list's focused row wins if it exists in the restored list; otherwise the row
    // focused before the split is used.
    const int mainFocused = state_.ListView1.ItemFocused();
    form.ListView1.setItemFocused(mainFocused >= 0 && mainFocused < form.ListView1.Count() ? mainFocused
                                                                                           : focused);
    return results;
}
