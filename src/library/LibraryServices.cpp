#include "LibraryServices.h"

#include "ui/FormLibrary.h"

#include "Dialogs.h"

#include <QScopeGuard>

LibraryServices::LibraryServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

LibraryServices::~LibraryServices() = default;

void LibraryServices::ShowFormLibrary()
{
    TFormLibrary window(state_, services_);
    window_ = &window;
    const auto gone = qScopeGuard([this] { window_ = nullptr; });
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void LibraryServices::LibraryDeviceChange()
{
    if (window_)
        window_->DeviceChange();
}
