// Routes restored after a crash, on the real program: every tab's map draws
// the route its list holds, whatever arrives beside the restore (a file
// handed over while the question stands) and whatever ends while the
// restored pages load (the start's downloads). A map that draws the route
// calculates its legs, so the distance it reports comes with the route's
// time ("[0:10] 10.0 km."), which the tab's caption shows after the name.
#include "RoutingStandIn.h"
#include "VexaProcess.h"

#include "document/OpenDocumentsBackup.h"

#include <QThread>

#include <atomic>
#include <functional>

namespace {

using namespace vexaprocess;
using Response = TestHttpServer::Response;


// An itinerary of three points near Zurich, named after the file.
QByteArray RouteOfThree(const QByteArray &name)
{
    return "850000|4730000|" + name + " start|4|\r\n860000|4740000|" + name + " middle|0|\r\n870000|4750000|" +
           name + " end|2|\r\n";
}

// A routing service on a thread of its own, so that it answers while the
// test waits on the program; while held it keeps its answers back.
class HeldRouting
{
public:
    std::atomic<bool> held = false;

    HeldRouting()
    {
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                server_ = std::make_unique<TestHttpServer>();
                const TestHttpServer::Handler road = RoutingStandIn([](const QPointF &from, const QPointF &to) {
                    return QJsonArray{QJsonArray{from.x(), from.y()}, QJsonArray{(from.x() + to.x()) / 2, from.y()},
                                      QJsonArray{to.x(), to.y()}};
                });
                server_->fallback([this, road](const TestHttpServer::Request &request) {
                    WaitFor([this] { return !held; }, kWaitMs);
                    return road(request);
                });
                url_ = server_->url("/").toUtf8();
            },
            Qt::BlockingQueuedConnection);
    }
    ~HeldRouting()
    {
        held = false;
        QMetaObject::invokeMethod(&context_, [this] { server_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool listening() const { return !url_.isEmpty(); }
    QByteArray url() const { return url_; }

private:
    QThread thread_;
    QObject context_;
    std::unique_ptr<TestHttpServer> server_;
    QByteArray url_;
};

class RestoredRoutes : public VexaProcessFixture
{
protected:
    void SetUp() override
    {
        VexaProcessFixture::SetUp();
        if (HasFatalFailure())
            return;
        LaterStart();
        WriteMyProfileString("Options", "BackupInterval", "1");
        QDir().mkpath(folder.filePath("tmp"));
        environment.insert("TMPDIR", folder.filePath("tmp"));
        environment.insert("VEXA_STAGE_LOG", "1");
        // The routing service of the data server's configuration is the
        // test's own.
        ASSERT_TRUE(routing.listening());
        for (const char *base : {"krux", "vexadata"}) {
            const QString file = folder.filePath(QString("server/%1/Vexa_data.txt").arg(base));
            QByteArray text = ReadBytes(file);
            ASSERT_TRUE(text.contains("\r\nhttp://127.0.0.1:9/?\r\n")) << file.toStdString();
            text.replace("\r\nhttp://127.0.0.1:9/?\r\n", "\r\n" + routing.url() + "?\r\n");
            WriteBytes(file, text);
        }
    }
    QString File(const QByteArray &name)
    {
        const QString path = folder.filePath("docs/" + QString::fromLatin1(name) + ".itn");
        if (!QFileInfo::exists(path))
            WriteBytes(path, RouteOfThree(name));
        return path;
    }
    BackupContents Backup() const { return ParseBackupText(QString::fromUtf8(ReadBytes(Data(kBackupFileName)))); }

    // The program started with the first file and handed the others, each
    // in its tab; killed once its backup holds them all.
    void OpenAndCrash(const QList<QByteArray> &names)
    {
        QProcess vexa;
        StartWithDocument(vexa, {File(names.first())}, &errors);
        if (HasFatalFailure())
            return;
        for (qsizetype i = 1; i < names.size(); ++i)
            HandOver(File(names[i]));
        ASSERT_TRUE(WaitWhileRunning(vexa, [&] { return Backup().blocks.size() == names.size(); }))
            << errors.data();
        Kill(vexa);
    }
    // A second start hands the file over to the running program and ends.
    void HandOver(const QString &file)
    {
        QProcess second;
        Start(second, {file});
        ASSERT_TRUE(second.waitForFinished(kWaitMs));
    }
    // Two routes opened and the program killed; a start after the crash
    // whose routing service holds its answers until the start's downloads
    // have ended; what happens while its question stands; Yes with the key.
    // False when the test failed on the way.
    bool RestoreAfterCrash(QProcess &vexa, const std::function<void()> &whileAsked = {})
    {
        OpenAndCrash({"Alpha ride", "Bravo ride"});
        if (HasFatalFailure())
            return false;
        errors.clear();
        routing.held = true;
        Start(vexa, {});
        EXPECT_GE(WaitForReport(vexa, &errors, kRestoreQuestion), 0) << errors.data();
        if (whileAsked)
            whileAsked();
        if (HasFailure() || PressKeys(vexa, &errors, "Y") < 0 ||
            WaitForReport(vexa, &errors, kStartDownloadsEnded) < 0)
            return false;
        routing.held = false;
        return true;
    }
    // Every tab shown in turn (Ctrl+Tab) shows the distance its map reported
    // with the route's time, below the list and in its caption; the captions
    // of the tabs that do not, else empty.
    QStringList TabsWithoutTheirRoute(QProcess &vexa, int count)
    {
        QStringList missing;
        for (int k = 0; k < count; ++k) {
            int current = -1;
            Shown(vexa, &errors, "PageControl1", &current);
            const bool drawn = WaitWhileRunning(
                vexa,
                [&] {
                    const QStringList distance = Shown(vexa, &errors, "lblDistance");
                    return !distance.isEmpty() && distance.first().startsWith('[') &&
                           distance.first().endsWith(" km.") &&
                           Shown(vexa, &errors, "PageControl1").value(current).contains(" ([");
                },
                kWaitMs / 3);
            if (!drawn)
                missing << Shown(vexa, &errors, "PageControl1").value(current) + ": " +
                               Shown(vexa, &errors, "lblDistance").join("");
            if (PressKeys(vexa, &errors, "Ctrl+Tab", errors.size()) < 0)
                break;
            WaitWhileRunning(vexa, [&] {
                int now = -1;
                Shown(vexa, &errors, "PageControl1", &now);
                return now != current;
            });
        }
        return missing;
    }

    QByteArray errors;
    HeldRouting routing;
};

// A file handed over while the restore question stands opens beside the
// restored documents; the routing service answers only once the start's
// downloads have ended. Every tab's map draws its route.
TEST_F(RestoredRoutes, AFileHandedOverDuringTheQuestionLeavesEveryRouteDrawn)
{
    QProcess vexa;
    ASSERT_TRUE(RestoreAfterCrash(vexa, [&] { HandOver(File("Charlie ride")); })) << errors.data();
    ASSERT_TRUE(WaitWhileRunning(vexa, [&] { return Shown(vexa, &errors, "PageControl1").size() == 3; }))
        << Shown(vexa, &errors, "PageControl1").join(", ").toStdString();
    EXPECT_EQ(TabsWithoutTheirRoute(vexa, 3), QStringList()) << errors.data();
    Kill(vexa);
}

// The start's downloads end while the restored pages still wait for their
// routes: every tab's map draws its route.
TEST_F(RestoredRoutes, TheStartsDownloadsEndingWhileThePagesLoadLeaveEveryRouteDrawn)
{
    QProcess vexa;
    ASSERT_TRUE(RestoreAfterCrash(vexa)) << errors.data();
    ASSERT_EQ(Shown(vexa, &errors, "PageControl1").size(), 2);
    EXPECT_EQ(TabsWithoutTheirRoute(vexa, 2), QStringList()) << errors.data();
    Kill(vexa);
}

} // namespace
