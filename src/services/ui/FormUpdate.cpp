/*
 * Asks whether to install an update, visit the download page or do nothing, and passes the answer
 * on. The dialog does no update work itself: Button1Click reads the radio buttons, closes the
 * dialog and calls the matching function, while Cancel only closes it.
 */
#include "FormUpdate.h"

#include "UpdateCheck.h"

#include "UpdateDownload.h"

#include "FormInTaal.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TFormUpdate::TFormUpdate(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormUpdate"));
    setWindowTitle(QStringLiteral("Update available"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("There is an update available!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label2 = new QLabel(QStringLiteral("Do you want to download and install the new version?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    RadioButton1 = new QRadioButton(QStringLiteral("&Yes, download and install the new version"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Yes is chosen beforehand and OK is the default button, so Enter alone accepts. The two radio
    // buttons exclude each other because they share a parent.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("&No, just go to the download page"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(RadioButton1), static_cast<QWidget *>(RadioButton2)})
        layout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TFormUpdate::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    SetUpdateState(UpdateState::Idle);
    FormInTaal(this, false);
}

void TFormUpdate::Button1Click()
{
    // The dialog is closed before the offer is handled, so it is out of sight while that work
    // runs. "No" ends in reject just like Cancel, so the dialog's result does not tell the two
    // apart.
    if (RadioButton2->isChecked()) {
        reject();
        DeclineUpdateOffer(state_, services_);
        return;
    }
    accept();
    AcceptUpdateOffer(state_, services_);
}
