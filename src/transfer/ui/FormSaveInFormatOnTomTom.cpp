/*
 * Asks for track, waypoints or both, starting from the answer remembered in the settings, and
 * stores the new answer on OK. Two check boxes stand for one number from 1 to 3: the constructor
 * unpacks it and Button1Click packs it again, so both mappings must agree. The result reaches the
 * caller through the shared state, not through a return value.
 */
#include "FormSaveInFormatOnTomTom.h"

#include "FormVexaState.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormSaveInFormatOnTomTom::TFormSaveInFormatOnTomTom(FormVexaState &state, QWidget *parent)
    : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FormSaveInFormatOnTomTom"));
    setWindowTitle(QStringLiteral("Copy to TomTom"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("How do you want to copy your route to your TomTom?"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    CheckBox1 = new QCheckBox(QStringLiteral("&Waypoints"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("&Track"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBox2);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    FormInTaal(this, false);
    CheckBox2->setChecked(true);
    CheckBox1->setChecked(false);
    // Track alone is set beforehand, so a missing setting, 1 and unknown values need no case.
    // Value 3 just adds the waypoints to it.
    switch (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("CopyToTT"), 1)) {
    case 2:
        CheckBox1->setChecked(true);
        CheckBox2->setChecked(false);
        break;
    case 3:
        CheckBox1->setChecked(true);
        break;
    default:
        break;
    }
    // clicked reports user clicks and not setChecked. The presets leave at least one box checked,
    // which fits a button that starts enabled.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSaveInFormatOnTomTom::CheckBoxClick()
{
    Button1->setEnabled(CheckBox1->isChecked() || CheckBox2->isChecked());
}

void TFormSaveInFormatOnTomTom::Button1Click()
{
    const bool waypoints = CheckBox1->isChecked(), track = CheckBox2->isChecked();
    // Repeats the rule of CheckBoxClick for a call that doesn't come through the button.
    if (!waypoints && !track)
        return;
    // Gives 3 for both, 2 for waypoints alone and 1 for track alone. Cancel doesn't pass here, so
    // it changes neither Tag nor setting.
    state_.lblSaveInFormat.Tag = waypoints && track ? 3 : waypoints ? 2 : 1;
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("CopyToTT"),
                         QString::number(state_.lblSaveInFormat.Tag));
    accept();
}

void ShowFormSaveInFormatOnTomTom(FormVexaState &state, const QString &caption)
{
    TFormSaveInFormatOnTomTom dialog(state);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
