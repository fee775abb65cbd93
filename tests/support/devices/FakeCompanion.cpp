/*
 * Points the program's settings at a fake java and steers that program through small files in a
 * temporary folder. Each setter writes a file named after its kind and the action, which the fake
 * reads when it runs; the fake appends to a log, which calls parses. The settings, the environment
 * variable and the password store belong to the whole process, so two of these objects alive
 * together would overwrite each other's setup.
 */
#include "FakeCompanion.h"

#include "CloudPassword.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <QDir>
#include <QFile>

FakeCompanion::FakeCompanion(const QString &login, const QString &password)
{
    // write makes no folders, so the data folder has to exist before the archive goes into it.
    QDir().mkpath(dataFolder());
    write(QStringLiteral("data/vexamra.jar"), "PK fake archive");
    QFile::setPermissions(dataFolder() + QStringLiteral("vexamra.jar"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    PadDocCaption = dataFolder();
    // Child processes inherit the environment, which is how the fake java finds this folder.
    qputenv("VEXA_FAKE_JAVA_DIR", QFile::encodeName(folder()));
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("JavaCommand"), JavaProgram());
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), login);
    // The memory store has to be in place before the password is saved, so that the password goes
    // there.
    InstallCloudPasswordStore(platform::MakeMemoryPasswordStore());
    SaveTTPW(password);
}

// Runs before dir_ removes the folder, so the settings are cleared while the files still exist.
FakeCompanion::~FakeCompanion()
{
    InstallCloudPasswordStore(nullptr);
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("JavaCommand"), QString());
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), QString());
    qunsetenv("VEXA_FAKE_JAVA_DIR");
}

QString FakeCompanion::JavaProgram()
{
    return QStringLiteral(VEXA_FAKE_JAVA);
}

void FakeCompanion::write(const QString &name, const QByteArray &bytes)
{
    // Truncating makes a later call for the same action replace the earlier answer.
    QFile file(dir_.path() + u'/' + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void FakeCompanion::reply(const QString &action, const QByteArray &text)
{
    write(QStringLiteral("reply-") + action, text);
}

void FakeCompanion::succeed(const QStringList &actions)
{
    for (const QString &action : actions)
        reply(action, "{\"success\":true}");
}

void FakeCompanion::replyOnStderr(const QString &action, const QByteArray &text)
{
    write(QStringLiteral("stderr-") + action, text);
}

void FakeCompanion::sleep(const QString &action, int seconds)
{
    write(QStringLiteral("sleep-") + action, QByteArray::number(seconds));
}

void FakeCompanion::exitCode(const QString &action, int code)
{
    write(QStringLiteral("exit-") + action, QByteArray::number(code));
}

void FakeCompanion::flood(const QString &action, qint64 bytes)
{
    write(QStringLiteral("flood-") + action, QByteArray::number(bytes));
}

void FakeCompanion::version(const QByteArray &text)
{
    write(QStringLiteral("version"), text);
}

QStringList FakeCompanion::Call::action() const
{
    // For "-jar vexamra.jar list x" the index is 0, and the rest from 2 on is "list", "x". A run
    // with nothing after the archive gives an empty list.
    const qsizetype jar = arguments.indexOf(QStringLiteral("-jar"));
    return jar < 0 ? QStringList() : arguments.mid(jar + 2);
}

QList<FakeCompanion::Call> FakeCompanion::calls() const
{
    QFile file(dir_.path() + QStringLiteral("/log"));
    QList<Call> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    // A "call" line opens a record and the lines after it fill the last one; "end" and the empty
    // piece after the final line break match nothing. The offsets 4 and 6 are the lengths of "arg
    // " and "stdin ".
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line == u"call")
            calls.append(Call{});
        else if (line.startsWith(QStringLiteral("arg ")) && !calls.isEmpty())
            calls.last().arguments.append(line.mid(4));
        else if (line.startsWith(QStringLiteral("stdin ")) && !calls.isEmpty())
            calls.last().input.append(line.mid(6));
    }
    return calls;
}

QStringList FakeCompanion::actions() const
{
    QStringList actions;
    // value(0) gives an empty string for a run without an action, so the list keeps one entry a
    // run.
    for (const Call &call : calls())
        actions.append(call.action().value(0));
    return actions;
}

// The fake opens the log for appending, so its next run creates the file again.
void FakeCompanion::clearLog()
{
    QFile::remove(dir_.path() + QStringLiteral("/log"));
}
