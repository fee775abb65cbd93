// The kit of the tests that run the real program as separate processes:
// it starts the executable offscreen in the test's home against a copy of
// the stand-in data server whose tiles and routing point at a closed port of
// this machine, waits for its window or a question, and finds what outlives
// it.
#pragma once

#include "Registry.h"
#include "Settings.h"
#include "StandInServer.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>

namespace vexaprocess {

inline constexpr int kWaitMs = 90000; // generous; only a hang fails
inline const QByteArray kReady = "vexa: message loop running";

// The repository's server files, with the map tiles and the routing service
// moved to a port of this machine where nothing listens.
inline QString LocalServerCopy(const QString &root)
{
    for (const char *base : {"krux", "vexadata"}) {
        QByteArray text = ReadBytes(QString(VEXA_SERVER_FOLDER) + "/" + base + "/Vexa_data.txt");
        text.replace("https://tile.openstreetmap.org/", "http://127.0.0.1:9/");
        text.replace("https://router.project-osrm.org/", "http://127.0.0.1:9/");
        WriteBytes(root + "/" + base + "/Vexa_data.txt", text);
    }
    return root;
}

// The processes whose parent is this one: pid and state letter.
inline QList<QPair<qint64, char>> Children()
{
    QList<QPair<qint64, char>> children;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = ReadBytes("/proc/" + entry + "/stat");
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == self)
            children.append({pid, fields[0].isEmpty() ? '?' : fields[0][0]});
    }
    return children;
}

// Waits until this process has no child left but the one kept, reaping the
// ones that ended; the ones still there at the deadline.
inline QList<qint64> ChildrenLeftAfter(int ms, qint64 kept)
{
    const QDeadlineTimer deadline(ms);
    QList<qint64> left;
    do {
        left.clear();
        for (const auto &[pid, state] : Children()) {
            if (pid == kept)
                continue;
            if (state == 'Z')
                ::waitpid(pid_t(pid), nullptr, WNOHANG);
            else
                left.append(pid);
        }
        if (left.isEmpty())
            return left;
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    return left;
}

// Waits with this process's events running, so a server of the test answers
// meanwhile.
inline bool PumpUntil(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// A KML file that holds a web-map link instead of placemarks.
inline QByteArray LinkKml(const QString &link)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml><Document><NetworkLink><Link><href>" +
           link.toUtf8() + "</href></Link></NetworkLink></Document></kml>\r\n";
}

inline bool WaitFor(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

class VexaProcessFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        standIn = std::make_unique<StandInServer>(LocalServerCopy(folder.filePath("server")));
        const QString error = standIn->start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QFile::remove(platform::Registry::DefaultFilePath());
        environment.insert("VEXA_SERVER", standIn->url() + "/");
        environment.insert("VEXA_TEST_REPORT_READY", "1");
    }
    void TearDown() override
    {
        // Whatever a failed test left running goes with it.
        if (!standIn)
            return;
        for (const auto &[pid, state] : Children()) {
            if (pid != standIn->processId() && state != 'Z')
                ::kill(pid_t(pid), SIGKILL);
        }
        ChildrenLeftAfter(10000, standIn->processId());
    }

    void Start(QProcess &vexa, const QStringList &arguments)
    {
        vexa.setProcessEnvironment(environment);
        vexa.start(VEXA_EXECUTABLE, arguments);
        ASSERT_TRUE(vexa.waitForStarted(kWaitMs));
    }

    QString Data(const QString &name) const { return TestHome() + "/.local/share/Vexa/" + name; }

    // The provider was chosen, the Preferences confirmed and the device
    // chosen on an earlier start, so no first-run welcome or device wizard
    // waits for an answer; the weekly update check is off (the server copy
    // has no version page, so the check would say that it failed).
    static void LaterStart()
    {
        WriteMyProfileString("Google", "UseGMaps", "0");
        WriteMyProfileString("Main", "OptionsDone", "1");
        WriteMyProfileString("Device", "Selected", "1");
        WriteMyProfileString("Options", "AutoCheckUpdate", "0");
    }
    // Starts the program and waits until its window runs with a document.
    void StartWithDocument(QProcess &vexa, const QStringList &arguments, QByteArray *errors)
    {
        Start(vexa, arguments);
        ASSERT_TRUE(WaitFor(
            [&] {
                vexa.waitForReadyRead(100);
                *errors += vexa.readAllStandardError();
                return errors->contains(kReady) && QFileInfo::exists(Data("Vexa_1.html"));
            },
            kWaitMs))
            << errors->data();
    }

    QTemporaryDir folder;
    std::unique_ptr<StandInServer> standIn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace vexaprocess
