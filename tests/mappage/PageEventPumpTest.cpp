// The page event pump's guards and its hand-over of a page that reported
// "mapLoaded" late, with the pages answered by a stand-in.
#include "PageEventPump.h"

#include "DocumentFixture.h"

#include "BrowserHost.h"
#include "FormVexaState.h"

namespace {

class PageEventPump : public DocumentFixture
{
protected:
    int PumpTag() { return services.MainWindow->TimerTag("TimerReceiveData"); }
};

TEST_F(PageEventPump, APageThatLoadedLateGetsItsDataOnTheNextTick)
{
    doc.ListView1.Add().Caption = "430000|5210000|Start|2|";
    pages.answer(1, "mapLoaded", {"1", "1", ""}); // the pump, the hand-over, the next tick
    TimerReceiveDataTimer(state, services);
    EXPECT_TRUE(pages.log.contains("1:mapLoaded="));
    EXPECT_TRUE(pages.log.contains("1:thisaction=opt_str_wpt"));
    EXPECT_EQ(PumpTag(), 0);

    pages.log.clear();
    TimerReceiveDataTimer(state, services);
    EXPECT_FALSE(pages.log.contains("1:thisaction=opt_str_wpt")) << "handed over once per report";
}

TEST_F(PageEventPump, TheGuardsKeepTheTickFromReadingThePage)
{
    pages.answer(1, "mapLoaded", {"1"});
    const std::function<void()> blockers[] = {
        [&] { services.MainWindow->SetTimerTag("TimerReceiveData", 1); },
        [&] { FormBusyActive = 1; },
        [&] { state.BusyImporting = 1; },
        [&] { state.PageControl1.Visible = false; },
        [&] { state.ClosingMap = 1, state.CurrentFormMaps = nullptr; },
    };
    for (const auto &block : blockers) {
        block();
        TimerReceiveDataTimer(state, services);
        EXPECT_TRUE(pages.log.isEmpty()) << pages.log.join(' ').toStdString();
        services.MainWindow->SetTimerTag("TimerReceiveData", 0);
        FormBusyActive = 0;
        state.BusyImporting = 0;
        state.PageControl1.Visible = true;
        state.ClosingMap = 0;
        state.CurrentFormMaps = &doc;
    }
}

// A link the user clicked on the map reaches the web browser through the
// page's "openlink" field, and only a web or mail address does.
TEST_F(PageEventPump, AClickedLinkOpensInTheWebBrowser)
{
    BrowserHost host;
    RegisterBrowserHost(&host);
    const struct
    {
        QString link;
        QStringList calls;
    } cases[] = {
        {"https://www.openstreetmap.org/copyright", {"shellOpen https://www.openstreetmap.org/copyright"}},
        {"mailto:tiles@example.org", {"shellOpen mailto:tiles@example.org"}},
        {"file:///etc/passwd", {}},
        {"/usr/bin/xterm", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        host.calls.clear();
        pages.log.clear();
        pages.answer(1, "openlink", {c.link, ""});
        TimerReceiveDataTimer(state, services);
        EXPECT_TRUE(pages.log.contains("1:openlink=")) << "taken from the page";
        EXPECT_EQ(host.calls, c.calls);
    }
    RegisterBrowserHost(nullptr);
}

} // namespace
