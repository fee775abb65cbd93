// The elevation panel on a document window: opening asks the page for the
// profile and shows the hourglass until it is drawn, closing gives the
// cursor back; the heights after opening, resizing and dragging; a click in
// the profile moves the map; saving writes the shown profile. The page is a
// stand-in that answers the field channel.
#include "document/DocumentTabs.h"
#include "document/FormMapsWindow.h"

#include "FakePages.h"
#include "FakeTabsView.h"
#include "ScriptedDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Registry.h"
#include "Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kMapTop = 37; // the document window's top bar

class ElevationWindow : public ::testing::Test
{
protected:
    FakePages pages;
    FormVexaState state;
    Services services;
    FakeTabsView view;
    DocumentTabs tabs{state, services, view};
    QWidget host; // stands for the main window's list splitter: the work area is 700 high
    std::unique_ptr<TFormMapsWindow> window;

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        ASSERT_TRUE(WriteMyProfileString("Options", "useElevationData", "1"));
        view.tabs = &tabs;
        view.state = &state;
        host.setObjectName("Splitter1");
        host.resize(800, 700);
        window = std::make_unique<TFormMapsWindow>(state, services, tabs, 1, &host);
        window->resize(800, 600 + kMapTop); // the map and the panel share 600 pixels
        host.show();
        Doc().Chromium1 = FakePages::Page(1);
        Doc().btnElevation.Enabled = true;
        state.CurrentFormMaps = &Doc();
    }
    void TearDown() override
    {
        Doc().Chromium1 = nullptr;
        window.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        QFile::remove(platform::Registry::DefaultFilePath());
    }

    TFormMaps &Doc() { return window->Document(); }
    QFrame *Panel() { return window->findChild<QFrame *>("PanelElevation"); }
    template <typename T> T *Child(const char *name) { return window->findChild<T *>(name); }
    bool Logged(const QString &entry) const { return pages.log.contains(entry); }
    static QString Setting(const char *key) { return GetMyProfileString("Options", key, "absent"); }
    static Qt::CursorShape Cursor()
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    }
    // The profile as the drawing leaves it.
    void Drawn()
    {
        Doc().ElevationPicture = QImage(1500, 300, QImage::Format_RGB32);
        Doc().ElevationPicture.fill(Qt::white);
        for (StateControl *control :
             {&Doc().imgElevation, &Doc().CheckBox1, &Doc().CheckBox1a, &Doc().CheckBox2})
            control->Visible = true;
        window->ShowDocument();
    }
    void Drag(int y)
    {
        window->lblSplitterMouseDown();
        window->lblSplitterMouseMove(y);
        window->lblSplitterMouseUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->TimerSplitSafely->isActive(); }, 30000));
    }
};

TEST_F(ElevationWindow, OpeningAsksForTheProfileAndTheCursorComesBackOnce)
{
    // Another operation's cursor lies below; it must survive the panel.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);

    window->btnElevationClick();
    EXPECT_EQ(Doc().PanelElevation.Tag, 1);
    EXPECT_EQ(Panel()->geometry(), QRect(0, kMapTop + 600 - 189, 800, 189)) << "31.567 % of 600";
    EXPECT_TRUE(Logged("1:thisaction=WP_Elevation"));
    EXPECT_TRUE(Logged("1:panel_elevation_tag=1"));
    EXPECT_EQ(Cursor(), Qt::WaitCursor);
    EXPECT_EQ(Setting("ElevSplitter"), "absent") << "opening only reads it";

    window->btnElevationClick();
    EXPECT_EQ(Doc().PanelElevation.Tag, 0);
    EXPECT_TRUE(Logged("1:panel_elevation_tag=0"));
    EXPECT_EQ(Cursor(), Qt::CrossCursor) << "closing gives back the hourglass, and only it";
    // Closed: the button at the bottom centre of the map (37 + (763 - 178) / 2).
    EXPECT_EQ(Panel()->geometry(), QRect(329, kMapTop + 600 - 45, 178, 45));

    // A page that holds the tracks is asked for their profile; the drawing
    // ends the hourglass, and closing then takes nothing more.
    pages.log.clear();
    pages.answer(1, "separatedtracks", {"(52.1, 5.1)"});
    window->btnElevationClick();
    EXPECT_TRUE(Logged("1:thisaction=TR_Elevation"));
    EXPECT_EQ(Cursor(), Qt::WaitCursor);
    Drawn();
    EXPECT_EQ(Cursor(), Qt::CrossCursor);
    window->btnElevationClick();
    EXPECT_EQ(Cursor(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ElevationWindow, ADrawnProfileShowsAtOnce)
{
    Drawn();
    pages.answer(1, "elevation_shown", {"1"});
    window->btnElevationClick();
    EXPECT_FALSE(pages.log.filter("thisaction").size()) << "no new request";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Child<QLabel>("imgElevation")->isVisible());
    for (const char *box : {"CheckBox1", "CheckBox1a", "CheckBox2"})
        EXPECT_TRUE(Child<QCheckBox>(box)->isVisible()) << box;
    EXPECT_EQ(Child<QCheckBox>("CheckBox1a")->text(), "Distinct between waypoints and destinations");
}

TEST_F(ElevationWindow, AResizeWhileOpenGivesAThirdOfTheMap)
{
    window->btnElevationClick();
    window->resize(800, 700 + kMapTop);
    EXPECT_EQ(Panel()->height(), (700 - 189) / 3);
    EXPECT_EQ(Setting("ElevSplitter"), "absent");

    // Hidden while open (other preferences), the panel gives the map its
    // height back.
    QWidget *map = Child<QWidget>("CEFWindowParent1");
    EXPECT_EQ(map->height(), 700 - (700 - 189) / 3);
    Doc().PanelElevation.Visible = false;
    window->ShowDocument();
    EXPECT_EQ(map->height(), 700);
}

TEST_F(ElevationWindow, ADragFollowsThePointerAndSettles)
{
    window->btnElevationClick();
    Drag(189 - 150);
    EXPECT_EQ(Panel()->height(), 150);
    EXPECT_EQ(Setting("ElevSplitter"), "25.0");
    Drag(150 - 200);
    EXPECT_EQ(Panel()->height(), 200);
    EXPECT_EQ(Setting("ElevSplitter"), "33.3333333333333");
    // The map lower than 310: the work area's height less the top tool
    // panel's and 350.
    Drag(200 - 350);
    const int workAreaRule = 700 - Child<QFrame>("PanelButtonsOnTop")->height() - 350;
    EXPECT_EQ(Panel()->height(), workAreaRule);
    // Below a quarter of the map: the quarter.
    Drag(workAreaRule - 60);
    EXPECT_EQ(Panel()->height(), 135);
    EXPECT_EQ(Setting("ElevSplitter"), "22.5");
    const QCheckBox *box = Child<QCheckBox>("CheckBox1");
    EXPECT_EQ(box->y(), 135 - box->height() - 4) << "the box row follows the height";

    // No limit while dragging; the settling step brings it back.
    window->lblSplitterMouseDown();
    window->lblSplitterMouseMove(-2000);
    EXPECT_EQ(Panel()->height(), 600);
    window->lblSplitterMouseUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->TimerSplitSafely->isActive(); }, 30000));
    EXPECT_EQ(Panel()->height(), workAreaRule);
}

TEST_F(ElevationWindow, AClickInTheProfileMovesTheMap)
{
    Drawn();
    pages.answer(1, "elevation_shown", {"1"});
    pages.answer(1, "separatedtracks", {"(52.1, 5.1)"});
    window->btnElevationClick();
    for (int i = 0; i < 3; ++i) {
        TPointWithElev point;
        point.Lat = QString("5%1.00000").arg(i);
        point.Lon = QString("%1.00000").arg(i);
        point.PixelOpX = i * 500;
        state.PointsWithElev.append(point);
    }
    Doc().lblGrafiekBreedte.Tag = 1368;
    QLabel *profile = Child<QLabel>("imgElevation");
    ASSERT_EQ(profile->size(), QSize(800, 189));
    // Margin 32; 266 pixels shown are 498.75 drawn: the point at 500.
    QTest::mouseClick(profile, Qt::LeftButton, {}, QPoint(32 + 266, 100));
    EXPECT_TRUE(Logged("1:thisaction=zoomElevationPoint_51.00000,1.00000,1"))
        << pages.log.join(' ').toStdString();

    QTest::mouseClick(Child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_EQ(Setting("ZoomInAfterClickInGraph"), "0");
    pages.log.clear();
    QTest::mouseClick(profile, Qt::LeftButton, {}, QPoint(32 + 267, 100));
    EXPECT_TRUE(Logged("1:thisaction=zoomElevationPoint_52.00000,2.00000,0"))
        << pages.log.join(' ').toStdString();

    pages.log.clear();
    QTest::mouseClick(profile, Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_TRUE(pages.log.isEmpty()) << "a click in the margin reads and sends nothing";
}

TEST_F(ElevationWindow, SavingWritesTheShownProfile)
{
    QTemporaryDir folder;
    Drawn();
    const struct
    {
        const char *chosen;
        const char *written;
    } names[] = {{"Profile.JPG", "Profile.JPG"}, {"Profile.jpeg", "Profile.jpeg.jpg"}};
    for (const auto &name : names) {
        ScriptedDialogs dialogs;
        dialogs.expectSaveFile(folder.filePath(name.chosen));
        window->SpeedButtonSaveElevationImageClick();
        QFile file(folder.filePath(name.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.written;
        EXPECT_TRUE(file.readAll().contains("\xFF\xC2")) << "a progressive JPEG";
    }
    EXPECT_EQ(GetMyProfileString("Dialog", "JPGSavePath", ""), folder.path() + "/");

    ScriptedDialogs dialogs;
    const QString blocked = folder.filePath("gone/Profile.jpg");
    dialogs.expectSaveFile(blocked).expectMessage(blocked, MsgBox::IdOk);
    window->SpeedButtonSaveElevationImageClick();
    EXPECT_FALSE(QFile::exists(blocked));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no half file";
}

// Not the profile, but the same document window: its map search button.
TEST_F(ElevationWindow, TheSearchButtonIsYellowOnlyWhileTheMapSearchCanBeUsed)
{
    auto *search = Child<QFrame>("SpeedButtonSearch");
    for (bool enabled : {false, true}) {
        Doc().SpeedButtonSearch.Enabled = enabled;
        window->ShowDocument();
        EXPECT_EQ(search->isEnabled(), enabled);
        EXPECT_EQ(search->styleSheet().contains("yellow"), enabled) << search->styleSheet().toStdString();
    }
}

} // namespace
