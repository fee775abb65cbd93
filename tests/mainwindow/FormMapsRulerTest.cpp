// A document window on its own. The scale ruler: the page's report
// ("zoom,distance,pixels") becomes a bar of that length with the distance
// beside it, in a panel that ends after the text; a map zoomed far out hides
// it. The cover: when it goes, the page is read at once.
#include "document/DocumentTabs.h"
#include "document/FormMapsWindow.h"

#include "FakeTabsView.h"

#include "FormVexaState.h"
#include "MapEnvironment.h"
#include "Services.h"

#include "Registry.h"

#include <QFile>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One document window on its own, as its tab holds it.
class FormMapsWindowAlone : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    FakeTabsView view;
    DocumentTabs tabs{state, services, view};
    QWidget host;
    std::unique_ptr<TFormMapsWindow> window;

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        state.UseOSM = 1;
        view.tabs = &tabs;
        view.state = &state;
        host.resize(800, 700);
        window = std::make_unique<TFormMapsWindow>(state, services, tabs, 1, &host);
        window->resize(800, 637);
        host.show();
        state.CurrentFormMaps = &window->Document();
    }
    void TearDown() override
    {
        state.CurrentFormMaps = nullptr;
        window.reset();
        QFile::remove(platform::Registry::DefaultFilePath());
    }
};

TEST_F(FormMapsWindowAlone, ThePagesRulerIsDrawnWithItsDistance)
{
    auto *panel = window->findChild<QFrame *>("PanelRuler");
    auto *bar = window->findChild<QLabel *>("imgRuler");
    auto *text = window->findChild<QLabel *>("lblRuler");
    ASSERT_TRUE(panel && bar && text);

    window->ShowDocument();
    EXPECT_FALSE(bar->isVisible()) << "no bar before the page's first report";

    const struct
    {
        const char *report, *distance;
        int pixels;
    } cases[] = {{"12,500 m,80", "500 m", 80}, {"7,20 km,61", "20 km", 61}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        RulerInstellen(state, c.report);
        window->ShowDocument();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(text->text(), c.distance);
        EXPECT_EQ(bar->width(), c.pixels + 2);
        // The distance stands after the bar, wholly inside the panel.
        EXPECT_GT(text->x(), bar->x() + bar->width());
        EXPECT_LE(text->x() + text->width(), panel->width());
        EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(c.distance));
    }

    RulerInstellen(state, "2,1000 km,90"); // the whole world: no ruler
    window->ShowDocument();
    EXPECT_FALSE(panel->isVisible());
}

// The page is read as soon as its cover goes, not at the pump's next tick.
TEST_F(FormMapsWindowAlone, TheCoverGoingAsksThePumpForItsNextTickAtOnce)
{
    const auto asked = [&] { return services.MainWindow->calls.count("TickTimerSoon(TimerReceiveData)"); };

    window->Document().PanelWait.Visible = true;
    window->ShowDocument();
    EXPECT_EQ(asked(), 0) << "covered";
    window->Document().PanelWait.Visible = false;
    window->ShowDocument();
    EXPECT_EQ(asked(), 1) << "the cover went";
    window->ShowDocument();
    EXPECT_EQ(asked(), 1) << "only when it goes";
}

} // namespace
