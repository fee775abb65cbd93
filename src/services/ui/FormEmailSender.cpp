#include "FormEmailSender.h"

#include "Mail.h"

#include "FormInTaal.h"
#include "PlaceChild.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

TFormEmailSender::TFormEmailSender(const QString &proposal, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEmailSender"));
    setWindowTitle(QStringLiteral("Email Sender"));
    setFixedSize(400, 176);
    Label1 = PlaceLabel(this, "Label1",
                        QStringLiteral("Your email will be sent via the Vexa server. Therefore, a cc will be sent "
                                       "to yourself, so that the Vexa webmaster knows who the sender of this email "
                                       "is. You can then be contacted if necessary.\r\n\r\n&Enter your email "
                                       "address here:"),
                        12, 10, 376, 96);
    Edit1 = PlaceChild<QLineEdit>(this, "Edit1", 12, 110, 376, 21);
    Label1->setBuddy(Edit1);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 232, 142, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 313, 142, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormEmailSender::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    FormInTaal(this, false);
    Edit1->clear();
    Edit1->setText(proposal);
}

void TFormEmailSender::Button1Click()
{
    if (!PassesAddressTest(Edit1->text())) {
        QApplication::beep();
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    address_ = Edit1->text();
    accept();
}
