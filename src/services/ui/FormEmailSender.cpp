/*
 * Asks for the sender's own mail address and holds it for the caller. The constructor shows a
 * proposal; OK runs Button1Click, which either stores the text and accepts, or reports it and
 * keeps the window open. As the address is assigned just before accept(), it stays empty after a
 * cancel.
 */
#include "FormEmailSender.h"

#include "Mail.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"

#include <QLineEdit>
#include <QPushButton>

TFormEmailSender::TFormEmailSender(const QString &proposal, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEmailSender"));
    setWindowTitle(QStringLiteral("Email Sender"));
    setFixedSize(400, 176);
    Label1 = PlaceLabel(this, "Label1",
                        QStringLiteral("Your email will be sent through your own mail server (see the e-mail "
                                       "preferences). A copy (cc) goes to your own address, so that the Vexa "
                                       "webmaster knows who sent it and can contact you if necessary.\r\n\r\n"
                                       "&Enter your email address here:"),
                        12, 10, 376, 96);
    Edit1 = PlaceChild<QLineEdit>(this, "Edit1", 12, 110, 376, 21);
    // The buddy makes the label's hot key, marked by &, move the focus to the edit field.
    Label1->setBuddy(Edit1);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 232, 142, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 313, 142, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormEmailSender::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Translated first, so that the field's content is set last and is the caller's proposal.
    FormInTaal(this, false);
    Edit1->clear();
    Edit1->setText(proposal);
    // The proposal is selected, so what the user types replaces it.
    Edit1->selectAll();
}

void TFormEmailSender::Button1Click()
{
    if (!IsMailAddress(Edit1->text())) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M_MailNoAddress"),
                             QStringLiteral("\"%1\" is not a valid e-mail address.____Enter your own address, for "
                                            "example name@example.org."))
                         .arg(Edit1->text().trimmed()),
                     MsgBox::Ok | MsgBox::IconWarning);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    // The text is kept untrimmed although the message above shows it trimmed, so blanks around the
    // address reach the caller.
    address_ = Edit1->text();
    accept();
}
