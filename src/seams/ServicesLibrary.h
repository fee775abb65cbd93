#pragma once
// What the main window asks of the route library and the drop window.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesLibrary : public ServiceCalls
{
public:
    ~ServicesLibrary() override;

    // The route library window, shown modally.
    virtual void ShowFormLibrary()
    {
        record("ShowFormLibrary");
        ReportFeatureNotAvailable(QStringLiteral("Library"));
    }
    // A navigator arrived or went while the library window is open: it
    // finds the device family again and lists the device's files anew.
    virtual void LibraryDeviceChange() { record("LibraryDeviceChange"); }
    // Whether the drop window exists: the drop-window toggle asks before it
    // changes anything. The do-nothing implementation says it is not
    // available and answers false.
    virtual bool DragDropWindowAvailable()
    {
        record("DragDropWindowAvailable");
        return ReportFeatureNotAvailable(QStringLiteral("Drag and drop window"));
    }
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
