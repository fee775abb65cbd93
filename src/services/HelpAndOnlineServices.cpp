#include "HelpAndOnlineServices.h"

#include "MailSenders.h"
#include "Messages.h"
#include "Printing.h"
#include "UpdateCheck.h"
#include "ui/FormAbout.h"
#include "ui/FormDownload.h"
#include "ui/FormMail.h"
#include "ui/FormSplashForm.h"
#include "ui/FormSupport.h"
#include "ui/FormUpdate.h"
#include "ui/FormVideoInstructions.h"

#include "Dialogs.h"
#include "InetFile.h"
#include "Services.h"

#include <QCoreApplication>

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

QString HelpAndOnlineServices::GetMyVersion(bool capitalised, bool complete)
{
    return ::GetMyVersion(capitalised, complete);
}

void HelpAndOnlineServices::CheckForUpdates(QObject *sender)
{
    const bool fromTimer = sender && sender->objectName() == QLatin1String("TimerCheckUpdate");
    ::CheckForUpdates(
        state_, services_, fromTimer,
        [this] {
            TFormUpdate dialog(state_, services_);
            CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
        },
        QCoreApplication::applicationFilePath());
}

bool HelpAndOnlineServices::IsUSBStickVexa(const QString &drivePath)
{
    return ::IsUSBStickVexa(drivePath);
}

void HelpAndOnlineServices::ShowFormDownload()
{
    // One window at a time: the old one gives the download back first.
    download_.reset();
    download_ = std::make_unique<TFormDownload>();
    download_->show();
}

void HelpAndOnlineServices::CloseFormDownload()
{
    download_.reset();
}

bool HelpAndOnlineServices::IsNewMessageAvailable()
{
    return ::IsNewMessageAvailable(state_);
}

void HelpAndOnlineServices::DisplayMessage()
{
    ::DisplayMessage(state_, services_);
}

void HelpAndOnlineServices::btnAdvertizeCaption()
{
    ::btnAdvertizeCaption(services_);
}

void HelpAndOnlineServices::ShowFormSupport()
{
    if (!support_)
        support_ = new TFormSupport(state_, services_);
    support_->show();
    support_->raise();
    support_->activateWindow();
}

void HelpAndOnlineServices::ShowFormVideoInstructions()
{
    TFormVideoInstructions dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
