/*
 * Checks the functions that edit a document's parallel row lists: inserting, removing, exchanging,
 * renaming and numbering points. The fixture opens one document in tab 1 and makes it current; a
 * test then calls a function on the shared state and compares the names, lines, notes and sounds
 * with the visible list of the main window. A point has the same index in these lists, and
 * ExpectAligned states that rule. The numbering rules run from a table through a second fixture
 * derived from the first, and the last test reaches the same functions through the Editing
 * service.
 */
#include "DocumentRows.h"
#include "EditingServices.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One open route document in tab 1, shown in the main window.
class Rows : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    // The tag is the tab number: it indexes state.PerTab and appears in the recorded ActivateTab
    // calls.
    TFormMaps doc{1};

    void SetUp() override { Open(doc, ".itn"); }

    // Makes the form the last page, the active page and the current document, so a second call
    // moves the focus of the following edits to the new form. The page and the state keep a plain
    // pointer, so the form has to live as long as they are used.
    void Open(TFormMaps &form, const QString &ext)
    {
        // Grown first, so that the entries for this tab number exist before the rest of the setup
        // and the test use them.
        state.growPerTabArrays(form.Tag);
        state.SetDocumentEnding(form, ext);
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet{form.Tag, &form});
        state.PageControl1.ActivePageIndex = int(state.PageControl1.Pages.size()) - 1;
        state.CurrentFormMaps = &form;
    }

    // Appends points given as display name and line.
    void Fill(const QList<std::pair<QString, QString>> &points)
    {
        // A place of -1 appends. A failed ASSERT leaves this helper but not the test that called
        // it, so the refused line is printed to explain the failures that follow.
        for (const auto &[name, line] : points)
            ASSERT_TRUE(AddThisItem(state, -1, name, line, false)) << line.toStdString();
    }

    // The names are in the document's ListView2 and the full point lines in its ListView1. The
    // visible list, state.ListView1, is a different object that shows the names.
    QStringList Names() const { return doc.ListView2.Captions(); }
    QStringList Lines() const { return doc.ListView1.Captions(); }
    QStringList Notes() const { return doc.ListViewNotes.Captions(); }

    // The rows of the visible list, the names list and the lines list agree.
    void ExpectAligned() const
    {
        EXPECT_EQ(state.ListView1.Captions(), Names());
        // The counts are fatal checks because the loop below indexes the lines and notes by the
        // number of names. The sounds list is not compared: it stays empty while sounds are not in
        // use and may be shorter than the document.
        ASSERT_EQ(doc.ListView1.Count(), doc.ListView2.Count());
        ASSERT_EQ(doc.ListViewNotes.Count(), doc.ListView2.Count());
        for (int i = 0; i < doc.ListView2.Count(); ++i) {
            EXPECT_EQ(state.ListView1.Items(i).ImageIndex, doc.ListView2.Items(i).ImageIndex) << i;
            EXPECT_EQ(doc.ListView1.Items(i).ImageIndex, doc.ListView2.Items(i).ImageIndex) << i;
            EXPECT_EQ(doc.ListView1.Items(i).Selected, state.ListView1.Items(i).Selected) << i;
            EXPECT_EQ(doc.ListViewNotes.Items(i).Selected, state.ListView1.Items(i).Selected) << i;
        }
    }
};

TEST_F(Rows, AppendingToAnEmptyDocumentSplitsOffTheNote)
{
    // The text behind $^$^$ goes to the notes list and the line keeps its closing separator. The
    // fourth field, 2, becomes the row's image, while the note row has image 0. The last argument
    // asks for the new row to be selected.
    ASSERT_TRUE(AddThisItem(state, -1, "Foo", "100|200|Foo|2|$^$^$Bring water", true));
    ExpectAligned();
    EXPECT_EQ(Lines(), QStringList{"100|200|Foo|2|"});
    EXPECT_EQ(Notes(), QStringList{"Bring water"});
    EXPECT_EQ(doc.ListView1.Items(0).ImageIndex, 2);
    EXPECT_EQ(doc.ListViewNotes.Items(0).ImageIndex, 0);
    EXPECT_TRUE(state.ListView1.Items(0).Selected);
    EXPECT_EQ(state.ListView1.ItemFocused(), 0);
    EXPECT_EQ(doc.ListViewSounds.Count(), 0) << "sounds not in use";
    EXPECT_EQ(state.GetOut, 0);
}

TEST_F(Rows, InsertingPutsTheRowInEveryListAtThePlace)
{
    Fill({{"A", "1|1|A|0|"}, {"C", "3|3|C|2|"}});
    // Tag 1 puts the sounds list in use. It is set after Fill, so the two sounds added by hand are
    // the whole list and match A and C; from here on an insertion adds an empty sound row too.
    doc.ListViewSounds.Tag = 1;
    doc.ListViewSounds.Add().Caption = "a.wav";
    doc.ListViewSounds.Add().Caption = "c.wav";

    // Inserting at 1 turns A C into A B C. The next place, 3, then equals the row count, so D goes
    // to the end.
    ASSERT_TRUE(AddThisItem(state, 1, "B", "2|2|B|1105|", true));
    ASSERT_TRUE(AddThisItem(state, 3, "D", "4|4|D|3|", false)); // the row count appends
    ExpectAligned();
    EXPECT_EQ(Names(), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(doc.ListViewSounds.Captions(), QStringList({"a.wav", "", "c.wav", ""}));
    EXPECT_EQ(doc.ListView2.Items(1).ImageIndex, 0) << "1105 is a skipped waypoint";
    EXPECT_EQ(doc.ListView2.Items(3).ImageIndex, 3);
    // B was added with selection and D without, yet the focus ends on D's row: the focus follows
    // the latest insertion whether or not the row is selected.
    EXPECT_TRUE(doc.ListView2.Items(1).Selected);
    EXPECT_FALSE(doc.ListView2.Items(3).Selected);
    EXPECT_EQ(state.ListView1.ItemFocused(), 3);
}

TEST_F(Rows, InsertionsThatCannotKeepTheListsAlignedAreRefused)
{
    Fill({{"A", "1|1|A|0|"}});
    // With one row the accepted places are -1, 0 and 1, so -2 and 2 are the nearest values outside
    // the range.
    for (int place : {-2, 2, 7})
        EXPECT_FALSE(AddThisItem(state, place, "X", "9|9|X|0|", true)) << place;
    // A line of fewer than four fields is refused where it comes in.
    EXPECT_FALSE(AddThisItem(state, -1, "X", "9|9|X", true));
    // Place 0 is valid, as is -1 above, so it is the shape of the line that causes the refusal:
    // two fields before the note here, three in the line above.
    EXPECT_FALSE(AddThisItem(state, 0, "X", "9|9$^$^$note", true));
    EXPECT_EQ(Lines(), QStringList{"1|1|A|0|"});
    ExpectAligned();
    EXPECT_EQ(state.GetOut, 0);

    // Without a current document there are no lists to add to, and the call has to report false
    // instead of using the null pointer.
    state.CurrentFormMaps = nullptr;
    EXPECT_FALSE(AddThisItem(state, -1, "X", "9|9|X|0|", true));
}

TEST_F(Rows, RemovingDeletesTheRowFromEveryList)
{
    Fill({{"A", "1|1|A|0|$^$^$a"}, {"B", "2|2|B|0|$^$^$b"}, {"C", "3|3|C|2|$^$^$c"}});
    // One sound for three points. Removing row 1 must leave this list alone because it has no such
    // row, and removing row 0 then empties it.
    doc.ListViewSounds.Add().Caption = "a.wav"; // a sounds list shorter than the document

    ASSERT_TRUE(RemoveThisItem(state, 1));
    ExpectAligned();
    EXPECT_EQ(Names(), QStringList({"A", "C"}));
    EXPECT_EQ(Notes(), QStringList({"a", "c"}));
    EXPECT_EQ(doc.ListViewSounds.Captions(), QStringList{"a.wav"});
    ASSERT_TRUE(RemoveThisItem(state, 0));
    EXPECT_EQ(doc.ListViewSounds.Count(), 0);

    // One row is left, so 1 is the row count. That place is valid for insertion but not for
    // removal, and -1 does not stand for the last row here.
    EXPECT_FALSE(RemoveThisItem(state, 1));
    EXPECT_FALSE(RemoveThisItem(state, -1));
    EXPECT_EQ(Names(), QStringList{"C"});
}

TEST_F(Rows, ExchangingMovesPointsAndDropsEveryFlag)
{
    // Set before Fill, so that the four points bring four empty sound rows with them; the loop
    // below writes to those rows by index.
    doc.ListViewSounds.Tag = 1;
    Fill({{"A", "1|1|A|105|$^$^$na"},
          {"B", "2|2|B|1002|$^$^$nb"},
          {"C", "3|3|C|7|$^$^$nc"},
          {"D", "4|4|D|1100|$^$^$nd"}});
    for (int i = 0; i < 4; ++i)
        doc.ListViewSounds.Items(i).Caption = QString(QChar(u'a' + i));
    // Selection and focus are put on different rows, C and D, to show that both travel with their
    // own point.
    state.ListView1.Items(2).Selected = true;
    state.ListView1.setItemFocused(3);

    ASSERT_TRUE(ListViewExchange(state, 2, 3));
    EXPECT_EQ(Names(), QStringList({"A", "B", "D", "C"}));
    // The exchange rewrites the type of rows it does not move as well: A goes from 105 to 0 and B
    // from 1002 to 2. Of the exchanged rows, D becomes 0 and C becomes 2 because it is now last,
    // whatever their old values 1100 and 7 were.
    EXPECT_EQ(Lines(), QStringList({"1|1|A|0|", "2|2|B|2|", "4|4|D|0|", "3|3|C|2|"}));
    EXPECT_EQ(Notes(), QStringList({"na", "nb", "nd", "nc"}));
    EXPECT_EQ(doc.ListViewSounds.Captions(), QStringList({"a", "b", "d", "c"}));
    EXPECT_EQ(doc.ListView2.Items(2).ImageIndex, 0);
    EXPECT_EQ(doc.ListView2.Items(3).ImageIndex, 2) << "the last row is the destination";
    EXPECT_FALSE(state.ListView1.Items(2).Selected);
    EXPECT_TRUE(state.ListView1.Items(3).Selected);
    ExpectAligned();
    EXPECT_EQ(state.ListView1.ItemFocused(), 2) << "the focus goes with its point";
    EXPECT_EQ(doc.ListView1.Tag, 2);

    // B kept its 2 while it stood untouched in row 1; being moved to row 0 turns it into 0.
    ASSERT_TRUE(ListViewExchange(state, 0, 1));
    EXPECT_EQ(Lines(), QStringList({"2|2|B|0|", "1|1|A|0|", "4|4|D|0|", "3|3|C|2|"}))
        << "a row that is not the last becomes a waypoint";
    EXPECT_EQ(state.ListView1.ItemFocused(), 2) << "focus elsewhere stays";

    // Row 4 lies just beyond the four rows, and exchanging a row with itself is refused as well.
    EXPECT_FALSE(ListViewExchange(state, 3, 4));
    EXPECT_FALSE(ListViewExchange(state, 1, 1));
}

TEST_F(Rows, RenamingKeepsCoordinatesAndType)
{
    Fill({{"A", "1|1|A|0|"}, {"B", "-22|33|B>0123|1105|"}});
    // With 1 as the last argument the row's place is put before the name, so row 1 gives "2
    // Harbour"; with 0 the name is used as given. The old ">0123" behind the name disappears, but
    // the coordinates and the type 1105 stay.
    EXPECT_EQ(NaamWijzigen(state, 1, "Harbour", 1), "2 Harbour");
    EXPECT_EQ(Names(), QStringList({"A", "2 Harbour"}));
    EXPECT_EQ(Lines()[1], "-22|33|2 Harbour|1105|");
    EXPECT_EQ(NaamWijzigen(state, 0, "Start", 0), "Start");
    EXPECT_EQ(Lines()[0], "1|1|Start|0|");
    EXPECT_EQ(state.ListView1.Captions(), QStringList({"A", "B"})) << "the visible list is the caller's";

    state.Label10.Caption = "+31 20 555";
    NaamWijzigen(state, 0, "Home", 0);
    EXPECT_EQ(Lines()[0], "1|1|Home|0|") << "a route has no telephone numbers";
}

TEST_F(Rows, RenamingAPoiPutsThePhoneLabelsNumberBehindTheName)
{
    state.SetDocumentEnding(doc, ".vxp");
    Fill({{"Harbour", "489|523|Harbour|0|"}});
    // The leading plus of the label is dropped when the number is stored, so "+31 20 555" becomes
    // ">31 20 555" in the line. The names list gets the name without it.
    state.Label10.Caption = "+31 20 555";
    EXPECT_EQ(NaamWijzigen(state, 0, "Harbour Inn", 0), "Harbour Inn");
    EXPECT_EQ(Lines()[0], "489|523|Harbour Inn>31 20 555|0|");
    EXPECT_EQ(Names()[0], "Harbour Inn");
    // A blank label removes the stored number together with its ">" sign.
    state.Label10.Caption = " ";
    NaamWijzigen(state, 0, "Harbour", 0);
    EXPECT_EQ(Lines()[0], "489|523|Harbour|0|");
}

TEST_F(Rows, AFieldSeparatorInANewNameBecomesAnUnderscore)
{
    Fill({{"A", "100|200|A|2|"}});
    // A separator left in the name would shift the fields behind it, and the type would be read
    // from the wrong place. The check on the type below shows that it is still the fourth field.
    EXPECT_EQ(NaamWijzigen(state, 0, "Fish|Chips|", 1), "1 Fish_Chips_");
    EXPECT_EQ(Lines()[0], "100|200|1 Fish_Chips_|2|");
    EXPECT_EQ(GetWPTypeFromWP(Lines()[0]), 2);
    EXPECT_EQ(NaamWijzigen(state, 5, "Beyond", 0), "Beyond") << "no such row: nothing changes";
    EXPECT_EQ(Names(), QStringList{"1 Fish_Chips_"});
}

// One document before and after numbering. The mode goes into AutoNumbering.Tag and forced is
// passed on to DoAutoNumbering. Names and lines are paired by index, so the lists of a case need
// equal lengths.
struct NumberingCase
{
    const char *ext;
    int mode;
    bool forced;
    QStringList names, lines;           // before
    QStringList namesAfter, linesAfter; // after
};

// Deriving from Rows gives the table-driven test the same open document and helpers.
class Numbering : public Rows, public ::testing::WithParamInterface<NumberingCase>
{
};

TEST_P(Numbering, PrefixesFollowTheMode)
{
    const NumberingCase &c = GetParam();
    // SetUp opened the document as a route; the ending is replaced before numbering because routes
    // and POI lists follow different rules.
    state.SetDocumentEnding(doc, c.ext);
    for (int i = 0; i < c.names.size(); ++i)
        ASSERT_TRUE(AddThisItem(state, -1, c.names[i], c.lines[i], false));
    state.AutoNumbering.Tag = c.mode;

    DoAutoNumbering(state, services, c.forced, true);
    EXPECT_EQ(Names(), c.namesAfter);
    EXPECT_EQ(Lines(), c.linesAfter);
    // Both the state's change mark and the one kept for tab 1 must follow from whether a name
    // really changed, so a run without effect leaves the document unmarked.
    const bool changed = Names() != c.names;
    EXPECT_EQ(state.DataGewijzigd, changed ? 1 : 0);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, changed ? 1 : 0);
}

// A leading number counts as a prefix when it equals the row's place. "3 Via" in the third row is
// therefore kept in mode 1 and stripped to "Via", whereas "7 Eleven" in the third row becomes "3 7
// Eleven".
INSTANTIATE_TEST_SUITE_P(
    Rows, Numbering,
    ::testing::Values(
        // Mode 1 numbers a route; names already numbered stay as they are.
        NumberingCase{".itn",
                      1,
                      false,
                      {"Start", "Home", "3 Via"},
                      {"1|1|Start|0|", "2|2|Home>12|2|", "3|3|3 Via|2|"},
                      {"1 Start", "2 Home", "3 Via"},
                      {"1|1|1 Start|0|", "2|2|2 Home>12|2|", "3|3|3 Via|2|"}},
        // Stripping brings names the system numbered back.
        NumberingCase{".itn",
                      0,
                      true,
                      {"1 Start", "2 Home", "3 Via"},
                      {"1|1|1 Start|0|", "2|2|2 Home>12|2|", "3|3|3 Via|2|"},
                      {"Start", "Home", "Via"},
                      {"1|1|Start|0|", "2|2|Home>12|2|", "3|3|Via|2|"}},
        // Unforced mode 0 leaves everything.
        NumberingCase{".itn", 0, false, {"1 Start"}, {"1|1|1 Start|0|"}, {"1 Start"}, {"1|1|1 Start|0|"}},
        // A name that is only its prefix becomes the default point name.
        NumberingCase{".itn",
                      0,
                      true,
                      {"A", "B", "3 "},
                      {"1|1|A|0|", "2|2|B|0|", "3|3|3 >55|2|"},
                      {"A", "B", "WayPoint"},
                      {"1|1|A|0|", "2|2|B|0|", "3|3|WayPoint>55|2|"}},
        // A name with a number of its own keeps it.
        NumberingCase{".itn",
                      1,
                      false,
                      {"A", "B", "7 Eleven"},
                      {"1|1|A|0|", "2|2|B|0|", "3|3|7 Eleven|2|"},
                      {"1 A", "2 B", "3 7 Eleven"},
                      {"1|1|1 A|0|", "2|2|2 B|0|", "3|3|3 7 Eleven|2|"}},
        // The name field is changed, never a coordinate that reads like the name.
        NumberingCase{".itn", 2, false, {"523"}, {"489|523|523|2|"}, {"1 523"}, {"489|523|1 523|2|"}},
        // Mode 1 leaves POI lists alone, mode 2 numbers them; forced mode 1 strips them.
        NumberingCase{".vxp", 1, false, {"Shop"}, {"1|1|Shop>0123|0|"}, {"Shop"}, {"1|1|Shop>0123|0|"}},
        NumberingCase{".vxp", 2, false, {"Shop"}, {"1|1|Shop>0123|0|"}, {"1 Shop"}, {"1|1|1 Shop>0123|0|"}},
        NumberingCase{".vxp", 1, true, {"1 Shop"}, {"1|1|1 Shop>0123|0|"}, {"Shop"}, {"1|1|Shop>0123|0|"}}));

TEST_F(Rows, NumberingTwiceChangesNothingAndShowsTheTabAgain)
{
    Fill({{"Start", "1|1|Start|0|"}, {"Home", "2|2|Home|2|"}});
    state.AutoNumbering.Tag = 1;
    DoAutoNumbering(state, services, false, false);
    EXPECT_EQ(Names(), QStringList({"1 Start", "2 Home"}));
    EXPECT_EQ(services.MainWindow->calls, QStringList{"ActivateTab(1)"});

    // Cleared so that a mark set by the second run would show; the first run has changed names.
    state.DataGewijzigd = 0;
    DoAutoNumbering(state, services, false, true);
    EXPECT_EQ(Names(), QStringList({"1 Start", "2 Home"}));
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(services.MainWindow->calls.size(), 1) << "opening a file: no ActivateTab";
}

TEST_F(Rows, TheCallingOrderKeepsSinglePrefixesThroughAReorder)
{
    Fill({{"A", "1|1|A|0|"}, {"B", "2|2|B|0|"}, {"C", "3|3|C|2|"}});
    state.AutoNumbering.Tag = 1;
    DoAutoNumbering(state, services, true, true);

    // The mode is saved, the prefixes are stripped with a forced mode 0, the rows are moved, and
    // then the mode is restored and the rows are numbered again. Without stripping first, "3 C" in
    // the second row would no longer carry its own place number and would gain another prefix.
    const int mode = state.AutoNumbering.Tag;
    state.AutoNumbering.Tag = 0;
    DoAutoNumbering(state, services, true, true);
    ASSERT_TRUE(ListViewExchange(state, 1, 2));
    ASSERT_TRUE(RemoveThisItem(state, 0));
    state.AutoNumbering.Tag = mode;
    DoAutoNumbering(state, services, true, true);

    // A B C becomes A C B by the exchange and C B by the removal. C got type 0 when it left the
    // last row, and B got 2 when it arrived there.
    EXPECT_EQ(Names(), QStringList({"1 C", "2 B"}));
    EXPECT_EQ(Lines(), QStringList({"3|3|1 C|0|", "2|2|2 B|2|"}));
}

TEST_F(Rows, NumberingReachesEveryTabAndEndsOnTheActiveOne)
{
    TFormMaps second{2};
    TFormMaps stray{3};
    Fill({{"A", "1|1|A|0|"}});
    Open(second, ".itn"); // current now
    ASSERT_TRUE(AddThisItem(state, -1, "B", "2|2|B|0|", false));
    // The page says tab 4 but the form's tag is 3. Numbering has to skip such a page, so "S" keeps
    // its name below.
    state.PageControl1.Pages.append(TTabSheet{4, &stray}); // a sheet whose window is not its own
    stray.ListView2.Add().Caption = "S";
    state.PageControl1.ActivePageIndex = 1;

    state.AutoNumbering.Tag = 2;
    AutoNumberingToAll(state, services);
    EXPECT_EQ(doc.ListView2.Captions(), QStringList{"1 A"});
    EXPECT_EQ(second.ListView2.Captions(), QStringList{"1 B"});
    EXPECT_EQ(stray.ListView2.Captions(), QStringList{"S"});
    EXPECT_EQ(state.CurrentFormMaps, &second);
    // Tab 1 is numbered without being activated: the recorded activations name tab 2, the page
    // that was active at the start.
    EXPECT_EQ(services.MainWindow->calls, QStringList({"ShowHourglass(true)", "ActivateTab(2)",
                                                       "ActivateTab(2)", "ShowHourglass(false)"}));

    services.MainWindow->calls.clear();
    // With the page control hidden there is nothing to number, and not even the hourglass may be
    // shown.
    state.PageControl1.Visible = false;
    AutoNumberingToAll(state, services);
    EXPECT_TRUE(services.MainWindow->calls.isEmpty());
}

TEST_F(Rows, TheMainWindowReachesTheRowsThroughItsEditingService)
{
    // Installs the real editing service on the same state, so calls made through services act on
    // the fixture's document.
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    services.Editing->AddThisItem(-1, "A", "1|1|A|0|", true);
    EXPECT_EQ(Names(), QStringList{"A"});
    state.AutoNumbering.Tag = 1;
    services.Editing->DoAutoNumbering(false, true);
    EXPECT_EQ(Names(), QStringList{"1 A"});
    EXPECT_TRUE(services.Editing->IsFileOfPOI(".ov2"));
    services.Editing->RemoveThisItem(0);
    EXPECT_EQ(Names(), QStringList());
    EXPECT_TRUE(services.Editing->calls.isEmpty());
}

} // namespace
