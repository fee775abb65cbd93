#pragma once
// The pieces every mail route shares: which route a mail leaves by, the
// address test of the mail windows, the "mailto:" link and the hand-over to
// the user's mail program.
//
// Email/Program chooses the route: 0 (never chosen) asks in the e-mail
// preferences window first, 1 is the user's mail program, any other value
// the built-in sender.

#include <QString>
#include <QStringList>

#include <functional>

// The settings sections of the mail routes.
inline const QString kEmailSection = QStringLiteral("Email");
inline const QString kMainSection = QStringLiteral("Main");

enum class MailRoute { None, MailProgram, BuiltIn };

// The route by Email/Program (missing counts as 0); when none is chosen yet,
// askRoute runs (the preferences window) and the setting is read again.
MailRoute ChooseMailRoute(const std::function<void()> &askRoute);

// Tells how the built-in sender did: M61 when it sent the mail (result 1),
// else Q35 with the reason of the failure below it (when one is kept),
// whose Yes runs showSettings (the e-mail preferences window).
void ReportBuiltInResult(int result, const std::function<void()> &showSettings);

// Why the last mail of the built-in sender was not sent, in plain words for
// the user (empty: it was sent, or the user was told already, or cancelled).
// The sender keeps it and ReportBuiltInResult shows it once.
QString LastMailFailure();
void KeepMailFailure(const QString &reason);

// Tells the user that the mail program did not take the mail (xdg-email
// missing or failing), so nothing was sent.
void ReportMailProgramFailure();

// The text of a mail that carries a file (Strings S13 a route, S13_ a POI
// file, S14 a Google Earth file; the body of the Garmin app's route): the
// language text of key, whose "%1", "%2", … stand for values in turn (the
// website, Google Earth's download page), or the English default when the
// language file lacks it. A language text that is only the default's text
// before its first place holder (an English file of earlier versions held
// such cut texts, and languages made from it) gives the whole default; one
// without place holders is a translator's whole text and is taken as it is.
QString FileMailText(const QString &key, const QString &englishDefault, const QStringList &values);
// The text of S13 (a route file) with the website.
QString RouteFileMailText(const QString &site);

// The address test of the Cc window and the phone address: the trimmed text
// has its first "@" at position 2 or later, a "." after it, and at least two
// characters after the first such ".".
bool PassesAddressTest(const QString &text);

// One e-mail address as a user types it for a copy (trimmed): a single "@"
// with a name before it (no blanks, quotes, brackets or separators) and a
// domain of two or more dot-separated labels of letters, digits and inner
// hyphens after it, the last one at least two characters long. Two
// addresses run together ("a@b.coma@b.com") are none.
bool IsMailAddress(const QString &text);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, subject and
// body (and any character of the address but "@" and ",") percent-encoded
// as UTF-8 (RFC 6068), so "&", "#", "?" or "%" in them
// cannot cut the link short or add fields.
QString MailToLink(const QString &address, const QString &subject, const QString &body);

// The value of name in a list of name=value entries; empty when missing.
QString MailListValue(const QStringList &nameValues, const QString &name);

// The attachments of a mail list: attachment0, attachment1, … up to the
// first entry that is missing or empty.
QStringList MailListAttachments(const QStringList &nameValues);

// xdg-email's arguments for a mail list (to, subject, body, attachmentN):
// the whole "to" text is one recipient argument. Empty when "to" could be
// read as an option.
QStringList MailProgramArguments(const QStringList &nameValues);

// Hands the mail list to the user's mail program through xdg-email, waiting
// at most Email/ProgramSeconds (30) for it. True when xdg-email took it (the
// mail is shown to the user, not sent); false when it is missing, fails or
// does not end in time.
bool SendWithMailProgram(const QStringList &nameValues);
