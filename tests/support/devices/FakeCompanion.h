#pragma once
// The cloud account companion for tests: the fake "java" (FakeJava.cpp) named
// by Main/JavaCommand, an archive "vexamra.jar" in a data folder of its own
// (PadDocCaption), a login, and the password in a memory store. Replies are
// set per action; every run is logged with its arguments and standard input.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class FakeCompanion
{
public:
    FakeCompanion(const QString &login = QStringLiteral("rider@example.org"),
                  const QString &password = QStringLiteral("s3cret pass"));
    ~FakeCompanion();

    // The path of the fake java program.
    static QString JavaProgram();

    QString folder() const { return dir_.path(); }
    QString dataFolder() const { return dir_.path() + QStringLiteral("/data/"); }
    void reply(const QString &action, const QByteArray &text);
    // Each of the actions answers with the success marker.
    void succeed(const QStringList &actions);
    void replyOnStderr(const QString &action, const QByteArray &text);
    void sleep(const QString &action, int seconds);
    void exitCode(const QString &action, int code);
    void version(const QByteArray &text);
    // That many bytes more after the reply (action "version": after the
    // version text); -1 without end.
    void flood(const QString &action, qint64 bytes);

    struct Call
    {
        QStringList arguments;
        QStringList input; // the lines read from standard input
        // The arguments after the archive: the action and its words.
        QStringList action() const;
    };
    QList<Call> calls() const;
    // The actions of the runs, in order.
    QStringList actions() const;
    void clearLog();

private:
    void write(const QString &name, const QByteArray &bytes);
    QTemporaryDir dir_;
};
