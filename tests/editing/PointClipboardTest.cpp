// The point clipboard on the document model: the block and its file, copy,
// cut and paste with the insert place chosen by the settings or the list
// question, and the shortcuts handed to text boxes.
#include "PointClipboard.h"

#include "FormLijstVraag.h"
#include "PointDocumentFixture.h"
#include "PointInsertion.h"

#include "UndoActions.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A copy leaves two things behind: a marker on the system clipboard and the block of point lines
// in a file. A paste needs both, then picks the insert place from the settings or the list
// question, takes its snapshot and adds the rows. The tests follow that path by the names, notes
// and types of the rows, the block file and the page calls. The settings written in SetUp are the
// common start, and a test changes just the ones it is about.
class PointClipboard : public PointDocument
{
protected:
    QTemporaryDir dataFolder;

    void SetUp() override
    {
        PointDocument::SetUp();
        ASSERT_TRUE(dataFolder.isValid());
        PadDocCaption = dataFolder.path() + u'/';
        // These are written after the base class has set up, so each test begins with the same
        // choices. PasteMode 0 inserts at the selection; tests that need the settings or the
        // question switch it to 1.
        Options({{"PasteMode", "0"},
                 {"AskList", "1"},
                 {"WhereToAdd", "2"},
                 {"AddAfterSelected", "1"},
                 {"WhereToAddNow", "2"},
                 {"AddAfterSelectedNow", "1"},
                 {"ReverseOrder", "1"}});
        // The clipboard is shared by the whole process, so a marker from an earlier test would
        // still be there.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        PointDocument::TearDown();
        PadDocCaption.clear();
    }

    // Points with the given names and types; the note of each is "n" and
    // its name.
    void Fill(const QStringList &names, const QList<int> &types)
    {
        // Rows are added to those already present, and types needs an entry for each name. A test
        // that fills the list several times has to clear it first.
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(AddThisItem(
                state, -1, names[i],
                MakePointLine(QString::number(100 + i), QString::number(200 + i), names[i], types[i]) +
                    QString::fromUtf16(kNoteSeparator) + u'n' + names[i],
                false));
        }
        Select({});
    }
    QString Names() const { return state.ListView1.Captions().join(','); }
    QString Notes() const { return doc.ListViewNotes.Captions().join(','); }
    // A missing or unreadable file gives an empty string, so it fails a comparison with expected
    // contents without a separate check.
    QString BlockFile() const
    {
        QFile file(ClipboardFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void Number(int mode)
    {
        // The mode has to be set before the numbering runs, since it decides how names are
        // numbered. The last step brings the new names into the visible list that Names reads.
        state.AutoNumbering.Tag = mode;
        services.Editing->DoAutoNumbering(true, true);
        ShowDocumentNames(state, doc);
    }
};

// --- The block ---------------------------------------------------------------

TEST_F(PointClipboard, TheNumberPrefixIsRemovedByNumberingModeAndDocumentKind)
{
    // Mode 1 cuts the name up to its first blank in .itn and .vxp but leaves .ov2 and .GPI whole,
    // and the ending's case makes no difference. Mode 2 cuts the number in .ov2 too, so "3 Mill"
    // becomes "Mill".
    const struct
    {
        int mode;
        const char *ext, *line, *expected;
    } cases[] = {
        {0, ".itn", "1|2|2 Home|0|", "1|2|2 Home|0|"},
        {1, ".itn", "1|2|2 Home|0|", "1|2|Home|0|"},
        {2, ".itn", "1|2|2 Home|0|", "1|2|Home|0|"},
        {1, ".vxp", "1|2|Grand Hotel|0|", "1|2|Hotel|0|"}, // the first word goes, number or not
        {1, ".ov2", "1|2|Grand Hotel|0|", "1|2|Grand Hotel|0|"},
        {1, ".GPI", "1|2|Grand Hotel|0|", "1|2|Grand Hotel|0|"},
        {2, ".ov2", "1|2|3 Mill|0|", "1|2|Mill|0|"},
        {1, ".itn", "1|2|Home|0|", "1|2|Home|0|"},     // no blank: whole
        {1, ".itn", "1|2|Home|0 x|", "1|2|Home|0 x|"}, // a blank past the name does not count
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LineForPointBlock(c.line, c.mode, c.ext), c.expected);
    }
}

TEST_F(PointClipboard, ABlockIsReadUpToItsFirstLineThatIsNoPointLine)
{
    // Writing a block does not check the lines, so the broken one is written like the others; the
    // check happens on reading.
    const QString block =
        MakePointBlock({"1|2|A|0|$^$^$note a", "3|4|B>+31 20|2|$^$^$", "broken|line", "5|6|C|0|$^$^$"});
    EXPECT_TRUE(block.startsWith("****KRUX-WayPoint****\r\n1|2|A|0|$^$^$note a\r\n"));
    EXPECT_TRUE(block.endsWith("5|6|C|0|$^$^$\r\n"));
    QStringList entries;
    // Reading stops at the broken third line, so the good fourth line is lost as well. The call
    // still succeeds, with the two points before it.
    ASSERT_TRUE(ReadPointBlock(block, &entries));
    // An entry is the line followed by a separator and the point's name, and that name still
    // includes the phone number.
    EXPECT_EQ(entries, QStringList({"1|2|A|0|$^$^$note a*^*^*A", "3|4|B>+31 20|2|$^$^$*^*^*B>+31 20"}));

    // The first line must match exactly: one star too few or a bare line feed is refused, as is an
    // empty text. A refusal also empties the list that still held two entries.
    for (const QString &foreign : {QString("****KRUX-WayPoint***\r\n1|2|A|0|\r\n"),
                                   QString("****KRUX-WayPoint****\n1|2|A|0|\n"), QString()}) {
        SCOPED_TRACE(foreign.toStdString());
        EXPECT_FALSE(ReadPointBlock(foreign, &entries));
        EXPECT_TRUE(entries.isEmpty());
    }
}

TEST_F(PointClipboard, CopyPutsTheMarkerOnTheClipboardAndTheBlockInAPrivateFile)
{
    Fill({"Zürich", "Café", "Ośrodek>+48 12"}, {0, 1105, 2});
    // A line break in a note is stored as a tag, so each point keeps to one line of the block.
    doc.ListViewNotes.Items(1).Caption = "first<br>second";
    QGuiApplication::clipboard()->setText("something else");
    Select({1, 2});
    ASSERT_TRUE(CopyPoints(state, services));

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The text has 12 characters; the length of 13 takes in the terminating zero byte, which is
    // part of the marker.
    EXPECT_EQ(data->data("application/x-vexa"), QByteArray("Vexa Content", 13));
    // The copy replaces the text set above and offers none of its own, so a text box has nothing
    // to paste from it.
    EXPECT_FALSE(data->hasText());
    EXPECT_TRUE(ClipboardHoldsPoints(state));
    EXPECT_EQ(BlockFile(), "****KRUX-WayPoint****\r\n101|201|Café|1105|$^$^$first<br>second\r\n"
                           "102|202|Ośrodek>+48 12|2|$^$^$nOśrodek>+48 12\r\n");
    // The union of all group and other rights. None of them may be set on the file, which leaves
    // access to the owner alone.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(ClipboardFilePath()) & others);
    EXPECT_TRUE(editing->snapshots.isEmpty());

    // Without a selection nothing changes.
    Select({});
    // A copy without a selection fails before it writes, so the block of the previous copy can
    // still be pasted.
    EXPECT_FALSE(CopyPoints(state, services));
    EXPECT_TRUE(BlockFile().contains("Café"));
}

// --- Paste ---------------------------------------------------------------------

TEST_F(PointClipboard, NumberedPointsCopiedUnderModeOneArriveWithoutNumbersAndAreRenumberedAtTheTop)
{
    Fill({"Start", "Home", "Work", "End"}, {0, 0, 0, 2});
    Number(1);
    ASSERT_EQ(Names(), "1 Start,2 Home,3 Work,4 End");
    Select({1, 2});
    ASSERT_TRUE(CopyPoints(state, services));
    // The row is shown as "2 Home", but the block holds "Home". Otherwise the paste would number
    // it a second time.
    EXPECT_TRUE(BlockFile().contains("|Home|0|$^$^$nHome\r\n"));

    // With AskList at 0 the place comes from WhereToAdd, where 1 puts the points at the top.
    Options({{"PasteMode", "1"}, {"AskList", "0"}, {"WhereToAdd", "1"}});
    ASSERT_TRUE(PastePoints(state, services));
    EXPECT_EQ(Names(), "1 Home,2 Work,3 Start,4 Home,5 Work,6 End");
    EXPECT_EQ(Notes(), "nHome,nWork,nStart,nHome,nWork,nEnd");
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    // Two pasted points make one undo step.
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_ADD});
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(page->calls.filter("RepaintMap(").size(), 1);
    EXPECT_TRUE(page->calls.filter("RepaintMap(").first().endsWith(", 3, -1)"));
    // The timer's Tag carries the first pasted row, here 0, to the code that sets the focus later.
    EXPECT_EQ(services.MainWindow->TimerTag("TimerFocusAfterPaste"), 0);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerFocusAfterPaste"));
}

TEST_F(PointClipboard, PasteModeZeroInsertsBeforeTheFirstSelectedRow)
{
    Fill({"A", "B", "C"}, {0, 0, 2});
    Select({2});
    ASSERT_TRUE(CopyPoints(state, services));
    // The first of the selected rows decides: C goes in before row 1, and row 2 has no influence.
    // The selected rows themselves are kept.
    Select({1, 2});
    ASSERT_TRUE(PastePoints(state, services));
    EXPECT_EQ(Names(), "A,C,B,C");
    EXPECT_EQ(TypeOf(1), 2); // pasted lines keep their types
    EXPECT_EQ(services.MainWindow->TimerTag("TimerFocusAfterPaste"), 1);
}

TEST_F(PointClipboard, PastingIntoAPoiListDropsThePhoneFromTheShownNameOnly)
{
    SetKind(".vxp");
    Fill({"Hotel>+31 20 555"}, {0});
    Select({0});
    ASSERT_TRUE(CopyPoints(state, services));
    ASSERT_TRUE(PastePoints(state, services));
    EXPECT_EQ(state.ListView1.Items(0).Caption, "Hotel");
    EXPECT_EQ(doc.ListView2.Items(0).Caption, "Hotel");
    // The pasted point stands at row 0, above the one it was copied from. Its full line still has
    // the phone number, so nothing is lost by shortening the shown name.
    EXPECT_EQ(doc.ListView1.Items(0).Caption, "100|200|Hotel>+31 20 555|0|");
}

TEST_F(PointClipboard, TheNewLastPointOfAPasteBecomesADestination)
{
    const struct
    {
        // The copied point lands at row 2, the new end of the list. Types 0, 1 and 1100 become 2,
        // types 5 and 1106 become 7, and 2 and 4 stay as they are.
        int pasted, type;
    } cases[] = {{0, 2}, {1, 2}, {1100, 2}, {5, 7}, {1106, 7}, {2, 2}, {4, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        Clear();
        Fill({"A", "B"}, {0, c.pasted});
        Select({1});
        ASSERT_TRUE(CopyPoints(state, services));
        // WhereToAdd is still 2 from SetUp, which appends here. A paste in front of the last row
        // would leave that row as the end.
        WriteMyProfileString("Options", "PasteMode", "1");
        ASSERT_TRUE(PastePoints(state, services));
        EXPECT_EQ(TypeOf(2), c.type);
        // Type 7 shares the picture of type 2, while type 4 has its own.
        EXPECT_EQ(state.ListView1.Items(2).ImageIndex, c.type == 4 ? 4 : 2);
    }
}

TEST_F(PointClipboard, AOnePointPasteNeverAsksTheListQuestion)
{
    Fill({"A", "B"}, {0, 2});
    Select({1});
    ASSERT_TRUE(CopyPoints(state, services));
    WriteMyProfileString("Options", "PasteMode", "1");
    // AskList is still 1, so it is the single point that keeps the question away, and WhereToAdd 1
    // then puts it at the top.
    WriteMyProfileString("Options", "WhereToAdd", "1");
    ScriptedDialogs dialogs; // any question fails the test
    ASSERT_TRUE(PastePoints(state, services));
    EXPECT_EQ(Names(), "B,A,B");
}

TEST_F(PointClipboard, TheListQuestionPlacesAPasteAndItsCancelLeavesOnlyTheSnapshot)
{
    Fill({"A", "B", "C"}, {0, 0, 2});
    Select({0, 1});
    ASSERT_TRUE(CopyPoints(state, services));
    WriteMyProfileString("Options", "PasteMode", "1");
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormLijstVraag", [&](QObject *dialog) {
            // The Tag has to be set before the window opens, because the window is shown while the
            // paste waits for its answer.
            EXPECT_EQ(state.LijstImporteren.Tag, 10);
            static_cast<TFormLijstVraag *>(dialog)->Button2->click();
            return 0;
        });
        EXPECT_FALSE(PastePoints(state, services));
    }
    EXPECT_EQ(Names(), "A,B,C");
    // The snapshot is taken before the question, so it remains after Cancel, though no row changed
    // and the page heard nothing.
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_ADD});
    EXPECT_TRUE(page->sent.isEmpty());
    EXPECT_TRUE(page->calls.filter("RepaintMap(").isEmpty());

    Select({0});
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormLijstVraag", [](QObject *dialog) {
            auto *d = static_cast<TFormLijstVraag *>(dialog);
            // The two choices together put the block behind the selected row: with row 0 selected,
            // A and B go in after the first A.
            d->RadioButton6->click();
            d->RadioButton8->click();
            d->Button1->click();
            return 1;
        });
        ASSERT_TRUE(PastePoints(state, services));
    }
    EXPECT_EQ(Names(), "A,A,B,B,C");
    EXPECT_EQ(GetMyProfileInt("Options", "WhereToAdd", 0), 2); // the Preferences' value stays
}

TEST_F(PointClipboard, ASecondPasteDoesNotBringBackTheFirstBlock)
{
    Fill({"A", "B"}, {0, 2});
    Select({0});
    ASSERT_TRUE(CopyPoints(state, services));
    WriteMyProfileString("Options", "PasteMode", "1");
    ASSERT_TRUE(PastePoints(state, services));
    // The list is now A, B, A, and the second copy takes B. If the first block were still held,
    // the paste would add another A before it.
    Select({1});
    ASSERT_TRUE(CopyPoints(state, services));
    ASSERT_TRUE(PastePoints(state, services));
    EXPECT_EQ(Names(), "A,B,A,B");
    // The list of read entries holds the latest block alone, here one point.
    EXPECT_EQ(state.ListBox4.size(), 1);
}

TEST_F(PointClipboard, AForeignOrMissingBlockPastesNothingAndTakesNoSnapshot)
{
    Fill({"A", "B"}, {0, 2});
    // The marker without a block file.
    auto *data = new QMimeData;
    data->setData("application/x-vexa", QByteArray("Vexa Content", 13));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(PastePoints(state, services));
    // A header without any point, a wrong header before a good line, and bytes that are not valid
    // UTF-8. The marker stays on the clipboard throughout, so it is the file that is refused.
    for (const QByteArray &file : {QByteArray("****KRUX-WayPoint****"), QByteArray("KRUX\r\n1|2|X|0|\r\n"),
                                   QByteArray("\xff\xfe garbage")}) {
        QFile out(ClipboardFilePath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        EXPECT_FALSE(PastePoints(state, services));
    }
    // Text on the clipboard is no block.
    QGuiApplication::clipboard()->setText("****KRUX-WayPoint****\r\n1|2|X|0|\r\n");
    EXPECT_FALSE(PastePoints(state, services));
    EXPECT_EQ(Names(), "A,B");
    EXPECT_TRUE(editing->snapshots.isEmpty());
}

// --- Cut ---------------------------------------------------------------------

TEST_F(PointClipboard, CuttingTheLastOfThreePointsMakesTheNewLastADestinationWithoutSwaps)
{
    state.ConfirmDelete = 1; // cut never asks
    Fill({"A", "B", "C"}, {0, 1100, 2});
    Select({2});
    // No answer is scripted, so a question from the cut would fail the test even with
    // ConfirmDelete at 1.
    ScriptedDialogs dialogs;
    ASSERT_TRUE(CutPoints(state, services));
    EXPECT_EQ(Names(), "A,B");
    // B was a point of type 1100. Once C is gone it is the last row and becomes type 2, with the
    // picture to match.
    EXPECT_EQ(TypeOf(1), 2);
    EXPECT_EQ(state.ListView1.Items(1).ImageIndex, 2);
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_DELETE});
    // A single cut row is taken off the map by its own command with the row number, 2, instead of
    // a full repaint.
    EXPECT_EQ(page->Actions(), QStringList{"delete_2"});
    EXPECT_TRUE(BlockFile().contains("102|202|C|2|$^$^$nC"));

    // Pasted back, the point returns with its note.
    ASSERT_TRUE(PastePoints(state, services));
    // The point comes back at the top and not at its former place, and its note comes with it.
    EXPECT_EQ(Notes(), "nC,nA,nB");
}

TEST_F(PointClipboard, CuttingSeveralRowsRepaints)
{
    Fill({"A", "B", "C", "D"}, {0, 0, 0, 2});
    Select({0, 2});
    ASSERT_TRUE(CutPoints(state, services));
    EXPECT_EQ(Names(), "B,D");
    // With more than one row the map is redrawn once, and no delete command is sent for the
    // separate rows.
    EXPECT_TRUE(page->Actions().isEmpty());
    EXPECT_EQ(page->calls.filter("RepaintMap(").size(), 1);
    Select({});
    EXPECT_FALSE(CutPoints(state, services));
}

// --- Shortcuts ---------------------------------------------------------------

TEST_F(PointClipboard, TextBoxesTakeTheClipboardShortcutsWhileTheyEdit)
{
    auto window = std::make_unique<NamedItemsWindow>();
    const QStringList names{"M_Waypoint_Undo", "M_Waypoint_Redo", "M_Waypoint_Cut", "M_Waypoint_Copy",
                            "M_Waypoint_Paste"};
    const QStringList keys{"Ctrl+Z", "Ctrl+Y", "Ctrl+X", "Ctrl+C", "Ctrl+V"};
    QList<QAction *> items;
    for (int i = 0; i < names.size(); ++i) {
        // The actions belong to the window's owner object, so the pointers kept in items stay
        // valid for as long as that window exists.
        auto *item = new QAction(&window->owner);
        // The service looks the menu items up by object name, so the names must be set before the
        // mode is switched.
        item->setObjectName(names[i]);
        item->setShortcut(QKeySequence(keys[i]));
        items.append(item);
    }
    // The window is moved away here, so everything that needs it through this pointer has to be
    // done before.
    services.MainWindow.replace(std::move(window));
    // A main window shortcut would take the key before a focused text box sees it, so the
    // shortcuts are emptied while text is being edited.
    services.Editing->SetClipBoardMode(1);
    EXPECT_EQ(state.ClipBoardMode, 1);
    for (QAction *item : items)
        EXPECT_TRUE(item->shortcut().isEmpty()) << item->objectName().toStdString();
    // Going back to 0 must restore each item's own key, although the items themselves no longer
    // hold it.
    services.Editing->SetClipBoardMode(0);
    EXPECT_EQ(state.ClipBoardMode, 0);
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->shortcut().toString(), keys[i]);
}

} // namespace
