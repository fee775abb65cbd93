/*
 * Builds three device dialogs and leaves their outcome in the settings or in FormVexaState, where
 * the caller picks it up. The learned-list dialog loads four name lists, lets the user move or
 * delete names on screen, and stores them when OK is pressed. The family switch hands back a row
 * number through lblSwitchMode.Tag. The Garmin app dialog stores its option and address itself and
 * raises SelectUseOfApp, so that a confirmed dialog can be told from a cancelled one. Each
 * constructor builds and connects its widgets, then runs FormInTaal, and fills in stored values
 * last.
 */
#include "DeviceSelectDialogs.h"

#include "DeviceDialogLanguage.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTomTomDefinitions = QStringLiteral("TomTomDefinitions");
const QString kGarminDefinitions = QStringLiteral("GarminDefinitions");

// One learned list in the settings. Its names are stored under the prefix followed by a number
// from 0, such as myTomTom0 and myTomTom1. The section is held by reference, so it must refer to a
// string that lives as long as the table, as the two constants above do.
struct LearnedList
{
    const QString &section;
    const char *prefix;
};

// The order matters: entry i belongs to the list box at index i of the lists arrays in the
// constructor and in Button1Click. Reordering this table alone would load and store names under
// the wrong heading.
const LearnedList kLearnedLists[] = {{kTomTomDefinitions, "myTomTom"},
                                     {kTomTomDefinitions, "noTomTom"},
                                     {kGarminDefinitions, "myGarmin"},
                                     {kGarminDefinitions, "noGarmin"}};

QLabel *DialogLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QPushButton *DialogButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// A missing "@" (index -1) and a leading one (index 0) both fail the first test. With "b.cd"
// behind the "@" the dot is at 1 and 4 - 1 - 1 = 2 characters follow, so it passes; "b.c" leaves 3
// - 1 - 1 = 1 and fails. Untrimmed trailing spaces would count as characters behind the dot.
bool GarminAppAddressOk(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 1)
        return false;
    const QString rest = address.mid(at + 1);
    const qsizetype dot = rest.indexOf(u'.');
    return dot >= 0 && rest.size() - dot - 1 > 1;
}

// --- Learned device lists

QListWidget *TFormDeviceSelect2::makeList(const char *name)
{
    auto *list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    // A name lands in its sorted place whenever it is added, so a row number says nothing about
    // the order in which names came in.
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without the filter the Delete key would not reach DeleteSelected.
    list->installEventFilter(this);
    return list;
}

TFormDeviceSelect2::TFormDeviceSelect2(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), language_(state, services)
{
    setObjectName(QStringLiteral("FormDeviceSelect2"));
    setWindowTitle(QStringLiteral("My Navigation Device"));
    auto *layout = new QVBoxLayout(this);
    for (const char *text :
         {"Listed here are some of the devices that have ever been connected to your computer.",
          "They are marked as TomTom device or Garmin device or not.",
          "This information is used to identify your devices more quickly.",
          "Below you will find the option to correct this information if necessary.",
          "Select the device to be moved and click an arrow button to move it.",
          "To remove an item from a list, select it and press Delete on the keyboard."})
        layout->addWidget(new QLabel(QString::fromLatin1(text), this));

    ListBox1 = makeList("ListBox1");
    ListBox2 = makeList("ListBox2");
    ListBox3 = makeList("ListBox3");
    ListBox4 = makeList("ListBox4");
    auto *grid = new QGridLayout;
    // The lists take rows 0 and 2 of columns 0 and 2. That leaves column 1 for the left and right
    // arrows, and row 1 for the up and down arrows between the TomTom and Garmin lists.
    const struct
    {
        const char *label;
        const char *text;
        QListWidget *list;
        int row, column;
    } places[] = {{"Label7", "Marked as &TomTom device:", ListBox1, 0, 0},
                  {"Label8", "Marked as &non-TomTom device:", ListBox2, 0, 2},
                  {"Label9", "Marked as &Garmin device:", ListBox3, 2, 0},
                  {"Label10", "Marked as n&on-Garmin device:", ListBox4, 2, 2}};
    for (const auto &p : places) {
        QLabel *label = DialogLabel(this, p.label, QString::fromLatin1(p.text));
        // The & shortcut in the caption works through the buddy: it moves the focus to the list
        // under the label.
        label->setBuddy(p.list);
        auto *box = new QVBoxLayout;
        box->addWidget(label);
        box->addWidget(p.list);
        grid->addLayout(box, p.row, p.column);
    }
    auto arrow = [this](const char *name, Qt::ArrowType type) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(type);
        return button;
    };
    SpeedButton1 = arrow("SpeedButton1", Qt::RightArrow); // TomTom -> non-TomTom
    SpeedButton2 = arrow("SpeedButton2", Qt::LeftArrow);  // non-TomTom -> TomTom
    SpeedButton3 = arrow("SpeedButton3", Qt::RightArrow); // Garmin -> non-Garmin
    SpeedButton4 = arrow("SpeedButton4", Qt::LeftArrow);  // non-Garmin -> Garmin
    SpeedButton5 = arrow("SpeedButton5", Qt::UpArrow);    // Garmin -> TomTom
    SpeedButton6 = arrow("SpeedButton6", Qt::DownArrow);  // TomTom -> Garmin
    auto *top = new QVBoxLayout;
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    grid->addLayout(top, 0, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(SpeedButton6);
    middle->addWidget(SpeedButton5);
    grid->addLayout(middle, 1, 0);
    auto *bottom = new QVBoxLayout;
    bottom->addWidget(SpeedButton3);
    bottom->addWidget(SpeedButton4);
    grid->addLayout(bottom, 2, 1);
    layout->addLayout(grid);

    Button1 = DialogButton(this, "Button1", QStringLiteral("OK"));
    Button1->setDefault(true);
    Button2 = DialogButton(this, "Button2", QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Move(ListBox1, ListBox2); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Move(ListBox2, ListBox1); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { Move(ListBox3, ListBox4); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { Move(ListBox4, ListBox3); });
    // The vertical arrows link the two "marked as" lists only; a name in a "non" list has to go
    // through its own brand's list first.
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { Move(ListBox3, ListBox1); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { Move(ListBox1, ListBox3); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Selections live in one list at a time.
    QListWidget *lists[] = {ListBox1, ListBox2, ListBox3, ListBox4};
    for (QListWidget *list : lists) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            // Clearing another list fires this signal again for that list, now with an empty
            // selection. This test ends the nested call; without it, that call would clear the
            // list in which the user has just selected something.
            if (list->selectedItems().isEmpty())
                return;
            for (QListWidget *other : {ListBox1, ListBox2, ListBox3, ListBox4}) {
                if (other != list)
                    other->clearSelection();
            }
        });
    }

    FormInTaal(this, false);
    // Totaal adds up over the four lists: 3, 1, 0 and 2 names give 6. Button1Click needs this
    // opening total, so it must not be updated when names are moved or deleted.
    for (int i = 0; i < 4; ++i) {
        const QStringList names =
            ReadLearnedList(kLearnedLists[i].section, QString::fromLatin1(kLearnedLists[i].prefix));
        lists[i]->addItems(names);
        Totaal += int(names.size());
    }
}

// Moves the selected names on screen only; nothing reaches the settings before Button1Click. With
// nothing selected it beeps and returns the focus to the source list.
void TFormDeviceSelect2::Move(QListWidget *from, QListWidget *to)
{
    if (from->selectedItems().isEmpty()) {
        services_.MainWindow->Beep();
        from->setFocus();
        return;
    }
    // Taking an item out shifts the later rows up, so the loop runs from the last row to the
    // first: with rows 1 and 2 selected, taking 2 leaves 1 in place. A forward loop would skip
    // rows.
    for (int row = from->count() - 1; row >= 0; --row) {
        if (!from->item(row)->isSelected())
            continue;
        QListWidgetItem *item = from->takeItem(row);
        // Only the text goes across. The target gets a new, unselected item, and the old one must
        // be deleted here because takeItem hands its ownership to the caller.
        to->addItem(item->text());
        delete item;
    }
    from->setFocus();
}

// Removes the selected names after a Yes; any other answer leaves the list alone. The settings
// keep the names until OK, so Cancel undoes the removal.
void TFormDeviceSelect2::DeleteSelected(QListWidget *list)
{
    if (list->selectedItems().isEmpty())
        return;
    const QString question =
        GetText(QStringLiteral("Questions"), QStringLiteral("Q3___"),
                QStringLiteral("Are you sure you want to remove the selection from the list?"));
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    // Backwards for the same reason as in Move.
    for (int row = list->count() - 1; row >= 0; --row) {
        if (list->item(row)->isSelected())
            delete list->takeItem(row);
    }
}

// Sees the key presses of the lists before the lists do. Delete is swallowed even when nothing is
// selected; other keys pass on, so moving through a list by keyboard keeps working.
bool TFormDeviceSelect2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (auto *list = qobject_cast<QListWidget *>(watched)) {
            DeleteSelected(list);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rewrites the four lists from scratch. Names can only move or disappear while the dialog is open,
// so no list can outgrow Totaal: with 6 names in total, numbers 0 to 5 are emptied under each
// prefix, which is enough even if all six end up in one box.
void TFormDeviceSelect2::Button1Click()
{
    // The old numbers are emptied first, so that a shorter list leaves
    // nothing behind its last name.
    for (const LearnedList &l : kLearnedLists) {
        for (int n = 0; n < Totaal; ++n)
            WriteMyProfileString(l.section, QString::fromLatin1(l.prefix) + QString::number(n), QString());
    }
    QListWidget *lists[] = {ListBox1, ListBox2, ListBox3, ListBox4};
    for (int i = 0; i < 4; ++i) {
        // Numbering starts at 0 in each list and follows the sorted rows on screen, not the order
        // in which the names were read.
        for (int row = 0; row < lists[i]->count(); ++row)
            WriteMyProfileString(kLearnedLists[i].section,
                                 QString::fromLatin1(kLearnedLists[i].prefix) + QString::number(row),
                                 lists[i]->item(row)->text());
    }
    accept();
}

// --- Device family switch

TFormSwitch::TFormSwitch(FormVexaState &state, bool mainMinimised, QWidget *parent)
    : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FormSwitch"));
    setWindowTitle(QStringLiteral("Default"));
    auto *layout = new QVBoxLayout(this);
    Label1 = DialogLabel(this, "Label1", QStringLiteral("&Default:"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label1->setBuddy(ListBox1);
    Button1 = DialogButton(this, "Button1", QStringLiteral("OK"));
    Button1->setDefault(true);
    Button2 = DialogButton(this, "Button2", QStringLiteral("Cancel"));
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    // Listening to the selection rather than to mouse clicks also covers changes made by keyboard.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    FormInTaal(this, false);
    resize(220, 160);
    // The dialog then goes to the middle of the primary screen's available area. The size has to
    // be set first, because the position is worked out from the current geometry.
    if (mainMinimised) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    ListBox1->addItem(QStringLiteral("TomTom"));
    // Only the caption depends on TTOnly. Row 0 and row 1 stand for DefaultMode 0 and 1 in either
    // case, so the order of these two items must stay as it is.
    ListBox1->addItem(
        TTOnly == 1 ? GetText(QStringLiteral("Strings"), QStringLiteral("S103"), QStringLiteral("Device"))
                    : QStringLiteral("Garmin"));
    // The mode is used directly as a row number, so only 0 and 1 are let through. With another
    // value no row is preselected and OK stays disabled until the user picks one.
    if (state_.DefaultMode == 0 || state_.DefaultMode == 1)
        ListBox1->setCurrentRow(state_.DefaultMode);
    // Needed when no row was preselected: no selection signal has fired then, and OK would still
    // be enabled.
    ListBox1Click();
}

void TFormSwitch::ListBox1Click()
{
    Button1->setEnabled(!ListBox1->selectedItems().isEmpty());
}

void TFormSwitch::Button1Click()
{
    // A row can be current without being selected, so both are tested before it is reported. Only
    // the Tag is set here; acting on the new mode is up to the caller, and Cancel leaves the Tag
    // untouched.
    const int row = ListBox1->currentRow();
    if (row < 0 || row > 1 || !ListBox1->item(row)->isSelected())
        return;
    state_.lblSwitchMode.Tag = row;
    accept();
}

// --- Garmin app option

TFormGarminDrive::TFormGarminDrive(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), language_(state, services)
{
    setObjectName(QStringLiteral("FormGarminDrive"));
    setWindowTitle(QStringLiteral("Garmin app"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        DialogLabel(this, "Label1",
                    QStringLiteral("Do you use a Garmin app: Tread or Drive or Smartphone Link? Then you "
                                   "can send your routes to your navigation device by email, if the "
                                   "device is connected to the app.")));
    layout->addWidget(
        DialogLabel(this, "Label2", QStringLiteral("You can activate or deactivate that option below.")));
    CheckBox1 = new QCheckBox(QStringLiteral("&Use the Garmin app to send routes"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    layout->addWidget(DialogLabel(
        this, "Label3", QStringLiteral("(From the main window, use Ctrl+D to switch between on and off.)")));
    QLabel *addressLabel =
        DialogLabel(this, "Label4", QStringLiteral("&Email address to send your route to:"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    addressLabel->setBuddy(Edit1);
    layout->addWidget(addressLabel);
    layout->addWidget(Edit1);
    Button1 = DialogButton(this, "Button1", QStringLiteral("&Continue"));
    Button1->setDefault(true);
    Button2 = DialogButton(this, "Button2", QStringLiteral("Cancel"));
    Button3 = DialogButton(this, "Button3", QStringLiteral("..."));
    Button3->setToolTip(QStringLiteral("Settings"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    FormInTaal(this, false);
    // A missing key reads as 0, so the option starts switched off.
    const bool on = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseGarminDrive"), 0) == 1;
    CheckBox1->setChecked(on);
    // Setting an unchecked box to unchecked emits no toggled signal, so CheckBox1Click may not
    // have run and the field needs its state set here.
    Edit1->setEnabled(on);
    Edit1->setText(GetMyProfileString(QStringLiteral("Email"), QStringLiteral("TO_Address"), QString()));
    // The present tooltip serves as the default, so the button keeps a text when the language has
    // no entry for it.
    Button3->setToolTip(GetText(QStringLiteral("Forms"), QStringLiteral("FormOptions"), Button3->toolTip()));
}

void TFormGarminDrive::CheckBox1Click()
{
    Edit1->setEnabled(CheckBox1->isChecked());
}

void TFormGarminDrive::Button1Click()
{
    if (!CheckBox1->isChecked()) {
        // The address stays as it was stored.
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("UseGarminDrive"),
                             QStringLiteral("0"));
        // Says that the dialog was confirmed, not what was chosen: the value is 1 for both on and
        // off. garminPage in the wizard sets it to 0 beforehand and then reads UseGarminDrive to
        // learn the choice.
        state_.SelectUseOfApp = 1;
        accept();
        return;
    }
    const QString address = Edit1->text().trimmed();
    // A rejected address writes nothing and keeps the dialog open, with the text selected so that
    // it can be typed over.
    if (!GarminAppAddressOk(address)) {
        services_.MainWindow->Beep();
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    WriteMyProfileString(QStringLiteral("Email"), QStringLiteral("TO_Address"), address);
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("UseGarminDrive"), QStringLiteral("1"));
    state_.SelectUseOfApp = 1;
    accept();
}

// Leaves this dialog open, with its check box and address as they are.
void TFormGarminDrive::Button3Click()
{
    services_.Online->ShowFormMailSettings();
}
