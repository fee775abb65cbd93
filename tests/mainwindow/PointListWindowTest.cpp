// The visible point list on screen, offscreen, driven by mouse and key events.
#include "PointListWindowFixture.h"

#include "Browser.h"

#include <QLabel>
#include <QLineEdit>

// The engine reads its settings before the application object exists.
void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}

namespace {

TEST_F(PointListWindowTest, TwoSelectionsWithinTheDelaySendOneSelection)
{
    Click(0);
    QTest::qWait(100);
    Click(2);
    EXPECT_EQ(page->Count("selectWP_"), 0);
    QTest::qWait(800);
    EXPECT_EQ(page->actions.filter("selectWP_"), QStringList{"selectWP_2"});
    EXPECT_EQ(page->Count("waypointcenter_"), 0);
    EXPECT_TRUE(doc.ListView2.Items(2).Selected);
    EXPECT_FALSE(doc.ListView2.Items(0).Selected);

    // The page never echoed that selection: the next one is sent all the same.
    Click(0);
    QTest::qWait(800);
    EXPECT_EQ(page->actions.filter("selectWP_"), QStringList({"selectWP_2", "selectWP_0"}));
}

TEST_F(PointListWindowTest, AltAlsoCentresTheMap)
{
    Click(1, Qt::AltModifier);
    QTest::qWait(800);
    EXPECT_EQ(page->actions.filter("selectWP_"), QStringList{"selectWP_1"});
    EXPECT_EQ(page->actions.filter("waypointcenter_"), QStringList{"waypointcenter_1"});
}

TEST_F(PointListWindowTest, DeselectingClosesThePopUpAtOnceAndEmptiesThePanels)
{
    Click(1);
    QTest::qWait(50);
    auto *lat = window->findChild<QLabel *>("PanelLat");
    window->ShowControlState();
    EXPECT_EQ(lat->text(), "52.10000");
    page->actions.clear();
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
    page->actions.clear();
    QTest::qWait(800);
    EXPECT_EQ(page->actions, QStringList{"CloseInfoWindow"});
}

TEST_F(PointListWindowTest, TypingInTheListOpensTheSearchBox)
{
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_H);
    auto *edit = window->findChild<QLineEdit *>("Edit1");
    EXPECT_EQ(edit->text(), "h");
    EXPECT_TRUE(window->SearchPanel->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(state.SearchPanel.Visible);
}

} // namespace
