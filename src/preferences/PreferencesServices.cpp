/*
 * Opens the windows of the Preferences and passes requests on to the pages, the storage provider
 * and the settings. The modal windows are built on the stack and run through the dialog seam; the
 * language editor alone lives on the heap and stays open after its call returns. While the options
 * dialog is open, dialog_ points to it, and the backup and map-key windows are handed that
 * pointer.
 */
#include "PreferencesServices.h"

#include "OptionsPages.h"
#include "PortableInstall.h"
#include "ui/FormInstall2USB.h"
#include "ui/FormLangEdit.h"
#include "ui/FormOptions.h"
#include "ui/MapDialogs.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "OsWrappers.h"
#include "Settings.h"

#include <QComboBox>
#include <QRadioButton>

PreferencesServices::PreferencesServices(FormVexaState &state, Services &services)
    : state_(state), services_(services), pages_(std::make_unique<OptionsPages>()),
      storage_(std::make_unique<StorageProvider>())
{
}

// langEdit_ is a QPointer: an editor that deleted itself on closing reads as null here, and the
// delete does nothing.
PreferencesServices::~PreferencesServices()
{
    // The editor works on this service's state: it goes with it.
    delete langEdit_.data();
}

// A null argument keeps the present pages, so pages_ can be dereferenced at any time after
// construction.
void PreferencesServices::SetPages(std::unique_ptr<OptionsPages> pages)
{
    if (pages)
        pages_ = std::move(pages);
}

void PreferencesServices::ShowFormOptions()
{
    // A second request can arrive while the modal loop runs. It only raises the open dialog; a
    // nested one would overwrite dialog_ and clear it too early.
    if (dialog_) {
        dialog_->raise();
        return;
    }
    TFormOptions dialog(state_, services_, *pages_);
    dialog_ = &dialog;
    // Resets dialog_ on every way out, exceptions included. Declared after the dialog, it is
    // destroyed first, so the pointer is null before the dialog is gone.
    struct Closed
    {
        TFormOptions *&dialog;
        ~Closed() { dialog = nullptr; }
    } closed{dialog_};
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

QString PreferencesServices::ChosenLanguage()
{
    return dialog_ ? dialog_->ComboBox1->currentText() : QString();
}

bool PreferencesServices::GetInetFile(const QString &address, const QString &localFile, bool checkFirst)
{
    return TFormOptions::GetInetFile(address, localFile, checkFirst);
}

void PreferencesServices::Button3Click(QObject *)
{
    pages_->RepairGoogleEarth(services_);
}

void PreferencesServices::ShowFormBackup()
{
    TFormBackup dialog(state_, services_, dialog_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void PreferencesServices::ShowFormGoogleAPI()
{
    TFormGoogleAPI dialog(state_, services_, dialog_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void PreferencesServices::ShowFormSelectMap()
{
    ServicesPreferences::ShowFormSelectMap();
    TFormSelectMap dialog;
    const bool keyStored = !GetMyProfileString(QStringLiteral("Google"), QStringLiteral("APIKey"), QString()).isEmpty();
    (keyStored ? dialog.RadioButton2 : dialog.RadioButton1)->setChecked(true);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void PreferencesServices::SetPortableInstallation(const QString &program, const QString &sharedFolder,
                                                  std::unique_ptr<StorageProvider> storage)
{
    program_ = program;
    sharedFolder_ = sharedFolder;
    // Null becomes the default provider, as ShowFormInstall2USB dereferences storage_ without a
    // test.
    storage_ = storage ? std::move(storage) : std::make_unique<StorageProvider>();
}

void PreferencesServices::ShowFormInstall2USB(const QStringList &drives)
{
    const QString program = program_.isEmpty() ? ExeName() : program_;
    if (IsSystemInstalled(program)) {
        myMessageBox(GetText(QStringLiteral("FormInstall2USB"), QStringLiteral("SystemProgram"),
                             QStringLiteral("This Vexa was installed by the system's package tool and cannot be "
                                            "copied to a removable drive.")),
                     MsgBox::Ok | MsgBox::IconInformation);
        return;
    }
    TFormInstall2USB dialog(services_, *storage_, {program, sharedFolder_, PadDocCaption}, drives);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

// Accepts the folder with or without its closing slash: "/media/stick" and "/media/stick/" both
// give "/media/stick/Vexa.ini". The leading "::" picks the global function; without it the name
// would mean this method.
void PreferencesServices::TransferAllVexaRegKeys(const QString &targetFolder)
{
    QString folder = targetFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    ::TransferAllVexaRegKeys(folder + QStringLiteral("Vexa.ini"));
}

void PreferencesServices::ShowFormLangEdit()
{
    // Closing deletes the editor and empties the QPointer, so the next call makes a new one; an
    // open editor is only brought to the front.
    if (!langEdit_) {
        langEdit_ = new TFormLangEdit(state_, services_);
        langEdit_->setAttribute(Qt::WA_DeleteOnClose);
    }
    langEdit_->show();
    langEdit_->raise();
    langEdit_->activateWindow();
}

TFormLangEdit *PreferencesServices::LangEditor() const
{
    return langEdit_.data();
}
