/*
 * Builds four small dialogs: the choice of map provider, the entry of the Google Maps key, the
 * automatic backup and the Garmin waypoint limits. Each constructor creates its widgets in code
 * and calls FormInTaal; the last three then fill in what the settings store holds, so these values
 * are set after that call. The OK handlers write the store and end in accept(), which leads to
 * done(), as do Cancel, Escape and the close box. So done() holds the work that must happen
 * however a dialog closes: storing the provider, stopping the clipboard timer or ending language_.
 * The Garmin dialog also hands its general limit straight to the Preferences dialog it was opened
 * with.
 */
#include "MapDialogs.h"
#include "StepSpinBox.h"

#include "FormOptions.h"
#include "MapAndDeviceLists.h"
#include "MapProviderChoice.h"
#include "OptionsRules.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "OsWrappers.h"
#include "Settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>

namespace {

// The reads in the constructors and the writes in the handlers share these two section names.
// Changing one would leave settings stored earlier unread.
const QString kGoogleSection = QStringLiteral("Google");
const QString kOptionsKeys = QStringLiteral("Options");

// The map provider's own pages for an account, a key and its prices.
const char kAccountPage[] = "https://accounts.google.com/signup";
const char kKeyPage[] = "https://console.cloud.google.com/google/maps-apis/credentials";
const char kPricingPage[] = "https://mapsplatform.google.com/pricing/";

// Creates a widget owned by its parent and gives it the object name by which findChild can find it
// later. The caption is used for buttons and labels only; the compile-time test is needed because
// types such as QComboBox or a plain QWidget have no setText. A caption passed for another type is
// dropped, which is why the group boxes below get their titles separately.
template <typename W>
W *Component(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
        w->setText(caption);
    return w;
}

QLabel *Wrapped(QWidget *parent, const char *name, const char *text)
{
    auto *label = Component<QLabel>(parent, name, QLatin1String(text));
    label->setWordWrap(true);
    return label;
}

// The OK and Cancel buttons at the bottom right of a dialog.
void OkAndCancel(QDialog *dialog, QBoxLayout *layout, const char *ok, const char *cancel, QPushButton **okButton,
                 QPushButton **cancelButton)
{
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // The stretch takes the free width and so pushes both buttons to the right. The caller's two
    // pointers are filled in here, and the caller connects them afterwards, so this must run
    // before the connect lines.
    buttons->addStretch();
    *okButton = Component<QPushButton>(dialog, ok, QStringLiteral("OK"));
    *cancelButton = Component<QPushButton>(dialog, cancel, QStringLiteral("Cancel"));
    (*okButton)->setDefault(true);
    buttons->addWidget(*okButton);
    buttons->addWidget(*cancelButton);
}

} // namespace

// --- Map provider

TFormSelectMap::TFormSelectMap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSelectMap"));
    setWindowTitle(QStringLiteral("Select your map"));
    auto *layout = new QVBoxLayout(this);
    RadioButton1 = Component<QRadioButton>(this, "RadioButton1", QStringLiteral("&Open Street Maps"));
    layout->addWidget(RadioButton1);
    layout->addWidget(Wrapped(this, "Label1", "Free of charge, but slower."));
    RadioButton2 = Component<QRadioButton>(this, "RadioButton2", QStringLiteral("&Google Maps"));
    layout->addWidget(RadioButton2);
    layout->addWidget(Wrapped(this, "Label2", "Practically free of charge, faster and more detailed; it needs a key."));
    layout->addWidget(Wrapped(this, "Label3", "You can change this choice later in the Preferences window."));
    Button1 = Component<QPushButton>(this, "Button1", QStringLiteral("&Continue"));
    Button1->setDefault(true);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // One button is checked from the start, so closing without choosing stores a definite answer,
    // "0" for Open Street Maps.
    RadioButton1->setChecked(true);
    FormInTaal(this, false);
}

void TFormSelectMap::done(int result)
{
    // Whichever way the user closes it, the choice is stored; closed by the
    // program's end (a termination signal) nothing is, so the next start
    // asks again.
    if (!stored_ && !ProgramEndRequested()) {
        // Set before the write, so a second call of done() does not store the choice again.
        stored_ = true;
        WriteMyProfileString(kGoogleSection, QStringLiteral("UseGMaps"),
                             RadioButton1->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    }
    QDialog::done(result);
}

// --- Map key

TFormGoogleAPI::TFormGoogleAPI(FormVexaState &state, Services &services, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGoogleAPI"));
    setWindowTitle(QStringLiteral("Google Maps Key"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(this, "Label1", "You need a Google 'API key' in order to use Google Maps."));
    layout->addWidget(Wrapped(this, "Label2", "To get a key, you need a Google account."));
    layout->addWidget(Wrapped(this, "Label3", "Both can be created from here."));
    Button1 = Component<QPushButton>(this, "Button1", QStringLiteral("I don't have a Google &account yet. Create one."));
    Button2 = Component<QPushButton>(this, "Button2",
                                 QStringLiteral("I already have a Google account. Create the &API key that I need."));
    Button3 = Component<QPushButton>(this, "Button3", QStringLiteral("&Show me what to do to get a key."));
    Button7 = Component<QPushButton>(this, "Button7", QStringLiteral("Instruction &Video..."));
    for (QPushButton *b : {Button1, Button2, Button3, Button7})
        layout->addWidget(b);
    auto *label = Component<QLabel>(this, "Label5", QStringLiteral("Once you have a key, &enter it here:"));
    Edit1 = Component<QLineEdit>(this, "Edit1");
    // The buddy makes the label's shortcut move the focus to the field, since a label cannot take
    // it itself.
    label->setBuddy(Edit1);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addWidget(
        Wrapped(this, "Label6", "(If you already have a key, enter it here. There is no need to create a new one.)"));

    // The information lines, their button and the close button are children of this one widget, so
    // hiding it removes them together.
    PanelApiInfo = Component<QWidget>(this, "PanelApiInfo");
    auto *info = new QVBoxLayout(PanelApiInfo);
    auto *head = new QHBoxLayout;
    info->addLayout(head);
    head->addWidget(Component<QLabel>(PanelApiInfo, "Label7", QStringLiteral("Is Google Maps API free?")));
    // The panel's close button: the desktop's close picture, named by its hint.
    auto *hide = Component<QPushButton>(PanelApiInfo, "SpeedButton1");
    hide->setIcon(hide->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    hide->setToolTip(QStringLiteral("Hide this information"));
    hide->setFlat(true);
    head->addWidget(hide);
    info->addWidget(Wrapped(PanelApiInfo, "Label8",
                              "Google gives every account a monthly amount of map use free of charge."));
    info->addWidget(Wrapped(PanelApiInfo, "Label9",
                              "A route planner for one person stays well below it, so in practice the key costs "
                              "nothing."));
    Button6 = Component<QPushButton>(PanelApiInfo, "Button6", QStringLiteral("&More information..."));
    info->addWidget(Button6);
    layout->addWidget(PanelApiInfo);

    OkAndCancel(this, layout, "Button4", "Button5", &Button4, &Button5);

    // Takes a function and not a finished string, so the address is worked out at the click:
    // Button3 and Button7 use what state holds at that moment. The handlers keep references to
    // services and state, so both must outlive the dialog.
    auto web = [this, &services](QPushButton *button, std::function<QString()> address) {
        connect(button, &QPushButton::clicked, this,
                [&services, address = std::move(address)] { services.MainWindow->OpenWebAddress(address()); });
    };
    web(Button1, [] { return QString::fromLatin1(kAccountPage); });
    web(Button2, [] { return QString::fromLatin1(kKeyPage); });
    web(Button6, [] { return QString::fromLatin1(kPricingPage); });
    // The path is appended without a separator, so the caption must already end in a slash.
    web(Button3, [&state] { return state.lblInternetPagina.Caption + QStringLiteral("getkey/"); });
    web(Button7, [&state] { return state.LinkVoorVideoApiKey; });
    connect(hide, &QPushButton::clicked, PanelApiInfo, &QWidget::hide);
    connect(Button4, &QPushButton::clicked, this, &TFormGoogleAPI::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);

    FormInTaal(this, false);
    // The field starts with the stored key, or empty when there is none.
    Edit1->setText(GetMyProfileString(kGoogleSection, QStringLiteral("APIKey"), QString()));
    // The clipboard text at opening is the baseline for Timer1Timer. It is taken before the timer
    // starts, so a later tick can compare against what was there before the user went to fetch a
    // key.
    CBText = GetClipText();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The clipboard is looked at once a second.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormGoogleAPI::Timer1Timer);
    Timer1->start();
}

// Waits for a key to be copied while the dialog is open. Each tick passes the present clipboard
// text and the baseline to IsFreshMapKey; the first text it accepts goes into the field and ends
// the polling. So the field is filled this way at most once, and what the user types afterwards is
// not overwritten.
void TFormGoogleAPI::Timer1Timer()
{
    const QString text = GetClipText();
    if (!IsFreshMapKey(text, CBText))
        return;
    Timer1->stop();
    Edit1->setText(text);
    // The whole text is selected, so typing replaces it.
    Edit1->selectAll();
    Edit1->setFocus();
}

void TFormGoogleAPI::Button4Click()
{
    // The key is a browser key the map pages carry; it is stored as typed.
    WriteMyProfileString(kGoogleSection, QStringLiteral("APIKey"), Edit1->text());
    // The key must be in the store before this call, because accept() runs done(), which calls
    // MapKeyDialogClosed.
    accept();
}

// Runs for OK and Cancel alike. The flag is set first, so the timer is stopped and
// MapKeyDialogClosed is called once, even if done() comes again.
void TFormGoogleAPI::done(int result)
{
    if (!closed_) {
        closed_ = true;
        Timer1->stop();
        MapKeyDialogClosed();
    }
    QDialog::done(result);
}

// --- Automatic backup

TFormBackup::TFormBackup(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("FormBackup"));
    setWindowTitle(QStringLiteral("Automatic backup"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(this, "Label1", "Vexa can create a backup of the current situation automatically."));
    layout->addWidget(Wrapped(this, "Label2",
                              "This backup can be used to restore the previous situation after unforeseen "
                              "situations, like crashes."));
    CheckBox1 = Component<QCheckBox>(this, "CheckBox1", QStringLiteral("&Activate this option"));
    layout->addWidget(CheckBox1);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    auto *label = Component<QLabel>(this, "Label3", QStringLiteral("&Interval for creating a backup:"));
    ComboBox1 = Component<QComboBox>(this, "ComboBox1");
    label->setBuddy(ComboBox1);
    row->addWidget(label);
    row->addWidget(ComboBox1);
    row->addWidget(Component<QLabel>(this, "Label4", QStringLiteral("seconds")));
    row->addStretch();
    OkAndCancel(this, layout, "Button1", "Button2", &Button1, &Button2);
    connect(Button1, &QPushButton::clicked, this, &TFormBackup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Begin comes before FormInTaal, and its counterpart End is in done(). ChosenLanguage() is
    // called even when the first argument is false, so services.Preferences must be set in both
    // cases.
    language_.Begin(state.BezigMetVoorkeuren == 1, services.Preferences->ChosenLanguage());
    FormInTaal(this, false);
    // With nothing stored the backup counts as active, and Button1Click reads the setting with the
    // same default. Any number other than 0 means on.
    CheckBox1->setChecked(GetMyProfileInt(kOptionsKeys, QStringLiteral("BackupIntervalActive"), 1) != 0);
    // The items must be there before the text is set: in a list that cannot be edited,
    // setCurrentText only selects an existing item. A text that is not in the list leaves the
    // first item selected.
    ComboBox1->addItems(BackupIntervals());
    ComboBox1->setCurrentText(
        ShownBackupInterval(GetMyProfileString(kOptionsKeys, QStringLiteral("BackupInterval"), QStringLiteral("60"))));
}

// Stores the two settings and applies them to the running timer at once. The timer is switched off
// first and on last, so its interval changes while it is off.
void TFormBackup::Button1Click()
{
    const QString timer = QStringLiteral("TimerBackup");
    services_.MainWindow->SetTimerEnabled(timer, false);
    WriteMyProfileString(kOptionsKeys, QStringLiteral("BackupIntervalActive"),
                         CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteMyProfileString(kOptionsKeys, QStringLiteral("BackupInterval"), ComboBox1->currentText());
    // Works from the values read back from the store, so the text of the list becomes a number
    // here. The list holds seconds and the timer gets a thousand times that: "60" becomes 60000.
    if (GetMyProfileInt(kOptionsKeys, QStringLiteral("BackupIntervalActive"), 1) != 0) {
        services_.MainWindow->SetTimerInterval(
            timer, GetMyProfileInt(kOptionsKeys, QStringLiteral("BackupInterval"), 60) * 1000);
    } else {
        // When off, the timer gets a long interval, 1000 seconds in the same unit, and the
        // existing backup of the open documents is deleted.
        services_.MainWindow->SetTimerInterval(timer, 1000000);
        DeleteOpenDocumentsBackup(PadDocCaption);
    }
    // Also when off: its tick then writes nothing.
    services_.MainWindow->SetTimerEnabled(timer, true);
    accept();
}

// End belongs here and not in the OK handler, so Cancel and the close box end what the constructor
// began too.
void TFormBackup::done(int result)
{
    language_.End();
    QDialog::done(result);
}

// --- Garmin waypoint limits

TFormGarminWaypoints::TFormGarminWaypoints(TFormOptions &options, QWidget *parent)
    : QDialog(parent), options_(options)
{
    setObjectName(QStringLiteral("FormGarminWaypoints"));
    setWindowTitle(QStringLiteral("Maximum number of waypoints"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(this, "Label1",
                                "Specify here the maximum number of waypoints (via points and shaping points) that "
                                "you want to use when using Vexa."));
    layout->addWidget(Wrapped(this, "Label2",
                                "Setting the right number matters, as different devices have different "
                                "standards in this regard."));
    auto *general = Component<QGroupBox>(this, "GroupBox1");
    general->setTitle(QStringLiteral("General"));
    auto *generalRow = new QHBoxLayout(general);
    generalRow->addWidget(
        Component<QLabel>(general, "Label3", QStringLiteral("Default maximum number of waypoints (mainly for files in GPX 1.0 format):")));
    auto *generalLimit = Component<StepSpinBox>(general, "UpDown7");
    // The rule gets the present value and the plain target of the step: one step up from 50 passes
    // 50 and 51. GarminLimitStep decides the number that results.
    generalLimit->stepRule = [](int value, int steps) { return GarminLimitStep(value, value + steps); };
    UpDown7 = generalLimit;
    // The range is set before the value from the Preferences is filled in, and the spin box forces
    // that value into 10 to 1000.
    UpDown7->setRange(10, 1000);
    generalRow->addWidget(UpDown7);
    Label29 = Component<QLabel>(general, "Label29", QStringLiteral("(max. 1000)"));
    generalRow->addWidget(Label29);
    layout->addWidget(general);

    auto *specific = Component<QGroupBox>(this, "GroupBox2");
    specific->setTitle(QStringLiteral("Specific"));
    auto *grid = new QGridLayout(specific);
    grid->addWidget(Component<QLabel>(specific, "Label8", QStringLiteral("These are settings that apply to files in GPX 1.1 format.")), 0, 0, 1, 2);
    auto *choose = Component<QLabel>(specific, "Label4", QStringLiteral("&Select your device type or select 'custom':"));
    ComboBox1 = Component<QComboBox>(specific, "ComboBox1");
    choose->setBuddy(ComboBox1);
    grid->addWidget(choose, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Component<QLabel>(specific, "Label9", QStringLiteral("Maximum number:")), 2, 0);
    const char *const rows[][2] = {{"UpDown1", "Label5"}, {"UpDown2", "Label6"}, {"UpDown3", "Label7"}};
    const char *const captions[] = {"Via Points", "Shaping Points between two Via Points", "All waypoints together"};
    QSpinBox **spins[] = {&UpDown1, &UpDown2, &UpDown3};
    // The index ties the three tables together: i = 1 gives UpDown2, Label6 and the shaping points
    // caption, in grid row 4. ComboBox1Select finds the labels again as 5 + i, so their names must
    // stay consecutive.
    for (int i = 0; i < 3; ++i) {
        auto *row = Component<StepSpinBox>(specific, rows[i][0]);
        // With "increment by 10" one arrow step moves a row by ten.
        row->stepRule = [this](int value, int steps) { return value + steps * (CheckBox1->isChecked() ? 10 : 1); };
        *spins[i] = row;
        (*spins[i])->setRange(0, 1000);
        grid->addWidget(*spins[i], 3 + i, 0);
        grid->addWidget(Component<QLabel>(specific, rows[i][1], QLatin1String(captions[i])), 3 + i, 1);
    }
    // Created after the step rules that read it. That works because they look at the box only when
    // a step is made: from 20, one step up gives 30 when it is checked and 21 when not.
    CheckBox1 = Component<QCheckBox>(specific, "CheckBox1", QStringLiteral("&On click increment/decrement by 10"));
    grid->addWidget(CheckBox1, 6, 0, 1, 2);
    layout->addWidget(specific);
    OkAndCancel(this, layout, "Button1", "Button2", &Button1, &Button2);

    // Uses the text shown in the Preferences dialog's ComboBox1 at this moment, whether or not it
    // has been stored. It must come before FormInTaal and the GetText calls below.
    language_.Begin(true, options.ComboBox1->currentText());
    FormInTaal(this, false);

    // 1. The general limit of the Preferences.
    Label29->setText(options.Label29->text());
    UpDown7->setValue(options.UpDown7->value());
    // 2. The device list; its "Custom" entry in the user's language.
    const DeviceListFile list = ReadGarminDeviceList(PadDocCaption + QLatin1String(kGarminDeviceListFile));
    // A list that cannot be read is told but does not end the dialog, so the general limit can
    // still be changed.
    if (!list.found)
        myMessageBox(
            GetText("FormGarminWaypoints", "NoDeviceList",
                    "The list of Garmin device types (%s) could not be read; only the general limit can be "
                    "set.")
                .replace(QStringLiteral("%s"), QLatin1String(kGarminDeviceListFile)),
            MsgBox::Ok | MsgBox::IconWarning);
    QStringList devices = list.devices;
    // The entry is replaced in its place, so the positions do not shift. This matters because the
    // store holds a position and not a device name.
    if (const qsizetype custom = devices.indexOf(QStringLiteral("Custom")); custom >= 0)
        devices[custom] = GetText("Strings", "S148", "Custom");
    ComboBox1->addItems(devices);
    // 3. The stored position.
    ComboBox1->setCurrentIndex(
        GarminListPosition(GetMyProfileInt(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex"), 0), int(devices.size())));
    // Setting the index from code does not emit activated, and the signal is connected only below,
    // so the rows are filled by this direct call.
    ComboBox1Select();
    // The increment switch.
    CheckBox1->setChecked(GetMyProfileInt(kOptionsKeys, QStringLiteral("GarminMaxWaypointsIncrement"), 0) == 1);

    // Connected after the filling, so the starting values do not count as changes by the user. The
    // activated signal comes only from a choice the user makes, so the setCurrentIndex(0) in
    // RowChanged does not lead back to ComboBox1Select.
    connect(ComboBox1, &QComboBox::activated, this, &TFormGarminWaypoints::ComboBox1Select);
    for (int i = 0; i < 3; ++i)
        connect(Row(i), &QSpinBox::valueChanged, this, &TFormGarminWaypoints::RowChanged);
    connect(Button1, &QPushButton::clicked, this, &TFormGarminWaypoints::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Accepts 0 to 2 without a check, and is usable only once the constructor's loop has created the
// rows.
QSpinBox *TFormGarminWaypoints::Row(int i) const
{
    QSpinBox *const rows[] = {UpDown1, UpDown2, UpDown3};
    return rows[i];
}

// Fills the three rows for the chosen list position. Position 0 takes the stored custom numbers,
// also when the user picks it by hand, so numbers typed since are replaced. A higher position
// takes the built-in limits. With nothing selected (-1) the rows and their labels are disabled.
void TFormGarminWaypoints::ComboBox1Select()
{
    if (comboTag_ == 1)
        return;
    // comboTag_ tells who is changing things: 0 nobody, 1 RowChanged moving the list, 2 this
    // method filling the rows. Without the 2, each setValue would reach RowChanged, which would
    // put the list back to position 0 and lose the chosen device.
    comboTag_ = 2;
    const int position = ComboBox1->currentIndex();
    GarminLimits limits;
    if (position == 0) {
        limits = {GetMyProfileInt(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex_VP"), 29),
                  GetMyProfileInt(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex_SP"), 125),
                  GetMyProfileInt(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex_All"), 1000)};
    } else if (position > 0) {
        const std::optional<GarminLimits> builtIn = BuiltInGarminLimits(position);
        // A device without built-in limits keeps the numbers now in the rows: 20, 30 and 100 stay
        // 20, 30 and 100.
        limits = builtIn ? *builtIn : GarminLimits{UpDown1->value(), UpDown2->value(), UpDown3->value()};
    }
    const int values[] = {limits.via, limits.shaping, limits.all};
    for (int i = 0; i < 3; ++i) {
        Row(i)->setValue(values[i]);
        Row(i)->setEnabled(position >= 0);
        if (QWidget *label = findChild<QWidget *>(QStringLiteral("Label%1").arg(5 + i)))
            label->setEnabled(position >= 0);
    }
    comboTag_ = 0;
}

// A change by the user in one row moves the list to position 0, the custom one. The rows are not
// reloaded: with position 3 showing 30, 125 and 200, changing 30 to 31 gives position 0 with 31,
// 125 and 200. Nothing is stored until OK.
void TFormGarminWaypoints::RowChanged()
{
    if (comboTag_ == 2)
        return;
    // 1. The shown values become the custom ones.
    comboTag_ = 1;
    ComboBox1->setCurrentIndex(0);
    comboTag_ = 0;
}

void TFormGarminWaypoints::Button1Click()
{
    // The open Preferences dialog gets the general limit, and the next line also stores it without
    // waiting for that dialog's OK.
    options_.SetGarminLimit(UpDown7->value());
    WriteMyProfileString(kOptionsKeys, QStringLiteral("MaxWayPointsG"), QString::number(UpDown7->value()));
    // The position is stored as it is, -1 when nothing is selected; the constructor passes it
    // through GarminListPosition with the size of the list before using it again.
    WriteMyProfileString(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex"), QString::number(ComboBox1->currentIndex()));
    // The shown rows are stored as the custom numbers for every position, not just for 0. OK with
    // position 4 and 30, 125 and 200 stores all four numbers, and choosing position 0 later loads
    // 30, 125 and 200.
    WriteMyProfileString(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex_VP"), QString::number(UpDown1->value()));
    WriteMyProfileString(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex_SP"), QString::number(UpDown2->value()));
    WriteMyProfileString(kOptionsKeys, QStringLiteral("GarminMaxWaypointsItemsIndex_All"), QString::number(UpDown3->value()));
    WriteMyProfileString(kOptionsKeys, QStringLiteral("GarminMaxWaypointsIncrement"),
                         CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}

// Ends on every way of closing what language_.Begin started in the constructor. On OK the settings
// are already stored by then.
void TFormGarminWaypoints::done(int result)
{
    language_.End();
    QDialog::done(result);
}
