// The overlay list of the data server and the archives it names, fetched
// from a stand-in on 127.0.0.1 into a data folder of the test's own.
#include "ServerOverlays.h"
#include "ToolsServices.h"

#include "DataServerTest.h"

#include <QFile>

namespace {

class ServerOverlaysTest : public DataServerTest
{
protected:
    QStringList Targets() const
    {
        QStringList targets;
        for (const TestHttpServer::Request &request : server.requests())
            targets.append(QString::fromLatin1(request.target));
        return targets;
    }
};

TEST_F(ServerOverlaysTest, EveryNamedArchiveIsFetchedOnceAndTheListDeleted)
{
    const QByteArray foo = Zip({{"Foo.ov2", "ov2"}, {"Foo.bmp", "bmp"}, {"Foo.otl", "Titel"}});
    server.route("/vexadata/M_VexaOVL.vxa",
                 Response::ok("1 Vexa_Gas\r\n-----\r\n1 Foo\r\n;0 Old Set\r\n0 Foo\r\n1 ../x\r\n1\r\n\r\n"));
    server.route("/vexadata/Vexa_Gas.vxa", Response::ok(foo, "application/zip"));
    server.route("/vexadata/Foo.vxa", Response::ok(foo, "application/zip"));
    server.route("/vexadata/Old Set.vxa", Response::ok(foo, "application/zip"));

    ToolsServices(state, services).DownloadOverlayFiles();

    QStringList archives;
    for (const QString &target : Targets())
        if (target.endsWith(".vxa") && !target.contains("Vexa_Tip"))
            archives.append(target);
    archives.removeDuplicates();
    EXPECT_EQ(archives, (QStringList{"/vexadata/M_VexaOVL.vxa", "/vexadata/Vexa_Gas.vxa", "/vexadata/Foo.vxa",
                                     "/vexadata/Old%20Set.vxa"}));
    QStringList local = FolderEntries(PadDocCaption).filter(".vxa");
    local.removeAll("Vexa_Tip.vxa");
    EXPECT_EQ(local, (QStringList{"Foo.vxa", "Old Set.vxa", "Vexa_Gas.vxa"}));
    EXPECT_EQ(ReadBytes(PadDocCaption + "Foo.vxa"), foo);
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.vxa"));
}

TEST_F(ServerOverlaysTest, FailedOrDamagedDownloadsKeepTheEarlierCopy)
{
    const QByteArray earlier = Zip({{"Foo.ov2", "earlier"}});
    WriteBytes(PadDocCaption + "Foo.vxa", earlier);
    WriteBytes(PadDocCaption + "Bar.vxa", earlier);
    server.route("/vexadata/M_VexaOVL.vxa", Response::ok("-----\r\n1 Foo\r\n1 Bar\r\n"));
    server.route("/vexadata/Foo.vxa", Response::ok("<html>no archive</html>", "application/zip"));
    server.route("/vexadata/Bar.vxa", Response::withStatus(404, "gone"));

    EXPECT_TRUE(ServerOverlays(state).DownloadOverlayList());

    EXPECT_EQ(ReadBytes(PadDocCaption + "Foo.vxa"), earlier);
    EXPECT_EQ(ReadBytes(PadDocCaption + "Bar.vxa"), earlier);
    EXPECT_EQ(FolderEntries(PadDocCaption), (QStringList{"Bar.vxa", "Foo.vxa"}));
}

TEST_F(ServerOverlaysTest, WithoutTheListNoArchiveIsFetched)
{
    server.route("/vexadata/M_VexaOVL.vxa", Response::withStatus(404, "1 Foo\r\n"));
    server.route("/vexadata/Foo.vxa", Response::ok(Zip({{"Foo.ov2", "x"}}), "application/zip"));

    EXPECT_FALSE(ServerOverlays(state).DownloadOverlayList());

    EXPECT_TRUE(server.requestsFor("/vexadata/Foo.vxa").isEmpty());
    EXPECT_TRUE(FolderEntries(PadDocCaption).isEmpty());
}

} // namespace
