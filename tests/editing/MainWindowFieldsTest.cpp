// The main window's small editors on the document model: the search box,
// the phone field, the coordinate panels' switch and the sort of a POI list,
// with the page answered by a logging stand-in.
#include "MainWindowFields.h"

#include "DocumentRows.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Settings.h"

#include "PointDocumentFixture.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The editing service with its snapshots logged, and the shortcut mode and
// the pop-up and editor commands it was asked for.
class FieldsEditing : public SnapshotLog
{
public:
    using SnapshotLog::SnapshotLog;
    // Modes are kept in call order, so a test can check that 1 on entering is followed by 0 on
    // leaving. The override does nothing else, so the menu shortcuts are left alone.
    QList<int> clipBoardModes;
    int popUpsClosed = 0, editorsOpened = 0;
    void SetClipBoardMode(int mode) override { clipBoardModes.append(mode); }
    void M_Waypoint_ClosePopUpClick(QObject *) override { ++popUpsClosed; }
    void M_Waypoint_EditClick(QObject *) override { ++editorsOpened; }
};

// The tests write the editor controls' state, call one of the free functions with it, and then
// compare three places: the visible list, the document's lists and what reached the page. The
// service is the logging one, so snapshots and opened editors are counted without undo data or
// windows. Fill comes before Select, because it ends by clearing the selection.
class MainWindowFields : public PointDocumentWith<FieldsEditing>
{
protected:
    // One row a line "name|type" (longitude and latitude from the row);
    // captions as given, notes "n" + row.
    void Fill(const QStringList &names, const QList<int> &types = {})
    {
        // Makes Fill repeatable within one test, as the search cases refill the list for each row
        // of their table.
        Clear();
        for (int i = 0; i < names.size(); ++i) {
            // A short or missing types list is allowed; the rows beyond it get type 0.
            const int type = i < types.size() ? types[i] : 0;
            // Row 1 named Dock becomes "101|201|Dock|0|", so the position shows which row a line
            // came from even after sorting. The note travels behind the separator and ends up in
            // the notes list.
            const QString line =
                MakePointLine(QString::number(100 + i), QString::number(200 + i), names[i], type);
            ASSERT_TRUE(AddThisItem(state, -1, names[i],
                                    line + QString::fromUtf16(kNoteSeparator) + QStringLiteral("n%1").arg(i),
                                    false));
        }
        Select({});
    }
};

// --- Search box -----------------------------------------------------------------------

TEST_F(MainWindowFields, SearchFromTheLeftSkipsThePositionNumberAsTheNumberingModeSays)
{
    // Row 0 holds the text later in its name, row 2 at the start of it.
    const struct
    {
        // When false, the text may stand anywhere in the name, so "HAR" finds "Charles" in row 0
        // whatever the case of the letters. When true, the name has to begin with it once any
        // position number is skipped.
        bool fromLeft;
        // Mode 0 skips no number, so "3 Harbour" does not begin with "har" and the result is -1.
        // Mode 1 skips it in .itn but not in .ov2, and mode 2 skips it in both, which gives row 2.
        int mode;
        const char *ext;
        int found;
    } cases[] = {
        {false, 0, ".itn", 0}, {false, 1, ".itn", 0}, {false, 2, ".itn", 0}, {false, 0, ".ov2", 0},
        {false, 1, ".ov2", 0}, {false, 2, ".ov2", 0}, {true, 0, ".itn", -1}, {true, 1, ".itn", 2},
        {true, 2, ".itn", 2},  {true, 0, ".ov2", -1}, {true, 1, ".ov2", -1}, {true, 2, ".ov2", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.fromLeft).arg(c.mode).arg(c.ext).toStdString());
        SetKind(QString::fromLatin1(c.ext));
        Fill({"1 Charles Harbour", "2 Dock", "3 Harbour"});
        // Starting on a row that does not match makes both outcomes visible: a hit has to move the
        // selection and a miss has to clear it.
        Select({1});
        state.AutoNumbering.Tag = c.mode;
        state.SpeedButton22.Down = c.fromLeft;
        state.Edit1.Caption = "HAR";
        EXPECT_EQ(SearchInList(state, services), c.found);
        EXPECT_EQ(Selected(), c.found < 0 ? QList<int>{} : QList<int>{c.found});
        // The document's lists follow the visible one.
        EXPECT_EQ(doc.ListView1.ItemIndex(), c.found);
    }
}

TEST_F(MainWindowFields, AnEmptySearchClearsTheSelectionAndSelectsNothing)
{
    Fill({"Alpha", "Beta"});
    Select({0, 1});
    // An emptied box is a search of its own kind: it matches no row, yet it still clears both
    // selected rows and sets the document list back to -1.
    state.Edit1.Caption.clear();
    EXPECT_EQ(SearchInList(state, services), -1);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(doc.ListView1.ItemIndex(), -1);
    EXPECT_EQ(doc.ListView1.Tag, -1);

    // The program's own change of the text searches nothing.
    Select({1});
    // A Tag of 1 stops the search before it touches the selection. Otherwise "alp" would match row
    // 0, and row 1 would not stay selected.
    state.Edit1.Tag = 1;
    state.Edit1.Caption = "alp";
    EXPECT_EQ(SearchInList(state, services), -1);
    EXPECT_EQ(Selected(), QList<int>{1});
}

TEST_F(MainWindowFields, NextAndPreviousFindTheNeighbouringMatchWithoutWrapping)
{
    // The matches are rows 0, 2 and 3; Dock between them shows that stepping passes over rows that
    // do not match. Each step starts from the row the previous one selected, so the order of the
    // calls below matters.
    Fill({"Bay one", "Dock", "Bay two", "Bay three"});
    state.Edit1.Caption = "bay";
    state.SpeedButton22.Down = true;
    Select({0});
    EXPECT_EQ(SearchNextInList(state, services, true), 2);
    EXPECT_EQ(Selected(), QList<int>{2});
    EXPECT_EQ(SearchNextInList(state, services, true), 3);
    // Below the last match: nothing changes.
    EXPECT_EQ(SearchNextInList(state, services, true), -1);
    EXPECT_EQ(Selected(), QList<int>{3});
    EXPECT_EQ(SearchNextInList(state, services, false), 2);
    EXPECT_EQ(SearchNextInList(state, services, false), 0);
    EXPECT_EQ(SearchNextInList(state, services, false), -1);
    EXPECT_EQ(Selected(), QList<int>{0});
}

TEST_F(MainWindowFields, TheSearchBoxOpensWithAnEmptySearchAndClosesEmptied)
{
    Fill({"Alpha", "Beta"});
    Select({1});
    state.Edit1.Caption = "left over";
    // The return value tells whether the box is open after the call, so the same call gives true
    // here and false the next time.
    EXPECT_TRUE(ToggleSearchBox(state, services));
    EXPECT_TRUE(state.SearchPanel.Visible);
    EXPECT_TRUE(state.SpeedButton23.Down);
    EXPECT_TRUE(state.Edit1.Caption.isEmpty());
    // The text was cleared by the program, not typed. The Tag has to be back at 0 afterwards, or
    // the user's typing would be ignored by the search.
    EXPECT_EQ(state.Edit1.Tag, 0);
    EXPECT_TRUE(Selected().isEmpty());

    state.Edit1.Caption = "bet";
    EXPECT_FALSE(ToggleSearchBox(state, services));
    EXPECT_FALSE(state.SearchPanel.Visible);
    EXPECT_FALSE(state.SpeedButton23.Down);
    EXPECT_TRUE(state.Edit1.Caption.isEmpty());

    // Without a tab the box does not open.
    state.CurrentFormMaps = nullptr;
    EXPECT_FALSE(ToggleSearchBox(state, services));
    EXPECT_FALSE(state.SearchPanel.Visible);
}

TEST_F(MainWindowFields, EnteringAndLeavingTheBoxSwitchTheShortcutsAndLeaveTheLastSelectedRowCurrent)
{
    Fill({"Alpha", "Beta", "Gamma"});
    ASSERT_TRUE(ToggleSearchBox(state, services));
    // Entering asks for mode 1 and leaving for mode 0. A missing second call would leave the main
    // window's shortcuts switched off.
    SearchBoxEntered(services);
    Select({0, 2});
    // Leaving also closes the panel. Of the selected rows 0 and 2 the last one takes the focus.
    SearchBoxLeft(state, services);
    EXPECT_EQ(editing->clipBoardModes, (QList<int>{1, 0}));
    EXPECT_FALSE(state.SearchPanel.Visible);
    EXPECT_EQ(state.ListView1.ItemFocused(), 2);
}

TEST_F(MainWindowFields, TheSearchFromTheLeftToggleIsStoredAndSearchesAgain)
{
    Fill({"1 Charles Harbour", "2 Harbour"});
    // Mode 2 skips the number, so from the left only "2 Harbour" (row 1) fits. Searching anywhere
    // finds "Charles" in row 0 first. The toggle returns the row found by the search it starts.
    state.AutoNumbering.Tag = 2;
    state.Edit1.Caption = "har";
    EXPECT_EQ(SearchFromLeftToggled(state, services, true), 1);
    EXPECT_EQ(GetMyProfileString("Options", "SearchFromLeft", ""), "1");
    EXPECT_EQ(SearchFromLeftToggled(state, services, false), 0);
    EXPECT_EQ(GetMyProfileString("Options", "SearchFromLeft", ""), "0");
}

// --- Phone field ----------------------------------------------------------------------

TEST(PhoneNumberName, TheNumberIsAddedReplacedOrRemovedAfterTheFirstMark)
{
    // Everything from the first mark on is the number, so "A>1>2" with "9" becomes "A>9". An empty
    // number removes the mark too and leaves "A".
    const struct
    {
        const char *name, *number, *expected;
    } cases[] = {
        {"Harbour", "31 20", "Harbour>31 20"},
        {"Harbour>31 20", "+44 1", "Harbour>+44 1"},
        {"Harbour>31 20", "", "Harbour"},
        {"A>1>2", "", "A"},
        {"A>1>2", "9", "A>9"},
        {"Harbour", "", "Harbour"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NameWithPhone(c.name, c.number), c.expected) << c.name << " " << c.number;
}

TEST_F(MainWindowFields, ANewNumberIsStoredInTheLineOnceWithItsSnapshotAndPageCommand)
{
    SetKind(".ov2");
    Fill({"Harbour", "Dock"});
    Select({1});
    // The field takes its text from the label without the plus sign, although the row's own line
    // holds no number yet.
    state.Label10.Caption = "+31 20";
    ASSERT_TRUE(PhoneButtonClick(state, services));
    EXPECT_TRUE(state.Edit2.Visible);
    EXPECT_TRUE(state.Label10a.Visible);
    EXPECT_EQ(state.Edit2.Caption, "31 20");

    // The blanks around the number are dropped in the point line and in the page command, while
    // the label shows the text as typed behind a plus sign.
    state.Edit2.Caption = " 44 1 ";
    EXPECT_FALSE(PhoneButtonClick(state, services)); // commits
    EXPECT_FALSE(state.Edit2.Visible);
    EXPECT_EQ(state.Label10.Caption, "+ 44 1 ");
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "101|201|Dock>44 1|0|");
    // The list of shown names keeps the bare name; the number lives in the full line alone.
    EXPECT_EQ(doc.ListView2.Items(1).Caption, "Dock");
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
    EXPECT_EQ(state.DataGewijzigd, 1);
    // The changed mark is kept both for the program and for the tab, and the tab's entry is found
    // under the document's number, 1.
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    EXPECT_EQ(state.JustEdited, 1);
    // The command holds the row and the new number: row 1 and "44 1" give "renamephone_1_44 1".
    EXPECT_EQ(page->Actions(), QStringList{"renamephone_1_44 1"});

    // Enter with the unchanged number stores and sends nothing.
    state.DataGewijzigd = 0;
    // The earlier page writes are dropped here, so the next checks see what the repeated commit
    // does by itself.
    page->sent.clear();
    PhoneCommit(state, services);
    EXPECT_EQ(editing->snapshots.size(), 1);
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_EQ(state.DataGewijzigd, 0);

    // A text that filters to nothing removes the number.
    state.Edit2.Caption = "";
    PhoneCommit(state, services);
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "101|201|Dock|0|");
    // A removed number is still reported to the page, with nothing after the last underscore.
    EXPECT_EQ(page->Actions(), QStringList{"renamephone_1_"});
}

TEST_F(MainWindowFields, EscapeAndLeavingCloseThePhoneFieldWithoutStoring)
{
    SetKind(".ov2");
    Fill({"Harbour"});
    Select({0});
    ASSERT_TRUE(PhoneButtonClick(state, services));
    state.Edit2.Caption = "123";
    // Cancelling is handed the state alone, without the services, so neither a snapshot nor a page
    // command can come of it. The point line keeps its old text.
    PhoneCancel(state);
    EXPECT_FALSE(state.Edit2.Visible);
    EXPECT_FALSE(state.Label10a.Visible);
    EXPECT_EQ(doc.ListView1.Items(0).Caption, "100|200|Harbour|0|");
    // Without exactly one selected row the field does not open.
    Select({});
    EXPECT_FALSE(PhoneButtonClick(state, services));
    EXPECT_FALSE(state.Edit2.Visible);
}

// --- Coordinate panels ------------------------------------------------------------------

TEST_F(MainWindowFields, TheRightButtonSwitchesBetweenDecimalAndDmsBothWays)
{
    Fill({"Harbour"});
    Select({0});
    // Panel texts that differ from the point's own position show where each switch takes its value
    // from: the first converts the shown text, the second reads the point again.
    state.PanelLat.Caption = "52.12345";
    state.PanelLon.Caption = "4.40678";
    PanelLatMouseUp(state, services, true);
    EXPECT_EQ(state.PanelLat.Tag, 1);
    // 0.12345 degrees times 60 is 7.407 minutes, and 0.407 minutes times 60 is 24.42 seconds. The
    // sign is replaced by the letter at the end.
    EXPECT_EQ(state.PanelLat.Caption, QString::fromUtf8("52° 7' 24.42\" N"));
    EXPECT_TRUE(state.PanelLon.Caption.endsWith(" E"));
    EXPECT_FALSE(state.Image2.Visible || state.Image3.Visible || state.Image4.Visible ||
                 state.Image5.Visible);
    EXPECT_EQ(GetMyProfileString("Options", "DisplayDMS", ""), "1");
    // The page may have been sent other values before, so the latest DMS write is the one that
    // counts.
    EXPECT_EQ(page->sent.filter("DMS=").last(), "DMS=1");
    EXPECT_EQ(editing->popUpsClosed, 1);

    PanelLatMouseUp(state, services, true);
    EXPECT_EQ(state.PanelLat.Tag, 0);
    EXPECT_TRUE(state.Image2.Visible && state.Image3.Visible && state.Image4.Visible && state.Image5.Visible);
    // The panels are filled again from the point, in decimal form.
    EXPECT_EQ(state.PanelLat.Caption, TomTom2Google("200"));
    EXPECT_EQ(GetMyProfileString("Options", "DisplayDMS", ""), "0");
    EXPECT_EQ(page->sent.filter("DMS=").last(), "DMS=0");
    EXPECT_EQ(editing->popUpsClosed, 2);

    // The left button opens the coordinate editor; without one selected
    // row the right button does nothing.
    PanelLatMouseUp(state, services, false);
    // Here the argument is false, for the left button, which leaves the display form as it is.
    EXPECT_EQ(editing->editorsOpened, 1);
    Select({});
    PanelLatMouseUp(state, services, true);
    EXPECT_EQ(state.PanelLat.Tag, 0);
}

// --- Sort ------------------------------------------------------------------------------

TEST_F(MainWindowFields, SortingKeepsNotesAndSoundsWithTheirPointsAndOrdersEqualNamesByTypeThenPosition)
{
    SetKind(".ov2");
    Fill({"Dock", "Bay", "Bay", "Anchor>31 2", "Bay"}, {0, 4, 0, 0, 0});
    // Fill supplies notes but no sounds, so the sound rows are added by hand, one for each point
    // and in the same order.
    doc.ListViewSounds.Tag = 1;
    for (int i = 0; i < 5; ++i)
        doc.ListViewSounds.Add().Caption = QStringLiteral("s%1").arg(i);
    // Names are compared first, then types, then positions. The three Bay rows 1, 2 and 4 have
    // types 4, 0 and 0, so 2 and 4 come first by position and 1 follows. The old rows end up as 3,
    // 2, 4, 1, 0, and all the lists must move in that same order, or a note would land at another
    // point.
    SortPOIs(state, services);
    // Bay rows: type 0 at 102|202 and 104|204, then type 4.
    EXPECT_EQ(doc.ListView1.Captions(), (QStringList{"103|203|Anchor>31 2|0|", "102|202|Bay|0|",
                                                     "104|204|Bay|0|", "101|201|Bay|4|", "100|200|Dock|0|"}));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"Anchor", "Bay", "Bay", "Bay", "Dock"}));
    EXPECT_EQ(state.ListView1.Captions(), doc.ListView2.Captions());
    EXPECT_EQ(doc.ListViewNotes.Captions(), (QStringList{"n3", "n2", "n4", "n1", "n0"}));
    EXPECT_EQ(doc.ListViewSounds.Captions(), (QStringList{"s3", "s2", "s4", "s1", "s0"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state.ListView1.Items(i).ImageIndex, 0);
    // The whole sort is a single undo step, filed under the rename action.
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.ListView1.ItemFocused(), 0);
    EXPECT_FALSE(page->calls.filter(QStringLiteral("RepaintMap(")).isEmpty());
}

TEST_F(MainWindowFields, EqualNamesFollowTheLocalesOrderOfTheirPositions)
{
    SetKind(".ov2");
    // Signs, a decimal point, a letter and numbers of different lengths are mixed on purpose: a
    // collator can order such texts differently from a plain character comparison or a numeric
    // one.
    const QStringList positions{"-5|1|",  "5|1|",   "12|1|", "-12|1|", "100|-3|",
                                "100|3|", "1.5|2|", "7a|1|", "7|1|"};
    Clear();
    for (const QString &position : positions)
        ASSERT_TRUE(AddThisItem(state, -1, "Bay", position + "Bay|0|", false));
    SortPOIs(state, services);
    // The order a collator gives the whole keys.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList keys;
    // The key is name, type, a separator, the position and an end mark. It is compared as a whole
    // because the characters around the position can affect how a collator weighs it.
    for (const QString &position : positions)
        keys.append("Bay|0|*^*^*" + position + "*_*_*");
    // Keys the collator finds equal keep the order in which the points were added.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QStringList sorted;
    // Rebuilds the key from a sorted line by cutting the fixed "Bay|0|" off its end: "12|1|Bay|0|"
    // leaves "12|1|".
    for (const QString &line : doc.ListView1.Captions())
        sorted.append("Bay|0|*^*^*" + line.left(line.size() - QStringLiteral("Bay|0|").size()) + "*_*_*");
    EXPECT_EQ(sorted, keys);
}

TEST_F(MainWindowFields, SortingFollowsTheUsersLocale)
{
    // The default locale holds for the whole process. It is restored right after the sort, so
    // later tests do not run under German rules.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    SetKind(".ov2");
    Fill({"Birne", "\u00c4rger", "Apfel", "Zander"});
    SortPOIs(state, services);
    QLocale::setDefault(saved);
    // German places Ä with A, so Ärger follows Apfel by its second letter. Ordered by character
    // code it would come after Zander.
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"Apfel", "\u00c4rger", "Birne", "Zander"}));
}

TEST_F(MainWindowFields, SortingWithNumberingOnNumbersTheSortedList)
{
    SetKind(".ov2");
    state.AutoNumbering.Tag = 2;
    Fill({"Dock", "Bay"});
    // The numbers are put into the names before the sort. A sort that counted them would leave "1
    // Dock" first; the expected result has Bay first and both rows numbered afresh.
    services.Editing->DoAutoNumbering(true, true);
    ASSERT_EQ(doc.ListView2.Captions(), (QStringList{"1 Dock", "2 Bay"}));
    SortPOIs(state, services);
    EXPECT_EQ(state.ListView1.Captions(), (QStringList{"1 Bay", "2 Dock"}));
    EXPECT_EQ(doc.ListViewNotes.Captions(), (QStringList{"n1", "n0"}));
}

TEST_F(MainWindowFields, SortingAnEmptyListDoesNothing)
{
    SetKind(".ov2");
    Clear();
    SortPOIs(state, services);
    // An empty list is left before the snapshot, so the user gets no undo step that changes
    // nothing.
    EXPECT_TRUE(editing->snapshots.isEmpty());
    EXPECT_EQ(state.DataGewijzigd, 0);
}

} // namespace
