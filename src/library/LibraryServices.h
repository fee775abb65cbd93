#pragma once
// The route library as the main window reaches it (Services::Library). The
// main window registers it:
//     services.Library.replace(std::make_unique<LibraryServices>(state, services));
// The drop window and the device file picker keep the answers of the seam.

#include "ServicesLibrary.h"

struct FormVexaState;
class Services;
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

private:
    FormVexaState &state_;
    Services &services_;
    TFormLibrary *window_ = nullptr;
};
