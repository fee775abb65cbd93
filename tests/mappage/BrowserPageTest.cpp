// Browser and field-channel tests against small pages loaded from files.
#include "Browser.h"
#include "BrowserHost.h"
#include "Dialogs.h"
#include "FormBrowsers.h"
#include "PageChannel.h"
#include "PageScheme.h"
#include "PageScript.h"
#include "ProcessMessages.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes a file address, since the browser takes an address and not a path.
QString PageAddress(const char *name)
{
    return QUrl::fromLocalFile(QString(VEXA_TEST_PAGES "/") + name).toString();
}

// Stands in for the program's shell. The tests read the requests that reach it from calls, and
// only names ending in .gpx, in lower case, count as files to open.
class TestHost : public BrowserHost
{
public:
    // The slash at the end is needed: file names are appended to this directly.
    QString dataFolder() const override { return TestHome() + "/.local/share/Vexa/"; }
    bool isOpenableFile(const QString &name) const override { return name.endsWith(".gpx"); }
};

// Counts instead of stopping real timers; equal counts after an operation mean that each pause was
// matched by a resume.
struct CountingTimers : PollingTimers
{
    int pauses = 0, resumes = 0;
    void pausePolling() override { ++pauses; }
    void resumePolling() override { ++resumes; }
};

// Registers the host and the timers before any browser exists and removes them only after the last
// one is gone, so that a browser can reach both for its whole life.
class PageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterBrowserHost(&host);
        RegisterPollingTimers(&timers);
        ServePageFolder(VEXA_TEST_PAGES);
    }
    void TearDown() override
    {
        // Browsers go first, then the windows that show them, and only then the registrations.
        browsers.clear();
        parents.clear();
        StopServingPageFolder(VEXA_TEST_PAGES);
        RegisterPollingTimers(nullptr);
        RegisterBrowserHost(nullptr);
        // A nested wait that was entered but not left would show here as a depth above 0.
        EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
    }
    // A browser in its own window parent, set up with the address (or none).
    ChromiumBrowser *newBrowser(const QString &address)
    {
        parents.push_back(std::make_unique<BrowserWindowParent>());
        browsers.push_back(std::make_unique<ChromiumBrowser>());
        EXPECT_TRUE(setupChromiumBrowser(browsers.back().get(), parents.back().get(), BrowserAlign::None,
                                         false, address));
        return browsers.back().get();
    }
    // Returns the browser even when verification failed; the failure is recorded, and the checks
    // that follow in the test then fail as well.
    ChromiumBrowser *verifiedBrowser(const char *page)
    {
        ChromiumBrowser *browser = newBrowser(PageAddress(page));
        EXPECT_TRUE(IsHtmlLoaded(browser, 0));
        return browser;
    }

    TestHost host;
    CountingTimers timers;
    // Pages go before their views.
    std::vector<std::unique_ptr<BrowserWindowParent>> parents;
    // Members are destroyed in reverse order, so declaring browsers after parents keeps the order
    // right even without TearDown.
    std::vector<std::unique_ptr<ChromiumBrowser>> browsers;
};

TEST_F(PageTest, VerifiedBrowsersGetNumbersThatAreNeverReused)
{
    ChromiumBrowser *first = newBrowser(PageAddress("channel.html"));
    // -1 marks a browser that has an address but is not verified yet; verification replaces it
    // with a number above 0.
    EXPECT_EQ(first->Tag, -1);
    ASSERT_TRUE(IsHtmlLoaded(first, 0));
    // Compared with the counter and not with 1, because earlier tests in the same process have
    // used up numbers.
    const int n = first->Tag;
    EXPECT_EQ(n, myBrowserCount);
    EXPECT_TRUE(myFullHTMLs.value(n).contains("name=\"thisaction\""));
    EXPECT_GT(timers.pauses, 0) << "verification pauses the polling timers";

    ChromiumBrowser *second = verifiedBrowser("channel.html");
    EXPECT_EQ(second->Tag, n + 1);
    // Frees the browser but keeps its empty place in the vector. With n = 4 the second browser has
    // 5 and the third gets 6, not the freed 4.
    browsers.front().reset(); // the first browser is freed
    ChromiumBrowser *third = verifiedBrowser("channel.html");
    EXPECT_EQ(third->Tag, n + 2);

    // Another page in a verified browser keeps its number and stored text.
    const QString stored = myFullHTMLs.value(n + 1);
    myLoadURL(PageAddress("plain.html"), second, second->windowParent());
    EXPECT_TRUE(WaitUntil([&] { return second->url().fileName() == "plain.html"; }, 30000));
    EXPECT_EQ(second->Tag, n + 1);
    // plain.html would fail a first verification, as a test below shows; here the number already
    // given is enough, and the stored text stays that of channel.html.
    EXPECT_TRUE(IsHtmlLoaded(second, 0));
    EXPECT_EQ(myFullHTMLs.value(n + 1), stored);
}

TEST_F(PageTest, BrowserWithoutAddressIsNeverAskedAnything)
{
    ChromiumBrowser *browser = newBrowser(QString());
    // -2 marks a browser without an address. The calls below return their empty or false answer on
    // it instead of waiting for a page.
    EXPECT_EQ(browser->Tag, -2);
    EXPECT_FALSE(IsHtmlLoaded(browser, 0));
    EXPECT_EQ(myGetFieldValue(browser, "thisaction"), "");
    EXPECT_FALSE(mySetFieldValue(browser, "thisaction", "x"));
    EXPECT_EQ(timers.pauses, 0) << "returned at once, without a nested wait";
}

// A window parent shown before its browser has a document would make the
// engine's default page, with a renderer process for its empty document that
// stayed for the whole run (the main window's advertisement panel): it shows
// once its browser is created in it, with that browser's page.
TEST_F(PageTest, AShownBrowserWithoutAnAddressShowsWithItsOwnPage)
{
    // Made here and not with newBrowser, because this window has to be set up as shown; the
    // browser is declared last and so is destroyed first.
    BrowserWindowParent parent;
    ChromiumBrowser browser;
    ASSERT_TRUE(setupChromiumBrowser(&browser, &parent, BrowserAlign::None, true, QString()));
    // Gives a show that was merely queued the chance to happen, so that the next check means
    // something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(parent.isVisible());
    EXPECT_TRUE(parent.findChildren<QWebEnginePage *>().isEmpty()) << "no default page";

    // The first address creates the browser in its window, and only now does the window appear.
    myLoadURL(PageAddress("plain.html"), &browser, &parent);
    EXPECT_TRUE(parent.isVisible());
    EXPECT_EQ(parent.page(), &browser);
    EXPECT_TRUE(WaitUntil([&] { return browser.url().fileName() == "plain.html"; }, 30000));
    EXPECT_TRUE(parent.findChildren<QWebEnginePage *>().isEmpty()) << "no default page";
}

TEST_F(PageTest, ClosingTheMainWindowsHiddenBrowserClosesTheMainWindow)
{
    ChromiumBrowser *other = newBrowser(PageAddress("plain.html"));
    // The object name decides what closing does: this browser closes without a word to the host,
    // while the one named ChromiumVexaMain asks for the main window to close.
    other->setObjectName("Chromium1");
    other->CloseBrowser();
    EXPECT_TRUE(host.calls.isEmpty());
    ChromiumBrowser *hidden = newBrowser(PageAddress("plain.html"));
    hidden->setObjectName("ChromiumVexaMain");
    hidden->CloseBrowser();
    EXPECT_EQ(host.calls, QStringList{"postMainWindowClose"});
    // After closing, the browser counts as one without an address again.
    EXPECT_EQ(hidden->Tag, -2);
}

TEST_F(PageTest, PageWithoutMarkersFailsAfterElevenAttempts)
{
    ChromiumBrowser *browser = newBrowser(PageAddress("plain.html"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(IsHtmlLoaded(browser, 0));
    // Eleven attempts have ten pauses between them, 10 * 900 = 9000 ms; a lower figure would mean
    // that it gave up early.
    EXPECT_GE(clock.elapsed(), 9000) << "ten pauses of 900 ms";
    // 0 means tried and failed, unlike the -1 of a browser that was not tried.
    EXPECT_EQ(browser->Tag, 0);
}

TEST_F(PageTest, WriteToAPageThatNeverAnswersFails)
{
    // The page passes verification, so the write is really sent and only its answer is missing.
    ChromiumBrowser *browser = verifiedBrowser("silent.html");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(mySetFieldValue(browser, "thisaction", "go"));
    EXPECT_GT(clock.elapsed(), 5000);
    // The answer slot is found from the element's name and the browser's number. It must end up
    // empty, or a later operation on the same element could take the leftover for its own answer.
    const int k = createMyID("thisaction", browser->Tag);
    EXPECT_EQ(myGetDataResult[k], "") << "the slot is emptied after the time-out";
}

TEST_F(PageTest, FieldsAndFormsAreWrittenAndReadBack)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    EXPECT_EQ(myGetFieldValue(browser, "mylat"), "52.1");
    // A message is its index in the list, the browser's number and the element, each followed by a
    // star: the fifth message to browser 3 reads 4*3*mylat*.
    EXPECT_EQ(myMessageName.last(), QString("%1*%2*mylat*").arg(myMessageName.size() - 1).arg(browser->Tag));

    // Holds what the way to the page and back could break: stars, which separate the parts of a
    // message, quotes and a backslash, which matter in a script, and characters beyond ASCII, the
    // last one taking two UTF-16 units.
    const QString text = QString::fromUtf8("Café \"Zürich\" * 1*2*3 <br> \\ é€ 😀");
    EXPECT_TRUE(mySetFieldValue(browser, "thisaction", text));
    EXPECT_EQ(myGetFieldValue(browser, "thisaction"), text);
    // An empty text is a value like any other: the write reports success, and the empty answer
    // below is not a failure.
    EXPECT_TRUE(mySetFieldValue(browser, "thisaction", ""));
    EXPECT_EQ(myGetFieldValue(browser, "thisaction"), "");

    EXPECT_EQ(myGetFormValue(browser, "frmContent_1"), "<b>start</b>");
    EXPECT_TRUE(mySetFormValue(browser, "frmContent_1", "<i>new</i> content"));
    EXPECT_EQ(myGetFormValue(browser, "frmContent_1"), "<i>new</i> content");
    EXPECT_EQ(timers.pauses, timers.resumes);
}

// Several writes go into the page with one script; each is answered and
// applied in order.
TEST_F(PageTest, SeveralWritesGoTogetherAndEachIsApplied)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    // A closing script tag inside a string would end an inline script early, and the quotes and
    // the backslash would end or alter the string itself.
    const QString text = QString::fromUtf8("Zürich \"</script>\" 100% \\ '€' 😀");
    // The number in each entry tells the kind of element: 0 for a field, 1 for a form, matching
    // the calls that read them back.
    EXPECT_TRUE(mySetValues(
        browser, {{"mylat", 0, "53.2"}, {"frmContent_1", 1, "<i>list</i>"}, {"thisaction", 0, text}}));
    EXPECT_EQ(myGetFieldValue(browser, "mylat"), "53.2");
    EXPECT_EQ(myGetFormValue(browser, "frmContent_1"), "<i>list</i>");
    EXPECT_EQ(myGetFieldValue(browser, "thisaction"), text);
    EXPECT_EQ(timers.pauses, timers.resumes);
}

TEST_F(PageTest, LargeValuesAndFormatCharactersPassUnchanged)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    // Route geometry can run to hundreds of kilobytes.
    QString large;
    // Each piece has 20 characters, so the loop stops after 52429 pieces with 1048580 characters.
    while (large.size() < 1024 * 1024)
        large += "(52.12345, 4.12345)_";
    // The short values would come back changed if the text were ever used as a format string on
    // its way.
    for (const QString &value :
         {QString("%s"), QString("%c"), QString("%%"), QString("a %s %d %c %% %o b"), large}) {
        ASSERT_TRUE(mySetFieldValue(browser, "thisaction", value)) << value.left(40).toStdString();
        EXPECT_EQ(myGetFieldValue(browser, "thisaction"), value) << value.left(40).toStdString();
    }
}

TEST_F(PageTest, NestedOperationsOnOneSlotEndTogether)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    QString inner, other;
    int innerDepth = 0;
    // While the outer read waits, a timer starts a read of the same element
    // and one of another element.
    QTimer::singleShot(0, [&] {
        // A timer of 0 ms fires as soon as events are processed, and that first happens inside the
        // wait of the read below; hence the depth of 1.
        innerDepth = ProcessMessagesPauseDepth();
        // Uses the same slot as the read that is still waiting, so both must get the answer and
        // neither may empty the slot under the other.
        inner = myGetFieldValue(browser, "mylat");
        other = myGetFieldValue(browser, "mapLoaded");
    });
    EXPECT_EQ(myGetFieldValue(browser, "mylat"), "52.1");
    EXPECT_EQ(inner, "52.1");
    EXPECT_EQ(other, "1");
    EXPECT_EQ(innerDepth, 1) << "the timer ran inside the outer wait";
    EXPECT_EQ(timers.resumes, timers.pauses);
}

// Plays the user of the restart question and, while it is open, tries the
// channel again.
class RestartQuestion : public DialogSeam
{
public:
    // Runs while messageBox has not returned yet, which is how a test gets back into the channel
    // with the question still open.
    std::function<void()> whileOpen;
    QStringList asked;
    int messageBox(const QString &text, int) override
    {
        asked.append(text);
        if (whileOpen)
            whileOpen();
        // Declines the restart; the host then receives "no".
        return MsgBox::IdNo;
    }
    // The remaining dialogs answer as if cancelled, so one that opened unexpectedly would not
    // block the test.
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    int execModal(QObject *, const QString &) override { return 0; }
};

TEST_F(PageTest, MissingElementOffersTheRestartOncePerRun)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    RestartQuestion question;
    // The question lives on this test's stack, so the former dialogs have to be put back before it
    // ends.
    DialogSeam *previous = InstallDialogSeam(&question);
    // Starts as true, so that false afterwards proves both that the inner write ran and that it
    // failed.
    bool innerWrite = true;
    question.whileOpen = [&] { innerWrite = mySetFieldValue(browser, "noSuchField", "x"); };
    EXPECT_EQ(myGetFieldValue(browser, "noSuchField"), "");
    // ASSERT, since the next line reads the first element of the list.
    ASSERT_EQ(question.asked.size(), 1);
    EXPECT_TRUE(question.asked[0].startsWith("Due to an internal error Vexa cannot continue"));
    EXPECT_FALSE(innerWrite);
    EXPECT_EQ(host.calls, QStringList{"restartAfterBrowserError no"});

    QElapsedTimer clock;
    clock.start();
    // Once the question has been asked, missing elements are answered empty or false straight
    // away, without a second question and without the long wait for an answer.
    EXPECT_EQ(myGetFormValue(browser, "frmNoSuchForm"), "");
    EXPECT_FALSE(mySetFieldValue(browser, "noSuchField", "x"));
    EXPECT_LT(clock.elapsed(), 5000) << "answered at once";
    EXPECT_EQ(question.asked.size(), 1);
    EXPECT_EQ(myGetFieldValue(browser, "mylat"), "52.1") << "present elements still work";
    InstallDialogSeam(previous);
}

// Plays a drag from start to end: Qt delivers the enter event before the drop, and a widget has to
// accept the first to get the second. sendEvent returns only after the handling, so the data may
// live on the stack.
void Drop(BrowserWindowParent *parent, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(parent, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(parent, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(PageTest, DroppedFilesFollowTheNavigationRule)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    const QString trip = TestHome() + "/Desktop/Trip.gpx";
    const QString ownPage = host.dataFolder() + "Vexa_3.html";
    WriteBytes(trip, "<gpx/>");
    WriteBytes(TestHome() + "/Desktop/notes.txt", "notes");
    // Carries a name like one of the program's own pages but lies in another folder, so the name
    // alone must not be enough.
    WriteBytes(TestHome() + "/Desktop/Vexa_4.html", "<p>elsewhere</p>");
    WriteBytes(ownPage, "<p>own page</p>");

    // The variable is global and could still hold a path from an earlier drop.
    FileFromDragDropOnBrowser.clear();
    Drop(browser->windowParent(), trip);
    EXPECT_EQ(FileFromDragDropOnBrowser, trip);
    EXPECT_EQ(host.calls, QStringList{"enableOpenFileTimer"});

    // A refused drop gives no signal to wait for. The two refused files therefore go first, and
    // the wait for the third, accepted one gives them time to show an effect; the host list and
    // the path must be unchanged afterwards.
    Drop(browser->windowParent(), TestHome() + "/Desktop/notes.txt");
    Drop(browser->windowParent(), TestHome() + "/Desktop/Vexa_4.html");
    Drop(browser->windowParent(), ownPage);
    EXPECT_TRUE(WaitUntil([&] { return browser->url().fileName() == "Vexa_3.html"; }, 30000));
    EXPECT_EQ(host.calls, QStringList{"enableOpenFileTimer"});
    EXPECT_EQ(FileFromDragDropOnBrowser, trip);
}

TEST_F(PageTest, InspectOpensThePagesToolsInAWindowOfItsOwn)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    BrowserWindowParent *view = browser->windowParent();
    QMenu menu;
    view->AddInspectItem(&menu);
    // Looked up by object name; the visible text is checked separately.
    QAction *inspect = menu.findChild<QAction *>("Inspect");
    ASSERT_NE(inspect, nullptr);
    EXPECT_EQ(inspect->text(), "Inspect");
    inspect->trigger();
    // A guarded pointer, because closing destroys the window, and the test watches for that at its
    // end.
    QPointer<QWebEngineView> tools = view->devToolsWindow();
    ASSERT_FALSE(tools.isNull());
    EXPECT_TRUE(tools->isWindow());
    EXPECT_TRUE(tools->isVisible());
    EXPECT_EQ(browser->devToolsPage(), tools->page());
    // Asked again, the same window comes back.
    inspect->trigger();
    // A second window for the same page would leave the first without its tools, so the existing
    // one is reused.
    EXPECT_EQ(view->devToolsWindow(), tools.data());
    // The tools run inside the process: no debugging port is opened.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
    EXPECT_FALSE(QCoreApplication::arguments().join(u' ').contains("remote-debugging"));
    tools->close();
    EXPECT_TRUE(WaitUntil([&] { return tools.isNull(); }, 30000));
}

TEST_F(PageTest, PopUpsWithoutAGestureAreRefused)
{
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    int popups = 0;
    // Counts the requests as they reach the page object, which proves that the script ran; without
    // this, an untouched host list could also mean that nothing had happened.
    QObject::connect(browser, &QWebEnginePage::newWindowRequested, [&](auto &) { ++popups; });
    RunScript(browser, "window.open('http://127.0.0.1:9/popup')");
    EXPECT_TRUE(WaitUntil([&] { return popups == 1; }, 30000));
    EXPECT_TRUE(host.calls.isEmpty()) << "no gesture: nothing opens";
}

// A script's "location.href = ..." reaches the engine as a clicked link, so
// the page never leaves and nothing opens, not even a route file on the web
// (a script in the page would open files without the user); the page is no
// longer trusted.
TEST_F(PageTest, APageNeverLeadsItsBrowserAway)
{
    TestHttpServer server;
    // Each route would answer, so a navigation that was let through would appear in the server's
    // requests and not just fail to load.
    const auto hostile = TestHttpServer::Response::ok("<script>console.log('ran')</script>", "text/html");
    server.route("/trip.itn", hostile);
    server.route("/trip.gpx", hostile);
    server.route("/page", hostile);
    ChromiumBrowser *browser = verifiedBrowser("channel.html");
    const struct
    {
        QString script;
        QStringList calls;
    } cases[] = {
        {"location.href = '" + server.url("/trip.itn") + "'", {}},
        {"location.href = '" + server.url("/trip.gpx") + "'", {}},
        {"location.href = '" + server.url("/page") + "'", {}},
        {"document.forms[0].action = '" + server.url("/page") + "'; document.forms[0].submit()", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        host.calls.clear();
        // The round before left the number at 0. Verifying again gives the browser a number above
        // 0, without which the wait for 0 below would succeed before the script had any effect.
        ASSERT_TRUE(IsHtmlLoaded(browser, 0));
        RunScript(browser, c.script);
        EXPECT_TRUE(WaitUntil([&] { return browser->Tag == 0; }, 30000)) << "no longer verified";
        EXPECT_EQ(host.calls, c.calls) << "the shell opens nothing";
        // Reading the field still works and gives the page's own value, so the document was
        // neither replaced nor emptied.
        EXPECT_EQ(myGetFieldValue(browser, "mylat"), "52.1") << "the page stayed";
        EXPECT_EQ(browser->url().fileName(), "channel.html");
    }
    EXPECT_TRUE(server.requests().isEmpty()) << "nothing was loaded into the tab";
}

TEST(JobWindow, BrowsersStartWithoutAPageAndServeTheChannel)
{
    // This test does not use the fixture, so it has to serve the page folder itself and stop doing
    // so at its end.
    ServePageFolder(VEXA_TEST_PAGES);
    // Never deleted here: closing the window frees it, and the guarded pointer shows when that has
    // happened.
    auto *form = new TFormBrowsers;
    QPointer<TFormBrowsers> alive(form);
    // The global is set by hand, and closing must reset it to null, or it would point to a freed
    // window.
    FormBrowsers = form;
    form->show();
    EXPECT_EQ(form->Chromium1->Tag, -2);
    EXPECT_EQ(form->Chromium2->Tag, -2);
    myLoadURL(PageAddress("channel.html"), form->Chromium1, form->CEFWindowParent1);
    EXPECT_EQ(form->Chromium1->Tag, -1);
    // No verification was asked for beforehand; the first read does it, which is why the number is
    // above 0 right after.
    EXPECT_EQ(myGetFieldValue(form->Chromium1, "mylat"), "52.1");
    EXPECT_GT(form->Chromium1->Tag, 0);
    // typeof gives "function" for each of the two, and the plus joins the words without a space.
    EXPECT_EQ(
        RunScript(form->Chromium1, "typeof myextension.mouseover + typeof myextension.sendresulttobrowser"),
        "functionfunction");
    EXPECT_EQ(RunScript(form->Chromium1, "navigator.language").toString(), GlobalCEFApp->locale);
    form->close();
    // The window is destroyed after close has returned, so events have to be processed before the
    // pointer becomes null.
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 30000)) << "closing frees the window";
    EXPECT_EQ(FormBrowsers, nullptr);
    StopServingPageFolder(VEXA_TEST_PAGES);
}

} // namespace
