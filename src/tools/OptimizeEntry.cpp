/*
 * Turns the choices made in a dialog into a new order of the current document's rows.
 * PrepareOptimize validates the choices and picks one of two paths. The local path sends one
 * leader per group of close points through TOptimizer, while the other has a page in a job browser
 * order all the points and polls it for the answer. Each path checks the coordinates, takes the
 * numbers off the names and snapshots the notes before it computes anything, because notes find
 * their rows again by coordinates and name. WriteBack then refills the lists behind one undo
 * point, and Finish selects the first row and repaints the map.
 */
#include "OptimizeEntry.h"

#include "RoadTuning.h"
#include "ui/FormOptimize.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "NumberingScope.h"
#include "PoiIconCopies.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InputState.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "RouteIcons.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPixmap>

#include <cstdlib>
#include <vector>

namespace {

// Compared with >=, so two points exactly 50 m apart stay in separate groups.
constexpr int kGroupMetres = 50;
constexpr int kOrderBrowser = 2;

// The name field of a point line (third field), empty when there is none.
QString NameField(const QString &line)
{
    return line.section(u'|', 2, 2);
}

// Coordinates compared as numbers, so "012345" is 12345; the exact name.
QString MatchKey(const QString &line)
{
    // The type field is left out on purpose: reordered lines get a new type ("2" for the last, "0"
    // for the others), so a key that held it would lose the notes. Text that is no number is
    // compared as it stands, trimmed.
    const QStringList fields = line.split(u'|');
    auto number = [&fields](int i) {
        const QString text = i < fields.size() ? fields[i].trimmed() : QString();
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        return ok ? QString::number(value) : text;
    };
    // The control character between the parts keeps them from running together: without it "1" and
    // "23" would give the same key as "12" and "3".
    return number(0) + u'\x1f' + number(1) + u'\x1f' + (fields.size() > 2 ? fields[2] : QString());
}

// Shown when the ordering page gave no usable order; the caller then returns without touching the
// document.
void ShowS80()
{
    myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S80"),
                         QStringLiteral("Failed to obtain directions.")),
                 MsgBox::IconInformation);
}

} // namespace

QList<QStringList> GroupClosePoints(const QStringList &rows, int keepApartA, int keepApartB,
                                    QList<int> *groupOfRow)
{
    const int n = int(rows.size());
    std::vector<TLocationReading> readings;
    readings.reserve(n);
    for (const QString &row : rows)
        readings.push_back(ReadLocation(LocationOfRow(row)));
    std::vector<char> taken(n, 0);
    QList<QStringList> groups;
    if (groupOfRow)
        groupOfRow->fill(-1, n);
    for (int i = 0; i < n; ++i) {
        if (taken[i])
            continue;
        // The group is appended only after the inner loop, so the present size of the list is the
        // number this group will get.
        if (groupOfRow)
            (*groupOfRow)[i] = int(groups.size());
        QStringList group{rows[i]};
        bool holdsA = i == keepApartA, holdsB = i == keepApartB;
        // Runs downwards, which gives the set-aside lines their highest-first order;
        // OptimizeWaypoints reads them backwards to restore the input order.
        for (int t = n - 1; t > i; --t) {
            // 1/10000 degree of latitude is more than 11 m on any great
            // circle, so 5 of them apart is never close.
            if (taken[t] || std::abs(readings[i].lat - readings[t].lat) >= 5 ||
                GetDistanceBetween(readings[i], readings[t]) >= kGroupMetres)
                continue;
            // The refused row is not marked as taken, so it can still join a later leader or lead
            // a group of its own.
            if ((t == keepApartA && holdsB) || (t == keepApartB && holdsA))
                continue;
            holdsA = holdsA || t == keepApartA;
            holdsB = holdsB || t == keepApartB;
            taken[t] = 1;
            if (groupOfRow)
                (*groupOfRow)[t] = int(groups.size());
            group.append(rows[t]);
        }
        groups.append(group);
    }
    return groups;
}

// With count 5, start 1 and end 3 the intermediates are 0, 2 and 4. The answer "2,0,1" picks 4, 0
// and 2 from them, so the result is "1,4,0,2,3".
QString AddFirstAndLast(const QString &answer, int start, int end, int count)
{
    if (start < 0 || start >= count || end < 0 || end >= count || start == end)
        return {};
    QList<int> between;
    for (int i = 0; i < count; ++i) {
        if (i != start && i != end)
            between.append(i);
    }
    const QString trimmed = answer.trimmed();
    // Splitting an empty text gives one empty entry, not none, so an empty answer is handled
    // apart. It is valid only when there are no intermediates.
    const QStringList entries = trimmed.isEmpty() ? QStringList() : trimmed.split(u',');
    if (entries.size() != between.size())
        return {};
    std::vector<char> used(between.size(), 0);
    QStringList order{QString::number(start)};
    for (const QString &entry : entries) {
        bool ok = false;
        const int k = entry.trimmed().toInt(&ok);
        // Refusing repeats is enough for a permutation: the number of entries already equals the
        // number of intermediates, so with no repeat none can be missing.
        if (!ok || k < 0 || k >= between.size() || used[k])
            return {};
        used[k] = 1;
        order.append(QString::number(between[k]));
    }
    order.append(QString::number(end));
    return order.join(u',');
}

int OptimizedImageIndex(int type)
{
    const int base = BasicWayPointType(type);
    return base == 4 ? 0 : base;
}

// Rows with the same key share the snapshot entries in turn. If two identical rows had the notes
// "a" and "b", the first new row with that key gets "a", the second "b" and a third gets empty
// texts, as can happen when a round trip repeats its start.
QList<TRowSnapshot> MatchRowSnapshots(const QStringList &newLines, const QList<TRowSnapshot> &snapshot)
{
    // Each key's entries in snapshot order; each entry is used once.
    QHash<QString, QList<int>> entries;
    entries.reserve(snapshot.size());
    for (qsizetype i = 0; i < snapshot.size(); ++i)
        entries[MatchKey(snapshot[i].line)].append(int(i));
    QHash<QString, int> next;
    QList<TRowSnapshot> matched;
    matched.reserve(newLines.size());
    for (const QString &line : newLines) {
        TRowSnapshot row{line, {}, {}};
        const QString key = MatchKey(line);
        const auto found = entries.constFind(key);
        if (found != entries.cend()) {
            // A key seen for the first time starts at 0, as QHash inserts a default value. The
            // reference lets the increment below count the entry as used.
            int &k = next[key];
            if (k < found->size()) {
                const TRowSnapshot &entry = snapshot[(*found)[k++]];
                row.note = entry.note;
                row.sound = entry.sound;
            }
        }
        matched.append(row);
    }
    return matched;
}

TOptimizeEntry::TOptimizeEntry(FormVexaState &state, Services &services) : F_(state), S_(services)
{
    // The maximum is taken in seconds, before the multiplication: 120 gives 120000 ms, while 0 or
    // a negative setting gives 1000 ms.
    OrderWaitMs = std::max(1, GetMyProfileInt(QStringLiteral("Options"),
                                              QStringLiteral("OptimizeOrderWaitSeconds"), 120)) *
                  1000;
    // The busy window (component name "FormBusy") must be the active one.
    EscapePressed = [] {
        QWidget *active = QApplication::activeWindow();
        return active && active->objectName() == u"FormBusy" && ESC_Onderbreken(active);
    };
    // The lambda holds the address of this object, so a copied TOptimizeEntry would still fill the
    // settings of the one it was copied from.
    AskSettings = [this](TFormMaps &form, TListView &rows) {
        TFormOptimize dialog(F_, S_, settings);
        const bool poi = IsDocumentOfPOI(form);
        for (int i = 0; i < rows.Count(); ++i) {
            const TListItem &item = rows.Items(i);
            QIcon icon;
            // A point without a usable image is added with an empty icon instead of being skipped,
            // so the dialog's points stay in step with the list rows that OptimizeStart and
            // OptimizeEnd index.
            if (!poi)
                icon = RouteIcon(item.ImageIndex);
            else if (item.ImageIndex >= 0 && item.ImageIndex < F_.ImageList3.size() &&
                     !F_.ImageList3[item.ImageIndex].isNull())
                icon = QIcon(QPixmap::fromImage(PoiIconShown(F_.ImageList3[item.ImageIndex])));
            dialog.AddPoint(NameField(item.Caption), icon);
        }
        dialog.FitLists();
        CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    };
}

// The three fields are reset first, so a dialog that sets nothing leaves mode 0 and the command
// ends. The row count is read again after the dialog, and the start is checked against that.
void TOptimizeEntry::PrepareOptimize(QWidget *, TListView *pointList)
{
    TFormMaps *form = F_.CurrentFormMaps;
    if (!form || !pointList)
        return;
    settings.OptimizeMode = 0;
    settings.OptimizeStart = -1;
    settings.OptimizeEnd = -1;
    AskSettings(*form, *pointList);
    const int rows = pointList->Count();
    if (settings.OptimizeMode == 0 || settings.OptimizeStart < 0 || settings.OptimizeStart >= rows)
        return;
    if (settings.OptimizeMode >= 2 && settings.OptimizeEnd >= 0 && settings.OptimizeEnd < rows) {
        QString name = NameField(pointList->Items(settings.OptimizeEnd).Caption);
        const int numbering = F_.AutoNumbering.Tag;
        // Cuts the number in front of the name, up to the first blank: "12 Bakery" becomes
        // "Bakery". A name without a blank stays whole, because indexOf gives -1 and the cut
        // starts at 0.
        if (numbering > 0 && !(numbering == 1 && IsDocumentOfPOI(*form)))
            name = name.mid(name.indexOf(u' ') + 1);
        settings.LastLocation = name;
    }
    // The start goes along by value, since both paths overwrite settings.OptimizeStart while they
    // run.
    if (settings.FastOptimize == 1 || rows < 10)
        OptimizeWaypoints(settings.OptimizeStart, settings.OptimizeMode);
    else
        OptimizeWaypointsNew(settings.OptimizeStart, settings.OptimizeMode);
}

// Stops at the first unreadable row and names it. Both paths call this before they set up any
// scope, as the later reading of the coordinates throws on such a row.
bool TOptimizeEntry::CheckCoordinates(const TListView &rows)
{
    for (int i = 0; i < rows.Count(); ++i) {
        const QString &line = rows.Items(i).Caption;
        if (!PointLineReadable(line)) {
            myMessageBox(
                GetText(QStringLiteral("Messages"), QStringLiteral("OptimizeBadPoint"),
                        QStringLiteral("The position of \"%1\" cannot be read, so the points cannot be "
                                       "reordered. Nothing was changed."))
                    .arg(NameField(line)),
                MsgBox::IconWarning);
            return false;
        }
    }
    return true;
}

// Notes and sounds belong to a row by index. A list shorter than the document gives empty texts
// for the rows it lacks, so the snapshot still has one entry per row.
void TOptimizeEntry::TakeSnapshot(const TFormMaps &form)
{
    myNotes.clear();
    myNotes.reserve(form.ListView1.Count());
    for (int i = 0; i < form.ListView1.Count(); ++i) {
        TRowSnapshot row{form.ListView1.Items(i).Caption, {}, {}};
        if (i < form.ListViewNotes.Count())
            row.note = form.ListViewNotes.Items(i).Caption;
        if (i < form.ListViewSounds.Count())
            row.sound = form.ListViewSounds.Items(i).Caption;
        myNotes.append(row);
    }
}

// Orders group leaders instead of rows, so start and end are translated to group numbers before
// the optimiser runs and its result is expanded to rows afterwards. Returning false leaves the
// lists as they were.
bool TOptimizeEntry::OptimizeWaypoints(int start, int mode)
{
    TFormMaps *form = F_.CurrentFormMaps;
    if (!form || start < 0 || start >= form->ListView1.Count() || !CheckCoordinates(form->ListView1))
        return false;
    BusyScope busy(*S_.MainWindow, BusyScope::WindowOff);
    NumberingScope numbering(F_, *S_.Editing, false);
    // The notes are matched by the names as they stand without numbers.
    TakeSnapshot(*form);
    // Read after the numbering scope began, so these lines carry the same names as the snapshot
    // just taken.
    const QStringList rows = form->ListView1.Captions();
    const bool roundTrip = mode == 2 || mode == 3;
    const int end = roundTrip && settings.OptimizeEnd >= 0 && settings.OptimizeEnd < rows.size()
                        ? settings.OptimizeEnd
                        : -1;
    settings.OptimizeStartS = rows[start];
    if (end >= 0)
        settings.OptimizeEndS = rows[end];

    // A chosen end stays apart from the start's group, so the two differ.
    // Start and end are found again by their rows: an end that is an exact
    // copy of the start leads a group of its own.
    QList<int> groupOfRow;
    // Only mode 2 keeps two rows apart, and only when they differ; a mode 3 trip closes at its own
    // start and needs no separate end group.
    const QList<QStringList> samelocs =
        GroupClosePoints(rows, mode == 2 ? start : -1, mode == 2 && end != start ? end : -1, &groupOfRow);
    QStringList leaders;
    leaders.reserve(samelocs.size());
    for (const QStringList &group : samelocs)
        leaders.append(group.first());
    // From here on both settings count groups, not rows: with rows 0 and 1 in one group, a start
    // at row 2 becomes group 1.
    settings.OptimizeStart = groupOfRow[start];
    if (end >= 0)
        settings.OptimizeEnd = groupOfRow[end];

    TOptimizer optimizer;
    optimizer.OptimizeStart = settings.OptimizeStart;
    optimizer.OptimizeEnd = end >= 0 ? settings.OptimizeEnd : -1;
    optimizer.LastLocation = settings.LastLocation;
    if (ConnectLocal)
        ConnectLocal(optimizer);
    const QStringList ordered = optimizer.DoOptimize(settings.OptimizeStart, leaders, mode, false);

    // The set-aside lines follow their leader's first place, in input order.
    QStringList newStrings;
    newStrings.reserve(rows.size() + 1);
    std::vector<char> placed(samelocs.size(), 0);
    for (qsizetype p = 0; p < ordered.size(); ++p) {
        newStrings.append(ordered[p]);
        // myOrder runs parallel to the returned lines and names the group behind each one. A mode
        // 3 trip names the start's group twice, and the placed flag keeps its set-aside lines from
        // being added a second time at the end.
        const int g = p < optimizer.myOrder.size() ? optimizer.myOrder[p] : -1;
        if (g < 0 || g >= samelocs.size() || placed[g])
            continue;
        placed[g] = 1;
        const QStringList &group = samelocs[g];
        // A leader at row 0 with rows 2 and 5 set aside is stored as 0, 5, 2. Read from the back
        // it yields row 2 and then row 5.
        for (qsizetype k = group.size() - 1; k >= 1; --k)
            newStrings.append(group[k]);
    }
    if (!WriteBack(*form, newStrings))
        return false;
    // The numbers return before Finish runs, so the selection and the repaint see the final names.
    // On the early returns the scope's destructor does this.
    numbering.End();
    Finish(*form);
    return true;
}

// The optimiser only prepares the locations here; the order comes from the page. Close points are
// not grouped, so each row is sent as a point of its own.
bool TOptimizeEntry::OptimizeWaypointsNew(int start, int mode)
{
    TFormMaps *form = F_.CurrentFormMaps;
    if (!form || start < 0 || start >= form->ListView1.Count() || !CheckCoordinates(form->ListView1))
        return false;
    // The busy window with a running bar (no maximum) while the page works;
    // the main window is switched off unless a modal window is up.
    S_.MainWindow->ShowBusyMsg(true);
    S_.MainWindow->SetBusyProgress(0, 0);
    // Declared before the two scopes and therefore destroyed after them: the numbering and the
    // window state are restored first, then the busy window closes, on each return.
    struct CloseBusy
    {
        ServicesMainWindow &window;
        ~CloseBusy() { window.ShowBusyMsg(false); }
    } closeBusy{*S_.MainWindow};
    BusyScope busy(*S_.MainWindow, F_.ModalWindowActive == 1 ? BusyScope::KeepWindow : BusyScope::WindowOff);
    NumberingScope numbering(F_, *S_.Editing, false);
    TakeSnapshot(*form);
    const QStringList rows = form->ListView1.Captions();
    settings.OptimizeStartS = rows[start];
    const bool roundTrip =
        (mode == 2 || mode == 3) && settings.OptimizeEnd >= 0 && settings.OptimizeEnd < rows.size();
    if (roundTrip)
        settings.OptimizeEndS = rows[settings.OptimizeEnd];

    TOptimizer optimizer;
    optimizer.OptimizeStart = start;
    optimizer.OptimizeEnd = roundTrip ? settings.OptimizeEnd : -1;
    // With the last argument true nothing is ordered and the returned list is empty. The call
    // fills myLocations, which in mode 3 has one more entry than the rows: the start again,
    // shifted by one unit.
    optimizer.DoOptimize(start, rows, roundTrip ? mode : 1, true);
    TLocationsArray locations = optimizer.myLocations;
    const int count = int(locations.size());
    settings.OptimizeStart = optimizer.OptimizeStart;
    settings.OptimizeEnd = optimizer.OptimizeEnd;

    ServicesPageJobs &jobs = *S_.PageJobs;
    if (jobs.LoadJobPage(kOrderBrowser, QStringLiteral("Vexa_optwp1"))) {
        jobs.SetJobForm(kOrderBrowser, QStringLiteral("frmContent_1"), OptimizePointsText(locations));
        jobs.SetJobField(kOrderBrowser, QStringLiteral("firstwp"), QString::number(settings.OptimizeStart));
        // The closing copy of the start is the last location sent: 10 rows make 11 locations, and
        // the end is index 10.
        if (mode == 3)
            settings.OptimizeEnd = count - 1;
        // For a plain route the field is sent empty; the end is read back from the same field once
        // the page has answered.
        jobs.SetJobField(kOrderBrowser, QStringLiteral("lastwp"),
                         roundTrip ? QString::number(settings.OptimizeEnd) : QString());
        jobs.SetJobField(kOrderBrowser, QStringLiteral("thisaction"), QStringLiteral("calculate"));

        // The result is dropped, so a press reported by this call does not cancel the run; only
        // the calls inside the loop do.
        EscapePressed();
        QString answer;
        bool cancelled = false;
        {
            ProcessMessagesPause pause;
            QElapsedTimer clock;
            clock.start();
            // Escape is tested before the field, so it wins when both come in the same turn. The
            // field is read at least once, and the time limit is looked at only after that read.
            for (;;) {
                if (EscapePressed()) {
                    cancelled = true;
                    break;
                }
                answer = jobs.JobField(kOrderBrowser, QStringLiteral("saveneworder"));
                if (!answer.isEmpty() || clock.elapsed() >= OrderWaitMs)
                    break;
                const qint64 until = clock.elapsed() + PollMs;
                WaitUntil([&] { return clock.elapsed() >= until; }, PollMs);
            }
        }
        if (cancelled) {
            QFile::remove(PadDocCaption + QStringLiteral("reorder.txt"));
            return false;
        }
        QString order;
        if (!answer.isEmpty() && answer.trimmed().compare(u"LEEG", Qt::CaseInsensitive) != 0) {
            bool ok = false;
            // The page's own end counts, not the one sent. If the field holds no number the order
            // stays empty and the run ends with the message below.
            const int pageEnd = jobs.JobField(kOrderBrowser, QStringLiteral("lastwp")).trimmed().toInt(&ok);
            if (ok)
                order = AddFirstAndLast(answer, settings.OptimizeStart, pageEnd, count);
            if (!order.isEmpty())
                settings.OptimizeEnd = pageEnd;
        }
        if (order.isEmpty()) {
            // No answer in time, "LEEG" or an answer that is no order of the
            // points sent: nothing changes.
            ShowS80();
            QFile::remove(PadDocCaption + QStringLiteral("reorder.txt"));
            return false;
        }
        // The copy is needed because the loop writes to the array it would otherwise read from:
        // for the order "2,0,1" slot 0 is overwritten before slot 1 asks for it. AddFirstAndLast
        // guarantees exactly count valid entries.
        const TLocationsArray sent = locations;
        const QStringList entries = order.split(u',');
        for (int i = 0; i < count; ++i)
            locations[i] = sent[entries[i].toInt()];
    }
    QStringList newStrings;
    newStrings.reserve(count);
    for (int i = 0; i < count; ++i)
        newStrings.append(
            LocationLine(locations[i], i == count - 1 ? QStringLiteral("2") : QStringLiteral("0")));
    if (!WriteBack(*form, newStrings))
        return false;
    numbering.End();
    Finish(*form);
    return true;
}

// The undo point comes first, so a refusal leaves all lists intact. The notes are matched before
// the lists are cleared, and whether the document has sounds is asked before the clearing would
// make the answer no.
bool TOptimizeEntry::WriteBack(TFormMaps &form, const QStringList &newStrings)
{
    if (!S_.Editing->MaakUndoPunt(UNDO_ADD))
        return false;
    const bool sounds = form.ListViewSounds.Count() > 0;
    const QList<TRowSnapshot> matched = MatchRowSnapshots(newStrings, myNotes);
    F_.ListView1.Clear();
    form.ListView1.Clear();
    form.ListView2.Clear();
    form.ListViewNotes.Clear();
    if (sounds)
        form.ListViewSounds.Clear();
    for (TListView *list : {&F_.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes})
        list->Reserve(int(newStrings.size()));
    for (const TRowSnapshot &row : matched) {
        TPointLine point;
        ReadPointLine(row.line, &point);
        const int image = OptimizedImageIndex(point.Type);
        // The document's first list takes the whole point line, its second list and the main
        // window's list take only the name. All must be filled in the same turn, since they are
        // matched by row index.
        auto add = [image](TListView &list, const QString &caption, int imageIndex) {
            TListItem &item = list.Add();
            item.Caption = caption;
            item.ImageIndex = imageIndex;
        };
        add(form.ListView1, row.line, image);
        add(form.ListView2, point.Name, image);
        add(F_.ListView1, point.Name, image);
        add(form.ListViewNotes, row.note, 0);
        if (sounds)
            add(form.ListViewSounds, row.sound, 0);
    }
    return true;
}

// Runs only after a successful write-back. Selecting by code is followed by a direct call of the
// selection handler, so the fields and the page do not stay on the previously selected point.
void TOptimizeEntry::Finish(TFormMaps &form)
{
    for (TListView *list : {&F_.ListView1, &form.ListView1, &form.ListView2, &form.ListViewNotes}) {
        list->setItemIndex(-1);
        if (list->Count() > 0)
            list->Items(0).Selected = true;
    }
    if (F_.ListView1.Count() > 0) {
        F_.ListView1.setItemFocused(0);
        // What the list's selection event does: the page, the buttons and
        // the coordinate fields follow the first point, now the selected one.
        S_.Editing->ListView1SelectItem(0, true);
    }
    SetModified(F_, form);
    ForgetRoadGeometry(F_, &form);
    QFile::remove(PadDocCaption + QStringLiteral("reorder.txt"));
    S_.MainWindow->MakePointVisible(0);
    S_.MapPage->RepaintMap(&form, 2, form.lblCalc.Tag);
}
