// Copies to the navigator on the real main window with the program's own
// services, the map page in its stub mode and simulated navigators, chosen
// with the keys as the user chooses them.
#include "MenuAccessKeys.h"
#include "ProgramOnStubPage.h"

#include "NavigatorBackend.h"
#include "QtDialogSeam.h"

#include "Browser.h"
#include "BusyWindowWatch.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"
#include "TypedKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

namespace {

class DeviceCopyRoad : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        drives.add('E', "label=TOMTOM");
        drives.tomTomMarker('E', true, "TomTom GO", "CurrentMap=Europe\r\n");
        drives.file('E', "Europe/cline.dat");
        drives.folder('E', "itn");
        WriteBytes(
            navigator.filePath("mpnd/settings"),
            R"({"device_name": "TomTom GO Network", "device_serial": "N1", "version_navcore": "11.5"})");
        QDir(navigator.path()).mkpath("personal/pois");
        SetNavigatorBackend(MakeFolderNavigator(navigator.path()));
        ProgramOnStubPage::SetUp();
        if (window)
            window->Translate(); // the menus as the start-up words them: "&Device (TomTom)"
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        SetNavigatorBackend(nullptr);
    }

    // Opens a route of the points in a tab. The route lies outside the
    // temporary folder, as the user's own routes do.
    bool OpenRoute(const QString &name, const QByteArray &points)
    {
        const QString file = routes.filePath(name);
        WriteBytes(file, points);
        int tab = 0;
        return Open(file, &tab);
    }
    void CopyOntoTheNetworkNavigator(const QString &name, const QByteArray &points, const QString &message,
                                     bool copied);
    // Device > Copy to TomTom, with the keys.
    void CopyToTomTom()
    {
        TypeKey(Qt::Key_D, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), window->M_TomTom) << "Alt+D opens the Device menu";
        TypeKey(Qt::Key_C);
    }
    // Alt+D with the keys on the window: the Device menu opens (and closes again).
    void ExpectAltDOpensTheDeviceMenu(const char *when)
    {
        TypeKey(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), window->M_TomTom) << "Alt+D opens the Device menu " << when;
        if (QApplication::activePopupWidget())
            TypeKey(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Escape closes it";
    }
    SimulatedDrives drives;
    QTemporaryDir navigator;
    QTemporaryDir routes{QDir::currentPath() + "/routes-XXXXXX"};
};

// The line of the network navigator in the device question: its name and one
// no-break space.
int NetworkLine(QListWidget *list)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().endsWith(QChar(0x00A0)))
            return row;
    return -1;
}

// The line of the TomTom drive in the device question.
int DriveLine(QListWidget *list)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().startsWith("E:"))
            return row;
    return -1;
}

// The real message box of the program, closed with Return as the user
// closes it.
int RealBoxClosedWithReturn(const QString &text)
{
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (!QTest::qWaitForWindowActive(box, 30000)) {
            ADD_FAILURE() << "the message box does not have the keyboard";
            box->close();
            return;
        }
        // The copy's busy window may still hold the keyboard on the offscreen
        // platform; on a screen the message shown last has it.
        box->activateWindow();
        QTest::qWaitFor([box] { return QGuiApplication::focusWindow() == box->windowHandle(); }, 30000);
        TypeKey(Qt::Key_Return);
    });
    return QtDialogSeam().messageBox(text, MsgBox::IconInformation);
}

// The device question, answered with the line the choice picks; counted.
std::function<int(QObject *)> Answer(const std::function<int(QListWidget *)> &choice, int *questions)
{
    return [choice, questions](QObject *form) {
        ++*questions;
        auto *list = static_cast<QWidget *>(form)->findChild<QListWidget *>("ListBox1");
        list->setCurrentRow(choice(list));
        static_cast<QWidget *>(form)->findChild<QAbstractButton *>("Button1")->click();
        return 1;
    };
}

// Device > Copy to TomTom with the keys onto the network navigator, with the
// TomTom drive attached too: the question which navigator comes once (the
// trail command asked it again). A route whose trail would hold fewer than 5
// points is refused with that reason; a longer one goes as its trail.
void DeviceCopyRoad::CopyOntoTheNetworkNavigator(const QString &name, const QByteArray &points,
                                                 const QString &message, bool copied)
{
    ASSERT_TRUE(OpenRoute(name, points));
    int questions = 0;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTTSelect", Answer(NetworkLine, &questions));
    dialogs.expectMessage(message, MsgBox::IdOk);
    CopyToTomTom();
    EXPECT_EQ(questions, 1);
    const QString stem = QFileInfo(name).completeBaseName();
    EXPECT_EQ(QFile::exists(navigator.filePath("personal/pois/" + stem + "-VexaRoute-1.ov2")), copied);
    if (!copied)
        EXPECT_TRUE(dialogs.messagesShown().value(0).startsWith("An error occurred copying the file"));
}

// Device > Copy to TomTom onto the drive: the busy window that stands
// while the route is copied says so (it stood empty where the copy let it
// paint nothing).
TEST_F(DeviceCopyRoad, WhileTheRouteIsCopiedTheBusyWindowSaysSo)
{
    ASSERT_TRUE(OpenRoute("Tour.itn", "430000|5210000|Start|0|\r\n450000|5230000|End|2|\r\n"));
    int questions = 0;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTTSelect", Answer(
                                            [](QListWidget *list) {
                                                for (int row = 0; row < list->count(); ++row)
                                                    if (list->item(row)->text().startsWith("E:"))
                                                        return row;
                                                return -1;
                                            },
                                            &questions));
    dialogs.expectMessage("has been copied to your TomTom", MsgBox::IdOk);
    BusyWindowWatch busy;
    CopyToTomTom();
    ASSERT_TRUE(drives.exists('E', "itn/Tour.itn"));
    ASSERT_FALSE(busy.shown.isEmpty());
    for (const QString &text : std::as_const(busy.shown))
        EXPECT_EQ(text, "Copying to the navigator...");
}

// Device > Copy to TomTom of a route the navigator holds already: no busy
// window stands behind the device question, the question whether to replace
// the file or the box that says it was copied (an empty one stood behind
// each until the last box closed).
TEST_F(DeviceCopyRoad, NoBusyWindowStandsBehindTheQuestionsOfACopy)
{
    drives.file('E', "itn/Tour.itn", "430000|5210000|Old|4|\r\n450000|5230000|End|2|\r\n");
    ASSERT_TRUE(OpenRoute("Tour.itn", "430000|5210000|Start|4|\r\n450000|5230000|End|2|\r\n"));
    QStringList standing;
    const auto note = [&standing](const QString &question) {
        standing << question + ": " + QString::number(BusyWindowWatch::standing());
    };
    int questions = 0;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTTSelect", [&](QObject *form) {
        note("device");
        return Answer(DriveLine, &questions)(form);
    });
    dialogs.expectMessage("Do you want to replace the file?", [&] {
        note("replace");
        return int(MsgBox::IdYes);
    });
    dialogs.expectMessage("has been copied to your TomTom", [&] {
        note("copied");
        return int(MsgBox::IdOk);
    });
    CopyToTomTom();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(standing, QStringList({"device: 0", "replace: 0", "copied: 0"}));
    EXPECT_EQ(BusyWindowWatch::standing(), 0) << "the copy's busy window is gone once the copy is over";
    EXPECT_TRUE(drives.exists('E', "itn/Tour.itn"));
}

// Every item the user sees in a menu of the menu bar (its submenus too, as
// the menus show them once opened) has an access key that no other item of
// its menu has. The exceptions are designed captions whose key an earlier
// item of the menu has too, kept as they stand: the key pressed again moves
// on to them.
TEST_F(DeviceCopyRoad, EveryMenuItemHasAnAccessKeyOfItsOwn)
{
    const QStringList designed = {
        "Waypoint > Add to favorites (TomTom)...: the key of Edit...",
        "Waypoint > Move up: the key of Undo",
        "Waypoint > Mark as: the key of Remove",
        "Waypoint > Add sound...: the key of Undo",
        "Waypoint > Retrieve (Google Earth): the key of Redo",
        "Device (TomTom) > Copy to TomTom as active route: the key of Open from TomTom...",
        "Device (TomTom) > Run TomTom HOME: the key of Route tracks",
        "Device (TomTom) > TomTom Account...: the key of Open active route from TomTom",
        "Help > Instruction videos...: the key of Vexa Help...",
    };
    ASSERT_TRUE(OpenRoute("Tour.itn", "430000|5210000|Start|0|\r\n450000|5230000|End|2|\r\n"));
    QStringList faults;
    std::function<void(QMenu *, const QString &)> check = [&](QMenu *menu, const QString &path) {
        emit menu->aboutToShow();
        QMap<QChar, QString> taken;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible())
                continue;
            const QString where = path + " > " + QString(item->text()).remove(u'&');
            const QChar key = AccessKeyOf(item->text());
            if (key.isNull())
                faults << where + ": no access key";
            else if (taken.contains(key) && !designed.contains(where + ": the key of " + taken[key]))
                faults << where + ": the key of " + taken[key];
            else if (!taken.contains(key))
                taken[key] = QString(item->text()).remove(u'&');
            if (item->menu())
                check(item->menu(), where);
        }
    };
    for (QAction *top : window->menuBar()->actions())
        if (top->isVisible() && top->menu())
            check(top->menu(), QString(top->text()).remove(u'&'));
    EXPECT_EQ(faults, QStringList()) << faults.join("\n").toStdString();
}

TEST_F(DeviceCopyRoad, OntoTheNetworkNavigatorTheCopyAsksOnceAndSaysATrailNeedsFivePoints)
{
    CopyOntoTheNetworkNavigator(
        "Short.itn", "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n",
        "A route trail needs at least 5 points along the route; this route gives", false);
}

TEST_F(DeviceCopyRoad, OntoTheNetworkNavigatorTheCopyAsksOnceAndARouteGoesAsItsTrail)
{
    CopyOntoTheNetworkNavigator("Long.itn",
                                "430000|5210000|Start|0|\r\n430500|5210500|A|0|\r\n431000|5211000|B|0|\r\n"
                                "431500|5211500|C|0|\r\n432000|5212000|D|0|\r\n432500|5212500|End|2|\r\n",
                                "has been copied to your TomTom", true);
}

// Device > Copy to TomTom with the keys (Alt+D, C), the navigator chosen in
// the question with Return, the real message box closed with Return: Alt+D
// opens the Device menu again, as it did before the copy.
TEST_F(DeviceCopyRoad, AfterACopyAndItsMessageAltDOpensTheDeviceMenuAgain)
{
    ASSERT_TRUE(OpenRoute("Tour.itn", "430000|5210000|Start|4|\r\n440000|5220000|Middle|0|\r\n"
                                      "450000|5230000|End|2|\r\n"));
    ExpectAltDOpensTheDeviceMenu("before the copy");
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTTSelect", [](QObject *o) {
        auto *form = static_cast<QDialog *>(o);
        form->show();
        auto *list = form->findChild<QListWidget *>("ListBox1");
        list->setCurrentRow(DriveLine(list));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        const int result = form->result();
        form->hide();
        return result;
    });
    const QString copied = "has been copied to your TomTom";
    dialogs.expectMessage(copied, [copied] { return RealBoxClosedWithReturn(copied); });
    CopyToTomTom();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(drives.exists('E', "itn/Tour.itn"));
    ExpectAltDOpensTheDeviceMenu("after the copy");
    ExpectAltDOpensTheDeviceMenu("a second time");
}

} // namespace
