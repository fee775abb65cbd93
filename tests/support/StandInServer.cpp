/*
 * Runs the script VEXA_STAND_IN_SCRIPT in python3 as a child process and learns its port from its
 * standard output. start() returns only after that port has accepted a connection, so url() can be
 * used as soon as start() has given an empty text; before that port_ is 0. The destructor ends the
 * child.
 */
#include "StandInServer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>

namespace {
constexpr int kWaitMs = 30000; // generous; only a hang fails
}

QString StandInServer::start()
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return "python3 is not installed";
    // With "-u" Python does not buffer its output, so the line with the port comes through the
    // pipe at once; the final "0" lets the system choose the port.
    process_.start(python, {"-u", VEXA_STAND_IN_SCRIPT, "--bind", "127.0.0.1", "--directory", folder_, "0"});
    if (!process_.waitForStarted(kWaitMs))
        return "python3 did not start";
    // It names the port it was given once it listens.
    const QRegularExpression serving("port (\\d+)");
    // One time limit for both loops: what the first uses up is missing from the second.
    const QDeadlineTimer deadline(kWaitMs);
    QString output;
    // A script that exits early ends the wait at once, and its error output goes into the result.
    while (port_ == 0 && !deadline.hasExpired() && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(int(deadline.remainingTime()));
        output += QString::fromUtf8(process_.readAllStandardOutput());
        const QRegularExpressionMatch match = serving.match(output);
        if (match.hasMatch())
            port_ = match.captured(1).toUShort();
    }
    if (port_ == 0)
        return "no port named: " + output + QString::fromUtf8(process_.readAllStandardError());
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (socket.waitForConnected(int(qMin<qint64>(500, deadline.remainingTime()))))
            return QString();
    }
    return "the port does not answer";
}

QString StandInServer::url() const
{
    return QString("http://127.0.0.1:%1").arg(port_);
}

StandInServer::~StandInServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }
}
