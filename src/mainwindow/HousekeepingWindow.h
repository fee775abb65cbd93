/*
 * Declares the adapter through which timer handlers see TFormVexa, so that they depend on an
 * interface and not on the window's widgets. It is built from a reference to the window and keeps
 * no other data, so each answer is read from the window or the system at the time of the call.
 * ConnectTimers has to run after the window's timers exist, as it passes over those it cannot
 * find.
 */
#pragma once
// The main window as the housekeeping tick and the timers see it
// (Housekeeping.h), and the binding of their handlers to its timers.

#include "Housekeeping.h"

// The header stores only a reference, so the name is enough and FormVexa.h is needed just in the
// source file.
class TFormVexa;

class HousekeepingWindow final : public HousekeepingView
{
public:
    explicit HousekeepingWindow(TFormVexa &window) : window_(window) {}

    // Connects Timer2 and the timers whose handlers live in Housekeeping.h.
    void ConnectTimers();

    // --- HandOverWindow
    void setTimer1Enabled(bool on) override;
    void restoreRequested() override;
    bool PageControl1Visible() const override;
    void M_Extra_TIMClick(QObject *sender) override;
    QObject *component(const QString &name) override;

    // --- HousekeepingView
    bool Minimised() const override;
    bool Maximised() const override;
    QRect Bounds() const override;
    bool IsForeground() const override;
    qint64 MsSinceUserInput() const override;
    bool FormEnabled() const override;
    void CloseWindow() override;
    void SetControlEnabled(const QString &name, bool enabled) override;
    void SetControlVisible(const QString &name, bool visible) override;
    bool ControlEnabled(const QString &name) const override;
    bool ControlDown(const QString &name) const override;
    ListLayout Layout() const override;
    void SetLayout(const ListLayout &layout) override;
    bool ListDragging(int list) const override;
    void EndListDrag(int list) override;
    bool ListEditing() const override;
    bool LeftButtonDown() const override;
    bool SearchPanelVisible() const override;
    bool PointerInside(const QString &documentComponent) const override;
    bool SearchComboDroppedDown() const override;
    void HideSearchPanel() override;
    bool RoundTripChosen() const override;
    bool EndLocationPanelShown() const override;
    void ShowEndLocationPanel() override;
    void CloseTouristicSetUp() override;
    void RestartTouristicSetUp() override;
    void ShowHiddenBrowsers(bool show) override;
    bool ClipboardHasPoints() const override;
    // A null form is accepted and nothing is written. The form need not be the current document.
    void SetPageField(TFormMaps *form, const QString &field, const QString &text) override;
    int TimerInterval(const QString &name) const override;
    void SetTimerInterval(const QString &name, int ms) override;
    bool ProbeAddressOpens() override;
    QString ExecutablePath() const override;
    bool OpenInstaller(const QString &path) override;
    void M_Extra_OptionsClick() override;
    void M_TomTom_DeviceSelectClick() override;

private:
    // A widget of the current document window by its component name.
    QWidget *DocumentWidget(const QString &name) const;

    // Not owned: the window must outlive this object.
    TFormVexa &window_;
};
