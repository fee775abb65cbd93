#pragma once
// The route library as the main window reaches it (Services::Library): the
// library window, the navigator's file picker and the drop window. The main
// window registers it:
//     services.Library.replace(std::make_unique<LibraryServices>(state, services));

#include "ServicesLibrary.h"

#include <QPointer>

struct FormVexaState;
class Services;
class TFormDragDrop;
class TFormLibrary;

class LibraryServices : public ServicesLibrary
{
public:
    LibraryServices(FormVexaState &state, Services &services);
    ~LibraryServices() override;

    // The library window (ui/FormLibrary.h), shown modally.
    void ShowFormLibrary() override;
    // Lists the device's files anew in the open window.
    void LibraryDeviceChange() override;

    // The drop window (ui/FormDragDrop.h) is there to be switched on.
    bool DragDropWindowAvailable() override { return true; }
    // Creates the drop window when missing and shows it, while the main
    // window is minimised (a pressed button alone does not show it).
    void ShowFormDragDrop() override;
    void HideFormDragDrop() override;
    void CloseFormDragDrop() override;
    // The drop window while it exists; nullptr otherwise.
    TFormDragDrop *dragDropWindow() const;

    // The navigator's file picker (ui/FormOpenTomTom.h), shown modally.
    void ShowFormOpenTomTom() override;

private:
    FormVexaState &state_;
    Services &services_;
    TFormLibrary *window_ = nullptr;
    QPointer<TFormDragDrop> dragDrop_;
};
