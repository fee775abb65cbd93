/*
 * Runs the rename dialog: collects a name and an optional telephone number, joins them with a ">"
 * and writes the result to the caller's label. Changes of Edit2 pass through FilterPhoneNumber as
 * they happen, so Button1Click adds the number without checking it again.
 */
#include "FormRename.h"

#include "StateControls.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "PlainText.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

// With "12a3" and the caret at 3, the letter goes and the caret ends at 2 in "123". A null caret
// is allowed and skips the counting.
QString FilterPhoneNumber(const QString &text, int *caret)
{
    QString out;
    out.reserve(text.size());
    int moved = caret ? *caret : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c >= u'0' && c <= u'9') || c == u' ' || c == u'+' || c == u'-') {
            out.append(c);
        } else if (caret && i < *caret) {
            --moved;
        }
    }
    if (caret)
        *caret = moved;
    return out;
}

TFormRename::TFormRename(StateLabel &answer, QWidget *parent) : QDialog(parent), answer_(answer)
{
    setObjectName(QStringLiteral("FormRename"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Rename"));
    resize(330, 150);

    Label1 = new QLabel(QStringLiteral("&Enter the new name for"), this);
    PlaceAt(Label1, "Label1", 8, 8, 314, 16);
    Label2 = PlainTextLabel(new QLabel(this));
    PlaceAt(Label2, "Label2", 8, 26, 314, 16);
    Edit1 = new QLineEdit(this);
    PlaceAt(Edit1, "Edit1", 8, 46, 314, 24);
    Label1->setBuddy(Edit1);
    Image1 = new QLabel(this);
    PlaceAt(Image1, "Image1", 8, 78, 24, 24);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));
    Label3 = new QLabel(QStringLiteral("+"), this);
    PlaceAt(Label3, "Label3", 36, 82, 12, 16);
    Edit2 = new QLineEdit(this);
    PlaceAt(Edit2, "Edit2", 50, 78, 272, 24);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    PlaceAt(Button1, "Button1", 166, 112, 75, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    PlaceAt(Button2, "Button2", 247, 112, 75, 28);

    connect(Button1, &QPushButton::clicked, this, &TFormRename::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormRename::Edit2Change);
    FormInTaal(this, false);
    CenterOnMainForm(this);
}

void TFormRename::HidePhoneRow()
{
    Image1->hide();
    Label3->hide();
    Edit2->hide();
    // bottom() is the last pixel row inside the widget, hence the 1: Edit1 ends at 69, so the
    // buttons start at 78.
    const int top = Edit1->geometry().bottom() + 1 + 8;
    Button1->move(Button1->x(), top);
    Button2->move(Button2->x(), top);
    resize(width(), Button1->geometry().bottom() + 1 + 8);
}

void TFormRename::Button1Click()
{
    // Trimming is for the test only; the name is stored with its blanks.
    if (Edit1->text().trimmed().isEmpty()) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M11"),
                             QStringLiteral("You cannot enter an empty name!")),
                     MsgBox::IconInformation);
        Edit1->setFocus();
        return;
    }
    QString name = Edit1->text();
    // isVisibleTo ignores whether the dialog itself is showing, so a number left in a hidden row
    // is not added.
    if (Edit2->isVisibleTo(this) && !Edit2->text().isEmpty())
        name += u'>' + Edit2->text();
    answer_.Tag = 1;
    answer_.Caption = name;
    accept();
}

void TFormRename::Edit2Change()
{
    int caret = Edit2->cursorPosition();
    const QString filtered = FilterPhoneNumber(Edit2->text(), &caret);
    // setText below emits textChanged and enters this method again; the second pass finds nothing
    // to filter and ends here.
    if (filtered == Edit2->text())
        return;
    Edit2->setText(filtered);
    // setText puts the cursor at the end, so the caret is restored after it.
    Edit2->setCursorPosition(caret);
}
