/*
 * Mails a tip text to the makers, by the user's mail program or the built-in sender. The checks
 * run from cheap to intrusive: an open document, a known address, and only then the route, which
 * may open a window. Each failing step returns false before anything is sent.
 */
#include "TipMail.h"

#include "Mail.h"
#include "MyMail.h"
#include "Tips.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "Language.h"

bool SendVexaTipInfo(FormVexaState &state, Services &services, const QString &text, bool newTip)
{
    if (!state.CurrentFormMaps)
        return false;
    const QString to = state.MailToMe.trimmed();
    if (to.isEmpty()) {
        // The server's configuration names no address: a mail to nobody
        // would only be lost.
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M_NoMakersAddress"),
                             QStringLiteral("The address of the Vexa makers is not known yet (the Vexa server "
                                            "did not give it), so your e-mail cannot be sent. Please try again "
                                            "later.")),
                     MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    const MailRoute route = ChooseMailRoute([&services] { services.Online->ShowFormMailSettings(); });
    if (route == MailRoute::None)
        return false;
    // Cleared only once a route is settled, so giving up on the choice leaves these shared fields
    // as they were.
    state.MailBestand1.clear();
    state.MailBestand2.clear();
    state.MailBestand3.clear();
    const QString subject = TipMailSubject(newTip);
    if (route == MailRoute::MailProgram) {
        if (!services.Online->SendEMail(nullptr, {QStringLiteral("to=") + to, QStringLiteral("subject=") + subject,
                                                  QStringLiteral("body=") + text})) {
            ReportMailProgramFailure();
            return false;
        }
        return true;
    }
    // The inner block destroys busy before ReportBuiltInResult runs, so the busy state does not
    // last into its report.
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
    // Only 1 counts as sent; ReportBuiltInResult gets the raw value.
    return sent == 1;
}
