// The real program, started offscreen against the stand-in data server: it
// reaches its message loop with the main window and ends cleanly when asked
// to close.
#include "Registry.h"
#include "Settings.h"
#include "StandInServer.h"
#include "TestHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 90000; // generous; only a hang fails

TEST(VexaSmokeTest, StartsReachesItsMessageLoopAndEndsCleanlyOnClose)
{
    StandInServer standIn(VEXA_SERVER_FOLDER);
    const QString error = standIn.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A provider was chosen on an earlier start, so this one runs through.
    QFile::remove(platform::Registry::DefaultFilePath());
    WriteMyProfileString("Google", "UseGMaps", "0");

    QProcess vexa;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VEXA_SERVER", standIn.url() + "/");
    environment.insert("VEXA_TEST_REPORT_READY", "1");
    vexa.setProcessEnvironment(environment);
    vexa.start(VEXA_EXECUTABLE, {});
    ASSERT_TRUE(vexa.waitForStarted(kWaitMs));

    const QDeadlineTimer deadline(kWaitMs);
    QByteArray errors;
    while (!errors.contains("vexa: message loop running") && !deadline.hasExpired() &&
           vexa.state() == QProcess::Running) {
        vexa.waitForReadyRead(int(qMin<qint64>(1000, deadline.remainingTime())));
        errors += vexa.readAllStandardError();
    }
    ASSERT_TRUE(errors.contains("vexa: message loop running")) << errors.toStdString();
    const QString data = TestHome() + "/.local/share/Vexa/";
    EXPECT_TRUE(QFileInfo::exists(data + "Vexa.html"));

    vexa.terminate(); // a close request, as from the desktop
    ASSERT_TRUE(vexa.waitForFinished(kWaitMs));
    EXPECT_EQ(vexa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexa.exitCode(), 0) << vexa.readAllStandardError().toStdString();

    // The close deletes the page files the start unpacked; the next start
    // unpacks them again.
    EXPECT_FALSE(QFileInfo::exists(data + "Vexa.html"));
    EXPECT_TRUE(QFileInfo(data + "arrows").isDir());
}

} // namespace
