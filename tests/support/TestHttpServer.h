#pragma once
// A small HTTP server inside the test process, on 127.0.0.1 at a port the
// system chooses, for tests of everything that fetches from the web.
//
// Routes map a path to a response (status, headers, body) or to a handler;
// a response can be sent slowly in pieces, without Content-Length, broken off
// (connection closed part-way), stalled (nothing more sent, connection kept
// open) or trickled (one byte at a time from the status line on, so it never
// stalls long enough to be given up for that). A folder can be served under a prefix. Every request is
// logged.
//
// The server also answers as a forwarding proxy: a request whose target is an
// absolute address ("GET http://host/path") is answered from the routes by
// its path and logged with proxied set, so a test can tell that a request
// went through the proxy without any other host being involved.
//
// With a TestCertificate the server speaks https.
//
// Each connection carries one request ("Connection: close"). The server runs
// on the test's thread: it answers while the code under test runs an event
// loop, as every waiting download in the program does.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A self-signed certificate for 127.0.0.1, made with the openssl program.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;
    QString error; // why none could be made (the test then skips)
    bool isValid() const { return error.isEmpty(); }
};
TestCertificate MakeTestCertificate();

class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // as sent: "/a?b", or "http://host/a?b" to a proxy
        QString path;      // the target's path, percent-decoded
        QString host;      // from an absolute target, else the Host header
        QByteArray query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        bool proxied = false; // asked as a proxy (absolute target)
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    struct Response
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool sendLength = true; // Content-Length; false: the end of the body is the closed connection
        bool chunked = false;   // Transfer-Encoding: chunked
        int pieceSize = 0;      // > 0: the body goes out in pieces of this size ...
        int pieceDelayMs = 0;   // ... with this pause before each
        qint64 breakAfter = -1; // >= 0: close the connection after this many body bytes
        qint64 stallAfter = -1; // >= 0: send nothing after this many body bytes, keep the connection
        bool silent = false;    // answer nothing at all, keep the connection
        bool endless = false;   // repeat the body without end (no Content-Length) until the client goes
        bool headInPieces = false; // the status line and headers go out in pieces too

        // The whole answer, head included, one byte every intervalMs.
        static Response trickle(const QByteArray &body, int intervalMs);

        static Response ok(const QByteArray &body, const QByteArray &contentType = "text/plain");
        // A status with a short body; 401 and 407 carry their log-on challenge.
        static Response withStatus(int code, const QByteArray &body = QByteArray());
        static Response redirectTo(const QString &location, int code = 302);
        Response &header(const QByteArray &name, const QByteArray &value);
    };

    using Handler = std::function<Response(const Request &)>;

    // Listens at once; https with a certificate.
    explicit TestHttpServer(const TestCertificate *tls = nullptr, QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" (or https) followed by path.
    QString url(const QString &path = QStringLiteral("/")) const;

    void route(const QString &path, const Response &response);
    void route(const QString &path, Handler handler);
    void redirect(const QString &path, const QString &location, int code = 302);
    // Answers every request that no route and no folder answers.
    void fallback(Handler handler) { m_fallback = std::move(handler); }
    // Files of folder under prefix ("/files/" + "a/b.txt"); 404 when missing,
    // 403 for any path that would leave the folder.
    void serveFolder(const QString &prefix, const QString &folder);

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    Response answer(const Request &request) const;
    void send(QTcpSocket *socket, const Request &request, const Response &response);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QMap<QString, Handler> m_routes;
    QList<QPair<QString, QString>> m_folders; // prefix, folder
    Handler m_fallback;
    QList<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_pending;
};
