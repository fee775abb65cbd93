// The backup of the open documents for every kind of file a tab can hold,
// on the real road: the file is made with the real Save-as dialog road,
// opened in a tab, changed, backed up by the timer's backup and reopened as
// the next start after a crash does, with the real readers and writers. A
// backup cut off after its copies, before its own file, leaves the one
// before it whole. The restore asks nothing and brings every document back
// under its own name wherever the data folder lies, every file of the backup
// is private, and names a format cannot hold come back as they were.
#include "FormatsServices.h"

#include "OpenInTabFixture.h"

#include "ControlState.h"
#include "ForeignTourPackage.h"
#include "ImportDialogs.h"
#include "TourArchive.h"
#include "document/OpenDocumentsBackup.h"

#include "FileFormats.h"
#include "PointLine.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <QDir>
#include <QPushButton>
#include <QtEndian>

#include <cstdlib>
#include <functional>

namespace {

// A TomTom POI file of the points (one record of type 2 each).
QByteArray Ov2(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        TPointLine point;
        ReadPointLine(line, &point);
        const QByteArray name = point.Name.toLatin1() + '\0';
        char head[13];
        head[0] = 2;
        qToLittleEndian<qint32>(qint32(13 + name.size()), head + 1);
        qToLittleEndian<qint32>(point.Lon.toInt(), head + 5);
        qToLittleEndian<qint32>(point.Lat.toInt(), head + 9);
        bytes += QByteArray(head, 13) + name;
    }
    return bytes;
}

QByteArray Itinerary(const QStringList &lines)
{
    return lines.join("\r\n").toLatin1() + "\r\n";
}

const QStringList kRoute = {"850000|4730000|Alpha|4|", "860000|4740000|Beta|0|", "870000|4750000|Gamma|2|"};
const QStringList kPois = {"850000|4730000|Alpha|0|", "860000|4740000|Beta|0|", "870000|4750000|Gamma|0|"};

// A kind of file: made by Save as with a filter entry from the route or the
// POI list, or given as bytes; the ending its tab records.
struct Kind
{
    const char *what;
    int filterIndex; // 0: the bytes are the file
    const char *typed;
    const char *recorded;
    bool poi = false;
    QByteArray bytes = {};
    bool asksOnOpening = false; // the user's opening asks which points (the first choice taken)
};

const Kind kKinds[] = {
    {"own route", 1, ".vxr", ".vxr"},
    {"own POI list", 2, ".vxp", ".vxp", true},
    {"itinerary", 3, ".itn", ".itn"},
    {"TomTom POI list", 4, ".ov2", ".ov2", true},
    {"GPX", 5, ".gpx", ".gpx"},
    {"Garmin POI list", 6, ".gpi", ".gpi", true},
    {"KML", 7, ".kml", ".kml"},
    {"KMZ", 8, ".kmz", ".kmz"},
    {"OziExplorer route", 9, ".rte", ".rte"},
    {"OziExplorer handheld route", 10, ".rt2", ".rt2"},
    {"Navigon route", 11, ".rte", ".rt3"},
    {"Navigon freshroute", 12, ".freshroute", ".freshroute"},
    {"motorcycle tour", 13, ".tar.gz", ".tar.gz"},
    {"Medion tour", 14, ".xml", ".xml"},
    {"CoPilot trip", 15, ".trp", ".trp"},
    {"Garmin CSV POI list", 16, ".csv", ".csv", true},
    {"older Navigon route", 0, ".rte", ".rt3", false,
     "-|-|17|-|07545|Gera|07545|Untermhaus|5|-|-|12.07150|50.87800|-|-|\r\n"
     "-|-|17|-|-|Hof|-|-|-|-|-|11.91543|50.31319|-|-|\r\n"},
    // A file of a foreign kind becomes an unnamed document.
    {"OziExplorer track", 0, ".plt", ".itn", false,
     "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
     "0,2,255,Track,0,0,2,8421376\r\n0\r\n"
     "47.3,8.5,0,-777,45000.5,13-Mar-23, 12:00:00\r\n47.4,8.6,0,-777,45000.6,13-Mar-23, 14:24:00\r\n"},
};

// Two documents of the kind, each changed, backed up and reopened as after a
// crash; then the first closed, the second changed again and a backup cut
// off after its copies, before its own file (which here is the largest of its
// files): the next start finds the one before it whole. Each backup and
// each restore runs with Options/OpenRouteTypeFromFile set to routeType (the
// user's own openings answer "route points") and calls the check given.
struct Round
{
    QString routeType = "2";
    std::function<void()> backedUp = [] {};
    std::function<void()> restored = [] {};
};

// The main window's tab operations and its route-size checks as the program
// has them.
class SizeCheckingWindow : public TabsMainWindow, private ControlStateView
{
public:
    SizeCheckingWindow(DocumentTabs &tabs, FormVexaState &state, Services &services)
        : TabsMainWindow(tabs), state_(state), services_(services)
    {
    }
    bool BestandsGrootteOK(bool forceProperFormat) override
    {
        return ::BestandsGrootteOK(state_, services_, forceProperFormat);
    }
    bool ActieBijTeGrootBestand(bool always) override
    {
        return ::ActieBijTeGrootBestand(state_, services_, *this, always);
    }

private:
    bool IsBuilt(const QString &) const override { return true; }
    void Translate() override {}
    QObject *Component(const QString &) override { return nullptr; }
    FormVexaState &state_;
    Services &services_;
};

class BackupEveryFormat : public OpenInTab
{
protected:
    void SetUp() override
    {
        OpenInTab::SetUp();
        services.Formats.replace(std::make_unique<FormatsServices>(state, services));
        WriteMyProfileString("Options", "GpxFormatAsk", "0");
        WriteMyProfileString("Main", "GpiInfo", "0");
        // A file with a route and its track opens as its route, unasked.
        WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    }
    void CloseAll()
    {
        while (!state.PageControl1.Pages.isEmpty())
            tabs.RemoveTab(state.PageControl1.Pages.first().Tag);
    }
    // A crash and the next start: the tabs are gone, the start document
    // makes room for the reopened ones.
    void RestartAfterCrash()
    {
        CloseAll();
        tabs.AddTab(false);
        ReOpenOldFiles(state, services, false);
    }
    // The file of the kind, made as a user makes it.
    QString Make(const Kind &kind, const QString &base)
    {
        if (kind.filterIndex == 0)
            return File(base + kind.typed, kind.bytes);
        CloseAll();
        files->BestandOpenenInTab(kind.poi ? File("base.ov2", Ov2(kPois))
                                           : File("base.itn", Itinerary(kRoute)));
        EXPECT_TRUE(state.CurrentFormMaps);
        {
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(folder + base + kind.typed, kind.filterIndex);
            files->M_File_SaveAsClick(nullptr);
            EXPECT_TRUE(dialogs.messagesShown().isEmpty())
                << dialogs.messagesShown().join('\n').toStdString();
        }
        CloseAll();
        return folder + base + kind.typed;
    }
    // Opens the file in a tab and adds a point named so.
    TFormMaps *OpenAndChange(const QString &path, const QString &added, bool asks = false)
    {
        {
            ScriptedDialogs dialogs;
            if (asks)
                dialogs.expectModal("FormImportGPX", [](QObject *dialog) {
                    auto *form = static_cast<TFormImportGPX *>(dialog);
                    form->Button1->click();
                    return form->result();
                });
            files->BestandOpenenInTab(path);
        }
        TFormMaps *doc = state.CurrentFormMaps;
        if (!doc)
            return nullptr;
        doc->ListView1.Add().Caption = "880000|4760000|" + added + "|0|";
        doc->ListView2.Add().Caption = added;
        doc->ListViewNotes.Add();
        state.DataGewijzigd = state.PerTab[doc->Tag].myDataGewijzigd = 1;
        return doc;
    }
    // The document of the tab at a position, with its name and recorded
    // ending.
    QString FileAt(int t) const
    {
        const DocumentIdentity &identity = state.PageControl1.Pages[t].Form->Identity;
        return identity.baseName + identity.ending;
    }
    const TListView &PointsAt(int t) const { return state.PageControl1.Pages[t].Form->ListView1; }
    void BackUpAndRestore(const Kind &kind, const Round &round);
};

// Names and positions of the points; positions may move by one unit where a
// format stores them in units of its own.
void ExpectSamePoints(const TListView &now, const TListView &before)
{
    ASSERT_EQ(now.Count(), before.Count()) << now.Captions().join(' ').toStdString();
    for (int i = 0; i < now.Count(); ++i) {
        TPointLine a, b;
        ReadPointLine(now.Items(i).Caption, &a);
        ReadPointLine(before.Items(i).Caption, &b);
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_LE(std::abs(a.Lon.toInt() - b.Lon.toInt()), 1) << a.Lon.toStdString();
        EXPECT_LE(std::abs(a.Lat.toInt() - b.Lat.toInt()), 1) << a.Lat.toStdString();
    }
}

void BackupEveryFormat::BackUpAndRestore(const Kind &kind, const Round &round)
{
    SCOPED_TRACE(kind.what);
    const QString first = Make(kind, "first"), second = folder + "second" + kind.typed;
    ASSERT_TRUE(QFileInfo::exists(first));
    QFile::remove(second);
    ASSERT_TRUE(QFile::copy(first, second));

    TFormMaps *a = OpenAndChange(first, "Added", kind.asksOnOpening);
    ASSERT_TRUE(a);
    const QString aFile = a->Identity.baseName + a->Identity.ending;
    ASSERT_EQ(a->Identity.ending, kind.recorded);
    const TListView aPoints = a->ListView1;
    const QString aCaption = Sheet(a->Tag).Caption;
    TFormMaps *b = OpenAndChange(second, "Other", kind.asksOnOpening);
    ASSERT_TRUE(b);
    const QString bFile = b->Identity.baseName + b->Identity.ending;
    const TListView bPoints = b->ListView1;
    const QString bCaption = Sheet(b->Tag).Caption;
    const auto expectBoth = [&] {
        ASSERT_EQ(state.PageControl1.Pages.size(), 2);
        EXPECT_EQ(FileAt(0), aFile);
        EXPECT_EQ(FileAt(1), bFile);
        EXPECT_EQ(state.PageControl1.Pages[0].Caption, aCaption);
        EXPECT_EQ(state.PageControl1.Pages[1].Caption, bCaption);
        ExpectSamePoints(PointsAt(0), aPoints);
        ExpectSamePoints(PointsAt(1), bPoints);
    };
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", round.routeType);
    {
        ScriptedDialogs dialogs;
        CollectDataFromCurrentSituation(state, services);
        EXPECT_TRUE(dialogs.messagesShown().isEmpty()) << dialogs.messagesShown().join('\n').toStdString();
    }
    round.backedUp();
    {
        ScriptedDialogs dialogs;
        RestartAfterCrash();
        EXPECT_TRUE(dialogs.messagesShown().isEmpty()) << dialogs.messagesShown().join('\n').toStdString();
    }
    expectBoth();
    if (state.PageControl1.Pages.size() != 2)
        return CloseAll(), DeleteBackupFiles();
    round.restored();
    round.backedUp(); // the restore's own backup

    const QByteArray before = ReadBytes(PadDocCaption + kBackupFileName);
    const int aTab = state.PageControl1.Pages.first().Tag;
    tabs.RemoveTab(aTab);
    TFormMaps *shown = state.CurrentFormMaps;
    ASSERT_TRUE(shown);
    shown->ListView1.Add().Caption = "890000|4770000|Later|0|";
    shown->ListView2.Add().Caption = "Later";
    shown->ListViewNotes.Add();
    for (int i = 0; i < 3000; ++i)
        shown->ListViewOriginal.Add().Caption = "890000|4770000|Later|0|";
    {
        FileSizeLimit full(40000);
        ScriptedDialogs dialogs;
        CollectDataFromCurrentSituation(state, services);
    }
    EXPECT_EQ(ReadBytes(PadDocCaption + kBackupFileName), before);

    {
        ScriptedDialogs dialogs;
        RestartAfterCrash();
        EXPECT_TRUE(dialogs.messagesShown().isEmpty()) << dialogs.messagesShown().join('\n').toStdString();
    }
    expectBoth();
    if (state.PageControl1.Pages.size() == 2)
        EXPECT_EQ(state.PerTab[state.PageControl1.Pages.first().Tag].myDataGewijzigd, 1);
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");

    CloseAll();
    DeleteBackupFiles();
}

TEST_F(BackupEveryFormat, EveryTabComesBackWithItsPointsAfterACrash)
{
    for (const Kind &kind : kKinds)
        BackUpAndRestore(kind, {});
}

// The data folder inside the temporary folder (a home made by mktemp, TMPDIR
// unset): the backup's copies are the program's own, not files that reached
// it as copies. Each comes back as its document, under its name and title,
// staged nowhere, and Save writes its own file; a file the user opens from
// the temporary folder is still such a copy, also after the restore.
TEST_F(BackupEveryFormat, TheCopiesComeBackAsTheirDocumentsWithTheDataFolderInTheTemporaryFolder)
{
    QTemporaryDir inTemp(TestHome() + "/tmp/data-XXXXXX");
    ASSERT_TRUE(inTemp.isValid());
    PadDocCaption = inTemp.path() + "/";
    const QString staging = PadDocCaption + "TomTom";
    for (const Kind &kind : kKinds) {
        bool saved = false;
        BackUpAndRestore(kind, {.restored = [&] {
                             EXPECT_TRUE(FolderEntries(staging).isEmpty())
                                 << FolderEntries(staging).join(' ').toStdString();
                             if (saved || state.CurrentFormMaps->Identity.baseName.isEmpty())
                                 return; // an unnamed document asks for its name
                             saved = true;
                             const QString own = FileAt(1);
                             ScriptedDialogs dialogs; // no file dialog
                             files->M_File_SaveClick(nullptr);
                             EXPECT_EQ(state.PerTab[state.CurrentFormMaps->Tag].myDataGewijzigd, 0);
                             TListView lines, names;
                             ASSERT_TRUE(files->BestandOpenen(
                                 kind.recorded == QString(".rt3") ? own.chopped(4) + ".rte" : own, &lines,
                                 &names, nullptr));
                             EXPECT_TRUE(names.Captions().contains("Other"));
                         }});
    }

    // A file of the user's in the temporary folder is staged, and Save asks
    // where to write it, before the crash and after it.
    WriteBytes(TestHome() + "/tmp/trip.itn", Itinerary(kRoute));
    TFormMaps *doc = OpenAndChange(TestHome() + "/tmp/trip.itn", "Added");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Identity.baseName, staging + "/trip");
    CollectDataFromCurrentSituation(state, services);
    RestartAfterCrash();
    ASSERT_EQ(state.PageControl1.Pages.size(), 1);
    EXPECT_EQ(FileAt(0), staging + "/trip.itn");
    EXPECT_EQ(state.PageControl1.Pages[0].Caption, "trip");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(QString(), 3); // cancelled
        files->M_File_SaveClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    CloseAll();
    DeleteBackupFiles();
}

// The backup file and every copy the backup writes, in every format, with
// everything its writers put beside a copy, are the program's own: 0600
// whatever the umask. The user's files keep the umask's mode, also when Save
// writes them after the restore.
TEST_F(BackupEveryFormat, EveryFileOfTheBackupIsPrivate)
{
    const UmaskScope umask(022);
    const auto backupFiles = [&] {
        QStringList names = QDir(PadDocCaption).entryList({QString(kBackupCopyPrefix) + '*'}, QDir::Files);
        names.append(kBackupFileName);
        return names;
    };
    for (const Kind &kind : kKinds) {
        BackUpAndRestore(kind, {.backedUp = [&] {
                             for (const QString &name : backupFiles())
                                 EXPECT_EQ(FileMode(PadDocCaption + name), 0600) << name.toStdString();
                             for (const QString &name : QDir(folder).entryList({"first*", "second*"}))
                                 EXPECT_EQ(FileMode(folder + name), 0644) << name.toStdString();
                         }});
    }
}

// A restore asks nothing: a copy with the document's points and its track
// comes back with its points, whatever the stored choice between route and
// track points says, and with none stored; another program's tour with all
// the points the user chose; a route longer than a navigator takes without
// the warning its opening gave.
TEST_F(BackupEveryFormat, TheRestoreAsksNothingAndReadsTheDocumentsOwnPoints)
{
    // The window runs, with the route-size checks of the program.
    state.BusyOpeningApp = 0;
    services.MainWindow.replace(std::make_unique<SizeCheckingWindow>(tabs, state, services));
    // Another program's tour, with a point the user chose along with the
    // destinations.
    WriteBytes(folder + "foreign.xml",
               ForeignPackage({{"Start", "always"}, {"Lake", "optional"}, {"End", "always"}}));
    ASSERT_TRUE(CreateTARGZ(folder + "foreign.xml", QString()));
    const Kind foreignTour{
        "another program's tour", 0, ".tar.gz", ".tar.gz", false, ReadBytes(folder + "foreign.tar.gz"), true};
    for (const char *routeType : {"0", "3", "1"}) {
        SCOPED_TRACE(routeType);
        for (const Kind &kind : kKinds)
            BackUpAndRestore(kind, {.routeType = routeType});
        BackUpAndRestore(foreignTour, {.routeType = routeType});
    }

    QStringList longRoute;
    for (int i = 0; i < 300; ++i)
        longRoute.append(QString("%1|4730000|P%2|0|").arg(850000 + 100 * i).arg(i));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("", MsgBox::IdOk); // told once, when it is opened
        files->BestandOpenenInTab(File("long.itn", Itinerary(longRoute)));
        EXPECT_TRUE(dialogs.allConsumed());
    }
    CollectDataFromCurrentSituation(state, services);
    RestartAfterCrash(); // a message box would fail the test
    ASSERT_EQ(state.PageControl1.Pages.size(), 1);
    EXPECT_EQ(PointsAt(0).Count(), 300);
    CloseAll();
    DeleteBackupFiles();
}

// A GPX copy holds its document's route points and the track beside them:
// the route points come back, unasked, whatever the stored choice between
// route and track points says, and with none stored.
TEST_F(BackupEveryFormat, AGpxCopyWithItsTrackComesBackAsItsRoutePointsUnasked)
{
    const QString route = Make(kKinds[4], "route");
    for (const char *routeType : {"0", "3", "1"}) {
        SCOPED_TRACE(routeType);
        WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
        TFormMaps *doc = OpenAndChange(route, "Added");
        ASSERT_TRUE(doc);
        const TListView points = doc->ListView1;
        state.GPXTracks = state.PerTab[doc->Tag].myGPXTracks =
            "(47.30000, 8.50000),(47.35000, 8.55000),(47.40000, 8.60000),(47.45000, 8.65000),"
            "(47.50000, 8.70000),(47.55000, 8.75000)";
        state.ElevationWaypoints = state.PerTab[doc->Tag].myElevationWaypoints = "1,2,3,4";
        CollectDataFromCurrentSituation(state, services);
        const QStringList copies = QDir(PadDocCaption).entryList({"XRESX_*.gpx"});
        ASSERT_EQ(copies.size(), 1);
        ASSERT_TRUE(ReadBytes(PadDocCaption + copies[0]).contains("<trkpt "));

        WriteMyProfileString("Options", "OpenRouteTypeFromFile", routeType);
        RestartAfterCrash(); // a question would fail the test
        ASSERT_EQ(state.PageControl1.Pages.size(), 1);
        ExpectSamePoints(PointsAt(0), points);
        CloseAll();
        DeleteBackupFiles();
    }
}

// The names of the current document's points and its display names.
QStringList DocumentNames(const FormVexaState &state)
{
    QStringList names;
    TPointLine point;
    for (int i = 0; state.CurrentFormMaps && i < state.CurrentFormMaps->ListView1.Count(); ++i)
        if (ReadPointLine(state.CurrentFormMaps->ListView1.Items(i).Caption, &point))
            names += point.Name;
    return names + state.CurrentFormMaps->ListView2.Captions();
}

// Names a format holds only in a replacement ("Moskva 3" for "Москва 3"):
// the backup writes each copy in its document's format without asking, and
// the restore gives the document every name as it was. Save afterwards asks
// its question again.
TEST_F(BackupEveryFormat, NamesAndLegFlagsAFormatCannotHoldComeBackAsTheDocumentHadThem)
{
    const QStringList kNames{U("Москва 3"), U("Zürich"), "A&B", U("Ride 😀")};
    QByteArray names("\xEF\xBB\xBF");
    for (int i = 0; i < kNames.size(); ++i)
        names += QByteArray::number(850000 + 1000 * i) + '|' + QByteArray::number(4730000 + 1000 * i) + '|' +
                 kNames[i].toUtf8() + "|0|\r\n";
    const struct
    {
        const char *what;
        const char *ending;
        int filter; // 0: the file is opened as it is, and the names added
        bool alwaysAnsi = false;
        QByteArray bytes = {};
    } cases[] = {
        {"OziExplorer route", ".rte", 9},
        {"OziExplorer handheld route", ".rt2", 10},
        {"Navigon route", ".rte", 11},
        {"older Navigon route", ".rte", 0, false,
         "-|-|17|-|8001|Z\xFCrich|8001|Bahnhofstrasse|1|-|-|8.54000|47.37000|-|-|\r\n"},
        {"Navigon freshroute", ".freshroute", 12},
        {"itinerary in ANSI", ".itn", 3, true},
        {"OziExplorer track, an itinerary in ANSI", ".plt", 0, true,
         "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
         "0,2,255,Track,0,0,2,8421376\r\n0\r\n47.3,8.5,0,-777,45000.5,13-Mar-23, 12:00:00\r\n"},
        {"TomTom POI list", ".ov2", 4},
        {"motorcycle tour", ".tar.gz", 13},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        state.M_File_AlwaysAsANSI.Checked = c.alwaysAnsi;
        const QString path = folder + QString("names%1").arg(++n) + c.ending;
        if (c.filter == 0) {
            files->BestandOpenenInTab(File(QFileInfo(path).fileName(), c.bytes));
            ASSERT_TRUE(state.CurrentFormMaps);
            TFormMaps &doc = *state.CurrentFormMaps;
            for (int i = 0; i < kNames.size(); ++i) {
                doc.ListView1.Add().Caption =
                    QString("%1|4740000|%2|0|").arg(860000 + 1000 * i).arg(kNames[i]);
                doc.ListView2.Add().Caption = kNames[i];
                doc.ListViewNotes.Add();
            }
        } else {
            files->BestandOpenenInTab(File(QString("names%1.itn").arg(n), names));
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(path, c.filter);
            dialogs.expectMessage("names cannot be written as they are", MsgBox::IdOk);
            files->M_File_SaveAsClick(nullptr);
            ASSERT_TRUE(dialogs.allConsumed());
        }
        // A name not saved yet, and a leg the user chose to skip, which only
        // the own route file holds.
        TFormMaps &doc = *state.CurrentFormMaps;
        doc.ListView1.Add().Caption = U("870000|4750000|Санкт-Петербург|2|");
        doc.ListView2.Add().Caption = U("Санкт-Петербург");
        doc.ListViewNotes.Add();
        TPointLine first;
        ASSERT_TRUE(ReadPointLine(doc.ListView1.Items(0).Caption, &first));
        TWPType skipped = DecodeWPType(first.Type);
        skipped.skip = true;
        doc.ListView1.Items(0).Caption = MakePointLine(first.Lon, first.Lat, first.Name, EncodeWPType(skipped));
        state.DataGewijzigd = state.PerTab[doc.Tag].myDataGewijzigd = 1;
        const QStringList before = DocumentNames(state), lines = doc.ListView1.Captions();
        const QString file = FileAt(0);

        CollectDataFromCurrentSituation(state, services);
        RestartAfterCrash();
        ASSERT_EQ(state.PageControl1.Pages.size(), 1);
        EXPECT_EQ(FileAt(0), file);
        EXPECT_EQ(DocumentNames(state), before);
        EXPECT_EQ(state.CurrentFormMaps->ListView1.Captions(), lines) << "every point's kind and leg flags";

        ScriptedDialogs dialogs;
        if (state.CurrentFormMaps->Identity.baseName.isEmpty())
            dialogs.expectFileDialog(folder + QString("names%1.itn").arg(n), 3);
        // The skipped leg is back too: a route file that cannot hold it says so.
        if (QByteArray(c.ending) != ".ov2")
            dialogs.expectMessage("saved in the Vexa format", MsgBox::IdNo);
        dialogs.expectMessage("names cannot be written as they are", MsgBox::IdCancel);
        files->M_File_SaveClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        CloseAll();
        DeleteBackupFiles();
    }
    state.M_File_AlwaysAsANSI.Checked = false;
}

// Every writable row of the format table, chosen by its own Save-as entry,
// is written by its writer and read back by its reader with the same points
// under the ending it was saved with.
TEST_F(BackupEveryFormat, EveryWritableFormatOfTheTableSavesByItsEntryAndReadsBack)
{
    const QStringList saveEndings = SaveEndings();
    for (const FileFormat &format : FileFormats()) {
        if (!format.writable)
            continue;
        SCOPED_TRACE(format.ending);
        const QString ending = QLatin1StringView(format.ending);
        const QByteArray typed = format.writtenAs ? format.writtenAs : format.ending;
        const Kind kind{format.ending, int(saveEndings.indexOf(ending)) + 1, typed.constData(), format.ending,
                        IsFileOfPOI(ending)};
        const QString path = Make(kind, "table");
        ASSERT_TRUE(QFileInfo::exists(path));
        {
            ScriptedDialogs dialogs;
            files->BestandOpenenInTab(path);
        }
        ASSERT_TRUE(state.CurrentFormMaps);
        EXPECT_EQ(state.CurrentFormMaps->Identity.ending, ending);
        TListView before;
        for (const QString &line : kind.poi ? kPois : kRoute)
            before.Add().Caption = line;
        ExpectSamePoints(state.CurrentFormMaps->ListView1, before);
        CloseAll();
        QFile::remove(path);
    }
}

// Every row that is only read opens in a tab from a file of its kind (a seed
// of its fuzz corpus, and the picker a database of several routes shows
// answered with its first route); an imported one as a new, unnamed
// document.
TEST_F(BackupEveryFormat, EveryFormatOfTheTableThatIsOnlyReadOpensInATab)
{
    struct Seed
    {
        QString file;
        bool picks = false;
    };
    const QMap<QString, Seed> seeds = {
        {".trk", {"pcx/track.wpt"}},
        {".wpt", {"oziwpt/names.wpt"}},
        {".plt", {"oziplt/gpsbabel.plt"}},
        {".bcr", {"bcr/gpsbabel.bcr"}},
        {".mps", {"mps/hand-made-routes.mps", true}},
        {".gdb", {"gdb/gpsbabel-track.gdb", true}},
    };
    for (const FileFormat &format : FileFormats()) {
        if (!format.readable || format.writable)
            continue;
        SCOPED_TRACE(format.ending);
        const QString ending = QLatin1StringView(format.ending);
        ASSERT_TRUE(seeds.contains(ending)) << "a seed file for the format";
        const Seed seed = seeds.value(ending);
        const QString path = File("only" + ending, ReadBytes(QString(VEXA_FUZZ_CORPUS) + '/' + seed.file));
        {
            ScriptedDialogs dialogs;
            dialogs.answerAnyMessage(MsgBox::IdYes);
            if (seed.picks)
                dialogs.expectModal("FormImportTracksGDB", [](QObject *dialog) {
                    auto *form = static_cast<TFormImportTracksGDB *>(dialog);
                    form->Button1->click();
                    return form->result();
                });
            files->BestandOpenenInTab(path);
        }
        ASSERT_TRUE(state.CurrentFormMaps);
        EXPECT_GT(state.CurrentFormMaps->ListView1.Count(), 0);
        EXPECT_EQ(state.CurrentFormMaps->Identity.baseName.isEmpty(), format.imported);
        CloseAll();
    }
}

} // namespace
