/*
 * Edits a copy of a document's information text and writes it back only when the user agrees to
 * it. changed_ steers this: an edit sets it to 1, SaveThisText sets it back to 0 after storing,
 * and FormCloseQuery asks its question only while it is 1. OK saves and then accepts, which passes
 * no question; Cancel, Escape and the close box go through reject, which does ask.
 */
#include "FormRouteInfo.h"

#include "ToolWindows.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"
#include "UndoActions.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TFormRouteInfo::TFormRouteInfo(FormVexaState &state, Services &services, TFormMaps &document, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), document_(document)
{
    setObjectName(QStringLiteral("FormRouteInfo"));
    const QString extension = document_.Identity.ending.toLower();
    // Any extension other than these two, an empty one included, gets the POI title.
    setWindowTitle(extension == u".vxr" || extension == u".gpx"
                       ? GetText(QStringLiteral("Strings"), QStringLiteral("S113"), QStringLiteral("Route Information"))
                       : GetText(QStringLiteral("Strings"), QStringLiteral("S114"), QStringLiteral("POI Information")));

    auto *layout = new QVBoxLayout(this);
    MemoFileInfo = new QPlainTextEdit(this);
    MemoFileInfo->setObjectName(QStringLiteral("MemoFileInfo"));
    MemoFileInfo->setTabChangesFocus(false);
    layout->addWidget(MemoFileInfo, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *buttons = new QHBoxLayout(panel);
    buttons->addStretch(1);
    Button1 = new QPushButton(GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")),
                              panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel")), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addWidget(panel);
    resize(420, 300);
    // The top-left corner at the mouse pointer.
    move(QCursor::pos());

    readOnly_ = document_.lblPreview.Tag == 1 || document_.lblReadOnly.Tag == 1;
    MemoFileInfo->setPlainText(document_.MemoFileInfo.Text);
    MemoFileInfo->setReadOnly(readOnly_);
    Button1->setEnabled(!readOnly_);
    // Loading the text is no change.
    changed_ = 0;
    MemoFileInfo->moveCursor(QTextCursor::End);
    // Lets eventFilter see Ctrl+S and Escape before the text box handles them.
    MemoFileInfo->installEventFilter(this);
    // Connected after setPlainText, which would otherwise set the flag and make an untouched
    // window ask about saving.
    connect(MemoFileInfo, &QPlainTextEdit::textChanged, this, [this] { changed_ = 1; });
    connect(Button1, &QPushButton::clicked, this, &TFormRouteInfo::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormRouteInfo::Button2Click);
}

int TFormRouteInfo::SaveThisText()
{
    if (readOnly_ || changed_ == 0)
        return 0;
    // The document that was current is gone: the edit is dropped.
    if (!services_.Editing->MaakUndoPunt(UNDO_RENAME))
        return 0;
    // The undo point above is made before the text is replaced, so that it can still record the
    // old one. When that fails, the method has returned already and changed_ stays 1.
    MarkDocumentModified(state_, document_);
    document_.MemoFileInfo.Text = MemoFileInfo->toPlainText();
    changed_ = 0;
    return 1;
}

void TFormRouteInfo::Button1Click()
{
    // The result is ignored: the window closes whether or not there was something to store.
    SaveThisText();
    QDialog::accept();
}

void TFormRouteInfo::Button2Click()
{
    reject();
}

bool TFormRouteInfo::FormCloseQuery()
{
    if (changed_ != 1)
        return true;
    const int answer = myMessageBox(
        GetText(QStringLiteral("Questions"), QStringLiteral("Q50"),
                QStringLiteral("The text with information has been changed. Do you want the text to be saved?")),
        MsgBox::YesNoCancel | MsgBox::IconQuestion);
    if (answer == MsgBox::IdYes) {
        SaveThisText();
        return true;
    }
    // Cancel, or any answer other than Yes and No, gives false; No closes the window and drops the
    // edit.
    return answer == MsgBox::IdNo;
}

void TFormRouteInfo::reject()
{
    // QDialog calls reject for its close box too, and ignores the close if the window is still
    // visible afterwards, so not calling the base version is enough to keep it open.
    if (FormCloseQuery())
        QDialog::reject();
}

bool TFormRouteInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MemoFileInfo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Drops flags such as the keypad one, so the comparisons below are exact: Ctrl+S matches,
        // Ctrl+Shift+S does not.
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_S && modifiers == Qt::ControlModifier) {
            if (Button1->isEnabled())
                Button1Click();
            // The key is consumed even when OK is disabled, so it never reaches the text box.
            return true;
        }
        if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            Button2Click();
            // Without this the same key press could go on to QDialog, which also rejects on
            // Escape, and the user who chose Cancel would be asked again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
