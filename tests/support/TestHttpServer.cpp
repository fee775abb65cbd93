/*
 * Answers HTTP requests from a table of handlers, driven by socket signals. accept() gives each
 * connection a buffer in m_pending, readFrom() fills it until head and body are complete, then
 * logs the request, lets answer() choose a response and passes it to send(). A connection without
 * an entry in m_pending has had its request, so later bytes are ignored. Slow and endless bodies
 * go out through timers bound to the socket, which stop when it is destroyed.
 */
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

QByteArray Reason(int code)
{
    switch (code) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    // A code without an entry still gets a phrase, so a test can use any number.
    default:
        return "Status";
    }
}

// Encodes body as HTTP chunks, each with its size in hex before it. "hello" with chunkSize 2
// becomes chunks of 2, 2 and 1 bytes, then the closing "0" chunk. Without a chunkSize the body is
// one chunk; an empty body gives just the closing one.
QByteArray ChunkedBody(const QByteArray &body, int chunkSize)
{
    QByteArray out;
    const int size = chunkSize > 0 ? chunkSize : int(qMax<qsizetype>(body.size(), 1));
    for (qsizetype at = 0; at < body.size(); at += size) {
        const QByteArray chunk = body.mid(at, size);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// Sends body in pieces with a pause before each, then ends the connection
// unless it is to stall.
void SendPieces(QPointer<QTcpSocket> socket, QByteArray rest, int pieceSize, int delayMs, bool stall)
{
    if (!socket)
        return;
    if (rest.isEmpty()) {
        // disconnectFromHost() still sends what is waiting in the write buffer before it closes.
        if (!stall)
            socket->disconnectFromHost();
        return;
    }
    // The socket is the timer's context, so the call is dropped when the socket is deleted during
    // the pause. Each call sends one piece and hands on the remainder: 5 bytes with pieceSize 2 go
    // out as 2, 2 and 1, and a fourth call ends the connection.
    QTimer::singleShot(delayMs, socket, [=] {
        if (!socket)
            return;
        const int size = pieceSize > 0 ? pieceSize : int(rest.size());
        socket->write(rest.left(size));
        socket->flush();
        SendPieces(socket, rest.mid(size), pieceSize, delayMs, stall);
    });
}

// Sends the body again and again, a little ahead of the reader, until the
// client closes the connection.
void SendEndlessly(QPointer<QTcpSocket> socket, QByteArray body)
{
    // An empty body must stop here, since writing it would never fill the buffer and the loop
    // below would not end.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || body.isEmpty())
        return;
    // Keeps at least 256 KiB waiting, then returns to the event loop so that the socket can send
    // and notice that the client has gone.
    while (socket->bytesToWrite() < 256 * 1024)
        socket->write(body);
    socket->flush();
    QTimer::singleShot(1, socket, [=] { SendEndlessly(socket, body); });
}

} // namespace

TestCertificate MakeTestCertificate()
{
    TestCertificate result;
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        result.error = QStringLiteral("the openssl program is not installed");
        return result;
    }
    QTemporaryDir dir;
    QProcess process;
    // "-nodes" leaves the key without a passphrase, so it can be read back below. The address
    // stands in subjectAltName because clients match an IP address against that entry.
    process.start(openssl,
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        result.error = "openssl failed: " + QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    // Both files are read into memory here, as the temporary folder is removed on return.
    QFile cert(dir.filePath("cert.pem")), key(dir.filePath("key.pem"));
    if (cert.open(QIODevice::ReadOnly))
        result.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
    if (key.open(QIODevice::ReadOnly))
        result.key = QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem);
    if (result.certificate.isNull() || result.key.isNull())
        result.error = QStringLiteral("the certificate made by openssl could not be read");
    return result;
}

TestHttpServer::Response TestHttpServer::Response::ok(const QByteArray &body, const QByteArray &contentType)
{
    Response response;
    response.body = body;
    response.header("Content-Type", contentType);
    return response;
}

TestHttpServer::Response TestHttpServer::Response::withStatus(int code, const QByteArray &body)
{
    Response response;
    response.status = code;
    // Only a null body, the default, is replaced by the reason phrase; an empty one that is not
    // null stays empty.
    response.body = body.isNull() ? Reason(code) : body;
    if (code == 401)
        response.header("WWW-Authenticate", "Basic realm=\"test\"");
    if (code == 407)
        response.header("Proxy-Authenticate", "Basic realm=\"test\"");
    return response;
}

TestHttpServer::Response TestHttpServer::Response::redirectTo(const QString &location, int code)
{
    Response response = withStatus(code);
    response.header("Location", location.toUtf8());
    return response;
}

// The time taken grows with the head as well: 150 bytes in all at 100 ms each last about 15
// seconds.
TestHttpServer::Response TestHttpServer::Response::trickle(const QByteArray &body, int intervalMs)
{
    Response response = ok(body, "text/html");
    response.pieceSize = 1;
    response.pieceDelayMs = intervalMs;
    response.headInPieces = true;
    return response;
}

TestHttpServer::Response &TestHttpServer::Response::header(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

TestHttpServer::TestHttpServer(const TestCertificate *tls, QObject *parent) : QObject(parent)
{
    // A certificate that carries an error counts as none: the server then speaks plain http, and
    // url() says so.
    if (tls && tls->isValid()) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(tls->certificate);
        config.setPrivateKey(tls->key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        m_server = std::move(server);
        m_tls = true;
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Keeps a proxy that a test sets for the whole application from applying to the listening
    // socket.
    m_server->setProxy(QNetworkProxy::NoProxy);
    // On the TLS server this signal comes after the handshake, when the socket is ready for use.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::accept);
    // A failure is not reported here; isListening() tells.
    m_server->listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer()
{
    // The sockets go with the server; they must not report to a half-destroyed one.
    m_server->disconnect(this);
    for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
        socket->disconnect(this);
    // Deleted here by hand because m_pending is declared after m_server and would otherwise be
    // destroyed before it.
    m_server.reset();
}

bool TestHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(port()).arg(path);
}

void TestHttpServer::route(const QString &path, const Response &response)
{
    // Wraps a copy of the response in a handler, so answer() has one kind of route to deal with. A
    // second route for the same path replaces the first.
    m_routes[path] = [response](const Request &) { return response; };
}

void TestHttpServer::route(const QString &path, Handler handler)
{
    m_routes[path] = std::move(handler);
}

void TestHttpServer::redirect(const QString &path, const QString &location, int code)
{
    route(path, Response::redirectTo(location, code));
}

void TestHttpServer::serveFolder(const QString &prefix, const QString &folder)
{
    m_folders.append({prefix, folder});
}

QList<TestHttpServer::Request> TestHttpServer::requestsFor(const QString &path) const
{
    QList<Request> found;
    for (const Request &request : m_requests)
        if (request.path == path)
            found.append(request);
    return found;
}

void TestHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
        // The entry must exist before readFrom() runs, which ignores sockets without one.
        m_pending[socket] = QByteArray();
        // Bytes may have arrived before readyRead was connected, and no signal would come for
        // those.
        readFrom(socket);
    }
}

void TestHttpServer::readFrom(QTcpSocket *socket)
{
    if (!m_pending.contains(socket))
        return; // already answered
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // The head is not complete yet; the buffer stays in m_pending and the next readyRead goes on
    // from there.
    if (headEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    // A missing Content-Length gives 0, so such a request is complete with its head. With headEnd
    // at 40 and a length of 5, 49 bytes are needed: the head, the 4 bytes of the blank line and
    // the body.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    // buffer refers to this entry and must not be used from here on, which is why the body is
    // copied out first.
    m_pending.remove(socket);

    request.proxied = !request.target.startsWith('/');
    // An origin target such as "/a?b" gets a dummy scheme and host so that QUrl splits it into the
    // path "/a" and the query "b".
    const QUrl target = request.proxied
                            ? QUrl(QString::fromUtf8(request.target))
                            : QUrl(QStringLiteral("http://host") + QString::fromUtf8(request.target));
    request.path = target.path(QUrl::FullyDecoded);
    request.query = target.query(QUrl::FullyEncoded).toUtf8();
    request.host = request.proxied ? target.host() : QString::fromUtf8(request.header("Host"));
    // Logged before the handler runs, so a handler that looks at requests() already finds its own
    // request there.
    m_requests.append(request);
    send(socket, request, answer(request));
}

TestHttpServer::Response TestHttpServer::answer(const Request &request) const
{
    // An exact route wins over folders, and folders over the fallback. The first folder whose
    // prefix fits decides, even with a 404; later folders and the fallback are then not asked.
    if (const auto route = m_routes.constFind(request.path); route != m_routes.constEnd())
        return (*route)(request);
    for (const auto &[prefix, folder] : m_folders) {
        if (!request.path.startsWith(prefix))
            continue;
        const QString relative = request.path.mid(prefix.size());
        const QString cleaned = QDir::cleanPath(relative);
        // cleanPath() resolves inner "..", so "a/../../b" becomes "../b" and is refused. A leading
        // "/" is refused because filePath() would return an absolute path as it is, without the
        // folder.
        if (cleaned.startsWith(QLatin1String("..")) || cleaned.startsWith(u'/') || relative.contains(u'\\'))
            return Response::withStatus(403);
        QFile file(QDir(folder).filePath(cleaned));
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
            return Response::withStatus(404);
        return Response::ok(file.readAll(), "application/octet-stream");
    }
    if (m_fallback)
        return m_fallback(request);
    return Response::withStatus(404);
}

void TestHttpServer::send(QTcpSocket *socket, const Request &request, const Response &response)
{
    if (response.silent)
        return;
    QByteArray body = request.method == "HEAD" ? QByteArray() : response.body;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + Reason(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
        body = ChunkedBody(body, response.pieceSize);
    } else if (response.sendLength && !response.endless) {
        // Counts the response's full body, so a HEAD request learns the size without getting the
        // body, and a body cut short below falls visibly short of it.
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";

    bool stall = false;
    // With a body of 10 bytes, a limit of 4 sends 4 and then stalls or closes; a limit of 10 or
    // more changes nothing. A stall that applies wins over a break. For a chunked response the
    // limits count encoded bytes, size lines included.
    if (response.stallAfter >= 0 && response.stallAfter < body.size()) {
        body.truncate(response.stallAfter);
        stall = true;
    } else if (response.breakAfter >= 0 && response.breakAfter < body.size()) {
        body.truncate(response.breakAfter);
    }
    // The cuts above were made on the body alone, so the head goes out whole even when it is sent
    // in pieces.
    if (response.headInPieces && !response.endless)
        return SendPieces(socket, head + body, response.pieceSize, response.pieceDelayMs, stall);
    socket->write(head);
    socket->flush();
    if (response.endless)
        return SendEndlessly(socket, body);
    // Also called for an empty body, because SendPieces() is what closes the connection; without a
    // Content-Length that close marks the end of the body.
    SendPieces(socket, body, response.pieceSize, response.pieceDelayMs, stall);
}
