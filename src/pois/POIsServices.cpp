#include "POIsServices.h"

#include "ui/FormXML.h"

#include "Dialogs.h"

POIsServices::POIsServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

POIsServices::~POIsServices() = default;

void POIsServices::ShowFormXML()
{
    TFormXML dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
