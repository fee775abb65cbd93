#include "InputState.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Key and mouse events enter through the window system's door, as a user's
// would: QTest's window overloads.
class InputStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallInputStateFilter();
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
        // Forget what earlier tests left behind.
        for (auto query : {ESC_Onderbreken, ENTER_Pressed, CTRL_Pressed, ALT_Pressed, Mouse_Left_Clicked,
                           Mouse_Right_Clicked})
            query(nullptr);
    }
    QWindow *handle() { return window.windowHandle(); }

    QWidget window;
};

using Query = bool (*)(QWidget *);

TEST_F(InputStateTest, KeyPressedSinceTheLastQueryOrDownNow)
{
    const struct
    {
        Query query;
        Qt::Key key;
    } keys[] = {
        {ESC_Onderbreken, Qt::Key_Escape}, {ENTER_Pressed, Qt::Key_Return}, {ENTER_Pressed, Qt::Key_Enter},
        {CTRL_Pressed, Qt::Key_Control},   {ALT_Pressed, Qt::Key_Alt},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_FALSE(k.query(nullptr));
        QTest::keyClick(handle(), k.key);
        EXPECT_TRUE(k.query(&window)) << "pressed and released since the last query";
        EXPECT_FALSE(k.query(&window));
        QTest::keyPress(handle(), k.key);
        EXPECT_TRUE(k.query(nullptr));
        EXPECT_TRUE(k.query(nullptr)) << "still held down";
        QTest::keyRelease(handle(), k.key);
        EXPECT_FALSE(k.query(nullptr));
    }
}

// A message box closed by Escape goes on the key's press; the release goes to
// whichever window has the keyboard then, without a window manager none of the
// program's. The key must not count as held for ever after, or every later
// run that watches Escape would stop at once as interrupted by the user.
TEST_F(InputStateTest, AKeyWhoseReleaseWentToAnotherWindowIsNotHeldForEver)
{
    QWidget box;
    box.resize(100, 50);
    box.show();
    box.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &box);
    QTest::keyPress(box.windowHandle(), Qt::Key_Escape);
    box.hide(); // closed by the press; the release never reaches the program
    QApplication::processEvents();
    EXPECT_TRUE(ESC_Onderbreken(nullptr)) << "the press still counts once";
    EXPECT_FALSE(ESC_Onderbreken(nullptr)) << "but the key is not held";
}

TEST_F(InputStateTest, QueryForAWindowThatIsNotInFrontAnswersFalseButPumps)
{
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);

    QTest::keyPress(other.windowHandle(), Qt::Key_Escape);
    bool pumped = false;
    QTimer::singleShot(0, [&] { pumped = true; });
    EXPECT_FALSE(ESC_Onderbreken(&window)) << "Escape held down, but the window is not in front";
    EXPECT_TRUE(pumped);
    EXPECT_TRUE(ESC_Onderbreken(nullptr)) << "any window: still held down";
    QTest::keyRelease(other.windowHandle(), Qt::Key_Escape);
}

TEST_F(InputStateTest, ClickCountsOnceAndHoldingAloneIsNoClick)
{
    const struct
    {
        Query query;
        Qt::MouseButton button;
    } buttons[] = {{Mouse_Left_Clicked, Qt::LeftButton}, {Mouse_Right_Clicked, Qt::RightButton}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.button);
        QTest::mouseClick(handle(), b.button);
        EXPECT_TRUE(b.query(&window));
        EXPECT_FALSE(b.query(&window)) << "one click answers once";
        QTest::mousePress(handle(), b.button);
        EXPECT_TRUE(b.query(nullptr));
        EXPECT_FALSE(b.query(nullptr)) << "down now is not a click";
        QTest::mouseRelease(handle(), b.button);
    }
}

TEST_F(InputStateTest, MouseButtonIsDown)
{
    EXPECT_FALSE(MouseButtonIsDown(MouseButton::Left));
    QTest::mousePress(handle(), Qt::LeftButton);
    EXPECT_TRUE(MouseButtonIsDown(MouseButton::Left));
    EXPECT_FALSE(MouseButtonIsDown(MouseButton::Right));
    QTest::mouseRelease(handle(), Qt::LeftButton);
    EXPECT_FALSE(MouseButtonIsDown(MouseButton::Left));

    QTest::mousePress(handle(), Qt::MiddleButton);
    EXPECT_FALSE(MouseButtonIsDown(MouseButton::Middle)) << "the middle button always gives false";
    QTest::mouseRelease(handle(), Qt::MiddleButton);
}

} // namespace
