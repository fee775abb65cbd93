// The route-track trail over a simulated TomTom drive, a simulated handheld
// and a fake network navigator; the hand-over to the route copy; the colour.

#include "PoiTrailCommand.h"
#include "GpsBabel.h"
#include "PoiTrail.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "FakeNavigator.h"
#include "FakePollingTimers.h"
#include "FolderPortableBackend.h"
#include "PortableDeviceServices.h"
#include "RouteFilesServices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDrives.h"
#include "SimulatedHandheld.h"
#include "TestFiles.h"

#include <QAction>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace {

// Detection answers the token the test chose; the rest is the real access
// layer over the simulated devices, except the cloud account, a set of names.
class TrailNavigator : public PortableDeviceServices
{
public:
    using PortableDeviceServices::PortableDeviceServices;
    QString token;
    QStringList inCloud;
    // The search flags are logged but have no effect on the answer, so a test picks the kind of
    // device through token alone.
    QString ZoekTomTom(bool allowPDA, bool raise, bool findSD, bool busy, bool nav4Only) override
    {
        record("ZoekTomTom", allowPDA, raise, findSD, busy, nav4Only);
        return token;
    }
    bool Nav4_FileExists(const QString &name) override
    {
        record("Nav4_FileExists", name);
        return inCloud.contains(name);
    }
};

class TrackPage : public ServicesMapPage
{
public:
    QString track;
    // The list is logged by address, which the call log prints as "object"; the expected entry is
    // therefore getMyTracks(object, true).
    QString getMyTracks(const TListView &list, bool force) override
    {
        record("getMyTracks", &list, force);
        return track;
    }
};

class AnsweringRename : public ServicesEditing
{
public:
    AnsweringRename(FormVexaState &state, QString answer) : state_(state), answer_(std::move(answer)) {}
    // Leaves Tag 1 and the new name in lblRename before returning, so the caller finds the answer
    // there without a real dialog. The unnamed third argument is left out of the log.
    void ShowRenameDialog(const QString &label, const QString &name, const QString &, bool phoneRow) override
    {
        record("ShowRenameDialog", label, name, phoneRow);
        state_.lblRename.Tag = 1;
        state_.lblRename.Caption = answer_;
    }

private:
    FormVexaState &state_;
    QString answer_;
};

// Longitude comes before latitude, as in the file's records, while TrailPoint is built with
// latitude first; swapping them in an initialiser still compiles. Both are in 1/100000 degree, so
// 450000 is 4.5.
struct Poi
{
    qint32 lon, lat;
    QString name;
    bool operator==(const Poi &) const = default;
};

// The type-2 records of a TomTom POI file.
QList<Poi> Records(const QByteArray &bytes)
{
    QList<Poi> out;
    auto int32 = [&](qsizetype at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
    // At least 14 bytes must remain: 13 for type, length, longitude and latitude, and one for the
    // closing zero of the name. That keeps the integer reads inside the data.
    for (qsizetype at = 0; at + 13 < bytes.size();) {
        EXPECT_EQ(bytes[at], 2);
        const qint32 length = int32(at + 1);
        // The length counts the whole record, so the name is length minus 14 bytes long. For
        // WayPoint that is 22 - 14 = 8 letters, and the next record starts 22 bytes on.
        out.append({int32(at + 5), int32(at + 9), QString::fromLatin1(bytes.mid(at + 13, length - 14))});
        at += length;
    }
    return out;
}

// The files of a multipart upload, in body order.
QList<std::pair<QString, QByteArray>> UploadedFiles(const QByteArray &body)
{
    QList<std::pair<QString, QByteArray>> files;
    const QByteArray boundary = body.left(body.indexOf("\r\n"));
    qsizetype at = 0;
    const QByteArray mark = "filename=\"";
    while ((at = body.indexOf(mark, at)) >= 0) {
        const qsizetype nameEnd = body.indexOf('"', at + mark.size());
        const QString name = QString::fromUtf8(body.mid(at + mark.size(), nameEnd - at - mark.size()));
        const qsizetype start = body.indexOf("\r\n\r\n", nameEnd) + 4;
        const qsizetype end = body.indexOf("\r\n" + boundary, start);
        files.append({name, body.mid(start, end - start)});
        // Searching on from the end of the content keeps a filename=" inside a file's bytes from
        // being taken for another part.
        at = end;
    }
    return files;
}

// The order is used as an index into the names in DeviceName, so both must change together.
enum class Device { Drive, Handheld, Network };

class PoiTrailCommandTest : public ::testing::Test
{
protected:
    PoiTrailCommandTest()
    {
        PadDocCaption = data.path() + QStringLiteral("/data/");
        QDir().mkpath(PadDocCaption);
        WriteMyProfileString("Options", "TrackTTColor", "#00ff00");
        WriteMyProfileString("Options", "NavigatorAddress", QString());
        document.Tag = 1;
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet(1, &document));
        state.PageControl1.Pages[0].Caption = QStringLiteral("Tour");
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &document;
        state.SetDocumentName(document, data.path() + QStringLiteral("/routes/Tour"), QStringLiteral(".itn"));
        state.MyStorageCardFolder = state.StorageCardPOI = QStringLiteral("\\Storage Card\\");
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        auto n = std::make_unique<TrailNavigator>(
            state, services, std::make_unique<FolderPortableBackend>(data.path() + "/mtp"));
        // The plain pointer is taken before ownership moves into services. It stays usable because
        // no test replaces the navigator again.
        navigator = n.get();
        services.Navigator.replace(std::move(n));
        auto page = std::make_unique<TrackPage>();
        trackPage = page.get();
        services.MapPage.replace(std::move(page));
        sender.setObjectName(QStringLiteral("M_TomTom_Tracks_Copy"));
    }

    // An off-road route of points 0.0007 degree (78 m) apart northward,
    // named P1, P2, …
    void OffRoad(int count, bool loop = false)
    {
        document.SpeedButton18.Down = true;
        for (int i = 0; i < count; ++i) {
            // A loop's last point gets step 0 and so the first one's coordinates, while its name
            // still counts on: with six points it is P6 at latitude 52.0.
            const int step = loop && i == count - 1 ? 0 : i;
            const QString line = QStringLiteral("450000|%1|P%2|0|").arg(5200000 + step * 70).arg(i + 1);
            // Both lists are filled in step: the document's holds the full row with position and
            // name, the form's just the name. A test that empties one has to empty the other.
            document.ListView1.Add().Caption = line;
            state.ListView1.Add().Caption = QStringLiteral("P%1").arg(i + 1);
        }
    }

    // Besides setting the token, it gives the drive or handheld a marker file whose CurrentMap
    // names Europe and a map folder of that name with cline.dat. The trail is expected in that
    // folder; the network case has no folder and is read back from its uploads.
    void Attach(Device device)
    {
        switch (device) {
        case Device::Drive:
            drives.add(u'E');
            drives.tomTomMarker(u'E', true, "GO", "CurrentMap=Europe\r\n");
            drives.file(u'E', "Europe/cline.dat");
            navigator->token = QStringLiteral("E:");
            break;
        case Device::Handheld:
            handheld.addFile("\\Storage Card\\ttnavigator.bif",
                             "[TomTom NAVIGATOR]\r\nCurrentMap=Europe\r\n");
            handheld.addFile("\\Storage Card\\Europe\\cline.dat");
            navigator->token = QStringLiteral("PDA");
            break;
        case Device::Network:
            network.use();
            navigator->token = QStringLiteral("NAV");
            break;
        }
    }

    // The trail's files as they arrived on the device, by name.
    std::map<QString, QByteArray> Arrived(Device device)
    {
        std::map<QString, QByteArray> files;
        if (device == Device::Network) {
            for (const QByteArray &upload : network.uploads)
                for (const auto &[name, bytes] : UploadedFiles(upload))
                    files.emplace(name, bytes);
            return files;
        }
        const QString folder = device == Device::Drive ? drives.root(u'E') + "/Europe"
                                                       : handheld.local("\\Storage Card\\Europe");
        for (const QString &name : QDir(folder).entryList({"*VexaRoute*"}, QDir::Files))
            files.emplace(name, ReadBytes(folder + u'/' + name));
        return files;
    }

    QStringList Staged() const { return QDir(PadDocCaption + "TomTom").entryList(QDir::Files); }

    void Copy() { PoiTrailCommand(state, services).M_TomTom_Tracks_CopyClick(&sender); }

    QTemporaryDir data;
    SimulatedDrives drives;
    SimulatedHandheld handheld;
    FakeNavigator network;
    ScriptedDialogs dialogs;
    FakePollingTimers timers;
    // Declared before services because fakes stored there, such as AnsweringRename, hold a
    // reference to it, and members are destroyed in reverse order.
    FormVexaState state;
    Services services;
    TFormMaps document{1};
    TrailNavigator *navigator = nullptr;
    TrackPage *trackPage = nullptr;
    QAction sender;
};

std::string DeviceName(const ::testing::TestParamInfo<Device> &info)
{
    const char *names[] = {"Drive", "Handheld", "Network"};
    return names[int(info.param)];
}

class TrailToEveryDevice : public PoiTrailCommandTest, public ::testing::WithParamInterface<Device>
{
};

TEST_P(TrailToEveryDevice, SevenPointsInFiveFilesWithTheirIconsAndTheEnds)
{
    const Device device = GetParam();
    Attach(device);
    // The 78 m spacing lies between the 50 m that ThinTrail keeps and the 100 m above which
    // FillTrail adds points, so either pass would leave seven points as they are.
    OffRoad(7);
    dialogs.expectMessage("The file has been copied to your TomTom!", MsgBox::IdOk);
    Copy();

    const std::map<QString, QByteArray> arrived = Arrived(device);
    QStringList names;
    for (const auto &[name, bytes] : arrived)
        names << name;
    // The names come in staging order, while the map gives its keys sorted, so they are sorted for
    // this comparison. There are 13: an .ov2 and a .bmp for each of five files, the pair for the
    // ends, and one ending in 0.bmp.
    QStringList expectedNames = TrailStagingNames(U("Tour"));
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(names, expectedNames);

    auto trailPoint = [](int i) { return Poi{450000, 5200000 + (i - 1) * 70, U("WayPoint")}; };
    // Trail points are dealt out in turn over five files, so point 6 falls into file 1 again and
    // point 7 into file 2.
    const QList<QList<int>> files = {{1, 6}, {2, 7}, {3}, {4}, {5}};
    // The five numbered icons share one shape, taken from icon 1: white pixels must stay white and
    // the others must take the stored #00ff00.
    const QImage ring = TrailIcon(1);
    for (int n = 1; n <= 5; ++n) {
        QList<Poi> expected;
        for (int i : files[n - 1])
            expected << trailPoint(i);
        const QString stem = QStringLiteral("Tour-VexaRoute-%1").arg(n);
        EXPECT_EQ(Records(arrived.at(stem + ".ov2")), expected) << n;
        const QImage icon = QImage::fromData(arrived.at(stem + ".bmp"), "BMP");
        ASSERT_EQ(icon.size(), QSize(22, 22)) << n;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x)
                ASSERT_EQ(icon.pixel(x, y), ring.pixel(x, y) == 0xFFFFFFFFu ? 0xFFFFFFFFu : 0xFF00FF00u)
                    << n << " at " << x << "," << y;
    }
    // The ends keep their own route names instead of WayPoint. P7 lies six steps north: 5200000 +
    // 6 * 70 = 5200420.
    EXPECT_EQ(Records(arrived.at("Tour-VexaRoute-.ov2")),
              QList<Poi>({{450000, 5200000, U("P1")}, {450000, 5200420, U("P7")}}));
    EXPECT_EQ(QImage::fromData(arrived.at("Tour-VexaRoute-.bmp"), "BMP"), TrailIcon(0));
    // Despite its extension this file holds POI records, as many as the trail has points.
    EXPECT_EQ(Records(arrived.at("Tour-VexaRoute-0.bmp")).size(), 7);

    if (device == Device::Network) {
        ASSERT_EQ(network.uploads.size(), 1);
        const auto uploaded = UploadedFiles(network.uploads[0]);
        QStringList order;
        // Here the order itself counts, so the names are not sorted. Files after the thirteenth
        // are allowed and not compared, and the size check keeps a short upload from being read
        // past its end.
        for (int i = 0; i < 13 && i < uploaded.size(); ++i)
            order << uploaded[i].first;
        EXPECT_EQ(order, TrailStagingNames(U("Tour")));
    }
    EXPECT_EQ(Staged(), QStringList());
    EXPECT_EQ(state.ForceMyTracks, 0);
    EXPECT_EQ(services.MainWindow->calls.filter("ShowBusyMsg"),
              QStringList({U("ShowBusyMsg(true)"), U("ShowBusyMsg(false)")}));
    EXPECT_EQ(document.Identity.baseName, data.path() + "/routes/Tour");
}

INSTANTIATE_TEST_SUITE_P(PoiTrail, TrailToEveryDevice,
                         ::testing::Values(Device::Drive, Device::Handheld, Device::Network), DeviceName);

TEST_F(PoiTrailCommandTest, GpsBabelReadsTheTrailFiles)
{
    Attach(Device::Drive);
    OffRoad(7);
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    Copy();
    const struct
    {
        const char *file;
        int records;
    } files[] = {{"Tour-VexaRoute-1.ov2", 2}, {"Tour-VexaRoute-3.ov2", 1}, {"Tour-VexaRoute-.ov2", 2}};
    // A second, independent reader checks the format that Records() parses by hand. The CSV has a
    // header row, hence one row more than there are records.
    for (const auto &f : files) {
        const QString csv =
            Babel({"-i", "tomtom", "-f", drives.root(u'E') + "/Europe/" + f.file, "-o", "unicsv", "-F", "-"});
        const QStringList rows = csv.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(rows.size(), f.records + 1) << f.file << csv.toStdString();
        if (QLatin1String(f.file) == QLatin1String("Tour-VexaRoute-1.ov2")) {
            EXPECT_TRUE(csv.contains(U("52.000000,4.500000,\"WayPoint\""))) << csv.toStdString();
            // Point 6, the second in file 1: 5200000 + 5 * 70 = 5200350, which is 52.0035 degrees.
            EXPECT_TRUE(csv.contains(U("52.003500,4.500000,\"WayPoint\""))) << csv.toStdString();
        }
    }
}

TEST_F(PoiTrailCommandTest, ALoopGetsTwoEqualEndRecords)
{
    Attach(Device::Drive);
    OffRoad(6, true);
    // OffRoad() named the sixth point P6; here it takes the first one's name too, so that position
    // and name both match and the records can be equal.
    document.ListView1.Items(5).Caption = U("450000|5200000|P1|0|");
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    Copy();
    const QList<Poi> ends = Records(Arrived(Device::Drive).at("Tour-VexaRoute-.ov2"));
    ASSERT_EQ(ends.size(), 2);
    EXPECT_EQ(ends[0], ends[1]);
}

TEST_F(PoiTrailCommandTest, TheTrackIsThinnedAndFilled)
{
    // 31 points 22 m apart with a second leg: every third stays (67 m) and
    // the last, 11 trail points in all.
    Attach(Device::Drive);
    OffRoad(2);
    // Must follow OffRoad(), which sets the button down. With it released, the command takes its
    // points from getMyTracks, and the two rows just keep the route from being empty.
    document.SpeedButton18.Down = false;
    QStringList points;
    for (int i = 0; i <= 30; ++i)
        points << QStringLiteral("(%1, 4.50000)").arg(52.0 + i * 0.0002, 0, 'f', 5);
    // The underscore between the legs sits after twelve points, and thinning has to run across it
    // as if the track were one line. Were the legs thinned apart, entry 11 would stay as the last
    // of its leg and the counts would change.
    trackPage->track = points.mid(0, 12).join(u',') + u'_' + points.mid(12).join(u',');
    state.CancelCreatingTracks = 1;
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(trackPage->calls, QStringList({U("getMyTracks(object, true)")}));
    EXPECT_EQ(state.CancelCreatingTracks, 0);
    const std::map<QString, QByteArray> arrived = Arrived(Device::Drive);
    // Entries 0, 3, 6 and so on up to 30 make 11 points; dealt over five files, file 1 gets points
    // 1, 6 and 11, the others two each.
    const int counts[] = {3, 2, 2, 2, 2};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Records(arrived.at(QStringLiteral("Tour-VexaRoute-%1.ov2").arg(n))).size(), counts[n - 1])
            << n;
    EXPECT_EQ(Records(arrived.at("Tour-VexaRoute-1.ov2")).last().lat, 5200000 + 30 * 20);
}

TEST_F(PoiTrailCommandTest, TooFewPointsEndWithAMessageAndTheTimersRunning)
{
    const struct
    {
        const char *what;
        int points;
        bool offRoad;
        QString track;
        const char *message;
    } cases[] = {
        {"one point", 1, true, {}, "You cannot copy an empty file"},
        {"four off-road points", 4, true, {}, "An error occurred copying"},
        {"a track of one point", 3, false, U("(52.0, 4.5)"), "An error occurred copying"},
        {"no track", 3, false, {}, "An error occurred copying"},
    };
    Attach(Device::Drive);
    // Five points are enough, as the runs with OffRoad(5) show, one for each numbered file; four
    // are not. A single row is refused with a message of its own.
    for (const auto &c : cases) {
        document.ListView1.Clear();
        state.ListView1.Clear();
        OffRoad(c.points);
        document.SpeedButton18.Down = c.offRoad;
        trackPage->track = c.track;
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        Copy();
        EXPECT_TRUE(timers.running) << c.what;
        EXPECT_EQ(Arrived(Device::Drive).size(), 0u) << c.what;
        EXPECT_EQ(Staged(), QStringList()) << c.what;
        EXPECT_EQ(state.ForceMyTracks, 0) << c.what;
    }
}

TEST_F(PoiTrailCommandTest, AnUnnamedDocumentIsNamedForTheRunOnly)
{
    const struct
    {
        const char *what;
        bool mapFolder;
        const char *message;
    } cases[] = {
        {"copied", true, "has been copied"},
        {"the map folder is gone", false, "An error occurred copying"},
    };
    for (const auto &c : cases) {
        // A drive object per case gives the second one a disk without the first one's Europe
        // folder, though its marker still names Europe as the current map.
        SimulatedDrives own;
        own.add(u'F');
        own.tomTomMarker(u'F', true, "GO", "CurrentMap=Europe\r\n");
        if (c.mapFolder)
            own.folder(u'F', "Europe");
        navigator->token = QStringLiteral("F:");
        if (document.ListView1.Count() == 0)
            OffRoad(5);
        state.SetDocumentBaseName(document, QString());
        auto rename = std::make_unique<AnsweringRename>(state, U("Trip"));
        AnsweringRename *asked = rename.get();
        services.Editing.replace(std::move(rename));
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        Copy();
        EXPECT_EQ(asked->calls, QStringList({U("ShowRenameDialog(\"Tour\":, Tour, false)")})) << c.what;
        EXPECT_EQ(QFileInfo::exists(own.root(u'F') + "/Europe/Trip-VexaRoute-.ov2"), c.mapFolder) << c.what;
        // The name Trip serves for the files alone: on success and on failure the document must be
        // unnamed again.
        EXPECT_EQ(document.Identity.baseName, QString()) << c.what;
        EXPECT_EQ(Staged(), QStringList()) << c.what;
    }
}

TEST_F(PoiTrailCommandTest, AStagingFileThatCannotBeWrittenEndsTheRunCleanly)
{
    Attach(Device::Drive);
    OffRoad(5);
    state.SetDocumentBaseName(document, QString());
    services.Editing.replace(std::make_unique<AnsweringRename>(state, U("Trip")));
    // A file where the staging folder belongs.
    WriteBytes(PadDocCaption + "TomTom", "not a folder");
    // The exception reaches the caller, so the checks below show that the busy message, the
    // timers, the flag and the borrowed name are restored on that path as well.
    EXPECT_THROW(Copy(), std::runtime_error);
    EXPECT_EQ(state.ForceMyTracks, 0);
    EXPECT_EQ(services.MainWindow->calls.filter("ShowBusyMsg"),
              QStringList({U("ShowBusyMsg(true)"), U("ShowBusyMsg(false)")}));
    EXPECT_EQ(document.Identity.baseName, QString());
    EXPECT_TRUE(timers.running);
    EXPECT_EQ(Arrived(Device::Drive).size(), 0u);
}

TEST_F(PoiTrailCommandTest, AnExistingTrailIsReplacedOnlyWhenTheUserSaysSo)
{
    Attach(Device::Drive);
    OffRoad(5);
    for (const int answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        // Written anew in each round, so the question comes up both times. Of the 13 names just
        // this one exists beforehand, and one question covers the run.
        drives.file(u'E', "Europe/Tour-VexaRoute-.ov2", "old");
        dialogs.expectMessage("This file name already exists on your TomTom.", answer);
        if (answer == MsgBox::IdYes)
            dialogs.expectMessage("has been copied", MsgBox::IdOk);
        Copy();
        const std::map<QString, QByteArray> arrived = Arrived(Device::Drive);
        EXPECT_EQ(arrived.at("Tour-VexaRoute-.ov2") == "old", answer == MsgBox::IdNo);
        EXPECT_EQ(arrived.size(), answer == MsgBox::IdNo ? 1u : 13u);
        EXPECT_EQ(Staged(), QStringList());
    }
}

// Trail files on the drive that are links naming files outside it are
// replaced themselves: nothing is written where they point.
TEST_F(PoiTrailCommandTest, LinksPlantedOnTheDriveAreNeverWrittenThrough)
{
    Attach(Device::Drive);
    OffRoad(5);
    const QString outside = data.path() + "/home";
    QDir().mkpath(outside);
    // The targets do not exist, so the links dangle and no question about existing files is
    // expected. Writing through one would create a file in the outside folder.
    for (const QString &name : TrailStagingNames(U("Tour")))
        MakeLink(drives.root(u'E') + "/Europe/" + name, outside + "/" + name);
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    Copy();
    EXPECT_EQ(FolderEntries(outside), QStringList());
    EXPECT_EQ(Arrived(Device::Drive).size(), 13u);
    // isSymLink() looks at the entry itself, so a regular file must have taken the link's place.
    for (const QString &name : TrailStagingNames(U("Tour")))
        EXPECT_FALSE(QFileInfo(drives.root(u'E') + "/Europe/" + name).isSymLink()) << name.toStdString();
}

TEST_F(PoiTrailCommandTest, CloudPhoneAndMotorcycleNavigatorGoToTheRouteCopy)
{
    const struct
    {
        const char *token;
        bool inCloud;
        int answer; // to Q10; 0 when not asked
        bool handedOver;
        QStringList cloudAsked;
    } cases[] = {
        {"NA4", false, 0, true, {U("Nav4_FileExists(Tour.itn)")}},
        {"AND", false, 0, true, {U("Nav4_FileExists(Tour.itn)")}},
        {"AND", true, MsgBox::IdNo, false, {U("Nav4_FileExists(Tour.itn)")}},
        {"N4A", true, 0, true, {}},
    };
    OffRoad(5);
    // The cloud is asked about the .itn route and not about trail files, and for N4A it is not
    // asked at all, even though the name is there. Declining the question is the one case here
    // that stops the hand-over.
    for (const auto &c : cases) {
        auto devices = std::make_unique<ServicesDevices>();
        ServicesDevices *copy = devices.get();
        services.Devices.replace(std::move(devices));
        navigator->calls.clear();
        navigator->token = QLatin1String(c.token);
        navigator->inCloud = c.inCloud ? QStringList{U("Tour.itn")} : QStringList();
        if (c.answer)
            dialogs.expectMessage("already exists", c.answer);
        Copy();
        EXPECT_EQ(copy->calls,
                  c.handedOver ? QStringList({U("M_TomTom_CopyClick(M_TomTom_Tracks_Copy)")}) : QStringList())
            << c.token;
        EXPECT_EQ(navigator->calls.filter("Nav4_FileExists"), c.cloudAsked) << c.token;
        EXPECT_EQ(Staged(), QStringList()) << c.token;
        EXPECT_EQ(state.ForceMyTracks, 0) << c.token;
    }
}

TEST_F(PoiTrailCommandTest, TheColourIsStoredAndPainted)
{
    const struct
    {
        QColor chosen; // invalid: cancelled
        QString stored;
    } cases[] = {
        {QColor(255, 0, 0), U("#f00000")},
        {QColor(255, 255, 255), U("#fafafa")},
        {QColor(0x20, 0x40, 0x60), U("#204060")},
        {QColor(), U("#204060")},
    };
    WriteMyProfileString("Options", "TrackTTColor", QString());
    QString preset = U("#0000ff");
    navigator->token = U("E:");
    // The cases build on one another: the colour stored by one is the colour the next dialog opens
    // with. The first opens with #0000ff because the setting is empty, and a cancelled dialog
    // leaves #204060.
    for (const auto &c : cases) {
        services.MainWindow->calls.clear();
        QColor shown;
        dialogs.expectModal("ColorDialog1", [&](QObject *o) {
            auto *dialog = static_cast<QColorDialog *>(o);
            shown = dialog->currentColor();
            if (!c.chosen.isValid())
                return int(QDialog::Rejected);
            dialog->setCurrentColor(c.chosen);
            return int(QDialog::Accepted);
        });
        PoiTrailCommand(state, services).M_TomTom_Tracks_ColorClick(&sender);
        EXPECT_EQ(shown, QColor(preset)) << c.stored.toStdString();
        EXPECT_EQ(GetMyProfileString("Options", "TrackTTColor", "none"), c.stored);
        EXPECT_EQ(services.MainWindow->calls.filter("PaintTrackColour"),
                  c.chosen.isValid() ? QStringList({"PaintTrackColour(" + c.stored + ")"}) : QStringList());
        preset = c.stored;
    }

    // For this device the refusal comes instead of the colour dialog, and the setting keeps its
    // last value.
    navigator->token = U("N4A");
    dialogs.expectMessage("This function is not supported by your TomTom.", MsgBox::IdOk);
    PoiTrailCommand(state, services).M_TomTom_Tracks_ColorClick(&sender);
    EXPECT_EQ(GetMyProfileString("Options", "TrackTTColor", "none"), preset);
}

} // namespace
