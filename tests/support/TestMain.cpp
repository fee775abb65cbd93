// Shared main() of the test executables.
//
// Every test process gets a fresh, private home folder (HOME and the XDG
// folders point into a temporary folder that is removed at exit), so no test
// reads or writes the real user's settings, data or runtime files, and tests
// never see each other's leftovers.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef VEXA_TEST_GUI
#include <QApplication>
#endif

#include <cstdlib>
#include <memory>

#include "ScriptedDialogs.h"
#include "TestHome.h"

namespace {
QString g_home;
}

#ifdef VEXA_TEST_GUI
// Default: Qt's own application class.
__attribute__((weak)) QApplication *CreateTestApplication(int &argc, char **argv)
{
    return new QApplication(argc, argv);
}
#endif

QString TestHome() { return g_home; }

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + "/vexa-test-XXXXXX");
    if (!home.isValid())
        return 2;
    g_home = home.path();
    const QByteArray h = g_home.toLocal8Bit();
    QDir(g_home).mkpath(".config");
    QDir(g_home).mkpath(".local/share");
    QDir(g_home).mkpath(".cache");
    QDir(g_home).mkpath("runtime");
    QFile::setPermissions(g_home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/runtime").constData(), 1);
    // No test reaches a real MTP device: an empty folder of simulated devices
    // takes libmtp's place, also for the programs that tests start.
    QDir(g_home).mkpath("mtp-devices");
    setenv("VEXA_MTP_DEVICES", (h + "/mtp-devices").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-background-networking --disable-component-update --disable-gpu "
           "--no-first-run --disable-sync",
           0);

    ::testing::InitGoogleTest(&argc, argv);
#ifdef VEXA_TEST_GUI
    TestApplicationSetup();
    std::unique_ptr<QApplication> application(CreateTestApplication(argc, argv));
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName("Vexa");
    QCoreApplication::setOrganizationName("Vexa");
    // Any dialog that a test did not script fails that test.
    ScriptedDialogs noDialogsExpected;
    return RUN_ALL_TESTS();
}
