#pragma once
// The Preferences as the main window and the other subsystems reach them
// (Services::Preferences). The main window registers it:
//     services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
// Windows of the Preferences that are not built yet keep the seam's answers;
// the parts the dialog's pages take from them are in OptionsPages.h.

#include "ServicesPreferences.h"

#include <memory>

struct FormVexaState;
class Services;
class OptionsPages;
class TFormOptions;

class PreferencesServices : public ServicesPreferences
{
public:
    PreferencesServices(FormVexaState &state, Services &services);
    ~PreferencesServices() override;

    // The Preferences dialog (ui/FormOptions.h), shown modally in the mode
    // the state's VexaFileOpts asks for.
    void ShowFormOptions() override;
    QString ChosenLanguage() override;
    // TFormOptions::GetInetFile.
    bool GetInetFile(const QString &address, const QString &localFile, bool checkFirst) override;
    void Button3Click(QObject *sender) override;
    void ShowFormBackup() override;
    // Until the map-provider window is built: OpenStreetMap while no Google
    // Maps key is stored, else Google Maps.
    void ShowFormSelectMap() override;

    // The parts of the dialog's pages that come with other windows.
    OptionsPages &Pages() { return *pages_; }
    void SetPages(std::unique_ptr<OptionsPages> pages);
    // The open dialog; nullptr when none.
    TFormOptions *OpenDialog() const { return dialog_; }

private:
    FormVexaState &state_;
    Services &services_;
    std::unique_ptr<OptionsPages> pages_;
    TFormOptions *dialog_ = nullptr;
};
