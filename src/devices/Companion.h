#pragma once
// The cloud account's companion program: the Java archive "vexamra.jar" in
// the data folder, run once per request with the account's login and
// password on its standard input and the request's action words as its
// arguments (docs/companion.md). Also the checks that a Java runtime is
// there to run it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Services;

// Runs one request and returns everything the companion printed (standard
// output and error in arrival order). Each element of action is one
// argument; a pair of double quotes around it only marks its bounds and is
// removed. The empty reply, with nothing started, when the login or the
// password is empty, no Java command is found, the archive is missing or may
// be changed by others, or another request still runs. The wait shows the
// hourglass, pauses the polling timers and handles no user input; a
// companion still running after Main/CompanionTimeout seconds (default 120),
// or one that prints more than kCompanionReplyLimit bytes, is killed and its
// request gives the empty reply.
QString CaptureConsoleOutput(const QStringList &action);

// The most a companion's reply or a "java -version" text may hold; real ones
// hold a few kilobytes.
inline constexpr qint64 kCompanionReplyLimit = qint64(16) << 20;
inline constexpr qint64 kJavaVersionLimit = qint64(64) << 10;

// The companion's arguments for an action list.
QStringList CompanionArguments(const QString &jarPath, const QStringList &action);

// The archive may run: a regular file owned by this user that neither group
// nor others may write.
bool CompanionJarIsSafe(const QString &path);

// The companion's bytes as text: UTF-8, a byte that is no part of valid
// UTF-8 read as Windows-1252.
QString DecodeCompanionOutput(const QByteArray &bytes);

// The text with every occurrence of the login and the password replaced by
// "***", for messages and logs: also in another letter case, and with
// characters percent-encoded or a blank written "+".
QString HideCredentials(const QString &text, const QString &login, const QString &password);

// The Java command: the setting Main/JavaCommand (an executable file), else
// "java" on the search path, else $JAVA_HOME/bin/java; empty when none.
QString JavaCommand();

// The version a "java -version" text reports, as (major, minor): "1.8.0_402"
// gives (1, 8), "17.0.15" (17, 0); nothing when the text names no number.
std::optional<std::pair<int, int>> JavaVersionFromText(const QString &text);

// A Java command is found and its version (asked with a bound of 10 s and of
// kJavaVersionLimit bytes of output) is 1.8 or later.
bool IsJavaInstalled();

// The search path leads to a Java runtime: Main/JavaCommand names one,
// "java" is on the search path, or $JAVA_HOME/bin holds one, which is then
// put at the front of the companion processes' search path for the rest of
// the run.
bool IsJavaInPath();

// A usable Java runtime is there. With raiseMessage a missing or unusable one
// is reported with the offer to open the Java download page (the setting
// Main/JavaDownloadAddress).
bool CheckJava(bool raiseMessage, Services &services);
