// The favourites panel on the real main window, offscreen: the list's
// selection enables the panel's buttons, Delete and the backup button reach
// the devices service, F2 opens the in-place rename whose Enter stores the
// name, and the Waypoint menu's item asks for the navigator.
#include "PointListWindowFixture.h"

#include "FavouritesStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Adds a data folder with two stored favourites to the window fixture, so each test starts with
// Home at row 0 and Work at row 1.
class FavouritesPanelWindowTest : public PointListWindowTest
{
protected:
    // The base fixture comes first, since the steps after it use the state and the window. The
    // favourites file must be written and closed before FavorietenBestand reads it into the list.
    void SetUp() override
    {
        PointListWindowTest::SetUp();
        state.PageControl1.Visible = true;
        ASSERT_TRUE(data.isValid());
        // Ends in a slash because file names are appended to it directly.
        PadDocCaption = data.path() + "/";
        state.FavoritesPath = PadDocCaption;
        QFile file(PadDocCaption + "Default.vxl");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two records of latitude, longitude and name between separator lines. The rename test
        // looks for the same record with only the name changed.
        file.write("_____\r\n52.00000|4.00000|Home||\r\n51.00000|5.00000|Work||\r\n_____");
        file.close();
        FavouritesStore(state, services).FavorietenBestand();
        ASSERT_EQ(Favourites()->topLevelItemCount(), 2);
    }
    // The path is emptied after the base teardown, so whatever runs during that still finds it.
    // The folder itself goes with the data member.
    void TearDown() override
    {
        PointListWindowTest::TearDown();
        PadDocCaption.clear();
    }
    QTreeWidget *Favourites() const { return window->ListView2; }
    // Gives null for a name no button has; callers use the result unchecked, so the names must
    // match the window's object names.
    QAbstractButton *Button(const char *name) const { return window->findChild<QAbstractButton *>(name); }
    // A real click, so the selection passes through the window's own handlers. Item rectangles are
    // in viewport coordinates, hence the viewport as target.
    void SelectFavourite(int row)
    {
        Favourites()->setFocus();
        const QPoint at = Favourites()->visualItemRect(Favourites()->topLevelItem(row)).center();
        QTest::mouseClick(Favourites()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    QTemporaryDir data;
};

TEST_F(FavouritesPanelWindowTest, SelectionEnablesTheButtonsAndShowsTheFavourite)
{
    EXPECT_FALSE(Button("FavButton1")->isEnabled());
    EXPECT_TRUE(Button("FavButton3")->isEnabled());
    EXPECT_TRUE(Button("FavButton5")->isEnabled());
    SelectFavourite(1);
    for (const char *name : {"FavButton0", "FavButton1", "FavButton2", "FavButton4"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    // The row in the action counts from zero: the second favourite is selectFAV_1.
    EXPECT_TRUE(page->actions.contains("selectFAV_1"));
    EXPECT_EQ(page->actions.last(), "noCtrl");
}

TEST_F(FavouritesPanelWindowTest, DeleteKeyAndBackupButtonReachTheDevicesService)
{
    SelectFavourite(0);
    QTest::keyClick(Favourites(), Qt::Key_Delete);
    Button("FavButton5")->click();
    // The filter keeps other service calls out of the comparison. The Delete key arrives as
    // FavButton2Click, the same call as that button's.
    EXPECT_EQ(services.Devices->calls.filter(QRegularExpression("^FavButton[25]Click")),
              QStringList({"FavButton2Click()", "FavButton5Click()"}));
}

TEST_F(FavouritesPanelWindowTest, F2RenamesInPlace)
{
    SelectFavourite(0);
    QTest::keyClick(Favourites(), Qt::Key_F2);
    auto *editor = Favourites()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Raised while the editor is open and back to 0 after the commit.
    EXPECT_EQ(state.busyEditing, 1);
    // Makes the typed text replace Home, whatever the editor had selected.
    editor->selectAll();
    QTest::keyClicks(editor, "Cottage");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits through a queued call
    EXPECT_EQ(Favourites()->topLevelItem(0)->text(0), "Cottage");
    EXPECT_EQ(state.busyEditing, 0);
    QFile file(PadDocCaption + "Default.vxl");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("52.00000|4.00000|Cottage||"));
}

// Selects the first waypoint before triggering the menu item, then expects exactly one navigator
// call whose entry contains ZoekTomTom.
TEST_F(FavouritesPanelWindowTest, WaypointMenuItemLooksForTheNavigator)
{
    List()->setFocus();
    Click(0);
    auto *item = window->findChild<QAction *>("M_Waypoint_AddToFavorites");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(services.Navigator->calls.filter("ZoekTomTom").size(), 1);
}

} // namespace
