#include "ErrorOutput.h"
#include "TestKeys.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// A question shown while the window it blocks still has the focus (the
// window system activates the question a moment later): a key pressed then
// answers the question, as a user's key would, and is not dropped by the
// blocked window.
TEST(TestKeys, AKeyAnswersAQuestionShownBeforeItHasTheFocus)
{
    QLineEdit window;
    window.setObjectName("FormVexaWindow");
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    QMessageBox question(QMessageBox::Question, "Vexa", "Reopen the files?", QMessageBox::Yes | QMessageBox::No);
    question.setObjectName("Question");
    question.open();
    QApplication::processEvents();
    // The focus as it stands before the question's activation arrives.
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), window.windowHandle());

    // The box clicks the button of a key as a user sees it: pressed, then
    // let go a moment later.
    QEventLoop answered;
    QObject::connect(&question, &QDialog::finished, &answered, &QEventLoop::quit);
    QTimer::singleShot(10000, &answered, &QEventLoop::quit);
    PressTestKeys("key N");
    answered.exec();
    EXPECT_FALSE(question.isVisible());
    EXPECT_EQ(question.result(), QMessageBox::No);
    EXPECT_TRUE(window.text().isEmpty());
}

// Without a question, the keys go to the window that has the focus.
TEST(TestKeys, WithoutAQuestionTheKeysGoToTheFocusWindow)
{
    QLineEdit window;
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    window.setFocus();

    PressTestKeys("type Vexa");
    QApplication::processEvents();
    EXPECT_EQ(window.text(), "Vexa");
}

// "show" reports the text of a text box, but never that of a password field,
// whatever its echo mode.
TEST(TestKeys, ShowNeverReportsTheTextOfAPasswordField)
{
    QWidget window;
    window.setObjectName("FormLogin");
    auto *name = new QLineEdit("rider@example.org", &window);
    name->setObjectName("EditName");
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(ErrorOutputOf([] { PressTestKeys("show EditName"); }).contains(": rider@example.org\n"));
    for (const auto echo : {QLineEdit::Password, QLineEdit::PasswordEchoOnEdit, QLineEdit::NoEcho}) {
        SCOPED_TRACE(echo);
        auto *password = new QLineEdit(&window);
        password->setObjectName("EditPassword");
        password->setEchoMode(echo);
        password->show();
        password->setFocus();
        password->setText("s3cret pass");
        QApplication::processEvents();
        const QByteArray shown = ErrorOutputOf([] { PressTestKeys("show EditPassword"); });
        EXPECT_TRUE(shown.startsWith("vexa: show EditPassword ")) << shown.data();
        EXPECT_FALSE(shown.contains("s3cret")) << shown.data();
        delete password;
    }
}

} // namespace
