#pragma once
// What the other subsystems ask of the main window's own operations (its
// state they read and set directly: FormVexaState).

#include "ServiceCalls.h"
#include "ServiceTypes.h"
#include "document/TFormMaps.h"

class ServicesMainWindow : public ServiceCalls
{
public:
    ~ServicesMainWindow() override;

    // Makes the sheet's document current and shows it: refills the visible
    // point list from the document's names, copies the tab's entries into the
    // current-document values and sets the controls.
    // Recorded with the sheet's tab number (0 for none).
    virtual void ActivateTab(TTabSheet *sheet) { record("ActivateTab", sheet ? sheet->Tag : 0); }
    // Enables or disables the per-point buttons and Waypoint menu items.
    virtual void EnDisAble(bool on) { record("EnDisAble", on); }
    // true repaints the main window and shows the hourglass; false restores
    // the normal cursor.
    virtual void ShowHourglass(bool on) { record("ShowHourglass", on); }
};
