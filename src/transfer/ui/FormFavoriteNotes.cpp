/*
 * Lets the user edit one note in a small dialog and hands the text back through NoteText. The
 * constructor fills the widgets and picks the position; the event filter on the text box turns two
 * keys into button clicks, so keyboard and mouse leave by the same accept and reject path.
 */
#include "FormFavoriteNotes.h"

#include "FormInTaal.h"
#include "PlainText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

TFormFavoriteNotes::TFormFavoriteNotes(const QString &name, const QString &note, QPoint mouse,
                                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFavoriteNotes"));
    setWindowTitle(QStringLiteral("Favorite Notes"));
    setFixedSize(338, 233);

    Label1 = PlainTextLabel(new QLabel(this)); // the favourite's name from the navigator
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 322, 17);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    Label1->setText(name);

    auto *noteLabel = new QLabel(QStringLiteral("&Note:"), this);
    noteLabel->setObjectName(QStringLiteral("Label2"));
    noteLabel->setGeometry(8, 32, 322, 17);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 50, 322, 138);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(note);
    Memo1->moveCursor(QTextCursor::End);
    // The text box has the focus and sees key presses first, so the dialog has to filter them
    // there.
    Memo1->installEventFilter(this);
    noteLabel->setBuddy(Memo1);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(174, 198, 75, 25);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(255, 198, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // At the mouse, moved up so that the bottom stays on the screen.
    QScreen *screen = QGuiApplication::screenAt(mouse);
    // screenAt gives null when the point lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint at = mouse;
    if (screen) {
        const int bottom = screen->geometry().bottom();
        // On a screen 1080 high starting at 0, bottom is 1079. A mouse at y 1000 gives 1000 + 233
        // = 1233, too low, so the dialog moves up to 1079 - 233 = 846. The maximum keeps the upper
        // edge visible on a screen too low for the dialog.
        if (at.y() + height() > bottom)
            at.setY(qMax(screen->geometry().top(), bottom - height()));
    }
    move(at);
    FormInTaal(this, false);
    Memo1->setFocus();
}

QString TFormFavoriteNotes::NoteText() const
{
    return Memo1->toPlainText();
}

bool TFormFavoriteNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must be Control alone; Ctrl+Shift+S goes on to the text box.
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            Button1->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Button2->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
