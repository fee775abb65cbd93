/*
 * Shows the note of the selected list row in a small fixed-size dialog and stores it again on OK.
 * The constructor loads the text through NoteText and Button1Click writes it back through
 * NoteEntry. Both ask Row() for the row at that moment instead of remembering it, so an invalid
 * selection ends in an empty dialog or a cancel. The event filter on the editor leads its shortcut
 * keys to the same two endings as the buttons.
 */
#include "FormWaypointNotes.h"

#include "PointEntries.h"

#include "FormVexaState.h"
#include "PointLine.h"

#include "AppGlobals.h"
#include "FormInTaal.h"
#include "PlaceChild.h"
#include "PlainText.h"
#include "WaypointListServices.h"
#include "WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

TFormWaypointNotes::TFormWaypointNotes(FormVexaState &state, QWidget *parent)
    : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FormWaypointNotes"));
    setWindowTitle(QStringLiteral("Waypoint Notes"));
    setFixedSize(360, 250);

    Label1 = PlainTextLabel(PlaceLabel(this, "Label1", QString(), 12, 10, 336));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    auto *label2 = PlaceLabel(this, "Label2", QStringLiteral("&Note:"), 12, 34, 336);
    Memo1 = PlaceChild<QPlainTextEdit>(this, "Memo1", 12, 52, 336, 150);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The editor has the focus while typing and sees key presses first, so the shortcuts are
    // caught here, before it handles them.
    Memo1->installEventFilter(this);
    label2->setBuddy(Memo1);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 192, 214, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 273, 214, 75, 25);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, &TFormWaypointNotes::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // At the mouse pointer, moved up where the bottom would leave the screen.
    if (PlatformPlacesWindows()) {
        // bottom() is the last usable pixel row, hence the 1 in both formulas. With bottom 1079,
        // height 280 and the pointer at y 900, the window would end at 1179, so it moves to 800
        // and ends exactly at 1079.
        QPoint at = QCursor::pos();
        if (const QScreen *screen = QGuiApplication::screenAt(at)) {
            const int bottom = screen->availableGeometry().bottom();
            const int height = frameGeometry().height();
            if (at.y() + height - 1 > bottom)
                at.setY(bottom - height + 1);
        }
        move(at);
    }
    FormInTaal(this, false);

    const TFormMaps *form = state_.CurrentFormMaps;
    // Without a document or a valid row the fields stay empty. OK then acts as Cancel for as long
    // as Row() gives -1.
    const int row = Row();
    if (!form || row < 0)
        return;
    Label1->setText(NoteTitle(state_.ListView1.Items(row).Caption, state_.AutoNumbering.Tag,
                              IsFileOfPOI(form->Identity.ending)));
    Memo1->setPlainText(NoteText(form->ListViewNotes.Items(row).Caption));
    Memo1->moveCursor(QTextCursor::End);
    Memo1->setReadOnly(form->lblPreview.Tag == 1 || form->lblReadOnly.Tag == 1);
}

int TFormWaypointNotes::Row() const
{
    // The name comes from ListView1 and the note from ListViewNotes, so the index must exist in
    // both. With five names and four notes, row 4 gives -1.
    const TFormMaps *form = state_.CurrentFormMaps;
    const int row = state_.ListView1.ItemIndex();
    return form && row >= 0 && row < form->ListViewNotes.Count() && row < state_.ListView1.Count() ? row : -1;
}

void TFormWaypointNotes::Button1Click()
{
    TFormMaps *form = state_.CurrentFormMaps;
    // Row() gives -1 when there is no current document, so a row of 0 or more also proves that
    // form is not null further down.
    const int row = Row();
    // Nothing can change in a preview or a read-only document.
    if (row < 0 || Memo1->isReadOnly()) {
        reject();
        return;
    }
    form->ListViewNotes.Items(row).Caption = NoteEntry(Memo1->toPlainText());
    SetModified(state_, *form);
    accept();
}

bool TFormWaypointNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Other modifier flags, such as the keypad's, are masked out. The exact comparison that
        // follows means Ctrl+Shift+S does not count as Ctrl+S.
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_S && modifiers == Qt::ControlModifier) {
            Button1Click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
