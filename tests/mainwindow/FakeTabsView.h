#pragma once
// The tab strip without windows, for tests of the document tabs: each sheet's
// document is a bare model, every call is logged, and the removal timer fires
// on the next turn of the event loop.

#include "document/DocumentTabs.h"
#include "document/DocumentWindow.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

class FakeTabsView : public DocumentTabsView
{
public:
    DocumentTabs *tabs = nullptr;
    const FormVexaState *state = nullptr;
    std::map<int, std::unique_ptr<TFormMaps>> windows;
    QStringList calls;
    std::map<int, QString> shown, toolTips; // what each tab shows and its tool tip
    bool stripShown = false;
    QObject timerContext;

    void ShowTabStrip(bool shown) override { stripShown = shown; }
    TFormMaps *AddSheet(int n, const QString &caption, bool closeGlyph) override
    {
        calls.append(QString("AddSheet %1 %2%3").arg(n).arg(caption, closeGlyph ? " glyph" : ""));
        shown[n] = caption;
        windows[n] = std::make_unique<TFormMaps>(n);
        PrepareDocumentWindow(*state, *windows[n]);
        return windows[n].get();
    }
    void RemoveSheet(int n) override
    {
        calls.append(QString("RemoveSheet %1").arg(n));
        windows.erase(n);
    }
    void SetActiveSheet(int n) override { calls.append(QString("SetActiveSheet %1").arg(n)); }
    void SetCaption(int n, const QString &caption) override
    {
        calls.append(QString("SetCaption %1 %2").arg(n).arg(caption));
        shown[n] = caption;
    }
    void SetToolTip(int n, const QString &toolTip) override { toolTips[n] = toolTip; }
    void SetTabVisible(int n, bool visible) override
    {
        calls.append(QString("SetTabVisible %1 %2").arg(n).arg(visible));
    }
    void SetCloseGlyphVisible(int n, bool visible) override
    {
        calls.append(QString("SetCloseGlyphVisible %1 %2").arg(n).arg(visible));
    }
    void FreeBrowser(int n) override
    {
        calls.append(QString("FreeBrowser %1").arg(n));
        windows[n]->Chromium1 = nullptr;
    }
    void StartTimerRemoveTab(int n) override
    {
        calls.append(QString("StartTimerRemoveTab %1").arg(n));
        QTimer::singleShot(0, &timerContext, [this, n] { tabs->TimerRemoveTabTimer(n); });
    }
    void Repaint() override {}
};
