#include "Dialogs.h"
#include "FakePollingTimers.h"
#include "ProcessMessages.h"
#include "ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class PauseTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ProcessMessagesPauseDepth(), 0); }
    FakePollingTimers timers;
};

TEST_F(PauseTest, InnerPauseDoesNotRestartTimersUnderAnOuterOne)
{
    PrepareProcessMessages(true);
    EXPECT_FALSE(timers.running);
    {
        ProcessMessagesPause inner;
        EXPECT_FALSE(timers.running);
    }
    EXPECT_FALSE(timers.running) << "inner wait ended while the outer one still pumps";
    PrepareProcessMessages(false);
    EXPECT_TRUE(timers.running);
    EXPECT_EQ(timers.pauses, 1);
    EXPECT_EQ(timers.resumes, 1);
}

TEST_F(PauseTest, UnbalancedEndIsHarmless)
{
    PrepareProcessMessages(false);
    EXPECT_TRUE(timers.running);
    EXPECT_EQ(timers.resumes, 0);
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
}

TEST_F(PauseTest, ErrorLeavingTheWaitEndsThePause)
{
    try {
        ProcessMessagesPause pause;
        throw std::runtime_error("download failed");
    } catch (const std::exception &) {
    }
    EXPECT_TRUE(timers.running);
}

TEST_F(PauseTest, MySleepPausesAndWaitsWithTheLoopRunning)
{
    bool fired = false;
    bool runningDuringSleep = true;
    QTimer::singleShot(5, [&] {
        fired = true;
        runningDuringSleep = timers.running;
    });
    QElapsedTimer clock;
    clock.start();
    MySleep(60);
    EXPECT_GT(clock.elapsed(), 60);
    EXPECT_TRUE(fired) << "events are handled during the sleep";
    EXPECT_FALSE(runningDuringSleep);
    EXPECT_TRUE(timers.running);
}

TEST(WaitUntil, EndsWhenDoneOrAtTheDeadline)
{
    bool done = false;
    QTimer::singleShot(20, [&] { done = true; });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 5000));

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitUntil([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 50);
}

TEST(DialogSeam, ScriptAnswersInOrder)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Save", MsgBox::IdYes).expectMessage("", MsgBox::IdOk);
    EXPECT_EQ(myMessageBox("Save changes?", MsgBox::YesNo | MsgBox::IconQuestion), MsgBox::IdYes);
    EXPECT_EQ(myMessageBox("Done", MsgBox::IconInformation), MsgBox::IdOk);
    EXPECT_EQ(dialogs.messagesShown().size(), 2);
}

} // namespace
