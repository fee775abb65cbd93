#include "ExpandWaypoints.h"

#include "FormBusy.h"
#include "FormVexaState.h"
#include "Services.h"

#include "Coordinates.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "ToolsMenu.h"
#include "UndoActions.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <optional>

namespace {

// One collected row: its point line, display name and note.
struct ExpandRow
{
    QString line, name, note, sound;
};

const QString kShapingName = QStringLiteral("*****");

// A document point renumbered: the number takes the place of the name's
// leading number (the text up to the name's first blank); a name without a
// blank gets the number in front.
ExpandRow ExpandNumbered(const TFormMaps &form, int row, int number, bool numbering, bool sounds)
{
    ExpandRow r{form.ListView1.Items(row).Caption, form.ListView2.Items(row).Caption,
                form.ListViewNotes.Items(row).Caption, QString()};
    if (sounds && row < form.ListViewSounds.Count())
        r.sound = form.ListViewSounds.Items(row).Caption;
    if (!numbering)
        return r;
    const QString nr = QString::number(number);
    const qsizetype bar1 = r.line.indexOf(u'|');
    const qsizetype bar2 = bar1 < 0 ? -1 : r.line.indexOf(u'|', bar1 + 1);
    if (bar2 >= 0) {
        const qsizetype blank = r.line.indexOf(u' ');
        r.line = r.line.left(bar2 + 1) + nr +
                 (blank > bar2 ? r.line.mid(blank) : QStringLiteral(" ") + r.line.mid(bar2 + 1));
    }
    const qsizetype blank = r.name.indexOf(u' ');
    r.name = nr + (blank >= 0 ? r.name.mid(blank) : QStringLiteral(" ") + r.name);
    return r;
}

// Whether the vertex, in the integer point form, lies where the point line
// puts its point: the line's longitude and latitude are its first two fields.
bool ExpandAtPoint(const QString &lat, const QString &lon, const QString &line)
{
    const QStringList fields = line.split(u'|');
    bool okLon = false, okLat = false;
    const qlonglong pointLon = fields.value(0).toLongLong(&okLon);
    const qlonglong pointLat = fields.value(1).toLongLong(&okLat);
    return okLon && okLat && lon.toLongLong() == pointLon && lat.toLongLong() == pointLat;
}

// A shaping point at the vertex, given in the integer point form.
ExpandRow ExpandShapingPoint(const QString &lat, const QString &lon, int number, bool numbering)
{
    const QString name = numbering ? QString::number(number) + u' ' + kShapingName : kShapingName;
    return {lon + u'|' + lat + u'|' + name + QStringLiteral("|0|"), name, QString(), QString()};
}

// The last digit of the point's type: the character before the line's final
// "|", 0 when it is no digit.
int ExpandIconIndex(const QString &line)
{
    const qsizetype bar = line.lastIndexOf(u'|');
    if (bar < 1)
        return 0;
    const QChar c = line.at(bar - 1);
    return c.isDigit() ? c.digitValue() : 0;
}

struct ExpandCopy
{
    QList<TListItem> lines, names, notes, sounds, visible;
};

QList<TListItem> ExpandTake(TListView &list)
{
    QList<TListItem> items;
    items.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        items.append(list.Items(i));
    return items;
}

void ExpandPut(TListView &list, const QList<TListItem> &items)
{
    list.Clear();
    for (const TListItem &item : items)
        list.Add() = item;
}

} // namespace

ExpandResult ExpandWaypoints(FormVexaState &FormVexa, Services &services, const QString &tracks,
                             int maxPoints, ExpandProgress &progress)
{
    TFormMaps *form = FormVexa.CurrentFormMaps;
    if (!form || form->ListView1.Count() == 0)
        return ExpandResult::NoDocument;
    const int rows = form->ListView1.Count();

    progress.Phase(0);
    progress.Range(rows);
    progress.CancelOffered(true);
    if (!services.Editing->MaakUndoPunt(UNDO_ADD))
        return ExpandResult::NoDocument; // another document became current
    std::optional<ProcessMessagesPause> pause(std::in_place);
    progress.Phase(1);
    progress.Position(1);

    const bool numbering = FormVexa.AutoNumbering.Tag > 0;
    const bool sounds = form->ListViewSounds.Tag == 1 || form->ListViewSounds.Count() > 0;
    QList<ExpandRow> rowsOut;
    rowsOut.reserve(rows);
    int k = 0;

    // The legs: a document point, then a shaping point at every vertex of its
    // leg after the first. The leg's track ends on the next document point:
    // a vertex there would be a second stop at the same place, so it gets no
    // shaping point. The walk stops at the last point.
    const QString vertexEnd = QStringLiteral("),(");
    qsizetype from = 0;
    for (qsizetype end = tracks.indexOf(u'_'); end >= 0 && k < rows - 1; end = tracks.indexOf(u'_', from)) {
        progress.Advance();
        const QString leg = tracks.mid(from, end - from) + QStringLiteral(",(");
        from = end + 1;
        rowsOut.append(ExpandNumbered(*form, k, int(rowsOut.size()) + 1, numbering, sounds));
        const QString nextLine = form->ListView1.Items(k + 1).Caption;
        qsizetype start = leg.indexOf(vertexEnd);
        while (start >= 0) {
            start += vertexEnd.size();
            const qsizetype next = leg.indexOf(vertexEnd, start);
            if (next < 0)
                break;
            if (progress.Cancelled())
                return ExpandResult::CancelledReading;
            const QStringView vertex = QStringView(leg).mid(start, next - start);
            const qsizetype comma = vertex.indexOf(u',');
            const QString lat = Google2TomTom((comma < 0 ? vertex : vertex.left(comma)).trimmed().toString());
            const QString lon =
                Google2TomTom((comma < 0 ? QStringView() : vertex.mid(comma + 1)).trimmed().toString());
            if (!ExpandAtPoint(lat, lon, nextLine))
                rowsOut.append(ExpandShapingPoint(lat, lon, int(rowsOut.size()) + 1, numbering));
            start = next;
        }
        ++k;
    }
    // The rest of the points: the last one, and with fewer legs than point
    // pairs every point the legs did not reach.
    for (; k < rows; ++k)
        rowsOut.append(ExpandNumbered(*form, k, int(rowsOut.size()) + 1, numbering, sounds));

    // The rebuild. The visible point list shows the names and is rebuilt with
    // them, so the lists stay row-aligned.
    ExpandCopy copy{ExpandTake(form->ListView1), ExpandTake(form->ListView2), ExpandTake(form->ListViewNotes),
                    ExpandTake(form->ListViewSounds), ExpandTake(FormVexa.ListView1)};
    const int focused = FormVexa.ListView1.ItemFocused();
    form->ListView1.Clear();
    form->ListView2.Clear();
    form->ListViewNotes.Clear();
    if (sounds)
        form->ListViewSounds.Clear();
    FormVexa.ListView1.Clear();
    progress.Range(int(rowsOut.size()) - 1);
    progress.Phase(2);
    for (qsizetype i = 0; i < rowsOut.size(); ++i) {
        progress.Position(int(i));
        if (progress.Cancelled()) {
            // Everything back as it was, with the main list's selection in
            // all lists.
            ExpandPut(form->ListView1, copy.lines);
            ExpandPut(form->ListView2, copy.names);
            ExpandPut(form->ListViewNotes, copy.notes);
            if (sounds)
                ExpandPut(form->ListViewSounds, copy.sounds);
            ExpandPut(FormVexa.ListView1, copy.visible);
            for (int row = 0; row < FormVexa.ListView1.Count(); ++row) {
                const bool selected = FormVexa.ListView1.Items(row).Selected;
                for (TListView *list : {&form->ListView1, &form->ListView2, &form->ListViewNotes})
                    if (row < list->Count())
                        list->Items(row).Selected = selected;
            }
            FormVexa.ListView1.setItemFocused(focused);
            return ExpandResult::CancelledRebuilding;
        }
        const ExpandRow &r = rowsOut.at(i);
        const int icon = ExpandIconIndex(r.line);
        TListItem &line = form->ListView1.Add();
        line.Caption = r.line;
        line.ImageIndex = icon;
        TListItem &name = form->ListView2.Add();
        name.Caption = r.name;
        name.ImageIndex = icon;
        TListItem &note = form->ListViewNotes.Add();
        note.Caption = r.note;
        note.ImageIndex = icon;
        if (sounds)
            form->ListViewSounds.Add().Caption = r.sound;
        FormVexa.ListView1.Add() = name;
    }
    copy = {};
    pause.reset(); // the polling timers run again before the reduce
    progress.CancelOffered(false);
    FormVexa.MyMaxWayPoints = maxPoints;
    // The reduce shows its stages and looks up names in the same busy window.
    ExpandProgress *const before = FormVexa.ExpandBusy;
    FormVexa.ExpandBusy = &progress;
    const auto restore = qScopeGuard([&FormVexa, before] { FormVexa.ExpandBusy = before; });
    services.RouteFiles->M_File_ReduceClick(services.MainWindow->Component(QStringLiteral("M_File_Expand")));
    return ExpandResult::Expanded;
}

namespace {

// The busy window with the phase bar on top, the row bar below it and Cancel
// below that.
class ExpandBusyWindow : public ExpandProgress
{
public:
    explicit ExpandBusyWindow(bool lookUpNames)
    {
        const bool hide = HideCancelButton;
        HideCancelButton = !lookUpNames; // the names page only when names will be looked up
        window_ = new TFormBusy;
        HideCancelButton = hide;
        TFormBusy &w = *window_;
        w.ProgressBar2->setGeometry(w.ProgressBar1->geometry());
        w.ProgressBar2->setRange(0, 4);
        w.ProgressBar2->show();
        w.ProgressBar1->move(w.ProgressBar1->x(), w.ProgressBar2->geometry().bottom() + 6);
        w.ProgressBar1->show();
        w.Button1->move(w.Button1->x(), w.ProgressBar1->geometry().bottom() + 6);
        w.Button1->show();
        w.resize(w.width(), w.Button1->geometry().bottom() + 1 + 8);
        w.setCursor(Qt::ArrowCursor);
        w.show();
        w.repaint();
    }
    ~ExpandBusyWindow() override
    {
        if (window_)
            window_->close();
    }
    void Phase(int phase) override
    {
        if (window_)
            window_->ProgressBar2->setValue(phase);
    }
    void Range(int maximum) override
    {
        if (window_)
            window_->ProgressBar1->setRange(0, qMax(0, maximum));
    }
    void Position(int position) override
    {
        if (window_)
            window_->ProgressBar1->setValue(position);
    }
    void Advance() override
    {
        if (window_) {
            window_->ProgressBar1->setValue(window_->ProgressBar1->value() + 1);
            window_->ProgressBar1->repaint();
        }
        QApplication::processEvents();
    }
    bool Cancelled() override
    {
        QApplication::processEvents();
        return !window_ || window_->Button1->Tag == 1;
    }
    void CancelOffered(bool on) override
    {
        if (window_)
            window_->Button1->setEnabled(on);
    }
    void SkipOffered(const QString &caption) override
    {
        if (!window_)
            return;
        TFormBusy &w = *window_;
        w.Button1->Tag = 0;
        w.Button1->setText(caption);
        w.Button1->setGeometry(w.ProgressBar1->x(), w.Button1->y(), w.ProgressBar1->width(),
                               w.Button1->height());
        w.Button1->setEnabled(true);
        w.Button1->show();
    }
    bool SkipPressed() override
    {
        QApplication::processEvents();
        if (!window_ || window_->Button1->Tag != 1)
            return false;
        window_->Button1->Tag = 0;
        window_->Button1->setEnabled(false);
        return true;
    }
    QString GetName(const QString &lat, const QString &lon, const QString &defaultName, int) override
    {
        if (!window_)
            return defaultName;
        return NameForPointLine(window_->GetName(lat, lon, defaultName));
    }

private:
    QPointer<TFormBusy> window_;
};

} // namespace

void ExpandWaypointsWithBusyWindow(FormVexaState &FormVexa, Services &services, const QString &tracks,
                                   int maxPoints)
{
    const bool lookUpNames =
        FormVexa.findNames == 1 &&
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MAutoRetrieve"), 1) == 1;
    ExpandBusyWindow busy(lookUpNames);
    ExpandWaypoints(FormVexa, services, tracks, maxPoints, busy);
}
