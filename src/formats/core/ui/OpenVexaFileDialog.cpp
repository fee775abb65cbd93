/*
 * Asks whether an own route file is opened by its waypoints or by its track, and is the part of
 * QtGpxImportUi that shows this question. The answer travels through two fields of FormVexaState:
 * VexaPointsOrTrackSelected says that OK was pressed, useVexaFileTrack which of the two was
 * chosen.
 */
#include "OpenVexaFileDialog.h"

#include "ImportDialogs.h"

#include "FormVexaState.h"

#include "Dialogs.h"
#include "Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TFormOpenVexaFile::TFormOpenVexaFile(FormVexaState &FormVexa, QWidget *parent)
    : QDialog(parent), FormVexa_(FormVexa)
{
    setObjectName(QStringLiteral("FormOpenVexaFile"));
    // One text serves as window title and, with a colon added, as the label above the choices.
    const QString caption = GetText("Form1", "FavButton3.Hint", "Open");
    setWindowTitle(caption);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Label1 = new QLabel(caption + u':', this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The captions are borrowed from the import choice, whose names differ: RadioButton1 here
    // takes the text of RadioButton2 there, and RadioButton2 that of CheckBox1.
    RadioButton1 = new QRadioButton(GetText("FormImportGPX", "RadioButton2", "&Waypoints"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(GetText("FormImportGPX", "CheckBox1", "&Track points"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Button1 = new QPushButton(GetText("FormImportGPX", "Button1", "OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(GetText("FormImportGPX", "Button2", "Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    RadioButton1->setChecked(true);

    auto *choices = new QVBoxLayout;
    choices->addWidget(Label1);
    choices->addWidget(RadioButton1);
    choices->addWidget(RadioButton2);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(choices);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    resize(213, 137);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormOpenVexaFile::Button1Click()
{
    // Cancel changes neither field, so VexaPointsOrTrackSelected has to be 0 before the dialog
    // opens if it is to tell OK from Cancel.
    FormVexa_.VexaPointsOrTrackSelected = 1;
    FormVexa_.useVexaFileTrack = RadioButton2->isChecked() ? 1 : 0;
    accept();
}

void QtGpxImportUi::AskOwnFilePointsOrTrack(FormVexaState &FormVexa)
{
    TFormOpenVexaFile dialog(FormVexa);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
