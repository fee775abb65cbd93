// Document tabs with their windows and the real map page in its stub mode:
// a new tab loads "Vexa_<n>.html", the page reports "mapLoaded", the window
// writes "newSize" until the page takes it and then asks for "changeSizes";
// offline a tab shows the notice page and gets its map once online.
#include "PageScript.h"
#include "StubMapPages.h"
#include "document/DocumentTabsWindow.h"
#include "document/FormMapsWindow.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"
#include "MapPageFiles.h"
#include "PageChannel.h"
#include "PageData.h"
#include "PageResources.h"
#include "PageScheme.h"

#include "Pictures.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "AppGlobals.h"
#include "Language.h"
#include "MenuIcons.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The limit in milliseconds for each wait on the page in these tests. Loading and scripts run
// asynchronously, so a result is waited for and not read at once.
constexpr int kPageWaitMs = 30000;
// Holds a quote, a closing script tag and a whole script element. Pasted raw into the page's
// script, it would end the string or the element and set window.__pwned, which the first test
// looks for.
const QString kEvil = "';window.__pwned=1;'</script><script>window.__pwned=2</script>";

// Reads a page field until it holds the value.
bool FieldBecomes(ChromiumBrowser *page, const QString &field, const QString &value)
{
    // The field is read afresh at each try, so the value has to stay long enough for one read to
    // meet it.
    return WaitUntil([&] { return myGetFieldValue(page, field) == value; }, kPageWaitMs);
}

// Members are destroyed in reverse order, so strip goes first, while the state, the services and
// the widgets it was given still exist. A new member that strip depends on belongs above it.
class TabPages : public ::testing::Test
{
protected:
    StubMapPages pages;
    FormVexaState state;
    Services services;
    QWidget main;
    // Owned by main as its Qt parent. Member initialisers run in order of declaration, so main has
    // to stand above this line.
    QTabWidget *PageControl1 = new QTabWidget(&main);
    QWidget *PanelLogo = new QWidget(&main);
    // Made in SetUp and not here, because the pages and the profile have to be prepared before it
    // is constructed.
    std::unique_ptr<DocumentTabsWindow> strip;

    void SetUp() override
    {
        pages.Prepare(state);
        // This size comes back in the first test as newSize "4" and as the page's zoom factor.
        ASSERT_TRUE(WriteMyProfileString("Options", "MapSize", "4"));
        state.strMyRoute = kEvil;
        strip = std::make_unique<DocumentTabsWindow>(state, services, PageControl1, PanelLogo);
        // Starts hidden, so that a test finding it visible after AddTab knows that adding the tab
        // has shown it.
        PageControl1->hide();
        main.resize(900, 600);
        // A child reports isVisible only while its parents are shown, so without this every
        // visibility check on the tabs and the logo would read false.
        main.show();
    }
    void Online(bool up) { pages.Online(up); }
    static bool Loaded(ChromiumBrowser *page, const QString &file)
    {
        // Both conditions are needed: the address alone does not tell that there is a document to
        // run scripts in.
        return WaitUntil([&] { return LocalPathOfPage(page->url()) == file && page->hasDocument(); },
                         kPageWaitMs);
    }
};

TEST_F(TabPages, ANewTabLoadsItsPageWhichGetsItsSizeThenItsData)
{
    // The returned number identifies the tab from here on: 1 gives Window(1), the object name
    // FormMaps_1 and the file Vexa_1.html.
    const int n = strip->Tabs().AddTab(false);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(PageControl1->isVisible());
    EXPECT_FALSE(PanelLogo->isVisible());
    TFormMapsWindow *window = strip->Window(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "FormMaps_1");
    TFormMaps &doc = window->Document();
    // Compares addresses: the state has to point at this window's own document and not at a copy.
    ASSERT_EQ(state.CurrentFormMaps, &doc);
    // One row goes into each of the three lists, as a point has its row in all of them. This
    // single row is the one point counted on the page further down.
    doc.ListView1.Add().Caption = "430000|5210000|Start|0|";
    doc.ListView2.Add().Caption = "Start";
    doc.ListViewNotes.Add();

    OpenMap(state, services, doc, -1);
    ChromiumBrowser *page = doc.Chromium1;
    ASSERT_TRUE(Loaded(page, PadDocCaption + "Vexa_1.html"));
    EXPECT_TRUE(FieldBecomes(page, "mapLoaded", "1"));
    EXPECT_TRUE(FieldBecomes(page, "newSize", "4"));
    EXPECT_TRUE(FieldBecomes(page, "thisaction", "changeSizes"));
    // Looked at only after changeSizes has been seen. Until the page has taken its size the timer
    // may still be running, so an earlier check could fail by chance.
    EXPECT_FALSE(window->SizeTimer->isActive());
    // Each zoom level multiplies by 1.2, so level 2 gives 1.2 x 1.2 = 1.44. The tolerance allows
    // for rounding.
    EXPECT_NEAR(page->zoomFactor(), 1.44, 0.01) << "map size 4 is zoom level 2";
    EXPECT_TRUE(pages.server.requestsFor("/maps/api/js").isEmpty())
        << "OpenStreetMap needs no provider script";

    // The server's values reach the page's scripts as plain texts.
    EXPECT_EQ(RunScript(page, "window.strMyRoute").toString(), kEvil);
    // The script turns "undefined" into 0 and anything else into 1, so the check holds only if
    // neither assignment in kEvil has run.
    EXPECT_FALSE(RunScript(page, "window.__pwned === undefined ? 0 : 1").toInt());

    ASSERT_TRUE(RouteEnDataWeergevenOpDeKaart(state, doc));
    EXPECT_TRUE(FieldBecomes(page, "panelWait", "1"));
    EXPECT_EQ(RunScript(page, "window.vexaTest.state().points.length").toInt(), 1);

    // The close button closes the document; its tab goes 500 ms later.
    window->findChild<QToolButton *>("SpeedButton1")->click();
    // The click returns before the tab is gone, so the checks below would come too early without
    // this wait. They use the state, the fixture's widgets and the disk, no longer window, doc or
    // page.
    EXPECT_TRUE(WaitUntil([&] { return state.PageControl1.Pages.isEmpty(); }, kPageWaitMs));
    EXPECT_FALSE(PageControl1->isVisible());
    EXPECT_TRUE(PanelLogo->isVisible());
    EXPECT_EQ(PageControl1->count(), 0);
    // Closing the document also has to remove the page file written for it.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "Vexa_1.html"));
}

// The main window names the search key; the hint switch is recorded.
class SearchKeyWindow : public ServicesMainWindow
{
public:
    // Answers for one item and gives an empty text for the others, so a tooltip "Ctrl+F" proves
    // that this very item was asked for.
    QString MenuShortCutText(const QString &itemName) override
    {
        return itemName == "M_Waypoint_SearchOnMap" ? "Ctrl+F" : QString();
    }
};

TEST_F(TabPages, ANewTabsWindowSpeaksTheLanguageAndNamesTheSearchKey)
{
    // The file has to be in place before ActivateLanguage is called with its name.
    ASSERT_TRUE(QFile::copy(VEXA_LANGUAGE_FIXTURES "/Francais.kxl", PadDocCaption + "Francais.kxl"));
    TaalBestand = "Francais";
    ActivateLanguage(TaalBestand);
    auto *mainWindow = new SearchKeyWindow;
    // Ownership passes to the services, and the raw pointer stays only to read the recorded calls.
    // The replacement comes before AddTab because the new window takes its key text from this
    // object.
    services.MainWindow.replace(std::unique_ptr<ServicesMainWindow>(mainWindow));

    strip->Tabs().AddTab(false);
    TFormMapsWindow *window = strip->Window(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QToolButton *>("SpeedButton1")->toolTip(), "Fermer");
    for (const char *cancel : {"Button2", "Button3", "Button4"})
        EXPECT_EQ(window->findChild<QPushButton *>(cancel)->text(), "&Annuler") << cancel;
    EXPECT_EQ(window->findChild<QLabel *>("Image5")->toolTip(), "Ctrl+F");
    EXPECT_TRUE(mainWindow->calls.contains("HintsChange()"));
    // The tool buttons show their pictures.
    for (const QString &name : MapBarPictureComponents()) {
        // Several buttons may carry the same name, so all of them are checked. The test for an
        // empty list matters, as the loop would pass without looking at anything.
        const QList<QToolButton *> buttons = window->findChildren<QToolButton *>(name);
        EXPECT_FALSE(buttons.isEmpty()) << name.toStdString();
        for (const QToolButton *button : buttons)
            EXPECT_TRUE(ShowsSomething(button->icon())) << name.toStdString();
    }

    // The language is global to the process, so without this reset later tests would start with
    // the French texts.
    TaalBestand.clear();
    myLanguageContent.clear();
}

// Declared ahead because the search panel test uses it before its definition. The default argument
// stands only here, as C++ does not allow it to be repeated there.
void ClickWidget(QWidget *widget, bool twice = false);

// The main window's parts that the search panel and the top bar borrow.
class BorrowedPartsWindow : public ServicesMainWindow
{
public:
    // Both widgets are children of the given main widget, which deletes them. This class only
    // keeps pointers and must not delete them itself.
    explicit BorrowedPartsWindow(QWidget *main) : remove(new QPushButton(main)), tabs(new QMenu(main))
    {
        remove->setObjectName("Button3_");
        remove->setToolTip("Remove the selection");
        tabs->setObjectName("PopupMenuTabs");
        tabs->addAction("Simple tabs");
    }
    QObject *Component(const QString &name) override
    {
        // The casts give the branches a common type, since a button pointer and a menu pointer
        // have none of their own. An unknown name yields null.
        return name == "Button3_"        ? static_cast<QObject *>(remove)
               : name == "PopupMenuTabs" ? static_cast<QObject *>(tabs)
                                         : nullptr;
    }
    QPushButton *remove;
    QMenu *tabs;
};

void SendEnter(QWidget *widget)
{
    // The event is delivered directly, so the outcome does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

TEST_F(TabPages, TheSearchPanelSpeaksAsTheSearchWindowAndYieldsToTheListSearch)
{
    QFile language(PadDocCaption + "Testing.kxl");
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    // Only the two buttons get a text, in the section of the search window. Finding these words on
    // the panel shows that it borrows them from there.
    language.write("[FormSearch]\r\nButton1=&Chercher\r\nButton2=&Fermer\r\n");
    language.close();
    TaalBestand = "Testing";
    ActivateLanguage(TaalBestand);
    auto *mainWindow = new BorrowedPartsWindow(&main);
    services.MainWindow.replace(std::unique_ptr<ServicesMainWindow>(mainWindow));
    auto *listSearch = new QToolButton(&main);
    // The name is what ties this button to the document window, which is never handed a pointer to
    // it. Checked means that the list search is in use.
    listSearch->setObjectName("SpeedButton23");
    listSearch->setCheckable(true);
    listSearch->setChecked(true);
    main.activateWindow();
    // Keyboard focus needs an active window, and activation is granted asynchronously.
    ASSERT_TRUE(WaitUntil([&] { return main.isActiveWindow(); }, kPageWaitMs));

    strip->Tabs().AddTab(false);
    TFormMapsWindow *window = strip->Window(1);
    TFormMaps &doc = window->Document();
    auto *button = window->findChild<QFrame *>("SpeedButtonSearch");
    auto *panel = window->findChild<QFrame *>("SearchPanel");
    auto *timer = window->findChild<QTimer *>("SearchTimer");
    auto *ok = window->findChild<QPushButton *>("SearchButtonOK");
    auto *cancel = window->findChild<QPushButton *>("SearchButtonCancel");
    ASSERT_TRUE(button && panel && timer && ok && cancel);

    // The list search has the user: hovering opens nothing.
    SendEnter(button);
    EXPECT_FALSE(timer->isActive());
    listSearch->setChecked(false);
    // Read before the hover that rearranges the buttons, as OK is expected at exactly this
    // position afterwards.
    const int cancelLeft = cancel->x();
    SendEnter(button);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(ok->x(), cancelLeft) << "OK takes Cancel's place";
    EXPECT_GT(cancel->x(), panel->width()) << "Cancel is out of sight";
    // A button out of sight must not be reached with the Tab key either.
    EXPECT_EQ(cancel->focusPolicy(), Qt::NoFocus);

    // A click opens the panel at once, so the timer started by hovering has to stop or it would
    // fire for a panel already open.
    ClickWidget(button);
    EXPECT_FALSE(timer->isActive());
    ASSERT_FALSE(panel->isHidden());
    EXPECT_EQ(ok->text(), "&Chercher");
    EXPECT_EQ(cancel->text(), "&Fermer");
    // Compared with the other button and not with a fixed text, because the small language file
    // above sets neither of them.
    EXPECT_EQ(window->findChild<QToolButton *>("SpeedButton15")->toolTip(),
              window->findChild<QToolButton *>("SpeedButton1")->toolTip());
    EXPECT_EQ(window->findChild<QLabel *>("Image12")->toolTip(), "Remove the selection");
    EXPECT_EQ(window->findChild<QLabel *>("lblSearch")->text(), button->toolTip());

    // Escape cancels although Cancel is out of sight; the point list gets
    // the keyboard.
    auto *combo = window->findChild<QComboBox *>("SearchCombo");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Goes to the combo's line edit, since that is the widget that holds the keyboard while the
    // user types.
    QApplication::sendEvent(combo->lineEdit(), &escape);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(doc.SearchPanel.Tag, 1);
    EXPECT_TRUE(mainWindow->calls.contains("FocusPointList()"));

    // The top bar's right button shows the tab menu, but not over the
    // enabled print-map button.
    auto *printMap = window->findChild<QToolButton *>("SpeedButton10");
    const auto rightClick = [&](QWidget *on) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3), on->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(on, &menu);
    };
    doc.SpeedButton10.Enabled = true;
    // Enabled was set on the document only; this call brings the document's values to the real
    // button.
    window->ShowDocument();
    rightClick(printMap);
    EXPECT_TRUE(mainWindow->tabs->isVisible()) << "the bar's menu until the pointer is on the button";
    mainWindow->tabs->hide();
    SendEnter(printMap);
    rightClick(printMap);
    EXPECT_FALSE(mainWindow->tabs->isVisible());
    // Leaving the print-map button ends the exception, so the next right click on the bar shows
    // the menu again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(printMap, &leave);
    rightClick(window->findChild<QToolButton *>("SpeedButton1"));
    EXPECT_TRUE(mainWindow->tabs->isVisible());
    mainWindow->tabs->hide();

    TaalBestand.clear();
    myLanguageContent.clear();
}

TEST_F(TabPages, OfflineATabShowsTheNoticeAndGetsItsMapOnceOnline)
{
    // Set before the tab is added, because the new tab already chooses between the notice and the
    // map page.
    Online(false);
    strip->Tabs().AddTab(false);
    TFormMapsWindow *window = strip->Window(1);
    TFormMaps &doc = window->Document();
    ChromiumBrowser *page = doc.Chromium1;
    ASSERT_TRUE(Loaded(page, PadDocCaption + "noserverfound.html"));
    // The tag is 1 while the notice page is shown and returns to 0 when the map page takes over.
    EXPECT_EQ(doc.lblBrowserTag.Tag, 1);
    EXPECT_FALSE(window->SizeTimer->isActive()) << "the notice page is not sized";
    EXPECT_TRUE(
        RunScript(page, "document.body.innerText").toString().contains("Cannot find the Vexa server"));

    // Opening the map while still offline has to leave the notice in place and not load the map
    // page.
    OpenMap(state, services, doc, -1);
    EXPECT_EQ(doc.lblBrowserTag.Tag, 1);
    EXPECT_EQ(LocalPathOfPage(page->url()), PadDocCaption + "noserverfound.html");

    // Even a notice page that some part verified gives way to the map page.
    ASSERT_TRUE(IsHtmlLoaded(page));
    Online(true);
    OpenMap(state, services, doc, -1);
    // Checked straight after the call: the tag changes at once, while the page itself is still to
    // be waited for.
    EXPECT_EQ(doc.lblBrowserTag.Tag, 0);
    ASSERT_TRUE(Loaded(page, PadDocCaption + "Vexa_1.html"));
    EXPECT_TRUE(FieldBecomes(page, "mapLoaded", "1")) << "the map page is verified afresh";
    EXPECT_TRUE(FieldBecomes(page, "thisaction", "changeSizes"));
}

// Sends a left click (or double click) to a widget of the window.
void ClickWidget(QWidget *widget, bool twice)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons still held are given as none, because a release event describes the state after
    // the button went up.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    if (twice) {
        // Qt reports a double click as press, release, double click, release; the second press is
        // replaced by the double click event.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(widget, &dbl);
        QApplication::sendEvent(widget, &release);
    }
}

TEST_F(TabPages, TheToolBarsZoomBarAndMapChoiceDriveThePage)
{
    // The list of maps has to be there before the tab is made, or the map choice would have
    // nothing to offer from it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa",
                            PadDocCaption + "Vexa_ShowMap.vxa"));
    ASSERT_EQ(strip->Tabs().AddTab(false), 1);
    TFormMapsWindow *window = strip->Window(1);
    TFormMaps &doc = window->Document();
    for (const char *line : {"430000|5210000|Start|0|", "440000|5220000|End|2|"}) {
        doc.ListView1.Add().Caption = line;
        doc.ListView2.Add().Caption = "x";
        doc.ListViewNotes.Add();
    }
    OpenMap(state, services, doc, -1);
    ChromiumBrowser *page = doc.Chromium1;
    ASSERT_TRUE(Loaded(page, PadDocCaption + "Vexa_1.html"));
    ASSERT_TRUE(FieldBecomes(page, "mapLoaded", "1"));
    ASSERT_TRUE(RouteEnDataWeergevenOpDeKaart(state, doc));
    // Returns the part as JSON text: a number reads as 2 and a boolean as false, but a string
    // keeps its quotes, so the tiles are searched with contains.
    const auto view = [&](const QString &part) {
        return RunScript(page, "JSON.stringify(window.vexaTest.state()." + part + ")").toString();
    };

    // The page fits the points it is handed; once it has them, the view goes
    // elsewhere so that Display all has something to do.
    ASSERT_TRUE(WaitUntil([&] { return view("points.length").toInt() == 2 && view("busy") == "false"; },
                          kPageWaitMs));
    RunScript(page, "window.vexaTest.setView(0, 0, 2)");
    // Makes sure the view really left the points, as the check after the click would otherwise
    // pass without the button doing anything.
    ASSERT_LT(view("center.lat").toDouble(), 52);
    window->findChild<QToolButton *>("SpeedButton3")->click();
    EXPECT_TRUE(WaitUntil([&] { return view("center.lat").toDouble() > 52; }, kPageWaitMs)) << "displayall";

    // The map choice offers the OpenStreetMap maps of the installed list.
    auto *maps = window->findChild<QComboBox *>("ComboBoxMap");
    ASSERT_NE(maps, nullptr);
    const int topo = maps->findText("OpenTopoMap");
    ASSERT_GE(topo, 0);
    // findText gives -1 for a text that is not in the list, so below 0 means that the map is not
    // offered.
    EXPECT_LT(maps->findText("Google Maps"), 0);
    maps->setCurrentIndex(topo);
    maps->setFocus();
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it. The combo is given the focus first to show that it moves on.
    emit maps->activated(topo);
    EXPECT_TRUE(WaitUntil([&] { return view("tiles").contains("opentopomap.org"); }, kPageWaitMs));
    // The keyboard goes to the map.
    QWidget *focus = window->focusWidget();
    // The focus may sit on an inner widget of the browser's parent, so a descendant counts as
    // well.
    EXPECT_TRUE(focus && (focus == doc.CEFWindowParent1 || doc.CEFWindowParent1->isAncestorOf(focus)));

    // The zoom bar: all the way to the right is the deepest zoom, to the
    // left the widest.
    auto *plus = window->findChild<QLabel *>("ImagePlus");
    auto *minus = window->findChild<QLabel *>("ImageMinus");
    ASSERT_TRUE(plus && minus);
    for (int i = 0; i < 8; ++i)
        ClickWidget(plus, true);
    // The eight double clicks go on until the end of the bar; the value has to stop at 210 on the
    // right and at 0 on the left.
    EXPECT_EQ(doc.LabelZFactor.Tag, 210);
    EXPECT_TRUE(WaitUntil([&] { return view("zoom").toInt() >= 15; }, kPageWaitMs));
    for (int i = 0; i < 8; ++i)
        ClickWidget(minus, true);
    EXPECT_EQ(doc.LabelZFactor.Tag, 0);
    EXPECT_TRUE(WaitUntil([&] { return view("zoom").toInt() == 0; }, kPageWaitMs));
}

TEST_F(TabPages, TheDatePanelTakesEnterAndEscapeAndClosesWhenTheKeyboardLeavesIt)
{
    ASSERT_EQ(strip->Tabs().AddTab(false), 1);
    TFormMapsWindow *window = strip->Window(1);
    TFormMaps &doc = window->Document();
    main.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return main.isActiveWindow(); }, kPageWaitMs));
    auto *date = window->findChild<QToolButton *>("SpeedButton24");
    auto *panel = window->findChild<QWidget *>("PanelDate2");
    auto *picker = window->findChild<QDateEdit *>("DateTimePicker1");
    ASSERT_TRUE(date && panel && picker);
    const auto open = [&] {
        date->click();
        // Both are required, as the keys and the loss of focus tested below mean something only if
        // the picker has the keyboard.
        return panel->isVisible() && picker->hasFocus();
    };
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(picker, &event);
    };

    // Escape closes the panel and sets no date.
    ASSERT_TRUE(open());
    press(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    // Tag 0 means that no date is set; after Enter it is 1 and the button stays down.
    EXPECT_EQ(doc.SpeedButton24.Tag, 0);

    // Enter takes the date as the ">" button does.
    ASSERT_TRUE(open());
    // A date other than today, so the picker holds a real choice when Enter is pressed.
    picker->setDate(QDate::currentDate().addDays(3));
    press(Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(doc.SpeedButton24.Tag, 1);
    EXPECT_TRUE(doc.SpeedButton24.Down);

    // Another control taking the keyboard closes it too.
    ASSERT_TRUE(open());
    // The focus moves within this call, so the panel has to be closed already on the next line,
    // without a wait.
    window->findChild<QToolButton *>("SpeedButton3")->setFocus();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(TabPages, TheTravelModeImageShowsTheHandOnlyWhileAClickSwitchesTheMode)
{
    ASSERT_EQ(strip->Tabs().AddTab(false), 1);
    TFormMapsWindow *window = strip->Window(1);
    TFormMaps &doc = window->Document();
    auto *image = window->findChild<QLabel *>("ImgRide");
    ASSERT_NE(image, nullptr);
    const struct
    {
        int ownOptions, mode;
        // The hand is expected only with ownOptions 0 and mode 0 or 1. The fourth case follows two
        // arrows, which shows that the hand also comes back.
        Qt::CursorShape cursor;
    } cases[] = {{0, 0, Qt::PointingHandCursor}, {1, 0, Qt::ArrowCursor}, {0, 2, Qt::ArrowCursor},
                 {0, 1, Qt::PointingHandCursor}, {0, 3, Qt::ArrowCursor}};
    for (const auto &c : cases) {
        // The document's options change after the window was made.
        doc.lblMyOptions.Tag = c.ownOptions;
        doc.ImgRide.Tag = c.mode;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(image, &enter);
        EXPECT_EQ(image->cursor().shape(), c.cursor) << c.ownOptions << " " << c.mode;
    }
}

} // namespace
