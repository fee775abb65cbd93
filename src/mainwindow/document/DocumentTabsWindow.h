#pragma once
// The document tabs on a Qt tab widget: the main window's tab strip
// PageControl1 with one document window a sheet, a close glyph on each tab
// while the tabs are owner-drawn, reordering by dragging, and the logo panel
// in its place while no tab is open. The logic is DocumentTabs; this binding
// only shows it and reports the user's picks, closes and drags.

#include "DocumentTabs.h"

#include <QObject>

class QTabWidget;
class QWidget;
class TFormMapsWindow;
class TTimer;

class DocumentTabsWindow : public QObject, public DocumentTabsView
{
    Q_OBJECT
public:
    // PanelLogo may be nullptr; without the main window's TimerRemoveTab the
    // binding makes its own.
    DocumentTabsWindow(FormVexaState &state, Services &services, QTabWidget *PageControl1, QWidget *PanelLogo,
                       TTimer *TimerRemoveTab = nullptr);
    ~DocumentTabsWindow() override;

    DocumentTabs &Tabs() { return tabs_; }
    // The document window of a tab; nullptr when no sheet carries the number.
    TFormMapsWindow *Window(int tabNumber) const;
    // The main window's one-shot timer that removes a closed tab.
    TTimer *TimerRemoveTab;

    // DocumentTabsView
    void ShowTabStrip(bool shown) override;
    TFormMaps *AddSheet(int tabNumber, const QString &caption, bool closeGlyph) override;
    void RemoveSheet(int tabNumber) override;
    void SetActiveSheet(int tabNumber) override;
    void SetCaption(int tabNumber, const QString &caption) override;
    void SetToolTip(int tabNumber, const QString &toolTip) override;
    void SetTabVisible(int tabNumber, bool visible) override;
    void SetCloseGlyphVisible(int tabNumber, bool visible) override;
    void FreeBrowser(int tabNumber) override;
    void StartTimerRemoveTab(int tabNumber) override;
    void Repaint() override;
    void ShowDocument(int tabNumber) override;

private:
    int IndexOf(int tabNumber) const;
    int TabNumberAt(int index) const;

    FormVexaState &state_;
    Services &services_;
    QTabWidget *PageControl1_;
    QWidget *PanelLogo_;
    DocumentTabs tabs_;
    bool updating_ = false; // the logic changes the strip: its signals are not the user's
};
