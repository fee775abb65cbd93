// The tab strip of the documents: tabs hidden and shown again (the
// touristic tool hides all but its own) leave the current tab in view.
#include "document/DocumentTabsWindow.h"

#include "FormVexaState.h"
#include "Services.h"

#include "ControlTag.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

TEST(DocumentStrip, TabsShownAgainLeaveTheCurrentTabInView)
{
    FormVexaState state;
    Services services;
    QWidget main;
    main.resize(300, 200);
    auto *PageControl1 = new QTabWidget(&main);
    PageControl1->resize(300, 200);
    DocumentTabsWindow strip(state, services, PageControl1, nullptr);
    for (int n = 1; n <= 6; ++n) {
        auto *sheet = new QWidget;
        SetTag(sheet, n);
        PageControl1->addTab(sheet, QStringLiteral("Document number %1").arg(n));
    }
    main.show();
    strip.SetActiveSheet(6);
    QApplication::processEvents();
    const auto currentInView = [&] {
        const QTabBar *bar = PageControl1->tabBar();
        return bar->rect().contains(bar->tabRect(bar->currentIndex()));
    };
    ASSERT_TRUE(currentInView());

    for (int n = 1; n <= 5; ++n)
        strip.SetTabVisible(n, false);
    QApplication::processEvents();
    for (int n = 1; n <= 5; ++n)
        strip.SetTabVisible(n, true);
    QApplication::processEvents();
    EXPECT_EQ(PageControl1->currentIndex(), 5);
    EXPECT_TRUE(currentInView());
}
