// The busy sign of the commands that wait: it shows only once a wait lasts its
// delay, keeps the other windows from the user, and its Cancel (the button or
// Escape) ends the waits of the commands.
#include "WaitSign.h"

#include "ProcessMessages.h"
#include "Settings.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets a fresh fixture and so its own sign. The delay is a stored setting that outlives
// the fixture, so TearDown overwrites it to keep one test's value from reaching the next.
class WaitSignTest : public ::testing::Test
{
protected:
    void TearDown() override { WriteMyProfileString("Options", "BusySignMs", ""); }
    WaitSign sign;
};

TEST_F(WaitSignTest, AShortWaitShowsNothing)
{
    // A minute's delay is far longer than the zero timer below needs, so the wait ends before the
    // sign is due.
    WriteMyProfileString("Options", "BusySignMs", "60000");
    const CommandWait command("Test");
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    EXPECT_TRUE(WaitUntil([&] { return done; }, -1));
    EXPECT_EQ(sign.window(), nullptr);
    EXPECT_FALSE(WaitSignShowing());
}

TEST_F(WaitSignTest, TheButtonAndEscapeCancelTheWaitingCommands)
{
    WriteMyProfileString("Options", "BusySignMs", "0");
    const struct
    {
        const char *name;
        std::function<void(WaitSignWindow &)> press;
    } ways[] = {
        {"button", [](WaitSignWindow &w) { QTest::mouseClick(w.Button1, Qt::LeftButton); }},
        {"Escape", [](WaitSignWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        {
            // The inner block sets the command's lifetime: its end destroys the command, and only
            // then is the sign expected to be gone.
            const CommandWait command("Test");
            WaitSignWindow *window = sign.window();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->windowModality(), Qt::ApplicationModal) << "the other windows wait";
            EXPECT_EQ(window->Button1->text(), "Cancel");
            // Queued before the wait starts, because WaitUntil does not return until the press has
            // been handled.
            QTimer::singleShot(0, window, [&way, window] { way.press(*window); });
            // The condition never holds, so a false result here comes from the Cancel.
            EXPECT_FALSE(WaitUntil([] { return false; }, -1)) << "the Cancel ended the wait";
            EXPECT_TRUE(command.Cancelled());
            EXPECT_FALSE(window->Button1->isEnabled()) << "pressed once";
        }
        EXPECT_FALSE(WaitSignShowing()) << "the sign goes when the command ends";
    }
}

} // namespace
