/*
 * Collects travel dates, a star class and a sort order, and turns them into the query string for a
 * hotel search. The constructor builds the controls, fills them from defaults and the saved "Main"
 * settings, and connects the signals only then, so that filling does not set off the handlers.
 * Afterwards the two date handlers keep arrival before departure, and RadioButtonClick lets only
 * the star list of the chosen class be used. Button1Click gathers everything in a
 * HotelSearchChoice, leaves the query in state_.BookString and passes the choice on to be stored.
 */
#include "FormHotel.h"

#include "HotelSearch.h"

#include "FormVexaState.h"

#include "FormInTaal.h"
#include "Language.h"
#include "Settings.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives back the pointer it got with its own type, so a control can be made, named and assigned in
// one expression.
template <typename W>
W *HotelNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The index is the number of stars less one: index 2 stands for three stars. The list starts
// disabled until RadioButtonClick finds its radio button checked.
QComboBox *StarList(QWidget *parent, const char *name)
{
    auto *list = HotelNamed(new QComboBox(parent), name);
    list->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                    QStringLiteral("5")});
    list->setCurrentIndex(0);
    list->setEnabled(false);
    return list;
}

// Bounds the saved number, so a damaged setting still gives a valid index: with an upper limit of
// 5, 9 becomes 5, -3 becomes 0, and a missing key gives 0.
int MainSetting(const char *key, int upper)
{
    return qBound(0, GetMyProfileInt(QStringLiteral("Main"), QLatin1String(key), 0), upper);
}

} // namespace

TFormHotel::TFormHotel(FormVexaState &state, const QString &hotel, QWidget *parent)
    : QDialog(parent), state_(state), hotel_(hotel)
{
    setObjectName(QStringLiteral("FormHotel"));
    setWindowTitle(QStringLiteral("Find a hotel"));
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QFormLayout;
    // Makes one row of tick box and date field. The field is the return value and the tick box
    // goes out through the pointer, so one call sets both members.
    const auto datePicker = [this, dates](const char *name, const char *tick, const QString &text, QCheckBox **box) {
        auto *row = new QHBoxLayout;
        *box = HotelNamed(new QCheckBox(text, this), tick);
        auto *edit = HotelNamed(new QDateEdit(this), name);
        edit->setCalendarPopup(true);
        row->addWidget(*box);
        row->addWidget(edit, 1);
        dates->addRow(row);
        return edit;
    };
    DateTimePicker1 = datePicker("DateTimePicker1", "Label1", QStringLiteral("&Arrival:"), &DateTimePicker1Checked);
    DateTimePicker2 = datePicker("DateTimePicker2", "Label2", QStringLiteral("&Departure:"), &DateTimePicker2Checked);
    layout->addLayout(dates);

    auto *group = HotelNamed(new QGroupBox(QStringLiteral(" Classification "), this), "GroupBox1");
    auto *grid = new QGridLayout(group);
    RadioButton1 = HotelNamed(new QRadioButton(QStringLiteral("Di&splay all"), group), "RadioButton1");
    RadioButton2 = HotelNamed(new QRadioButton(QStringLiteral("&Number of stars:"), group), "RadioButton2");
    RadioButton3 = HotelNamed(new QRadioButton(QStringLiteral("&Minimum number of stars:"), group), "RadioButton3");
    ComboBox2 = StarList(group, "ComboBox2");
    ComboBox3 = StarList(group, "ComboBox3");
    grid->addWidget(RadioButton1, 0, 0);
    grid->addWidget(RadioButton2, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(RadioButton3, 2, 0);
    grid->addWidget(ComboBox3, 2, 1);
    layout->addWidget(group);

    auto *sort = new QFormLayout;
    ComboBox1 = HotelNamed(new QComboBox(this), "ComboBox1");
    auto *sortLabel = HotelNamed(new QLabel(QStringLiteral("S&ort order:"), this), "Label3");
    sortLabel->setBuddy(ComboBox1);
    sort->addRow(sortLabel, ComboBox1);
    layout->addLayout(sort);
    CheckBox1 = HotelNamed(new QCheckBox(QStringLiteral("&Remember date of arrival"), this), "CheckBox1");
    layout->addWidget(CheckBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = HotelNamed(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button2 = HotelNamed(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    Button1->setDefault(true);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    FormInTaal(this, false);
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    // The departure starts one day after the arrival, the smallest gap the two date handlers
    // allow.
    DateTimePicker2->setDate(today.addDays(1));
    // A row's place in this table is the number that BookingSortOrder selects and choice.sortOrder
    // hands on. Moving a row would make a saved number mean another order. The limit of 5 below is
    // the last of the six places.
    static const struct
    {
        const char *key, *text;
    } orders[] = {{"S88", "Popularity"},
                  {"S89", "Class (ascending)"},
                  {"S90", "Class (descending)"},
                  {"S91", "Cheapest room for one person"},
                  {"S92", "Cheapest room for two persons"},
                  {"S93", "Name of hotel"}};
    for (const auto &order : orders)
        ComboBox1->addItem(GetText("Strings", order.key, order.text));
    ComboBox1->setCurrentIndex(MainSetting("BookingSortOrder", 5));
    // The same codes as in Button1Click: 0 all, 1 an exact number of stars, 2 a minimum. Only the
    // star list belonging to the code takes its saved index; the limit of 4 is five stars.
    switch (MainSetting("BookingClasses", 2)) {
    case 1:
        RadioButton2->setChecked(true);
        ComboBox2->setCurrentIndex(MainSetting("BookingClassesStars", 4));
        break;
    case 2:
        RadioButton3->setChecked(true);
        ComboBox3->setCurrentIndex(MainSetting("BookingClassesMinStars", 4));
        break;
    default:
        RadioButton1->setChecked(true);
    }
    // setChecked does not emit clicked, so the star lists are switched by this direct call.
    // starting_ is still true and keeps the focus where it is.
    RadioButtonClick();
    const bool remember = GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("BookingRememberDate"), 0) == 1;
    CheckBox1->setChecked(remember);
    // Only the arrival is read back; the departure becomes the day after it.
    if (remember) {
        const QDate arrival =
            DateOfDayNumber(GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("BookingArrivalDate"), 0));
        DateTimePicker1->setDate(arrival);
        DateTimePicker2->setDate(arrival.addDays(1));
    }

    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { DateTimePicker2Change(); });
    // The two boxes drive each other without going round in circles, because toggled is emitted
    // only on a real change: the second box finds the first one already set.
    connect(DateTimePicker1Checked, &QCheckBox::toggled, DateTimePicker2Checked, &QCheckBox::setChecked);
    connect(DateTimePicker2Checked, &QCheckBox::toggled, DateTimePicker1Checked, &QCheckBox::setChecked);
    for (QRadioButton *radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // From here on a click on a star class also moves the focus to its list.
    starting_ = false;
}

// Moving the arrival to or past the departure pushes the departure on: with 10 to 12 May, an
// arrival of 12 May gives a departure of 13 May. The other handler then runs, finds the order
// right and changes no date.
void TFormHotel::DateTimePicker1Change()
{
    if (DateTimePicker2->date() <= DateTimePicker1->date())
        DateTimePicker2->setDate(DateTimePicker1->date().addDays(1));
    DateTimePicker2Checked->setChecked(DateTimePicker1Checked->isChecked());
}

// The mirror case: a departure on or before the arrival pulls the arrival back to the day before
// the new departure.
void TFormHotel::DateTimePicker2Change()
{
    if (DateTimePicker2->date() <= DateTimePicker1->date())
        DateTimePicker1->setDate(DateTimePicker2->date().addDays(-1));
    DateTimePicker1Checked->setChecked(DateTimePicker2Checked->isChecked());
}

void TFormHotel::RadioButtonClick()
{
    ComboBox2->setEnabled(RadioButton2->isChecked());
    ComboBox3->setEnabled(RadioButton3->isChecked());
    // While the constructor fills the dialog only the enabled states are set.
    if (starting_)
        return;
    if (RadioButton2->isChecked())
        ComboBox2->setFocus();
    else if (RadioButton3->isChecked())
        ComboBox3->setFocus();
}

void TFormHotel::Button1Click()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    HotelSearchChoice choice;
    // One box is enough to ask, since both are kept equal.
    choice.dates = DateTimePicker1Checked->isChecked();
    choice.arrival = DateTimePicker1->date();
    choice.departure = DateTimePicker2->date();
    choice.sortOrder = ComboBox1->currentIndex();
    choice.classes = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    // The index counts from zero, so four stars are passed on as 3.
    choice.starsIndex = choice.classes == 1 ? ComboBox2->currentIndex() : ComboBox3->currentIndex();
    // Set before accept, so the query is ready when the dialog reports that it was accepted.
    state_.BookString = HotelSearchString(state_.BookingComAID, hotel_, choice);
    StoreHotelSearchChoice(choice, CheckBox1->isChecked());
    QGuiApplication::restoreOverrideCursor();
    accept();
}
