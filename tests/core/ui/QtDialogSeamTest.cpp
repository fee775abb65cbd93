#include "QtDialogSeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Plays the user: presses the given button of the message box once it is up.
void PressWhenShown(QMessageBox::StandardButton button, QString *title, Qt::CursorShape *cursor)
{
    QTimer::singleShot(10, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            PressWhenShown(button, title, cursor);
            return;
        }
        *title = box->windowTitle();
        *cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor;
        box->button(button)->click();
    });
}

struct BoxCase {
    int flags;
    QMessageBox::StandardButton press;
    int answer;
};

TEST(QtDialogSeam, MessageBoxButtonsAnswersTitleAndCursor)
{
    QApplication::setApplicationDisplayName("Vexa");
    QtDialogSeam seam;
    const BoxCase cases[] = {
        {MsgBox::IconInformation, QMessageBox::Ok, MsgBox::IdOk},
        {MsgBox::YesNo | MsgBox::IconQuestion, QMessageBox::Yes, MsgBox::IdYes},
        {MsgBox::YesNo | MsgBox::IconWarning, QMessageBox::No, MsgBox::IdNo},
        {MsgBox::YesNoCancel | MsgBox::IconQuestion, QMessageBox::Cancel, MsgBox::IdCancel},
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const BoxCase &c : cases) {
        QString title;
        Qt::CursorShape during = Qt::BitmapCursor;
        PressWhenShown(c.press, &title, &during);
        EXPECT_EQ(seam.messageBox("Question?", c.flags), c.answer);
        EXPECT_EQ(title, "Vexa");
        EXPECT_EQ(during, Qt::ArrowCursor);
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the earlier cursor comes back";
    }
    QApplication::restoreOverrideCursor();
}

TEST(QtDialogSeam, MessagesAreShownAsPlainText)
{
    QtDialogSeam seam;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(10, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    seam.messageBox("<img src=x onerror=alert(1)><b>bold</b>", MsgBox::IconInformation);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "<img src=x onerror=alert(1)><b>bold</b>");
}

} // namespace
