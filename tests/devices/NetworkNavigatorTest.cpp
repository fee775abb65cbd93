/*
 * Runs the NAV3_ calls against fake HTTP servers and compares both their results and the raw
 * requests they cause. A test fills the FakeNavigator with files, a settings page, an upload
 * answer or a failure mode, makes the call, then reads back its files, uploads and request log.
 * The back end and its timeouts outlive a single test, so the fixture resets them around each of
 * its tests. The tests after the fixture's cover the choice of peer and address, USB detection and
 * the folder back end.
 */
#include "NetworkNavigator.h"

#include "FakeNavigator.h"
#include "NavigatorBackend.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class NetworkNavigator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops a back end left by an earlier test, so that the calls of this test have to choose
        // one again, after nav.use() has put the fake in place.
        SetNavigatorBackend(nullptr);
        nav.use();
    }
    void TearDown() override
    {
        SetNavigatorBackend(nullptr);
        // Two tests shorten these limits through the returned reference; assigning a default-made
        // value brings the normal ones back for the tests that follow.
        CurrentNavigatorTimeouts() = {};
    }

    QString pcFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = pc.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }

    FakeNavigator nav;
    QTemporaryDir pc;
};

// The boundary is fixed, so an upload body can be compared byte for byte. In the body a separator
// is "--" plus this text, and the closing one has a further "--" behind it.
const QByteArray Boundary = "---------------------------7dd2ce1d240374";

TEST_F(NetworkNavigator, UploadBodyWithCompanions)
{
    // The length is given because the content holds a zero byte: without it the constructor would
    // stop after "OV2" and store 3 bytes instead of 7.
    const QString ov2 = pcFile("a.ov2", QByteArray("OV2\0\1\xff\x80", 7));
    pcFile("a.bmp", "BM");
    pcFile("b.txt", "text");
    // Two files are named, but true asks for companions, so a.bmp goes along because it shares its
    // base name with a.ov2. It is expected after the named files, not directly behind its own POI
    // file.
    ASSERT_TRUE(NAV3_CopyFilesTo({ov2, pc.filePath("b.txt")}, true));
    ASSERT_EQ(nav.uploads.size(), 1);
    const QByteArray expected = "--" + Boundary + "\r\n" +
                                "Content-Disposition: form-data; name=\"file\"; filename=\"a.ov2\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n" +
                                QByteArray("OV2\0\1\xff\x80", 7) + "\r\n" + "--" + Boundary + "\r\n" +
                                "Content-Disposition: form-data; name=\"file\"; filename=\"b.txt\"\r\n"
                                "\r\ntext\r\n" +
                                "--" + Boundary + "\r\n" +
                                "Content-Disposition: form-data; name=\"file\"; filename=\"a.bmp\"\r\n"
                                "Content-Type: image/bmp\r\n\r\nBM\r\n" +
                                "--" + Boundary + "--\r\n";
    EXPECT_EQ(nav.uploads[0], expected);
    const TestHttpServer::Request post = nav.server.requestsFor("/personal/pois").last();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.header("Content-Type"), "multipart/form-data; boundary=" + Boundary);

    // A standard multipart reader sees the same parts.
    const QString body =
        pcFile("body.bin", "Content-Type: " + post.header("Content-Type") + "\r\n\r\n" + nav.uploads[0]);
    QProcess python;
    // The script reads the saved body from sys.argv[1]. The Content-Type line was put in front of
    // it because the parser takes the boundary from there. It prints decoded lengths, so a.ov2
    // gives 7 only if its zero byte survives.
    python.start("python3", {"-c",
                             "import email,sys\n"
                             "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                             "for p in m.get_payload():\n"
                             "  print(p.get_param('name',header='content-disposition'),"
                             "p.get_filename(),len(p.get_payload(decode=True)))\n",
                             body});
    // This is also false when python3 cannot be started, so the test needs it on the machine.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput(), "file a.ov2 7\nfile b.txt 4\nfile a.bmp 2\n");
}

TEST_F(NetworkNavigator, NamesTravelAsUtf8)
{
    const QString small = pcFile(QString::fromUtf8("caf\u00e9.ov2"), "x");
    const QString capital = pcFile(QString::fromUtf8("\u00c9cole.ov2"), "y");
    ASSERT_TRUE(NAV3_CopyFilesTo({small, capital}, false));
    EXPECT_TRUE(nav.uploads.value(0).contains("filename=\"caf\xC3\xA9.ov2\""));
    // The literal is split because a hex escape takes in the hex digits that follow it: written in
    // one piece, the "c" of "cole" would become part of \x89.
    EXPECT_TRUE(nav.uploads.value(0).contains("filename=\"\xC3\x89"
                                              "cole.ov2\""));

    // Blanks, "#", "?" and "%" stay part of the name in the address.
    const QString odd = QString::fromUtf8("a #?%\u00e9.ov2");
    // Left as they are, "?" would start a query and "#" a fragment, and the address would end
    // early. Encoded, the blank becomes %20, "#" %23, "?" %3F, "%" %25, and the accented letter
    // its two UTF-8 bytes %C3%A9.
    nav.files[odd] = "poi";
    EXPECT_TRUE(NAV3_DeleteFile(odd));
    EXPECT_FALSE(nav.files.contains(odd));
    QList<QByteArray> deletes;
    for (const TestHttpServer::Request &request : nav.server.requests())
        if (request.method == "DELETE")
            deletes.append(request.target);
    EXPECT_EQ(deletes, QList<QByteArray>{"/personal/pois/a%20%23%3F%25%C3%A9.ov2"});

    // The form's conversion gives the same bytes for the names it handles.
    for (char16_t c = 0xC0; c <= 0xFF; ++c) {
        // The result holds one character per UTF-8 byte. In this range the first byte is 0xC3 and
        // the second is the code less 0x40, so 0xE9 gives 0xC3 0xA9.
        const QString converted = ANSIOmzetten(QString(QChar(c)));
        ASSERT_EQ(converted.size(), 2);
        EXPECT_EQ(converted[0], QChar(0xC3));
        // The mask undoes the sign extension where char is signed; 0xA9 would otherwise be
        // compared as -87.
        EXPECT_EQ(converted[1].unicode(), QString(QChar(c)).toUtf8().at(1) & 0xFF) << int(c);
    }
    EXPECT_EQ(ANSIOmzetten("Rome 1.ov2"), "Rome 1.ov2");
}

TEST_F(NetworkNavigator, UploadNeedsSuccessStatusAndAnswer)
{
    const QString file = pcFile("a.ov2", "x");
    // The same file is sent twice and just the text of the answer differs, so it is the text that
    // decides between failure and success here.
    nav.uploadAnswer = "<html>stored</html>";
    EXPECT_FALSE(NAV3_CopyFilesTo({file}, true));
    nav.uploadAnswer = "<html>201 Created</html>";
    EXPECT_TRUE(NAV3_CopyFilesTo({file}, true));
    // The accepted answer is still set from the step before, so the change of mode alone turns the
    // result.
    nav.mode = FakeNavigator::Mode::ErrorWith200;
    EXPECT_FALSE(NAV3_CopyFilesTo({file}, true));
    EXPECT_FALSE(NAV3_CopyFilesTo({pc.filePath("missing.ov2")}, false));
}

TEST_F(NetworkNavigator, ListingAndExistence)
{
    // "ba.ov2" ends in "a.ov2", so a search for the bare text in the listing would wrongly find
    // "a.ov2". "rome.ov2" against "Rome.OV2" shows that existence depends on case, and "pois" is
    // the folder itself, not a file in it.
    nav.files = {{"ba.ov2", ""}, {"Rome.OV2", ""}, {"a b.ov2", ""}, {"Rome.bmp", ""}};
    const struct
    {
        const char *name;
        bool exists;
    } cases[] = {{"a.ov2", false},  {"ba.ov2", true},   {"rome.ov2", false}, {"Rome.OV2", true},
                 {"a b.ov2", true}, {"Rome.bmp", true}, {"pois", false}};
    for (const auto &c : cases)
        EXPECT_EQ(NAV3_FileExists(c.name), c.exists) << c.name;

    // The ending is matched in any case and the icon is left out. The order is by character code,
    // so "R" comes before "a", and the blank in "a b.ov2" does not cut the name.
    EXPECT_EQ(NAV3_FindAllPOIFiles(), (QStringList{"Rome.OV2", "a b.ov2", "ba.ov2"}));
    EXPECT_EQ(FilesFound, (QStringList{"Rome.OV2", "a b.ov2", "ba.ov2"}));
    const qsizetype requests = nav.server.requests().size();
    // With true the last listing is consulted. It must keep more than FilesFound does, because
    // Rome.bmp is found although it is no POI file.
    EXPECT_TRUE(NAV3_FileExists("Rome.bmp", true));
    EXPECT_FALSE(NAV3_FileExists("a.ov2", true));
    EXPECT_EQ(nav.server.requests().size(), requests); // the list answered

    // Names that cannot become local file names are left out.
    EXPECT_EQ(ListedNames("<href>/p/..</href><D:href>/p/a%2Fb.ov2</D:href><href>/p/%0A.ov2</href>"
                          "<HREF>/p/ok.ov2</HREF><href>plain.ov2</href>"),
              (QStringList{"ok.ov2", "plain.ov2"}));
}

TEST_F(NetworkNavigator, DeleteTakesCompanionsOnlyWithThePoiFile)
{
    nav.files = {
        {"Rome.ov2", "p"}, {"Rome.bmp", "i"}, {"Rome.ogg", "s"}, {"Paris.ov2", "p"}, {"Paris.bmp", "i"}};
    EXPECT_TRUE(NAV3_DeleteFile("Rome.ov2"));
    EXPECT_EQ(nav.files.keys(), (QStringList{"Paris.bmp", "Paris.ov2"}));

    // When the POI file cannot be deleted its icon has to stay, or the navigator would be left
    // with a POI file without its companion.
    nav.undeletable = {"Paris.ov2"};
    EXPECT_FALSE(NAV3_DeleteFile("Paris.ov2"));
    EXPECT_EQ(nav.files.keys(), (QStringList{"Paris.bmp", "Paris.ov2"}));

    // The log is emptied so that the loop below sees just the requests for Gone.ov2, not the
    // deletions made above.
    nav.server.clearRequests();
    EXPECT_FALSE(NAV3_DeleteFile("Gone.ov2"));
    for (const TestHttpServer::Request &request : nav.server.requests())
        EXPECT_NE(request.method, "DELETE");
}

TEST_F(NetworkNavigator, DownloadReplacesOnlyWithACompleteCopy)
{
    nav.files = {{"Rome.ov2", QByteArray(5000, 'r')}};
    const QString target = pcFile("Rome.ov2", "old");
    EXPECT_TRUE(NAV3_CopyFileFrom("Rome.ov2", target));
    EXPECT_EQ(ReadBytes(target), QByteArray(5000, 'r'));
    // The first copy replaced the content, so "old" is written again; otherwise an untouched
    // target could not be told from the earlier download.
    WriteBytes(target, "old");
    EXPECT_FALSE(NAV3_CopyFileFrom("Milan.ov2", target));
    EXPECT_EQ(ReadBytes(target), "old");
}

TEST_F(NetworkNavigator, SettingsPage)
{
    EXPECT_TRUE(NAV3_IsConnected());
    EXPECT_EQ(NAV3_GetDeviceNavcore(), 0); // no page
    EXPECT_EQ(NAV3_GetDeviceName("X"), "TomTom Nav");
    // The number is the part before the first dot, so "12.3.4" gives 12, and text without a number
    // gives 0. Key names match in any case, and a blank serial comes back empty.
    const struct
    {
        const char *page;
        int navcore;
        const char *serial;
    } cases[] = {
        {R"({"version_navcore": "12.3.4", "device_serial": "KX1234"})", 12, "KX1234"},
        {R"({"VERSION_NAVCORE":"9", "device_serial":" "})", 9, ""},
        {R"({"version_navcore": "beta"})", 0, ""},
        {R"({"device_serial": "AB12"})", 0, "AB12"},
    };
    for (const auto &c : cases) {
        nav.settings = c.page;
        EXPECT_EQ(NAV3_GetDeviceNavcore(), c.navcore) << c.page;
        EXPECT_EQ(NAV3_GetDeviceSerial(), c.serial) << c.page;
    }
    // A page beyond its size limit is not read.
    nav.settings = R"({"version_navcore": "12"})" + QByteArray(NavigatorPageLimit, ' ');
    // The page starts with a complete entry that would give 12, so 0 shows that its length made
    // the reader give it up.
    EXPECT_EQ(NAV3_GetDeviceNavcore(), 0);
}

TEST_F(NetworkNavigator, DeviceNameFromPageAndDirectory)
{
    const QByteArray directory = R"(<ns2:deviceTypes>
<device-type id="GO520"><ns2:names><name region="de-DE">GO 520 Deutschland</name>
<name region="default">TomTom GO 520</name></ns2:names></device-type>
<device-type id="via135"><ns2:names><name region="de-DE">Via 135</name><name region="default">Via 1x5</name></ns2:names></device-type>
</ns2:deviceTypes>)";
    FakeDirectory production(directory);
    FakeDirectory test(directory);
    FakeDirectory missing(QByteArray{});
    production.use(1);
    test.use(2);
    // This piece is appended behind the closing brace and writes "value=", so a page built with it
    // is not one valid JSON document.
    const QByteArray imageVia = R"("image_type": {value="['via135', 'x']"}, )";
    // A serial starting with K or k names the Rider when the page has a blank name. Otherwise
    // nav_productshortname is looked up before image_type, in the caller's region first and then
    // in "default". "TomTom " is put in front unless the entry has it: "Via 135" gains it, "TomTom
    // GO 520" does not. An unknown type keeps the page's own name.
    const struct
    {
        QByteArray page;
        const char *serial;
        const char *region;
        const char *name;
    } cases[] = {
        {R"({"device_name": "My Rider"})", "K123", "de-DE", "My Rider"},
        {R"({"device_name": ""})", "k123", "de-DE", "TomTom Rider 40/400/500/550"},
        {R"({"device_name": " "})" + imageVia, "X1", "de-DE", "TomTom Via 135"},
        {R"({"device_name": " "})" + imageVia, "X1", "fr-FR", "TomTom Via 1x5"},
        {R"({"device_name": "Car"})" + imageVia, "X1", "fr-FR", "TomTom Via 1x5"},
        {R"({"device_name": "", "nav_productshortname": {value="go520"}})" + imageVia, "X1", "de-DE",
         "TomTom GO 520 Deutschland"},
        {R"({"device_name": "", "nav_productshortname": {value="go520"}})" + imageVia, "X1", "it-IT",
         "TomTom GO 520"},
        {R"({"device_name": "Car", "image_type": {value="['unknown']"}})", "X1", "de-DE", "Car"},
        {R"({"device_name": "Car"})", "X1", "de-DE", "Car"}, // no image type: no lookup
        {R"({"name": "Car"})", "X1", "de-DE", "TomTom Nav"},
    };
    for (const auto &c : cases) {
        nav.settings = c.page;
        EXPECT_EQ(NAV3_GetDeviceName(c.serial, c.region), c.name) << c.page.constData() << " " << c.region;
    }
    // The test host answers when the production host does not.
    missing.use(1);
    nav.settings = R"({"device_name": ""})" + imageVia;
    EXPECT_EQ(NAV3_GetDeviceName("X1", "de-DE"), "TomTom Via 135");
    // One request shows that the first host was really asked, and not repeatedly, before the
    // second one supplied the name.
    EXPECT_EQ(missing.server.requestsFor("/csl/devicetypes").size(), 1);
}

TEST_F(NetworkNavigator, SilentNavigatorEndsWithinTheBounds)
{
    CurrentNavigatorTimeouts() = {.connectMs = 300, .requestMs = 300, .uploadPerMbMs = 300};
    const QString file = pcFile("a.ov2", "x");
    // The file and the page would give positive answers, so the negative results below come from
    // the silence alone.
    nav.files = {{"a.ov2", "x"}};
    nav.settings = R"({"version_navcore": "12"})";
    nav.mode = FakeNavigator::Mode::Silent;
    EXPECT_FALSE(NAV3_IsConnected());
    EXPECT_FALSE(NAV3_FileExists("a.ov2"));
    EXPECT_TRUE(NAV3_FindAllPOIFiles().isEmpty());
    EXPECT_EQ(NAV3_GetDeviceNavcore(), 0);
    EXPECT_FALSE(NAV3_CopyFilesTo({file}, false));
}

TEST_F(NetworkNavigator, LargeUploadGetsMoreTime)
{
    // 3 MB give the upload 6.3 s, well above the 1.5 s answer even on a slow,
    // sanitized build; a plain request still has only 300 ms.
    CurrentNavigatorTimeouts() = {.connectMs = 5000, .requestMs = 300, .uploadPerMbMs = 2000};
    // 3 << 20 is 3 MB, so the bound is 300 + 3 * 2000 = 6300 ms.
    const QString file = pcFile("big.ov2", QByteArray(3 << 20, 'b'));
    // The answer comes after the plain request bound, within the upload's.
    nav.server.route("/personal/pois", [](const TestHttpServer::Request &) {
        // The three characters go out one at a time with 500 ms each, which makes 1500 ms.
        TestHttpServer::Response response = TestHttpServer::Response::ok("200");
        response.pieceSize = 1;
        response.pieceDelayMs = 500;
        return response;
    });
    EXPECT_TRUE(NAV3_CopyFilesTo({file}, false));
    EXPECT_FALSE(NAV3_IsConnected()); // the same wait on a plain request is too long
}

TEST_F(NetworkNavigator, RedirectsAreNotFollowed)
{
    nav.mode = FakeNavigator::Mode::Redirect;
    EXPECT_FALSE(NAV3_IsConnected());
    EXPECT_FALSE(NAV3_CopyFilesTo({pcFile("a.ov2", "x")}, false));
    EXPECT_TRUE(nav.server.requestsFor("/elsewhere").isEmpty());
}

TEST(NavigatorPeer, LinkLocalOnlyThroughUsb)
{
    const auto usb = [](const char *address, int prefix, bool onUsb) {
        // The name is "usb0" even when onUsb is false, so the flag must decide and not the name.
        return NetInterfaceInfo{"usb0", {{QHostAddress(QString(address)), prefix}}, onUsb};
    };
    const struct
    {
        const char *address;
        QList<NetInterfaceInfo> interfaces;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8080", {}, true},
        {"http://localhost", {}, true},
        {"http://169.254.255.1", {usb("169.254.12.7", 16, true)}, true},
        {"http://169.254.255.1", {usb("169.254.12.7", 16, false)}, false},
        {"http://169.254.255.1", {usb("169.254.12.7", 24, true)}, false},
        {"http://169.254.255.1", {usb("192.168.1.2", 16, true)}, false},
        {"http://192.168.1.10", {usb("192.168.1.2", 24, true)}, false},
        {"http://navigator.example", {usb("169.254.12.7", 16, true)}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNavigatorPeerAllowed(QUrl(c.address), c.interfaces), c.allowed) << c.address;

    // The back end asks the interface list before it sends anything.
    WriteMyProfileString("Options", "NavigatorAddress", "http://169.254.255.1");
    // An empty list means a machine without interfaces, while std::nullopt below returns to the
    // real ones. The type is spelled out to keep the two apart.
    SetNavigatorInterfaces(QList<NetInterfaceInfo>{});
    EXPECT_FALSE(NAV3_IsConnected());
    SetNavigatorInterfaces(std::nullopt);
}

TEST(NavigatorPeer, UsbInterfacesFromSysfs)
{
    QTemporaryDir sys;
    QDir().mkpath(sys.filePath("devices/pci0000:00/usb1/1-2/1-2:1.0"));
    QDir().mkpath(sys.filePath("devices/pci0000:00/0000:00:1f.6"));
    // The folder does not exist yet; this call just supplies the names of this machine's
    // interfaces, for which the loop builds entries.
    const QList<NetInterfaceInfo> machine = SystemInterfaces(sys.filePath("class/net"));
    ASSERT_FALSE(machine.isEmpty());
    // The first interface gets a device link into a USB path and the others one to a plain PCI
    // device, so the link's target is what tells them apart.
    for (int i = 0; i < machine.size(); ++i) {
        QDir().mkpath(sys.filePath("class/net/" + machine[i].name));
        QFile::link(
            sys.filePath(i == 0 ? "devices/pci0000:00/usb1/1-2/1-2:1.0" : "devices/pci0000:00/0000:00:1f.6"),
            sys.filePath("class/net/" + machine[i].name + "/device"));
    }
    const QList<NetInterfaceInfo> seen = SystemInterfaces(sys.filePath("class/net"));
    for (int i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].usb, i == 0) << seen[i].name.toStdString();
}

TEST(FolderNavigator, SimulatedStoreAnswersTheOperations)
{
    QTemporaryDir store;
    WriteBytes(store.filePath("personal/pois/Rome.ov2"), "poi");
    WriteBytes(store.filePath("personal/pois/Rome.bmp"), "icon");
    WriteBytes(store.filePath("mpnd/settings"), R"({"version_navcore": "17.1"})");
    qputenv("VEXA_NAVIGATOR", QFile::encodeName(store.path()));
    // The back end is dropped after the variable is set, so that the next call chooses again and
    // finds the folder. The same is done at the end, because no fixture cleans up here.
    SetNavigatorBackend(nullptr);
    EXPECT_TRUE(NAV3_IsConnected());
    EXPECT_EQ(NAV3_GetDeviceNavcore(), 17);
    EXPECT_EQ(NAV3_FindAllPOIFiles(), QStringList{"Rome.ov2"});
    QTemporaryDir pc;
    WriteBytes(pc.filePath("caf\u00e9 1.ov2"), "new");
    EXPECT_TRUE(NAV3_CopyFilesTo({pc.filePath("caf\u00e9 1.ov2")}, true));
    EXPECT_EQ(ReadBytes(store.filePath("personal/pois/caf\u00e9 1.ov2")), "new");
    EXPECT_TRUE(NAV3_DeleteFile("Rome.ov2"));
    EXPECT_EQ(FolderEntries(store.filePath("personal/pois")), QStringList{"caf\u00e9 1.ov2"});
    qunsetenv("VEXA_NAVIGATOR");
    SetNavigatorBackend(nullptr);
}

TEST(NavigatorAddress, SettingOrAnAddressOnThisMachine)
{
    EXPECT_EQ(NavigatorAddress(), "http://169.254.255.1");
    WriteMyProfileString("Options", "NavigatorAddress", "http://127.0.0.1:8123/");
    // The setting's closing slash is dropped. A variable that names this machine wins over the
    // setting; an empty one counts as not set.
    const struct
    {
        const char *environment;
        const char *address;
    } cases[] = {
        {"", "http://127.0.0.1:8123"},
        {"http://localhost:9000", "http://localhost:9000"},
        {"http://10.1.2.3", "http://127.0.0.1:8123"}, // not on this machine: ignored
        {"/some/folder", "http://127.0.0.1:8123"},    // a folder selects the folder back end
    };
    for (const auto &c : cases) {
        qputenv("VEXA_NAVIGATOR", c.environment);
        EXPECT_EQ(NavigatorAddress(), c.address) << c.environment;
    }
    qunsetenv("VEXA_NAVIGATOR");
}

} // namespace
