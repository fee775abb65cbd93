#pragma once
// A navigator reached as a network device, played by the in-process test
// HTTP server: its POI folder (/personal/pois with GET, PROPFIND, POST and
// DELETE), its settings page (/mpnd/settings), and switches for a navigator
// that misbehaves. Point the setting Options/NavigatorAddress at url().

#include "TestHttpServer.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

class FakeNavigator
{
public:
    enum class Mode {
        Normal,
        Silent,       // answers nothing, keeps the connection
        ErrorWith200, // status 500 with "200" in the body
        Redirect,     // every request sent on to /elsewhere (which would answer)
    };

    FakeNavigator();

    TestHttpServer server;
    Mode mode = Mode::Normal;
    QMap<QString, QByteArray> files; // the POI folder: name -> bytes
    QSet<QString> undeletable;       // DELETE answers 500 with "200" in the body
    QByteArray settings;             // the settings page; empty: 404
    QByteArray uploadAnswer = "<html><body>200 OK</body></html>";
    QList<QByteArray> uploads; // the bodies of the posted forms

    QString url() const { return server.url(QStringLiteral("")); }
    // Points Options/NavigatorAddress at this navigator.
    void use() const;

private:
    TestHttpServer::Response answer(const TestHttpServer::Request &request);
};

// A device-type directory at /csl/devicetypes; an empty reply answers 404.
class FakeDirectory
{
public:
    explicit FakeDirectory(const QByteArray &reply);
    TestHttpServer server;
    // Points Options/DeviceTypeDirectory<which> at this directory.
    void use(int which) const;
};
