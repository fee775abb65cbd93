// The companion runner and the Java checks, with the fake "java": what the
// companion receives, what comes back, and what happens when it misbehaves.

#include "Companion.h"

#include "Services.h"

#include "CloudPassword.h"
#include "FakeCompanion.h"
#include "FakePollingTimers.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHome.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Runs the companion runner and the Java checks against a fake java program that gives prepared
// answers and records its arguments and standard input. A test first tells FakeCompanion what to
// reply, how long to sleep or how much to print, then calls CaptureConsoleOutput or a Java check
// and compares the outcome with the recorded calls. Settings and environment variables outlive a
// single call, so the tests that shorten the time-out or replace the search path put them back.
const QString kLogin = QStringLiteral("rider@example.org");
// The blank inside checks that the password arrives as one piece of input and is not split.
const QString kPassword = QStringLiteral("s3cret pass");

TEST(Companion, ArgumentsNameTheArchiveAndActionWhileTheCredentialsGoToStandardInput)
{
    FakeCompanion companion(kLogin, kPassword);
    companion.reply("upload-poi", "{\"success\":true}");
    // The quotes around the second argument are taken off while its blanks and the ampersand stay.
    // The third is text that a shell would act on, and it has to arrive unchanged as one argument.
    const QString reply =
        CaptureConsoleOutput({"upload-poi", "\"/home/r/My POIs/Cafés & bars.ov2\"", "$(touch pwned); x"});
    EXPECT_EQ(reply, "{\"success\":true}");
    const auto calls = companion.calls();
    ASSERT_EQ(calls.size(), 1);
    // The order matters to Java: options for the virtual machine go before -jar, and what follows
    // the archive is handed to the program.
    EXPECT_THAT(calls[0].arguments,
                ElementsAre("-Dfile.encoding=UTF-8", "-Dstdout.encoding=UTF-8", "-jar",
                            companion.dataFolder() + "vexamra.jar", "upload-poi",
                            "/home/r/My POIs/Cafés & bars.ov2", "$(touch pwned); x"));
    EXPECT_THAT(calls[0].input, ElementsAre(kLogin, kPassword));
    // Other processes can often list a program's arguments, so neither credential may be part of
    // one.
    for (const QString &argument : calls[0].arguments) {
        EXPECT_FALSE(argument.contains(kPassword));
        EXPECT_FALSE(argument.contains(kLogin));
    }
    // A shell would have created the file in its working directory, so both likely places are
    // looked at.
    EXPECT_FALSE(QFile::exists(companion.folder() + "/pwned"));
    EXPECT_FALSE(QFile::exists("pwned"));
}

TEST(Companion, EmptyLoginOrPasswordStartsNothingAndKeepsTheCursor)
{
    for (const auto &[login, password] : {std::pair{QString(), kPassword}, std::pair{kLogin, QString()}}) {
        // The fake gets a filled login even when the empty one is tested; the two writes below
        // then put the pair of this pass into the settings.
        FakeCompanion companion(login.isEmpty() ? QStringLiteral("x") : login, kPassword);
        WriteMyProfileString("Main", "TomTomAccount", login);
        SaveTTPW(password);
        // With a good reply waiting, an empty result can only mean that the companion was not
        // asked.
        companion.reply("retrieve-favs", "{\"success\":true}");
        // Override cursors form a stack. A runner that restored a cursor without having set one
        // would take this cross away.
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        EXPECT_EQ(CaptureConsoleOutput({"retrieve-favs"}), QString());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QGuiApplication::restoreOverrideCursor();
        EXPECT_TRUE(companion.calls().isEmpty());
    }
}

TEST(Companion, ALongReplyArrivesWholeWithStandardErrorAfterIt)
{
    FakeCompanion companion;
    QByteArray big;
    // Counting numbers make a lost or swapped piece visible in the comparison. 100 KiB is also
    // more than a pipe usually holds, so the output must be read while the companion still runs.
    for (int i = 0; big.size() < 100 * 1024; ++i)
        big += QByteArray::number(i) + ',';
    companion.reply("retrieve-tracks", big);
    companion.replyOnStderr("retrieve-tracks", "Warnung: Straße\n");
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-tracks"}), QString::fromLatin1(big) + "Warnung: Straße\n");
}

TEST(Companion, BytesThatAreNoUtf8AreReadAsWindows1252)
{
    // The choice is made per sequence, not for the whole text: C3 A9 is valid UTF-8 for é, while
    // the lone E9 and 80 are read as é and € from Windows-1252.
    EXPECT_EQ(DecodeCompanionOutput("caf\xC3\xA9 caf\xE9 \x80 \xF0\x9F\x9A\xB2"), QString::fromUtf8("café café € 🚲"));
    // A sequence cut off at the end counts as invalid too, so the single C3 becomes Ã.
    EXPECT_EQ(DecodeCompanionOutput("cut \xC3"), QString::fromUtf8("cut Ã"));
}

TEST(Companion, ACompanionThatNeverEndsIsStoppedAfterTheTimeOut)
{
    FakeCompanion companion;
    // A limit of 2 against a sleep of 60 ensures that the time-out ends the wait, not the
    // companion.
    WriteMyProfileString("Main", "CompanionTimeout", "2");
    companion.reply("retrieve-route", "{\"success\":true}");
    companion.sleep("retrieve-route", 60);
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-route"}), QString());
    // Clears the short limit, which would otherwise stay in the settings for later requests.
    WriteMyProfileString("Main", "CompanionTimeout", "");
    // The runner is free for the next request.
    companion.reply("delete-route", "{\"success\":true}");
    EXPECT_EQ(CaptureConsoleOutput({"delete-route"}), "{\"success\":true}");
}

// A companion that prints without end is stopped once its output passes the
// bound, long before the time-out; one that prints just over the bound and
// ends gives no reply either.
TEST(Companion, ACompanionThatFloodsItsOutputIsStopped)
{
    FakeCompanion companion;
    companion.reply("retrieve-tracks", "{\"success\":true}");
    for (const qint64 bytes : {kCompanionReplyLimit + 1, qint64(-1)}) {
        SCOPED_TRACE(bytes);
        companion.flood("retrieve-tracks", bytes);
        EXPECT_EQ(CaptureConsoleOutput({"retrieve-tracks"}), QString());
    }
    // A flood of 0 switches the extra output off, and the reply prepared at the start is returned
    // again.
    companion.flood("retrieve-tracks", 0);
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-tracks"}), "{\"success\":true}");
}

TEST(Companion, OneCompanionAtATimeWithThePollingTimersPaused)
{
    FakeCompanion companion;
    FakePollingTimers timers;
    companion.reply("retrieve-route", "{\"success\":true}");
    companion.sleep("retrieve-route", 1);
    companion.reply("delete-route", "{\"success\":true}");
    // Differs from the empty string on purpose: an empty value afterwards proves that the second
    // request was made and refused.
    QString nested = "not asked";
    bool pausedMeanwhile = false;
    // A timer served during the wait asks for a second request.
    QTimer::singleShot(200, [&] {
        // Read before the nested request, so it shows the pause made by the first one.
        pausedMeanwhile = !timers.running;
        nested = CaptureConsoleOutput({"delete-route"});
    });
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-route"}), "{\"success\":true}");
    EXPECT_EQ(nested, QString());
    EXPECT_TRUE(pausedMeanwhile);
    EXPECT_TRUE(timers.running);
    // The refused request must not pause the timers a second time, or let them run while the first
    // is still waiting.
    EXPECT_EQ(timers.pauses, 1);
    EXPECT_THAT(companion.actions(), ElementsAre("retrieve-route"));
}

TEST(Companion, AnArchiveOthersMayChangeIsNotRun)
{
    FakeCompanion companion;
    companion.reply("retrieve-favs", "{\"success\":true}");
    const QString jar = companion.dataFolder() + "vexamra.jar";
    // Adds only the group's write bit; the archive stays readable and is refused for that bit
    // alone.
    QFile::setPermissions(jar, QFile::permissions(jar) | QFile::WriteGroup);
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-favs"}), QString());
    QFile::remove(jar);
    // A folder now has the archive's name, so a check that the path merely exists would pass.
    QDir().mkpath(jar);
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-favs"}), QString());
    EXPECT_TRUE(companion.calls().isEmpty());
}

TEST(Companion, CredentialsAreHiddenInShownTexts)
{
    // In the second row the login "ab" begins the password "abc". Replacing the login first would
    // leave "***c", so the longer text has to go first. Empty credentials must match nothing, and
    // the dot and star in the last row are plain characters, not a pattern.
    const struct
    {
        QString text, login, password, shown;
    } cases[] = {
        {"user rider@example.org pw s3cret failed", "rider@example.org", "s3cret", "user *** pw *** failed"},
        {"pw ab in abc", "ab", "abc", "pw *** in ***"},
        {"nothing", "", "", "nothing"},
        // Another letter case, percent-encoded (either case of hex digits),
        // a blank as "+", and characters beyond ASCII.
        {"login RIDER@Example.ORG", "rider@example.org", "x", "login ***"},
        {"GET /auth?u=rider%40example.org&p=s3cret%20pass%21", "rider@example.org", "s3cret pass!",
         "GET /auth?u=***&p=***"},
        {"u=rider%40EXAMPLE.org p=s3cret+pass%21 q=%73%33%63%72%65%74%20pass!", "rider@example.org",
         "s3cret pass!", "u=*** p=*** q=***"},
        {"p=Gr%C3%BC%C3%9Fe GRÜßE grüße", "x", "grüße", "p=*** *** ***"},
        {"a.b* (a.b*)", "x", "a.b*", "*** (***)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HideCredentials(c.text, c.login, c.password), c.shown) << c.text.toStdString();
}

struct VersionCase
{
    const char *text;
    int major, minor; // -1: no version
    bool installed;
};

TEST(Java, VersionTexts)
{
    // 1.8 is accepted and 1.7 is not, while 11, 17 and 21 count as newer although their minor
    // number is 0. A text with only "21" also gives minor 0.
    const VersionCase cases[] = {
        {"java version \"1.8.0_402\"\nJava(TM) SE Runtime Environment", 1, 8, true},
        {"java version \"1.7.0_80\"", 1, 7, false},
        {"openjdk version \"17.0.15\" 2025-04-15\nOpenJDK Runtime Environment", 17, 0, true},
        {"openjdk version \"21\" 2023-09-19", 21, 0, true},
        {"openjdk 11.0.2 2019-01-15", 11, 0, true},
        {"java version \"abc\"", -1, -1, false},
        {"bash: java: command not found", -1, -1, false},
        {"", -1, -1, false},
    };
    FakeCompanion companion;
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = JavaVersionFromText(c.text);
        if (c.major < 0) {
            EXPECT_FALSE(version.has_value());
        } else {
            ASSERT_TRUE(version.has_value());
            EXPECT_EQ(version->first, c.major);
            EXPECT_EQ(version->second, c.minor);
        }
        // The same text now comes from the fake program, so the row checks the parser and the full
        // Java check together.
        companion.version(c.text);
        EXPECT_EQ(IsJavaInstalled(), c.installed);
    }
}

// A "java -version" that floods its output counts as no usable Java, and is
// stopped at the bound rather than at the end of the wait.
TEST(Java, AVersionTextThatFloodsCountsAsNoJava)
{
    FakeCompanion companion;
    companion.version("openjdk version \"17.0.15\" 2025-04-15\n");
    EXPECT_TRUE(IsJavaInstalled());
    // The first flood ends by itself, the second does not; both must be refused although the
    // version text is a good one.
    for (const qint64 bytes : {kJavaVersionLimit, qint64(-1)}) {
        SCOPED_TRACE(bytes);
        companion.flood("version", bytes);
        EXPECT_FALSE(IsJavaInstalled());
    }
}

TEST(Java, MissingJavaOffersTheDownloadPageAndFails)
{
    FakeCompanion companion;
    companion.version("java version \"1.7.0_80\"");
    Services services;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Please download and install JRE", MsgBox::IdYes);
    // Answering Yes only opens the download page; the check still fails because no usable Java is
    // there yet.
    EXPECT_FALSE(CheckJava(true, services));
    EXPECT_THAT(services.MainWindow->calls,
                ElementsAre("OpenWebAddress(https://www.java.com/en/download/manual.jsp)"));
    // Without messages only the search path counts, and the fake is named.
    EXPECT_TRUE(CheckJava(false, services));
    companion.version("openjdk version \"17.0.15\"");
    EXPECT_TRUE(CheckJava(true, services));
}

TEST(Java, JavaHomeJoinsTheCompanionsSearchPath)
{
    FakeCompanion companion;
    QTemporaryDir javaHome;
    QDir().mkpath(javaHome.path() + "/bin");
    // This assertion may leave the test early, so it stands before the environment is changed.
    ASSERT_TRUE(QFile::link(FakeCompanion::JavaProgram(), javaHome.path() + "/bin/java"));
    // An empty folder as the search path means that java can be found through JAVA_HOME only.
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toUtf8());
    qputenv("JAVA_HOME", javaHome.path().toUtf8());
    // Clears the configured command, so the lookup has to search for java itself.
    WriteMyProfileString("Main", "JavaCommand", "");
    EXPECT_EQ(JavaCommand(), javaHome.path() + "/bin/java");
    EXPECT_TRUE(IsJavaInPath());
    companion.reply("retrieve-favs", "{\"success\":true}");
    EXPECT_EQ(CaptureConsoleOutput({"retrieve-favs"}), "{\"success\":true}");
    // The environment belongs to the whole test process; later tests would find no programs
    // through the empty path.
    qputenv("PATH", oldPath);
    qunsetenv("JAVA_HOME");
}

} // namespace
