// The hotel search query and its dialog offscreen: the parts in their order,
// the dates that keep the departure after the arrival, and the settings.
#include "HotelSearch.h"
#include "POIsServices.h"
#include "ui/FormHotel.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Registry.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Each case compares the whole query string, so a part that moves, disappears or gains a separator
// fails the test even when its own value is right.
TEST(HotelSearchQuery, PartsStandInTheirOrder)
{
    // Left at its defaults, the choice has neither dates nor a star class, which leaves position,
    // radius and order=popularity.
    HotelSearchChoice all;
    HotelSearchChoice dated;
    dated.dates = true;
    dated.arrival = QDate(2024, 7, 5);
    dated.departure = QDate(2024, 7, 6);
    // The stars are an index counted from zero: starsIndex 3 gives class=4. With classes 2 the
    // query also carries class_interval=2, while classes 1 below sends the class alone.
    HotelSearchChoice minimum;
    minimum.sortOrder = 5;
    minimum.classes = 2;
    minimum.starsIndex = 3;
    HotelSearchChoice exact;
    exact.sortOrder = 4;
    exact.classes = 1;
    exact.starsIndex = 2;
    // Coordinates are rounded to six decimals and lose trailing zeros: -33.8688197 becomes
    // -33.86882 and 151.2092956 becomes 151.209296. The last three positions, with decimal commas,
    // a number too large for a double and text after the longitude, must give an empty query, not
    // a partial one.
    const struct
    {
        const char *position;
        const HotelSearchChoice *choice;
        const char *query;
    } cases[] = {
        {"52.37, 4.89", &all, "?aid=77&latitude=52.37&longitude=4.89&radius=10&order=popularity"},
        {"52.37,4.89", &dated,
         "?aid=77&latitude=52.37&longitude=4.89&radius=10&checkin_monthday=5&checkin_year_month=2024-7"
         "&checkout_monthday=6&checkout_year_month=2024-7&do_availability_check=1&order=popularity"},
        {"52.37,4.89", &minimum, "?aid=77&latitude=52.37&longitude=4.89&radius=10&order=name&class=4&class_interval=2"},
        {"-33.8688197,151.2092956", &exact,
         "?aid=77&latitude=-33.86882&longitude=151.209296&radius=10&order=price_for_two&class=3"},
        {"52,37, 4.89", &all, ""},
        {"1e999,4.89", &all, ""},
        {"52.37,4.89&order=x", &all, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HotelSearchString("77", c.position, *c.choice), c.query) << c.position;
}

class HotelDialogTest : public ::testing::Test
{
protected:
    // Settings written by one test would otherwise be read by the next, since both use the same
    // default file.
    HotelDialogTest() { QFile::remove(platform::Registry::DefaultFilePath()); }
    FormVexaState state;
    Services services;
    ScriptedDialogs dialogs;
};

TEST_F(HotelDialogTest, StoredChoicesComeBackAndOkKeepsThem)
{
    // These must be stored before the dialog is built, because the checks right after its
    // construction expect them in the controls.
    WriteMyProfileString("Main", "BookingClasses", "1");
    WriteMyProfileString("Main", "BookingClassesStars", "2");
    WriteMyProfileString("Main", "BookingSortOrder", "3");
    WriteMyProfileString("Main", "BookingRememberDate", "1");
    WriteMyProfileString("Main", "BookingArrivalDate", "45478"); // 5 July 2024
    state.BookingComAID = "77";
    TFormHotel dialog(state, "52.37,4.89");
    EXPECT_TRUE(dialog.RadioButton2->isChecked());
    EXPECT_EQ(dialog.ComboBox2->currentText(), "3");
    EXPECT_TRUE(dialog.ComboBox2->isEnabled());
    // Only the star list that belongs to the chosen radio button is enabled.
    EXPECT_FALSE(dialog.ComboBox3->isEnabled());
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 3);
    EXPECT_EQ(dialog.DateTimePicker1->date(), QDate(2024, 7, 5));
    // No departure was stored, so it is the day after the arrival.
    EXPECT_EQ(dialog.DateTimePicker2->date(), QDate(2024, 7, 6));

    // The departure stays after the arrival, both ways; the ticks move
    // together.
    dialog.DateTimePicker1->setDate(QDate(2024, 7, 6));
    // The arrival moved onto the departure, 6 July, which pushes the departure on by one day.
    EXPECT_EQ(dialog.DateTimePicker2->date(), QDate(2024, 7, 7));
    // A departure before the arrival of 6 July pulls the arrival back to the day before it, 2
    // July.
    dialog.DateTimePicker2->setDate(QDate(2024, 7, 3));
    EXPECT_EQ(dialog.DateTimePicker1->date(), QDate(2024, 7, 2));
    dialog.DateTimePicker1Checked->setChecked(true);
    EXPECT_TRUE(dialog.DateTimePicker2Checked->isChecked());

    dialog.RadioButton3->setChecked(true);
    // setChecked() emits no clicked signal, so the handler is called by hand.
    dialog.RadioButtonClick();
    dialog.ComboBox3->setCurrentIndex(3);
    dialog.Button1Click();
    EXPECT_EQ(state.BookString,
              "?aid=77&latitude=52.37&longitude=4.89&radius=10&checkin_monthday=2&checkin_year_month=2024-7"
              "&checkout_monthday=3&checkout_year_month=2024-7&do_availability_check=1&order=price&class=4"
              "&class_interval=2");
    EXPECT_EQ(GetMyProfileInt("Main", "BookingClasses", -1), 2);
    EXPECT_EQ(GetMyProfileInt("Main", "BookingClassesMinStars", -1), 3);
    // The day number of 2 July, three less than the 45478 stored above for 5 July.
    EXPECT_EQ(GetMyProfileInt("Main", "BookingArrivalDate", -1), 45475);
}

TEST_F(HotelDialogTest, TheServiceAsksToBookOnlyAfterOkWithAQuery)
{
    POIsServices pois(state, services);
    state.BookString = "kept";
    // The callback plays the user while the dialog is open, and its return value is the dialog's
    // result.
    dialogs.expectModal("FormHotel", [](QObject *dialog) {
        static_cast<TFormHotel *>(dialog)->Button2->click();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(pois.ShowFormHotel("52.37,4.89"));
    EXPECT_EQ(state.BookString, "kept");
    EXPECT_EQ(GetMyProfileInt("Main", "BookingSortOrder", -1), -1) << "Cancel stores nothing";

    // OK alone is not enough: the second position yields an empty query, so the service must
    // answer false although the dialog was accepted.
    for (const auto &[position, books] : {std::pair{"52.37,4.89", true}, std::pair{"52,37, 4.89", false}}) {
        dialogs.expectModal("FormHotel", [](QObject *dialog) {
            static_cast<TFormHotel *>(dialog)->Button1Click();
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(pois.ShowFormHotel(position), books) << position;
    }
}

} // namespace
