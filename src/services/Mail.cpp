/*
 * Decides by which route a mail leaves and prepares what the routes need. ChooseMailRoute reads
 * the setting; for the mail program, SendWithMailProgram turns a name=value list into xdg-email
 * arguments and judges the result by how the process ends. Other functions fill mail texts, test
 * typed addresses and build links. The one piece of shared state is the reason of the built-in
 * sender's last failure: KeepMailFailure stores it, and ReportBuiltInResult takes and clears it
 * when it tells the outcome.
 */
#include "Mail.h"

#include "Dialogs.h"
#include "Language.h"
#include "Settings.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The reason of the built-in sender's last failure, until it is shown.
QString lastFailure;

int MailProgramSetting()
{
    return GetMyProfileInt(kEmailSection, QStringLiteral("Program"), 0);
}

QString PercentEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

MailRoute ChooseMailRoute(const std::function<void()> &askRoute)
{
    int program = MailProgramSetting();
    if (program == 0) {
        if (askRoute)
            askRoute();
        // The setting is read again because askRoute returns no answer. A window closed without a
        // choice leaves it at 0, which gives None.
        program = MailProgramSetting();
    }
    if (program == 0)
        return MailRoute::None;
    return program == 1 ? MailRoute::MailProgram : MailRoute::BuiltIn;
}

QString FileMailText(const QString &key, const QString &englishDefault, const QStringList &values)
{
    QString text = GetText(QStringLiteral("Strings"), key, englishDefault);
    // One digit is read, so "%10" means the first value followed by "0".
    static const QRegularExpression placeHolder(QStringLiteral("%([1-9])"));
    const QRegularExpressionMatch first = placeHolder.match(englishDefault);
    // With the default "Get it from %1." the language text "Get it from" equals the part before
    // the place holder, so the default replaces it; otherwise the value would have no place to go.
    // Trimming ignores blanks at the cut.
    if (first.hasMatch() && text.trimmed() == englishDefault.left(first.capturedStart()).trimmed())
        text = englishDefault;
    // One pass, so a value that holds "%2" itself stays as it is.
    QString filled;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = placeHolder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype n = match.captured(1).toInt() - 1;
        // A place holder without a value stays in the text: done does not move, so the next copy
        // takes it along. "%1 and %2" with the single value "X" gives "X and %2".
        if (n >= values.size())
            continue;
        filled += QStringView(text).mid(done, match.capturedStart() - done);
        filled += values.at(n);
        done = match.capturedEnd();
    }
    filled += QStringView(text).mid(done);
    return filled;
}

QString RouteFileMailText(const QString &site)
{
    return FileMailText(QStringLiteral("S13"),
                        QStringLiteral("You have been sent a TomTom Route File.\r\n\r\n"
                                       "If you have Vexa installed, you can double-click on the attached file and "
                                       "you will be able to see, edit, save and use the contents of the route. If "
                                       "not, you will need to install Vexa first (available from %1).\r\n\r\n"
                                       "Have a nice ride!"),
                        {site});
}

bool PassesAddressTest(const QString &text)
{
    const QString address = text.trimmed();
    const int at = address.indexOf(u'@');
    // Covers a missing "@" (-1) as well as one at the very start (0).
    if (at < 1)
        return false;
    const int dot = address.indexOf(u'.', at + 1);
    if (dot < 0)
        return false;
    return address.size() - dot - 1 >= 2;
}

bool IsMailAddress(const QString &text)
{
    const QString address = text.trimmed();
    const int at = address.indexOf(u'@');
    if (at < 1 || address.indexOf(u'@', at + 1) >= 0 || !PassesAddressTest(address))
        return false;
    for (const QChar c : address.left(at)) {
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("\"<>()[],;:\\").contains(c))
            return false;
    }
    const QStringList labels = address.mid(at + 1).split(u'.');
    if (labels.size() < 2 || labels.last().size() < 2)
        return false;
    for (const QString &label : labels) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            if (!c.isLetterOrNumber() && c != u'-')
                return false;
        }
    }
    return true;
}

QString MailToLink(const QString &address, const QString &subject, const QString &body)
{
    // The address keeps "@" and the commas between addresses.
    const QString to = QString::fromLatin1(QUrl::toPercentEncoding(address, "@,"));
    return QStringLiteral("mailto:") + to + QStringLiteral("?subject=") + PercentEncoded(subject) +
           QStringLiteral("&body=") + PercentEncoded(body);
}

QString MailListValue(const QStringList &nameValues, const QString &name)
{
    // With "=" in the prefix, "to" cannot match an entry such as "topic=x", and a value may
    // contain "=" itself. Case counts, and the first matching entry wins.
    const QString prefix = name + u'=';
    for (const QString &entry : nameValues) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return {};
}

QStringList MailListAttachments(const QStringList &nameValues)
{
    QStringList files;
    for (int n = 0;; ++n) {
        const QString file = MailListValue(nameValues, QStringLiteral("attachment%1").arg(n));
        // A gap in the numbers ends the list: with attachment0 and attachment2, only the first is
        // returned. Whoever builds a list must number without gaps.
        if (file.isEmpty())
            return files;
        files << file;
    }
}

QStringList MailProgramArguments(const QStringList &nameValues)
{
    const QString to = MailListValue(nameValues, QStringLiteral("to"));
    if (to.startsWith(u'-'))
        return {};
    // From here on the list holds at least this entry, so an empty result can only mean a refused
    // recipient. SendWithMailProgram relies on that.
    QStringList arguments{QStringLiteral("--utf8")};
    const QString subject = MailListValue(nameValues, QStringLiteral("subject"));
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    const QString body = MailListValue(nameValues, QStringLiteral("body"));
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    for (const QString &file : MailListAttachments(nameValues))
        arguments << QStringLiteral("--attach") << file;
    if (!to.isEmpty())
        arguments << to;
    return arguments;
}

bool SendWithMailProgram(const QStringList &nameValues)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QStringList arguments = MailProgramArguments(nameValues);
    if (program.isEmpty() || arguments.isEmpty())
        return false;
    // A setting below 1 counts as one second. The limit applies to the start and to the run
    // separately.
    const int seconds = qMax(1, GetMyProfileInt(kEmailSection, QStringLiteral("ProgramSeconds"), 30));
    QProcess process;
    // Nothing passes between the two programs but the arguments and the exit status.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(seconds * 1000))
        return false;
    if (!process.waitForFinished(seconds * 1000)) {
        // A killed process still has to end; up to five more seconds are given to that before its
        // object is destroyed.
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    // A crash and a non-zero exit code both count as a mail not taken.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void ReportMailProgramFailure()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M_MailProgramFailed"),
                         QStringLiteral("Your mail program could not take this e-mail, so it has not been sent.__"
                                        "Vexa hands e-mails to it through xdg-email (xdg-utils): check that a mail "
                                        "program is set up, or choose \"Use Vexa to send emails\" in the e-mail "
                                        "preferences.")),
                 MsgBox::Ok | MsgBox::IconError);
}

QString LastMailFailure()
{
    return lastFailure;
}

void KeepMailFailure(const QString &reason)
{
    lastFailure = reason;
}

void ReportBuiltInResult(int result, const std::function<void()> &showSettings)
{
    // The reason is taken and cleared before a box opens, whatever the result, so a later report
    // cannot show it again.
    const QString reason = LastMailFailure();
    KeepMailFailure(QString());
    if (result == 1) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M61"), QStringLiteral("Your e-mail has been sent!")),
                     MsgBox::Ok | MsgBox::IconInformation);
        return;
    }
    QString question =
        GetText(QStringLiteral("Questions"), QStringLiteral("Q35"),
                QStringLiteral("Your e-mail has not been sent! Do you want to check your e-mail settings?"));
    if (!reason.isEmpty())
        question += QStringLiteral("\r\n\r\n") + reason;
    const int answer = myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion);
    // showSettings may be null; Yes then only closes the question.
    if (answer == MsgBox::IdYes && showSettings)
        showSettings();
}
