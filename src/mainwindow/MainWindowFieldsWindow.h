#pragma once
// The main window's small editors on screen: the search box above the point
// list (Edit1, SpeedButton22, the arrows UpDown2, the tool button
// SpeedButton23 and the Waypoint menu's "Search in the list"), the phone
// field of a POI (PhoneButton, Label10a and Edit2 beside Label10) and the
// coordinate panels PanelLat and PanelLon. Each event runs its logic
// (MainWindowFields.h); the widgets then show what the logic left in the
// state. Focus and scrolling are done here.

#include <QObject>

class QLineEdit;
class Services;
class TFormVexa;
struct FormVexaState;

class MainWindowFieldsWindow : public QObject
{
public:
    MainWindowFieldsWindow(FormVexaState &state, Services &services, TFormVexa &window);

    // Shows the state on the widgets.
    void Sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToggleSearch(QObject *sender);
    void ShowFound(int row);

    FormVexaState &state_;
    Services &services_;
    TFormVexa &window_;
    QLineEdit *edit1_ = nullptr;
    QLineEdit *edit2_ = nullptr;
    bool syncing_ = false;
};
