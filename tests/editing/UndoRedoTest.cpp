// Undo and redo on the document model, with the map page answered by a
// stand-in of the map-page service.
#include "UndoRedo.h"

#include "DocumentRows.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The map page as undo sees it: loaded or not, and its view.
class PageStandIn : public ServicesMapPage
{
public:
    bool loaded = true;
    // The latitude stands between '(' and ',', the longitude before the first ')' and the zoom
    // between '_' and the last ')'.
    QString latLonZoom = "view:(52.1, 4.3)_12)";

    bool MapPageLoaded(TFormMaps *window) override
    {
        record("MapPageLoaded", window);
        return loaded;
    }
    QString GetLatLonZoom(TFormMaps *window) override
    {
        record("GetLatLonZoom", window);
        return latLonZoom;
    }
};

struct Buttons
{
    bool undo, redo;
    bool operator==(const Buttons &) const = default;
};

class Undo : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    PageStandIn *page = nullptr;
    TFormMaps doc{1};

    void SetUp() override
    {
        auto standIn = std::make_unique<PageStandIn>();
        page = standIn.get();
        services.MapPage.replace(std::move(standIn));
        state.growPerTabArrays(1);
        SetKind(".itn");
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        // As a new document leaves them.
        for (StateControl *control :
             {&state.SpeedButton9, &state.SpeedButton4, &state.M_Waypoint_Undo, &state.M_Waypoint_Redo})
            control->Enabled = false;
    }

    void SetKind(const QString &ext) { state.SetDocumentEnding(doc, ext); }
    // An edit as every edit is made: a snapshot first, then the change.
    void Add(const QString &name, int action = UNDO_ADD)
    {
        // The snapshot has to come first: it holds the state before the edit, which is what an
        // undo returns to. Taken afterwards it would already contain the new point.
        MaakUndoPunt(state, services, action);
        const int n = doc.ListView1.Count();
        // Both coordinates are the old row count, so B added after A becomes "1|1|B|0|".
        ASSERT_TRUE(AddThisItem(state, -1, name, QString("%1|%1|%2|0|").arg(n).arg(name), false));
    }
    QString Names() const { return doc.ListView2.Captions().join(','); }
    // Undo and redo each exist as a button and as a menu item; the two must agree whenever the
    // states are read.
    Buttons ButtonStates() const
    {
        EXPECT_EQ(state.SpeedButton9.Enabled, state.M_Waypoint_Undo.Enabled);
        EXPECT_EQ(state.SpeedButton4.Enabled, state.M_Waypoint_Redo.Enabled);
        return {state.SpeedButton9.Enabled, state.SpeedButton4.Enabled};
    }
    const TUndoActions &Record() const { return state.PerTab[1].myUndoActions; }
    // Pass the name with its '(' so that a call with a longer name is not counted too.
    int Calls(const QString &prefix) const
    {
        return int(std::count_if(page->calls.begin(), page->calls.end(),
                                 [&](const QString &call) { return call.startsWith(prefix); }));
    }
};

TEST_F(Undo, TheThreeEditExampleWalksBackAndForth)
{
    Add("A"); // S0 "" -> S1 "A"
    Add("B"); // -> S2 "A,B"
    Add("C"); // -> S3 "A,B,C"
    ASSERT_EQ(Record().UndoPos, 3);
    ASSERT_EQ(ButtonStates(), (Buttons{true, false}));

    const struct
    {
        void (*step)(FormVexaState &, Services &);
        const char *names;
        // UndoPos is the index of the snapshot that was restored. The edits leave S0, S1, S2 with
        // UndoPos 3. The first undo appends S3 and restores index 2, the second appends S2 and
        // restores index 1. A redo appends nothing and moves up one index, at most to
        // CanRedoTotHier.
        int undoPos, undoCount;
        Buttons buttons;
    } steps[] = {
        {DoUndo, "A,B", 2, 4, {true, true}},    // records S3, restores S2
        {DoUndo, "A", 1, 5, {true, true}},      // records S2 again, restores S1
        {DoRedo, "A,B", 2, 5, {true, true}},    //
        {DoRedo, "A,B,C", 3, 5, {true, false}}, // reached CanRedoTotHier
        {DoRedo, "A,B,C", 3, 5, {true, false}}, // nothing to redo
    };
    for (const auto &s : steps) {
        s.step(state, services);
        EXPECT_EQ(Names(), s.names);
        EXPECT_EQ(Record().UndoPos, s.undoPos) << s.names;
        EXPECT_EQ(Record().UndoCount, s.undoCount) << s.names;
        EXPECT_EQ(Record().CanRedoTotHier, 3);
        EXPECT_EQ(ButtonStates(), s.buttons) << s.names;
        EXPECT_EQ(state.UndoAction.UndoPos, Record().UndoPos) << "the active tab's copy follows";
        EXPECT_EQ(state.ListView1.Captions(), doc.ListView2.Captions()) << "the visible list follows";
    }
    EXPECT_EQ(Calls("RepaintMap("), 4) << "one repaint per restore, none for the redo that did nothing";
    EXPECT_EQ(Calls("OpenMap("), 0);
}

TEST_F(Undo, TenSnapshotsAreKeptTheOldestDroppedFirst)
{
    for (int edit = 1; edit <= 12; ++edit)
        Add(QString("P%1").arg(edit));
    EXPECT_EQ(Record().UndoCount, 10);
    // Twelve edits leave the snapshots of two to eleven points at indexes 0 to 9. The undos
    // restore them from index 9 down to 0, ending at two points. What the undos record themselves
    // pushes none of them out.
    for (int undo = 1; undo <= 10; ++undo)
        DoUndo(state, services);
    EXPECT_EQ(Names(), "P1,P2") << "the state before the third edit";
    EXPECT_EQ(ButtonStates(), (Buttons{false, true}));

    const int repaints = Calls("RepaintMap(");
    DoUndo(state, services);
    EXPECT_EQ(Names(), "P1,P2");
    EXPECT_EQ(Record().UndoPos, 0);
    EXPECT_EQ(Calls("RepaintMap("), repaints) << "the eleventh undo does nothing";
}

TEST_F(Undo, AnEditAfterAnUndoKeepsTheUndoneStateReachable)
{
    Add("A");
    Add("B");
    DoUndo(state, services);
    ASSERT_EQ(Names(), "A");
    // The edit does not cut off the record at the undo position but appends to it. The snapshots
    // are then "", "A", "A,B" and "A", so two undos lead to "A" and on to "A,B".
    Add("C");
    DoUndo(state, services);
    EXPECT_EQ(Names(), "A");
    DoUndo(state, services);
    EXPECT_EQ(Names(), "A,B") << "the state the first undo removed";
}

TEST_F(Undo, NothingToRestoreDoesNothing)
{
    DoUndo(state, services);
    DoRedo(state, services);
    EXPECT_EQ(Record().UndoCount, 0);
    EXPECT_TRUE(Record().Data.isEmpty());
    EXPECT_EQ(ButtonStates(), (Buttons{false, false}));
    EXPECT_EQ(Calls("RepaintMap("), 0);
    EXPECT_EQ(state.DataGewijzigd, 0);

    state.CurrentFormMaps = nullptr;
    // With no current document there is no tab to record for, so the count below stays 0.
    MaakUndoPunt(state, services, UNDO_ADD);
    DoUndo(state, services);
    EXPECT_EQ(Record().UndoCount, 0) << "no document, no snapshot";
}

TEST_F(Undo, ARestoreEndsWithTheTabShownTheSizeCheckAndTheModifiedMark)
{
    Add("A");
    // Add may have set both marks, so they are cleared to prove that the restore sets them itself,
    // for the active document and for its tab.
    state.PerTab[1].myDataGewijzigd = state.DataGewijzigd = 0;
    // Drops the calls made by Add, so that the list below is exactly what one restore does, in its
    // order.
    services.MainWindow->calls.clear();
    DoUndo(state, services);
    EXPECT_EQ(services.MainWindow->calls, QStringList({"ActivateTab(1)", "BestandsGrootteOK(false)"}));
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    EXPECT_TRUE(services.Editing->calls.isEmpty()) << "numbering and snapshots are called directly";
}

TEST_F(Undo, TheSnapshotHoldsTheDocumentsExtrasAndTheView)
{
    Add("A");
    Add("B");
    doc.ListViewSounds.Tag = 1;
    doc.ListViewSounds.Add().Caption = "a.wav";
    doc.ListViewSounds.Add().Caption = "b.wav";
    doc.ListViewNotes.Items(1).Caption = "note B";
    state.ListView1.Items(1).Selected = true;
    // Focus is separate from selection: the snapshot keeps the focused row as itemindex and the
    // selected rows as a list of flags.
    state.ListView1.setItemFocused(1);
    state.PerTab[1].myGPXTracks = "(1, 2),(3, 4)";
    state.PerTab[1].myElevationTracks = "et";
    state.PerTab[1].myElevationWaypoints = "ep";
    doc.lblCalc.Tag = 1;
    doc.MemoFileInfo.Text = "Route notes";
    MaakUndoPunt(state, services, UNDO_RENAME);

    // A copy, because DoUndo appends a snapshot of its own and last() would then be a different
    // one.
    const TUndoData s = Record().Data.last();
    EXPECT_EQ(s.action, UNDO_RENAME);
    EXPECT_EQ(s.list1, QStringList({"0|0|A|0|", "1|1|B|0|"}));
    EXPECT_EQ(s.list2, QStringList({"A", "B"}));
    EXPECT_EQ(s.listnotes, QStringList({"", "note B"}));
    EXPECT_EQ(s.listsound, QStringList({"a.wav", "b.wav"}));
    EXPECT_EQ(s.imageindex, QList<int>({0, 0}));
    EXPECT_EQ(s.selection, QList<bool>({false, true}));
    EXPECT_EQ(s.itemindex, 1);
    EXPECT_EQ(s.kind, ".itn");
    EXPECT_EQ(s.tracks, "(1, 2),(3, 4)");
    EXPECT_EQ(s.elevationtracks, "et");
    EXPECT_EQ(s.elevationpoints, "ep");
    EXPECT_EQ(s.calculated, 1);
    EXPECT_EQ(QStringList({s.lat, s.lon, s.zoom}), QStringList({"52.1", "4.3", "12"}));
    EXPECT_EQ(s.routenotes, "Route notes");
    EXPECT_EQ(page->calls.mid(page->calls.size() - 3),
              QStringList({"BerekenenMoetKlaarZijn()", "MapPageLoaded(object)", "GetLatLonZoom(object)"}))
        << "the view is read once the calculation ended";

    // Everything changes, and the undo brings it back.
    ASSERT_TRUE(RemoveThisItem(state, 1));
    doc.ListViewNotes.Items(0).Caption = "changed";
    // The tab's entry and the active copy are both emptied, so a restore that sets only one of
    // them fails.
    state.PerTab[1].myGPXTracks = state.GPXTracks = "";
    doc.lblCalc.Tag = 0;
    doc.MemoFileInfo.Text = "other";
    DoUndo(state, services);
    EXPECT_EQ(doc.ListView1.Captions(), s.list1);
    EXPECT_EQ(doc.ListViewNotes.Captions(), s.listnotes);
    EXPECT_EQ(doc.ListViewSounds.Captions(), s.listsound);
    // Row 1 was removed and made anew, so its selection and focus can come only from the snapshot.
    EXPECT_EQ(state.ListView1.Items(1).Selected, true);
    EXPECT_EQ(state.ListView1.Items(0).Selected, false);
    EXPECT_EQ(state.ListView1.ItemFocused(), 1);
    EXPECT_EQ(doc.ListView1.Tag, 1);
    EXPECT_EQ(state.GPXTracks, "(1, 2),(3, 4)");
    EXPECT_EQ(state.PerTab[1].myGPXTracks, "(1, 2),(3, 4)");
    EXPECT_EQ(state.ElevationTracks, "et");
    EXPECT_EQ(state.ElevationWaypoints, "ep");
    EXPECT_EQ(doc.lblCalc.Tag, 1);
    EXPECT_EQ(doc.MemoFileInfo.Text, "Route notes");
    EXPECT_EQ(page->calls.last(), "RepaintMap(object, 2, 1)");
    // The view goes to the next repaint of this tab only.
    EXPECT_EQ(QStringList({state.PerTab[1].myLats, state.PerTab[1].myLons, state.PerTab[1].myZooms}),
              QStringList({"52.1", "4.3", "12"}));
}

TEST_F(Undo, TheMapViewOfTheSnapshot)
{
    const struct
    {
        bool loaded;
        const char *reply;
        // A page that is not loaded gives zeros, while an answer of the wrong shape gives three
        // empty strings; the last case lacks only the comma.
        const char *view; // lat|lon|zoom handed to the repaint
    } cases[] = {
        {false, "view:(52.1, 4.3)_12)", "0|0|0"}, // taken before the page loaded
        {true, "view:(52.1, 4.3)_12)", "52.1|4.3|12"},
        {true, "", "||"},                 // the page did not answer
        {true, "view:52.1 4.3 12", "||"}, // another shape: an empty view
        {true, "view:(52.1 4.3)_12)", "||"},
    };
    for (const auto &c : cases) {
        // Set before Add, because the view is read when the snapshot is taken, not when it is
        // restored.
        page->loaded = c.loaded;
        page->latLonZoom = c.reply;
        state.growPerTabArrays(2);
        // A view left in another tab has to vanish, or that tab's next repaint would go to it.
        state.PerTab[2].myLats = "stale";
        Add("A");
        DoUndo(state, services);
        const TTabEntries &entries = state.PerTab[1];
        EXPECT_EQ(QStringList({entries.myLats, entries.myLons, entries.myZooms}).join('|'), c.view)
            << c.reply;
        EXPECT_TRUE(state.PerTab[2].myLats.isEmpty()) << "other tabs lose their handed-over view";
        // Puts the point back, so the next case adds its own to a list with nothing undone.
        DoRedo(state, services);
    }
}

TEST_F(Undo, UndoingAConversionRestoresTheKindButNotTheLines)
{
    Add("A");
    Add("B");
    doc.ImagePOI.Picture = QImage(4, 4, QImage::Format_ARGB32);
    const struct
    {
        const char *from, *to;
    } conversions[] = {{".itn", ".ov2"}, {".ov2", ".itn"}};
    for (const auto &c : conversions) {
        SetKind(c.from);
        ShowKindControls(state, doc, c.from);
        // Taken while the kind is still the old one, so this is the kind the undo has to return
        // to.
        MaakUndoPunt(state, services, UNDO_KIND);
        SetKind(c.to);
        ShowKindControls(state, doc, c.to);
        // Changed after the snapshot: if the undo also restored the lines, this mark of the new
        // kind would be gone. The selection set next serves the same way.
        doc.ListView1.Items(0).Caption = QString("0|0|A|%1|").arg(c.to);
        state.ListView1.Items(0).Selected = true;
        page->calls.clear();

        DoUndo(state, services);
        EXPECT_EQ(state.ActiveEnding(), c.from);
        EXPECT_EQ(doc.Identity.ending, c.from);
        EXPECT_EQ(doc.ListView1.Items(0).Caption, QString("0|0|A|%1|").arg(c.to)) << "the lines stay";
        EXPECT_TRUE(state.ListView1.Items(0).Selected) << "the selection stays";
        // A change of kind needs the page to be opened anew, so there is one OpenMap and no
        // repaint besides.
        EXPECT_EQ(Calls("OpenMap(object, -1)"), 1) << "the page is rebuilt for the kind";
        EXPECT_EQ(Calls("RepaintMap("), 0);

        // The controls must fit the kind that was restored, not the one converted to: the first
        // round ends as a route, the second as a POI document.
        const bool poi = QString(c.from) == ".ov2";
        EXPECT_EQ(state.M_File_Convert1.Visible, !poi) << c.from;
        EXPECT_EQ(state.M_File_Convert1.Tag, poi ? 1 : 0);
        EXPECT_EQ(state.M_File_Convert2.Visible, poi);
        EXPECT_EQ(state.BitBtn1_.Visible, !poi);
        EXPECT_EQ(state.ListView1POIIcons, poi);
        EXPECT_EQ(doc.PanelButtonsOnTop.Visible, !poi);
        EXPECT_FALSE(doc.PanelElevation.Visible) << "Options/useElevationData is 0";
        EXPECT_EQ(doc.lblClickOnMap.Left, poi ? 5 : 0);
        if (poi) {
            EXPECT_EQ(state.ImageList3.size(), 4);
        }
    }
}

TEST_F(Undo, ASelectionSnapshotRestoresTheSelectionOnly)
{
    Add("A");
    Add("B");
    state.ListView1.Items(0).Selected = true;
    state.ListView1.setItemFocused(0);
    MaakUndoPunt(state, services, UNDO_SELECT);
    state.ListView1.Items(0).Selected = false;
    // Made after the snapshot, so it would be lost if a selection undo rebuilt the lists.
    doc.ListView2.Items(1).Caption = "renamed";
    DoUndo(state, services);
    EXPECT_TRUE(state.ListView1.Items(0).Selected);
    EXPECT_EQ(doc.ListView2.Items(1).Caption, "renamed") << "no list rebuild";
}

TEST_F(Undo, SnapshotsShareTheListsOfEqualStates)
{
    Add("A");
    Add("B");
    // Each undo first records the current state and a redo records nothing, so the two snapshots
    // of the edits grow to 22 in 20 rounds.
    for (int cycle = 0; cycle < 20; ++cycle) {
        DoUndo(state, services);
        DoRedo(state, services);
    }
    EXPECT_EQ(Names(), "A,B");
    const QList<TUndoData> &data = Record().Data;
    ASSERT_EQ(data.size(), 22);
    // Every snapshot of the state "A,B" holds the same copy of its lists.
    for (qsizetype i = 3; i < data.size(); ++i) {
        // Qt lists share their memory until one is changed. Comparing addresses shows that the
        // memory is the same; comparing the lists would also succeed for separate equal copies.
        EXPECT_EQ(data[i].list1.constData(), data[2].list1.constData()) << i;
        EXPECT_EQ(data[i].list2.constData(), data[2].list2.constData()) << i;
        EXPECT_EQ(data[i].listnotes.constData(), data[2].listnotes.constData()) << i;
    }
    // A changed list is a list of its own.
    EXPECT_NE(data[1].list1.constData(), data[2].list1.constData());
}

} // namespace
