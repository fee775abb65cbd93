// The Optimise dialog offscreen: the refused OK, the modes it hands over,
// the start carried between the lists, the fast option with OpenStreetMap
// and the cancel ways.
#include "Optimizer.h"
#include "ui/FormOptimize.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The state, services and settings live as long as one test, so forms opened one after another
// within it share them, and a result left by one form is still there for the next.
class FormOptimizeTest : public ::testing::Test
{
protected:
    // The rows are added before FitLists and show, so the window opens with its lists filled. With
    // points = 3 they are named Point 0 to Point 2; with 0 the lists stay empty.
    std::unique_ptr<TFormOptimize> Open(int points)
    {
        auto form = std::make_unique<TFormOptimize>(state, services, settings);
        for (int i = 0; i < points; ++i)
            form->AddPoint(QStringLiteral("Point %1").arg(i), QIcon());
        form->FitLists();
        form->show();
        return form;
    }
    static void Select(QTreeWidget *list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
    // The count runs over the whole test, so a second refusal is expected as 2, not 1.
    int Beeps() const { return int(services.MainWindow->calls.count(QStringLiteral("Beep()"))); }

    FormVexaState state;
    Services services;
    TOptimizeSettings settings;
};

// Both refusals must beep, leave the window open and leave OptimizeMode at 0. The first comes from
// empty lists, the second from a round trip with a start row but no end row.
TEST_F(FormOptimizeTest, OkWithoutAChoiceSaysWhatIsMissing)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("no locations to reorder"), MsgBox::IdOk);
    auto form = Open(0);
    form->Button1->click();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(settings.OptimizeMode, 0);

    dialogs.expectMessage(QStringLiteral("Select the location to end with."), MsgBox::IdOk);
    auto trip = Open(3);
    trip->RadioButton2->click();
    Select(trip->ListView2, 1);
    trip->Button1->click();
    EXPECT_EQ(Beeps(), 2); // no end chosen
    EXPECT_TRUE(trip->isVisible());
    EXPECT_EQ(settings.OptimizeMode, 0);
}

// The first row is framed as current when the window opens: OK and Enter
// take it, and a row framed by the keyboard without a selection counts too.
TEST_F(FormOptimizeTest, TheFramedRowCountsAsChosen)
{
    auto form = Open(4);
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(settings.OptimizeMode, 1);
    EXPECT_EQ(settings.OptimizeStart, 0);

    // Put back to the defaults, so that the values checked below can only come from the second
    // window.
    settings = {};
    auto trip = Open(4);
    trip->RadioButton2->click();
    EXPECT_EQ(trip->ListView2->selectedItems().value(0), trip->ListView2->topLevelItem(0));
    QTreeWidget *end = trip->ListView3;
    // NoUpdate moves the current row to 2 without selecting it, which is the state the keyboard
    // can leave. The assertion after it makes sure that the accepted end really comes from the
    // frame and not from a selection.
    end->selectionModel()->setCurrentIndex(end->model()->index(2, 0), QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(end->selectedItems().isEmpty());
    trip->Button1->click();
    EXPECT_EQ(trip->result(), QDialog::Accepted);
    EXPECT_EQ(settings.OptimizeMode, 2);
    EXPECT_EQ(settings.OptimizeStart, 0);
    EXPECT_EQ(settings.OptimizeEnd, 2);
}

// Mode 1 is a start alone, with the end at -1. A round trip gives mode 2 when the end is another
// row, as with 1 and 3, and mode 3 when both lists have the same row, as with 2 and 2.
TEST_F(FormOptimizeTest, ModesHandedOver)
{
    struct Case
    {
        bool roundTrip;
        int start, end;
        int mode, expectedEnd;
    };
    for (const Case &c : {Case{false, 2, -1, 1, -1}, Case{true, 1, 3, 2, 3}, Case{true, 2, 2, 3, 2}}) {
        settings = {};
        auto form = Open(4);
        if (c.roundTrip) {
            form->RadioButton2->click();
            Select(form->ListView2, c.start);
            Select(form->ListView3, c.end);
        } else {
            Select(form->ListView1, c.start);
        }
        form->Button1->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(settings.OptimizeMode, c.mode);
        EXPECT_EQ(settings.OptimizeStart, c.start);
        EXPECT_EQ(settings.OptimizeEnd, c.expectedEnd);
    }
}

// Row 2 of the first list must turn up in ListView2, and row 3 chosen there must come back to
// ListView1. The end list takes no part in this and stays without a selection.
TEST_F(FormOptimizeTest, StartCarriesOverBetweenTheLists)
{
    auto form = Open(4);
    Select(form->ListView1, 2);
    form->RadioButton2->click();
    EXPECT_TRUE(form->GroupBox2->isVisible());
    EXPECT_FALSE(form->GroupBox1->isVisible());
    EXPECT_EQ(form->ListView2->currentItem(), form->ListView2->topLevelItem(2));
    Select(form->ListView2, 3);
    form->RadioButton1->click();
    EXPECT_EQ(form->ListView1->currentItem(), form->ListView1->topLevelItem(3));
    EXPECT_TRUE(form->ListView3->selectedItems().isEmpty());
}

// Where the box is shown, it starts from the stored value and OK stores what it was changed to.
// With UseOSM at 1 the stored "0" becomes "1" although the user sees no box, and FastOptimize
// follows the stored text in each case.
TEST_F(FormOptimizeTest, FastOption)
{
    struct Case
    {
        quint8 useOSM;
        const char *stored;
        bool check;
        bool shown;
        const char *after;
    };
    const Case cases[] = {
        {0, "1", false, true, "0"},
        {0, "0", true, true, "1"},
        {1, "0", false, false, "1"}, // OpenStreetMap: always fast, box hidden
    };
    for (const Case &c : cases) {
        state.UseOSM = c.useOSM;
        // Written before the window opens, because the box is expected to show the stored value
        // from the start.
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("OptimizeFast"), QLatin1String(c.stored));
        auto form = Open(2);
        EXPECT_EQ(form->CheckBox1->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(form->CheckBox1->isChecked(), QLatin1String(c.stored) == u"1");
            form->CheckBox1->setChecked(c.check);
        }
        Select(form->ListView1, 0);
        form->Button1->click();
        EXPECT_EQ(GetMyProfileString(QStringLiteral("Options"), QStringLiteral("OptimizeFast"), QString()),
                  QLatin1String(c.after));
        EXPECT_EQ(settings.FastOptimize, QLatin1String(c.after) == u"1" ? 1 : 0);
    }
}

TEST_F(FormOptimizeTest, EscapeAndCloseGiveModeZero)
{
    for (bool escape : {true, false}) {
        auto form = Open(3);
        Select(form->ListView1, 1);
        // Set after opening, so the 0 expected below has to be written by the cancel itself and
        // cannot be a leftover of the opening.
        settings.OptimizeMode = 1;
        if (escape)
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            form->close();
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_EQ(settings.OptimizeMode, 0);
    }
}

} // namespace
