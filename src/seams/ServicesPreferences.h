#pragma once
// What the main window asks of the Preferences, the language editor and the
// portable installation.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesPreferences : public ServiceCalls
{
public:
    ~ServicesPreferences() override;

    // The Preferences dialog, shown modally; it answers through the state.
    virtual void ShowFormOptions() { record("ShowFormOptions"); }
    // The one HTTP download (a class-level operation of the Preferences).
    virtual bool GetInetFile(const QString &address, const QString &localFile, bool checkFirst)
    {
        record("GetInetFile", address, localFile, checkFirst);
        return false;
    }
    // The language chosen in the open Preferences dialog's language list (its
    // shown name); empty when the dialog is not open.
    virtual QString ChosenLanguage()
    {
        record("ChosenLanguage");
        return {};
    }
    // Repairs the Google Earth file association.
    virtual void Button3Click(QObject *sender) { record("Button3Click", sender); }
    virtual void ShowFormBackup() { record("ShowFormBackup"); }
    virtual void ShowFormGoogleAPI() { record("ShowFormGoogleAPI"); }
    // The first-start map-provider window; stores Google/UseGMaps on close.
    virtual void ShowFormSelectMap() { record("ShowFormSelectMap"); }
    // The language-file editor window, shown without waiting.
    virtual void ShowFormLangEdit() { record("ShowFormLangEdit"); }
    // The portable installation, shown modally with its drive list (lines
    // "<mount point> (<label>)"); with lines, the first is selected.
    virtual void ShowFormInstall2USB(const QStringList &drives) { record("ShowFormInstall2USB", drives); }
    // Copies the settings into the target folder's "Vexa.ini".
    virtual void TransferAllVexaRegKeys(const QString &targetFolder)
    {
        record("TransferAllVexaRegKeys", targetFolder);
    }
};
