#include "ProgramStart.h"

#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct PrevInstCase
{
    bool markTaken;
    const char *rawCommandLine;
    bool prevInst;
};

TEST(ProgramStartTest, PrevInstUnlessGoOnAppearsAsWritten)
{
    const PrevInstCase cases[] = {
        {false, "/opt/vexa/vexa", false},
        {true, "/opt/vexa/vexa", true},
        {true, "/opt/vexa/vexa /routes/a.itn", true},
        {true, "/opt/vexa/vexa /GoOn", false},
        {true, "/opt/vexa/vexa /GoOnRestartAfterBrowserError", false},
        {true, "/opt/vexa/vexa x/GoOny", false}, // anywhere in the line
        {true, "/opt/vexa/vexa /goon", true},
        {true, "/opt/vexa/vexa /GOON", true},
        {false, "/opt/vexa/vexa /goon", false},
    };
    for (const PrevInstCase &c : cases)
        EXPECT_EQ(PrevInstFor(c.markTaken, c.rawCommandLine), c.prevInst) << c.rawCommandLine;
}

TEST(ProgramStartTest, CommandLineTextIsASwitchOrAFullPath)
{
    QTemporaryDir folder;
    WriteBytes(folder.filePath("Route Ω.itn"), "x");
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    const struct
    {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{"vexa"}, ""},
        {{"vexa", "/library"}, "/library"},
        {{"vexa", " /GoOnRestartAfterBrowserError "}, "/GoOnRestartAfterBrowserError"},
        {{"vexa", "Route Ω.itn"}, folder.filePath("Route Ω.itn")},
        {{"vexa", "Route", "Ω.itn"}, folder.filePath("Route Ω.itn")},
        {{"vexa", folder.filePath("Route Ω.itn")}, folder.filePath("Route Ω.itn")},
        {{"vexa", "missing.itn"}, "missing.itn"},
        {{"vexa", "\"Route Ω.itn\""}, folder.filePath("Route Ω.itn")}, // quoted as one text
        {{"vexa", "\"missing.itn\""}, "missing.itn"},
        {{"vexa", "\"/library\""}, "/library"},
        {{"vexa", "/GoOn"}, "/GoOn"},
        // The program's restart with the file of the start it replaces.
        {{"vexa", "/GoOn", folder.filePath("Route Ω.itn")}, folder.filePath("Route Ω.itn")},
        {{"vexa", "/GoOn", "Route", "Ω.itn"}, folder.filePath("Route Ω.itn")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandLineText(c.arguments), c.text) << c.arguments.join(' ').toStdString();
    QDir::setCurrent(saved);

    EXPECT_TRUE(IsCommandLineSwitch("/pois"));
    EXPECT_FALSE(IsCommandLineSwitch("/home/me/a.itn"));
    EXPECT_FALSE(IsCommandLineSwitch("a.itn"));
}

// Launches of the built executable. Each test process has its own runtime
// and data folders, so the launches meet only each other.
class LaunchTest : public ::testing::Test
{
protected:
    static constexpr int kWaitMs = 60000; // generous; only a hang fails

    // Starts vexa; with a test mode it stops right after the instance decision.
    std::unique_ptr<QProcess> Start(const QStringList &arguments, const QString &testMode)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!testMode.isEmpty())
            environment.insert("VEXA_TEST_STOP_AFTER_INSTANCE", testMode);
        // A second instance probes the network before it hands over: a closed
        // local port answers at once.
        environment.insert("VEXA_SERVER", "http://127.0.0.1:9/");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(VEXA_EXECUTABLE, arguments);
        EXPECT_TRUE(process->waitForStarted(kWaitMs));
        return process;
    }

    // The instance decision of a process that holds its mark until told.
    QString HeldDecision(QProcess &process)
    {
        while (!process.canReadLine() && process.waitForReadyRead(kWaitMs)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    // The instance decision of a launch that ends after it.
    QString Decision(const QStringList &arguments)
    {
        auto process = Start(arguments, "1");
        EXPECT_TRUE(process->waitForFinished(kWaitMs));
        EXPECT_EQ(process->exitCode(), 0);
        return QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    }

    void TearDown() override
    {
        for (auto &process : held) {
            process->closeWriteChannel();
            process->waitForFinished(kWaitMs);
        }
    }

    std::unique_ptr<QProcess> &Hold(const QStringList &arguments = {})
    {
        held.push_back(Start(arguments, "hold"));
        return held.back();
    }

    std::vector<std::unique_ptr<QProcess>> held;
};

TEST_F(LaunchTest, SecondLaunchSeesTheFirstUnlessGoOnIsGiven)
{
    EXPECT_EQ(Decision({}), "instance: first");
    auto &first = Hold();
    ASSERT_EQ(HeldDecision(*first), "instance: first");

    EXPECT_EQ(Decision({}), "instance: second");
    EXPECT_EQ(Decision({"/routes/a.itn"}), "instance: second");
    EXPECT_EQ(Decision({"/GoOn"}), "instance: first");
    EXPECT_EQ(Decision({"/GoOnRestartAfterBrowserError"}), "instance: first");
    EXPECT_EQ(Decision({"/goon"}), "instance: second");
}

TEST_F(LaunchTest, AKilledFirstInstanceDoesNotBlockTheNext)
{
    auto &first = Hold();
    ASSERT_EQ(HeldDecision(*first), "instance: first");
    first->kill(); // SIGKILL: no clean-up runs
    ASSERT_TRUE(first->waitForFinished(kWaitMs));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(Decision({}), "instance: first");
}

TEST_F(LaunchTest, SecondInstanceHandsItsFileOverAndEnds)
{
    QTemporaryDir folder;
    const QString route = folder.filePath("Маршрут Straße.itn");
    WriteBytes(route, "x");
    auto &first = Hold();
    ASSERT_EQ(HeldDecision(*first), "instance: first");

    auto second = Start({route}, "");
    ASSERT_TRUE(second->waitForFinished(kWaitMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Vexa/";
    EXPECT_TRUE(data.startsWith(TestHome()));
    EXPECT_EQ(ReadBytes(data + "_FILE_1.txt"), route.toUtf8() + "\r\n");
    EXPECT_EQ(ReadBytes(data + "_RESTORE_.TXT"), "Restore\r\n");
}

// The copy that Install to USB leaves on a stick keeps its files beside it,
// so it cannot hand anything to the installed program while that one runs:
// started then, it says so and ends, instead of ending without a word.
TEST_F(LaunchTest, ACopyOnAStickStartedBesideTheInstalledProgramSaysWhyItDidNotStart)
{
    auto &installed = Hold();
    ASSERT_EQ(HeldDecision(*installed), "instance: first");

    QTemporaryDir stick;
    const QString folder = stick.filePath("Vexa");
    ASSERT_TRUE(QDir().mkpath(folder + "/RemovableDevice"));
    ASSERT_TRUE(QFile::copy(VEXA_EXECUTABLE, folder + "/vexa"));
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VEXA_SERVER", "http://127.0.0.1:9/");
    environment.insert("VEXA_TEST_REPORT_READY", "1");
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(folder + "/vexa", {});
    ASSERT_TRUE(copy.waitForStarted(kWaitMs));
    QByteArray errors;
    while (!errors.contains("vexa: modal window") && copy.waitForReadyRead(kWaitMs))
        errors += copy.readAll();
    EXPECT_TRUE(errors.contains("vexa: modal window message: Vexa is already running from " VEXA_EXECUTABLE))
        << errors.data();
    copy.terminate(); // closes the message as the user would
    ASSERT_TRUE(copy.waitForFinished(kWaitMs));
    EXPECT_EQ(copy.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(folder + "/_RESTORE_.TXT")) << "nothing was handed into a folder no one reads";
}

// Each switch is known by one reading, wherever it arrives (the start, the
// deferred start, a hand-over).
TEST(ProgramStartTest, SwitchesAreKnownInAnyCaseAndOnlyWhole)
{
    const std::pair<const char *, CommandLineSwitch> cases[] = {
        {"/library", CommandLineSwitch::Library},
        {"/TIM", CommandLineSwitch::Tim},
        {"/Pois", CommandLineSwitch::Pois},
        {"/LangEdit", CommandLineSwitch::LangEdit},
        {" /GoOnRestartAfterBrowserError ", CommandLineSwitch::RestartAfterBrowserError},
        {"/goonrestartafterbrowsererror", CommandLineSwitch::None},
        {"/tim now", CommandLineSwitch::None},
        {" /tim", CommandLineSwitch::None},
        {"/home/me/library", CommandLineSwitch::None},
        {"", CommandLineSwitch::None},
    };
    for (const auto &[text, which] : cases)
        EXPECT_EQ(SwitchOf(text), which) << text;
    EXPECT_TRUE(AsksLanguageEditor({"vexa", "/GoOn", "/LANGEDIT"}));
    EXPECT_FALSE(AsksLanguageEditor({"vexa", "/home/me/a.itn"}));
}

} // namespace

namespace {

// The libraries of features the start never uses (mail, the keyring, media
// devices, motorcycle tours, sounds) are opened when first needed: the
// dynamic loader maps none of them, nor what they bring, when the program
// starts.
TEST(ProgramStartTest, TheStartLoadsNoLibraryOfALaterFeature)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(VEXA_EXECUTABLE)});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Core.so"))) << loaded.toStdString();
    for (const char *later : {"libcurl.so", "libgnutls.so", "libsecret-1.so", "libmtp.so", "libusb-1.0.so",
                              "libarchive.so", "libQt6Multimedia.so", "libpulse.so"})
        EXPECT_FALSE(loaded.contains(QLatin1String(later))) << later;
}

} // namespace
