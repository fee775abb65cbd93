#pragma once
// The senders every mail goes through: the user's mail program (a mail list
// of name=value entries, handed to xdg-email), the built-in sender (TMyMail,
// over SMTP on a worker thread while the busy window shows) and a "mailto:"
// link for texts. SendEMail and SendMyMail both choose the route first, so a
// mail leaves by the route the user chose, whichever the caller named.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
struct PasswordUse;
}
struct FormVexaState;
struct TMyMail;
class Services;

// The mail list (to, subject, body, attachment0…) by the chosen route; true
// when the mail program took it or the built-in sender delivered it.
bool SendMailList(FormVexaState &state, Services &services, const QStringList &nameValues);

// The mail by the chosen route; 1 when it went out (or the mail program
// took it), else 0.
int SendMailRecord(FormVexaState &state, Services &services, const TMyMail &mail);

// The built-in sender alone. A mail to the makers (Recipients equal to
// MailToMe, letter case included) first asks the sender's own address for
// a copy (Cancel: false, nothing sent). The account's password comes from
// the password store, asked once when none is kept; a refused login forgets
// it. A second send while one runs is refused (false). Why a mail did not
// leave (no server or sender address set among them) is kept for the caller
// (KeepMailFailure), which tells it once with its own message; the sender
// shows no box of its own.
bool SendBuiltIn(FormVexaState &state, Services &services, const TMyMail &mail);

// The e-mail preferences window, shown modally.
void ShowMailSettings();

// Opens a "mailto:" link in the user's mail program.
void SendThisMail(Services &services, const QString &address, const QString &subject, const QString &content);

// Mails a route file to the address the Garmin phone app reads
// (Email/TO_Address); false without an open document or the file.
bool CopyFile2GarminDrive(FormVexaState &state, Services &services, const QString &file);

// The built-in sender's password is kept in the password store of this use,
// under the key of the account's user name and host.
const platform::PasswordUse &MailPasswordUse();
QString MailPasswordKey(const QString &user, const QString &host);
