/*
 * Carries points between documents as a text block in a shared file, while the system clipboard
 * only announces it. Copying collects the selected rows into RichEdit1, writes the file and then
 * sets the marker; cutting is a copy followed by a removal. Pasting goes the other way: marker
 * test, file into RichEdit1, block into the paste list ListBox4, and from there into rows that are
 * inserted together in the visible list and the document's lists. Rows of these lists belong
 * together by index alone, so their counts must agree.
 */
#include "PointClipboard.h"

#include "DocumentRows.h"
#include "PointInsertion.h"
#include "PointLine.h"
#include "WaypointCommands.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "SafeFile.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Stands between a point's line with its note and the repeated name in a paste list entry;
// PastePointBlock removes it by its length.
const QString kPasteSeparator = QStringLiteral("*^*^*");

// Copying and the test before pasting both take the type from here, so they agree whichever name
// is in use.
QString ClipboardType(const FormVexaState &F)
{
    return F.CF_VEXA.isEmpty() ? QString::fromLatin1(kPointClipboardType) : F.CF_VEXA;
}

// The clipboard of a window system; none in a process without a GUI
// application.
QClipboard *PointClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

// A line break inside a line or note would end its block line early; a note
// keeps its breaks as "<br>", as the notes list writes them.
QString OneBlockLine(const QString &text, const QString &breakAs)
{
    QString line = text;
    // The pair goes first: otherwise "a\r\nb" would come out with two breaks, as "a<br><br>b" in a
    // note.
    line.replace(QStringLiteral("\r\n"), breakAs);
    line.replace(u'\r', breakAs);
    line.replace(u'\n', breakAs);
    return line;
}

// The selected rows' block, in list order; empty without a selection.
QString SelectedRowsBlock(const FormVexaState &F, const TFormMaps &form)
{
    const int count = F.ListView1.Count();
    // Row i is read from all three lists below. If the counts differ the block stays empty, and
    // CopyPoints reports failure without touching the clipboard.
    if (form.ListView1.Count() != count || form.ListViewNotes.Count() != count)
        return {};
    const QString extension = form.Identity.ending;
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        if (!F.ListView1.Items(i).Selected)
            continue;
        lines.append(
            OneBlockLine(LineForPointBlock(form.ListView1.Items(i).Caption, F.AutoNumbering.Tag, extension),
                         QStringLiteral(" ")) +
            QString::fromUtf16(kNoteSeparator) +
            OneBlockLine(form.ListViewNotes.Items(i).Caption, QStringLiteral("<br>")));
    }
    return lines.isEmpty() ? QString() : MakePointBlock(lines);
}

} // namespace

QString ClipboardFilePath()
{
    return PadDocCaption + QString::fromUtf16(kClipboardFileName);
}

// The name is the third field, between the second and third bar. For "1|2|07 Shop|0|" in mode 2
// the second bar is at 3 and the blank at 6, which gives "1|2|Shop|0|". A line with fewer than two
// bars comes back unchanged.
QString LineForPointBlock(const QString &line, int numberingMode, const QString &extension)
{
    const QString ext = extension.toLower();
    if (numberingMode == 0 || (numberingMode == 1 && KeepsNamesUnnumbered(ext)))
        return line;
    const qsizetype first = line.indexOf(u'|');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u'|', first + 1);
    if (second < 0)
        return line;
    const qsizetype third = line.indexOf(u'|', second + 1);
    const qsizetype blank = line.indexOf(u' ', second + 1);
    // A blank behind the third bar belongs to a later field; cutting there would swallow the name
    // and the bar.
    if (blank < 0 || (third >= 0 && blank > third))
        return line;
    return line.left(second + 1) + line.mid(blank + 1);
}

QString MakePointBlock(const QStringList &linesWithNotes)
{
    QString block = QString::fromUtf16(kPointBlockMarker);
    for (const QString &line : linesWithNotes)
        block += QStringLiteral("\r\n") + line;
    // The final break is needed: ReadPointBlock takes a line only when a CR ends it, so the last
    // point would be lost without it.
    return block + QStringLiteral("\r\n");
}

bool ReadPointBlock(const QString &text, QStringList *entries)
{
    entries->clear();
    const QString marker = QString::fromUtf16(kPointBlockMarker);
    if (!text.startsWith(marker) || !text.contains(u'\r'))
        return false;
    const qsizetype firstBreak = text.indexOf(QStringLiteral("\r\n"));
    // A marker with a CR but no CR LF pair counts as a block without points: true, with an empty
    // list.
    if (firstBreak < 0)
        return true;
    qsizetype at = firstBreak + 2;
    while (at < text.size()) {
        const qsizetype cr = text.indexOf(u'\r', at);
        if (cr < 0)
            break;
        const QString line = text.mid(at, cr - at);
        TPointLine point;
        if (!ReadPointLine(line, &point))
            break;
        entries->append(line + kPasteSeparator + point.Name);
        // Steps over CR and LF together, which relies on the breaks being written as
        // MakePointBlock writes them.
        at = cr + 2;
    }
    return true;
}

bool ToClipboard(FormVexaState &F)
{
    if (!platform::WriteFileAtomically(ClipboardFilePath(), F.RichEdit1.toUtf8()))
        return false;
    // Without a GUI application only the file is written, and the result is still true. The marker
    // comes after the file, so a fresh marker has its block already in place.
    if (QClipboard *clipboard = PointClipboard()) {
        auto *data = new QMimeData;
        data->setData(ClipboardType(F), QByteArray(kPointClipboardMarker, sizeof kPointClipboardMarker));
        // The clipboard takes ownership of data, so it must not be deleted here.
        clipboard->setMimeData(data);
    }
    return true;
}

void FromClipboard(FormVexaState &F)
{
    QByteArray bytes;
    // Any other result leaves RichEdit1 as it was, so a caller that wants no old text has to clear
    // it first, as PastePoints does.
    if (platform::ReadWholeFile(ClipboardFilePath(), &bytes) == platform::ReadResult::Read)
        F.RichEdit1 = QString::fromUtf8(bytes);
}

bool ClipboardHoldsPoints(const FormVexaState &F)
{
    const QClipboard *clipboard = PointClipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(ClipboardType(F));
}

bool CopyPoints(FormVexaState &F, Services &)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || F.ListView1.SelCount() == 0)
        return false;
    const QString block = SelectedRowsBlock(F, *form);
    if (block.isEmpty())
        return false;
    F.RichEdit1 = block;
    return ToClipboard(F);
}

bool CutPoints(FormVexaState &F, Services &services)
{
    // Nothing is removed unless the points are safe on the clipboard.
    if (!CopyPoints(F, services))
        return false;
    return RemoveSelectedPoints(F, services, false, false);
}

bool PastePoints(FormVexaState &F, Services &services)
{
    if (!F.CurrentFormMaps || !ClipboardHoldsPoints(F))
        return false;
    F.RichEdit1.clear();
    FromClipboard(F);
    return PastePointBlock(F, services, F.RichEdit1);
}

bool PastePointBlock(FormVexaState &F, Services &services, const QString &block)
{
    TFormMaps *form = F.CurrentFormMaps;
    // Each paste starts with an empty paste list, so an earlier block never
    // comes back.
    F.ListBox4.clear();
    QStringList entries;
    // The order matters: the undo snapshot comes last, so a missing document or an unreadable
    // block leaves no undo step behind.
    if (!form || !ReadPointBlock(block, &entries) || !services.Editing->MaakUndoPunt(UNDO_ADD))
        return false;
    F.ListBox4 = entries;

    const int count = F.ListView1.Count();
    int place = 0;
    const QString options = QStringLiteral("Options");
    if (GetMyProfileInt(options, QStringLiteral("PasteMode"), 0) == 1) {
        int askList = GetMyProfileInt(options, QStringLiteral("AskList"), 1);
        // In an empty list every place is the same, so there is nothing to ask.
        if (count == 0)
            askList = 0;
        int where = 0, after = 0;
        // The question comes only for two or more points. Its answer is read from the settings
        // ending in "Now"; without it the lasting settings decide.
        if (askList == 1 && F.ListBox4.size() >= 2) {
            if (!AskListQuestion(F, 10))
                return false;
            where = GetMyProfileInt(options, QStringLiteral("WhereToAddNow"), 2);
            after = GetMyProfileInt(options, QStringLiteral("AddAfterSelectedNow"), 1);
        } else {
            where = GetMyProfileInt(options, QStringLiteral("WhereToAdd"), 2);
            after = GetMyProfileInt(options, QStringLiteral("AddAfterSelected"), 1);
        }
        place = InsertPlace(F, where, after);
    } else {
        // Outside paste mode 1 the points go before the current row; no current row (-1) becomes
        // 0, the top of the list.
        place = qMax(0, F.ListView1.ItemIndex());
    }

    NumberingScope numbering(F, *services.Editing, true);
    F.ListView1.setItemIndex(-1);
    const bool poi = IsFileOfPOI(form->Identity.ending.right(4));
    QList<TNewPointRow> rows;
    rows.reserve(F.ListBox4.size());
    const QString noteSeparator = QString::fromUtf16(kNoteSeparator);
    for (const QString &entry : std::as_const(F.ListBox4)) {
        TPointLine point;
        ReadPointLine(entry, &point);
        // An entry is line, note, separator and name. Cutting from the end by length, 4 + 5 = 9
        // characters for "Shop", keeps a separator that happens to stand in the note from
        // splitting the entry too early.
        const QString lineAndNote = entry.left(entry.size() - point.Name.size() - kPasteSeparator.size());
        const qsizetype at = lineAndNote.indexOf(noteSeparator);
        const QString line = at < 0 ? lineAndNote : lineAndNote.left(at);
        const QString note = at < 0 ? QString() : lineAndNote.mid(at + noteSeparator.size());
        const int icon = GetBasicWayPointType(line);
        // Skipped entries make rows shorter than ListBox4, so the positions further down are
        // reckoned from rows.size().
        if (icon == NO_POINT_LINE)
            continue;
        // For a POI list only the shown name is converted; the line keeps the name as it was
        // copied.
        rows.append(TNewPointRow{poi ? DisplayNameOf(point.Name) : point.Name, line, note, icon});
    }
    const bool added = !rows.isEmpty() && InsertPointRows(F, *form, place, rows, true);
    if (added)
        F.ListView1.setItemFocused(place);
    MarkPointsChanged(F, *form);
    // Numbering ends before ShowDocumentNames, so the captions copied there are the last ones
    // written to the visible list.
    numbering.End();
    ShowDocumentNames(F, *form);
    if (!added)
        return false;
    // Two rows pasted at place 3 are rows 3 and 4: row 4 is scrolled into view, while the item
    // focus was set on row 3.
    services.MainWindow->MakePointVisible(place + int(rows.size()) - 1);
    services.MainWindow->FocusPointList();

    // A new last waypoint becomes a destination (skipped ones stay skipped).
    const int last = F.ListView1.Count() - 1;
    // A list with a single point is left alone, and so is a last row whose icon is already 2 or
    // higher. The count test makes sure that the document's list has the same last row.
    if (last >= 1 && F.ListView1.Items(last).ImageIndex < 2 && form->ListView1.Count() == last + 1) {
        TPointLine point;
        if (ReadPointLine(form->ListView1.Items(last).Caption, &point)) {
            const int type = WithoutAvoidFlags(point.Type);
            // Types 0 and 1 become 2, 5 and 6 become 7, and any other type stays.
            const int raised = (type == 0 || type == 1) ? 2 : (type == 5 || type == 6) ? 7 : type;
            form->ListView1.Items(last).Caption = MakePointLine(point.Lon, point.Lat, point.Name, raised);
            for (TListView *l : {&F.ListView1, &form->ListView1, &form->ListView2, &form->ListViewNotes})
                l->Items(last).ImageIndex = 2;
        }
    }
    CheckRouteSize(services);
    // The tag carries the place to the timer, so it is set before the timer starts.
    services.MainWindow->SetTimerTag(QStringLiteral("TimerFocusAfterPaste"), place);
    services.MainWindow->SetTimerEnabled(QStringLiteral("TimerFocusAfterPaste"), true);
    services.MapPage->RepaintMap(form, 3, form->lblCalc.Tag);
    return true;
}
