#pragma once
// A mail server for tests: Python's aiosmtpd on a free port of 127.0.0.1,
// speaking SMTP with implicit TLS and asking for a login, stopped with the
// object. Its certificate is made by openssl for "127.0.0.1" and signed by a
// test CA of its own, or self-signed as a private server's often is; either
// way a client must be told to trust caFile.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

class TestSmtpServer
{
public:
    // folder: where the certificates, the connection log and the mails go.
    explicit TestSmtpServer(const QString &folder) : folder_(folder) {}
    ~TestSmtpServer();

    enum Certificate { SignedByTestCa, SelfSigned };

    // Empty when the server runs, else why not.
    QString start(const QString &user, const QString &password, Certificate certificate = SignedByTestCa);
    quint16 port() const { return port_; }
    // The certificate to trust (PEM): the test CA's, or the server's own
    // when it is self-signed.
    QString caFile() const;

    // The mails received so far, in order (see smtp_server.py for the
    // fields); the connections made so far.
    QList<QJsonObject> mails() const;
    int connections() const;

private:
    QString folder_;
    QProcess process_;
    quint16 port_ = 0;
    Certificate certificate_ = SignedByTestCa;
};

// Runs openssl with the arguments in folder; empty when it succeeded, else
// its output.
QString RunOpenSsl(const QString &folder, const QStringList &arguments);
