#pragma once
// What the main window asks of the route library and the drop window.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesLibrary : public ServiceCalls
{
public:
    ~ServicesLibrary() override;

    // The route library window, shown modally.
    virtual void ShowFormLibrary() { record("ShowFormLibrary"); }
    // The always-on-top drop window, driven by the main window's resizing.
    virtual void ShowFormDragDrop() { record("ShowFormDragDrop"); }
    virtual void HideFormDragDrop() { record("HideFormDragDrop"); }
    virtual void CloseFormDragDrop() { record("CloseFormDragDrop"); }
    // The device file picker (TFormOpenTomTom), shown modally: opens the
    // chosen file of the current device in a tab, with its device origin.
    virtual void ShowFormOpenTomTom()
    {
        record("ShowFormOpenTomTom");
        ReportFeatureNotAvailable(QStringLiteral("Open from navigator"));
    }
};
