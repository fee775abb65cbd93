// The street-view window: the data put into the local page, the window on
// the real street-view page (stub mode) showing the place, Escape and the
// hint's timing, and the opener's clean-up on every way out.
#include "StreetView.h"

#include "StubMapPages.h"

#include "MapPageServices.h"
#include "ScriptedDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"

#include "AppGlobals.h"
#include "InputState.h"
#include "ProcessMessages.h"
#include "TextFiles.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Checks the street-view feature from the text merge up to the opener. InsertStreetViewData is
// tested as a plain string function. The StreetViewKeys tests build the window without a page and
// call its timer handlers by hand, so no result depends on real time. The StreetViewOpener tests
// write SVData.txt into the data folder, run ShowStreetView and look at the page, the window and
// the files left behind. PadDocCaption and the Escape state are shared by the whole process, so
// each fixture resets what it uses before a test starts.
const QString kMarker = QString::fromLatin1(kStreetViewMarker);

TEST(StreetViewPage, TheDataGoRightBehindTheMarker)
{
    // The last case shows that angle brackets are dropped from the data: "</script>" arrives as
    // "/script", so the place text cannot end the script block it is put into.
    const struct
    {
        const char *what;
        QString page, data, result;
    } cases[] = {
        {"marker in the middle", "<p>" + kMarker + "</form></p>", "*|52.1|5.2|*|\r\n\r\n",
         "<p>" + kMarker + "*|52.1|5.2|*|\r\n\r\n</form></p>"},
        {"the first marker only", kMarker + "x" + kMarker, "D", kMarker + "Dx" + kMarker},
        {"no marker: unchanged", "<p>no form</p>", "*|52.1|5.2|*|", "<p>no form</p>"},
        {"markup in the data cannot close the block", kMarker + "</form>",
         "*|1|</script><script>alert(1)</script>*|", kMarker + "*|1|/scriptscriptalert(1)/script*|</form>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InsertStreetViewData(c.page, c.data), c.result) << c.what;
    EXPECT_EQ(kMarker.size(), 44);
}

// The window itself, on no page: keys and timing.
class StreetViewKeys : public ::testing::Test
{
protected:
    // The QPointer turns null when the window is destroyed, which is how Closed() and Handle()
    // notice that the form has freed itself.
    QPointer<TFormStreetViewFullScreen> form = new TFormStreetViewFullScreen(QString());

    void SetUp() override
    {
        form->TimerFocus->stop(); // the test plays the timers (before any event is handled)
        InstallInputStateFilter();
        ESC_Onderbreken(nullptr); // forget what earlier tests left
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), form.data());
    }
    void TearDown() override
    {
        // The release balances tests that leave Escape pressed. Handle() sends it to the spare
        // window if the form is already gone.
        QTest::keyRelease(Handle(), Qt::Key_Escape);
        ESC_Onderbreken(nullptr);
        delete form.data();
    }
    // Key events enter through the window system, as a user's would; once the
    // window is gone another window takes them.
    QWindow *Handle()
    {
        if (form && form->isVisible())
            return form->windowHandle();
        spare.show();
        return spare.windowHandle();
    }
    bool Closed()
    {
        // Deferred deletions are not handled by processEvents(), so they are delivered here
        // explicitly before the pointer is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !form;
    }
    void FocusTimer()
    {
        // The handler is called directly and the watch timer is stopped afterwards, so later ticks
        // are exactly the TimerESCTimer() calls a test makes.
        form->TimerFocusTimer();
        form->TimerESC->stop();
        ASSERT_FALSE(form->TimerFocus->isActive());
    }
    QWidget spare;
};

TEST_F(StreetViewKeys, AnEscapeOverBeforeTheFocusTimerDoesNotClose)
{
    // Press and release both come before the focus timer, so the first watch tick finds no key
    // held and the window stays.
    QTest::keyClick(Handle(), Qt::Key_Escape);
    ASSERT_TRUE(form);
    FocusTimer();
    form->TimerESCTimer();
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StreetViewKeys, AnEscapeHeldAtTheFirstWatchTickCloses)
{
    // The press alone must not close the window, as the focus timer has not run yet. The key is
    // still down at the first tick, and that closes it; TearDown() sends the release.
    QTest::keyPress(Handle(), Qt::Key_Escape);
    ASSERT_TRUE(form);
    FocusTimer();
    form->TimerESCTimer();
    EXPECT_TRUE(Closed()) << "the window frees itself";
}

TEST_F(StreetViewKeys, EscapeClosesOnceTheWindowHasTheFocus)
{
    FocusTimer();
    // TimerESC is stopped and no tick is played, so the key event itself has to close the window.
    QTest::keyClick(Handle(), Qt::Key_Escape);
    EXPECT_TRUE(Closed());
}

TEST_F(StreetViewKeys, TheHintShowsFiftyTicksCentredNearTheTop)
{
    const QFrame *hint = form->panelCloseFullScreen;
    const QLabel *text = form->lblCloseFullScreen;
    EXPECT_EQ(text->text(), "Press ESC to close the Full Screen");
    EXPECT_EQ(hint->size(), text->size() + QSize(40, 16));
    // With a label of 200 by 20 the hint is 240 by 36; on a screen 1920 wide its left edge is at
    // (1920 - 240) / 2 = 840.
    EXPECT_EQ(hint->pos(), QPoint((form->screen()->geometry().width() - hint->width()) / 2, 50));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowFullScreen));

    FocusTimer();
    // The loop plays ticks 1 to 49. The next call is the fiftieth, which hides the hint and sets
    // the counter back to 0; one more tick must not bring it back.
    for (int tick = 1; tick < 50; ++tick)
        form->TimerESCTimer();
    EXPECT_TRUE(hint->isVisible()) << "49 ticks";
    form->TimerESCTimer();
    EXPECT_FALSE(hint->isVisible()) << "50 ticks";
    EXPECT_EQ(form->TimerESCTag, 0);
    form->TimerESCTimer();
    EXPECT_FALSE(hint->isVisible()) << "hidden for good";
}

// The opener on the real street-view page in its stub mode.
class StreetViewOpener : public ::testing::Test
{
protected:
    // The order of these members matters: services holds a MapPageServices that refers to state,
    // so it has to be destroyed first, and pages outlives both.
    StubMapPages pages;
    FormVexaState state;
    Services services;
    QWidget spare; // takes key events once the window is gone

    void SetUp() override
    {
        // Prepare() sets PadDocCaption, which the copy below and DataFile() build their paths
        // from, so it comes first.
        pages.Prepare(state);
        // The start-up takes the page over from the installation's shared files.
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_sv.html", PadDocCaption + "Vexa_sv.html"));
        services.MapPage.replace(std::make_unique<MapPageServices>(state, services));
        InstallInputStateFilter();
        ESC_Onderbreken(nullptr);
    }
    QString DataFile() const { return PadDocCaption + "SVData.txt"; }
    QStringList EnvironmentCalls() const { return services.MainWindow->calls.filter("EnableEnvironment"); }
};

QString PageText(ChromiumBrowser *page, const QString &script)
{
    QString result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        answered = true;
    });
    // The script's answer arrives through the event loop, so the wait keeps it running. Without an
    // answer in 30 seconds the result is an empty string.
    WaitUntil([&] { return answered; }, 30000);
    return result;
}

TEST_F(StreetViewOpener, TheWindowShowsThePlaceAndLeavesNothingBehind)
{
    // The place as the map page sends it, in the ANSI code page.
    ASSERT_TRUE(SaveFileInProperFormat(DataFile(), "*|52.37000|4.89000|*|\r\n", 2));
    QString where;
    bool closed = false;
    ScriptedDialogs dialogs;
    // The handler is registered before ShowStreetView() and runs during that call; where and
    // closed carry its findings out to the checks below.
    dialogs.expectModal("FormStreetViewFullScreen", [&](QObject *dialog) {
        auto *form = qobject_cast<TFormStreetViewFullScreen *>(dialog);
        EXPECT_EQ(form, FormStreetViewFullScreen.data());
        form->show();
        WaitUntil(
            [&] {
                where = PageText(form->Chromium1,
                                 "var w = document.getElementById('where'); w ? w.textContent : ''");
                return !where.isEmpty();
            },
            30000);
        // An Escape that comes too early is not acted on, so the key is pressed only once the
        // watch timer runs.
        WaitUntil([&] { return form->TimerESC->isActive(); }, 30000);
        // The form may be freed while the wait below handles events, so only the guarded pointer
        // is used after the key press.
        QPointer<TFormStreetViewFullScreen> guard = form;
        QTest::keyPress(form->windowHandle(), Qt::Key_Escape);
        closed = WaitUntil([&] { return !guard || !guard->isVisible(); }, 30000);
        spare.show();
        QTest::keyRelease(spare.windowHandle(), Qt::Key_Escape);
        return 0;
    });
    ShowStreetView(services);
    EXPECT_EQ(where, "52.37000, 4.89000");
    EXPECT_TRUE(closed) << "Escape closed the window";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormStreetViewFullScreen) << "no window remains";
    // A null global pointer alone would not reveal a window that is still alive but no longer
    // referenced, so the top-level widgets are searched too.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                             [](const QWidget *w) { return w->objectName() == "FormStreetViewFullScreen"; }));
    EXPECT_FALSE(QFile::exists(DataFile()));
    EXPECT_EQ(EnvironmentCalls(),
              QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));

    // The local page was written back as UTF-8 with a byte-order mark.
    QFile local(PadDocCaption + "Vexa_sv_loc.html");
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    const QByteArray bytes = local.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The data file ended in one line break, and the page holds two between the data and the
    // closing form tag.
    EXPECT_TRUE(bytes.contains(kMarker.toLatin1() + "*|52.37000|4.89000|*|\r\n\r\n</form>"));
}

TEST_F(StreetViewOpener, AMissingDataFileSaysSoAndShowsNoWindow)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("SVData.txt", MsgBox::IdOk);
    ShowStreetView(services);
    EXPECT_FALSE(FormStreetViewFullScreen);
    // The environment must be enabled again on this early way out too, exactly once and after it
    // was disabled.
    EXPECT_EQ(EnvironmentCalls(),
              QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));
}

} // namespace
