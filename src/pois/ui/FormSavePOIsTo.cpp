/*
 * Builds the destination question and turns its answer into state the caller reads afterwards. The
 * constructor presets the controls from the profile and then lets Garmin mode override that
 * preset, Button3Click replaces the folder text, and Button1Click writes the result to both
 * LabelCopyPOI and the profile. Rejecting the dialog writes nothing, so LabelCopyPOI keeps
 * whatever Tag it had before the dialog opened.
 */
#include "FormSavePOIsTo.h"

#include "POIMessages.h"

#include "FormVexaState.h"
#include "Services.h"

#include "DeviceWording.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

const QString kInstallPOISection = QStringLiteral("InstallPOI");

} // namespace

TFormSavePOIsTo::TFormSavePOIsTo(FormVexaState &state, Services &services, const QString &folder,
                                 QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormSavePOIsTo"));
    setWindowTitle(QStringLiteral("Points Of Interest"));
    setFixedSize(392, 196);

    Image1 = PlaceLabel(this, "Image1", QString(), 12, 12, 32, 32);
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = PlaceLabel(this, "Label1", QStringLiteral("Your TomTom cannot be found!"), 56, 12, 324);
    Label2 = PlaceLabel(this, "Label2", QStringLiteral("Do you want to continue anyway?"), 56, 32, 324);
    RadioButton1 = PlaceCaptioned<QRadioButton>(this, "RadioButton1", QStringLiteral("&Copy to TomTom HOME"),
                                                56, 60, 324, 20);
    RadioButton2 = PlaceCaptioned<QRadioButton>(
        this, "RadioButton2", QStringLiteral("&POI Files will be saved in:"), 56, 84, 324, 20);
    Label3 = PlaceLabel(this, "Label3", QStringLiteral("Label3"), 56, 84, 324);
    Label3->hide();
    Edit1 = PlaceChild<QLineEdit>(this, "Edit1", 56, 108, 290, 21);
    Edit1->setReadOnly(true);
    Button3 = PlaceCaptioned<QPushButton>(this, "Button3", QStringLiteral("..."), 352, 107, 28, 23);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("&Yes"), 224, 156, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("&No"), 305, 156, 75, 25);
    Button1->setDefault(true);
    Label3->setBuddy(Edit1);

    // One connection serves both buttons: as exclusive siblings, switching between them toggles
    // RadioButton1 either way.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
    connect(Button3, &QPushButton::clicked, this, &TFormSavePOIsTo::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSavePOIsTo::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    FormInTaal(this, false);
    Edit1->setText(folder);
    // With no stored value the default "1" selects HOME; a stored "2" selects the folder.
    const bool home = GetMyProfileString(kInstallPOISection, QStringLiteral("DownLoadTo"), QStringLiteral("1")) == u"1";
    (home ? RadioButton1 : RadioButton2)->setChecked(true);
    // Comes after FormInTaal and after the stored choice, because it rewrites the finished caption
    // and has to win over a remembered "1". RadioButton2 is checked although hidden, since
    // Button1Click decides by the radio buttons and would otherwise take the HOME branch.
    if (services_.Navigator->CurrentGarminMode() == 1) {
        Label1->setText(Text2Garmin(Label1->text(), false));
        RadioButton2->setChecked(true);
        RadioButton1->hide();
        RadioButton2->hide();
        Label3->setText(RadioButton2->text());
        Label3->show();
    }
    // Needed for a stored "2": RadioButton1 then goes from unchecked to unchecked, emits no
    // toggled, and the handler would not have run.
    RadioButtonClick();
}

void TFormSavePOIsTo::RadioButtonClick()
{
    const bool folder = RadioButton2->isChecked();
    Edit1->setEnabled(folder);
    Button3->setEnabled(folder);
}

void TFormSavePOIsTo::Button3Click()
{
    QString chosen = CurrentDialogSeam()->existingFolder(Label3->text(), Edit1->text());
    // A cancelled dialog or a path that is no folder leaves the previous folder in Edit1.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) {
        Button1->setFocus();
        return;
    }
    // Keeps the rule that the folder ends in "/": "C:/POI" becomes "C:/POI/", while "C:/" stays as
    // it is.
    if (!chosen.endsWith(u'/'))
        chosen += u'/';
    Edit1->setText(chosen);
}

void TFormSavePOIsTo::Button1Click()
{
    if (RadioButton1->isChecked()) {
        const QString download = services_.POIs->GetHOMEDownLoadLocatie();
        state_.LabelCopyPOI.Caption = download;
        // Without a usable download folder the dialog stays open with Tag and profile unchanged,
        // so the user can still pick a folder or answer No.
        if (download.isEmpty() || !QFileInfo(download).isDir()) {
            ShowPOIMessage("M50", "An error has occurred trying to run TomTom HOME!");
            return;
        }
        state_.LabelCopyPOI.Tag = 2;
        WriteMyProfileString(kInstallPOISection, QStringLiteral("DownLoadTo"), QStringLiteral("1"));
        accept();
        return;
    }
    state_.LabelCopyPOI.Caption = Edit1->text();
    state_.LabelCopyPOI.Tag = 1;
    WriteMyProfileString(kInstallPOISection, QStringLiteral("DownLoadTo"), QStringLiteral("2"));
    WriteMyProfileString(kInstallPOISection, QStringLiteral("Path"), Edit1->text());
    accept();
}
