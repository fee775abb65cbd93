/*
 * Answers the view's questions from public fields and turns its commands into log lines, so
 * housekeeping code runs with no real window, clock or browser. A test sets the fields, runs the
 * code and then reads the fields and the log. Setters for controls, layout and timer intervals
 * write to the same fields the getters read, so a later question sees the change. Most other
 * commands leave a line in the one shared log, which keeps their order across different parts of
 * the window.
 */
#pragma once
// The main window as the housekeeping tick and the timers see it, without a
// window: plain values the test sets, and a log of what was done to it.

#include "Housekeeping.h"

#include <QMap>
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

class FakeHousekeepingView : public HousekeepingView
{
public:
    // --- HandOverWindow
    void setTimer1Enabled(bool on) override { log.append(on ? "Timer1 on" : "Timer1 off"); }
    void restoreRequested() override { log.append("restore"); }
    bool PageControl1Visible() const override { return tabsVisible; }
    void M_Extra_TIMClick(QObject *) override { log.append("TIM"); }
    // Creates the object at the first request and returns the same one afterwards, so pointers to
    // it can be compared and stay valid as long as the view.
    QObject *component(const QString &name) override
    {
        // Indexing adds an empty pointer for a new name; the reference lets the block below fill
        // that entry in place.
        auto &object = components[name];
        if (!object) {
            object = std::make_unique<QObject>();
            object->setObjectName(name);
        }
        return object.get();
    }

    // --- The window
    bool Minimised() const override { return minimised; }
    bool Maximised() const override { return maximised; }
    QRect Bounds() const override { return bounds; }
    bool IsForeground() const override { return foreground; }
    qint64 MsSinceUserInput() const override { return sinceInput; }
    bool FormEnabled() const override { return formEnabled; }
    void CloseWindow() override { log.append("close"); }
    // Not logged: the result is read back from the map, where the last call for a name wins.
    void SetControlEnabled(const QString &name, bool on) override { enabled[name] = on; }
    void SetControlVisible(const QString &name, bool on) override { visible[name] = on; }
    // A control that was never set counts as disabled, so a test that needs it enabled must say so
    // first.
    bool ControlEnabled(const QString &name) const override { return enabled.value(name, false); }
    bool ControlDown(const QString &name) const override { return down.contains(name); }
    ListLayout Layout() const override { return layout; }
    void SetLayout(const ListLayout &l) override { layout = l; }
    bool ListDragging(int list) const override { return dragging.contains(list); }
    // Only logs. The list stays in dragging, so ListDragging goes on answering true until the test
    // removes it.
    void EndListDrag(int list) override { log.append(QString("end drag %1").arg(list)); }
    bool ListEditing() const override { return editing; }
    bool LeftButtonDown() const override { return leftDown; }
    bool SearchPanelVisible() const override { return searchPanelVisible; }
    bool PointerInside(const QString &name) const override { return pointerIn.contains(name); }
    bool SearchComboDroppedDown() const override { return comboDropped; }
    // Changes the state as well as logging, so a following tick finds the panel closed and has no
    // reason to hide it again.
    void HideSearchPanel() override
    {
        searchPanelVisible = false;
        log.append("hide search");
    }
    bool RoundTripChosen() const override { return roundTrip; }
    bool EndLocationPanelShown() const override { return endPanelShown; }
    void ShowEndLocationPanel() override { endPanelShown = true; }
    void CloseTouristicSetUp() override { log.append("close set-up"); }
    void RestartTouristicSetUp() override { log.append("restart set-up"); }
    void ShowHiddenBrowsers(bool) override {}
    bool ClipboardHasPoints() const override { return clipboardHasPoints; }
    // The document is not recorded, so a log line such as field=text does not tell which page was
    // written.
    void SetPageField(TFormMaps *, const QString &field, const QString &text) override
    {
        log.append(field + "=" + text);
    }
    // A timer without a set interval reports 1000 ms; SetTimerInterval overrides that per name.
    int TimerInterval(const QString &name) const override { return intervals.value(name, 1000); }
    void SetTimerInterval(const QString &name, int ms) override { intervals[name] = ms; }
    bool ProbeAddressOpens() override { return online; }
    QString ExecutablePath() const override { return executable; }
    // Logs the path before giving the result, so an attempt shows in the log also when
    // installerStarts is false.
    bool OpenInstaller(const QString &path) override
    {
        log.append("install " + path);
        return installerStarts;
    }
    void M_Extra_OptionsClick() override { log.append("Preferences command"); }
    void M_TomTom_DeviceSelectClick() override { log.append("device selection command"); }

    QStringList log;
    // Zero means the user has just touched the keyboard or mouse. Tests of idle behaviour must
    // raise it.
    qint64 sinceInput = 0;
    bool tabsVisible = false, minimised = false, maximised = false, foreground = true, formEnabled = true;
    QRect bounds;
    QMap<QString, bool> enabled, visible;
    QStringList down, pointerIn;
    ListLayout layout{800, 263, 263, 363, 363, false, 0};
    QList<int> dragging;
    bool editing = false, leftDown = false, searchPanelVisible = false, comboDropped = false;
    bool roundTrip = true, endPanelShown = false, clipboardHasPoints = false, online = true;
    bool installerStarts = true;
    QMap<QString, int> intervals;
    QString executable = "/opt/vexa/vexa";
    // A std::map because the values are move-only; QMap needs values that can be copied.
    std::map<QString, std::unique_ptr<QObject>> components;
};
