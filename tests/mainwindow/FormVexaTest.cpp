// The main window's components, its recent-files items and its menu icons.
#include "FormVexa.h"

#include "FormVexaState.h"
#include "MenuIcons.h"
#include "RecentFiles.h"
#include "Services.h"

#include "ProxyLogin.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QAction>
#include <QAuthenticator>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The engine reads its settings before the application object exists.
void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}

namespace {

class FormVexaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        RemovableDevice = 0;
    }
    QAction *Item(const char *name) const { return window.findChild<QAction *>(name); }
    QStringList FileMenuNames() const
    {
        QStringList names;
        for (const QAction *item : window.M_File->actions())
            names << item->objectName();
        return names;
    }

    FormVexaState state;
    Services services;
    TFormVexa window{state, services};
    QTemporaryDir folder;
};

TEST_F(FormVexaTest, DocumentTabsLiveInTheTabStrip)
{
    TestHttpServer server;
    server.route("/probe", TestHttpServer::Response::withStatus(503));
    qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    PadDocCaption = folder.path() + "/";
    window.setSimpleTabs(true);

    EXPECT_EQ(window.AddTab(false), 1);
    EXPECT_EQ(window.PageControl1->count(), 1);
    EXPECT_FALSE(window.PageControl1->isHidden());
    EXPECT_TRUE(window.PanelLogo->isHidden());
    EXPECT_FALSE(window.PageControl1->tabsClosable()) << "plain tabs have no close glyphs";
    EXPECT_NE(window.PageControl1->widget(0)->findChild<QWidget *>("FormMaps_1"), nullptr);
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_EQ(window.timer("TimerEnvironment")->Tag, 1);
    EXPECT_EQ(state.CurrentFormMaps, state.PageControl1.Pages[0].Form);

    window.RemoveTab(1);
    EXPECT_EQ(window.PageControl1->count(), 0);
    EXPECT_TRUE(window.PageControl1->isHidden());
    EXPECT_FALSE(window.PanelLogo->isHidden());
    EXPECT_EQ(state.CurrentFormMaps, nullptr);
    qunsetenv("VEXA_PROBE_URL");
    PadDocCaption.clear();
}

TEST_F(FormVexaTest, CommandsArePresentAndOnlyBuiltOnesAreEnabled)
{
    EXPECT_EQ(FormVexa, &window);
    for (const char *name :
         {"M_File_New", "M_File_Open", "M_File_Save", "M_File_Print", "M_Waypoint_Undo",
          "M_Waypoint_SearchInList", "M_TomTom_Tracks_Color", "M_Extra_USB", "M_Extra_Overlays_Gas_All",
          "M_View_Tips_Display", "M_Help_About", "MM_SimpleTabs", "MM_Names_CityName",
          "MM_Garmin_Copy_Waypoints", "MM_File_Save"}) {
        const QAction *item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isEnabled()) << name;
    }
    EXPECT_TRUE(window.M_File_Exit->isEnabled());
    for (const char *name : {"PageControl1",     "PanelList",    "PanelLocations", "PanelFav",
                             "Splitter1",        "Splitter2",    "PanelLogo",      "ImageLogo",
                             "SearchPanel",      "btnAdvertize", "SpeedButton22",  "SpeedButton26",
                             "MarkW1",           "Menu37",       "menu8",          "CEFWindowParentVexaMain",
                             "ChromiumVexaMain", "Timer1",       "TimerBackup",    "TimerDoUpdateNow"})
        EXPECT_NE(window.component(name), nullptr) << name;
    EXPECT_TRUE(window.PageControl1->isHidden());
    EXPECT_FALSE(window.N5->isVisible());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(FormVexaTest, RecentItemsStandBeforeTheExitAndOpenTheirFile)
{
    const QString one = folder.filePath("one.itn"), two = folder.filePath("Bed & Breakfast.vxr");
    WriteBytes(one, "x");
    WriteBytes(two, "x");
    WriteMyProfileString("Menu", "Recent1", two);
    WriteMyProfileString("Menu", "Recent2", one);
    window.ReadRecentFilesMenu();
    window.ReadRecentFilesMenu(); // a rebuild replaces the items
    QStringList names = FileMenuNames();
    EXPECT_EQ(names.mid(names.size() - 4), (QStringList{"MM_Recent1", "MM_Recent2", "N1", "M_File_Exit"}));
    EXPECT_EQ(names.count("MM_Recent1"), 1);
    EXPECT_TRUE(window.N5->isVisible());

    QAction *first = Item("MM_Recent1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "&1 Bed && Breakfast");
    first->trigger();
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(" + two + ")"});

    // The active document comes first.
    state.BestandsNaamCaption = folder.filePath("one");
    ExtNameCaption = ".itn";
    window.WriteRecentFilesMenu();
    EXPECT_EQ(Item("MM_Recent1")->text(), "&1 one");

    WriteMyProfileString("Menu", "RecentCount", "0");
    window.ReadRecentFilesMenu();
    names = FileMenuNames();
    EXPECT_FALSE(names.contains("MM_Recent1"));
    EXPECT_FALSE(window.N5->isVisible());
}

TEST_F(FormVexaTest, AlwaysAnsiItemFollowsTheStartUpAndRemembersTheClick)
{
    window.setChecked("M_File_AlwaysAsANSI", true);
    EXPECT_TRUE(state.M_File_AlwaysAsANSI.Checked);
    QAction *item = Item("M_File_AlwaysAsANSI");
    item->setEnabled(true);
    item->trigger();
    EXPECT_FALSE(state.M_File_AlwaysAsANSI.Checked);
    EXPECT_EQ(GetMyProfileString("Options", "ITNsaveANSI", "?"), "0");
    item->trigger();
    EXPECT_TRUE(state.M_File_AlwaysAsANSI.Checked);
    EXPECT_EQ(GetMyProfileString("Options", "ITNsaveANSI", "?"), "1");
}

QRgb Centre(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(16, 16, mode).toImage().pixel(8, 8);
}

TEST_F(FormVexaTest, MenuIconsShowTheTrackColourAndGreyWhenDisabled)
{
    EXPECT_EQ(MenuTrackColourText("#FFFFFF"), "#fafafa");
    EXPECT_EQ(MenuTrackColourText("#ffffff"), "#fafafa");
    EXPECT_EQ(MenuTrackColourText("#00ff00"), "#00ff00");
    EXPECT_EQ(MenuTrackColour("#00FF80"), QColor(0, 255, 128));
    EXPECT_EQ(MenuTrackColour("nonsense"), QColor(0, 0, 255));

    window.MenuImages("#ff8000");
    ASSERT_EQ(window.MenuImageList.size(), kMenuImageCount);
    const QIcon track = window.MenuImageList[kTrackColourImage];
    EXPECT_EQ(QColor(Centre(track, QIcon::Normal)), QColor(255, 128, 0));
    const QColor grey(Centre(track, QIcon::Disabled));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // Every picture of the list is the picture of the control with that number.
    EXPECT_EQ(Item("M_TomTom_Tracks_Color")->icon().cacheKey(), track.cacheKey());
    EXPECT_FALSE(Item("M_File_New")->icon().isNull());
    EXPECT_TRUE(Item("M_File_Library")->icon().isNull());

    QPixmap red(16, 16);
    red.fill(Qt::red);
    window.ReplaceMenuImage(kTrackColourImage, red);
    EXPECT_EQ(QColor(Centre(Item("M_TomTom_Tracks_Color")->icon(), QIcon::Normal)), QColor(Qt::red));
}

TEST(MenuIconTest, DesaturatedKeepsBrightnessAndTransparency)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 40, 10, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 0));
    const QImage grey = Desaturated(picture);
    const int g = qGray(qRgb(200, 40, 10));
    EXPECT_EQ(grey.pixel(0, 0), qRgba(g, g, g, 255));
    EXPECT_EQ(qAlpha(grey.pixel(1, 0)), 0);
}

// The user answers the proxy's question with a name and a password.
std::function<int(QObject *)> LogOn(const QString &user, const QString &password)
{
    return [user, password](QObject *dialog) {
        dialog->findChild<QLineEdit *>("EditUser")->setText(user);
        dialog->findChild<QLineEdit *>("EditPassword")->setText(password);
        return int(QDialog::Accepted);
    };
}

TEST(ProxyLoginTest, TheLogOnIsAskedOnceAndAskedAgainWhenTheProxyRefusesIt)
{
    ForgetProxyCredentials();
    QFile::remove(platform::Registry::DefaultFilePath());
    int page1 = 0, page2 = 0;
    QAuthenticator first, second, again, cancelled;
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormProxyCredentials", LogOn("anna", "s3cret"));
        EXPECT_TRUE(AnswerProxyAuthentication(&first, "proxy.lan", &page1));
        EXPECT_TRUE(AnswerProxyAuthentication(&second, "proxy.lan", &page2)); // given without asking
        dialogs.expectModal("FormProxyCredentials", LogOn("anna", "better"));
        EXPECT_TRUE(AnswerProxyAuthentication(&again, "proxy.lan", &page1)); // the proxy refused it
        dialogs.expectModal("FormProxyCredentials", [](QObject *) { return int(QDialog::Rejected); });
        EXPECT_FALSE(AnswerProxyAuthentication(&cancelled, "proxy.lan", &page1));
    }
    EXPECT_EQ(first.user(), "anna");
    EXPECT_EQ(first.password(), "s3cret");
    EXPECT_EQ(second.password(), "s3cret");
    EXPECT_EQ(again.password(), "better");
    EXPECT_TRUE(cancelled.user().isEmpty());
    // Nothing of it reaches the settings.
    EXPECT_FALSE(QFile::exists(platform::Registry::DefaultFilePath()) &&
                 ReadBytes(platform::Registry::DefaultFilePath()).contains("anna"));
    ForgetProxyCredentials();
}

TEST(ProxyLoginTest, TheWindowLoadsThePageOnceAndClosesWhenItIsThere)
{
    TestHttpServer server;
    server.route("/", TestHttpServer::Response::ok("<html><body>online</body></html>", "text/html"));
    quint8 ready = 7;
    QPointer<TFormProxyLogin> window = new TFormProxyLogin(server.url("/"), ready);
    EXPECT_EQ(ready, 0);
    window->show();
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }, 30000));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(server.requestsFor("/").size(), 1);
}

} // namespace
