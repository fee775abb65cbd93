#include "LibraryServices.h"

#include "ui/FormLibrary.h"

#include "Dialogs.h"

LibraryServices::LibraryServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

LibraryServices::~LibraryServices() = default;

void LibraryServices::ShowFormLibrary()
{
    TFormLibrary window(state_, services_);
    CurrentDialogSeam()->execModal(&window, window.objectName());
}
