#pragma once
// The repository's stand-in data server (scripts/stand-in-server): Python's
// static HTTP server serving a folder on a free port of 127.0.0.1, with the
// stand-in address service beside it, stopped with the object. It runs in
// a process of its own, so it answers whether or not the test runs an event
// loop.

#include <QProcess>
#include <QString>

class StandInServer
{
public:
    explicit StandInServer(const QString &folder) : folder_(folder) {}
    ~StandInServer();

    // Empty when the server runs, else why not.
    QString start();
    // "http://127.0.0.1:<port>", without a final "/".
    QString url() const;
    // The server's process id, 0 when it does not run.
    qint64 processId() const { return process_.processId(); }

private:
    QString folder_;
    QProcess process_;
    quint16 port_ = 0;
};
