// A document saved as a motorcycle tour through the real Save-as road: the
// tour file gets the tour's forms of names and point kinds while the
// document keeps its own. The tour's country comes from the address service
// (a stand-in on 127.0.0.1, asked by the real lookup page offscreen): once
// for each save the user asks for, never for a backup, kept for the same
// document and start; one save at a time under the busy window. The
// backup's copy of a tour in another tab carries that tour's own picture.
#include "FormatsServices.h"

#include "OpenInTabFixture.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "FieldPage.h"
#include "FieldPageBrowser.h"
#include "FormBusy.h"
#include "Housekeeping.h"
#include "PageResources.h"
#include "ProcessMessages.h"
#include "RegisteredOnline.h"
#include "document/OpenDocumentsBackup.h"

#include "TFormMaps.h"

#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QImage>
#include <QProcess>

namespace {

// The main window's tab operations, its close of a document as the main
// window does it (the tab gone once the strip removed it) and its real busy
// window.
class BusyTabsMainWindow : public TabsMainWindow
{
public:
    BusyTabsMainWindow(DocumentTabs &tabs, FormVexaState &state)
        : TabsMainWindow(tabs), tabs_(tabs), state_(state)
    {
    }
    bool CloseDocument(TFormMaps *form) override
    {
        const qsizetype before = state_.PageControl1.Pages.size();
        if (!form || !tabs_.CloseDocument(*form))
            return false;
        WaitUntil([&] { return state_.PageControl1.Pages.size() != before; }, 30000);
        return true;
    }
    void ShowBusyMsg(bool show) override
    {
        record("ShowBusyMsg", show);
        ::ShowBusyMsg(show);
    }

private:
    DocumentTabs &tabs_;
    FormVexaState &state_;
};

class DataFolderHost : public BrowserHost
{
public:
    QString dataFolder() const override { return PadDocCaption; }
    bool isOpenableFile(const QString &) const override { return false; }
};

// The start "A&B" (a departure point), a waypoint and a destination.
const QByteArray kRoute = "489000|5237000|A&B|4|\r\n500000|5240000|Lake|0|\r\n510000|5250000|End|2|\r\n";
// The tour file shows "&" as "+": the one question before the write says so.
void ExpectTheTourNames(ScriptedDialogs &dialogs)
{
    dialogs.expectMessage(QString::fromUtf8("A&B → A+B"), MsgBox::IdOk);
}

class TourSave : public OpenInTab
{
protected:
    FormatsServices *formats = nullptr;

    void SetUp() override
    {
        OpenInTab::SetUp();
        services.MainWindow.replace(std::make_unique<BusyTabsMainWindow>(tabs, state));
        auto own = std::make_unique<FormatsServices>(state, services);
        formats = own.get();
        services.Formats.replace(std::move(own));
        ASSERT_TRUE(QFile::copy(VEXA_DATA_DIR "/bmw.png", PadDocCaption + "bmw.png"));
    }
    void TearDown() override
    {
        state.BMWPlaatje.clear();
        OpenInTab::TearDown();
    }
    // The route opened in a tab; the tab's document.
    TFormMaps &OpenRoute()
    {
        files->BestandOpenenInTab(File("Alps.itn", kRoute));
        EXPECT_TRUE(state.CurrentFormMaps);
        return *state.CurrentFormMaps;
    }
    void SaveAs(const QString &path)
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(path, 13);
        ExpectTheTourNames(dialogs);
        files->M_File_SaveAsClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(dialogs.messagesShown().size(), 1) << dialogs.messagesShown().join('\n').toStdString();
    }
    // Ctrl+S, with the names question answered.
    void Save()
    {
        ScriptedDialogs dialogs;
        ExpectTheTourNames(dialogs);
        files->M_File_SaveClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    // The delivery package of a tour archive, unpacked by tar.
    QByteArray Package(const QString &archive)
    {
        QProcess tar;
        tar.start("tar", {"-xzOf", archive, "--wildcards", "*.xml"});
        EXPECT_TRUE(tar.waitForFinished(30000));
        return tar.readAllStandardOutput();
    }
    QStringList Entries(const QString &archive)
    {
        QProcess tar;
        tar.start("tar", {"-tzf", archive});
        EXPECT_TRUE(tar.waitForFinished(30000));
        return QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    void Backup()
    {
        services.MainWindow->SetTimerTag("TimerBackup", 1);
        TimerBackupTimer(state, services);
    }
    QString BackupFile() const { return PadDocCaption + kBackupFileName; }
    // The copy of the first tab that the last backup wrote (a later backup
    // writes its copies beside those of the one before).
    QString BackupCopy() const { return state.BackupCopyBases.value(0) + ".tar.gz"; }
    static QStringList Kinds(const TFormMaps &doc)
    {
        QStringList kinds;
        for (int i = 0; i < doc.ListView1.Count(); ++i)
            kinds << doc.ListView1.Items(i).Caption.section('|', 3, 3);
        return kinds;
    }
};

TEST_F(TourSave, SavingAsATourKeepsTheDocumentItsNamesKindsAndUndo)
{
    TFormMaps &doc = OpenRoute();
    const int n = doc.Tag;
    // An edit made earlier can be undone.
    TUndoActions undo;
    undo.Data.append(TUndoData{UNDO_RENAME, {"489000|5237000|A|4|"}, {"A"}});
    undo.UndoCount = undo.UndoPos = undo.CanRedoTotHier = 1;
    state.PerTab[n].myUndoActions = state.UndoAction = undo;
    const QStringList points = doc.ListView1.Captions(), names = doc.ListView2.Captions();
    ASSERT_EQ(names, (QStringList{"A&B", "Lake", "End"}));

    SaveAs(folder + "Alps Tour.tar.gz");

    const QString path = folder + "AlpsTour.tar.gz";
    const QByteArray xml = Package(path);
    EXPECT_TRUE(xml.contains("<Origin>Vexa</Origin>"));
    EXPECT_TRUE(xml.contains("<StreetName>A+B</StreetName>")) << "the navigators' form of the name";
    EXPECT_EQ(xml.count("<Importance>always</Importance>"), 3);

    ASSERT_EQ(Numbers(), QList<int>{n}) << "the same tab, not reopened";
    ASSERT_EQ(state.CurrentFormMaps, &doc);
    EXPECT_EQ(doc.ListView2.Captions(), names);
    EXPECT_EQ(doc.ListView1.Captions(), points);
    EXPECT_EQ(Kinds(doc), (QStringList{"4", "0", "2"}));
    EXPECT_EQ(state.PerTab[n].myUndoActions.UndoPos, 1);
    ASSERT_EQ(state.PerTab[n].myUndoActions.Data.size(), 1);
    EXPECT_EQ(state.PerTab[n].myUndoActions.Data[0].list2, QStringList{"A"});
    EXPECT_EQ(state.ActiveBaseName() + state.ActiveEnding(), path);
    EXPECT_EQ(state.PerTab[n].myDataGewijzigd, 0);
    EXPECT_EQ(doc.ImageBMW.Tag, 1) << "later saves write an own tour";
}

// A tour with a picture of its own in one tab, another document shown: the
// backup's copy of the tour carries the tour's picture, which the tour keeps,
// and the shown document gets none.
TEST_F(TourSave, ABackupKeepsEachToursOwnPicture)
{
    const QString packing = folder + "packing/";
    QDir().mkpath(packing);
    WriteBytes(packing + "Own.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DeliveryPackage><Origin>Vexa</Origin>"
               "<GuidedTour><Routes><Route>"
               "<WayPoint><Id>1</Id><StreetName>Start</StreetName><Latitude>48.1</Latitude>"
               "<Longitude>11.5</Longitude><Importance>always</Importance></WayPoint>"
               "<WayPoint><Id>2</Id><StreetName>End</StreetName><Latitude>48.2</Latitude>"
               "<Longitude>11.6</Longitude><Importance>always</Importance></WayPoint>"
               "</Route></Routes></GuidedTour></DeliveryPackage>");
    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::red);
    ASSERT_TRUE(cover.save(packing + "cover.png"));
    QProcess tar;
    tar.setWorkingDirectory(packing);
    tar.start("tar", {"-czf", folder + "Own.tar.gz", "Own.xml", "cover.png"});
    ASSERT_TRUE(tar.waitForFinished(30000) && tar.exitCode() == 0);

    files->BestandOpenenInTab(folder + "Own.tar.gz");
    ASSERT_TRUE(state.CurrentFormMaps);
    const int tour = state.CurrentFormMaps->Tag;
    ASSERT_EQ(formats->tours().Picture(tour).size(), QSize(8, 8));
    OpenRoute();
    ASSERT_EQ(Numbers().size(), 2);
    ASSERT_TRUE(state.BMWPlaatje.isEmpty()) << "the shown route has no tour picture";

    Backup();
    EXPECT_EQ(Entries(BackupCopy()), (QStringList{"XRESX_0.xml", "cover.png"}));
    EXPECT_TRUE(Package(BackupCopy()).contains("<Reference>./cover.png</Reference>"));
    EXPECT_EQ(formats->tours().Picture(tour).size(), QSize(8, 8)) << "the tour keeps its own picture";
    EXPECT_TRUE(state.BMWPlaatje.isEmpty()) << "the shown route still has none";
}

// The real lookup page in the browser offscreen, asking the stand-in of the
// address service.
class TourCountry : public TourSave
{
protected:
    DataFolderHost host;

    void SetUp() override
    {
        TourSave::SetUp();
        for (const char *name : {"Vexa_6.vxa", "Vexa_lib.html"})
            ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath(name), PadDocCaption + name));
        PageResourceContext context;
        context.PadDocCaption = PadDocCaption;
        UnZipAll(context);
        state.strTile1 = "stub";
        RegisterBrowserHost(&host);
        RegisterFieldPageFactory(BrowserFieldPageFactory(state));
        Registered(state, services);
        WriteMyProfileString("Options", "GeocoderAddress", server.url("/search"));
        // A service that answers is never waited for; the bound only keeps a
        // busy machine's first page start from cutting the lookup short.
        WriteMyProfileString("Options", "LookupSeconds", "60");
    }
    void TearDown() override
    {
        WriteMyProfileString("Options", "GeocoderAddress", "");
        WriteMyProfileString("Options", "LookupSeconds", "");
        RegisterFieldPageFactory({});
        RegisterBrowserHost(nullptr);
        TourSave::TearDown();
    }
    void AnswerWith(const QByteArray &code)
    {
        server.route("/reverse",
                     TestHttpServer::Response::ok(
                         R"({"display_name":"Somewhere","address":{"country_code":")" + code + R"("}})",
                         "application/json")
                         .header("Access-Control-Allow-Origin", "*"));
    }
    qsizetype Asked() const { return server.requestsFor("/reverse").size(); }
};

TEST_F(TourCountry, TheServiceIsAskedOncePerSaveTheUserAsksForAndNeverByTheBackup)
{
    AnswerWith("nl");
    TFormMaps &doc = OpenRoute();
    SaveAs(folder + "Tour.tar.gz");
    ASSERT_EQ(Asked(), 1);
    EXPECT_EQ(server.requestsFor("/reverse")[0].query, "format=json&zoom=10&lat=52.37&lon=4.89");
    EXPECT_TRUE(Package(folder + "Tour.tar.gz").contains("<CountryCode>NLD</CountryCode>"));

    // The same document from the same start: the answer is kept, for the
    // backup too.
    Save();
    Backup();
    EXPECT_EQ(Asked(), 1);
    EXPECT_TRUE(Package(BackupCopy()).contains("<CountryCode>NLD</CountryCode>"));

    // Another start: the backup never asks and writes Germany; the user's
    // save asks.
    AnswerWith("ch");
    doc.ListView1.Items(0).Caption = "744000|4694000|A&B|4|";
    Backup();
    EXPECT_EQ(Asked(), 1) << "a backup never asks";
    EXPECT_TRUE(Package(BackupCopy()).contains("<CountryCode>DEU</CountryCode>"));
    Save();
    EXPECT_EQ(Asked(), 2);
    EXPECT_TRUE(Package(folder + "Tour.tar.gz").contains("<CountryCode>CHE</CountryCode>"));
    Backup();
    EXPECT_EQ(Asked(), 2);
    EXPECT_TRUE(Package(BackupCopy()).contains("<CountryCode>CHE</CountryCode>"));
}

// While the lookup waits for the service the busy window shows, and a second
// Save as and the backup do not run inside the first save; a service that
// gives no answer (it breaks the connection off; one that never answers ends
// at Options/LookupSeconds the same way) gives Germany.
TEST_F(TourCountry, AServiceThatGivesNoAnswerHoldsOneSaveAtATime)
{
    TFormMaps &doc = OpenRoute();
    bool busyShown = false;
    int asked = 0;
    server.route("/reverse", [&](const TestHttpServer::Request &) {
        if (++asked == 1) {
            busyShown = busyForm && busyForm->isVisible();
            // The user asks again while the first save waits.
            files->M_File_SaveAsClick(nullptr);
            Backup();
        }
        TestHttpServer::Response none = TestHttpServer::Response::ok("{}", "application/json");
        none.breakAfter = 0;
        return none;
    });
    {
        ScriptedDialogs dialogs; // a second file dialog would fail the test
        dialogs.expectFileDialog(folder + "First.tar.gz", 13);
        ExpectTheTourNames(dialogs);
        files->M_File_SaveAsClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(dialogs.messagesShown().size(), 1) << dialogs.messagesShown().join('\n').toStdString();
    }
    ASSERT_EQ(Asked(), 1);
    EXPECT_TRUE(busyShown);
    EXPECT_FALSE(busyForm && busyForm->isVisible()) << "closed after the wait";
    EXPECT_FALSE(QFileInfo::exists(BackupFile())) << "no backup inside the save";
    EXPECT_EQ(state.ActiveBaseName() + state.ActiveEnding(), folder + "First.tar.gz");
    EXPECT_EQ(state.CurrentFormMaps, &doc);
    EXPECT_TRUE(Package(folder + "First.tar.gz").contains("<CountryCode>DEU</CountryCode>"));

    // No answer is kept: the next save asks again.
    AnswerWith("nl");
    {
        ScriptedDialogs dialogs;
        ExpectTheTourNames(dialogs);
        files->M_File_SaveClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_EQ(Asked(), 2);
    EXPECT_TRUE(Package(folder + "First.tar.gz").contains("<CountryCode>NLD</CountryCode>"));
    Backup();
    EXPECT_TRUE(QFileInfo::exists(BackupFile()));
    EXPECT_TRUE(QFileInfo::exists(BackupCopy()));
}

} // namespace
