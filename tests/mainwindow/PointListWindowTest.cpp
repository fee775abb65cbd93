// The visible point list on screen, offscreen, driven by mouse and key events.
#include "PointListWindowFixture.h"

#include "Browser.h"
#include "Registry.h"
#include "Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The click only starts the selection timer, and what the page gets is the selection that stands
// when it fires. Row 0 is therefore never sent, only row 2.
TEST_F(PointListWindowTest, TwoSelectionsWithinTheDelaySendOneSelection)
{
    Click(0);
    Click(2);
    ASSERT_TRUE(SelectionPending()) << "the second click came within the delay";
    // A count above zero here would mean that the first click had already gone out by itself.
    EXPECT_EQ(page->Count("selectWP_"), 0);
    ASSERT_TRUE(SelectionSent());
    // Comparing the whole filtered list checks two things at once: one command was sent, and it
    // names row 2.
    EXPECT_EQ(page->actions.filter("selectWP_"), QStringList{"selectWP_2"});
    EXPECT_EQ(page->Count("waypointcenter_"), 0);
    // The document's own list must follow the window's list, including the loss of row 0.
    EXPECT_TRUE(doc.ListView2.Items(2).Selected);
    EXPECT_FALSE(doc.ListView2.Items(0).Selected);
}

TEST_F(PointListWindowTest, AltAlsoCentresTheMap)
{
    Click(1, Qt::AltModifier);
    ASSERT_TRUE(SelectionSent());
    EXPECT_EQ(page->actions.filter("selectWP_"), QStringList{"selectWP_1"});
    EXPECT_EQ(page->actions.filter("waypointcenter_"), QStringList{"waypointcenter_1"});
}

TEST_F(PointListWindowTest, DeselectingClosesThePopUpAtOnceAndEmptiesThePanels)
{
    Click(1);
    QCoreApplication::processEvents();
    auto *lat = window->findChild<QLabel *>("PanelLat");
    window->ShowControlState();
    // P1 was made with the second coordinate 5210000, which is the latitude with five decimals:
    // 52.10000.
    EXPECT_EQ(lat->text(), "52.10000");
    // Emptying the log makes entry 0 the first command that the deselection itself causes.
    page->actions.clear();
    // Ctrl on a selected row takes it out of the selection. The command is checked without waiting
    // for the timer, because the pop-up has to close at once.
    Click(1, Qt::ControlModifier);
    EXPECT_EQ(page->actions.value(0), "CloseInfoWindow");
    window->ShowControlState();
    EXPECT_TRUE(lat->text().isEmpty());
    EXPECT_EQ(state.ListView1.SelCount(), 0);
}

TEST_F(PointListWindowTest, ARangeReachesTheDocumentAndSendsNoSingleSelection)
{
    Click(0);
    Click(2, Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(doc.ListView2.Items(i).Selected) << i;
    EXPECT_EQ(state.List1Sel, -1);
    EXPECT_TRUE(doc.SpeedButton5.Enabled); // "Calculate selected"
    // The timer begun by the clicks is still to fire. With the log emptied first, the comparison
    // below covers what is sent from here on: a close, and no selectWP_ for any row of the range.
    page->actions.clear();
    ASSERT_TRUE(SelectionSent());
    EXPECT_EQ(page->actions, QStringList{"CloseInfoWindow"});
}

TEST_F(PointListWindowTest, TypingInTheListOpensTheSearchBox)
{
    List()->setFocus();
    // The key pressed in the list must not be lost: it becomes the first character of the search
    // text, and focus moves so that typing continues there.
    QTest::keyClick(List(), Qt::Key_H);
    auto *edit = window->findChild<QLineEdit *>("Edit1");
    EXPECT_EQ(edit->text(), "h");
    EXPECT_TRUE(window->SearchPanel->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(state.SearchPanel.Visible);
}

TEST_F(PointListWindowTest, TheSearchBoxFindsAsTheUserTypesAndEnterClosesIt)
{
    auto *button = window->findChild<QToolButton *>("SpeedButton23");
    button->setEnabled(true); // the housekeeping tick's rule: a tab is shown
    Click(0);
    button->click();
    auto *edit = window->findChild<QLineEdit *>("Edit1");
    EXPECT_TRUE(window->SearchPanel->isVisible());
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(state.ListView1.SelCount(), 0); // the empty search cleared it
    // The search ignores case, so "p2" finds "P2" in row 2.
    QTest::keyClicks(edit, "p2");
    EXPECT_EQ(state.ListView1.ItemIndex(), 2);
    // From the left, "2" begins no name; anywhere, it is found in "P2".
    auto *fromLeft = window->findChild<QToolButton *>("SpeedButton22");
    fromLeft->click();
    EXPECT_TRUE(state.SpeedButton22.Down);
    EXPECT_EQ(GetMyProfileString("Options", "SearchFromLeft", ""), "1");
    // Two presses empty the box of "p2" before the next search text is typed.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "2");
    EXPECT_EQ(state.ListView1.SelCount(), 0);
    // Switching the option off repeats the search with the text already in the box, so row 2 is
    // found without another key.
    fromLeft->click();
    EXPECT_EQ(state.ListView1.ItemIndex(), 2);
    // The program's state changes at once while the widget follows later, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return List()->topLevelItem(2)->isSelected(); }, kWaitMs));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(window->SearchPanel->isVisible());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(edit->text().isEmpty());
    // Closing with Enter empties the text but keeps the found row, unlike opening the box, which
    // clears the selection.
    EXPECT_EQ(state.ListView1.ItemIndex(), 2);
}

TEST_F(PointListWindowTest, ThePhoneFieldStoresTheFilteredNumberOnEnter)
{
    state.SetDocumentEnding(*state.CurrentFormMaps, ".ov2");
    Click(1);
    auto *phone = window->findChild<QToolButton *>("PhoneButton");
    phone->setEnabled(true);
    phone->click();
    auto *edit = window->findChild<QLineEdit *>("Edit2");
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    // The brackets and the dot are dropped as they are typed, while the plus, the space and the
    // digits stay: "+31 (20).5" becomes "+31 205".
    QTest::keyClicks(edit, "+31 (20).5");
    EXPECT_EQ(edit->text(), "+31 205");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    // The number is stored inside the name field, after a ">", so the coordinates and the flag of
    // the row stay as they were.
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "430001|5210000|P1>+31 205|0|");
    EXPECT_EQ(page->actions.filter("renamephone_"), QStringList{"renamephone_1_+31 205"});
    EXPECT_EQ(state.Label10.Caption, "++31 205");
}

TEST_F(PointListWindowTest, TheRightButtonOnTheCoordinatesSwitchesToDegreesMinutesAndSeconds)
{
    Click(1);
    auto *lat = window->findChild<QLabel *>("PanelLat");
    QTest::mouseClick(lat, Qt::RightButton);
    EXPECT_EQ(state.PanelLat.Tag, 1);
    EXPECT_TRUE(state.PanelLat.Caption.endsWith(" N"));
    EXPECT_EQ(GetMyProfileString("Options", "DisplayDMS", ""), "1");
    EXPECT_EQ(page->Count("CloseInfoWindow"), 1);
    // The longer text of degrees, minutes and seconds is shown at 7 points instead of 8. The
    // widget gets its font after the state has changed, so the test waits for it.
    EXPECT_TRUE(WaitUntil([&] { return lat->font().pointSize() == 7; }, kWaitMs));
    QTest::mouseClick(lat, Qt::RightButton);
    EXPECT_EQ(state.PanelLat.Tag, 0);
    EXPECT_TRUE(WaitUntil([&] { return lat->font().pointSize() == 8; }, kWaitMs));
}

} // namespace
