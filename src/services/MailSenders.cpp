/*
 * Sends mails by the route the user chose: through the mail program or through the built-in SMTP
 * sender. The entry points ask ChooseMailRoute, convert between a name=value list and a TMyMail
 * record as the route needs, and pass built-in mails to SendBuiltIn; SendThisMail differs and
 * opens a mail link. SendBuiltIn checks the account, asks the user for what it lacks and runs the
 * exchange on a worker thread while an event loop keeps the windows alive. The flag sending admits
 * one exchange at a time, and KeepMailFailure holds the reason of a failure for the caller to
 * show.
 */
#include "MailSenders.h"

#include "Mail.h"
#include "SmtpSender.h"
#include "ui/FormEmailSender.h"
#include "ui/FormMailSettings.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "MyMail.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "PasswordStore.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// True while the built-in sender waits for its worker.
bool sending = false;


// The copy address proposed in the Cc window.
QString ProposedCopyAddress(Services &services)
{
    // An address used before wins. Without one, mode 1 prefers Email/TO_Address and the other
    // modes Main/TomTomAccount; each falls back on the other, so the proposal is empty only when
    // both are.
    QString proposal = GetMyProfileString(kMainSection, QStringLiteral("SendCcMailTo"), QString());
    if (!proposal.isEmpty())
        return proposal;
    const QString device = GetMyProfileString(kEmailSection, QStringLiteral("TO_Address"), QString());
    const QString account = GetMyProfileString(kMainSection, QStringLiteral("TomTomAccount"), QString());
    if (services.Navigator->CurrentGarminMode() == 1)
        return device.isEmpty() ? account : device;
    return account.isEmpty() ? device : account;
}

QStringList MailListOf(const TMyMail &mail)
{
    QStringList list{QStringLiteral("to=") + mail.Recipients, QStringLiteral("subject=") + mail.Subject,
                     QStringLiteral("body=") + mail.Body};
    // n counts the files written, not those visited, because MailListAttachments stops at the
    // first missing number: "a", "" and "b" become attachment0=a and attachment1=b.
    int n = 0;
    for (const QString &file : mail.AddFile) {
        if (!file.isEmpty())
            list << QStringLiteral("attachment%1=").arg(n++) + file;
    }
    return list;
}

// Runs the exchange on a worker thread; the user interface keeps running
// meanwhile. The Cancel of a command that waits and a termination signal end
// the exchange at once.
SmtpOutcome SendOnWorker(const SmtpAccount &account, const TMyMail &mail, const QString &cc)
{
    // The worker uses outcome and stop by reference, so both must outlive it; account, mail and cc
    // are copied into its function.
    SmtpOutcome outcome;
    std::atomic<bool> stop{false};
    std::unique_ptr<QThread> worker(QThread::create(
        [&outcome, &stop, account, mail, cc] { outcome = SendSmtp(account, mail, cc, &stop); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    const WaitInterruption interruption;
    QTimer watch;
    watch.setInterval(50);
    // An interruption only raises the flag, looked at every 50 ms. The loop itself ends when the
    // worker has finished, so outcome is not read half-written. The flag is atomic because this
    // thread writes it while the other may read it.
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (interruption.Interrupted())
            stop = true;
    });
    watch.start();
    worker->start();
    // A worker that is done already needs no loop. If it finishes between this test and exec(),
    // the quit is not lost: it comes from another thread, so it waits in this thread's event queue
    // and exec() delivers it.
    if (!worker->isFinished())
        loop.exec();
    // The thread must have ended before outcome is returned and the QThread object is destroyed.
    worker->wait();
    return outcome;
}

} // namespace

const platform::PasswordUse &MailPasswordUse()
{
    // Static, so the returned reference stays valid and each call gives the same record.
    static const platform::PasswordUse use{QStringLiteral("org.vexa.MailSender"), QStringLiteral("account"),
                                           QStringLiteral("Vexa mail sender"), QStringLiteral("mail-sender")};
    return use;
}

void ShowMailSettings()
{
    // No answer is returned: ChooseMailRoute gets this function as askRoute and reads the setting
    // again afterwards.
    TFormMailSettings window;
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

QString MailPasswordKey(const QString &user, const QString &host)
{
    // The host is part of the key, so a password stored for one server is not loaded for another
    // after the account is changed.
    return user + u'|' + host;
}

bool SendBuiltIn(FormVexaState &state, Services &services, const TMyMail &mail)
{
    // Clearing first gives a false return without a reason its meaning: the user left the question
    // for the copy address or the password.
    KeepMailFailure(QString());
    // The event loop in SendOnWorker keeps commands working, so another mail can be requested
    // while one is under way.
    if (sending) {
        qWarning("A mail is being sent already; this one is not sent");
        KeepMailFailure(GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyBusy"),
                                QStringLiteral("Another e-mail is being sent. Send this one when it is done.")));
        return false;
    }
    SmtpAccount account = ReadSmtpAccount();
    // An account that cannot send is the reason of this one failure: the
    // caller tells it once, below its own message (Q35 offers the window).
    if (const QString missing = MissingAccountField(account); !missing.isEmpty()) {
        qWarning("The mail was not sent: no mail server or sender address is set");
        KeepMailFailure(missing);
        return false;
    }
    // The server's certificate is read here, on the main thread and without
    // waiting: the exchange takes it from memory and opens no file itself.
    if (const QString refused = ReadCaFile(account.caFile, &account.caCertificates); !refused.isEmpty()) {
        qWarning("The mail was not sent: the certificate file of the e-mail preferences was refused");
        KeepMailFailure(refused);
        return false;
    }

    QString cc;
    // A mail addressed to state.MailToMe needs a copy address. The previous one is cleared before
    // the window opens, an empty answer ends the sending, and a given one is stored for
    // ProposedCopyAddress to offer next time.
    if (mail.Recipients == state.MailToMe) {
        state.SendCCMailTo.clear();
        TFormEmailSender window(ProposedCopyAddress(services));
        CurrentDialogSeam()->execModal(&window, window.objectName());
        state.SendCCMailTo = window.address();
        if (state.SendCCMailTo.isEmpty())
            return false;
        cc = state.SendCCMailTo;
        WriteMyProfileString(kMainSection, QStringLiteral("SendCcMailTo"), cc);
    }

    platform::PasswordStore &store = platform::PasswordStoreFor(MailPasswordUse(), RemovableDevice == 1);
    const QString key = MailPasswordKey(account.user, account.host);
    // Tells a password entered just now from a stored one; the two are treated differently after
    // the exchange.
    bool typed = false;
    // An account without a user name goes to the exchange without a password being loaded or asked
    // for.
    if (!account.user.isEmpty()) {
        account.password = store.load(key);
        if (account.password.isEmpty()) {
            const QString prompt = GetText(QStringLiteral("Strings"), QStringLiteral("S_MailPassword"),
                                           QStringLiteral("Password of the mail account ")) +
                                   account.user + u':';
            if (!CurrentDialogSeam()->inputSecret(QStringLiteral("Email"), prompt, &account.password) ||
                account.password.isEmpty())
                return false;
            typed = true;
        }
    }

    // Set after the last question, so the returns above need no reset. From here on the guard
    // below clears the flag and the busy message on every way out.
    sending = true;
    services.MainWindow->ShowBusyMsg(true);
    const auto done = qScopeGuard([&services] {
        services.MainWindow->ShowBusyMsg(false);
        sending = false;
    });
    const SmtpOutcome outcome = SendOnWorker(account, mail, cc);
    // A refused login empties a stored password, while a refused typed one was never stored. A
    // typed password is saved after any other result, not just after a sent mail.
    if (outcome.result == SmtpOutcome::LoginDenied) {
        if (!typed)
            store.save(key, QString()); // the next mail asks again
    } else if (typed) {
        store.save(key, account.password);
    }
    if (outcome.result != SmtpOutcome::Sent) {
        qWarning("The mail was not sent: %s", qPrintable(outcome.error));
        KeepMailFailure(SmtpFailureReason(outcome, account));
        return false;
    }
    return true;
}

bool SendMailList(FormVexaState &state, Services &services, const QStringList &nameValues)
{
    switch (ChooseMailRoute(ShowMailSettings)) {
    case MailRoute::None:
        return false;
    case MailRoute::MailProgram:
        // True means here that the mail program took the mail; on the built-in route it means that
        // the mail was sent.
        return SendWithMailProgram(nameValues);
    case MailRoute::BuiltIn:
        break;
    }
    TMyMail mail;
    mail.Recipients = MailListValue(nameValues, QStringLiteral("to"));
    mail.Subject = MailListValue(nameValues, QStringLiteral("subject"));
    mail.Body = MailListValue(nameValues, QStringLiteral("body"));
    mail.AddFile = MailListAttachments(nameValues);
    return SendBuiltIn(state, services, mail);
}

int SendMailRecord(FormVexaState &state, Services &services, const TMyMail &mail)
{
    // Done before the route is chosen, because the first two routes do not reach SendBuiltIn and
    // would leave an earlier mail's reason standing.
    KeepMailFailure(QString());
    switch (ChooseMailRoute(ShowMailSettings)) {
    case MailRoute::None:
        return 0;
    case MailRoute::MailProgram:
        return SendWithMailProgram(MailListOf(mail)) ? 1 : 0;
    case MailRoute::BuiltIn:
        break;
    }
    return SendBuiltIn(state, services, mail) ? 1 : 0;
}

void SendThisMail(Services &services, const QString &address, const QString &subject, const QString &content)
{
    // ChooseMailRoute is not asked here; the main window gets the finished link, and only its
    // refusal is reported.
    if (!services.MainWindow->OpenMailLink(MailToLink(address, subject, content)))
        ReportMailProgramFailure();
}

// Mails the file to the address in Email/TO_Address; nothing is copied to a drive here. True means
// that the chosen route took or sent the mail.
bool CopyFile2GarminDrive(FormVexaState &state, Services &services, const QString &file)
{
    if (!state.CurrentFormMaps || !QFileInfo(file).isFile())
        return false;
    // The route is settled before the state is touched, so leaving without one keeps the earlier
    // MailBestand values.
    const MailRoute route = ChooseMailRoute(ShowMailSettings);
    if (route == MailRoute::None)
        return false;
    state.MailBestand1 = file;
    state.MailBestand2.clear();
    state.MailBestand3.clear();
    const QString to = GetMyProfileString(kEmailSection, QStringLiteral("TO_Address"), QString());
    // The device word is "Garmin" in Garmin mode.
    const bool garmin = services.Navigator->CurrentGarminMode() == 1;
    // Applied to finished texts: the website is already filled into the body when Text2Garmin gets
    // it.
    const auto worded = [garmin](const QString &text) { return garmin ? Text2Garmin(text, true) : text; };
    const QString body = worded(RouteFileMailText(state.WebsitePagina.Caption));
    const QString subject = worded(GetText(QStringLiteral("Strings"), QStringLiteral("S15"), QStringLiteral("TomTom Route")));
    if (route == MailRoute::MailProgram) {
        return SendWithMailProgram({QStringLiteral("to=") + to, QStringLiteral("subject=") + subject,
                                    QStringLiteral("body=") + body, QStringLiteral("attachment0=") + file});
    }
    // Lives until the return, so it spans the whole built-in sending with its questions; the mail
    // program route has returned before it.
    BusyScope hourglass(*services.MainWindow);
    TMyMail mail;
    mail.Recipients = to;
    mail.Subject = subject;
    mail.Body = body;
    mail.AddFile = {file};
    return SendBuiltIn(state, services, mail);
}
