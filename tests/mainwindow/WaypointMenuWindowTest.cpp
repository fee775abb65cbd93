// The Waypoint menu's items, the buttons beside the point list and their
// keys on the real main window, offscreen: each reaches the editing service
// and changes the document, the page or the panels.
#include "PointListWindowFixture.h"

#include "FormEditWayPoint.h"
#include "POIsServices.h"
#include "WaypointCommands.h"

#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

// The point list's window with its document open in a tab.
class WaypointMenuWindow : public PointListWindowTest
{
protected:
    void SetUp() override
    {
        PointListWindowTest::SetUp();
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        state.PageControl1.Visible = true;
    }
    void Select(int row)
    {
        List()->setFocus();
        Click(row);
        window->Menu_Weergeven();
        window->ShowControlState();
    }
    QAction *Item(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    QStringList Names() const { return doc.ListView2.Captions(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
};

TEST_F(WaypointMenuWindow, ItemsButtonsAndKeysChangeTheDocument)
{
    // F11 moves the selected point down; the page moves its marker.
    Select(0);
    Key(Qt::Key_F11);
    EXPECT_EQ(Names(), QStringList({"P1", "P0", "P2"}));
    EXPECT_TRUE(page->actions.contains("move_0_1"));
    EXPECT_EQ(state.DataGewijzigd, 1);
    // The page reports the move done; F10 moves it back up.
    ReleaseMoveLock(state);
    Key(Qt::Key_F10);
    EXPECT_EQ(Names(), QStringList({"P0", "P1", "P2"}));

    // The reverse button asks, then reverses.
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("reverse the route", MsgBox::IdYes);
        window->findChild<QAbstractButton *>("BitBtn1_")->click();
    }
    EXPECT_EQ(Names(), QStringList({"P2", "P1", "P0"}));

    // The remove item removes the selected point.
    Select(1);
    ASSERT_TRUE(Item("M_Waypoint_Remove")->isEnabled());
    Item("M_Waypoint_Remove")->trigger();
    EXPECT_EQ(Names(), QStringList({"P2", "P0"}));
    EXPECT_EQ(state.ListView1.Count(), 2);
    EXPECT_EQ(List()->topLevelItemCount(), 2);

    // Ctrl+Q closes the marker pop-up; Ctrl+A over the point list selects
    // every point.
    page->actions.clear();
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(page->actions, QStringList{"CloseInfoWindow"});
    List()->setFocus();
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(state.ListView1.SelCount(), 2);
    EXPECT_TRUE(doc.ListView1.Items(0).Selected && doc.ListView1.Items(1).Selected);
}

TEST_F(WaypointMenuWindow, CtrlAOverTheFavouritesSelectsTheFavourites)
{
    QTreeWidget *favourites = window->ListView2;
    for (const char *name : {"Home", "Work", "Gym"})
        favourites->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    favourites->setFocus();
    ASSERT_TRUE(favourites->hasFocus());
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(favourites->selectedItems().size(), 3);
    EXPECT_EQ(favourites->currentItem(), favourites->topLevelItem(0));
    EXPECT_EQ(services.Devices->calls.filter("ListView2SelectItem"),
              QStringList{"ListView2SelectItem(0, true)"});
    EXPECT_EQ(state.ListView1.SelCount(), 0) << "the points stay as they were";
}

TEST_F(WaypointMenuWindow, SearchOnTheMapNeedsTheDocumentsSearchButton)
{
    window->Menu_Weergeven();
    window->ShowControlState();
    doc.SpeedButtonSearch.Enabled = false;
    Item("M_Waypoint_SearchOnMap")->trigger();
    EXPECT_TRUE(services.Planning->calls.filter("ShowFormSearch").isEmpty());
    doc.SpeedButtonSearch.Enabled = true;
    ScriptedDialogs dialogs; // the search window is not built here
    dialogs.expectMessage("\"Search on the map\" is not available in this version.", MsgBox::IdOk);
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(services.Planning->calls.filter("ShowFormSearch"), QStringList{"ShowFormSearch()"});
}

TEST_F(WaypointMenuWindow, EditorOkShowsThePositionInThePanelsFont)
{
    auto *lat = window->findChild<QLabel *>("PanelLat");
    struct Case
    {
        int dms, pointSize;
        bool arrows;
    } cases[] = {{1, 7, false}, {0, 8, true}};
    for (const Case &c : cases) {
        state.PanelLat.Tag = c.dms;
        Select(0);
        ASSERT_TRUE(Item("M_Waypoint_Edit")->isEnabled());
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormEditWayPoint", [](QObject *o) {
            static_cast<TFormEditWayPoint *>(o)->Button2Click();
            return 1;
        });
        Item("M_Waypoint_Edit")->trigger();
        EXPECT_EQ(lat->font().pointSize(), c.pointSize) << c.dms;
        EXPECT_EQ(lat->text().contains(u'\u00B0'), c.dms == 1) << lat->text().toStdString();
        EXPECT_EQ(window->findChild<QWidget *>("Image2")->isVisibleTo(window.get()), c.arrows) << c.dms;
        EXPECT_EQ(state.DataGewijzigd, 1);
    }
}

TEST_F(WaypointMenuWindow, GarminSoundItemFollowsTheDocumentsType)
{
    // The proximity sound of a Garmin POI file has its own rule: the route
    // sound item stays off for it, the Garmin item is on and opens the dialog.
    services.POIs.replace(std::make_unique<POIsServices>(state, services));
    struct Case
    {
        const char *extension;
        bool shown;
    } cases[] = {{".gpi", true}, {".GPI", true}, {".itn", false}};
    for (const Case &c : cases) {
        state.SetDocumentEnding(*state.CurrentFormMaps, c.extension);
        window->Menu_Weergeven();
        window->ShowControlState();
        emit window->M_Waypoint->aboutToShow();
        QAction *gpi = Item("M_Waypoint_SoundGPI");
        EXPECT_EQ(gpi->isVisible(), c.shown) << c.extension;
        EXPECT_EQ(gpi->isEnabled(), c.shown) << c.extension;
        if (!c.shown)
            continue;
        EXPECT_FALSE(Item("M_Waypoint_Sound")->isEnabled()) << "the route sound is for .vxr documents";
        int opened = 0;
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormGpiSound", [&opened](QObject *) {
            ++opened;
            return 2; // Cancel
        });
        gpi->trigger();
        EXPECT_EQ(opened, 1) << c.extension;
    }
}

} // namespace
