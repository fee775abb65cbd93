#include "TipMail.h"

#include "Mail.h"
#include "MyMail.h"
#include "Tips.h"

#include "BusyScope.h"
#include "FormVexaState.h"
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
    ReportBuiltInResult(sent, [&services] { services.Online->ShowFormMailSettings(); });
}
