/*
 * Checks the busy window: how it asks a names page for a place name, how Cancel and a deadline end
 * that wait, and how it shows, hides and frees itself. The fixture registers a factory for a fake
 * page and a fake set of polling timers, which the window picks up in place of the real ones.
 * GetName writes a position to the page's fields and waits for the answer to appear there, while
 * callbacks let a test look or interfere in the middle of the wait. Several flags are global, so
 * setup resets them and teardown checks that no window is left active.
 */
#include "FormBusy.h"
#include "NamesPage.h"
#include "ProcessMessages.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The names page as the program sees it: fields written and read. Once a
// position arrives in "thisaction" it answers in "thiscontent" after a short
// while, unless it is told to stay silent.
struct FakeNamesPage : NamesPage
{
    // Belongs to the fixture, so a test can read what was written without reaching the page
    // itself.
    std::map<QString, QString> *fields;
    // Copied from the fixture when the page is made, so a test must change it before makeForm.
    QString answer; // empty: never answers
    // A pointer to the fixture's callback, read when the answer arrives; it can therefore still be
    // set after makeForm.
    std::function<void()> *onAnswer;

    bool mySetFieldValue(const QString &name, const QString &text) override
    {
        (*fields)[name] = text;
        // Only a position starts an answer. The timer's function captures the field map, the text
        // and the callback by themselves and not the page, so it still works if the page is gone
        // 30 ms later.
        if (name == "thisaction" && !answer.isEmpty())
            QTimer::singleShot(30, [f = fields, a = answer, cb = onAnswer] {
                (*f)["thiscontent"] = a;
                if (*cb)
                    (*cb)();
            });
        return true;
    }
    // An unknown field reads as empty, which is also how a field without an answer looks.
    QString myGetFieldValue(const QString &name) override { return (*fields)[name]; }
};

struct FakeTimers : PollingTimers
{
    bool running = true;
    void pausePolling() override { running = false; }
    void resumePolling() override { running = true; }
};

class FormBusyTest : public ::testing::Test
{
protected:
    // Factory and timers must be registered before a form is made. The Cancel flag is reset
    // because tests here turn it on.
    void SetUp() override
    {
        RegisterNamesPageFactory([this](QWidget *host) -> std::unique_ptr<NamesPage> {
            ++pagesMade;
            EXPECT_NE(host, nullptr);
            auto page = std::make_unique<FakeNamesPage>();
            page->fields = &fields;
            page->answer = answer;
            page->onAnswer = &onAnswer;
            return page;
        });
        RegisterPollingTimers(&timers);
        HideCancelButton = false;
    }
    // Unregisters first, since the factory captures this fixture and the timers are one of its
    // members. A form that has already freed itself reads as null and is skipped.
    void TearDown() override
    {
        RegisterNamesPageFactory({});
        RegisterPollingTimers(nullptr);
        if (form)
            form->close();
        // Closing only schedules the deletion, and no event loop runs here to carry it out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FormBusyActive, 0);
    }
    // The window is not deleted by hand: it frees itself on closing, and the QPointer then turns
    // null.
    TFormBusy *makeForm()
    {
        form = new TFormBusy;
        form->show();
        return form;
    }

    std::map<QString, QString> fields;
    QString answer = "Dorpsstraat";
    std::function<void()> onAnswer;
    int pagesMade = 0;
    FakeTimers timers;
    QPointer<TFormBusy> form;
};

TEST_F(FormBusyTest, GetNameAsksThePageWithPollingPaused)
{
    WriteMyProfileString("Options", "NameDetails", "3");
    bool pausedWhileAsking = false;
    // Runs inside GetName's wait, the only moment at which paused timers can be observed;
    // afterwards they must be running again.
    onAnswer = [&] { pausedWhileAsking = !timers.running; };
    makeForm();
    EXPECT_EQ(FormBusyActive, 1);
    EXPECT_EQ(form->GetName("5212345", "-400001", "Waypoint"), "Dorpsstraat");
    EXPECT_EQ(fields["namedetails"], "3");
    // The position is given as degrees times 100000 and reaches the page as decimals, latitude
    // first: 5212345 becomes 52.12345 and -400001 becomes -4.00001, with its zeros kept.
    EXPECT_EQ(fields["thisaction"], "52.12345,-4.00001");
    EXPECT_EQ(fields["thiscontent"], "") << "the answer is taken off the page";
    EXPECT_TRUE(pausedWhileAsking);
    EXPECT_TRUE(timers.running);
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
}

// NEWPOINT is the page's way of saying it has no name, so it must not be handed on as one.
TEST_F(FormBusyTest, NoNameKeepsTheDefault)
{
    answer = "NEWPOINT";
    makeForm();
    EXPECT_EQ(form->GetName("5212345", "400001", "Waypoint"), "Waypoint");
}

TEST_F(FormBusyTest, APageThatNeverAnswersGivesTheDefaultAtTheDeadline)
{
    // Must come before makeForm, because the page copies the answer when it is made.
    answer.clear();
    makeForm()->NameTimeoutMs = 100;
    EXPECT_EQ(form->GetName("5212345", "400001", "Waypoint"), "Waypoint");
    EXPECT_TRUE(timers.running);
    EXPECT_FALSE(form->TimerData->isActive());
}

TEST_F(FormBusyTest, CancelEndsTheWaitForAName)
{
    answer.clear();
    makeForm();
    // A deadline beyond the test's own time limit: only Cancel can end the wait.
    form->NameTimeoutMs = 10 * 60 * 1000;
    form->Button1->show();
    // Fires while GetName is waiting, which works only because the wait keeps processing events.
    // The click sets the button's Tag to 1, and the default name is returned.
    QTimer::singleShot(30, [&] { form->Button1->click(); });
    EXPECT_EQ(form->GetName("5212345", "400001", "Waypoint"), "Waypoint");
    EXPECT_EQ(form->Button1->Tag, 1);
}

TEST_F(FormBusyTest, EscapeCancelsOnlyWhileCancelIsShown)
{
    makeForm();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &escape);
    EXPECT_EQ(form->Button1->Tag, 0);
    EXPECT_TRUE(form->isVisible());
    form->Button1->show();
    QApplication::sendEvent(form, &escape);
    EXPECT_EQ(form->Button1->Tag, 1);
    EXPECT_TRUE(form->isVisible()) << "Cancel only raises the flag";
}

TEST_F(FormBusyTest, WithoutCancelThereIsNoProgressBarAndNoNamesPage)
{
    // Has to be set before the form is made. With no page to ask, GetName returns the default at
    // once and writes no field.
    HideCancelButton = true;
    makeForm();
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    EXPECT_EQ(pagesMade, 0);
    EXPECT_EQ(form->GetName("5212345", "400001", "Waypoint"), "Waypoint");
    EXPECT_TRUE(fields.empty());
}

TEST_F(FormBusyTest, ClosedWhileAskingIsFreedAfterTheQuestion)
{
    makeForm();
    // The fake page stores its answer before calling back, so the name still arrives although the
    // window is closed in the middle of the question. The form must stay alive until GetName has
    // returned.
    onAnswer = [&] { form->close(); };
    EXPECT_EQ(form->GetName("5212345", "400001", "Waypoint"), "Dorpsstraat");
    EXPECT_EQ(FormBusyActive, 0) << "closing resets the flag although the work went on";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// ShowBusyMsg sets the global Cancel flag for its own window and must clear it again, or the next
// busy window would come up without Cancel.
TEST_F(FormBusyTest, ShowBusyMsg)
{
    ShowBusyMsg(true);
    ASSERT_TRUE(busyForm);
    EXPECT_TRUE(busyForm->isVisible());
    EXPECT_EQ(busyForm->objectName(), "FormBusy");
    EXPECT_EQ(busyForm->Label1->text(), "Busy...");
    EXPECT_TRUE(HideCancelButton);
    EXPECT_EQ(FormBusyActive, 1);
    EXPECT_EQ(pagesMade, 0);

    ShowBusyMsg(false);
    EXPECT_FALSE(HideCancelButton);
    EXPECT_EQ(FormBusyActive, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(busyForm.isNull()) << "the window frees itself on close";
}

// Work of unknown length shows a running bar in the window without Cancel;
// a known length shows how far it got.
TEST_F(FormBusyTest, ProgressBarRunsOrShowsTheStep)
{
    ShowBusyMsg(true);
    ASSERT_TRUE(busyForm);
    EXPECT_FALSE(busyForm->ProgressBar1->isVisible());
    SetBusyProgress(0, 0);
    EXPECT_TRUE(busyForm->ProgressBar1->isVisible());
    // With minimum and maximum both 0, Qt draws a moving bar without a percentage.
    EXPECT_EQ(busyForm->ProgressBar1->maximum(), 0) << "a running bar";
    SetBusyProgress(3, 10);
    EXPECT_EQ(busyForm->ProgressBar1->maximum(), 10);
    EXPECT_EQ(busyForm->ProgressBar1->value(), 3);
    ShowBusyMsg(false);
    SetBusyProgress(1, 2); // no window: nothing happens
}

} // namespace

// A question goes with no busy window behind it. Once it is answered the
// window whose Cancel button shows is back (its work watches that button);
// the plain one stays hidden until its work closes it.
TEST_F(FormBusyTest, AQuestionHasNoBusyWindowBehindIt)
{
    struct Case
    {
        bool withCancel;
        bool backAfterTheQuestion;
    };
    for (const Case &c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.withCancel ? "with Cancel" : "without Cancel");
        makeForm();
        form->Button1->setVisible(c.withCancel);
        // Starts as true so that the check fails if the question is never asked.
        bool shownDuringTheQuestion = true;
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Replace?", [&] {
            shownDuringTheQuestion = form->isVisible();
            return int(MsgBox::IdYes);
        });
        EXPECT_EQ(myMessageBox("Replace?", MsgBox::YesNo), MsgBox::IdYes);
        EXPECT_FALSE(shownDuringTheQuestion);
        EXPECT_EQ(form->isVisible(), c.backAfterTheQuestion);
        // Each round makes its own form, and teardown knows just the last one, so this one is
        // closed and freed here.
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
