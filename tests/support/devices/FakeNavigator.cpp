/*
 * Plays a navigator's web interface and a device type directory on test HTTP servers. answer
 * builds each reply from the object's own members: mode can turn every reply into a failure, files
 * backs listing, download and deletion, and uploads keeps the posted bodies. The use methods write
 * the server's address into the settings, so call them before the code under test looks there.
 */
#include "FakeNavigator.h"

#include "Settings.h"

#include <QUrl>

FakeNavigator::FakeNavigator()
{
    // The callback keeps this pointer, so the object must stay at its address while the server
    // answers.
    server.fallback([this](const TestHttpServer::Request &request) { return answer(request); });
    server.route(QStringLiteral("/elsewhere"), TestHttpServer::Response::ok("200 OK everything"));
}

void FakeNavigator::use() const
{
    WriteMyProfileString("Options", "NavigatorAddress", url());
}

TestHttpServer::Response FakeNavigator::answer(const TestHttpServer::Request &request)
{
    using Response = TestHttpServer::Response;
    // The failure modes return before the path or method is looked at, so they hold for whatever
    // request arrives here.
    switch (mode) {
    case Mode::Silent: {
        Response response;
        response.silent = true;
        return response;
    }
    case Mode::ErrorWith200:
        // The text contains success codes although the status is 500, which exposes a client that
        // searches the text instead of checking the status.
        return Response::withStatus(500, "200 201 error");
    case Mode::Redirect:
        return Response::redirectTo(server.url(QStringLiteral("/elsewhere")));
    case Mode::Normal:
        break;
    }
    const QString pois = QStringLiteral("/personal/pois");
    // The folder is accepted with and without its closing slash. Other methods fall through to the
    // 404 at the end.
    if (request.path == pois || request.path == pois + u'/') {
        if (request.method == "GET")
            return Response::ok("<html><body>pois</body></html>", "text/html");
        if (request.method == "POST") {
            uploads.append(request.body);
            return Response::ok(uploadAnswer, "text/html");
        }
        // A WebDAV listing names the folder itself first, then its files, so a client has to skip
        // that first entry. Names are percent-encoded: "my pois.ov2" is listed as "my%20pois.ov2".
        if (request.method == "PROPFIND") {
            QByteArray body = "<?xml version=\"1.0\"?>\r\n<D:multistatus xmlns:D=\"DAV:\">\r\n"
                              "<D:response><D:href>/personal/pois/</D:href></D:response>\r\n";
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                body += "<D:response><D:href>/personal/pois/" + QUrl::toPercentEncoding(it.key()) +
                        "</D:href></D:response>\r\n";
            body += "</D:multistatus>\r\n";
            Response response = Response::ok(body, "text/xml");
            // 207 is WebDAV's Multi-Status, the code that goes with a multistatus body.
            response.status = 207;
            return response;
        }
    }
    if (request.path.startsWith(pois + u'/')) {
        // The prefix has 14 characters, so "/personal/pois/a.ov2" is cut from 15 on and gives
        // "a.ov2".
        const QString name = request.path.mid(pois.size() + 1);
        if (!files.contains(name))
            return Response::withStatus(404, "404 Not Found");
        if (request.method == "GET")
            return Response::ok(files.value(name), "application/octet-stream");
        // Has to stand before the ordinary deletion: the file stays in files, and the reply again
        // pairs a failing status with a text that says 200.
        if (request.method == "DELETE" && undeletable.contains(name))
            return Response::withStatus(500, "200 refused");
        if (request.method == "DELETE") {
            files.remove(name);
            return Response::ok("200 OK", "text/plain");
        }
    }
    // Empty settings lead to the 404 below, as on a device without this page.
    if (request.path == u"/mpnd/settings" && request.method == "GET" && !settings.isEmpty())
        return Response::ok(settings, "application/json");
    return Response::withStatus(404, "404 Not Found");
}

FakeDirectory::FakeDirectory(const QByteArray &reply)
{
    // An empty reply registers no route, which lets a test try a directory that lacks the list.
    if (!reply.isEmpty())
        server.route(QStringLiteral("/csl/devicetypes"),
                     TestHttpServer::Response::ok(reply, "application/xml"));
}

// which selects the numbered setting, so use(2) writes DeviceTypeDirectory2 and several
// directories can be set side by side.
void FakeDirectory::use(int which) const
{
    WriteMyProfileString("Options", QStringLiteral("DeviceTypeDirectory%1").arg(which),
                         server.url(QStringLiteral("")));
}
