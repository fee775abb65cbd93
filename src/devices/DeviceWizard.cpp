/*
 * Runs a three-step wizard that establishes which navigation device is used and stores the answer
 * in the settings. showPage keeps the step number in the Tag property of btnContinue;
 * btnContinueClick opens the next step or, on the last one, hands over to tomTomPage, garminPage
 * or otherPage. The TomTom and Garmin methods probe for the device, compare it with the chosen
 * option and may offer to switch; returning before finish leaves the wizard open. Settings must be
 * written before finish, since closing runs done, which reads DefaultMode back into the shared
 * state.
 */
#include "DeviceWizard.h"

#include "DeviceSelectDialogs.h"
#include "NavigatorBackend.h"
#include "NetworkNavigator.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "Language.h"
#include "ServerLists.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kWizardDevice = QStringLiteral("Device");
const QString kWizardOptions = QStringLiteral("Options");
const QString kWizardMain = QStringLiteral("Main");

void WizardWrite(const QString &section, const char *key, const char *value)
{
    WriteMyProfileString(section, QString::fromLatin1(key), QString::fromLatin1(value));
}

int WizardInt(const QString &section, const char *key, int defaultValue)
{
    return GetMyProfileInt(section, QString::fromLatin1(key), defaultValue);
}

QLabel *WizardLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Radio buttons with the same parent exclude each other, so passing the panel as parent makes each
// panel a group of its own. That keeps the brand chosen on page 1 checked while the options on
// page 2 change.
QRadioButton *WizardRadio(QWidget *parent, QLayout *layout, const char *name, const char *text)
{
    auto *button = new QRadioButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

QWidget *WizardPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    // The layout installs itself on the panel, which then owns it; callers reach it through
    // panel->layout().
    new QVBoxLayout(panel);
    return panel;
}

// Unchecks every radio button of a panel (a group without a choice).
void WizardClear(QWidget *panel)
{
    for (QRadioButton *button : panel->findChildren<QRadioButton *>()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the change and restored afterwards.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace

// Returns the list in lower case, the form GarminNameListed needs. A file that is not there gives
// an empty text, so a device counts as not listed when no copy was ever fetched.
QString GarminCompatibilityText(const QString &localFile)
{
    if (!QFileInfo(localFile).isFile())
        return {};
    return FirstLinesWithinServerListBound(OpenFileForText(localFile), ServerList::DeviceNames).toLower();
}

// A plain substring search: " Model 5 " becomes "model 5" and is also found inside "model 55". The
// empty name is ruled out first, because contains is true for an empty string and a nameless
// device would then pass as listed.
bool GarminNameListed(const QString &displayName, const QString &listText)
{
    const QString name = displayName.trimmed().toLower();
    return !name.isEmpty() && listText.contains(name);
}

TFormDeviceSelect::TFormDeviceSelect(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), language_(state, services)
{
    setObjectName(QStringLiteral("FormDeviceSelect"));
    setWindowTitle(QStringLiteral("My Navigation Device"));
    // The calls to the outside go through these replaceable functions. They have to be set before
    // PreselectBrand runs at the end of this constructor, as it already uses interphoneMenuShown;
    // replacing that one later does not change the brand preselected here.
    layers.urlValid = [](const QString &address) { return IsUrlValid(address); };
    layers.fetch = [](const QString &address, const QString &localFile) {
        return TFormOptionsBase::GetInetFile(address, localFile, true, SmallFileLimit);
    };
    layers.interphoneMenuShown = [this] { return state_.lblInterphone.Tag > 0; };

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        WizardLabel(this, QStringLiteral("Complete the following steps to make communication with "
                                         "your navigation system as easy as possible. You have to do "
                                         "this only once.")));
    layout->addWidget(WizardLabel(
        this,
        QStringLiteral("But you can change your choices at any time via the 'Device' menu at the top.")));

    panelSelect1 = WizardPanel(this, "panelSelect1");
    auto *intro = new QLabel(panelSelect1);
    intro->setObjectName(QStringLiteral("Image1"));
    intro->setMinimumHeight(80);
    panelSelect1->layout()->addWidget(intro);

    panelSelect2 = WizardPanel(this, "panelSelect2");
    panelSelect2->layout()->addWidget(
        WizardLabel(panelSelect2, QStringLiteral("First of all: select your device type:")));
    RadioButton1 = WizardRadio(panelSelect2, panelSelect2->layout(), "RadioButton1", "&TomTom");
    RadioButton2 =
        WizardRadio(panelSelect2, panelSelect2->layout(), "RadioButton2", "&Garmin / BMW Navigator");
    RadioButton3 = WizardRadio(panelSelect2, panelSelect2->layout(), "RadioButton3", "&Other device type");

    panelSelect3a = WizardPanel(this, "panelSelect3a");
    panelSelect3a->layout()->addWidget(
        WizardLabel(panelSelect3a, QStringLiteral("Select your TomTom device")));
    RadioButtonTomTom1 = WizardRadio(panelSelect3a, panelSelect3a->layout(), "RadioButtonTomTom1",
                                     "My TomTom communicates via the &MyDrive app.");
    RadioButtonTomTom2 = WizardRadio(panelSelect3a, panelSelect3a->layout(), "RadioButtonTomTom2",
                                     "My TomTom communicates via the TomTom &HOME app.");
    RadioButtonTomTom3 = WizardRadio(panelSelect3a, panelSelect3a->layout(), "RadioButtonTomTom3",
                                     "&I don't know how my TomTom communicates.");

    panelSelect3b = WizardPanel(this, "panelSelect3b");
    panelSelect3b->layout()->addWidget(
        WizardLabel(panelSelect3b, QStringLiteral("Select your Garmin device")));
    RadioButtonGarmin1 = WizardRadio(panelSelect3b, panelSelect3b->layout(), "RadioButtonGarmin1",
                                     "&Upload routes to my Garmin device via the Garmin app:");
    panelSelect3b->layout()->addWidget(
        WizardLabel(panelSelect3b, QStringLiteral("Tread or Drive or Smartphone Link.")));
    panelSelect3b->layout()->addWidget(
        WizardLabel(panelSelect3b, QStringLiteral("(Select this option only if supported by your device.)")));
    RadioButtonGarmin2 = WizardRadio(panelSelect3b, panelSelect3b->layout(), "RadioButtonGarmin2",
                                     "Upl&oad routes to my Garmin device via USB cable connection.");
    RadioButtonGarmin3 = WizardRadio(panelSelect3b, panelSelect3b->layout(), "RadioButtonGarmin3",
                                     "&I don't know how my Garmin device communicates.");

    panelSelect3c = WizardPanel(this, "panelSelect3c");
    for (const char *text :
         {"If you have an Interphone device, Vexa will recognize it.",
          "Routes will be uploaded to your device in the right format.",
          "If you have some other device, make sure to save your routes in the right format.",
          "When done, copy them the right folder on your device."})
        panelSelect3c->layout()->addWidget(WizardLabel(panelSelect3c, QString::fromLatin1(text)));

    // The panels share one layout. A hidden panel takes no room in it, so the visible one
    // determines the height of the window.
    for (QWidget *panel : {panelSelect1, panelSelect2, panelSelect3a, panelSelect3b, panelSelect3c})
        layout->addWidget(panel);

    // The two hidden labels hold the captions that btnContinue switches between. showPage and
    // btnContinueClick copy the text from them, so a caption changed on the label reaches the
    // button.
    lblBtnContinue = new QLabel(QStringLiteral("&Continue >"), this);
    lblBtnContinue->setObjectName(QStringLiteral("lblBtnContinue"));
    lblBtnContinue->hide();
    lblBtnDone = new QLabel(QStringLiteral("&Done"), this);
    lblBtnDone->setObjectName(QStringLiteral("lblBtnDone"));
    lblBtnDone->hide();
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    btnBack = new QPushButton(QStringLiteral("< Go &Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnContinue = new QPushButton(QStringLiteral("&Continue >"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnContinue);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnContinue, &QPushButton::clicked, this, [this] { btnContinueClick(); });

    // FormInTaal runs first because showPage copies the text of lblBtnContinue to the button.
    FormInTaal(this, false);
    showPage(0);
    PreselectBrand();
    // The keyboard starts on the forward button: Cancel, first in the tab
    // order, would otherwise take it and with it Return.
    btnContinue->setFocus(Qt::OtherFocusReason);
}

TFormDeviceSelect::~TFormDeviceSelect() = default;

// Page 0 is the introduction, 1 the choice of brand and 2 the options for that brand. A Tag that
// has not been set yet also reads as 0.
int TFormDeviceSelect::page() const
{
    return btnContinue->property("Tag").toInt();
}

// Page 2 has three possible panels, so showPage(2) shows none of them: the caller must show the
// right one and fit the window again. Pages 0 and 1 hide all three and undo the Done caption.
void TFormDeviceSelect::showPage(int page)
{
    btnContinue->setProperty("Tag", page);
    panelSelect1->setVisible(page == 0);
    panelSelect2->setVisible(page == 1);
    if (page < 2) {
        panelSelect3a->hide();
        panelSelect3b->hide();
        panelSelect3c->hide();
        btnContinue->setText(lblBtnContinue->text());
    }
    btnBack->setEnabled(page > 0);
    FitToPage();
}

// The window takes the size of the page it shows, so every line of a longer
// page has its room.
void TFormDeviceSelect::FitToPage()
{
    adjustSize();
}

// Checks the stored brand or, when Type is not 1, 2 or 3, works one out. There a later check wins,
// because checking one exclusive button unchecks the previous one: TomTom is the start, an active
// Garmin mode replaces it, and a shown Interphone menu replaces both.
void TFormDeviceSelect::PreselectBrand()
{
    switch (WizardInt(kWizardDevice, "Type", 0)) {
    case 1:
        RadioButton1->setChecked(true);
        break;
    case 2:
        RadioButton2->setChecked(true);
        break;
    case 3:
        RadioButton3->setChecked(true);
        break;
    default:
        RadioButton1->setChecked(true);
        if (services_.Navigator->CurrentGarminMode() != 0)
            RadioButton2->setChecked(true);
        if (layers.interphoneMenuShown())
            RadioButton3->setChecked(true);
    }
}

void TFormDeviceSelect::btnContinueClick()
{
    switch (page()) {
    case 0:
        showPage(1);
        return;
    case 1:
        showPage(2);
        // The options are set anew from the settings each time page 2 opens, so a choice made
        // before going back is not kept.
        if (RadioButton1->isChecked()) {
            panelSelect3a->show();
            WizardClear(panelSelect3a);
            const int kind = WizardInt(kWizardDevice, "TypeTomTom", 0);
            // These are the kinds tomTomPage writes: 1 to 3 belong to the MyDrive option and 4 to
            // HOME. With no kind stored, Nav4Only equal to 1 also selects MyDrive. Otherwise no
            // button is checked, and tomTomPage insists on a choice.
            if (kind >= 1 && kind <= 3)
                RadioButtonTomTom1->setChecked(true);
            else if (kind == 4)
                RadioButtonTomTom2->setChecked(true);
            else if (kind == 0 && WizardInt(kWizardMain, "Nav4Only", 0) == 1)
                RadioButtonTomTom1->setChecked(true);
        } else if (RadioButton2->isChecked()) {
            panelSelect3b->show();
            WizardClear(panelSelect3b);
            // The app option needs a stored TypeGarmin as well as UseGarminDrive equal to 1. If
            // USB was stored (TypeGarmin 1) and the option was switched on later, the app button
            // is the one checked; a missing UseGarminDrive reads as 2 and gives USB.
            if (WizardInt(kWizardDevice, "TypeGarmin", 0) == 0 ||
                WizardInt(kWizardOptions, "UseGarminDrive", 2) != 1)
                RadioButtonGarmin2->setChecked(true);
            else
                RadioButtonGarmin1->setChecked(true);
        } else {
            panelSelect3c->show();
            btnContinue->setText(lblBtnDone->text());
        }
        // showPage fitted the window while the option panel was still hidden, so it has to be
        // fitted again.
        FitToPage();
        return;
    default:
        // The brand buttons are out of sight on this page but keep their state, which decides who
        // handles the answer.
        if (RadioButton1->isChecked())
            tomTomPage();
        else if (RadioButton2->isChecked())
            garminPage();
        else
            otherPage();
    }
}

void TFormDeviceSelect::btnBackClick()
{
    if (page() == 1)
        showPage(0);
    else if (page() == 2)
        showPage(1);
}

// Returns the id of the button pressed; the callers take anything but IdYes as a no. With
// garminWording the text goes through Text2Garmin, so one key such as Q43 serves both brands.
int TFormDeviceSelect::ask(const char *key, const char *englishDefault, bool garminWording)
{
    QString text = GetText("Questions", key, englishDefault);
    if (garminWording)
        text = Text2Garmin(text, true);
    return myMessageBox(text, MsgBox::YesNo | MsgBox::IconQuestion);
}

void TFormDeviceSelect::inform(const char *section, const char *key, const char *englishDefault,
                               bool garminWording)
{
    QString text = GetText(section, key, englishDefault);
    if (garminWording)
        text = Text2Garmin(text, true);
    myMessageBox(text, MsgBox::Ok | MsgBox::IconInformation);
}

// Calls must come in pairs, because override cursors stack and each one set needs its own restore.
// The callers ensure this with a scope guard. The option panels are disabled along with the
// buttons, so that the choice being checked stays the same during the search.
void TFormDeviceSelect::setProbing(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(btnBack),
                       static_cast<QWidget *>(btnContinue), panelSelect3a, panelSelect3b})
        w->setEnabled(!on);
    if (!on)
        btnBack->setEnabled(true);
    // The override cursor needs a GUI application, so it is left alone when the application object
    // is not a QApplication.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
}

void TFormDeviceSelect::finish(bool withMessage)
{
    if (withMessage)
        inform("Messages", "M78",
               "Routes and POIs will be uploaded to your device in the right format, regardless of the "
               "format of an "
               "open file.",
               false);
    // Set before accept, because accept runs done and with it M_File_SwitchClick.
    state_.ShowNextDevWin = 1;
    accept();
}

// Requires a choice and a Yes, probes for a device, settles any difference between choice and
// device, and stores the type last. On each early return this method has written neither Type nor
// TypeTomTom, and the wizard stays on its page.
void TFormDeviceSelect::tomTomPage()
{
    if (!RadioButtonTomTom1->isChecked() && !RadioButtonTomTom2->isChecked() &&
        !RadioButtonTomTom3->isChecked()) {
        inform("Messages", "M77", "Select an option before continuing!", false);
        return;
    }
    if (ask("Q43", "Connect your TomTom to your computer, and then continue.____Continue now?", false) !=
        MsgBox::IdYes)
        return;
    QString token;
    {
        // The inner block ends the probing state before any question or message appears, so these
        // come up with the normal cursor. The guard also does this if the search throws.
        setProbing(true);
        const auto probed = qScopeGuard([this] { setProbing(false); });
        ServicesNavigator &nav = *services_.Navigator;
        token = nav.ZoekTomTom(true, false, true, false, false).toUpper();
        const QString sounds = QStringLiteral("/personal/sounds/");
        // Splits a device that answers over the network into two kinds: if the sounds folder
        // answers it is Network, which is also noted in Nav3Found, and if not it is
        // MotorcycleNavigator.
        auto soundsAnswer = [&] {
            if (NAV3_FolderAnswers(sounds, NavigatorAddress() + sounds, layers.urlValid)) {
                token = DeviceToken(DeviceKind::Network);
                WizardWrite(kWizardMain, "Nav3Found", "1");
            } else {
                token = DeviceToken(DeviceKind::MotorcycleNavigator);
            }
        };
        if (DeviceKindOf(token) == DeviceKind::Network) {
            soundsAnswer();
        } else if (token.isEmpty()) {
            // An empty token means that the first search found nothing, so two other ways are
            // tried. The check for an attached WPD device comes last and overrides what the
            // folders said.
            if (NAV3_FolderAnswers(QStringLiteral("/personal/"), state_.TTNav3Personal, layers.urlValid))
                soundsAnswer();
            if (!nav.WPD_IsWPDattached(WPD_TOMTOM_RIDER_400).isEmpty())
                token = DeviceToken(DeviceKind::MotorcycleNavigator);
        }
    }
    // A drive letter marks a device reached through folders: "E:" has size 2 and a colon at index
    // 1, so home is true. The size test keeps at(1) within a shorter or empty token.
    const bool home = token.size() >= 2 && token.at(1) == u':';
    const bool cloud = IsReachedWithoutFolders(token);
    // Refusing the switch returns to the page, since the chosen option does not fit the device
    // found. Changing the button only brings the screen in line: what is stored below follows from
    // home and token, not from the button.
    if (RadioButtonTomTom1->isChecked() && home) {
        if (ask("Q44",
                "It looks like you have a TomTom attached that communicates with TomTom HOME. Do you want to "
                "switch, and select that option?",
                false) != MsgBox::IdYes)
            return;
        RadioButtonTomTom2->setChecked(true);
    } else if (RadioButtonTomTom2->isChecked() && cloud) {
        if (ask("Q45",
                "It looks like you have a TomTom attached that communicates with the TomTom MyDrive app. Do "
                "you "
                "want to switch, and select that option?",
                false) != MsgBox::IdYes)
            return;
        RadioButtonTomTom1->setChecked(true);
    } else if (RadioButtonTomTom3->isChecked()) {
        if (home)
            RadioButtonTomTom2->setChecked(true);
        else if (cloud)
            RadioButtonTomTom1->setChecked(true);
    }
    // With neither way of access found, no type is stored and the user can try again from the same
    // page.
    if (!home && !cloud) {
        inform("Messages", "M24",
               "Your TomTom cannot be found!__Make sure it is properly attached to__your computer and try "
               "again!",
               false);
        return;
    }
    if (home) {
        WizardWrite(kWizardOptions, "DefaultMode", "0");
        WizardWrite(kWizardDevice, "Type", "1");
        WizardWrite(kWizardDevice, "TypeTomTom", "4");
        WizardWrite(kWizardMain, "Nav4Only", "0");
    } else if (DeviceKindOf(token) == DeviceKind::Network) {
        WizardWrite(kWizardOptions, "DefaultMode", "0");
        WizardWrite(kWizardDevice, "Type", "1");
        WizardWrite(kWizardDevice, "TypeTomTom", "3");
        WizardWrite(kWizardMain, "Nav4Only", "0");
    } else {
        // Each flag is set to 0 before the call that may raise it, so a value left from an earlier
        // run cannot pass for success. If either is still 0 afterwards, the wizard stays open
        // without storing a type.
        state_.LoginCheck = 0;
        services_.Devices->ShowFormNavCloud(false);
        if (state_.LoginCheck == 0)
            return;
        state_.startUsingMyDrive = 0;
        services_.Devices->ShowFormDevice();
        if (state_.startUsingMyDrive == 0)
            return;
        WizardWrite(kWizardOptions, "DefaultMode", "0");
        WizardWrite(kWizardDevice, "Type", "1");
        // Nav4Only is read after both calls have returned: nonzero gives kind 1, zero kind 2.
        // Unlike the two branches above, this one leaves Nav4Only as it is.
        WizardWrite(kWizardDevice, "TypeTomTom", WizardInt(kWizardMain, "Nav4Only", 0) != 0 ? "1" : "2");
    }
    finish(true);
}

// Looks for the first device found in two compatibility lists and stops at the first match, so the
// second list is then not fetched. value(0) gives an empty name when there is no device, and
// GarminNameListed rejects that.
bool TFormDeviceSelect::GarminListed()
{
    const QString name = state_.myGarminNames.value(0);
    const QString base = state_.lblInternetPagina.Caption;
    const struct
    {
        const char *remote;
        const char *local;
    } lists[] = {{"garmin/GarminDriveAppCompatible.txt", "GarminComp1.txt"},
                 {"garmin/GarminSmartPhoneLinkAppCompatible.txt", "GarminComp2.txt"}};
    for (const auto &list : lists) {
        // Each call fetches the file again when a base address is known; without one, the copy
        // already on disk decides.
        const QString local = PadDocCaption + QString::fromLatin1(list.local);
        // A list that cannot be fetched keeps its last copy.
        if (!base.isEmpty())
            layers.fetch(base + QString::fromLatin1(list.remote), local);
        if (GarminNameListed(name, GarminCompatibilityText(local)))
            return true;
    }
    return false;
}

// Follows the same steps as tomTomPage, but the device is judged by its name in the app lists
// rather than by a token. The questions reuse the TomTom texts with garminWording switched on.
void TFormDeviceSelect::garminPage()
{
    if (!RadioButtonGarmin1->isChecked() && !RadioButtonGarmin2->isChecked() &&
        !RadioButtonGarmin3->isChecked()) {
        inform("Messages", "M77", "Select an option before continuing!", false);
        return;
    }
    if (ask("Q43", "Connect your TomTom to your computer, and then continue.____Continue now?", true) !=
        MsgBox::IdYes)
        return;
    {
        setProbing(true);
        const auto probed = qScopeGuard([this] { setProbing(false); });
        // The flag is up for this search only. Guards run in reverse order, so it drops first and
        // the probing state ends after it. The result is read from myGarmins and myGarminNames,
        // not from the return value.
        state_.FindAnyWpdDevice = 1;
        const auto anyBack = qScopeGuard([this] { state_.FindAnyWpdDevice = 0; });
        services_.Navigator->IsGarminAttached();
    }
    if (state_.myGarmins.isEmpty()) {
        inform("Messages", "M24",
               "Your TomTom cannot be found!__Make sure it is properly attached to__your computer and try "
               "again!",
               true);
        return;
    }
    // Exactly one device must be connected, because GarminListed looks at the first name only.
    if (state_.myGarmins.size() > 1) {
        inform("Messages", "M79",
               "You have more than one TomTom device connected to your computer. Make sure you have only one "
               "device "
               "connected.",
               true);
        return;
    }
    // A No here ends the attempt, because the app is not accepted for an unlisted device. A No to
    // Q47 below is different: USB remains possible for a listed device, so that choice stands and
    // is stored.
    if (RadioButtonGarmin1->isChecked() && !GarminListed()) {
        if (ask("Q46",
                "It looks like you have a TomTom attached that can only communicate via a USB cable. Do you "
                "want to "
                "switch, and select that option?",
                true) != MsgBox::IdYes)
            return;
        RadioButtonGarmin2->setChecked(true);
    }
    if (RadioButtonGarmin2->isChecked() && GarminListed()) {
        if (ask("Q47",
                "It looks like you have a TomTom attached that can upload routes via the app. Do you want to "
                "switch, "
                "and select that option?",
                true) == MsgBox::IdYes)
            RadioButtonGarmin1->setChecked(true);
    }
    if (RadioButtonGarmin3->isChecked()) {
        if (GarminListed())
            RadioButtonGarmin1->setChecked(true);
        else
            RadioButtonGarmin2->setChecked(true);
    }
    if (RadioButtonGarmin1->isChecked()) {
        // Still 0 after the dialog means that it was cancelled, as its OK sets 1. The inner block
        // destroys the dialog before the result is used.
        state_.SelectUseOfApp = 0;
        {
            TFormGarminDrive app(state_, services_, this);
            app.Button1->setText(
                GetText(QStringLiteral("FormOptions"), QStringLiteral("Button1"), QStringLiteral("OK")));
            CurrentDialogSeam()->execModal(&app, app.objectName());
        }
        if (state_.SelectUseOfApp == 0)
            return;
        // The default of 2 sets a missing key apart from a stored 0 or 1. A 0 means the user
        // confirmed the dialog with the box unticked, hence the offer to change to USB.
        const int use = WizardInt(kWizardOptions, "UseGarminDrive", 2);
        if (use == 2)
            return;
        if (use == 0) {
            if (ask("Q48",
                    "It looks like you don't want to use the app after all, and use a USB cable instead. Do "
                    "you want "
                    "to switch, and select that option?",
                    true) != MsgBox::IdYes)
                return;
            // Checking this button makes the next block run, and that block does the storing. In
            // the app branch RadioButtonGarmin1 stays checked, so the next block is skipped.
            RadioButtonGarmin2->setChecked(true);
        } else {
            WizardWrite(kWizardOptions, "DefaultMode", "1");
            WizardWrite(kWizardDevice, "Type", "2");
            WizardWrite(kWizardDevice, "TypeGarmin", "2");
        }
    }
    // USB also switches UseGarminDrive off; if it stayed 1, btnContinueClick would preselect the
    // app option the next time.
    if (RadioButtonGarmin2->isChecked()) {
        WizardWrite(kWizardOptions, "DefaultMode", "1");
        WizardWrite(kWizardDevice, "Type", "2");
        WizardWrite(kWizardDevice, "TypeGarmin", "1");
        WizardWrite(kWizardOptions, "UseGarminDrive", "0");
    }
    finish(true);
}

// Needs no probe, and leaves out message M78 because panelSelect3c has already explained the
// formats. DefaultMode becomes 0, as for a TomTom.
void TFormDeviceSelect::otherPage()
{
    WizardWrite(kWizardOptions, "DefaultMode", "0");
    WizardWrite(kWizardDevice, "Type", "3");
    finish(false);
}

void TFormDeviceSelect::done(int result)
{
    // Every way the wizard closes (a choice stored, Cancel, Escape, the
    // close button) comes through here once.
    if (!closed_) {
        // Set before the calls below, so that a second close during them cannot repeat the work.
        closed_ = true;
        // Picks up what a page method has just stored: 1 after a Garmin choice, 0 after the
        // others, and the earlier value after Cancel. Anything but 1 counts as 0. The state is
        // updated before M_File_SwitchClick so that the new mode is in place when it runs.
        const int mode = WizardInt(kWizardOptions, "DefaultMode", 0);
        state_.DefaultMode = mode == 1 ? 1 : 0;
        services_.MainWindow->M_File_SwitchClick(this);
        // Also written after Cancel, so Selected says that the wizard has been closed once, not
        // that a device was chosen.
        WizardWrite(kWizardDevice, "Selected", "1");
    }
    QDialog::done(result);
}
