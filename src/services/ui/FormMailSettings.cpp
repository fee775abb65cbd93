#include "FormMailSettings.h"

#include "FormInTaal.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TFormMailSettings::TFormMailSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMailSettings"));
    setWindowTitle(QStringLiteral("E-mail preferences"));
    setFixedSize(352, 128);
    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 8, 336, 76);
    GroupBox1->setTitle(QStringLiteral(" Sending emails "));
    RadioButton1 = PlaceCaptioned<QRadioButton>(
        GroupBox1, "RadioButton1", QStringLiteral("Use &email program on my computer (no webmail)"), 12, 22, 312, 20);
    RadioButton4 = PlaceCaptioned<QRadioButton>(GroupBox1, "RadioButton4", QStringLiteral("Use &Vexa to send emails"),
                                                12, 46, 312, 20);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 188, 94, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 269, 94, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormMailSettings::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    FormInTaal(this, false);
    const bool builtIn = GetMyProfileInt(QStringLiteral("Email"), QStringLiteral("Program"), 1) > 1;
    (builtIn ? RadioButton4 : RadioButton1)->setChecked(true);
}

void TFormMailSettings::Button1Click()
{
    WriteMyProfileString(QStringLiteral("Email"), QStringLiteral("Program"),
                         RadioButton4->isChecked() ? QStringLiteral("4") : QStringLiteral("1"));
    accept();
}
