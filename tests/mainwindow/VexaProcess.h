// The kit of the tests that run the real program as separate processes:
// it starts the executable offscreen in the test's home against a copy of
// the stand-in data server whose tiles and routing point at a closed port of
// this machine, waits for its window or a question, presses keys in it (the
// program's test keys, src/mainwindow/TestKeys.h), kills it and finds what
// outlives it.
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
#include <QMultiMap>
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
// The question of a start that finds the backup of a run that did not close.
inline const QByteArray kRestoreQuestion = "vexa: modal window message: It looks like Vexa did not close properly";
// The stage line once the start's downloads are over.
inline const QByteArray kStartDownloadsEnded = "start downloads ended";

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

// The processes the given one started, and the ones they started in turn
// (the browser engine's helpers of a program).
inline QList<qint64> Descendants(qint64 parent)
{
    QMultiMap<qint64, qint64> children; // by parent
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const QByteArray stat = number ? ReadBytes("/proc/" + entry + "/stat") : QByteArray();
        const qsizetype close = stat.lastIndexOf(')');
        const QList<QByteArray> fields = close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), pid);
    }
    QList<qint64> found = children.values(parent);
    for (qsizetype i = 0; i < found.size(); ++i)
        found += children.values(found[i]);
    return found;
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

    // Waits until the program's error output, gathered in *errors, holds
    // text after position from; the position after it, or -1 at the bound
    // or when the program ended without it.
    static qsizetype WaitForReport(QProcess &vexa, QByteArray *errors, const QByteArray &text, qsizetype from = 0,
                                   int ms = kWaitMs)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            *errors += vexa.readAllStandardError();
            if (const qsizetype at = errors->indexOf(text, from); at >= 0)
                return at + text.size();
            if (deadline.hasExpired() || vexa.state() == QProcess::NotRunning)
                return -1;
            vexa.waitForReadyRead(100);
        }
    }
    // Hands the program a line of test keys ("key Ctrl+S", "type Trip 1")
    // without waiting: a key that opens a question is reported pressed only
    // once the question has closed.
    static void SendKeys(QProcess &vexa, const QByteArray &line)
    {
        vexa.write(line + '\n');
        vexa.waitForBytesWritten(kWaitMs);
    }
    // Presses the keys ("Ctrl+S", "Alt+F, X") in the window with the
    // keyboard focus and waits until the program has taken them; the
    // position after its report, or -1.
    static qsizetype PressKeys(QProcess &vexa, QByteArray *errors, const QByteArray &keys, qsizetype from = 0)
    {
        SendKeys(vexa, "key " + keys);
        return WaitForReport(vexa, errors, ": key " + keys + '\n', from);
    }
    // Presses the keys in the widget of that object name while it has the
    // keyboard focus (or is the open menu), as a user gives the focus back
    // (focusKeys: the hot key of its label, the menu's key) when the map has
    // taken it. Returns once the keys go in, not after what they do (a key
    // that asks a question is done when the question is answered); false
    // when the program ends or never gives the widget the focus.
    static bool PressKeysIn(QProcess &vexa, QByteArray *errors, const QByteArray &name, const QByteArray &focusKeys,
                            const QByteArray &keys)
    {
        const QByteArray line = "keyin " + name + ' ' + keys;
        for (int attempt = 0; attempt < 50; ++attempt) {
            *errors += vexa.readAllStandardError();
            const qsizetype from = errors->size();
            SendKeys(vexa, line);
            const qsizetype end = WaitForReport(vexa, errors, ": " + line + '\n', from);
            if (end < 0)
                return false;
            if (errors->mid(from, end - from).contains("vexa: keys go in: "))
                return true;
            if (PressKeys(vexa, errors, focusKeys, errors->size()) < 0)
                return false;
        }
        return false;
    }
    // Types the text's characters, one key each, and waits as PressKeys.
    static qsizetype TypeText(QProcess &vexa, QByteArray *errors, const QByteArray &text, qsizetype from = 0)
    {
        SendKeys(vexa, "type " + text);
        return WaitForReport(vexa, errors, ": type " + text + '\n', from);
    }
    // What the widget or menu item of that object name shows on the
    // program's screen: a tab strip's captions, a list's rows, a label's text
    // (TestKeys.h); in *current the index of the current tab or the first
    // selected row (else -1), in *enabled whether it takes input, in
    // *focused whether it has the keyboard focus. Fails the test when the
    // program runs and does not answer or has no such widget.
    static QStringList Shown(QProcess &vexa, QByteArray *errors, const QByteArray &name, int *current = nullptr,
                             bool *enabled = nullptr, bool *focused = nullptr)
    {
        *errors += vexa.readAllStandardError();
        const QByteArray head = "vexa: show " + name + ' ';
        const qsizetype from = errors->size();
        SendKeys(vexa, "show " + name);
        const qsizetype at = WaitForReport(vexa, errors, head, from);
        const qsizetype end = at < 0 ? -1 : WaitForReport(vexa, errors, "\n", at) - 1;
        const qsizetype colon = end < 0 ? -1 : errors->indexOf(": ", at);
        const QList<QByteArray> state = colon < 0 || colon > end ? QList<QByteArray>()
                                                                  : errors->mid(at, colon - at).split(' ');
        bool number = false;
        const int index = state.size() == 3 ? state[0].toInt(&number) : 0;
        if (!number) {
            // A program that has ended shows nothing; the wait on it says so.
            if (vexa.state() == QProcess::Running)
                ADD_FAILURE() << "nothing shows " << name.data() << "; " << errors->mid(from).data();
            return {};
        }
        if (current)
            *current = index;
        if (enabled)
            *enabled = state[1] == "1";
        if (focused)
            *focused = state[2] == "1";
        const QString texts = QString::fromUtf8(errors->mid(colon + 2, end - colon - 2));
        return texts.isEmpty() ? QStringList() : texts.split(u'\t');
    }
    // Waits until the condition holds while the program runs; false at the
    // bound or when the program has ended.
    static bool WaitWhileRunning(QProcess &vexa, const std::function<bool()> &condition, int ms = kWaitMs)
    {
        return WaitFor([&] { return vexa.state() != QProcess::Running || condition(); }, ms) &&
               vexa.state() == QProcess::Running;
    }
    // Presses the keys once the widget or menu item they are for takes
    // input, as a user waits for it; false when it never does.
    static bool PressKeysFor(QProcess &vexa, QByteArray *errors, const QByteArray &name, const QByteArray &keys)
    {
        bool enabled = false;
        if (!WaitWhileRunning(vexa, [&] { return Shown(vexa, errors, name, nullptr, &enabled), enabled; }))
            return false;
        return PressKeys(vexa, errors, keys) >= 0;
    }
    // Ends the program as a crash does: SIGKILL, nothing of its own runs.
    static void Kill(QProcess &vexa)
    {
        ::kill(pid_t(vexa.processId()), SIGKILL);
        vexa.waitForFinished(kWaitMs);
    }

    QTemporaryDir folder;
    std::unique_ptr<StandInServer> standIn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace vexaprocess
