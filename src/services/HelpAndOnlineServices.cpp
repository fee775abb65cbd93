#include "HelpAndOnlineServices.h"

#include "MailSenders.h"
#include "Printing.h"
#include "ui/FormAbout.h"
#include "ui/FormMail.h"
#include "ui/FormSplashForm.h"

#include "Dialogs.h"
#include "InetFile.h"
#include "Services.h"

HelpAndOnlineServices::HelpAndOnlineServices(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

HelpAndOnlineServices::~HelpAndOnlineServices() = default;

void HelpAndOnlineServices::ShowFormMail()
{
    TFormMail dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void HelpAndOnlineServices::ShowFormMailSettings()
{
    ShowMailSettings();
}

bool HelpAndOnlineServices::SendEMail(QWidget *, const QStringList &nameValues)
{
    return SendMailList(state_, services_, nameValues);
}

int HelpAndOnlineServices::SendMyMail(const TMyMail &mail)
{
    return SendMailRecord(state_, services_, mail);
}

void HelpAndOnlineServices::SendThisMail(const QString &address, const QString &subject, const QString &content)
{
    ::SendThisMail(services_, address, subject, content);
}

bool HelpAndOnlineServices::CopyFile2GarminDrive(const QString &file)
{
    return ::CopyFile2GarminDrive(state_, services_, file);
}

bool HelpAndOnlineServices::GetMyInetFile(const QString &address, const QString &localFile)
{
    return ::GetMyInetFile(address, localFile);
}

void HelpAndOnlineServices::PrintAndSaveDoc(int kind)
{
    ::PrintAndSaveDoc(state_, services_, kind);
}

bool HelpAndOnlineServices::PrintWindowAvailable(PrintCommand)
{
    return true;
}

void HelpAndOnlineServices::ShowFormPrintRoute(bool printBook, bool printMap)
{
    ::ShowFormPrintRoute(state_, services_, printBook, printMap);
}

void HelpAndOnlineServices::ShowFormAbout()
{
    bool openEditor = false;
    {
        TFormAbout dialog(state_, services_);
        CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
        openEditor = dialog.OpenEditorAsked();
    }
    if (openEditor)
        services_.Preferences->ShowFormLangEdit();
}

void HelpAndOnlineServices::ShowFormSplashForm()
{
    if (!splash_)
        splash_ = std::make_unique<TFormSplashForm>(state_, services_);
    splash_->show();
    splash_->activateWindow();
    splash_->repaint();
}

void HelpAndOnlineServices::FormSplashFormProgress(int step)
{
    if (splash_)
        splash_->Progress(step);
}

void HelpAndOnlineServices::FreeFormSplashForm()
{
    splash_.reset();
}
