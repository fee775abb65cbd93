/*
 * Runs the library window and the navigator's file picker as modal dialogs that live on the stack,
 * and keeps one drop window on the heap to show, hide or close on request. The windows are built
 * on the state and services held here by reference, so both must outlive this object.
 */
#include "LibraryServices.h"

#include "ui/FormDragDrop.h"
#include "ui/FormLibrary.h"
#include "ui/FormOpenTomTom.h"

#include "Dialogs.h"
#include "MainWindowView.h"

#include <QCoreApplication>
#include <QScopeGuard>

LibraryServices::LibraryServices(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

LibraryServices::~LibraryServices()
{
    // A window outlives no application.
    if (QCoreApplication::instance())
        delete dragDrop_.data();
}

void LibraryServices::ShowFormLibrary()
{
    TFormLibrary window(state_, services_);
    window_ = &window;
    // Resets the pointer on each way out, so a later device change finds nullptr and not a window
    // that is gone.
    const auto gone = qScopeGuard([this] { window_ = nullptr; });
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void LibraryServices::LibraryDeviceChange()
{
    if (window_)
        window_->DeviceChange();
}

void LibraryServices::ShowFormDragDrop()
{
    const MainWindowView *main = RegisteredMainWindowView();
    if (main && !main->isMinimized())
        return;
    // The QPointer turns null when the window is deleted, and then a new one is made here.
    if (!dragDrop_)
        dragDrop_ = new TFormDragDrop(state_, services_);
    dragDrop_->show();
}

TFormDragDrop *LibraryServices::dragDropWindow() const
{
    return dragDrop_;
}

void LibraryServices::HideFormDragDrop()
{
    if (dragDrop_)
        dragDrop_->hide();
}

void LibraryServices::CloseFormDragDrop()
{
    if (dragDrop_)
        dragDrop_->close();
}

void LibraryServices::ShowFormOpenTomTom()
{
    TFormOpenTomTom window(state_, services_);
    CurrentDialogSeam()->execModal(&window, window.objectName());
}
