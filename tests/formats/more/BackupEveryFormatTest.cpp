// The backup of the open documents for every kind of file a tab can hold,
// on the real road: the file is made with the real Save-as dialog road,
// opened in a tab, changed, backed up by the timer's backup and reopened as
// the next start after a crash does, with the real readers and writers. A
// backup cut off after its copies, before its own file, leaves the one
// before it whole.
#include "FormatsServices.h"

#include "OpenInTabFixture.h"

#include "document/OpenDocumentsBackup.h"

#include "PointLine.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QtEndian>

#include <cstdlib>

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
    TFormMaps *OpenAndChange(const QString &path, const QString &added)
    {
        files->BestandOpenenInTab(path);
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
        const int n = state.PageControl1.Pages[t].Tag;
        return myBestandsNaamCaption[n] + state.PerTab[n].myExtNameCaption;
    }
    const TListView &PointsAt(int t) const { return state.PageControl1.Pages[t].Form->ListView1; }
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

TEST_F(BackupEveryFormat, EveryTabComesBackWithItsPointsAfterACrash)
{
    const Kind kinds[] = {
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
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QString first = Make(kind, "first"), second = folder + "second" + kind.typed;
        ASSERT_TRUE(QFileInfo::exists(first));
        QFile::remove(second);
        ASSERT_TRUE(QFile::copy(first, second));

        // Two documents of the kind, each changed.
        TFormMaps *a = OpenAndChange(first, "Added");
        ASSERT_TRUE(a);
        const QString aFile = myBestandsNaamCaption[a->Tag] + state.PerTab[a->Tag].myExtNameCaption;
        ASSERT_EQ(state.PerTab[a->Tag].myExtNameCaption, kind.recorded);
        const TListView aPoints = a->ListView1;
        TFormMaps *b = OpenAndChange(second, "Other");
        ASSERT_TRUE(b);
        const QString bFile = myBestandsNaamCaption[b->Tag] + state.PerTab[b->Tag].myExtNameCaption;
        const TListView bPoints = b->ListView1;
        {
            ScriptedDialogs dialogs;
            CollectDataFromCurrentSituation(state, services);
            EXPECT_TRUE(dialogs.messagesShown().isEmpty())
                << dialogs.messagesShown().join('\n').toStdString();
        }

        {
            ScriptedDialogs dialogs;
            RestartAfterCrash();
            EXPECT_TRUE(dialogs.messagesShown().isEmpty())
                << dialogs.messagesShown().join('\n').toStdString();
        }
        ASSERT_EQ(state.PageControl1.Pages.size(), 2);
        EXPECT_EQ(FileAt(0), aFile);
        EXPECT_EQ(FileAt(1), bFile);
        ExpectSamePoints(PointsAt(0), aPoints);
        ExpectSamePoints(PointsAt(1), bPoints);

        // The first tab is closed and the second changed again; the next
        // backup is cut off after its copies, before its own file (which
        // here is the largest of its files).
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

        RestartAfterCrash();
        ASSERT_EQ(state.PageControl1.Pages.size(), 2);
        EXPECT_EQ(FileAt(0), aFile);
        EXPECT_EQ(FileAt(1), bFile);
        ExpectSamePoints(PointsAt(0), aPoints);
        ExpectSamePoints(PointsAt(1), bPoints);
        EXPECT_EQ(state.PerTab[state.PageControl1.Pages.first().Tag].myDataGewijzigd, 1);

        CloseAll();
        DeleteBackupFiles();
    }
}

} // namespace
