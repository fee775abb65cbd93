// The main window's wording for the device family, applied to a real window
// whose items carry the main window's names.

#include "NavigatorDetection.h"

#include "DeviceChoiceDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "NavigatorServices.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A solid 8 by 8 picture, so that a single pixel is enough to tell later which picture an icon was
// made from.
QPixmap Filled(Qt::GlobalColor colour)
{
    QPixmap p(8, 8);
    p.fill(colour);
    return p;
}

// Asks for the size Filled draws, so nothing is scaled, and reads a pixel near the middle.
QRgb Colour(const QIcon &icon)
{
    return icon.pixmap(8, 8).toImage().pixel(4, 4);
}

// Answers the one mode query with a fixed 1; the first test registers it just for the pass that
// checks the hint of SpeedButton27.
struct GarminMode : NavigatorServices
{
    int CurrentGarminMode() override { return 1; }
};

class DeviceFamilyWordingTest : public ::testing::Test
{
protected:
    // Vexa2Garmin is handed only the two top-level widgets, so the object names set here tie each
    // item to its wording. Every action starts with its own object name as text, which means an
    // expected caption can only have come from Apply.
    void SetUp() override
    {
        window.setObjectName("FormVexa");
        menu = window.menuBar()->addMenu("T&omTom");
        menu->setObjectName("M_TomTom");
        for (const char *name : {"M_TomTom_GarminSelect", "M_TomTom_Open", "M_TomTom_OpenFav", "M_TomTom_Copy",
                                 "M_TomTom_Delete", "M_TomTom_RouteActive", "M_TomTom_CopyHOME", "M_TomTom_RunHOME",
                                 "M_TomTom_SplashScreen", "N18", "M_TomTom_POI_Install", "M_TomTom_POI_Delete",
                                 "M_TomTom_POI_POIManagement", "M_TomTom_POI", "M_TomTom_Tracks", "M_File_Convert1",
                                 "M_File_Convert2", "M_Waypoint_Mark_W1", "M_Waypoint_Mark_B1"})
            menu->addAction(name)->setObjectName(name);
        for (const char *name : {"SpeedButton15", "SpeedButton27", "MarkW1", "MarkB1"})
            (new QToolButton(&window))->setObjectName(name);
        // Red is also the colour of the TomTom picture below, so a blue icon later proves that the
        // Garmin picture was taken over.
        button("SpeedButton15")->setIcon(Filled(Qt::red));
        for (auto [name, colour] : {std::pair{"imgButtonTomTom", Qt::red}, std::pair{"imgButtonGarmin", Qt::blue}}) {
            auto *image = new QLabel(&window);
            image->setObjectName(name);
            image->setPixmap(Filled(colour));
            image->hide();
        }
        library.setObjectName("FormLibrary");
        for (const char *name : {"SpeedButton2", "SpeedButton7", "SpeedButton10"})
            (new QToolButton(&library))->setObjectName(name);
        // TTOnly is a global: it is reset here and again in TearDown, so the test that sets it to
        // 1 cannot change the wording in another one.
        TTOnly = 0;
    }
    void TearDown() override { TTOnly = 0; }

    QAction *item(const char *name) { return window.findChild<QAction *>(name); }
    QToolButton *button(const char *name) { return window.findChild<QToolButton *>(name); }
    void Apply(bool garmin) { detection.Vexa2Garmin(garmin, &window, &library); }

    QMainWindow window;
    QWidget library;
    QMenu *menu = nullptr;
    FormVexaState state;
    Services services;
    // Declared last because it is built from state and services, and members are constructed in
    // the order of declaration.
    NavigatorDetection detection{state, services, nullptr};
};

TEST_F(DeviceFamilyWordingTest, GarminWordingTwiceKeepsEveryItemsAccessKey)
{
    Apply(false);
    EXPECT_EQ(menu->title(), "&Device (TomTom)");
    EXPECT_EQ(item("M_TomTom_Copy")->text(), "&Copy to TomTom...");
    EXPECT_EQ(button("SpeedButton15")->toolTip(), "Copy to TomTom");
    // For an action this is its own flag, so it can be checked although the menu is never opened.
    EXPECT_FALSE(item("M_TomTom_GarminSelect")->isVisible());
    EXPECT_TRUE(item("M_TomTom_CopyHOME")->isVisible());

    state.LibActive = 1;
    GarminMode garminMode; // the hint of SpeedButton27 follows the mode
    RegisterNavigatorServices(&garminMode);
    Apply(true);
    // The registered object is a local of this test, so it is taken out again as soon as the pass
    // that needs it is over.
    RegisterNavigatorServices(nullptr);
    EXPECT_EQ(menu->title(), "&Device (Garmin)");
    // The access key moves with the wording, from the C of "&Copy to TomTom..." to the G of
    // "&Garmin".
    EXPECT_EQ(item("M_TomTom_Copy")->text(), "Copy to &Garmin...");
    EXPECT_EQ(item("M_TomTom_OpenFav")->text(), "Open &Garmin favorites...");
    EXPECT_EQ(item("M_File_Convert2")->text(), "Convert to &Garmin itinerary");
    EXPECT_EQ(button("SpeedButton15")->toolTip(), "Copy to Garmin");
    EXPECT_EQ(Colour(button("SpeedButton15")->icon()), QColor(Qt::blue).rgb());
    EXPECT_TRUE(item("M_TomTom_GarminSelect")->isVisible());
    for (const char *hidden : {"M_TomTom_RouteActive", "M_TomTom_CopyHOME", "N18", "M_TomTom_Tracks"})
        EXPECT_FALSE(item(hidden)->isVisible()) << hidden;
    EXPECT_EQ(item("M_TomTom_POI_POIManagement")->text(), "&POI Management\tF7");
    EXPECT_EQ(button("SpeedButton27")->toolTip(), "My Garmin Device");
    EXPECT_EQ(button("MarkW1")->toolTip(), "Shaping point (without obligation)");
    EXPECT_EQ(item("M_Waypoint_Mark_B1")->text(), "&Via point (obliged)");
    EXPECT_EQ(state.MarkW1.Hint, "Shaping point (without obligation)");
    for (const char *name : {"SpeedButton2", "SpeedButton7", "SpeedButton10"})
        EXPECT_EQ(Colour(library.findChild<QToolButton *>(name)->icon()), QColor(Qt::blue).rgb()) << name;
    EXPECT_EQ(library.findChild<QToolButton *>("SpeedButton2")->toolTip(), "Copy to Garmin");

    // This pass starts from captions that already say Garmin. The texts must come out the same,
    // with no access key lost.
    Apply(true);
    EXPECT_EQ(item("M_TomTom_Copy")->text(), "Copy to &Garmin...");
    EXPECT_EQ(item("M_File_Convert1")->text(), "Convert to &Garmin POI file");
    for (const char *name : {"M_TomTom_Open", "M_TomTom_OpenFav", "M_TomTom_Delete", "M_File_Convert2"})
        EXPECT_TRUE(item(name)->text().contains(u'&')) << name;
    EXPECT_EQ(button("SpeedButton15")->toolTip(), "Copy to Garmin");

    // Going back must restore the TomTom texts and the red glyph, so the Garmin pass may not
    // destroy what this needs.
    Apply(false);
    EXPECT_EQ(item("M_TomTom_Copy")->text(), "&Copy to TomTom...");
    EXPECT_EQ(Colour(button("SpeedButton15")->icon()), QColor(Qt::red).rgb());
    EXPECT_EQ(button("MarkB1")->toolTip(), "Destination");
}

TEST_F(DeviceFamilyWordingTest, TheSingleFamilyInterfaceUsesTheDeviceWord)
{
    TTOnly = 1;
    Apply(false);
    Apply(true);
    EXPECT_EQ(item("M_TomTom_Delete")->text(), "Delete from &Device...");
    EXPECT_EQ(button("SpeedButton15")->toolTip(), "Copy to Device");
    EXPECT_EQ(Colour(button("SpeedButton15")->icon()), QColor(Qt::red).rgb()); // glyph kept

    ScriptedDialogs dialogs;
    QString caption, buttonText;
    // The handler has to be in place before SelectGarminDevice opens the dialog. It copies the
    // texts while the dialog surely exists, then rejects it to end the modal wait.
    dialogs.expectModal("FormTTSelect", [&](QObject *o) {
        auto *d = static_cast<TFormTTSelect *>(o);
        caption = d->windowTitle();
        buttonText = d->Button1->text();
        d->reject();
        return 0;
    });
    detection.SelectGarminDevice(0);
    // Both strings start empty, so these checks also prove that the handler ran.
    EXPECT_EQ(caption, "Device");
    EXPECT_EQ(buttonText, "Device");
}

} // namespace
