/*
 * Lays out the two cloud dialogs at fixed pixel positions and passes what the user entered to
 * CloudAccountFlow, whose answer decides whether OK closes the dialog. The option boxes are filled
 * from SelectCloudOptions, and the tag that comes with them goes back to the flow unchanged on OK.
 * Each dialog can lead to the other: the account dialog opens the explanation from Button3, and
 * the explanation gives DeviceOk a callback that shows the account dialog in its short form.
 * Captions are set first, then FormInTaal runs, and the stored values and signal connections
 * follow.
 */
#include "CloudAccountDialogs.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "Settings.h"

#include "PlaceChild.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QPushButton *CloudButton(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *button = PlaceChild<QPushButton>(parent, name, left, top, width, 25);
    button->setText(text);
    return button;
}

} // namespace

// --- The account dialog ---------------------------------------------------

TFormNavCloud::TFormNavCloud(CloudAccountFlow &flow, QWidget *parent) : QDialog(parent), flow_(flow)
{
    setObjectName(QStringLiteral("FormNavCloud"));
    setWindowTitle(QStringLiteral("TomTom Account"));
    // The children have absolute positions and no layout, so a new or taller control means moving
    // its neighbours and changing this size by hand.
    setFixedSize(409, 408);
    Label1 = PlaceLabel(
        this, "Label1",
        QStringLiteral("Vexa can copy routes, POIs and favorites to your device, using your TomTom "
                       "account (and TomTom MyDrive)."),
        12, 12, 389, 34);
    Label2 = PlaceLabel(
        this, "Label2",
        QStringLiteral("Therefore Vexa needs your login data for your TomTom account. Please enter "
                       "them below."),
        12, 51, 389, 34);
    Label3 = PlaceLabel(this, "Label3",
                        QStringLiteral("If you don't have a TomTom account, you can create one on the TomTom "
                                       "website by clicking on the link below."),
                        12, 87, 389, 34);
    Label4 = PlaceLabel(this, "Label4",
                        QStringLiteral("Make sure your TomTom device is connected to the same account."), 12,
                        123, 389, 34);
    Label5 =
        PlaceLabel(this, "Label5", QStringLiteral("&Email address of your TomTom account:"), 12, 172, 389);
    Edit1 = PlaceChild<QLineEdit>(this, "Edit1", 12, 192, 389, 21);
    // The buddy makes the letter after & in the label a shortcut that puts the focus in the field.
    Label5->setBuddy(Edit1);
    Label6 = PlaceLabel(this, "Label6", QStringLiteral("&Password:"), 12, 224, 389);
    Edit2 = PlaceChild<QLineEdit>(this, "Edit2", 12, 243, 356, 21);
    Edit2->setEchoMode(QLineEdit::Password);
    Label6->setBuddy(Edit2);
    BitBtn1 = PlaceChild<QToolButton>(this, "BitBtn1", 372, 243, 25, 23);
    BitBtn1->setIcon(QIcon::fromTheme(QStringLiteral("view-reveal-symbolic")));
    // An icon theme may lack this icon, which would leave the button blank; a character then takes
    // its place.
    if (BitBtn1->icon().isNull())
        BitBtn1->setText(QStringLiteral("\u25C9"));
    CheckBox1 = PlaceCaptioned<QCheckBox>(
        this, "CheckBox1", QStringLiteral("&Connect Vexa to my TomTom account (and TomTom MyDrive)"), 12, 283,
        389, 17);
    CheckBox2 = PlaceCaptioned<QCheckBox>(this, "CheckBox2",
                                          QStringLiteral("&Synchronize Vexa and TomTom favorites as well."),
                                          12, 310, 389, 17);
    Button3 = CloudButton(this, "Button3", QStringLiteral("&More about this feature..."), 12, 339, 389);
    Button1 = CloudButton(this, "Button1", QStringLiteral("OK"), 245, 374, 75);
    Button1->setDefault(true);
    Button2 = CloudButton(this, "Button2", QStringLiteral("Cancel"), 326, 374, 75);
    Label7 = PlaceLabel(this, "Label7", QStringLiteral("Create a TomTom account"), 12, 379, 220);
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));

    // Runs before the link is built from Label7's text further down, so that the link carries the
    // caption this call leaves.
    FormInTaal(this, false);
    Edit1->clear();
    Edit2->clear();
    Edit1->setText(GetMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), QString()));
    // The stored password never comes back into the field: the field only
    // says that one is stored, and an OK with the field left empty keeps it.
    if (!Edit1->text().isEmpty() && !flow_.StoredPassword().isEmpty())
        Edit2->setPlaceholderText(GetText(QStringLiteral("FormNavCloud"), QStringLiteral("PasswordStored"),
                                          QStringLiteral("(stored; leave empty to keep it)")));
    SelectOptions();

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    // The box reacts to clicked, which setChecked does not emit, so SelectOptions can fill the
    // boxes without CheckBox1Click overruling the enabled state it sets.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    Label7->setTextInteractionFlags(Qt::NoTextInteraction);
    connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });
    // A label emits linkActivated only for an anchor in its text, so the caption is wrapped in one
    // with a dummy target. It is escaped first, since a & or < in it would otherwise be read as
    // markup.
    Label7->setText(QStringLiteral("<a href=\"#\" style=\"color: blue;\">") + Label7->text().toHtmlEscaped() +
                    QStringLiteral("</a>"));
    Label7->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
}

// Runs on opening and again after the explanation has closed; ticks the boxes held before are
// overwritten.
void TFormNavCloud::SelectOptions()
{
    const CloudOptions o = SelectCloudOptions();
    CheckBox2->setChecked(o.sync);
    CheckBox1->setChecked(o.nav4);
    CheckBox2->setEnabled(o.syncEnabled);
    CheckBox2Tag = o.syncTag;
}

// Meant to be called before the dialog is shown. The independent case leaves the layout as built
// and does not bring back boxes that an earlier call has hidden.
void TFormNavCloud::FormNavCloudUsage(bool independent)
{
    if (independent) {
        Tag = 0;
        return;
    }
    // Measured before anything moves: 374 - 283 = 91. The OK button then lands at 283, where the
    // first box was, the link at 288, and the height goes from 408 to 317.
    const int d = Button1->y() - CheckBox1->y();
    CheckBox1->hide();
    CheckBox2->hide();
    Button3->hide();
    Button3->setEnabled(false);
    Button1->move(Button1->x(), Button1->y() - d);
    // Button1 has already moved, so its new position is taken as it is, without subtracting d
    // again.
    Button2->move(Button2->x(), Button1->y());
    Label7->move(Label7->x(), Button1->y() + 5);
    setFixedSize(width(), height() - d);
    Tag = 1;
}

// Unticking the connection greys the synchronize box but leaves its tick, and that tick is still
// passed on with OK.
void TFormNavCloud::CheckBox1Click()
{
    CheckBox2->setEnabled(CheckBox1->isChecked());
}

void TFormNavCloud::BitBtn1Click()
{
    // The field holds only what was typed in this dialog.
    Edit2->setEchoMode(Edit2->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    // Puts the focus in the field so that typing can go on after the switch.
    Edit2->setFocus();
}

void TFormNavCloud::Label7Click()
{
    flow_.OpenAccountCreation({});
}

void TFormNavCloud::Button3Click()
{
    TFormDevice device(flow_, false, QString(), this);
    // The constructor has filled the boxes from the settings; they now take this dialog's current
    // ticks instead. As setChecked emits no clicked signal, CheckBox1Click is called by hand to
    // enable or grey the second box to match.
    device.CheckBox1->setChecked(CheckBox1->isChecked());
    device.CheckBox2->setChecked(CheckBox2->isChecked());
    device.CheckBox1Click();
    CurrentDialogSeam()->execModal(&device, device.objectName());
    // Reads the options anew however the explanation was closed, since its OK goes through the
    // flow and may have changed them.
    SelectOptions();
}

void TFormNavCloud::Button2Click()
{
    reject();
}

// The dialog stays open unless the flow answers Closed. With other results the address is focused
// and selected for retyping, and a beep is added for BadAddress.
void TFormNavCloud::Button1Click()
{
    // Tag 0 is the independent layout, for which the flow is told true. In the short form the
    // hidden boxes still pass on the values SelectOptions gave them.
    const CloudAccountFlow::Result result = flow_.AccountOk(
        Tag == 0, Edit1->text(), Edit2->text(), CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox2Tag);
    if (result == CloudAccountFlow::Result::Closed) {
        accept();
        return;
    }
    if (result == CloudAccountFlow::Result::BadAddress)
        flow_.Beep();
    Edit1->setFocus();
    Edit1->selectAll();
}

// --- The device explanation -----------------------------------------------

TFormDevice::TFormDevice(CloudAccountFlow &flow, bool preferencesOpen, const QString &preferencesLanguage,
                         QWidget *parent)
    : QDialog(parent), flow_(flow)
{
    // Begins before the captions are set and FormInTaal runs, so that both fall within the
    // preview.
    preview_.Begin(preferencesOpen, preferencesLanguage);
    setObjectName(QStringLiteral("FormDevice"));
    setWindowTitle(QStringLiteral("My TomTom Device"));
    setFixedSize(768, 490);
    // Texts beside the frame end at 12 + 450 = 462, just short of its left edge at 467. The frame
    // reaches down to 8 + 197 = 205, so labels from 208 on can use the full width of 744.
    const int w = 450;
    PlaceLabel(
        this, "Label1",
        QStringLiteral("Do you have a device that communicates with MyDrive in receiving and sending routes, "
                       "favorites and POIs? (Rider 400, GO 500 or similar device)."),
        12, 8, w, 36);
    PlaceLabel(
        this, "Label1a",
        QStringLiteral("If you are not sure, take a look at the image on the right. If your screen looks "
                       "like this, you have such a device."),
        12, 48, w, 36);
    PlaceLabel(
        this, "Label2",
        QStringLiteral("In that case we strongly recommend that you let Vexa communicate with your device "
                       "via MyDrive, using your TomTom account. To do this, tick the first option box "
                       "below."),
        12, 88, w, 36);
    PlaceLabel(
        this, "Label3",
        QStringLiteral("Vexa will copy all data to MyDrive directly, without trying to find your TomTom."),
        12, 128, w, 36);
    PlaceLabel(this, "Label3a", QStringLiteral("MyDrive will then synchronize all data with your TomTom."),
               12, 168, w, 36);
    PlaceLabel(
        this, "Label3b",
        QStringLiteral("If you have a TomTom Rider, you can choose between copying routes via MyDrive or via "
                       "a USB cable. If you have some other TomTom device, or a TomTom app on your cell "
                       "phone, you cannot make this choice. In that case you have to copy routes to your "
                       "device via MyDrive."),
        12, 208, 744, 40);
    auto *screen = PlaceChild<QFrame>(this, "Image1", 467, 8, 296, 197);
    screen->setFrameShape(QFrame::StyledPanel);
    for (int top : {251, 357, 448}) {
        auto *bevel = PlaceChild<QFrame>(this, "Bevel", 8, top, 752, 2);
        // The three lines are built with one shared name; it is cleared so that they cannot be
        // found by it.
        bevel->setObjectName(QString());
        bevel->setFrameShape(QFrame::HLine);
    }
    PlaceLabel(this, "Label5", QStringLiteral("Leave the option box blank:"), 12, 259, 744);
    PlaceLabel(
        this, "Label6",
        QStringLiteral("- If you have a TomTom Rider and you want to copy your files via a USB cable."), 12,
        278, 744);
    PlaceLabel(this, "Label7",
               QStringLiteral("- If your TomTom device does not use MyDrive for routes, favorites and POIs."),
               12, 298, 744);
    PlaceLabel(
        this, "Label9",
        QStringLiteral("- If you want to use devices from other brands in addition to your TomTom Rider."),
        12, 318, 744);
    PlaceLabel(this, "Label8",
               QStringLiteral("In that case, Vexa will try to find your device for each separate action."),
               12, 337, 744);
    CheckBox1 = PlaceCaptioned<QCheckBox>(
        this, "CheckBox1", QStringLiteral("I want to &activate the option as described above."), 12, 372, 744,
        17);
    PlaceLabel(this, "Label4",
               QStringLiteral("(From the main window, use Ctrl+M to switch between on and off.)"), 30, 396,
               726);
    CheckBox2 = PlaceCaptioned<QCheckBox>(this, "CheckBox2",
                                          QStringLiteral("&Synchronize Vexa and TomTom favorites as well."),
                                          12, 420, 744, 17);
    Button1 = CloudButton(this, "Button1", QStringLiteral("OK"), 607, 458, 75);
    Button1->setDefault(true);
    Button2 = CloudButton(this, "Button2", QStringLiteral("Cancel"), 688, 458, 75);

    FormInTaal(this, false);
    const CloudOptions o = SelectCloudOptions();
    CheckBox2->setChecked(o.sync);
    CheckBox1->setChecked(o.nav4);
    CheckBox2->setEnabled(o.syncEnabled);
    CheckBox2Tag = o.syncTag;

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
}

// Covers a dialog destroyed without being closed. After a normal close done has already called
// End, so End then runs a second time here.
TFormDevice::~TFormDevice()
{
    preview_.End();
}

// In QDialog both accept and reject end in done, so OK, Cancel, Esc and the window's close button
// all end the preview here.
void TFormDevice::done(int result)
{
    preview_.End();
    QDialog::done(result);
}

void TFormDevice::CheckBox1Click()
{
    CheckBox2->setEnabled(CheckBox1->isChecked());
}

void TFormDevice::Button2Click()
{
    reject();
}

void TFormDevice::Button1Click()
{
    // The callback lets the flow ask for the account during its own work; the account dialog then
    // opens modally in its short form while this one is still open. A result other than Closed
    // leaves this dialog as it is.
    const CloudAccountFlow::Result result =
        flow_.DeviceOk(CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox2Tag,
                       [this] { ShowFormNavCloud(flow_, false); });
    if (result == CloudAccountFlow::Result::Closed)
        accept();
}

void ShowFormNavCloud(CloudAccountFlow &flow, bool independent)
{
    // The window active now becomes the parent, which can be another dialog when this is called
    // from the explanation. The layout has to be chosen before execModal, because it changes the
    // size and the Tag that OK reads.
    TFormNavCloud dialog(flow, QApplication::activeWindow());
    dialog.FormNavCloudUsage(independent);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void ShowFormDevice(CloudAccountFlow &flow, bool preferencesOpen, const QString &preferencesLanguage)
{
    TFormDevice dialog(flow, preferencesOpen, preferencesLanguage, QApplication::activeWindow());
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
