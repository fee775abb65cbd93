// Edits from the map page: edit records, the whole list, renaming and
// selecting, run through the page event pump with the page answered by a
// stand-in and the real list editing behind the editing service.
#include "MapEdits.h"

#include "DocumentFixture.h"
#include "EditingServices.h"
#include "FormRename.h"
#include "MapPageServices.h"
#include "PageEventPump.h"

#include "BrowserHost.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "ScriptedDialogs.h"
#include "StateControls.h"
#include "UndoActions.h"

#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Ctrl and Shift come from two plain flags, so a test decides which keys count as held when a
// selection from the map is handled. Both start as false and keep their value until the test
// changes them.
class EditsWindow : public ServicesMainWindow
{
public:
    bool ctrl = false, shift = false;
    bool CtrlPressed() override { return ctrl; }
    bool ShiftPressed() override { return shift; }
};

// The real list editing; the snapshots it takes are noted as well.
class NotingEditing : public EditingServices
{
public:
    using EditingServices::EditingServices;
    QList<int> snapshots;
    QStringList others;
    // Notes the action and then runs the real snapshot, so the undo counts and the rows behave as
    // in the program while the test can still compare which snapshots were taken and in what
    // order.
    bool MaakUndoPunt(int action) override
    {
        snapshots.append(action);
        return EditingServices::MaakUndoPunt(action);
    }
    // This override and the two after it do not call the base class. They leave only a name in
    // others, so a "Remove" entry proves the request arrived although no row disappears.
    void Knoppen_Weergeven(int row) override { others.append(QString("Knoppen_Weergeven(%1)").arg(row)); }
    void M_Waypoint_ClosePopUpClick(QObject *) override { others.append("ClosePopUp"); }
    void M_Waypoint_RemoveClick(QObject *) override { others.append("Remove"); }
};

// Each test gets its own window, editing service and event handler inside the shared services. The
// raw pointers window and editing do not own anything: they stay usable only while the services
// keep these same objects.
class MapEdits : public DocumentFixture
{
protected:
    EditsWindow *window = nullptr;
    NotingEditing *editing = nullptr;
    BrowserHost host;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        auto w = std::make_unique<EditsWindow>();
        // The pointer has to be taken before the move, because the unique_ptr is empty afterwards.
        window = w.get();
        services.MainWindow.replace(std::move(w));
        auto e = std::make_unique<NotingEditing>(state, services);
        editing = e.get();
        services.Editing.replace(std::move(e));
        services.MapEvents.replace(std::make_unique<MapEditEvents>(state, services));
        window->SetTimerTag("TimerBackup", 1);
        pages.answer(1, "latlonzoom", {"view:(52, 4)_10)"});
        RegisterBrowserHost(&host);
        // Numbering is off unless a test sets the tag to 1, so the expected names elsewhere carry
        // no number in front.
        state.AutoNumbering.Tag = 0;
    }
    void TearDown() override
    {
        // The host is a member of the fixture and is registered by address, so it is withdrawn
        // before the fixture is destroyed and no pointer to it is left behind.
        RegisterBrowserHost(nullptr);
        DocumentFixture::TearDown();
    }

    // Points named P0, P1 … with these types, at (i, i) degrees.
    void Points(std::initializer_list<int> types)
    {
        int i = 0;
        for (int type : types) {
            const QString name = QString("P%1").arg(i);
            TListItem &line = doc.ListView1.Add();
            // The fields are longitude, latitude, name and type, with coordinates in units of
            // 1/100000 degree. The first arg fills both %1 marks, so row 1 of type 2 becomes
            // "100000|100000|P1|2|".
            line.Caption = QString("%1|%1|%2|%3|").arg(i * 100000).arg(name).arg(type);
            // Row i of the two document lists, the notes and the visible list describes the same
            // point, so every point needs one row in each of them. The edits rely on these equal
            // lengths, and the table test checks them.
            for (TListView *list : {&doc.ListView2, &state.ListView1})
                list->Add().Caption = name;
            doc.ListViewNotes.Add();
            ++i;
        }
    }
    void Tick() { TimerReceiveDataTimer(state, services); }
    void Record(const QString &field, const QString &value)
    {
        // The answers are given out in turn. The empty one after the value means a later read of
        // the same field finds no edit to carry out a second time.
        pages.answer(1, field, {value, ""});
        Tick();
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int r = 0; r < doc.ListView1.Count(); ++r)
            lines << doc.ListView1.Items(r).Caption;
        return lines;
    }
    QList<int> Icons() const
    {
        QList<int> icons;
        for (int r = 0; r < state.ListView1.Count(); ++r)
            icons << state.ListView1.Items(r).ImageIndex;
        return icons;
    }
    // Rows are collected from top to bottom, so the result is in ascending order whatever the
    // order in which they were selected.
    QList<int> Selected() const
    {
        QList<int> rows;
        for (int r = 0; r < state.ListView1.Count(); ++r)
            if (state.ListView1.Items(r).Selected)
                rows << r;
        return rows;
    }
    bool Wrote(const QString &field, const QString &text) const
    {
        // A write to page 1 is logged as "1:field=text" and a read as "1:field?", so this matches
        // only a complete write with exactly this text.
        return pages.log.contains("1:" + field + "=" + text);
    }
};

TEST(EditRecordReading, FieldsAreTrimmedDecodedAndConverted)
{
    // The fields are index, action, longitude, latitude, name and type. Degrees are multiplied by
    // 100000, so 4.5 gives "450000" and 52.25 gives "5225000"; &amp; becomes & and the line break
    // at the end of the name is trimmed.
    const std::optional<TEditRecord> r = ReadEditRecord("2|28|4.5|52.25|Caf&amp;Bar\r\n|7|");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->index, 2);
    EXPECT_EQ(r->action, 28);
    EXPECT_EQ(r->lon, "450000");
    EXPECT_EQ(r->lat, "5225000");
    EXPECT_EQ(r->name, "Caf&Bar");
    // A line break inside the name becomes one space instead of being dropped, so the two words do
    // not run together.
    EXPECT_EQ(ReadEditRecord("0|1|1|1|two\r\nlines &quot;q&quot;|")->name, "two lines \"q\"");
    EXPECT_EQ(r->type, "7");

    // Malformed records never crash; those that cannot name a row are dropped.
    for (const char *bad : {"", "|", "x|3|1|1|a|", "-1|3|1|1|a|", "0|0|1|1|a|", "1|3|1|1|a", "1|3|"}) {
        // Dropped are an index that is no number or lies below 0, an action of 0, and a name
        // without its closing bar. "1|3|" passes because its index and action are both complete.
        const std::optional<TEditRecord> d = ReadEditRecord(bad);
        // Made a QString so that the comparison below looks at the characters; comparing two const
        // char pointers would compare addresses.
        const QString text = bad;
        if (text == "1|3|")
            EXPECT_TRUE(d) << bad; // read, with empty fields
        else
            EXPECT_FALSE(d) << bad;
    }
    // A coordinate that does not convert stays as the page sent it.
    EXPECT_EQ(ReadEditRecord("0|28|abc|0|n|")->lon, "abc");
}

// Each case fills the lists anew, sends one record through a tick and then compares rows, icons,
// snapshots, change marks and the reply. The last two cases must leave everything as it was.
TEST_F(MapEdits, EachActionChangesTheRowsAsTheListEditingWould)
{
    const struct
    {
        const char *name;
        std::initializer_list<int> types;
        const char *record;
        // A move takes only the coordinates from the record: "1|28|4.5|52.5|Other|" turns row 1
        // into "450000|5250000|P1|2|", with its old name and type. A point added at the end
        // becomes the destination, and the former last row steps back, from 1102 to 1100, keeping
        // the rest of its type.
        QStringList lines;
        // The icon is the basic type: 1102 shows icon 2 and 1100 shows icon 0. A single remaining
        // point is no destination, so it shows 0.
        QList<int> icons;
        QList<int> snapshots;
        const char *reply; // "thisaction" written, or ""
    } cases[] = {
        {"moved, no type on a destination", {0, 2}, "1|28|4.5|52.5|Other|",
         {"0|0|P0|0|", "450000|5250000|P1|2|"}, {0, 2}, {UNDO_RENAME}, ""},
        {"moved keeps avoid flags", {0, 1102}, "1|28|4.5|52.5|Other|1|",
         {"0|0|P0|0|", "450000|5250000|P1|1102|"}, {0, 2}, {UNDO_RENAME}, ""},
        {"renamed", {0, 2}, "0|1|0|0|Harbour|", {"0|0|Harbour|0|", "100000|100000|P1|2|"}, {0, 2},
         {UNDO_RENAME}, ""},
        {"renamed, with a phone", {0, 2}, "0|1|0|0|A&amp;B&gt;12|", {"0|0|A&B>12|0|", "100000|100000|P1|2|"},
         {0, 2}, {UNDO_RENAME}, ""},
        {"kind changed", {0, 2}, "0|18|0|0|P0|1|", {"0|0|P0|1|", "100000|100000|P1|2|"}, {1, 2},
         {UNDO_RENAME}, ""},
        {"made destination", {0, 1100}, "0|30|0|0||", {"0|0|P0|0|", "100000|100000|P1|1102|"}, {0, 2},
         {UNDO_RENAME}, ""},
        {"added to an empty document", {}, "0|3|4|52|New>123|", {"400000|5200000|New>123|0|"}, {0},
         {UNDO_ADD}, ""},
        {"added after points", {0, 1102}, "2|3|4|52|New|",
         {"0|0|P0|0|", "100000|100000|P1|1100|", "400000|5200000|New|2|"}, {0, 0, 2}, {UNDO_ADD}, ""},
        {"inserted", {0, 2}, "1|10|4|52|Mid|0|", {"0|0|P0|0|", "400000|5200000|Mid|0|", "100000|100000|P1|2|"},
         {0, 0, 2}, {UNDO_ADD}, "renamenow_1"},
        {"deleted, one left", {0, 2}, "1|2|0|0||", {"0|0|P0|0|"}, {0}, {UNDO_DELETE}, ""},
        {"deleted, the last one", {2}, "0|2|0|0||", {}, {}, {UNDO_DELETE}, ""},
        {"deleted of three", {0, 1101, 2}, "2|2|0|0||", {"0|0|P0|0|", "100000|100000|P1|2|"}, {0, 2},
         {UNDO_DELETE}, ""},
        {"an unknown code", {0, 2}, "0|99|0|0||", {"0|0|P0|0|", "100000|100000|P1|2|"}, {0, 2}, {}, ""},
        {"a row outside the lists", {0, 2}, "5|28|1|1|x|", {"0|0|P0|0|", "100000|100000|P1|2|"}, {0, 2}, {},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the rows of the previous case have to go from all four
        // lists before new ones are added.
        for (TListView *list : {&doc.ListView1, &doc.ListView2, &doc.ListViewNotes, &state.ListView1})
            list->Clear();
        Points(c.types);
        // Points leaves the icons unset. They are filled in here because an edit may touch only
        // some rows, while the comparison covers all of them.
        for (int r = 0; r < state.ListView1.Count(); ++r)
            state.ListView1.Items(r).ImageIndex = BasicWayPointType(GetWPTypeFromWP(doc.ListView1.Items(r).Caption));
        state.DataGewijzigd = 0;
        state.PerTab[1].myDataGewijzigd = 0;
        // Any text will do, as long as it is not empty: an edit that changes the document has to
        // clear it, and the check below needs something that can be cleared.
        state.GPXTracks = "tracks";
        editing->snapshots.clear();
        pages.log.clear();
        Record("savedata", c.record);

        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Icons(), c.icons);
        // Compared as vectors: Qt's own comparison of two empty lists hands
        // memcmp a null pointer, which the sanitized build reports.
        EXPECT_EQ(std::vector<int>(editing->snapshots.begin(), editing->snapshots.end()),
                  std::vector<int>(c.snapshots.begin(), c.snapshots.end()));
        // A case counts as a change when it takes a snapshot. "made destination" is the exception:
        // it takes UNDO_RENAME, yet both change marks stay 0 and the tracks are kept.
        const bool changes = !c.snapshots.isEmpty() && QString(c.name) != "made destination";
        EXPECT_EQ(state.DataGewijzigd, changes ? 1 : 0);
        EXPECT_EQ(state.PerTab[1].myDataGewijzigd, changes ? 1 : 0);
        EXPECT_EQ(state.GPXTracks.isEmpty(), changes);
        if (*c.reply) {
            EXPECT_TRUE(Wrote("thisaction", c.reply));
        }
        EXPECT_EQ(doc.ListView2.Count(), doc.ListView1.Count());
        EXPECT_EQ(doc.ListViewNotes.Count(), doc.ListView1.Count());
        EXPECT_EQ(state.ListView1.Count(), doc.ListView1.Count());
    }
}

TEST_F(MapEdits, AMoveKeepsTheDisplayNameAndTheSelectionRulesOfADelete)
{
    Points({0, 0, 0, 2});
    Record("savedata", "2|28|1|1|Other name|");
    EXPECT_EQ(state.ListView1.Items(2).Caption, "P2");
    EXPECT_TRUE(editing->others.contains("Knoppen_Weergeven(2)"));

    // After a delete the row above the deleted one is selected, or row 0 when there is none above.
    // Here four rows shrink one by one: deleting 1 selects 0, deleting 2 selects 1, deleting 0
    // selects 0, and the last delete leaves nothing to select.
    Record("savedata", "1|2|0|0||");
    EXPECT_EQ(Selected(), QList<int>({0})) << "row 0 when row 1 goes";
    Record("savedata", "2|2|0|0||");
    EXPECT_EQ(Selected(), QList<int>({1}));
    Record("savedata", "0|2|0|0||");
    EXPECT_EQ(Selected(), QList<int>({0})) << "one left";
    Record("savedata", "0|2|0|0||");
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(state.ListView1.Count(), 0);
}

TEST_F(MapEdits, AnEditWhoseDocumentIsLeftDuringTheWaitForTheCalculationIsDropped)
{
    services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
    // With numbering on, an edit takes the numbers off and puts them back. The tag must be 1 again
    // at the end even though the edit is dropped halfway.
    state.AutoNumbering.Tag = 1;
    Points({0, 0, 2});
    TFormMaps other{2};
    other.Chromium1 = FakePages::Page(2);
    for (const char *name : {"Q0", "Q1"}) {
        other.ListView1.Add().Caption = QString("9|9|%1|0|").arg(name);
        other.ListView2.Add().Caption = name;
        other.ListViewNotes.Add();
    }
    // The arrays kept per tab have to reach index 2 before the second document uses its own entry,
    // as the undo check at the end does.
    state.growPerTabArrays(2);
    state.SetDocumentEnding(other, ".itn");
    state.PageControl1.Pages.append(TTabSheet{2, &other});
    auto captions = [](const TFormMaps &form) { return form.ListView1.Captions() + form.ListView2.Captions(); };
    const QStringList first = captions(doc), second = captions(other);

    // The page calculates; while the program waits for it, the user shows
    // the other tab, and the calculation ends.
    pages.answer(1, "calcmessage", {"1"});
    pages.onExchange = [&] {
        // The switch happens once, right after the page was asked for calcmessage. Once other is
        // current the first condition stops any repeat, and value() gives an empty string instead
        // of failing when the log is still empty.
        if (state.CurrentFormMaps != &doc || pages.log.value(pages.log.size() - 1) != "1:calcmessage?")
            return;
        state.CurrentFormMaps = &other;
        state.PageControl1.ActivePageIndex = 1;
        // The visible list is refilled from the other document, as it would be after a change of
        // tab. If the delete went on now, row 2 would be looked up in a list that holds only Q0
        // and Q1.
        state.ListView1.Clear();
        for (int r = 0; r < other.ListView2.Count(); ++r)
            state.ListView1.Add() = other.ListView2.Items(r);
        // The first answer, "1", says the page is still calculating; this "0" lets the wait end,
        // so the edit gets control back with another document in front.
        pages.answer(1, "calcmessage", {"0"});
    };
    Record("savedata", "2|2|0|0||");
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    pages.onExchange = nullptr;

    ASSERT_EQ(state.CurrentFormMaps, &other);
    EXPECT_EQ(captions(doc), first);
    EXPECT_EQ(captions(other), second);
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"Q0", "Q1"}));
    EXPECT_EQ(state.AutoNumbering.Tag, 1);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(state.PerTab[1].myUndoActions.UndoCount, 0);
    EXPECT_EQ(state.PerTab[2].myUndoActions.UndoCount, 0);
}

TEST_F(MapEdits, AKindChangeSetsTheMarkButtonsAndAsksForTheElevationProfile)
{
    Points({0, 0, 2});
    // The elevation panel has to be marked as in use, since the request for a new profile is
    // expected only in that situation.
    doc.PanelElevation.Tag = 1;
    Record("savedata", "1|18|1|1|P1|1102|");
    EXPECT_EQ(Lines()[1], "100000|100000|P1|1102|");
    // The button and the menu item show the same state and have to change together. Type 1102 has
    // basic type 2, which belongs to the B1 pair; the W1 pair must both be off.
    EXPECT_TRUE(state.MarkB1.Down && state.M_Waypoint_Mark_B1.Checked);
    EXPECT_FALSE(state.MarkW1.Down || state.M_Waypoint_Mark_W1.Checked);
    EXPECT_TRUE(Wrote("thisaction", "ReDisPlayElevData"));
}

TEST_F(MapEdits, MovesAskThePopUpToHideWhenOutsidePopUpsAreOn)
{
    Points({0, 2});
    doc.SpeedButton17.Down = true;
    Record("savedata", "0|28|1|1|x|");
    EXPECT_TRUE(Wrote("popuphideafterrelocate", "1"));
}

TEST_F(MapEdits, NumberingIsStrippedAndRestoredAroundAnInsert)
{
    state.AutoNumbering.Tag = 1;
    Points({0, 2});
    // Points makes names without numbers, so the numbers are written by hand into all three lists
    // that carry the name.
    doc.ListView2.Items(0).Caption = state.ListView1.Items(0).Caption = "1 P0";
    doc.ListView2.Items(1).Caption = state.ListView1.Items(1).Caption = "2 P1";
    doc.ListView1.Items(0).Caption = "0|0|1 P0|0|";
    doc.ListView1.Items(1).Caption = "100000|100000|2 P1|2|";
    Record("savedata", "1|10|4|52|Mid|0|");
    // The old numbers come off, Mid goes in at row 1, and all rows are numbered again, so "2 P1"
    // becomes "3 P1". Without the first step P1 would keep its old 2 inside the name.
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"1 P0", "2 Mid", "3 P1"}));
    EXPECT_EQ(Lines()[1], "400000|5200000|2 Mid|0|");
    EXPECT_EQ(state.AutoNumbering.Tag, 1);
}

TEST_F(MapEdits, AKindChangeAsksOnceAboutTheOwnFormat)
{
    Points({0, 2});
    ScriptedDialogs dialogs;
    // One message is scripted and answered with Yes. That answer has to set the own format and
    // lead to one call of the save command.
    dialogs.expectMessage("Vexa format", MsgBox::IdYes);
    Record("savedata", "0|29|0|0|P0|1|");
    EXPECT_EQ(state.OpslaanIndexAlsVXR, 1);
    EXPECT_EQ(services.RouteFiles->calls.filter("M_File_SaveAsClick").size(), 1);
    Record("savedata", "0|29|0|0|P0|0|"); // not asked again
    EXPECT_EQ(Lines()[0], "0|0|P0|0|");
}

TEST_F(MapEdits, OldActionsSayTheyAreNoLongerSupported)
{
    Points({0, 2});
    for (const char *record : {"0|9|0|0||", "0|17|0|0||"}) {
        // Each record gets its own script, so the message for action 9 cannot count for action 17
        // as well.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("no longer supported", MsgBox::IdOk);
        Record("savedata", record);
    }
}

TEST_F(MapEdits, AnAddedPointTakesTheNoteOfTheFavouriteItCameFrom)
{
    // The note is the fourth field of a favourite. The second favourite ends after its name, so
    // the point made from it gets an empty note.
    state.ListView3.Add().Caption = "4|52|Home|the note|x";
    state.ListView3.Add().Caption = "4|52|Work|";
    Points({0});
    pages.answer(1, "mySelectedFav", {"0", ""});
    Record("savedata", "1|3|4|52|Home|");
    EXPECT_EQ(doc.ListViewNotes.Items(1).Caption, "the note");
    // The chosen favourite is cleared on the page after use; otherwise the next added point would
    // take the same note.
    EXPECT_TRUE(Wrote("mySelectedFav", ""));

    pages.answer(1, "mySelectedFav", {"1", ""});
    Record("savedata", "2|3|4|52|Work|");
    EXPECT_EQ(doc.ListViewNotes.Items(2).Caption, "");
}

TEST_F(MapEdits, AWholeListReplacesTheRowsAndKeepsTheSoundsOfUnchangedPoints)
{
    Points({0, 1102, 2});
    doc.ListViewSounds.Tag = 1;
    for (const char *sound : {"a.wav", "b.wav", "c.wav"})
        doc.ListViewSounds.Add().Caption = sound;
    // P0 changes type only, P1 (1102) stays, "P2" moves; a new point with a
    // key that ends P1's key gets no sound.
    pages.answer(1, "savelist",
                 {"0|0|P0|2|/*/*/*/1|1|P1|1102|/*/*/*/9|9|P2|2|/*/*/*/11|1|P1|0|/*/*/*/ignored"});
    // For action 7 the third field is the row to select afterwards, not a longitude: "1" selects
    // row 1. The rows themselves come from savelist, where the text after the last separator is
    // left out.
    Record("savedata", "0|7|1|");
    EXPECT_EQ(Lines(), QStringList({"0|0|P0|2|", "100000|100000|P1|1102|", "900000|900000|P2|2|",
                                    "1100000|100000|P1|0|"}));
    QStringList sounds;
    for (int r = 0; r < doc.ListViewSounds.Count(); ++r)
        sounds << doc.ListViewSounds.Items(r).Caption;
    // A sound stays with a point whose coordinates and name are the same, whatever its type. P0
    // keeps a.wav after its change to type 2, P2 moved from 200000 to 900000 and loses c.wav, and
    // "1100000|100000|P1" must not be taken for "100000|100000|P1".
    EXPECT_EQ(sounds, QStringList({"a.wav", "b.wav", "", ""}));
    EXPECT_EQ(Selected(), QList<int>({1}));
    EXPECT_EQ(Icons(), QList<int>({2, 2, 2, 0}));
    EXPECT_TRUE(Wrote("thisaction", "readyReadingList"));
    EXPECT_EQ(editing->snapshots, QList<int>({UNDO_RENAME}));
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(MapEdits, AnEmptyWholeListEmptiesTheDocumentAndStillReplies)
{
    Points({0, 2});
    pages.answer(1, "savelist", {"/*/*/*/"});
    // The list holds one separator with nothing before it, which makes no row, and -1 selects
    // none. The page still gets its reply.
    Record("savedata", "0|7|-1|");
    EXPECT_EQ(doc.ListView1.Count(), 0);
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_TRUE(Wrote("thisaction", "readyReadingList"));
}

TEST_F(MapEdits, SelectionsFromTheMap)
{
    Points({0, 0, 0, 0, 2});
    Record("selwaypoint", "1");
    EXPECT_EQ(Selected(), QList<int>({1}));
    EXPECT_TRUE(doc.ListView1.Items(1).Selected);

    // A tag of 2 covers exactly one record: that selection is skipped and the tag returns to 0, so
    // the next click on the map counts again.
    state.ListView1.Tag = 2; // the list just sent its own selection
    Record("selwaypoint", "3");
    EXPECT_EQ(Selected(), QList<int>({1})) << "the echo is ignored";
    EXPECT_EQ(state.ListView1.Tag, 0);

    window->shift = true;
    Record("selwaypoint", "3");
    // The range runs from the focused row 1 to the clicked row 3, both included. Row 1 stays the
    // focused row, which is why a following click on row 0 gives 0 and 1 and not 0 to 3.
    EXPECT_EQ(Selected(), QList<int>({1, 2, 3}));
    EXPECT_TRUE(editing->others.contains("ClosePopUp"));
    Record("selwaypoint", "0");
    EXPECT_EQ(Selected(), QList<int>({0, 1})) << "a range the other way, from the focused row";

    window->ctrl = true; // Ctrl wins over Shift
    // With Ctrl a click switches only its own row: the first click on 4 adds it, the second takes
    // it out, and rows 0 and 1 stay selected.
    Record("selwaypoint", "4");
    EXPECT_EQ(Selected(), QList<int>({0, 1, 4}));
    Record("selwaypoint", "4");
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    EXPECT_FALSE(doc.ListViewNotes.Items(4).Selected);

    // Both keys still count as held, yet this field selects one row and clears the others, as does
    // selectthiswp below.
    Record("prepselwaypoint", "2");
    EXPECT_EQ(Selected(), QList<int>({2}));
    Record("selectthiswp", "3|x");
    EXPECT_EQ(Selected(), QList<int>({3}));
    Record("selectthiswp", "three|x");
    EXPECT_EQ(Selected(), QList<int>({3})) << "a malformed index changes nothing";
    Record("startremoving", "1");
    EXPECT_TRUE(editing->others.contains("Remove"));
}

TEST_F(MapEdits, AMarkerClickedOnTheMapIsTheDocumentsFocusedRowAndShowsItsCoordinates)
{
    Points({0, 0, 0, 2});
    doc.ListView1.Tag = 0; // the row the list focused before
    Record("selwaypoint", "2");
    EXPECT_EQ(Selected(), QList<int>({2}));
    EXPECT_EQ(doc.ListView1.Tag, 2) << "a refill of the list selects this row, not the former one";
    EXPECT_TRUE(editing->others.contains("Knoppen_Weergeven(2)")) << "the coordinates below the list follow";
}

TEST_F(MapEdits, ACancelledRenameChangesNothingAndEndsTheTick)
{
    Points({0, 2});
    // Row 0 is selected beforehand so that the check inside the dialog can tell whether the rename
    // really moved the selection to row 1.
    state.ListView1.Items(0).Selected = true;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormRename", [&](QObject *dialog) {
        // The row being renamed is the one selected while the dialog is up.
        EXPECT_EQ(Selected(), QList<int>({1}));
        EXPECT_EQ(state.ListView1.Tag, 0);
        EXPECT_TRUE(window->calls.contains("MakePointVisible(1)"));
        auto *form = static_cast<TFormRename *>(dialog);
        EXPECT_EQ(form->Label2->text(), "\"P1\":");
        EXPECT_EQ(form->Edit1->text(), "P1");
        // The form is not shown on screen here, so isVisible would be false in any case.
        // isVisibleTo tells whether the field itself was hidden, which happens for a route but not
        // for the .ov2 document in the next test.
        EXPECT_FALSE(form->Edit2->isVisibleTo(form));
        return int(QDialog::Rejected);
    });
    // This edit is waiting in the same tick. It must not even be read after the cancelled rename,
    // which the log shows below.
    pages.answer(1, "savedata", {"0|28|1|1|x|", ""});
    Record("startrenaming", "1|P1");
    EXPECT_EQ(Lines()[1], "100000|100000|P1|2|");
    EXPECT_TRUE(window->TimerEnabled("TimerSelect"));
    EXPECT_FALSE(pages.log.contains("1:savedata?")) << "the tick ended";
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

TEST_F(MapEdits, APoiRenameWithAPhoneNumber)
{
    state.SetDocumentEnding(doc, ".ov2");
    Points({0, 0, 0});
    // The text after ">" is the phone number, so the dialog shows "Port" and "1 2" in separate
    // fields and joins them with ">" again on acceptance.
    doc.ListView1.Items(2).Caption = "200000|200000|Port>1 2|0|";
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormRename", [](QObject *dialog) {
        auto *form = static_cast<TFormRename *>(dialog);
        EXPECT_EQ(form->Edit1->text(), "Port");
        EXPECT_EQ(form->Edit2->text(), "1 2");
        EXPECT_EQ(form->Label2->text(), "\"Port\":");
        EXPECT_TRUE(form->Edit2->isVisibleTo(form));
        form->Edit1->setText("Harbour");
        form->Edit2->setText("31 20 555");
        form->Button1->click();
        return form->result();
    });
    Record("startrenaming", "2|Port");
    EXPECT_TRUE(Wrote("thisaction", "rename_2_Harbour>31 20 555"));
    EXPECT_EQ(Lines()[2], "200000|200000|Harbour>31 20 555|0|");
    // The visible list shows the name alone. The phone number goes to Label10 with a plus sign in
    // front, while the document row keeps both parts without the plus.
    EXPECT_EQ(state.ListView1.Items(2).Caption, "Harbour");
    EXPECT_EQ(state.Label10.Caption, "+31 20 555");
    EXPECT_EQ(editing->snapshots, QList<int>({UNDO_RENAME}));
    EXPECT_EQ(state.DataGewijzigd, 1);
}

TEST_F(MapEdits, ARenamedRouteNameIsNumberedAndCannotShiftTheFields)
{
    state.AutoNumbering.Tag = 1;
    Points({0, 2});
    doc.ListView1.Items(1).Caption = "100000|100000|2 P1|2|";
    state.ListView1.Items(1).Caption = doc.ListView2.Items(1).Caption = "2 P1";
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormRename", [](QObject *dialog) {
        auto *form = static_cast<TFormRename *>(dialog);
        EXPECT_EQ(form->Edit1->text(), "P1");
        EXPECT_EQ(form->Label2->text(), "\"P1\":");
        // A bar separates the fields of a row. Kept as typed, "A|B" would put B where the type
        // belongs, so the bar becomes an underscore.
        form->Edit1->setText("A|B");
        form->Button1->click();
        return form->result();
    });
    Record("startrenaming", "1|P1");
    // The page gets the name without its number; the lists get "2 A_B", since the point is still
    // the second one.
    EXPECT_TRUE(Wrote("thisaction", "rename_1_A_B"));
    EXPECT_EQ(Lines()[1], "100000|100000|2 A_B|2|");
    EXPECT_EQ(state.ListView1.Items(1).Caption, "2 A_B");
}

TEST(RenameDialog, ThePhoneFilterMovesTheCaretBackForEachRemovedCharacter)
{
    const struct
    {
        const char *text;
        // The caret goes back one place per removed character and stops at 0. "(020) 555-12" loses
        // two characters, so 12 becomes 10; "abc" loses three, but from 1 the caret can only go to
        // 0.
        int caret;
        // In the last case the escape takes four hex digits, so the text is 1, U+0666 and 2.
        // Unicode counts U+0666 as a digit too, so a general digit test would let it through.
        const char *filtered;
        int caretAfter;
    } cases[] = {
        {"12a", 3, "12", 2},           {"(020) 555-12", 12, "020 555-12", 10}, {"a1", 0, "1", 0},
        {"+31 x20", 5, "+31 20", 4},   {"abc", 1, "", 0},                     {"+-1 2", 5, "+-1 2", 5},
        {"1.2", 3, "12", 2}, // dots go too
        {"1\u06662", 3, "12", 2}, // only the digits 0 to 9
    };
    for (const auto &c : cases) {
        // A copy, because the filter changes the caret through the pointer and the table is const.
        int caret = c.caret;
        EXPECT_EQ(FilterPhoneNumber(c.text, &caret), c.filtered) << c.text;
        EXPECT_EQ(caret, c.caretAfter) << c.text;
    }
}

TEST(RenameDialog, ABlankNameShowsAMessageAndKeepsTheDialogOpen)
{
    StateLabel answer;
    TFormRename form(answer);
    form.Edit1->setText("   ");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("empty name", MsgBox::IdOk);
        form.Button1->click();
    }
    // A tag of 0 means no accepted answer, and 1 means the caption holds one. The caller can tell
    // a closed dialog from an accepted one by this tag alone.
    EXPECT_EQ(answer.Tag, 0);
    EXPECT_EQ(form.result(), 0);

    form.Edit1->setText("Name");
    form.HidePhoneRow();
    form.Edit2->setText("123"); // hidden: not part of the answer
    form.Button1->click();
    EXPECT_EQ(answer.Tag, 1);
    EXPECT_EQ(answer.Caption, "Name");
    // bottom() of a QRect is the last pixel inside it, so + 1 gives the first one below. The
    // button then stands 8 pixels under the name field, where the phone row was, and the form
    // shrinks to match.
    EXPECT_EQ(form.Button1->y(), form.Edit1->geometry().bottom() + 1 + 8);
    EXPECT_EQ(form.height(), form.Button1->geometry().bottom() + 1 + 8);

    StateLabel closed;
    TFormRename other(closed);
    other.Edit1->setText("Name");
    other.reject(); // the close box
    EXPECT_EQ(closed.Tag, 0);
}

TEST(RenameDialog, TypedLettersLeaveThePhoneFieldAtOnce)
{
    StateLabel answer;
    TFormRename form(answer);
    form.Edit1->setText("Cafe");
    form.Edit2->setText("06");
    form.Edit2->setCursorPosition(2);
    // The insertion makes "06x1" with the caret at 4; removing the x gives "061" and caret 3, so
    // typing goes on at the right place.
    form.Edit2->insert("x1");
    EXPECT_EQ(form.Edit2->text(), "061");
    EXPECT_EQ(form.Edit2->cursorPosition(), 3);
    form.Button1->click();
    EXPECT_EQ(answer.Caption, "Cafe>061");
}

} // namespace
