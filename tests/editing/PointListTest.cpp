// The visible point list's logic on the document model: drops, renames,
// tips, selection and the pop-up menu's choices, with the map page answered
// by a stand-in of the map-page service that logs what it was sent.
#include "PointList.h"

#include "DocumentRows.h"
#include "EditingServices.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include "LoggingPage.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PointList : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    LoggingPage *page = nullptr;
    TFormMaps doc{1};

    void SetUp() override
    {
        auto standIn = std::make_unique<LoggingPage>();
        // Taken before the move, because services.MapPage owns the object afterwards and standIn
        // is empty.
        page = standIn.get();
        services.MapPage.replace(std::move(standIn));
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        state.growPerTabArrays(1);
        SetKind(".itn");
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
    }

    void SetKind(const QString &ext) { state.SetDocumentEnding(doc, ext); }
    // Points named A, B, … with the given types, at 1/100000 degree n.
    void Fill(const QList<int> &types)
    {
        for (int i = 0; i < types.size(); ++i) {
            const QString name(QChar(u'A' + i));
            ASSERT_TRUE(AddThisItem(state, -1, name,
                                    MakePointLine(QString::number(i), QString::number(i), name, types[i]),
                                    false));
        }
        // The icon is the base kind without the flags: 1005 and 100 both give 0. It is set once
        // all the rows exist, and alike in the three lists.
        for (int i = 0; i < types.size(); ++i)
            for (TListView *l : {&state.ListView1, &doc.ListView2, &doc.ListView1})
                l->Items(i).ImageIndex = BasicWayPointType(types[i]);
    }
    // Marks exactly these rows and unmarks the others, so Select({}) clears the selection. It does
    // not tell the code under test; a test that needs the selection event calls
    // ListView1SelectItem itself.
    void Select(const QList<int> &rows)
    {
        for (TListView *l : {&state.ListView1, &doc.ListView1, &doc.ListView2, &doc.ListViewNotes})
            for (int i = 0; i < l->Count(); ++i)
                l->Items(i).Selected = rows.contains(i);
    }
    // Reads the type back from the stored line, so a test sees the flags too, which the icon does
    // not show.
    int TypeOf(int row) const
    {
        TPointLine p;
        EXPECT_TRUE(ReadPointLine(doc.ListView1.Items(row).Caption, &p));
        return p.Type;
    }
    QString Names() const { return doc.ListView2.Captions().join(','); }
};

// --- Drops ----------------------------------------------------------------------

TEST_F(PointList, MovingTheOnlySkippedPointClearsItsSkipAndAnotherPointKeepsItsSwap)
{
    // A: waypoint with a highway swap; B: skipped waypoint with a toll swap.
    Fill({100, 1005, 0, 2});
    // B's 1005 is 1000 for the toll swap plus 5 for skip on base kind 0, so losing both leaves 0.
    Select({1});
    ASSERT_TRUE(MoveSelectedRows(state, services, 0));
    EXPECT_EQ(Names(), "B,A,C,D");
    EXPECT_EQ(TypeOf(0), 0);   // skip and swap gone
    EXPECT_EQ(TypeOf(1), 100); // the unskipped point keeps its swap
    // A single moved row goes to the page as one message with the old and the new row, both
    // counted from 0.
    EXPECT_EQ(page->Actions(), QStringList{"move_1_0"});
}

TEST_F(PointList, DraggingTheLastPointUpMakesTheNewLastPointADestination)
{
    Fill({0, 0, 0, 2});
    Select({3});
    ASSERT_TRUE(MoveSelectedRows(state, services, 1));
    EXPECT_EQ(Names(), "A,D,B,C");
    // C came with type 0 and is last once D has gone up to row 1. The last row has to be of kind
    // 2, so the move rewrites C's line, and both icons must follow.
    EXPECT_EQ(TypeOf(3), 2);
    EXPECT_EQ(state.ListView1.Items(3).ImageIndex, 2);
    EXPECT_EQ(doc.ListView2.Items(3).ImageIndex, 2);
    EXPECT_EQ(page->Actions(), QStringList{"move_3_1"});
}

TEST_F(PointList, RowsMoveWithTheirNotesAndSoundsAndStaySelected)
{
    struct Case
    {
        QList<int> selected;
        int target;
        QString names;
    } cases[] = {
        {{2}, 4, "A,B,D,E,C,F"},     // one row below: after the target
        {{3, 4}, 1, "A,D,E,B,C,F"},  // upwards: before the target
        {{1, 3}, 4, "A,C,E,B,D,F"},  // below the first: after the target, in list order
        {{0, 2}, -1, "B,D,E,F,A,C"}, // below the last row: at the end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.toStdString());
        SetUp();
        for (TListView *l :
             {&state.ListView1, &doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &doc.ListViewSounds})
            l->Clear();
        page->sent.clear();
        Fill({0, 0, 0, 0, 0, 2});
        doc.ListViewSounds.Tag = 1;
        while (doc.ListViewSounds.Count() < 6)
            doc.ListViewSounds.Add();
        // Note and sound carry the name of their point, so a row that moves without its partners
        // shows up as a mismatch afterwards.
        for (int i = 0; i < 6; ++i) {
            doc.ListViewNotes.Items(i).Caption = "note " + doc.ListView2.Items(i).Caption;
            doc.ListViewSounds.Items(i).Caption = "sound " + doc.ListView2.Items(i).Caption;
        }
        Select(c.selected);
        // The names are kept because row numbers no longer identify the moved points after the
        // move.
        QStringList movedNames;
        for (int r : c.selected)
            movedNames.append(doc.ListView2.Items(r).Caption);
        page->calls.clear();
        // For rows 1 and 3 dropped on 4, taking out B and D leaves A,C,E,F. The first selected row
        // lies above the target, so they go in behind E: A,C,E,B,D,F. For rows 3 and 4 dropped on
        // 1 the drag goes upwards, so D and E go in before B.
        ASSERT_TRUE(MoveSelectedRows(state, services, c.target));
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(state.ListView1.Captions().join(','), c.names);
        for (int i = 0; i < 6; ++i) {
            const QString name = doc.ListView2.Items(i).Caption;
            EXPECT_EQ(doc.ListViewNotes.Items(i).Caption, "note " + name);
            EXPECT_EQ(doc.ListViewSounds.Items(i).Caption, "sound " + name);
            TPointLine p;
            ReadPointLine(doc.ListView1.Items(i).Caption, &p);
            EXPECT_EQ(p.Name, name);
            EXPECT_EQ(state.ListView1.Items(i).Selected, movedNames.contains(name));
            EXPECT_EQ(doc.ListView2.Items(i).Selected, movedNames.contains(name));
        }
        // Several rows are not sent as moves; the page is repainted as a whole instead.
        if (c.selected.size() > 1) {
            EXPECT_TRUE(page->Actions().isEmpty());
            EXPECT_TRUE(page->calls.contains("RepaintMap(object, 2, -1)"))
                << page->calls.join(';').toStdString();
        }
    }
}

TEST_F(PointList, TwoFavouritesDroppedOnRowOneArriveAsWaypointsWithOneFromFile)
{
    Fill({0, 0, 2});
    state.ListView3.Add().Caption = "Old Harbour Inn 52.5|4.25|Old Harbour Inn|";
    state.ListView3.Add().Caption = "Mill 51.1|5.5|Mill|";
    ASSERT_TRUE(DropFavourites(state, services, {0, 1}, {"Old Harbour Inn", "Mill"}, 1));
    EXPECT_EQ(Names(), "A,Old Harbour Inn,Mill,B,C");
    // A favourite gives degrees with latitude first, a point line hundred-thousandths of a degree
    // with longitude first: 52.5|4.25 becomes 425000|5250000.
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "425000|5250000|Old Harbour Inn|0|");
    EXPECT_EQ(TypeOf(2), 0);
    // Three points and two favourites need five note rows; with fewer, the notes after the drop
    // would belong to the wrong points.
    EXPECT_EQ(doc.ListViewNotes.Count(), 5);
    EXPECT_EQ(page->Actions(), QStringList{"fromfile"});
    EXPECT_TRUE(page->sent.contains("insertoradd=1"));
    EXPECT_TRUE(
        page->sent.contains("frmFromFile=52.50000|4.25000|Old Harbour Inn||_|_|_|_|51.10000|5.50000|Mill|"));
    // The first of the dropped points becomes the current row.
    EXPECT_EQ(state.ListView1.ItemIndex(), 1);
    EXPECT_EQ(state.DataGewijzigd, 1);
}

// Coordinates the point line's integer cannot hold, and no number at all,
// are as far off the earth as 95 degrees: never at 0.
TEST_F(PointList, AFavouriteOffTheEarthIsNotDroppedAndSaysSo)
{
    Fill({0, 0, 2});
    state.ListView3.Add().Caption = "North 95|4.25|North|";
    state.ListView3.Add().Caption = "Mill 51.1|5.5|Mill|";
    state.ListView3.Add().Caption = "East 51.1|200|East|";
    // 30000.5 degrees are 3000050000 hundred-thousandths, more than the 2147483647 a 32-bit int
    // can hold.
    state.ListView3.Add().Caption = "Far 30000.5|4.25|Far|";
    // Comparisons with a nan are false, so a plain test for too large or too small would let this
    // one through.
    state.ListView3.Add().Caption = "Void 51.1|nan|Void|";
    {
        // The block ends this script of dialogs before the next one is made.
        ScriptedDialogs dialogs;
        // Four of the five are refused, yet the drop still succeeds with Mill alone. The call
        // further down has nothing left to drop and returns false.
        dialogs.expectMessage("4 favourites lie off the earth", MsgBox::IdOk);
        ASSERT_TRUE(
            DropFavourites(state, services, {0, 1, 2, 3, 4}, {"North", "Mill", "East", "Far", "Void"}, 1));
    }
    EXPECT_EQ(Names(), "A,Mill,B,C");
    EXPECT_TRUE(page->sent.contains("frmFromFile=51.10000|5.50000|Mill|"));

    ScriptedDialogs dialogs;
    dialogs.expectMessage("One favourite lies off the earth", MsgBox::IdOk);
    EXPECT_FALSE(DropFavourites(state, services, {0}, {"North"}, 0));
    EXPECT_EQ(Names(), "A,Mill,B,C");
}

TEST_F(PointList, NothingDroppedWithoutADocumentOrAFavourite)
{
    state.ListView3.Add().Caption = "Mill 51.1|5.5|Mill|";
    EXPECT_FALSE(DropFavourites(state, services, {5}, {"Mill"}, 0)); // no such favourite
    state.CurrentFormMaps = nullptr;
    EXPECT_FALSE(DropFavourites(state, services, {0}, {"Mill"}, 0));
    EXPECT_TRUE(page->sent.isEmpty());
}

// --- Tips and renames ---------------------------------------------------------------

TEST_F(PointList, TheTipIsTheNoteOfDocumentsThatKeepNotes)
{
    Fill({0, 2});
    doc.ListViewNotes.Items(0).Caption = "first<br>second";
    // The same note gives no tip for .itn and two lines for .vxr, where the <br> becomes a line
    // break.
    EXPECT_EQ(ListView1InfoTip(state, 0), "");
    SetKind(".vxr");
    EXPECT_EQ(ListView1InfoTip(state, 0), "first\r\nsecond");
}

TEST_F(PointList, RenameInPlaceKeepsOneNumberPrefix)
{
    const struct
    {
        // Row 2 has the number 3. A typed "3 Harbour" already starts with it and stays; the 5 in
        // "5 Harbour" is another number and counts as part of the name, so the 3 goes in front. A
        // '|' turns into '_', or it would split the point line.
        QString typed, caption;
    } cases[] = {{"3 Harbour", "3 Harbour"}, {"5 Harbour", "3 5 Harbour"}, {"Har|bour", "3 Har_bour"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SetUp();
        for (TListView *l : {&state.ListView1, &doc.ListView1, &doc.ListView2, &doc.ListViewNotes})
            l->Clear();
        state.AutoNumbering.Tag = 1;
        Fill({0, 0, 0, 2});
        DoAutoNumbering(state, services, true, true);
        Select({2});
        page->sent.clear();
        ListView1Edited(state, services, 2, c.typed);
        EXPECT_EQ(doc.ListView2.Items(2).Caption, c.caption);
        // The finished caption waits in the state until the tick further down writes it into the
        // visible list.
        EXPECT_EQ(state.ItemCaption, c.caption);
        TPointLine p;
        ReadPointLine(doc.ListView1.Items(2).Caption, &p);
        EXPECT_EQ(p.Name, c.caption);
        // Row 2 got longitude 2 from Fill; a rename may change only the name field of the line.
        EXPECT_EQ(p.Lon, "2");
        EXPECT_EQ(state.JustEdited, 1);
        EXPECT_TRUE(page->Actions().value(0).startsWith("rename_2_"));
        // The housekeeping tick writes the caption back.
        PointListEditTick(state, services, false);
        EXPECT_EQ(state.ListView1.Items(2).Caption, c.caption);
        // At -1 no row is waiting for its caption any more.
        EXPECT_EQ(state.ItemRename, -1);
    }
}

TEST_F(PointList, ARenameWithNothingSelectedChangesNothing)
{
    Fill({0, 2});
    // Set as if an editor were open: the call has to end the editing state even when it renames
    // nothing, or the list would stay busy.
    state.busyEditing = 1;
    ListView1Edited(state, services, 1, "Elsewhere");
    EXPECT_EQ(Names(), "A,B");
    EXPECT_EQ(state.busyEditing, 0);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_TRUE(page->sent.isEmpty());
}

TEST_F(PointList, AnEditorClosedWithEscapePutsTheNumberedCaptionBack)
{
    state.AutoNumbering.Tag = 1;
    Fill({0, 0, 2});
    DoAutoNumbering(state, services, true, true);
    // Gives the visible row its numbered caption "2 B", so that the first phase has a number to
    // take off.
    state.ListView1.Items(1).Caption = doc.ListView2.Items(1).Caption;
    Select({1});
    EXPECT_FALSE(ListView1Editing(state, services, 1)); // first phase: without its number
    EXPECT_EQ(state.lblEditCaption.Caption, "B");
    EXPECT_EQ(state.lblEditCaption.Tag, 2);
    // The second request for the same row lets the editor open. From here the tabs are disabled,
    // until a tick finds the editor closed.
    EXPECT_TRUE(ListView1Editing(state, services, 1));
    EXPECT_EQ(state.busyEditing, 1);
    EXPECT_FALSE(state.PageControl1.Enabled);
    state.ListView1.Items(1).Caption = "B";   // as the editor showed it
    PointListEditTick(state, services, true); // still editing: nothing
    EXPECT_EQ(state.busyEditing, 1);
    // The editor is gone but no ListView1Edited came, which is how Escape looks from here. The
    // tick ends the editing and takes "2 B" back from the document's names.
    PointListEditTick(state, services, false);
    EXPECT_EQ(state.busyEditing, 0);
    EXPECT_TRUE(state.PageControl1.Enabled);
    EXPECT_EQ(state.ListView1.Items(1).Caption, "2 B");
}

// --- Selection -------------------------------------------------------------------

TEST_F(PointList, DeselectingEverythingClosesThePopUpAtOnceAndEmptiesThePanels)
{
    Fill({0, 2});
    Select({1});
    ListView1SelectItem(state, services, 1, true);
    // Row 1 has latitude 1 in hundred-thousandths of a degree, hence 0.00001.
    EXPECT_EQ(state.PanelLat.Caption, "0.00001");
    EXPECT_EQ(state.List1Sel, 1);
    // Selecting only starts the timer; the page hears of the row when TimerSelectTimer runs.
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerSelect"));
    page->sent.clear();
    Select({});
    ListView1SelectItem(state, services, 1, false);
    // Here the message goes out within the call, without waiting for the timer.
    EXPECT_EQ(page->Actions(), QStringList{"CloseInfoWindow"});
    EXPECT_TRUE(state.PanelLat.Caption.isEmpty());
    // -1 stands for no row, both in what the page is told and in the document's tag below.
    EXPECT_TRUE(page->sent.contains("inserthere=-1"));
    EXPECT_EQ(doc.ListView1.Tag, -1);
}

TEST_F(PointList, TheSelectionTimerSendsTheRowOnceAndGivesUpOnASilentPage)
{
    Fill({0, 0, 2});
    Select({2});
    ListView1SelectItem(state, services, 2, true);
    page->sent.clear();
    TimerSelectTimer(state, services);
    EXPECT_EQ(page->Actions(), QStringList{"selectWP_2"});
    // The tag remembers the row that was sent while its echo from the page is awaited.
    EXPECT_EQ(state.ListView1.Tag, 2);
    EXPECT_FALSE(services.MainWindow->TimerEnabled("TimerSelect"));

    page->sent.clear();
    // The page now refuses each message. One call of the timer tries kSelectTries times and then
    // stops, and the tag must go back to 0, or the list would keep waiting for an echo.
    page->takes = false;
    TimerSelectTimer(state, services);
    EXPECT_EQ(page->Actions(), QStringList(kSelectTries, "selectWP_2"));
    EXPECT_EQ(state.ListView1.Tag, 0); // no echo will come

    // A selection that came from the page is not sent back.
    page->sent.clear();
    // Marks row 2 as chosen on the page. The mark serves once and is cleared, so that the next
    // selection made in the list is sent again.
    doc.lblBrowserTag.Tag = 2;
    TimerSelectTimer(state, services);
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_EQ(doc.lblBrowserTag.Tag, 0);
}

TEST_F(PointList, TheControlsFollowTheSelectedPoint)
{
    // A: highway swap with highways avoided by default; B: skipped; C: last.
    WriteMyProfileString("Options", "MAvoidHighways", "1");
    Fill({100, 5, 2});
    Select({0});
    Knoppen_Weergeven(state, services, 0);
    // Highways are avoided by default (1) and point A swaps that (1); 1 XOR 1 is 0, so the button
    // is up.
    EXPECT_FALSE(state.SpeedButtonHW.Down); // default XOR swap
    EXPECT_FALSE(state.SpeedButtonTR.Down);
    EXPECT_FALSE(state.SpeedButtonSkip.Down);
    EXPECT_TRUE(state.MarkW1.Down);
    Select({1});
    Knoppen_Weergeven(state, services, 1);
    EXPECT_TRUE(state.SpeedButtonSkip.Down);
    // A skipped point has no use for a highway swap, so its button is locked.
    EXPECT_FALSE(state.SpeedButtonHW.Enabled);
    Select({2});
    Knoppen_Weergeven(state, services, 2);
    EXPECT_TRUE(state.MarkB1.Down);
    // The last point is the destination and cannot be skipped.
    EXPECT_FALSE(state.SpeedButtonSkip.Enabled);
    Select({0, 2}); // different kinds: no mark
    Knoppen_Weergeven(state, services, 2);
    EXPECT_FALSE(state.MarkW1.Down);
    EXPECT_FALSE(state.MarkB1.Down);
    // The profile outlives the test, so the option is put back for the tests that follow.
    WriteMyProfileString("Options", "MAvoidHighways", "0");
}

// --- The pop-up menu and the extras ------------------------------------------------

TEST_F(PointList, TheCheckedNameDetailWritesNothing)
{
    WriteMyProfileString("Options", "NameDetails", "0");
    // Choosing the entry that is already checked returns false and sends nothing to the page.
    EXPECT_FALSE(ChooseNameDetail(state, services, 0, true));
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_TRUE(ChooseNameDetail(state, services, 3, false));
    EXPECT_EQ(GetMyProfileInt("Options", "NameDetails", 0), 3);
    EXPECT_EQ(page->sent, QStringList{"namedetails=3"});
}

// A drop window that exists.
class DropWindowLibrary : public ServicesLibrary
{
public:
    bool DragDropWindowAvailable() override { return true; }
};

TEST_F(PointList, TheDropToggleOpensNoSecondWindow)
{
    services.Library.replace(std::make_unique<DropWindowLibrary>());
    state.lblDragDrop.Tag = 1; // open already
    DragDropToggle(state, services, true);
    // The wish is stored even though the window is open already and no second one is shown.
    EXPECT_EQ(GetMyProfileString("Main", "DragDropWindow", ""), "1");
    EXPECT_TRUE(services.Library->calls.isEmpty());
    DragDropToggle(state, services, false);
    EXPECT_EQ(services.Library->calls, QStringList{"CloseFormDragDrop()"});
    state.lblDragDrop.Tag = 0;
    DragDropToggle(state, services, true);
    EXPECT_EQ(services.Library->calls.last(), "ShowFormDragDrop()");
}

TEST_F(PointList, SimpleTabsSaysARestartIsNeeded)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Restart Vexa", 1);
    // The argument is the old check mark, so false turns the setting on and stores "1".
    EXPECT_TRUE(ToggleSimpleTabs(false));
    EXPECT_EQ(GetMyProfileString("Main", "SimpleTabs", ""), "1");
}

} // namespace
