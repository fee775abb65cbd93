#include "Dialogs.h"
#include "FakePollingTimers.h"
#include "ProcessMessages.h"
#include "ProgramEnd.h"
#include "ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
    EXPECT_TRUE(WaitUntil([&] { return done; }, 30000));

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitUntil([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 50);
}

// --- Commands that wait

// A sign that records what the commands asked of it.
struct RecordingSign : WaitSignView
{
    RecordingSign() { RegisterWaitSign(this); }
    ~RecordingSign() override { RegisterWaitSign(nullptr); }
    void ShowWaitSign() override { log << "show", showing = true; }
    void HideWaitSign() override { log << "hide", showing = false; }
    bool WaitSignShowing() const override { return showing; }
    QStringList log;
    bool showing = false;
};

TEST(CommandWait, TheSameCommandIsRefusedInsideItselfAndOneSignServesThemAll)
{
    RecordingSign sign;
    {
        CommandWait outer("M_File_New");
        EXPECT_FALSE(outer.Refused());
        EXPECT_TRUE(sign.showing);
        CommandWait again("M_File_New");
        EXPECT_TRUE(again.Refused()) << "started again while it waits";
        CommandWait other("M_Extra_Routes");
        EXPECT_FALSE(other.Refused()) << "another command may use it";
    }
    EXPECT_EQ(sign.log, QStringList({"show", "hide"}));
    CommandWait later("M_File_New");
    EXPECT_FALSE(later.Refused()) << "once it ended it may start again";
}

TEST(CommandWait, CancelEndsTheRunningWaitsAndTheCommandGivesUp)
{
    CommandWait command("M_File_New");
    EXPECT_FALSE(command.Cancelled());
    // The user presses Cancel while the command waits for something that
    // never comes.
    QTimer::singleShot(0, [] { CancelCommandWaits(); });
    EXPECT_FALSE(WaitUntil([] { return false; }, -1)) << "the wait ended";
    EXPECT_TRUE(command.Cancelled());
    // What the command does to give up waits as usual.
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    EXPECT_TRUE(WaitUntil([&] { return done; }, -1));
    CommandWait next("M_File_Open");
    EXPECT_FALSE(next.Cancelled()) << "a command begun after the Cancel is not cancelled";
}

// --- A termination signal (the mark is never taken back: each case runs in a
// process of its own)

// Whether a wait for something that an event brings ran until that event came.
bool WaitedForTheEvent()
{
    bool came = false;
    QTimer::singleShot(0, [&] { came = true; });
    return WaitUntil([&] { return came; }, 600000);
}

// A termination that came before a wait began ends it at once, and so the
// command that waits gives up; in the program's close after the signal a
// wait runs, and a second signal ends it.
void WaitsAfterATermination()
{
    platform::NoteProgramEnd();
    const bool before = WaitedForTheEvent();
    const CommandWait command("M_File_New");
    const bool cancelled = command.Cancelled();
    const bool loopsStop = WaitsEndForProgramEnd();

    BeginCloseAfterTermination();
    const bool inTheClose = WaitedForTheEvent();
    const bool loopsGoOn = !WaitsEndForProgramEnd();
    QTimer::singleShot(0, [] { platform::NoteProgramEnd(); });
    const bool secondEnds = !WaitUntil([] { return false; }, 600000);

    std::fprintf(stderr, "%s %s %s %s %s %s\n", before ? "waited" : "ended", cancelled ? "cancelled" : "going",
                 loopsStop ? "stop" : "run", inTheClose ? "closing" : "cut", loopsGoOn ? "on" : "off",
                 secondEnds ? "second" : "held");
    std::_Exit(0);
}

TEST(WaitInterruptionDeathTest, AWaitBegunAfterATerminationEndsAtOnceButInTheCloseOnlyASecondEndsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WaitsAfterATermination(), ::testing::ExitedWithCode(0),
                "^ended cancelled stop closing on second");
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
