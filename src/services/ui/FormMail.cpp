/*
 * Lets the user choose recipient, file form and addresses for mailing the current document, and
 * writes the choices into the shared main window state. The constructor builds the widgets,
 * translates them, adapts the captions to the device and the kind of document, and selects the
 * defaults. Changes of the recipient or format run ChoiceClick, which keeps the combination
 * allowed, and OK runs Button1Click. A tag in the state switches the window to phone mode, where
 * one panel with the phone's address replaces the choices.
 */
#include "FormMail.h"

#include "Mail.h"
#include "MailSenders.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Text2Vexa puts the product name in first; then the & moves one place. If it returns "A &Vexa
// itinerary file", the & at index 2 is removed and inserted at 3, giving "A V&exa itinerary file",
// with E as the hot key instead of V. A caption without &, or with it as the last character, comes
// back without the move.
QString OwnFormatCaption(const QString &deviceCaption)
{
    QString caption = Text2Vexa(deviceCaption);
    const int at = caption.indexOf(u'&');
    if (at < 0 || at + 1 >= caption.size())
        return caption;
    caption.remove(at, 1);
    caption.insert(at + 1, u'&');
    return caption;
}

TFormMail::TFormMail(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormMail"));
    setWindowTitle(QStringLiteral("Email"));

    // Radio buttons with the same parent exclude each other, so recipient, format and phone app
    // each need a group box of their own.
    PanelRecipient = PlaceChild<QGroupBox>(this, "PanelRecipient", 8, 8, 360, 64);
    RadioButton1 =
        PlaceCaptioned<QRadioButton>(PanelRecipient, "RadioButton1", QStringLiteral("Vexa &webmaster"), 12, 14, 336, 20);
    RadioButton2 = PlaceCaptioned<QRadioButton>(PanelRecipient, "RadioButton2",
                                                QStringLiteral("A &friend or someone else"), 12, 38, 336, 20);
    PanelFormat = PlaceChild<QGroupBox>(this, "PanelFormat", 8, 78, 360, 88);
    RadioButton3 = PlaceChild<QRadioButton>(PanelFormat, "RadioButton3", 12, 14, 336, 20);
    RadioButton4 = PlaceChild<QRadioButton>(PanelFormat, "RadioButton4", 12, 38, 336, 20);
    RadioButton5 = PlaceChild<QRadioButton>(PanelFormat, "RadioButton5", 12, 62, 336, 20);
    CheckBox1 =
        PlaceCaptioned<QCheckBox>(this, "CheckBox1", QStringLiteral("&Mark file as 'read only'"), 20, 170, 348, 20);
    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 194, 360, 52);
    GroupBox1->setTitle(QStringLiteral(" Email a&ddresses "));
    Edit2 = PlaceChild<QLineEdit>(GroupBox1, "Edit2", 12, 20, 336, 21);

    PaneliPhone = PlaceChild<QGroupBox>(this, "PaneliPhone", 8, 8, 360, 100);
    Label1 = PlaceLabel(PaneliPhone, "Label1", QStringLiteral("iPhone:"), 12, 10, 336);
    RadioButton6 = PlaceCaptioned<QRadioButton>(PaneliPhone, "RadioButton6", QStringLiteral("TomTom app"), 12, 28,
                                                160, 20);
    RadioButton7 = PlaceCaptioned<QRadioButton>(PaneliPhone, "RadioButton7", QStringLiteral("Navigon app"), 180, 28,
                                                160, 20);
    Label2 = PlaceLabel(PaneliPhone, "Label2", QStringLiteral("&Email address:"), 12, 54, 336);
    Edit1 = PlaceChild<QLineEdit>(PaneliPhone, "Edit1", 12, 72, 336, 21);
    Label2->setBuddy(Edit1);
    PaneliPhone->hide();

    // These labels stay hidden: they carry captions that FormInTaal can translate and that the
    // format buttons take over below.
    lbl1 = PlaceLabel(this, "lbl1", QStringLiteral("A &TomTom itinerary file"), 0, 0, 0);
    lbl2 = PlaceLabel(this, "lbl2", QStringLiteral("A T&omTom POI file"), 0, 0, 0);
    lbl3 = PlaceLabel(this, "lbl3", QStringLiteral("A Google &Earth file"), 0, 0, 0);
    for (QLabel *hidden : {lbl1, lbl2, lbl3})
        hidden->hide();

    Button3 = PlaceChild<QToolButton>(this, "Button3", 8, 254, 25, 25);
    Button3->setText(QStringLiteral("..."));
    Button3->setToolTip(QStringLiteral("Settings"));
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 212, 254, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 293, 254, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormMail::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QToolButton::clicked, this, &TFormMail::Button3Click);
    // toggled fires for the button switched off as well as the one switched on, so one change can
    // run ChoiceClick twice; it derives everything from the current choices, so the repeat changes
    // nothing.
    for (QRadioButton *choice : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        connect(choice, &QRadioButton::toggled, this, [this] { ChoiceClick(); });

    // 1. Texts and the read-only mark.
    FormInTaal(this, false);
    Button3->setToolTip(GetText(QStringLiteral("Forms"), QStringLiteral("FormOptions"), Button3->toolTip()));
    Edit2->setText(GetMyProfileString(kEmailSection, QStringLiteral("Addresses"), QString()));
    CheckBox1->setText(GetText(QStringLiteral("FormProperties"), QStringLiteral("CheckBox1"), CheckBox1->text()));
    TFormMaps *form = state_.CurrentFormMaps;
    CheckBox1->setChecked(form && form->lblReadOnly.Tag == 1);

    // 2. The own format's captions; 3. the device family's wording.
    const QString ownRoute = OwnFormatCaption(lbl1->text());
    const QString ownPois = OwnFormatCaption(lbl2->text());
    // The own captions are taken before this rewording, because they are made from the labels'
    // first wording.
    if (services_.Navigator->CurrentGarminMode() == 1) {
        lbl1->setText(Text2Garmin(lbl1->text(), true));
        lbl2->setText(Text2Garmin(lbl2->text(), true));
    }

    // 4. A POI document cannot go to the makers.
    const bool poi = form && IsDocumentOfPOI(*form);
    RadioButton3->setText(poi ? lbl2->text() : lbl1->text());
    RadioButton5->setText(poi ? ownPois : ownRoute);
    RadioButton4->setText(lbl3->text());
    RadioButton1->setEnabled(!poi);

    // 5, 6. To others, in the navigator's format unless the own format is
    // preferred or the document is in it.
    RadioButton2->setChecked(true);
    RadioButton3->setChecked(true);
    const QString extension = state_.ActiveEnding().toLower();
    // Overrides the device format just selected. The ending was lower-cased, so ".VXR" counts like
    // ".vxr".
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("VexaFileTypeDefault"), 0) == 1 ||
        extension == u".vxr" || extension == u".vxp")
        RadioButton5->setChecked(true);
    ChoiceClick();

    // 7, 8. Size, and the phone mode's panel in place of the choices.
    if (phoneMode()) {
        Edit1->setText(GetMyProfileString(kMainSection, QStringLiteral("iPhoneEmail"), QString()));
        RadioButton7->setChecked(true);
        RadioButton6->setEnabled(false);
        for (QWidget *hidden : {static_cast<QWidget *>(PanelRecipient), static_cast<QWidget *>(PanelFormat),
                                static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(GroupBox1)})
            hidden->hide();
        PaneliPhone->show();
        // bottom() is the last row inside the panel, 8 + 100 - 1 = 107, so the buttons move up to
        // 117 and the window becomes 152 high. The width still comes from PanelFormat, whose
        // geometry stays valid while it is hidden.
        const int buttons = PaneliPhone->geometry().bottom() + 10;
        Button3->move(Button3->x(), buttons);
        Button1->move(Button1->x(), buttons);
        Button2->move(Button2->x(), buttons);
        setFixedSize(PanelFormat->geometry().right() + 16, buttons + 35);
    } else {
        setFixedSize(PanelFormat->geometry().right() + 16, 288);
    }
}

// Read from the state at each call: once Button1Click has set the tag to 2, this answers false.
bool TFormMail::phoneMode() const
{
    return state_.lbliPhone.Tag == -1;
}

// For the makers, Google Earth is not offered and the address list is hidden. If Google Earth was
// selected, the own format is chosen before the button is disabled, so no disabled choice stays
// checked. That selection runs this method again through toggled; the inner run finds RadioButton4
// cleared and does not repeat it.
void TFormMail::ChoiceClick()
{
    if (RadioButton1->isChecked()) {
        if (RadioButton4->isChecked())
            RadioButton5->setChecked(true);
        RadioButton4->setEnabled(false);
        GroupBox1->setVisible(false);
    } else {
        RadioButton4->setEnabled(true);
        GroupBox1->setVisible(!phoneMode());
    }
    CheckBox1->setVisible(RadioButton5->isChecked() && !phoneMode());
}

void TFormMail::Button1Click()
{
    state_.Email.Caption = RadioButton1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    state_.Email.Tag = RadioButton4->isChecked() ? 2 : RadioButton5->isChecked() ? 3 : 1;
    state_.lblReadOnly.Tag = CheckBox1->isChecked() ? 1 : 0;
    if (phoneMode()) {
        const QString phone = Edit1->text().trimmed();
        // A refused address keeps the window open before any setting is written.
        if (!PassesAddressTest(phone)) {
            QApplication::beep();
            Edit1->setFocus();
            Edit1->selectAll();
            return;
        }
        WriteMyProfileString(kMainSection, QStringLiteral("iPhoneEmail"), phone);
        // Written as a constant because RadioButton6 is disabled in phone mode, which leaves
        // RadioButton7 as the choice.
        WriteMyProfileString(kMainSection, QStringLiteral("iPhoneKind"), QStringLiteral("2"));
        state_.lbliPhone.Tag = 2;
        state_.lbliPhone.Caption = phone;
    }
    // In phone mode the hidden field still holds the list loaded by the constructor, so the stored
    // list is kept, apart from blanks at its ends.
    const QString addresses = Edit2->text().trimmed();
    WriteMyProfileString(kEmailSection, QStringLiteral("Addresses"), addresses);
    state_.MailToFriends = addresses;
    accept();
}

void TFormMail::Button3Click()
{
    ShowMailSettings();
}
