#pragma once
// The POI sets, warnings and sounds as the main window and the other
// subsystems reach them (Services::POIs). The main window registers it:
//     services.POIs.replace(std::make_unique<POIsServices>(state, services));
// Windows and commands that are not built yet keep the answers of the seam.

#include "ServicesPOIs.h"

struct FormVexaState;
class Services;

class POIsServices : public ServicesPOIs
{
public:
    POIsServices(FormVexaState &state, Services &services);
    ~POIsServices() override;

    // The publish window for the current POI document (ui/FormXML.h).
    void ShowFormXML() override;

private:
    FormVexaState &state_;
    Services &services_;
};
