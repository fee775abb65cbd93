// Several documents open at once, on the real main window with the program's
// own services and the map page in its stub mode: the tabs' pages share one
// renderer process of the browser engine, and each tab still draws its own
// route and answers its page calls both ways, the first one opened as well as
// the last.
#include "PageScript.h"
#include "ProgramOnStubPage.h"

#include "Browser.h"
#include "HandOver.h"
#include "PortableDeviceServices.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TypedKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <ostream>
#include <string>

namespace {

// The browser engine's helper processes this process started itself (its
// zygotes; the renderers are the zygote's children).
int EngineHelpersStartedHere()
{
    int count = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (close > 0 && fields.size() > 1 && fields[1] == self.toLatin1() &&
            line.mid(line.indexOf('(') + 1).startsWith("QtWebEngineProc"))
            ++count;
    }
    return count;
}

class ManyTabs : public ProgramOnStubPage
{
protected:
    // The names of route n's three points.
    static QStringList Names(int n)
    {
        QStringList names;
        for (const char *name : {"Start", "Middle", "End"})
            names << name + QString::number(n);
        return names;
    }
    // Writes route n (three points of its own); its path.
    QString WriteRoute(int n)
    {
        const QString file = documents.filePath(QString("Tour%1.itn").arg(n));
        const QStringList names = Names(n);
        QByteArray text;
        for (int i = 0; i < names.size(); ++i)
            text += QByteArray::number(430000 + 10000 * i) + '|' + QByteArray::number(5210000 + 10000 * n) +
                    '|' + names[i].toUtf8() + '|' + (i == names.size() - 1 ? "2" : "0") + "|\r\n";
        WriteBytes(file, text);
        return file;
    }
    // Opens route n in a tab; its tab number.
    int OpenRoute(int n)
    {
        int tab = 0;
        return Open(WriteRoute(n), &tab) ? tab : 0;
    }
    // The names on the window's tabs.
    QStringList TabNames() const
    {
        QStringList names;
        for (int i = 0; i < window->PageControl1->count(); ++i)
            names << window->PageControl1->tabText(i);
        return names;
    }
    // A click on the tab of the document, as on the window's tab strip.
    void ClickTab(int tabNumber)
    {
        QTabBar *bar = window->PageControl1->tabBar();
        const int index = state.PageControl1.IndexOfTab(tabNumber);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    // A click on the row, as the user picks a point.
    bool Pick(int row)
    {
        QTreeWidget *list = window->ListView1;
        // The user sees the rows, and the selection the open gave, first.
        const auto shown = [&] {
            if (list->topLevelItemCount() != state.ListView1.Count())
                return false;
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                if (list->topLevelItem(r)->isSelected() != state.ListView1.Items(r).Selected)
                    return false;
            return list->topLevelItemCount() == 3;
        };
        if (!WaitUntil(shown, kWaitMs))
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->topLevelItem(row)).center());
        // The map follows, and the list keeps the row.
        return Pump([&] { return PageState().value("selected").toInt() == row; }) &&
               SelectedRows() == QList<int>{row};
    }
    QVariantMap PageState()
    {
        return RunScript(state.CurrentFormMaps->Chromium1, "window.vexaTest.state()").toMap();
    }
    QStringList DrawnNames()
    {
        QStringList names;
        for (const QVariant &point : PageState().value("points").toList())
            names << point.toMap().value("name").toString();
        return names;
    }
};

TEST_F(ManyTabs, TheTabsShareOneRendererAndEachDrawsAndAnswersItsOwnRoute)
{
    constexpr int kTabs = 4;
    state.ConfirmDelete = 0;
    QList<int> tabs;
    for (int n = 1; n <= kTabs; ++n) {
        const int tab = OpenRoute(n);
        ASSERT_GT(tab, 0) << "route " << n;
        tabs << tab;
    }

    QSet<qint64> renderers;
    for (int n = 1; n <= kTabs; ++n) {
        SCOPED_TRACE(n);
        const int tab = tabs[n - 1];
        ClickTab(tab);
        ASSERT_TRUE(
            WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == tab; }, kWaitMs));
        TFormMaps &doc = *state.CurrentFormMaps;
        renderers << doc.Chromium1->renderProcessPid();

        // Its page draws its own points and the route's two legs (a page
        // rebuilt as its tab shows asks the program for its route through
        // the page event pump) ...
        ASSERT_TRUE(Pump([&] { return DrawnNames() == Names(n); })) << DrawnNames().join(',').toStdString();
        EXPECT_TRUE(Pump([&] { return PageState().value("legs").toList().size() == 2; }));
        // ... what the user does on its map reaches its document ...
        const QString renamed = "Renamed" + QString::number(n);
        RunScript(doc.Chromium1, "window.vexaTest.rename(1, '" + renamed + "')");
        ASSERT_TRUE(Pump([&] { return doc.ListView2.Captions().value(1) == renamed; }))
            << doc.ListView2.Captions().join(',').toStdString();
        // ... and what the user does in the point list reaches its map.
        ASSERT_TRUE(WaitUntil([&] { return window->ListView1->topLevelItemCount() == 3; }, kWaitMs));
        QTreeWidget *list = window->ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->topLevelItem(0)).center());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        const QStringList left{renamed, Names(n).last()};
        EXPECT_TRUE(Pump([&] { return DrawnNames() == left; })) << DrawnNames().join(',').toStdString();
    }
    EXPECT_EQ(renderers.size(), 1) << "one renderer process for all the tabs' pages";
    EXPECT_GT(*renderers.cbegin(), 0);
    EXPECT_EQ(EngineHelpersStartedHere(), 1) << "one zygote, no unsandboxed one beside it";
}

// Ten tabs would hold ten maps in the browser engine: the page of a tab
// that is not shown is let go (the tab left last excepted), and when its tab
// shows again the page is rebuilt from its document, with its points, its
// selected point and its view as they were, and answers both ways again.
TEST_F(ManyTabs, APageLetGoComesBackWithItsPointsSelectionAndView)
{
    state.ConfirmDelete = 0;
    const int first = OpenRoute(1);
    ASSERT_GT(first, 0);
    ChromiumBrowser *page = state.CurrentFormMaps->Chromium1;
    // The user picks the middle point in the list and moves the map.
    ASSERT_TRUE(WaitUntil([&] { return window->ListView1->topLevelItemCount() == 3; }, kWaitMs));
    QTreeWidget *list = window->ListView1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(1)).center());
    ASSERT_TRUE(Pump([&] { return PageState().value("selected").toInt() == 1; }));
    // Away from the selected point, which is out of view there.
    RunScript(page, "window.vexaTest.setView(52.25, 6.75, 9)");
    const QVariantMap before = PageState();
    ASSERT_EQ(before.value("popup").toMap().value("index").toInt(), 1) << "the point's pop-up is open";

    const int second = OpenRoute(2);
    ASSERT_GT(second, 0);
    ChromiumBrowser *kept = state.CurrentFormMaps->Chromium1;
    ASSERT_GT(OpenRoute(3), 0);
    EXPECT_TRUE(WaitUntil([&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; },
                          kWaitMs))
        << "the first tab's page is let go";
    EXPECT_EQ(kept->lifecycleState(), QWebEnginePage::LifecycleState::Active) << "the tab left last keeps its page";

    ClickTab(first);
    ASSERT_TRUE(
        WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == first; }, kWaitMs));
    ASSERT_EQ(state.CurrentFormMaps->Chromium1, page);
    EXPECT_TRUE(Pump([&] { return DrawnNames() == Names(1); })) << DrawnNames().join(',').toStdString();
    EXPECT_TRUE(Pump([&] { return PageState().value("selected") == before.value("selected"); }))
        << PageState().value("selected").toInt();
    EXPECT_EQ(PageState().value("center"), before.value("center"));
    EXPECT_EQ(PageState().value("zoom"), before.value("zoom"));
    EXPECT_EQ(PageState().value("popup"), before.value("popup")) << "its pop-up open again";
    EXPECT_TRUE(Pump([&] { return PageState().value("legs").toList().size() == 2; }));
    // The rebuilt page answers the program and the program the page.
    RunScript(page, "window.vexaTest.rename(2, 'Renamed')");
    EXPECT_TRUE(Pump([&] { return state.CurrentFormMaps->ListView2.Captions().value(2) == "Renamed"; }));
    EXPECT_EQ(window->ListView1->topLevelItem(1)->isSelected(), true) << "the list keeps its selection";
    EXPECT_TRUE(WaitUntil([&] { return kept->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; },
                          kWaitMs))
        << "the second tab is now two tabs back";
}

// A rebuilt page opens no pop-up that was not open when its tab was left.
TEST_F(ManyTabs, APageLetGoComesBackWithoutAPopUpThatWasNotOpen)
{
    const int first = OpenRoute(1);
    ASSERT_GT(first, 0);
    ChromiumBrowser *page = state.CurrentFormMaps->Chromium1;
    ASSERT_TRUE(Pump([&] { return PageState().value("legs").toList().size() == 2; }));
    const QVariantMap before = PageState();
    ASSERT_TRUE(before.value("popup").isNull()) << "an open shows no pop-up";
    ASSERT_GT(OpenRoute(2), 0);
    ASSERT_GT(OpenRoute(3), 0);
    ASSERT_TRUE(WaitUntil([&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; },
                          kWaitMs));

    ClickTab(first);
    ASSERT_TRUE(
        WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == first; }, kWaitMs));
    // The list's selected row (the first, as the open left it) shows selected.
    ASSERT_TRUE(Pump([&] {
        return DrawnNames() == Names(1) && PageState().value("selected").toInt() == 0 &&
               !PageState().value("busy").toBool();
    })) << DrawnNames().join(',').toStdString();
    EXPECT_TRUE(PageState().value("popup").isNull())
        << PageState().value("popup").toMap().value("text").toString().toStdString();
}

// A tab shown again after its page was let go draws the routes of all the
// other tabs, those whose pages were let go meanwhile too.
TEST_F(ManyTabs, APageLetGoComesBackWithTheRoutesOfEveryOtherTab)
{
    const auto others = [&] { return PageState().value("layers").toMap().value("others").toList().size(); };
    const int first = OpenRoute(1);
    ASSERT_GT(first, 0);
    ChromiumBrowser *firstPage = state.CurrentFormMaps->Chromium1;
    const int second = OpenRoute(2);
    ASSERT_GT(second, 0);
    ChromiumBrowser *secondPage = state.CurrentFormMaps->Chromium1;
    ASSERT_TRUE(Pump([&] { return PageState().value("legs").toList().size() == 2; }));
    ASSERT_GT(OpenRoute(3), 0);
    ASSERT_TRUE(Pump([&] { return PageState().value("legs").toList().size() == 2 && others() == 2; }))
        << others();
    ASSERT_TRUE(WaitUntil(
        [&] { return firstPage->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; }, kWaitMs));

    // The first tab shows: the third one's page is kept, the second one's let go.
    ClickTab(first);
    ASSERT_TRUE(
        WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == first; }, kWaitMs));
    ASSERT_TRUE(WaitUntil(
        [&] { return secondPage->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; }, kWaitMs));
    EXPECT_TRUE(Pump([&] { return DrawnNames() == Names(1) && others() == 2; })) << others();
    // They came with its document: the map shows once, with them, rather
    // than without them first.
    EXPECT_EQ(PageState().value("othersWhenDrawn").toInt(), 2);
}

// Settings changed while a tab's page was let go (Ctrl+I, the way points
// are put in, on another tab) reach that page when its tab shows again, with
// the hand-over that rebuilds it: the page loads once, keeps its view and
// its route, and is not drawn a second time for the new settings.
TEST_F(ManyTabs, APageLetGoTakesSettingsChangedMeanwhileWithItsOneHandOver)
{
    // The field of the page's options that holds the draggable route lines.
    const auto draggable = [](const QVariantMap &page) {
        return page.value("options").toString().split('|').value(33);
    };
    const int first = OpenRoute(1);
    ASSERT_GT(first, 0);
    ChromiumBrowser *page = state.CurrentFormMaps->Chromium1;
    ASSERT_TRUE(Pump([&] { return PageState().value("legs").toList().size() == 2; }));
    const QVariantMap before = PageState();
    ASSERT_GT(OpenRoute(2), 0);
    ASSERT_GT(OpenRoute(3), 0);
    ASSERT_TRUE(WaitUntil([&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded; },
                          kWaitMs));

    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(Pump([&] { return draggable(PageState()) != draggable(before); }))
        << "the page shown takes the new setting at once";
    const int reports = page->mapLoadedReports();

    ClickTab(first);
    ASSERT_TRUE(
        WaitUntil([&] { return state.CurrentFormMaps && state.CurrentFormMaps->Tag == first; }, kWaitMs));
    EXPECT_TRUE(Pump([&] {
        return DrawnNames() == Names(1) && PageState().value("legs").toList().size() == 2 &&
               !PageState().value("busy").toBool();
    })) << DrawnNames().join(',').toStdString();
    const QVariantMap after = PageState();
    EXPECT_NE(draggable(after), draggable(before));
    EXPECT_EQ(after.value("center"), before.value("center"));
    EXPECT_EQ(after.value("zoom"), before.value("zoom"));
    EXPECT_EQ(state.CurrentFormMaps->lblNewOptions.Tag, 0);
    EXPECT_EQ(page->mapLoadedReports(), reports + 1) << "one hand-over: the page's load";
}

// The insert choice ticked on a tab's map (after or before the selected
// point) holds when the tab's page, let go meanwhile, is rebuilt: the page
// offers it ticked again, and a double click on the map inserts the new point
// where it says, without a row picked again.
TEST_F(ManyTabs, ARebuiltPageInsertsWhereTheChoiceMadeBeforeSays)
{
    const QString box = "document.getElementById('vexaInsertMode')";
    const struct
    {
        const char *choice;
        QStringList names; // of the route whose middle point is selected
    } cases[] = {
        {"after", {"Start%1", "Middle%1", "New Waypoint", "End%1"}},
        {"before", {"Start%1", "New Waypoint", "Middle%1", "End%1"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        const int route = ++n * 10;
        const int tab = OpenRoute(route);
        ASSERT_GT(tab, 0);
        TFormMaps *doc = state.CurrentFormMaps;
        ChromiumBrowser *page = doc->Chromium1;
        ASSERT_TRUE(Pick(1));
        ASSERT_TRUE(WaitUntil([&] { return RunScript(page, box + ".style.display").toString() == "block"; },
                              kWaitMs));
        RunScript(page, box + QString(".querySelector('input[value=%1]').click()").arg(c.choice));
        ASSERT_GT(OpenRoute(route + 1), 0);
        ASSERT_GT(OpenRoute(route + 2), 0);
        ASSERT_TRUE(WaitUntil([&] { return page->letGone(); }, kWaitMs));

        ClickTab(tab);
        ASSERT_EQ(state.CurrentFormMaps, doc);
        ASSERT_TRUE(Pump([&] { return DrawnNames() == Names(route); })) << DrawnNames().join(',').toStdString();
        EXPECT_TRUE(WaitUntil([&] { return RunScript(page, box + ".style.display").toString() == "block"; },
                              kWaitMs))
            << "the choice is offered again";
        EXPECT_TRUE(RunScript(page, box + QString(".querySelector('input[value=%1]').checked").arg(c.choice))
                        .toBool());
        RunScript(page, "window.vexaTest.dblclick(52.5, 4.9)");
        ASSERT_TRUE(Pump([&] { return doc->ListView2.Count() == 4; }));
        QStringList names;
        for (const QString &name : c.names)
            names << name.arg(route);
        EXPECT_EQ(doc->ListView2.Captions(), names);
    }
}

// Keys typed in the point list at once after Ctrl+Tab, while the page of the
// tab shown (let go, so rebuilt) is still loading: they act on the points of
// the tab shown, never on those of the tab left, and its map draws what its
// document holds then.
struct KeysAfterASwitch
{
    const char *name;
    QList<Qt::Key> keys;
    QStringList left; // of the first route, whose middle point is selected
};

void PrintTo(const KeysAfterASwitch &keys, std::ostream *out)
{
    *out << keys.name;
}

class KeysRightAfterATabSwitch : public ManyTabs, public ::testing::WithParamInterface<KeysAfterASwitch>
{
};

TEST_P(KeysRightAfterATabSwitch, ActOnTheTabShown)
{
    window->prepareControls("2026"); // Ctrl+Tab, as the start-up binds it
    state.ConfirmDelete = 0;
    ASSERT_GT(OpenRoute(1), 0);
    TFormMaps *shown = state.CurrentFormMaps;
    ASSERT_TRUE(Pick(1));
    ASSERT_GT(OpenRoute(2), 0);
    ASSERT_GT(OpenRoute(3), 0);
    TFormMaps *left = state.CurrentFormMaps;
    ASSERT_TRUE(WaitUntil([&] { return shown->Chromium1->letGone(); }, kWaitMs));
    ASSERT_TRUE(Pick(2));
    QTreeWidget *list = window->ListView1;
    list->setFocus();

    // The keys come in as soon as the tab strip shows the switch, to the
    // control that has the keyboard when they arrive; nothing waits for the
    // page in between.
    const auto typeAtOnce = [list, keys = GetParam().keys] {
        QMetaObject::invokeMethod(
            list,
            [keys] {
                for (const Qt::Key key : keys)
                    QTest::keyClick(QApplication::focusWidget(), key);
            },
            Qt::QueuedConnection);
    };
    QObject::connect(window->PageControl1, &QTabWidget::currentChanged, list, typeAtOnce,
                     Qt::SingleShotConnection);
    ASSERT_TRUE(TypeKey(Qt::Key_Tab, Qt::ControlModifier));

    const QStringList &names = GetParam().left;
    EXPECT_TRUE(Pump([&] { return shown->ListView2.Captions() == names; }))
        << shown->ListView2.Captions().join(',').toStdString();
    EXPECT_EQ(left->ListView2.Captions(), Names(3)) << "the tab left keeps its points";
    ASSERT_EQ(state.CurrentFormMaps, shown);
    EXPECT_TRUE(Pump([&] { return DrawnNames() == names; })) << DrawnNames().join(',').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == int(names.size()); }, kWaitMs));
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        EXPECT_EQ(list->topLevelItem(row)->text(0), names.value(row));
}

INSTANTIATE_TEST_SUITE_P(
    ManyTabs, KeysRightAfterATabSwitch,
    ::testing::Values(KeysAfterASwitch{"Delete", {Qt::Key_Delete}, {"Start1", "End1"}},
                      KeysAfterASwitch{"DownThenDelete", {Qt::Key_Down, Qt::Key_Delete}, {"Start1", "Middle1"}}),
    [](const ::testing::TestParamInfo<KeysAfterASwitch> &info) { return std::string(info.param.name); });

// The program's navigator services with a listing of the attached navigators
// that lasts a housekeeping tick, as a scan of the USB devices may: opening a
// file looks for it on every navigator attached, and the event loop runs
// meanwhile.
class SlowNavigatorListing : public PortableDeviceServices
{
public:
    using PortableDeviceServices::PortableDeviceServices;
    QTimer *housekeeping = nullptr;
    QStringList AttachedTomToms(bool allowPDA) override
    {
        if (housekeeping) {
            bool ticked = false;
            const QMetaObject::Connection tick =
                QObject::connect(housekeeping, &QTimer::timeout, [&ticked] { ticked = true; });
            WaitUntil([&] { return ticked; }, ProgramOnStubPage::kWaitMs);
            QObject::disconnect(tick);
        }
        return PortableDeviceServices::AttachedTomToms(allowPDA);
    }
};

class ManyTabsSlowDevices : public ManyTabs
{
protected:
    SlowNavigatorListing *listing = nullptr;
    void Rewire() override
    {
        auto slow = std::make_unique<SlowNavigatorListing>(state, services);
        listing = slow.get();
        services.Navigator.replace(std::move(slow));
    }
};

// A second start hands its file over while the program opens the file of its
// own command line (the user opened two files from the file manager at once):
// the second file gets a tab of its own as well. It was taken up by the
// housekeeping tick that ran inside the first open, refused because an open
// was running, and lost.
TEST_F(ManyTabsSlowDevices, AFileHandedOverWhileTheFirstOneOpensGetsATabOfItsOwn)
{
    // A user past the first run, with a navigator chosen and the weekly
    // update check switched off.
    WriteMyProfileString("Main", "OptionsDone", "1");
    WriteMyProfileString("Device", "Selected", "1");
    WriteMyProfileString("Options", "AutoCheckUpdate", "0");
    listing->housekeeping = window->Timer1;
    state.BestandOpstartenCaption = WriteRoute(1);
    ASSERT_TRUE(IndicateFile2Open(WriteRoute(2)));
    services.MainWindow->SetTimerEnabled("TimerReceiveData", true);
    window->enablePollingTimers();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return TabNames() == QStringList({"Tour1", "Tour2"});
        },
        kWaitMs))
        << TabNames().join(',').toStdString();
    EXPECT_FALSE(FileWaitingInDataFolder());
}

} // namespace
