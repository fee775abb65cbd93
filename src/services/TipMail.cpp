#include "TipMail.h"

#include "Mail.h"
#include "MyMail.h"
#include "Tips.h"

#include "BusyScope.h"
#include "Dialogs.h"
#include "FormVexaState.h"
#include "Language.h"
#include "Services.h"

void SendVexaTipInfo(FormVexaState &state, Services &services, const QString &text, bool newTip)
{
    if (!state.CurrentFormMaps)
        return;
    const MailRoute route = ChooseMailRoute([&services] { services.Online->ShowFormMailSettings(); });
    if (route == MailRoute::None)
        return;
    state.MailBestand1.clear();
    state.MailBestand2.clear();
    state.MailBestand3.clear();
    const QString subject = TipMailSubject(newTip);
    if (route == MailRoute::MailProgram) {
        services.Online->SendThisMail(state.MailToMe, subject, text);
        return;
    }
    int sent = 0;
    {
        BusyScope busy(*services.MainWindow);
        TMyMail mail;
        mail.Recipients = state.MailToMe;
        mail.Subject = subject;
        mail.Body = text;
        sent = services.Online->SendMyMail(mail);
    }
    if (sent == 1) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M61"), QStringLiteral("Your e-mail has been sent!")),
                     MsgBox::Ok | MsgBox::IconInformation);
        return;
    }
    const int answer = myMessageBox(
        GetText(QStringLiteral("Questions"), QStringLiteral("Q35"),
                QStringLiteral("Your e-mail has not been sent! Do you want to check your e-mail settings?")),
        MsgBox::YesNo | MsgBox::IconQuestion);
    if (answer == MsgBox::IdYes)
        services.Online->ShowFormMailSettings();
}
