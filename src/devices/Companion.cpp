/*
 * Finds a Java runtime, runs the companion jar with it and returns what it prints as text.
 * CaptureConsoleOutput handles one request at a time: it checks login, password, Java command and
 * jar, passes the credentials through standard input, and waits in a nested event loop until the
 * process ends, the time is up or the output grows too large. Failures are logged or silent and
 * give the empty text. CheckJava is the check for the user interface; through IsJavaInPath it may
 * also set the folder that later processes get in front of their PATH.
 */
#include "Companion.h"

#include "CloudPassword.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Services.h"
#include "Settings.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJavaDownloadDefault = QStringLiteral("https://www.java.com/en/download/manual.jsp");
// Used twice in IsJavaInstalled: once for the start and once more for the run.
constexpr int kVersionWaitMs = 10000;
constexpr int kDefaultTimeoutSeconds = 120;

// The folder put in front of the companion's search path by IsJavaInPath.
QString &PathPrefix()
{
    static QString prefix;
    return prefix;
}

bool IsExecutableFile(const QString &path)
{
    // Folders usually carry the execute permission too, so isFile is needed to keep them out.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

QString JavaHomeCommand()
{
    const QString home = qEnvironmentVariable("JAVA_HOME");
    if (home.isEmpty())
        return {};
    const QString java = QDir(home).filePath(QStringLiteral("bin/java"));
    return IsExecutableFile(java) ? java : QString();
}

QString SettingJavaCommand()
{
    const QString command = GetMyProfileString(QStringLiteral("Main"), QStringLiteral("JavaCommand"), QString());
    return IsExecutableFile(command) ? command : QString();
}

QProcessEnvironment CompanionEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The prefix changes only the child's environment; this program's own PATH stays as it is. An
    // empty PATH gets no trailing colon, which would stand for the current folder.
    if (!PathPrefix().isEmpty()) {
        const QString path = environment.value(QStringLiteral("PATH"));
        environment.insert(QStringLiteral("PATH"),
                           path.isEmpty() ? PathPrefix() : PathPrefix() + u':' + path);
    }
    return environment;
}

// The hourglass for the time of a request; the cursor shown before comes back.
class Hourglass
{
public:
    // Override cursors need a QGuiApplication. The result is kept in on_ so that the destructor
    // restores exactly when the constructor has set one.
    Hourglass() : on_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (on_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }
    // Qt stacks override cursors, so a copy would restore once too often.
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    bool on_;
};

// Guards against re-entry: the event loop in CaptureConsoleOutput still delivers timers and other
// events, and their handlers could start a second request.
bool g_running = false;

// One UTF-8 sequence at bytes[i]; its length, 0 when there is none.
int Utf8SequenceAt(const QByteArray &bytes, qsizetype i, char32_t *code)
{
    // The caller must pass an i inside bytes. C3 A9 gives 0x03 shifted by six bits plus 0x29,
    // which is 0xE9, and length 2.
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    int length;
    char32_t value, minimum;
    if (lead < 0x80)
        return *code = lead, 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07, minimum = 0x10000;
    else
        return 0;
    // A sequence cut off at the end of the data counts as none.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms, such as C0 80 for code 0. Surrogates and values above
    // 0x10FFFF are not valid in UTF-8 either. *code is written only on success.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

} // namespace

QStringList CompanionArguments(const QString &jarPath, const QStringList &action)
{
    // Java takes options only in front of -jar; whatever follows the jar path goes to the program.
    QStringList arguments{QStringLiteral("-Dfile.encoding=UTF-8"), QStringLiteral("-Dstdout.encoding=UTF-8"),
                          QStringLiteral("-jar"), jarPath};
    for (const QString &element : action) {
        // QProcess starts the program without a shell, so enclosing quotes would arrive as part of
        // the text. The size test keeps a single quote character from counting as both the opening
        // and the closing one.
        if (element.size() >= 2 && element.startsWith(u'"') && element.endsWith(u'"'))
            arguments.append(element.mid(1, element.size() - 2));
        else
            arguments.append(element);
    }
    return arguments;
}

bool CompanionJarIsSafe(const QString &path)
{
    struct stat info{};
    // lstat does not follow symbolic links, so a link fails the regular-file test even when its
    // target would pass. The file must also belong to the effective user and be writable by nobody
    // else: mode 644 passes, 664 does not.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString DecodeCompanionOutput(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = Utf8SequenceAt(bytes, i, &code);
        // A byte that starts no valid sequence is taken as one ANSI character, and decoding
        // resumes at the next byte. Text that mixes both encodings therefore stays readable, and
        // each pass moves on by at least one byte.
        if (length == 0) {
            text += AnsiToChar(static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        text += QString::fromUcs4(&code, 1);
        i += length;
    }
    return text;
}

namespace {

// A pattern that finds the secret as it is, in any letter case, and with any
// of its characters percent-encoded (UTF-8, either case of hex digits) or a
// blank written "+", as a program may print it inside an address or a form.
QRegularExpression SecretPattern(const QString &secret)
{
    QString pattern;
    // Whole code points are needed here, since half of a surrogate pair has no UTF-8 bytes to
    // encode.
    const QList<uint> codes = secret.toUcs4();
    for (const uint code : codes) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        QString encoded;
        // In "%%1" only "%1" is replaced, so the first percent sign stays: '@' gives "%40". A
        // character outside ASCII gives one such group for each byte.
        for (const char byte : character.toUtf8())
            encoded += QStringLiteral("%%1").arg(uint(quint8(byte)), 2, 16, QChar(u'0'));
        pattern += QStringLiteral("(?:") + QRegularExpression::escape(character) + u'|' + encoded +
                   (code == u' ' ? QStringLiteral("|\\+") : QString()) + u')';
    }
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

QString HideCredentials(const QString &text, const QString &login, const QString &password)
{
    QString out = text;
    // The longer first, so that one inside the other is hidden whole.
    const bool passwordFirst = password.size() >= login.size();
    for (const QString &secret : passwordFirst ? QStringList{password, login} : QStringList{login, password}) {
        // An empty secret would make a pattern that matches at every position. With login "anna"
        // and password "anna2024", replacing the login first would leave "***2024" in the text.
        if (!secret.isEmpty())
            out.replace(SecretPattern(secret), QStringLiteral("***"));
    }
    return out;
}

QString CaptureConsoleOutput(const QStringList &action)
{
    // The checks down to the jar run before g_running is set, so their returns need not reset it.
    if (g_running) {
        qWarning("A request to the cloud account companion is still running.");
        return {};
    }
    Hourglass hourglass;
    const QString login = GetMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), QString());
    if (login.isEmpty())
        return {};
    const QString password = GetTTPW();
    if (password.isEmpty())
        return {};
    const QString java = JavaCommand();
    const QString jar = PadDocCaption + QStringLiteral("vexamra.jar");
    if (java.isEmpty()) {
        qWarning("No Java command to run the cloud account companion.");
        return {};
    }
    if (!CompanionJarIsSafe(jar)) {
        qWarning("The cloud account companion is missing, or others may change it: %s", qPrintable(jar));
        return {};
    }

    g_running = true;
    // Declared before the loop and therefore destroyed after it. The loop is the context of the
    // connections, so none of the lambdas can run while the process is being destroyed.
    QProcess process;
    process.setProgram(java);
    process.setArguments(CompanionArguments(jar, action));
    process.setProcessEnvironment(CompanionEnvironment());
    // Error output becomes part of the reply, so a Java error message reaches the caller as text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    bool flooded = false;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        output += process.readAllStandardOutput();
        // The limit ends the wait once; the output collected so far is then thrown away, not
        // returned shortened.
        if (output.size() > kCompanionReplyLimit && !flooded) {
            flooded = true;
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, [&] { loop.quit(); });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // A failed start emits no finished signal, so the loop would otherwise run until the
        // deadline. After a crash finished does follow, so other errors need nothing here.
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    bool timedOut = false;
    const int seconds =
        GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("CompanionTimeout"), kDefaultTimeoutSeconds);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });

    {
        ProcessMessagesPause pause;
        process.start(QIODevice::ReadWrite);
        // Login and password go as two lines through standard input, which keeps them out of the
        // argument list that other processes can read.
        QByteArray credentials = login.toUtf8() + '\n' + password.toUtf8() + '\n';
        process.write(credentials);
        credentials.fill('\0');
        // The companion sees the end of its input once the pending bytes are written.
        process.closeWriteChannel();
        // A setting of zero or less still allows one second.
        deadline.start(std::max(1, seconds) * 1000);
        // The start may already have failed inside start(). The quit() from that signal came
        // before exec() and has no effect, so entering the loop would wait for the whole deadline.
        // User input is held back while the loop runs.
        if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Nothing may return between setting this flag and here, or later requests would all be
    // refused.
    g_running = false;
    if (timedOut || flooded) {
        process.kill();
        process.waitForFinished(5000);
        if (flooded)
            qWarning("The cloud account companion printed more than %lld bytes and was stopped.",
                     static_cast<long long>(kCompanionReplyLimit));
        else
            qWarning("The cloud account companion did not end within %d s and was stopped.", seconds);
        return {};
    }
    if (process.error() == QProcess::FailedToStart) {
        qWarning("The cloud account companion could not be started.");
        return {};
    }
    // Picks up output that arrived with the end of the process. The exit code is not examined, so
    // callers must judge success by the text.
    output += process.readAllStandardOutput();
    return DecodeCompanionOutput(output);
}

QString JavaCommand()
{
    // The order is the setting, the search path, then JAVA_HOME. A setting that names no
    // executable file is passed over. IsJavaInPath follows the same order and must keep matching
    // it.
    if (const QString command = SettingJavaCommand(); !command.isEmpty())
        return command;
    if (const QString onPath = QStandardPaths::findExecutable(QStringLiteral("java")); !onPath.isEmpty())
        return onPath;
    return JavaHomeCommand();
}

std::optional<std::pair<int, int>> JavaVersionFromText(const QString &text)
{
    // 'java version "1.8.0_402"', 'openjdk version "17.0.15" 2025-04-15',
    // or 'openjdk 17.0.15 2025-04-15' as "--version" prints it.
    static const QRegularExpression pattern(QStringLiteral("version\\s+\"?(\\d+)(?:\\.(\\d+))?"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(QStringLiteral("^\\S+\\s+(\\d+)(?:\\.(\\d+))?"));
    QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        match = bare.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // Six digits at most, so an overlong number cannot overflow the conversion.
    const int first = match.captured(1).left(6).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int second = match.captured(2).isEmpty() ? 0 : match.captured(2).left(6).toInt();
    // Only the old numbering keeps its second number: "1.8.0_402" gives (1, 8), while "17.0.15"
    // gives (17, 0).
    if (first == 1)
        return std::make_pair(1, second);
    return std::make_pair(first, 0);
}

// Blocks the caller without an event loop, for up to about twenty seconds if the runtime hangs.
bool IsJavaInstalled()
{
    const QString java = JavaCommand();
    if (java.isEmpty())
        return false;
    QProcess process;
    // "java -version" prints to standard error, so the channels must be merged.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(CompanionEnvironment());
    process.start(java, {QStringLiteral("-version")}, QIODevice::ReadOnly);
    if (!process.waitForStarted(kVersionWaitMs))
        return false;
    // Read as it comes, so a runtime that floods its output is stopped at
    // the bound instead of filling the memory until the wait ends.
    QByteArray output;
    const QDeadlineTimer deadline(kVersionWaitMs);
    while (output.size() <= kJavaVersionLimit && !deadline.hasExpired()) {
        const int wait = int(qMax<qint64>(1, deadline.remainingTime()));
        if (!process.waitForReadyRead(wait)) {
            // No more output: the runtime ended or closed it.
            if (process.state() != QProcess::NotRunning)
                process.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())));
            break;
        }
        output += process.readAll();
    }
    // A runtime still going after the wait, or one that printed too much, counts as not installed.
    if (process.state() != QProcess::NotRunning || output.size() > kJavaVersionLimit) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    output += process.readAll();
    const auto version = JavaVersionFromText(DecodeCompanionOutput(output));
    // Java 8 is the lowest accepted: (1, 8) and (17, 0) pass, (1, 7) and a text without a version
    // do not.
    return version && (version->first > 1 || version->second >= 8);
}

bool IsJavaInPath()
{
    if (!SettingJavaCommand().isEmpty())
        return true;
    if (!QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty())
        return true;
    const QString java = JavaHomeCommand();
    if (java.isEmpty())
        return false;
    // With JAVA_HOME at /opt/jdk the prefix becomes /opt/jdk/bin. Companion processes started
    // before this call do not get it.
    PathPrefix() = QFileInfo(java).absolutePath();
    return true;
}

bool CheckJava(bool raiseMessage, Services &services)
{
    const auto offerDownload = [&](const QString &key, const QString &english) {
        const QString question = GetText(QStringLiteral("Questions"), key, english, true);
        if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
            services.MainWindow->OpenWebAddress(GetMyProfileString(
                QStringLiteral("Main"), QStringLiteral("JavaDownloadAddress"), kJavaDownloadDefault));
        }
    };
    // Without raiseMessage no runtime is started and its version is not checked; the answer then
    // rests on IsJavaInPath alone. Accepting the download still returns false.
    if (raiseMessage && !IsJavaInstalled()) {
        offerDownload(QStringLiteral("Q37"),
                      QStringLiteral("Vexa requires Java Runtime Environment to communicate with your "
                                     "TomTom. Please download and install JRE.____Do you want to do that now?"));
        return false;
    }
    const bool inPath = IsJavaInPath();
    if (!inPath && raiseMessage) {
        offerDownload(QStringLiteral("Q37a"),
                      QStringLiteral("Vexa requires Java Runtime Environment to communicate with your TomTom. "
                                     "There seems to be something wrong with Java on your computer. Please "
                                     "download and install or update JRE.____Do you want to do that now?"));
    }
    return inPath;
}
