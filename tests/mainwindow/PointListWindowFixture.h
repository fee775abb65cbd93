#pragma once
// The main window shown offscreen with a document of three points, the real
// editing service and a page that logs every "thisaction" command; shared by
// the tests of the visible point list and of the Waypoint menu.
#include "FormVexa.h"

#include "EditingServices.h"

#include "DocumentRows.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ProcessMessages.h"
#include "Registry.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The page of the current document: every "thisaction" command it was sent.
class ActionLog : public ServicesMapPage
{
public:
    QStringList actions;
    bool SetPageField(TFormMaps *, const QString &field, const QString &text) override
    {
        if (field == u"thisaction")
            actions.append(text);
        return true;
    }
    bool MapPageLoaded(TFormMaps *) override { return true; }
    int Count(const QString &prefix) const
    {
        return int(std::count_if(actions.begin(), actions.end(),
                                 [&](const QString &a) { return a.startsWith(prefix); }));
    }
};

class PointListWindowTest : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    ActionLog *page = nullptr;
    TFormMaps doc{1};
    std::unique_ptr<TFormVexa> window;

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        auto log = std::make_unique<ActionLog>();
        page = log.get();
        services.MapPage.replace(std::move(log));
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        window = std::make_unique<TFormVexa>(state, services);
        state.growPerTabArrays(1);
        state.SetDocumentEnding(doc, ".itn");
        state.CurrentFormMaps = &doc;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("P%1").arg(i);
            ASSERT_TRUE(AddThisItem(
                state, -1, name, MakePointLine(QString::number(430000 + i), "5210000", name, i == 2 ? 2 : 0),
                false));
        }
        window->show();
        QApplication::setActiveWindow(window.get());
        services.MainWindow->MakePointVisible(0); // shows the rows
        ASSERT_EQ(List()->topLevelItemCount(), 3);
    }
    void TearDown() override { window.reset(); }
    static constexpr int kWaitMs = 30000; // generous; only a fault reaches it
    QTreeWidget *List() const { return window->ListView1; }
    // A click's selection waits for the selection timer before it goes to
    // the page; the tests wait for the timer to have fired, not for time.
    bool SelectionPending() const { return services.MainWindow->TimerEnabled(QStringLiteral("TimerSelect")); }
    bool SelectionSent() const
    {
        return WaitUntil([this] { return !SelectionPending(); }, kWaitMs);
    }
    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = List()->visualItemRect(List()->topLevelItem(row)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, at);
    }
};
