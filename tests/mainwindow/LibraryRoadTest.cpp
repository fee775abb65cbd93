// The route library as the user meets it, on the real main window with the
// program's own services, the map page in its stub mode, the stand-in data
// server on 127.0.0.1 and a simulated navigator: File > Library's list of
// the website's and the computer's routes, and its busy signs.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "ui/FormLibrary.h"

#include "BusyWindowWatch.h"
#include "FieldPage.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDrives.h"
#include "StandInServer.h"
#include "TestFiles.h"
#include "TypedKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QByteArray kLibraryRoute = "430000|5210000|Start|4|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n";

class LibraryRoad : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        const QString error = standIn.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ProgramOnStubPage::SetUp();
        // The website's files and the computer's routes folder; the library
        // opens on its chain page, as at the first opening.
        state.lblInternetPagina.Caption = standIn.url() + "/krux/";
        WriteMyProfileString("Library", "UseProfileFolders", "0");
        for (const char *name : {"Weekend_Rhine.itn", "Coast Road.itn"})
            WriteBytes(routes.filePath(name), kLibraryRoute);
        WriteBytes(PadDocCaption + "LibFolders.vxa", (routes.path() + "/").toUtf8());
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        for (const char *key :
             {"ActiveTab", "UseProfileFolders", "ListSplitH", "Web", "Computer", "Device", "RoutesPreviewForce"})
            WriteMyProfileString("Library", key, "");
    }
    // File > Library with the tool bar's button and a click on the tab of
    // the page; user plays the user on that page (on the list once it is
    // filled).
    void WithLibrary(ScriptedDialogs &dialogs, int tab, const std::function<void(TFormLibrary &)> &user)
    {
        dialogs.expectModal("FormLibrary", [&](QObject *o) {
            auto *library = static_cast<TFormLibrary *>(o);
            library->show();
            QTabBar *tabs = library->PageControl1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            if (library->PageControl1->currentIndex() != tab)
                ADD_FAILURE() << "the page " << tab << " is not shown";
            else if (tab != 1 || WaitUntil([&] { return library->ListView1->topLevelItemCount() == 5; }, kWaitMs))
                user(*library);
            else
                ADD_FAILURE() << "the list holds " << library->ListView1->topLevelItemCount() << " rows";
            library->hide();
            return 0;
        });
        auto *button = window->findChild<QAbstractButton *>("SpeedButton13");
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_TRUE(dialogs.allConsumed());
    }
    static int Row(const TFormLibrary &library, const QString &name, const QString &source)
    {
        for (int i = 0; i < library.ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = library.ListView1->topLevelItem(i);
            if (item->text(1) == name && item->text(3) == source)
                return i;
        }
        return -1;
    }

    StandInServer standIn{VEXA_SERVER_FOLDER};
    QTemporaryDir routes{QDir::currentPath() + "/routes-XXXXXX"};
};

// The list opens wide enough for its names and its columns (the icon, Name,
// Country, Source and Type whole, the Path beginning in view), beside the
// preview map, and every row shows the icon of its source: the two "Coast
// Road" rows, one from the website and one from the computer, are told
// apart at a glance. The library opens on another page (its chain page at
// the first opening, its routes page after the video routes button) and the
// user clicks its "Vexa" tab.
TEST_F(LibraryRoad, TheFileListOpensWideEnoughForItsNamesAndColumnsWithTheirIcons)
{
    for (const char *force : {"0", "1"}) {
        SCOPED_TRACE(*force == '1' ? "opened on the routes page" : "opened on the chain page");
        WriteMyProfileString("Library", "RoutesPreviewForce", force);
        WriteMyProfileString("Library", "ListSplitH", "");
        ScriptedDialogs dialogs;
        WithLibrary(dialogs, 1, [&](TFormLibrary &library) {
            QTreeWidget *list = library.ListView1;
            // Once the window has placed the list.
            const auto rightOfType = [list] {
                return list->header()->sectionViewportPosition(4) + list->columnWidth(4);
            };
            EXPECT_TRUE(WaitUntil([&] { return rightOfType() <= list->viewport()->width(); }, kWaitMs));
            const int inView = list->viewport()->width();
            for (int c = 0; c <= 4; ++c) {
                SCOPED_TRACE(list->headerItem()->text(c).toStdString());
                const int width = list->columnWidth(c);
                list->resizeColumnToContents(c);
                EXPECT_GE(width, list->columnWidth(c)) << "the column cuts its texts";
                list->setColumnWidth(c, width);
                EXPECT_LE(list->header()->sectionViewportPosition(c) + list->columnWidth(c), inView)
                    << "the column is not wholly in view";
            }
            EXPECT_LT(list->header()->sectionViewportPosition(5), inView) << "the Path column begins in view";
            EXPECT_GE(library.Panel1->width(), library.width() / 4) << "the preview keeps its place";
            const int website = Row(library, "Coast Road", library.CheckBoxes[0]->text().remove('&'));
            const int computer = Row(library, "Coast Road", library.CheckBoxes[1]->text().remove('&'));
            ASSERT_GE(website, 0);
            ASSERT_GE(computer, 0);
            const QImage webIcon = list->topLevelItem(website)->icon(0).pixmap(16, 16).toImage();
            const QImage computerIcon = list->topLevelItem(computer)->icon(0).pixmap(16, 16).toImage();
            EXPECT_FALSE(webIcon.isNull());
            EXPECT_FALSE(computerIcon.isNull());
            EXPECT_NE(webIcon, computerIcon) << "each source has an icon of its own";
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                EXPECT_FALSE(list->topLevelItem(i)->icon(0).isNull()) << "row " << i;
        });
    }
}

// Notes where the library's framed wait panel shows, in the library window's
// coordinates.
class WaitPanelWatch final : public QObject
{
public:
    WaitPanelWatch() { qApp->installEventFilter(this); }
    ~WaitPanelWatch() override { qApp->removeEventFilter(this); }
    QList<QRect> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"PanelWaitOuter") {
            auto *panel = static_cast<QWidget *>(watched);
            shown.append(QRect(panel->mapTo(panel->window(), QPoint()), panel->size()));
        }
        return false;
    }
};

// The library's busy signs stand where the program's other busy signs
// stand: the computer's Update shows its wait panel in the middle of the
// window (not in its top left corner over the tabs), and a copy to the
// navigator shows the program's busy window that says so, without the
// library's panel.
TEST_F(LibraryRoad, TheBusySignsStandWhereTheOtherBusySignsStand)
{
    SimulatedDrives drives;
    drives.add('E', "label=TOMTOM");
    drives.tomTomMarker('E', true, "TomTom GO", "CurrentMap=Europe\r\n");
    drives.file('E', "Europe/cline.dat");
    drives.folder('E', "itn");
    ScriptedDialogs dialogs;
    WithLibrary(dialogs, 1, [&](TFormLibrary &library) {
        {
            WaitPanelWatch panel;
            library.Button2->click();
            ASSERT_EQ(panel.shown.size(), 1);
            const QPoint middle = panel.shown.first().center();
            EXPECT_LE(std::abs(middle.x() - library.width() / 2), 2) << "left " << panel.shown.first().x();
            EXPECT_LE(std::abs(middle.y() - library.height() / 2), 2) << "top " << panel.shown.first().y();
        }
        const int website = Row(library, "Coast Road", library.CheckBoxes[0]->text().remove('&'));
        ASSERT_GE(website, 0);
        library.ListView1->clearSelection();
        library.ListView1->topLevelItem(website)->setSelected(true);
        ASSERT_TRUE(library.SpeedButton2->isEnabled());
        WaitPanelWatch panel;
        BusyWindowWatch busy;
        dialogs.expectMessage("has been copied to your TomTom", MsgBox::IdOk);
        library.SpeedButton2->click();
        EXPECT_TRUE(drives.exists('E', "itn/Coast Road.itn"));
        EXPECT_EQ(panel.shown, QList<QRect>()) << "the library's own panel stays away";
        ASSERT_FALSE(busy.shown.isEmpty());
        for (const QString &text : std::as_const(busy.shown))
            EXPECT_EQ(text, "Copying to the navigator...");
        EXPECT_EQ(BusyWindowWatch::standing(), 0);
    });
}

// The "Routes with preview" tab on a server that has no routes page (the
// second server base, which the program takes when the first does not
// answer): the page says so in the program's own words, not with the
// server's raw error.
TEST_F(LibraryRoad, ARoutesPageTheServerDoesNotHaveGetsTheProgramsOwnMessage)
{
    state.lblInternetPagina.Caption = standIn.url() + "/vexadata/";
    ScriptedDialogs dialogs;
    WithLibrary(dialogs, 3, [&](TFormLibrary &library) {
        ASSERT_NE(library.routesPage(), nullptr);
        auto *view = qobject_cast<QWebEngineView *>(library.routesPage()->view());
        ASSERT_NE(view, nullptr);
        const auto text = [view] { return RunScript(view->page(), "document.body ? document.body.innerText : ''").toString(); };
        EXPECT_TRUE(WaitUntil([&] { return text().contains("cannot be shown now"); }, kWaitMs))
            << text().toStdString();
        EXPECT_EQ(text().trimmed(), "This page cannot be shown now: the Vexa server does not have it or does not "
                                    "answer. Try again later.");
    });
}

// The "Routes with preview" tab on the stand-in data server: its two video
// routes with their previews; a route's download link asks whether to open
// the route or copy it, with Open, Copy and Cancel, and Open opens the route
// in a tab of its own and closes the library.
TEST_F(LibraryRoad, ARouteOfTheRoutesPageOpensInATab)
{
    ScriptedDialogs dialogs;
    bool closed = false;
    WithLibrary(dialogs, 3, [&](TFormLibrary &library) {
        ASSERT_NE(library.routesPage(), nullptr);
        auto *view = qobject_cast<QWebEngineView *>(library.routesPage()->view());
        ASSERT_NE(view, nullptr);
        const auto run = [view](const QString &script) { return RunScript(view->page(), script); };
        const QString previewsShown = "Array.prototype.filter.call(document.querySelectorAll('.route img.preview'),"
                                      " function (i) { return i.complete && i.naturalWidth > 0; }).length";
        ASSERT_TRUE(WaitUntil([&] { return run(previewsShown).toInt() == 2; }, kWaitMs))
            << run("document.body ? document.body.innerText : ''").toString().toStdString();
        run("document.querySelector('.route a[download]').click()");
        ASSERT_TRUE(WaitUntil([&] { return library.PanelDownload2->isVisible(); }, kWaitMs))
            << "the Open / Copy / Cancel panel";
        EXPECT_TRUE(library.lblDownloadFile.endsWith("/krux/routes/files/Dolomites%20ride.itn"))
            << library.lblDownloadFile.toStdString();
        // The panel says what it asks about which route.
        EXPECT_TRUE(library.LabelDownload2->isVisible());
        EXPECT_EQ(library.LabelDownload2->text(),
                  "Download the route \"Dolomites ride.itn\": open it, or copy it to your GPS device?");
        library.SpeedButton9->click();
        closed = library.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closed) << "the library closes";
    ASSERT_NE(state.CurrentFormMaps, nullptr);
    EXPECT_EQ(state.PageControl1.Pages[state.PageControl1.IndexOfTab(state.CurrentFormMaps->Tag)].Caption,
              "Dolomites ride");
}

// Escape closes the library, as it closes the program's other dialogs,
// wherever the keyboard is: on the list, on the tabs or in the routes page,
// which keeps the keys it is given. While a route's download question shows,
// Escape takes the question away and leaves the library open.
TEST_F(LibraryRoad, EscapeClosesTheLibraryWhereverTheKeyboardIs)
{
    // The keyboard goes to the place the way the user puts it there.
    const auto clickInto = [](QWidget *place) {
        QWidget *target = place->focusProxy() ? place->focusProxy() : place;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() - 10));
    };
    const struct
    {
        const char *where;
        int tab;
        std::function<void(TFormLibrary &)> putKeyboard;
        QWidget *(*place)(TFormLibrary &);
    } cases[] = {
        {"the list", 1, [](TFormLibrary &l) { l.ListView1->setFocus(Qt::MouseFocusReason); },
         [](TFormLibrary &l) -> QWidget * { return l.ListView1; }},
        {"the tabs", 1, [](TFormLibrary &l) { l.PageControl1->tabBar()->setFocus(Qt::TabFocusReason); },
         [](TFormLibrary &l) -> QWidget * { return l.PageControl1->tabBar(); }},
        {"the routes page", 3, [&clickInto](TFormLibrary &l) { clickInto(l.routesPage()->view()); },
         [](TFormLibrary &l) { return l.routesPage()->view(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        ScriptedDialogs dialogs;
        int result = -1;
        WithLibrary(dialogs, c.tab, [&](TFormLibrary &library) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&library, kWaitMs));
            QWidget *place = c.place(library);
            const auto keyboardThere = [place] {
                QWidget *focus = QApplication::focusWidget();
                return focus && (focus == place || place->isAncestorOf(focus));
            };
            ASSERT_TRUE(WaitUntil(
                [&] {
                    if (!keyboardThere())
                        c.putKeyboard(library);
                    return keyboardThere();
                },
                kWaitMs));
            if (c.tab == 3) {
                auto *view = qobject_cast<QWebEngineView *>(place);
                ASSERT_NE(view, nullptr);
                const auto run = [view](const QString &script) { return RunScript(view->page(), script); };
                ASSERT_TRUE(WaitUntil(
                    [&] { return run("document.querySelectorAll('.route a[download]').length").toInt() > 0; },
                    kWaitMs));
                run("document.querySelector('.route a[download]').click()");
                ASSERT_TRUE(WaitUntil([&] { return library.PanelDownload2->isVisible(); }, kWaitMs));
                ASSERT_TRUE(keyboardThere());
                ASSERT_TRUE(TypeKey(Qt::Key_Escape));
                EXPECT_TRUE(WaitUntil([&] { return library.PanelDownload2->isHidden(); }, kWaitMs))
                    << "the download question goes";
                EXPECT_TRUE(library.isVisible()) << "the library stays";
            }
            ASSERT_TRUE(TypeKey(Qt::Key_Escape));
            if (WaitUntil([&] { return !library.isVisible(); }, kWaitMs))
                result = library.result();
        });
        EXPECT_EQ(result, QDialog::Rejected) << "the library closes as with Cancel";
    }
}

// The Library opens on the page last used: the routes page chosen with a
// click on its tab, also while no chain country was chosen on the chain
// page it opened on the first time.
TEST_F(LibraryRoad, TheLibraryOpensOnThePageLastUsed)
{
    ScriptedDialogs dialogs;
    WithLibrary(dialogs, 3, [](TFormLibrary &) {});
    int opened = -1;
    dialogs.expectModal("FormLibrary", [&](QObject *o) {
        opened = static_cast<TFormLibrary *>(o)->PageControl1->currentIndex();
        return 0;
    });
    window->findChild<QAbstractButton *>("SpeedButton13")->click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(opened, 3) << "the routes page";
}

// A route of the computer that is open in a tab comes to the front when the
// library opens it, also when the library's folder names it by another path
// (a linked folder): two tabs on one file would overwrite each other's edits.
TEST_F(LibraryRoad, AComputerRouteOpenInATabComesToTheFrontFromTheLibrary)
{
    const QString linked = routes.path() + "-linked";
    ASSERT_TRUE(QFile::link(routes.path(), linked));
    const auto unlink = qScopeGuard([&linked] { QFile::remove(linked); });
    WriteBytes(PadDocCaption + "LibFolders.vxa", (linked + "/").toUtf8());
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(routes.filePath("Weekend_Rhine.itn"));
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(dialogs.allConsumed());
        ASSERT_TRUE(PageReady());
    }
    ASSERT_NE(state.CurrentFormMaps, nullptr);
    const int open = state.CurrentFormMaps->Tag;
    WriteBytes(documents.filePath("Other.itn"), kLibraryRoute);
    int other = 0;
    ASSERT_TRUE(Open(documents.filePath("Other.itn"), &other));

    ScriptedDialogs dialogs;
    WithLibrary(dialogs, 1, [&](TFormLibrary &library) {
        const int row = Row(library, "Weekend_Rhine", library.CheckBoxes[1]->text().remove('&'));
        ASSERT_GE(row, 0);
        QTreeWidget *list = library.ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
        library.SpeedButton1->click();
    });
    EXPECT_EQ(state.PageControl1.Pages.size(), 2);
    ASSERT_NE(state.CurrentFormMaps, nullptr);
    EXPECT_EQ(state.CurrentFormMaps->Tag, open);
}

} // namespace
