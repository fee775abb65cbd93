// The application's events on the main window: errors of event handlers,
// modal windows and Ctrl+F4, the wheel over the map, tool tips, the user name
// and files dropped onto the logo.
#include "ApplicationEvents.h"
#include "FormVexa.h"
#include "LibraryServices.h"
#include "PageScript.h"
#include "StubMapPages.h"
#include "VexaApplication.h"
#include "ui/FormDragDrop.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "DocumentOrigins.h"
#include "MapPageFiles.h"
#include "NavigatorServices.h"
#include "PageChannel.h"
#include "ProcessMessages.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>

// The program's own application class, with its error handler.
QApplication *CreateTestApplication(int &argc, char **argv)
{
    // The tests need this class: the first one checks that qApp is a VexaApplication before it
    // lets handlers throw.
    return new VexaApplication(argc, argv);
}

// Readable texts in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Upper limit in milliseconds for a condition to come true, not a fixed delay; it is generous so
// that a slow machine does not fail a test.
constexpr int kWaitMs = 30000;

TEST(AppException, AnErrorOfAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    // Without the program's own class, the throws below would not meet the error handler that this
    // test is about.
    ASSERT_NE(dynamic_cast<VexaApplication *>(qApp), nullptr);
    ScriptedDialogs dialogs;
    // The messages are expected in the order of the throws. The second is matched by "Type:"
    // because a thrown int brings no text of its own.
    dialogs.expectMessage("boom", MsgBox::IdOk).expectMessage("Type:", MsgBox::IdOk);
    QToolButton button;
    button.setObjectName("SpeedButton3");
    // Queued, so the throw happens while the event loop delivers an event to the button. A direct
    // call would throw out of the test body instead.
    QMetaObject::invokeMethod(
        &button, [] { throw std::runtime_error("boom"); }, Qt::QueuedConnection);
    // An int is no std::exception and has no what(), so the error part of its message stays empty
    // and only the type "int" tells what was thrown.
    QMetaObject::invokeMethod(
        &button, [] { throw 42; }, Qt::QueuedConnection);
    bool goesOn = false;
    // The flag can only be set if the event loop still runs callbacks, which is the proof that the
    // program goes on.
    QTimer::singleShot(0, &button, [&] { goesOn = true; });
    EXPECT_TRUE(WaitUntil([&] { return goesOn; }, kWaitMs));
    // Each text has three parts: the error, the type thrown, and the sender as object name with
    // its class in brackets. The line breaks are compared exactly.
    EXPECT_EQ(dialogs.messagesShown(),
              QStringList({"Error:\n\rboom\r\n\r\nType:\n\rstd::runtime_error\n\r\n\rSender:\r\n"
                           "SpeedButton3 [QToolButton]",
                           "Error:\n\r\r\n\r\nType:\n\rint\n\r\n\rSender:\r\nSpeedButton3 [QToolButton]"}));
    // With no sender object the last part names the application class alone, without brackets.
    EXPECT_EQ(AppExceptionText("m", "T", nullptr),
              "Error:\n\rm\r\n\r\nType:\n\rT\n\r\n\rSender:\r\nVexaApplication");
}

TEST(UserName, UnderscoresBecomeBlanks)
{
    // Each underscore gives a blank of its own: two in a row become two blanks and are not merged.
    EXPECT_EQ(UserNameWithBlanks("a__b"), "a  b");
    EXPECT_EQ(UserNameWithBlanks("jan_de_vries"), "jan de vries");
    // The real name differs from machine to machine, so only the absence of underscores can be
    // checked.
    EXPECT_FALSE(GetCurrentUserName().contains('_'));
}

// Answers every page write and remembers the commands written.
class RecordingPages : public PageChannelStandIn
{
public:
    RecordingPages() { previous_ = InstallPageChannelStandIn(this); }
    ~RecordingPages() override { InstallPageChannelStandIn(previous_); }
    std::optional<QString> exchange(ChromiumBrowser *, const QString &elementName, int, bool write,
                                    const QString &text) override
    {
        // Only writes are remembered, as "element=text", for example "thisaction=setFocusOnMap".
        // Reads are answered too, with an empty string.
        if (write)
            writes << elementName + "=" + text;
        return QString();
    }
    QStringList writes;

private:
    PageChannelStandIn *previous_ = nullptr;
};

// Counts the events of one kind that reach an object (after the
// application's filter).
class Arrivals : public QObject
{
public:
    // Qt runs filters on the application before those on an object, so an event swallowed there is
    // never counted here.
    Arrivals(QObject *target, QEvent::Type type) : type_(type) { target->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_)
            ++count;
        // False passes the event on to its target, so counting does not change what the widget
        // does.
        return false;
    }
    int count = 0;

private:
    QEvent::Type type_;
};

// Opens a file in a tab as the opening road would, and says so.
class OpeningRouteFiles : public ServicesRouteFiles
{
public:
    explicit OpeningRouteFiles(FormVexaState &state) : state_(state) {}
    bool BestandOpenenInTab(const QString &path) override
    {
        // The base class keeps the list of calls that the tests compare, so it is called first and
        // its result is not used.
        ServicesRouteFiles::BestandOpenenInTab(path);
        state_.CurrentFormMaps = &opened;
        return true;
    }
    TFormMaps opened{7};

private:
    FormVexaState &state_;
};

// A Garmin reached as a portable device that holds every route file asked
// about; a switch makes its copies fail.
class GarminWithEveryFile : public ServicesNavigator
{
public:
    bool failCopies = false;
    bool WPD_FileExists(const QString &deviceId, const QString &path) override
    {
        ServicesNavigator::WPD_FileExists(deviceId, path);
        // The device id must equal the one the tests put into lblGarminCaption; for another id, or
        // a name not ending in ".gpx", the file does not exist.
        return deviceId == "usb#garmin" && path.endsWith(".gpx");
    }
    bool WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target) override
    {
        ServicesNavigator::WPD_CopyFile(deviceId, source, target);
        // Fails before the target is opened, so a file already there stays as it was. If it is
        // gone afterwards, the caller removed it.
        if (failCopies)
            return false;
        QFile file(target);
        // Succeeds only if the file opens and all six characters of "<gpx/>" are written.
        return file.open(QIODevice::WriteOnly) && file.write("<gpx/>") == 6;
    }
};

class AppEvents : public ::testing::Test
{
protected:
    // The order of the members matters: the window is built from the state and the services, so
    // they are declared before it and destroyed after it.
    FormVexaState state;
    Services services;
    TFormVexa window{state, services};
    QTemporaryDir folder;

    void SetUp() override
    {
        // Ends in a slash because file names are appended directly, as in PadDocCaption +
        // "TomTom/tour.gpx".
        PadDocCaption = folder.path() + "/";
        window.installApplicationEvents();
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        // Qt shortcuts react only in an active window, so a test that started earlier could press
        // Ctrl+F4 in vain.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    }
    void TearDown() override
    {
        // Both captions are globals that outlive the fixture; left set, they would give the next
        // test a deleted folder and a navigator it did not ask for.
        PadDocCaption.clear();
        lblGarminCaption.clear();
    }
    QShortcut *CtrlF4() const { return window.AppEvents()->CtrlF4; }
    void PressCtrlF4(QWidget *target) { QTest::keyClick(target, Qt::Key_F4, Qt::ControlModifier); }
    int Closes() const
    {
        // Counts entries equal to this whole text, over the life of the fixture, so the expected
        // numbers add up within a test.
        return int(services.RouteFiles->calls.count("M_File_CloseFileClick(M_File_CloseFile)"));
    }
    // Drops the items on the logo, or on another drop target.
    void Drop(const QList<QUrl> &items, QWidget *target = nullptr)
    {
        QMimeData data;
        data.setUrls(items);
        // A drag enters before it drops: a widget that refuses the enter event gets no drop in Qt,
        // so acceptance is checked first. Both events carry the same data.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target ? target : window.PanelLogo, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target ? target : window.PanelLogo, &drop);
    }
    // The filter keeps the order of the calls, so comparing this list also checks the order in
    // which files were opened.
    QStringList Opened() const { return services.RouteFiles->calls.filter("BestandOpenenInTab"); }
};

TEST_F(AppEvents, CtrlF4ClosesTheDocumentButNotUnderAModalWindow)
{
    EXPECT_TRUE(CtrlF4()->isEnabled());
    PressCtrlF4(&window);
    EXPECT_EQ(Closes(), 1);

    {
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        // Waited for, since the count of modal windows need not change within show() itself.
        EXPECT_TRUE(WaitUntil([&] { return state.ModalWindowActive == 1; }, kWaitMs));
        EXPECT_FALSE(CtrlF4()->isEnabled());
        // The key goes straight to the main window, past the dialog, and still the number of
        // closes must stay at 1.
        PressCtrlF4(&window);
        EXPECT_EQ(Closes(), 1);
        dialog.hide();
        // There is no wait here: the count must be back at 0 as soon as hide() returns.
        EXPECT_EQ(state.ModalWindowActive, 0);
    }
    // The dialog may have taken the activation, and the shortcut needs it back before the key is
    // pressed again.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    EXPECT_TRUE(CtrlF4()->isEnabled());
    PressCtrlF4(&window);
    EXPECT_EQ(Closes(), 2);
}

TEST_F(AppEvents, AWheelOverTheMapTakesTheFocusFromTheListOnce)
{
    TestHttpServer server;
    server.route("/probe", TestHttpServer::Response::withStatus(503));
    // Set before the tab is added, so that a probe made on the way goes to the local server and
    // not to an outside one.
    qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    RecordingPages pages;
    ASSERT_EQ(window.AddTab(false), 1);
    TFormMaps *form = state.CurrentFormMaps;
    ASSERT_NE(form, nullptr);
    form->Chromium1->Tag = 1;
    state.EnvironmentEnabled = 1;
    QWidget *map = form->CEFWindowParent1;
    // The wheel is aimed at the centre of the map, which means something only once the layout has
    // given the map a real size.
    ASSERT_TRUE(WaitUntil([&] { return map->isVisible() && map->width() > 10; }, kWaitMs));
    window.ListView1->setFocus();
    ASSERT_TRUE(window.ListView1->hasFocus());

    Arrivals arrivals(map, QEvent::Wheel);
    // Kept in screen coordinates, so both turns happen at the same spot; the position within the
    // map is worked out anew for each turn.
    const QPoint at = map->mapToGlobal(map->rect().center());
    auto turn = [&] {
        // An angle of 120 is one notch of a common mouse wheel: Qt counts in eighths of a degree,
        // and 120 / 8 = 15 degrees.
        QWheelEvent wheel(map->mapFromGlobal(at), at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &wheel);
        // Lets posted events run before the checks, so that a focus change they bring is already
        // visible.
        QCoreApplication::processEvents();
    };
    turn();
    EXPECT_EQ(arrivals.count, 0) << "swallowed";
    // Other elements may be written as well, so only the commands are compared: exactly one, which
    // gives the focus to the map.
    EXPECT_EQ(pages.writes.filter("thisaction="), QStringList{"thisaction=setFocusOnMap"});
    EXPECT_FALSE(window.ListView1->hasFocus());
    turn();
    // The list no longer has the focus, so this turn passes the application's filter and the count
    // goes from 0 to 1.
    EXPECT_EQ(arrivals.count, 1) << "the next turn scrolls the map";

    // Over the list while the map has the focus: the list takes it.
    Arrivals listArrivals(window.ListView1->viewport(), QEvent::Wheel);
    // Item views receive wheel events on their viewport, so both the event and its counter are
    // placed there and not on the list itself.
    const QPoint overList = window.ListView1->viewport()->mapToGlobal(QPoint(5, 5));
    QWheelEvent wheel(QPointF(5, 5), overList, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.ListView1->viewport(), &wheel);
    EXPECT_EQ(listArrivals.count, 0);
    EXPECT_TRUE(window.ListView1->hasFocus());
    // The environment belongs to the whole process; left set, it would send later tests to a
    // server that is gone.
    qunsetenv("VEXA_PROBE_URL");
}

TEST_F(AppEvents, DropsOpenFilesInOrderUntilAFolder)
{
    const QString first = folder.filePath("first.itn");
    const QString second = folder.filePath("second.itn");
    for (const QString &path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The folder stands between the two files: the first opens, the folder ends the row, and the
    // second is left out although it exists.
    Drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(second)});
    EXPECT_EQ(Opened(), QStringList{"BestandOpenenInTab(" + first + ")"});

    // A path of 300 characters opens whole.
    QString deep = folder.path();
    // Each round adds 61 characters, a slash and 60 letters, while the path stays below 240. A
    // start of 30 grows to 91, 152 and 213, and stops because 274 would be too long.
    while (deep.size() + 61 < 240)
        deep += "/" + QString(60, 'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    // The 5 stands for the slash and ".itn". With a folder path of 213 the name gets 82 letters:
    // 213 + 1 + 82 + 4 = 300.
    const QString longPath = deep + "/" + QString(300 - deep.size() - 5, 'r') + ".itn";
    ASSERT_EQ(longPath.size(), 300);
    {
        QFile file(longPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    services.RouteFiles->calls.clear();
    Drop({QUrl::fromLocalFile(longPath)});
    EXPECT_EQ(Opened(), QStringList{"BestandOpenenInTab(" + longPath + ")"});

    // Nothing while a file is being read; a local path that names nothing is
    // ignored.
    services.RouteFiles->calls.clear();
    state.BusyOpeningFile = 1;
    Drop({QUrl::fromLocalFile(first)});
    // Reset before the next drop, so that the missing file is ignored for its own sake and not
    // because of the busy flag.
    state.BusyOpeningFile = 0;
    Drop({QUrl::fromLocalFile(folder.filePath("gone.itn"))});
    EXPECT_EQ(Opened(), QStringList());
}

TEST_F(AppEvents, AFileOnAPortableNavigatorOpensAsACopyThatKnowsItsOrigin)
{
    auto routeFiles = std::make_unique<OpeningRouteFiles>(state);
    // Taken before the pointer is moved away; the object itself stays where it is, now owned by
    // the services.
    OpeningRouteFiles &opening = *routeFiles;
    services.RouteFiles.replace(std::move(routeFiles));
    services.Navigator.replace(std::make_unique<GarminWithEveryFile>());
    lblGarminCaption = "usb#garmin";

    // The blank written as %20 must arrive decoded in the path on the device. The second address
    // ends in "..", which would lead out of the copy folder.
    Drop({QUrl("mtp://garmin/Internal%20Storage/GPX/tour.gpx"), QUrl("mtp://garmin/GPX/..")});
    const QString copy = PadDocCaption + "TomTom/tour.gpx";
    EXPECT_EQ(
        services.Navigator->calls.filter("WPD_CopyFile"),
        QStringList{"WPD_CopyFile(usb#garmin, mtp://garmin/Internal Storage/GPX/tour.gpx, " + copy + ")"})
        << "a name that leads out of the folder is refused";
    EXPECT_EQ(Opened(), QStringList{"BestandOpenenInTab(" + copy + ")"});
    // The document opened is the local copy, yet its origin must be the path on the device,
    // because that is where it is written back.
    EXPECT_EQ(OriginPath(opening.opened.Identity, DeviceKind::Portable),
              "mtp://garmin/Internal Storage/GPX/tour.gpx");
    EXPECT_TRUE(opening.opened.Identity.writesBackTo(DeviceKind::Portable));
    state.CurrentFormMaps = nullptr;
}

// A fetch that fails opens nothing, not even an older copy of the same name,
// and the user learns which file it was.
TEST_F(AppEvents, AFileThatCouldNotBeFetchedOpensNothing)
{
    auto navigator = std::make_unique<GarminWithEveryFile>();
    navigator->failCopies = true;
    services.Navigator.replace(std::move(navigator));
    lblGarminCaption = "usb#garmin";
    QDir().mkpath(PadDocCaption + "TomTom");
    // An empty older copy under the name the fetch would use. Opening it in place of the failed
    // fetch would show the user the wrong contents.
    QFile old(PadDocCaption + "TomTom/tour.gpx");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    ScriptedDialogs dialogs;
    dialogs.expectMessage("could not be fetched", MsgBox::IdOk);
    Drop({QUrl("mtp://garmin/GPX/tour.gpx")});
    EXPECT_EQ(Opened(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(old.fileName()));
}

// The drop window stands in for the minimised main window: drops bring the
// main window back as it was and take its drop road; "Don't show" switches
// the feature off.
TEST_F(AppEvents, TheDropWindowOpensFilesLikeTheLogo)
{
    auto made = std::make_unique<LibraryServices>(state, services);
    LibraryServices &library = *made;
    services.Library.replace(std::move(made));
    auto *toggle = window.findChild<QToolButton *>("SpeedButton26");
    ASSERT_NE(toggle, nullptr);
    toggle->setCheckable(true);
    // The checked button is what makes minimising the main window bring up the drop window.
    toggle->setChecked(true);
    QStringList routes;
    for (const char *name : {"a.itn", "b.itn", "c.itn"}) {
        routes << folder.filePath(name);
        QFile file(routes.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A failed ASSERT in here leaves only the lambda, not the test. The calls are cleared at the
    // end, so each round sees only its own files.
    auto minimise = [&] {
        window.showMinimized();
        ASSERT_TRUE(WaitUntil([&] { return window.isMinimized(); }, kWaitMs));
        ASSERT_NE(library.dragDropWindow(), nullptr);
        EXPECT_TRUE(library.dragDropWindow()->isVisible());
        services.RouteFiles->calls.clear();
    };
    auto urls = [](const QStringList &paths) {
        QList<QUrl> items;
        for (const QString &path : paths)
            items << QUrl::fromLocalFile(path);
        return items;
    };
    EXPECT_EQ(library.dragDropWindow(), nullptr) << "made when the main window is minimised";
    window.showMaximized();
    // The value 2 stands for maximised and 1 for normal. It must be noted before minimising, as it
    // decides how the window comes back.
    ASSERT_TRUE(WaitUntil([&] { return state.myWS == 2; }, kWaitMs));
    minimise();
    EXPECT_EQ(state.lblDragDrop.Tag, 1);

    Drop(urls(routes), library.dragDropWindow());
    QStringList expected;
    for (const QString &path : routes)
        expected << "BestandOpenenInTab(" + path + ")";
    EXPECT_EQ(Opened(), expected);
    // The window must return maximised, as it was before, and not merely at its normal size.
    EXPECT_TRUE(WaitUntil([&] { return window.isMaximized() && !window.isMinimized(); }, kWaitMs));
    EXPECT_FALSE(library.dragDropWindow()->isVisible());

    minimise();
    // The rule of the logo holds here too: the folder ends the row, so only the first file opens.
    Drop(urls({routes[0], folder.path(), routes[1]}), library.dragDropWindow());
    EXPECT_EQ(Opened(), QStringList{"BestandOpenenInTab(" + routes[0] + ")"});

    // Nothing while a file is being opened, on either target.
    minimise();
    state.BusyOpeningFile = 1;
    Drop(urls({routes[2]}), library.dragDropWindow());
    Drop(urls({routes[2]}));
    state.BusyOpeningFile = 0;
    EXPECT_EQ(Opened(), QStringList());
    // A refused drop must not restore the main window either, so the busy flag has to be looked at
    // before the window is brought back.
    EXPECT_TRUE(window.isMinimized());

    // A position of its own, so that the 40 and 30 found in the settings below must come from this
    // window.
    library.dragDropWindow()->move(40, 30);
    library.dragDropWindow()->CheckBox1->click();
    // The window may go only after the click has returned, so its end is waited for before the
    // settings are read.
    EXPECT_TRUE(WaitUntil([&] { return library.dragDropWindow() == nullptr; }, kWaitMs));
    EXPECT_EQ(state.lblDragDrop.Tag, 0);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(GetMyProfileString("Main", "DragDropWindow", ""), "0");
    EXPECT_EQ(GetMyProfileString("DragDrop", "Left", ""), QString::number(40));
    EXPECT_EQ(GetMyProfileString("DragDrop", "Top", ""), QString::number(30));
    // The refused drops left the window minimised; it is shown again before the fixture ends.
    window.showNormal();
}

TEST_F(AppEvents, WithHintsOffThePointListKeepsItsTips)
{
    auto *save = window.findChild<QToolButton *>("SpeedButton3");
    ASSERT_NE(save, nullptr);
    Arrivals listTips(window.ListView1->viewport(), QEvent::ToolTip);
    Arrivals buttonTips(save, QEvent::ToolTip);
    auto ask = [](QWidget *widget) {
        // Sent directly, so the test need not hover and wait for the tip delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &help);
    };
    state.Hints = "0";
    // The changed value is applied through this call, so it follows each change of Hints.
    window.HintsChange();
    ask(window.ListView1->viewport());
    ask(save);
    // With hints off, the same request gets through to the list but is stopped before the button.
    EXPECT_EQ(listTips.count, 1);
    EXPECT_EQ(buttonTips.count, 0);

    state.Hints = "1";
    window.HintsChange();
    ask(save);
    // Still 1 and not 2: the request made while hints were off was never counted.
    EXPECT_EQ(buttonTips.count, 1);
}

TEST_F(AppEvents, TheWindowStateDecidesTheDropWindowAndTheStateToRestore)
{
    auto *dragDrop = window.findChild<QToolButton *>("SpeedButton26");
    ASSERT_NE(dragDrop, nullptr);
    // Returns the calls made since the last time and empties the list, so each step is judged by
    // its own calls.
    auto library = [this] {
        QStringList calls = services.Library->calls.filter("FormDragDrop");
        services.Library->calls.clear();
        return calls;
    };
    window.showMaximized();
    EXPECT_TRUE(WaitUntil([&] { return state.myWS == 2; }, kWaitMs));
    window.showNormal();
    EXPECT_TRUE(WaitUntil([&] { return state.myWS == 1; }, kWaitMs));
    // Throws away what maximising and restoring have recorded, so the next result belongs to
    // minimising alone.
    library();

    dragDrop->setCheckable(true);
    dragDrop->setChecked(true);
    window.showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return window.isMinimized(); }, kWaitMs));
    EXPECT_EQ(state.myWS, 1) << "a minimised window keeps the state to restore";
    EXPECT_EQ(library(), QStringList{"ShowFormDragDrop()"});
    state.lblDragDrop.Tag = 1;
    window.showNormal();
    ASSERT_TRUE(WaitUntil([&] { return !window.isMinimized(); }, kWaitMs));
    // On an empty list value(0) gives an empty string, so a missing call fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(library().value(0), "HideFormDragDrop()");
    dragDrop->setChecked(false);
    window.showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return window.isMinimized(); }, kWaitMs));
    // With the button off, minimising closes the drop window instead of showing it.
    EXPECT_EQ(library().value(0), "CloseFormDragDrop()");
}

// The real map page in its stub mode: a key pressed while the page has the
// focus still reaches Ctrl+F4.
TEST_F(AppEvents, CtrlF4WorksWhileTheMapPageHasTheFocus)
{
    StubMapPages pages;
    pages.Prepare(state);
    ASSERT_EQ(window.AddTab(false), 1);
    TFormMaps &doc = *state.CurrentFormMaps;
    OpenMap(state, services, doc, -1);
    ChromiumBrowser *page = doc.Chromium1;
    // The page must have finished loading, or the key events below would reach a document that
    // does not listen yet.
    ASSERT_TRUE(WaitUntil([&] { return myGetFieldValue(page, "mapLoaded") == "1"; }, kWaitMs));
    QWidget *map = doc.CEFWindowParent1;
    // The page's view takes the keys in a child of its own.
    // The page names a Ctrl key as the menu's comparison text does.
    const struct
    {
        // With Shift held, the key is "!" while the code still names the digit, and the page must
        // report "shift+1": the digit comes from the code, not from the character typed.
        const char *key, *code;
        bool shift;
        const char *text;
    } keys[] = {
        {"!", "Digit1", true, "shift+1"}, {"PageDown", "PageDown", false, "pgdn"}, {"F4", "F4", false, "s"}};
    for (const auto &k : keys) {
        RunScript(page, QString("document.dispatchEvent(new KeyboardEvent('keydown', {key: '%1', code: '%2', "
                                "ctrlKey: true, shiftKey: %3}))")
                            .arg(k.key, k.code, k.shift ? "true" : "false"));
        // Read right after the script, so each round checks the name left by its own key.
        EXPECT_EQ(myGetFieldValue(page, "shortcuts"), k.text);
    }

    // The start-up enables the window once it is done.
    window.EnableEnvironment(true, false);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Tried again at each poll, because the view's inner widget may appear late; the loop
            // ends once some widget has the focus.
            if (QWidget *proxy = map->focusProxy(); proxy && proxy->isVisible())
                proxy->setFocus(Qt::MouseFocusReason);
            return QApplication::focusWidget() != nullptr;
        },
        kWaitMs));
    QWidget *focus = QApplication::focusWidget();
    // If the focus were elsewhere in the window, Ctrl+F4 would work without proving anything about
    // the map page.
    ASSERT_TRUE(focus == map || map->isAncestorOf(focus)) << focus->metaObject()->className();
    // Sent to the widget that holds the focus and not to the window, so the key takes the way it
    // takes when the user has clicked into the map.
    PressCtrlF4(focus);
    EXPECT_EQ(Closes(), 1);
}

} // namespace
