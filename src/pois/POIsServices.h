#pragma once
// The POI sets, warnings and sounds as the main window and the other
// subsystems reach them (Services::POIs). The main window registers it:
//     services.POIs.replace(std::make_unique<POIsServices>(state, services));
// Windows and commands that are not built yet keep the answers of the seam.

#include "ServicesPOIs.h"

struct FormVexaState;
class Services;
class TFormInstallPOI;

class POIsServices : public ServicesPOIs
{
public:
    POIsServices(FormVexaState &state, Services &services);
    ~POIsServices() override;

    // The publish window for the current POI document (ui/FormXML.h).
    void ShowFormXML() override;
    // The POI set chooser (ui/FormInstallPOI.h), shown modally; raised when
    // it is open already.
    void ShowFormInstallPOI(const QString &target) override;
    bool FormInstallPOIShown() override { return installWindow_ != nullptr; }
    // The navigator-not-found choice (ui/FormSavePOIsTo.h); its answer is
    // also left in the main window's LabelCopyPOI.
    int ShowFormSavePOIsTo(QString &folder) override;
    // TomTom HOME (TomTomHome.h).
    QString GetHOMEDownLoadLocatie() override;
    bool RunTTHOME(const QString &argument) override;

private:
    FormVexaState &state_;
    Services &services_;
    TFormInstallPOI *installWindow_ = nullptr;
};
