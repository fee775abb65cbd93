#pragma once
// The map pages of tests that run the real page in its stub mode: a data
// folder holding the unpacked page files, and the test's own server standing
// in for the map provider's script and the internet probe. The state gets the
// stub page and OpenStreetMap.

#include "FormVexaState.h"

#include "PageResources.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class StubMapPages
{
public:
    QTemporaryDir dataFolder{TestHome() + "/data-XXXXXX"};
    TestHttpServer server;

    // Call from the test's set-up (it may fail the test).
    void Prepare(FormVexaState &state)
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = dataFolder.path() + "/";
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_6.vxa", PadDocCaption + "Vexa_6.vxa"));
        PageResourceContext context;
        context.PadDocCaption = PadDocCaption;
        UnZipAll(context);
        server.route("/maps/api/js", TestHttpServer::Response::ok("", "text/javascript"));
        Online(true);
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        qputenv("VEXA_MAP_PROVIDER", server.url("").toUtf8());
        state.strTile1 = "stub";
        state.WP_GROUPMAX = 25;
        state.UseOSM = 1;
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
    }
    ~StubMapPages()
    {
        qunsetenv("VEXA_PROBE_URL");
        qunsetenv("VEXA_MAP_PROVIDER");
        PadDocCaption.clear();
    }

    // Whether the internet probe answers.
    void Online(bool up)
    {
        server.route("/probe",
                     up ? TestHttpServer::Response::ok("up") : TestHttpServer::Response::withStatus(503));
    }
};
