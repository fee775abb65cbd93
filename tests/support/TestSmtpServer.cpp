/*
 * Makes a certificate with openssl, runs a Python mail server as a child process and reads back
 * what that server recorded. start comes first: it writes the key files, launches the script and
 * takes the port from the script's standard output. The script gets the same folder as its last
 * argument, and mails and connections read the files there afresh at each call, so their answers
 * grow while the server runs.
 */
#include "TestSmtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>

namespace {

constexpr int kWaitMs = 30000; // generous; only a hang fails

// The system's Python, which has the packaged aiosmtpd.
QString Python()
{
    // The python3 found through PATH may be another one, such as a virtual environment's, without
    // the mail module, so PATH is searched only when the system's is missing.
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

QString RunOpenSsl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    // openssl writes its complaints to standard error; merged, they are part of what readAll
    // returns to the caller.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // This wait also fails when the program could not be started at all, so a missing openssl ends
    // here too.
    if (!openssl.waitForFinished(kWaitMs))
        return QStringLiteral("openssl did not run");
    if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QString::fromUtf8(openssl.readAll());
    return QString();
}

// Follows the kind last passed to start; before that it names ca.pem, the default kind's file. A
// self-signed certificate is its own issuer, so there the server's file is the one to trust.
QString TestSmtpServer::caFile() const
{
    return folder_ + (certificate_ == SelfSigned ? QStringLiteral("/server.pem") : QStringLiteral("/ca.pem"));
}

QString TestSmtpServer::start(const QString &user, const QString &password, Certificate certificate)
{
    certificate_ = certificate;
    // Only the signing step reads this file: the request carries no alternative name, so the
    // address a client checks has to be added when the CA signs. The self-signed run passes it
    // with -addext instead.
    QFile extensions(folder_ + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the certificate's extensions");
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                     "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    // Closing flushes the buffered text to disk before openssl, another process, reads it.
    extensions.close();
    // With -nodes the private key has no passphrase, so neither openssl nor the server stops to
    // ask for one.
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    const QList<QStringList> selfSigned{
        QStringList{"req", "-x509"} + ec +
        QStringList{"-keyout", "server.key", "-out", "server.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1"}};
    // The order matters: the last step signs server.csr with ca.pem and ca.key, which the first
    // two steps write.
    const QList<QStringList> signedByCa{
        QStringList{"req", "-x509"} + ec +
              QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Vexa test CA",
                          "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                          "keyUsage=critical,keyCertSign,cRLSign"},
          QStringList{"req"} + ec + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
          QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                      "-out", "server.pem", "-days", "2", "-extfile", "server.ext"}};
    for (const QStringList &step : certificate == SelfSigned ? selfSigned : signedByCa) {
        const QString error = RunOpenSsl(folder_, step);
        if (!error.isEmpty())
            return QStringLiteral("openssl ") + step.join(u' ') + QStringLiteral(": ") + error;
    }

    const QString python = Python();
    if (python.isEmpty())
        return QStringLiteral("python3 is not installed");
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Without -u Python buffers output that goes to a pipe, and the line with the port could stay
    // unseen until the deadline.
    process_.start(python, {QStringLiteral("-u"), QStringLiteral(VEXA_SMTP_SERVER_SCRIPT),
                            folder_ + QStringLiteral("/server.pem"), folder_ + QStringLiteral("/server.key"), user,
                            password, folder_});
    if (!process_.waitForStarted(kWaitMs))
        return QStringLiteral("python3 did not start");
    const QRegularExpression listening(QStringLiteral("port (\\d+)"));
    const QDeadlineTimer deadline(kWaitMs);
    QString output;
    // Output is gathered over the rounds because it may arrive in pieces; "port 41234" ends the
    // loop with 41234. Waiting at most 500 ms a round lets the loop notice soon that the process
    // has ended.
    while (port_ == 0 && !deadline.hasExpired() && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(int(qMin<qint64>(500, deadline.remainingTime())));
        output += QString::fromUtf8(process_.readAllStandardOutput());
        const QRegularExpressionMatch match = listening.match(output);
        if (match.hasMatch())
            port_ = match.captured(1).toUShort();
    }
    // Still 0 means that the script ended or the time ran out; its standard error, kept separate,
    // usually holds Python's reason.
    if (port_ == 0)
        return QStringLiteral("the mail server did not start: ") + output +
               QString::fromUtf8(process_.readAllStandardError());
    return QString();
}

QList<QJsonObject> TestSmtpServer::mails() const
{
    QList<QJsonObject> mails;
    // Mails are numbered from 1 without gaps, so the first missing file ends the list. A file that
    // is not valid JSON still counts, as an empty object.
    for (int n = 1;; ++n) {
        QFile file(folder_ + QStringLiteral("/mail-%1.json").arg(n));
        if (!file.open(QIODevice::ReadOnly))
            return mails;
        mails << QJsonDocument::fromJson(file.readAll()).object();
    }
}

int TestSmtpServer::connections() const
{
    QFile log(folder_ + QStringLiteral("/connections.log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // Counts line ends, one line a connection, so a last line still being written is not counted
    // yet.
    return int(log.readAll().count('\n'));
}

TestSmtpServer::~TestSmtpServer()
{
    // Waiting after the kill makes sure that the server no longer writes in the folder once this
    // object is gone.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }
}
