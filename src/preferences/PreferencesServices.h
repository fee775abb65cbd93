#pragma once
// The Preferences as the main window and the other subsystems reach them
// (Services::Preferences). The main window registers it:
//     services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
// Windows of the Preferences that are not built yet keep the seam's answers;
// the parts the dialog's pages take from them are in OptionsPages.h.

#include "PortableInstall.h"
#include "ServicesPreferences.h"

#include <QPointer>

#include <memory>

struct FormVexaState;
class Services;
class OptionsPages;
class TFormOptions;
class TFormLangEdit;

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
    // The automatic-backup window (ui/MapDialogs.h).
    void ShowFormBackup() override;
    // The map-key window, from the menu or the start-up's key request.
    void ShowFormGoogleAPI() override;
    // The first start's map-provider window: Google Maps preselected when a
    // key is stored, else OpenStreetMap.
    void ShowFormSelectMap() override;
    // The portable installation's window (ui/FormInstall2USB.h); a program
    // the system installed (below /usr) is told it cannot be copied.
    void ShowFormInstall2USB(const QStringList &drives) override;
    // The settings into targetFolder + "Vexa.ini" (PortableInstall.h).
    void TransferAllVexaRegKeys(const QString &targetFolder) override;
    // What the portable installation copies besides the data folder: the
    // program (the running one when empty) and its shared files; and the
    // volumes' free space (the machine's when null). The main window sets
    // the running program's, tests their own.
    void SetPortableInstallation(const QString &program, const QString &sharedFolder,
                                 std::unique_ptr<StorageProvider> storage = nullptr);

    // The language-file editor (ui/FormLangEdit.h): made once, shown without
    // waiting; it ends the program when it closes.
    void ShowFormLangEdit() override;
    TFormLangEdit *LangEditor() const;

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
    QString program_, sharedFolder_;
    std::unique_ptr<StorageProvider> storage_;
    QPointer<TFormLangEdit> langEdit_;
};
