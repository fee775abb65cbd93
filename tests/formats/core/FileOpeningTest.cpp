// Which files open, how the reader is chosen by the ending, and where
// temporary copies are staged.
#include "FileTypes.h"
#include "RouteFilesServices.h"
#include "TempCopies.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "NavigatorServices.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FileTypes, ValidityOverEveryEnding)
{
    struct Case
    {
        const char *name;
        bool valid;
        // The ending is in lower case and, but for longer ones such as ".tar.gz" and
        // ".freshroute", fits the last four characters of the name. So "a.gz" comes back whole, as
        // does the shorter "itn", and neither is valid.
        const char *ending;
    } cases[] = {
        {"a.vxr", true, ".vxr"},
        {"a.vxp", true, ".vxp"},
        {"a.itn", true, ".itn"},
        {"a.ov2", true, ".ov2"},
        {"a.gpi", true, ".gpi"},
        {"a.csv", true, ".csv"},
        {"a.kml", true, ".kml"},
        {"a.kmz", true, ".kmz"},
        {"a.gpx", true, ".gpx"},
        {"a.trk", true, ".trk"},
        {"a.wpt", true, ".wpt"},
        {"a.rte", true, ".rte"},
        {"a.rt2", true, ".rt2"},
        {"a.plt", true, ".plt"},
        {"a.gdb", true, ".gdb"},
        {"a.mps", true, ".mps"},
        {"a.bcr", true, ".bcr"},
        {"a.freshroute", true, ".freshroute"},
        {"/x/Tour.TAR.GZ", true, ".tar.gz"},
        {"a.xml", true, ".xml"},
        {"a.trp", true, ".trp"},
        {"/r/Home.ITN", true, ".itn"},
        {"A.FreshRoute", true, ".freshroute"},
        {"a.txt", false, ".txt"},
        {"a.gz", false, "a.gz"},
        {"a.tar", false, ".tar"},
        {"itn", false, "itn"},
        {"a.itn.bak", false, ".bak"},
        {"", false, ""},
        {"a.vx_", false, ".vx_"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GeldigBestandsType(c.name), c.valid) << c.name;
        EXPECT_EQ(OpenableEnding(c.name), c.ending) << c.name;
    }
}

// A further-formats service whose KML reader finds a web-map link.
class LinkFormats : public ServicesFormats
{
public:
    // On the answer 2 the dispatcher goes on to GetWayPointsFromLink. The base class is not called
    // for ".kml", so that read leaves no record and the test finds the link call alone.
    int Read(const FileFormat &format, const QString &file, TListView *L1, TListView *L2,
             TFormMaps *form) override
    {
        return qstrcmp(format.ending, ".kml") == 0 ? 2 : ServicesFormats::Read(format, file, L1, L2, form);
    }
    void GetWayPointsFromLink(TListView *L1, TListView *L2, TFormMaps *form) override
    {
        // The base is called for its record of the call; the lists are then emptied, so the rows
        // come from this class alone.
        ServicesFormats::GetWayPointsFromLink(L1, L2, form);
        L1->Clear();
        L2->Clear();
        // Without the point both lists stay empty, and that is what makes the open fail.
        if (givesPoint) {
            L1->Add().Caption = "430000|5210000|Dam|2|";
            L2->Add().Caption = "Dam";
        }
    }
    bool givesPoint = true;
};

class Dispatch : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    // Declared after state and services, which it takes in its constructor. A service replaced
    // later in a test is still the one it uses.
    RouteFilesServices files{state, services};
    TFormMaps doc{1};
    QString folder = TestHome() + "/docs/";

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        QDir().mkpath(folder);
    }
    QString File(const QString &name, const QByteArray &bytes = "1|2|A|2|")
    {
        WriteBytes(folder + name, bytes);
        return folder + name;
    }
    // The form is null unless a test gives one. That shows as "nil" in the recorded reader calls,
    // and it also changes what happens to a ".txt" file.
    bool Open(const QString &path, TFormMaps *form = nullptr)
    {
        return files.BestandOpenen(path, &doc.ListView1, &doc.ListView2, form);
    }
};

TEST_F(Dispatch, AnItineraryIsReadWithItsNotes)
{
    ASSERT_TRUE(Open(File("r.itn", "1|2|A|0|\r\n3|4|B|1105|"), &doc));
    // Reading an itinerary brings type 1105 down to 5. The same line in a ".vxr" file keeps its
    // 1105, as the test of the own files shows.
    EXPECT_EQ(doc.ListView1.Captions(), (QStringList{"1|2|A|0|", "3|4|B|5|"}));
    // The file holds no notes, yet the notes list gets a row for each point to stay in step with
    // the other lists.
    EXPECT_EQ(doc.ListViewNotes.Count(), 2);
    EXPECT_TRUE(files.CheckSize);
    EXPECT_FALSE(files.Import);
    // The busy mark must be back at 0 however the open ends; the tests of refused files check the
    // same.
    EXPECT_EQ(state.BusyOpeningFile, 0);
}

TEST_F(Dispatch, FormatsNotBuiltSayThatTheyAreNotAvailable)
{
    for (const char *name : {"a.gpi", "a.csv", "a.kml", "a.wpt", "a.rt2", "a.plt", "a.gdb", "a.bcr",
                             "a.freshroute", "a.tar.gz", "a.xml", "a.trp"}) {
        // Made anew for each name, so every file has to bring up its own message and cannot use
        // one left from the file before.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("not available", MsgBox::IdOk);
        EXPECT_FALSE(Open(File(name), &doc)) << name;
        EXPECT_EQ(doc.ListView1.Count(), 0) << name;
        EXPECT_EQ(state.BusyOpeningFile, 0) << name;
    }
    // The record writes "object" for a pointer that is set and "nil" for a null one, so this shows
    // that both lists and the form were passed on.
    EXPECT_TRUE(services.Formats->calls.contains("Read(.gdb, " + folder + "a.gdb, object, object, object)"));
}

TEST_F(Dispatch, OwnFilesAndPoiFilesReachTheirReaders)
{
    PadDocCaption = folder;
    // The length has to be given because the bytes contain zeros; without it the array would end
    // at the first one.
    const QByteArray poi = QByteArray("\x02\x0f\0\0\0\x01\0\0\0\x02\0\0\0P\0", 15);
    // The archive is made first and its bytes are read back for the table, since File() writes the
    // given bytes under the same name again.
    ASSERT_TRUE(WriteZipArchive(folder + "q.vxp", {{"q.vxr", "5|6|Q|0|\r\n1|\r\nO"}}));
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
        bool checkSize;
    } cases[] = {
        {"r.vxr", "1|2|A|0|\r\n3|4|B|1105|\r\n0|\r\nO", {"1|2|A|0|", "3|4|B|1105|"}, true},
        {"p.ov2", poi, {"000001|00002|P|0|"}, false},
        {"q.vxp", ReadBytes(folder + "q.vxp"), {"5|6|Q|0|"}, true},
    };
    for (const auto &c : cases) {
        // A new form for each file, so that rows from one cannot count towards the next.
        TFormMaps form{1};
        ASSERT_TRUE(files.BestandOpenen(File(c.name, c.bytes), &form.ListView1, &form.ListView2, &form))
            << c.name;
        EXPECT_EQ(form.ListView1.Captions(), c.lines) << c.name;
        EXPECT_EQ(form.ListViewNotes.Count(), c.lines.size()) << c.name;
        EXPECT_EQ(files.CheckSize, c.checkSize) << c.name;
    }
    PadDocCaption.clear();
}

TEST_F(Dispatch, EndingsSetTheirOwnFlagsAndSettings)
{
    // ".rte": the OziExplorer reader first, then the Navigon one.
    {
        ScriptedDialogs dialogs;
        // The message names the file's own ending, although the second reader tried is looked up
        // as ".rt3".
        dialogs.expectMessage("\".rte\"", MsgBox::IdOk);
        EXPECT_FALSE(Open(File("a.rte")));
    }
    EXPECT_EQ(services.Formats->calls.mid(0, 2),
              (QStringList{"Read(.rte, " + folder + "a.rte, object, object, nil)",
                           "Read(.rt3, " + folder + "a.rte, object, object, nil)"}));
    // The index is stored even though the read failed, and each ending has its own: 7 after
    // ".rte", 3 after ".trk".
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexImport", ""), "7");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("not available", MsgBox::IdOk);
        EXPECT_FALSE(Open(File("a.trk")));
    }
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexImport", ""), "3");
    EXPECT_TRUE(files.Import);

    // A KML file that holds a web-map link opens as a new, size-checked file.
    services.Formats.replace(std::make_unique<LinkFormats>());
    ASSERT_TRUE(Open(File("a.kml"), &doc));
    EXPECT_TRUE(files.Import);
    EXPECT_TRUE(files.CheckSize);
    EXPECT_EQ(services.Formats->calls, QStringList{"GetWayPointsFromLink(object, object, object)"});

    // A link that gives no point opens nothing.
    auto nothing = std::make_unique<LinkFormats>();
    // Set before the move, because afterwards the local pointer is empty.
    nothing->givesPoint = false;
    services.Formats.replace(std::move(nothing));
    EXPECT_FALSE(Open(File("b.kml"), &doc));
}

TEST_F(Dispatch, FilesThatCannotBeOpened)
{
    struct Case
    {
        QString path;
        QString message;
    } cases[] = {
        {folder + "missing.itn", "The file \"" + folder + "missing.itn\" cannot be found."},
        {File("notes.txt"), "This file type is not supported!"},
        {File("a.exe"), "This file type is not supported!"},
        {folder, "An error has occurred trying to open the file:"},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        EXPECT_FALSE(Open(c.path, &doc)) << c.path.toStdString();
        EXPECT_EQ(state.BusyOpeningFile, 0);
    }
    // With a form given, "notes.txt" is refused as unsupported. Without one, plain text is passed
    // to the editing service, so a call here would mean the wrong path was taken.
    EXPECT_TRUE(services.Editing->calls.isEmpty());
}

// A file beyond the size bound (Options/MaxOpenFileMB, 256 MB unless set) is
// refused with its own message before a byte of it is read, and so is a
// FIFO, whose opening would wait for ever.
TEST_F(Dispatch, FilesTooLargeOrNoOrdinaryFilesAreNotRead)
{
    const QString huge = folder + "huge.itn";
    // One byte over the bound: 256 shifted by 20 bits is 268435456 bytes, plus 1. The message
    // rounds up, hence its 257 MB. The cast keeps the shift in 64 bits, so that a larger default
    // could not overflow an int.
    MakeSparseFile(huge, (qint64(kDefaultMaxOpenFileMB) << 20) + 1);
    const QString big = folder + "big.gpx";
    MakeSparseFile(big, qint64(3) << 20);
    const QString pipe = folder + "pipe.gpx";
    MakeFifo(pipe);
    const struct
    {
        QString path;
        const char *limit; // Options/MaxOpenFileMB
        QString message;
    } cases[] = {
        {huge, "", "The file is too large to open:\r\n" + huge + "\r\n257 MB; files up to 256 MB are opened."},
        {big, "2", "The file is too large to open:\r\n" + big + "\r\n3 MB; files up to 2 MB are opened."},
        {pipe, "", "An error has occurred trying to open the file:\r\n" + pipe},
    };
    for (const auto &c : cases) {
        // Written for every case, because the setting stays in the file. An empty value brings
        // back the default of 256, so the 2 does not carry over to the pipe.
        WriteMyProfileString("Options", "MaxOpenFileMB", c.limit);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        EXPECT_FALSE(Open(c.path, &doc)) << c.path.toStdString();
        EXPECT_EQ(doc.ListView1.Count(), 0);
    }
    WriteMyProfileString("Options", "MaxOpenFileMB", "");
    // The folder is shared by the tests of this fixture and SetUp does not empty it, so the large
    // files and the pipe are taken away here.
    for (const QString &path : {huge, big, pipe})
        QFile::remove(path);
}

TEST_F(Dispatch, PlainTextWithoutWindowGoesToTheAddManuallyCommand)
{
    // The missing form is what sends the text to the command. The result is false all the same,
    // since no document has been opened.
    EXPECT_FALSE(Open(File("places.txt", "Paris\r\nRome")));
    // The last line gets a line break it did not have in the file, and one more follows the text.
    EXPECT_EQ(state.FileContent, "Paris\r\nRome\r\n\r\n");
    EXPECT_EQ(services.Editing->calls, QStringList{"M_Waypoint_Add_ManuallyClick(nil)"});
}

TEST_F(Dispatch, AnOpenedFileBecomesWritable)
{
    const QString path = File("ro.itn");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ASSERT_TRUE(files.BestandOpenenCheck(path));
    // The permission bit is checked and not a trial write, which would succeed for the root user
    // in either case.
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
}

// A navigator layer that finds the file on a navigator reached over the network.
class NetworkNavigator : public ServicesNavigator
{
public:
    // The answer decides where the search goes on. "NAV" leads to NAV3_FileExists, which knows
    // "found.itn" alone.
    QString ZoekTomTom(bool, bool, bool, bool, bool) override { return "NAV"; }
    bool NAV3_FileExists(const QString &name, bool) override { return name == "found.itn"; }
};

class TempCopies : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    TFileOrigin origin;
    QString temp = TestHome() + "/tmp/";
    QString cache = TestHome() + "/.cache/";
    QString data = TestHome() + "/data/";
    // Read while the fixture is being built, before SetUp points TMPDIR at the test's folder;
    // TearDown puts this value back.
    QByteArray oldTemp = qgetenv("TMPDIR");

    void SetUp() override
    {
        QDir().mkpath(temp);
        QDir().mkpath(data);
        // The code under test learns the temporary folder from the environment, so from here on
        // files below temp count as temporary copies.
        qputenv("TMPDIR", temp.toLocal8Bit());
        PadDocCaption = data;
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
    }
    void TearDown() override
    {
        qputenv("TMPDIR", oldTemp);
        PadDocCaption.clear();
    }
    // Writes the file and then looks it up. The result is the path to open: a staged copy, the
    // path itself, or empty when copying failed. The origin always describes the latest lookup.
    QString Lookup(const QString &path, const QByteArray &bytes = "1|2|A|2|")
    {
        WriteBytes(path, bytes);
        return LookupTempFolder(state, services, path, origin);
    }
};

TEST_F(TempCopies, CacheCopiesGetCleanNames)
{
    struct Case
    {
        QString name;
        QByteArray firstLine;
        // The bracketed number is dropped and "%20" becomes a space. A missing ending is chosen by
        // the first line: "500|600|A|2|" looks like a route and gets DefaultExt1, ".itn", while
        // "Shop list" does not and gets DefaultExt2, ".ov2".
        QString staged;
    } cases[] = {
        {"route[1].itn", "1|2|A|2|", "route.itn"},
        {"Tour%20Alps[2]", "500|600|A|2|", "Tour Alps.itn"},
        {"Shops[3]", "Shop list", "Shops.ov2"},
        {"a.itn", "x", "a.itn"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Lookup(cache + c.name, c.firstLine), data + "TomTom/" + c.staged);
        EXPECT_EQ(ReadBytes(data + "TomTom/" + c.staged), c.firstLine);
        EXPECT_TRUE(origin.FileInTempFolder);
    }
}

TEST_F(TempCopies, TemporaryCopyTakesItsIconAlong)
{
    // The icon is found by the base name it shares with the file, so it has to be there before the
    // lookup.
    WriteBytes(temp + "Fuel.bmp", "BM");
    EXPECT_EQ(Lookup(temp + "Fuel.ov2"), data + "TomTom/Fuel.ov2");
    EXPECT_EQ(ReadBytes(data + "TomTom/Fuel.bmp"), "BM");
    EXPECT_TRUE(origin.FileInTempFolder);
    // A temporary copy starts a search for the file's origin on a navigator. A file from an
    // ordinary folder causes no such call, as the next test shows.
    EXPECT_EQ(services.Navigator->calls.first(), "CurrentGarminMode()");
}

TEST_F(TempCopies, FileFromAnOrdinaryFolderStaysAsItIs)
{
    QDir().mkpath(TestHome() + "/docs");
    const QString path = TestHome() + "/docs/r.itn";
    EXPECT_EQ(Lookup(path), path);
    EXPECT_FALSE(origin.FileInTempFolder);
    EXPECT_TRUE(origin.SetNAV.isEmpty() && origin.SetPDA.isEmpty() && origin.SetWPD.isEmpty());
    EXPECT_TRUE(services.Navigator->calls.isEmpty());
}

TEST_F(TempCopies, OriginOnANavigatorEndsTheTemporaryMark)
{
    services.Navigator.replace(std::make_unique<NetworkNavigator>());
    Lookup(temp + "found.itn");
    EXPECT_EQ(origin.SetNAV, "found.itn");
    EXPECT_FALSE(origin.FileInTempFolder);
    // The same origin object is used again, so this lookup must also clear the "found.itn" left by
    // the first one.
    Lookup(temp + "other.itn");
    EXPECT_TRUE(origin.SetNAV.isEmpty());
    EXPECT_TRUE(origin.FileInTempFolder);
}

TEST_F(TempCopies, FoldersWhosePathsMerelyHoldTheTemporaryFoldersTextAreNotCopies)
{
    // A backup of the home folder inside the home folder: its paths hold the
    // temporary and cache folders' paths as text.
    for (const QString &folder : {TestHome() + "/backup" + temp, TestHome() + "/backup" + cache}) {
        QDir().mkpath(folder);
        EXPECT_EQ(Lookup(folder + "mine.itn"), folder + "mine.itn") << qPrintable(folder);
        EXPECT_FALSE(origin.FileInTempFolder) << qPrintable(folder);
    }
    // A link into the temporary folder leads to a copy all the same.
    QFile::link(temp, TestHome() + "/linkedtmp");
    // The path given does not contain the temporary folder's own path, so the lookup has to follow
    // the link to see where the file lies.
    EXPECT_EQ(Lookup(TestHome() + "/linkedtmp/viaLink.itn"), data + "TomTom/viaLink.itn");
}

TEST_F(TempCopies, UnreadableCacheCopyStopsTheOpenWithItsMessage)
{
    // A name the copy cannot read (a folder, so that it holds for every user).
    const QString path = cache + "locked[1].itn";
    QDir().mkpath(path);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("An error has occurred trying to open the file:\r\n" + path, MsgBox::IdOk);
    // An empty path tells the caller to stop, and no half-made file may be left under the clean
    // name "locked.itn".
    EXPECT_TRUE(LookupTempFolder(state, services, path, origin).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data + "TomTom/locked.itn"));
}

// A Garmin reached as a drive: its files are where the user sees them.
class GarminOnDrive : public ServicesNavigator
{
public:
    int CurrentGarminMode() override { return 1; }
};

TEST_F(TempCopies, GarminOnADriveIsNotSearched)
{
    services.Navigator.replace(std::make_unique<GarminOnDrive>());
    state.lblGarmin.Caption = "E:";
    Lookup(temp + "r.itn");
    // The drive in lblGarmin together with mode 1 rules the search out. The override of
    // CurrentGarminMode does not record itself, so an empty list means that no recorded search
    // call was made.
    EXPECT_TRUE(services.Navigator->calls.isEmpty());
    EXPECT_TRUE(origin.FileInTempFolder);
}

// A phone with the navigation app that holds the file; the busy window's
// showing is recorded with whether its Cancel button was to be hidden.
class PhoneNavigator : public ServicesNavigator
{
public:
    // The phone's answer to the search for a file. Left empty, it plays a phone that does not have
    // the file.
    QStringList hits;
    QString ZoekTomTom(bool, bool, bool, bool, bool) override { return "AND"; }
    QStringList WPD_IsWPDattached(int kind) override
    {
        record("WPD_IsWPDattached", kind);
        return {"phone-1"};
    }
    QStringList WPD_FindAllFilesFullNames(const QString &deviceId, const QString &name) override
    {
        record("WPD_FindAllFilesFullNames", deviceId, name);
        return hits;
    }
};

class BusyWatch : public ServicesMainWindow
{
public:
    explicit BusyWatch(FormVexaState &state) : state_(state) {}
    QStringList shown;
    void ShowBusyMsg(bool show) override
    {
        // The flag is read at the moment of the call, because it is back at 0 when the lookup
        // returns and could not be checked then.
        shown << QString("%1 hidden cancel %2").arg(show).arg(state_.HideCancelButton);
    }

private:
    FormVexaState &state_;
};

TEST_F(TempCopies, ThePhoneSearchShowsTheBusyWindowWithoutCancel)
{
    auto phone = std::make_unique<PhoneNavigator>();
    PhoneNavigator *p = phone.get();
    services.Navigator.replace(std::move(phone));
    auto watch = std::make_unique<BusyWatch>(state);
    BusyWatch *busy = watch.get();
    services.MainWindow.replace(std::move(watch));

    p->hits = {"\\Internal\\itn\\r.itn"};
    Lookup(temp + "r.itn");
    EXPECT_EQ(origin.SetAND, "\\Internal\\itn\\r.itn");
    EXPECT_FALSE(origin.FileInTempFolder);
    EXPECT_EQ(state.lblDevIdCaption, "phone-1");
    // The window is shown and taken away again, with the flag still 1 both times, so the flag is
    // reset after the window has gone.
    EXPECT_EQ(busy->shown, QStringList({"1 hidden cancel 1", "0 hidden cancel 1"}));
    EXPECT_EQ(state.HideCancelButton, 0);

    // Not on the phone, or an ending the phone is not searched for: the
    // busy window still goes again.
    for (const char *name : {"s.itn", "t.gpx"}) {
        p->hits.clear();
        busy->shown.clear();
        Lookup(temp + name);
        EXPECT_TRUE(origin.SetAND.isEmpty()) << name;
        EXPECT_TRUE(origin.FileInTempFolder) << name;
        EXPECT_EQ(busy->shown.size(), 2) << name;
        EXPECT_EQ(state.HideCancelButton, 0) << name;
    }
    // The two searches are for "r.itn" and "s.itn". For "t.gpx" the busy window comes and goes
    // without a search.
    EXPECT_EQ(p->calls.filter("WPD_FindAllFilesFullNames").size(), 2) << "never for a GPX file";
}

} // namespace
