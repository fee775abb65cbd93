// Files of the further formats opened in a tab through the opening road and
// the real formats service: route texts that share the ending ".rte" go back
// with Save in the form they were read in, under the name they were read
// from; a web-map link that gives nothing leaves no tab; a KMZ that cannot
// be written says why; a KMZ whose KML is beyond the bound says how large it
// may be; a text file in UTF-16 reads by its byte-order mark.
#include "FormatsServices.h"

#include "OpenInTabFixture.h"

#include "OsWrappers.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "ZipArchive.h"

#include <QStringEncoder>

namespace {

TEST_F(OpenInTab, ARouteTextIsSavedInTheFormItWasReadIn)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList names;
        const char *begins; // the saved file
        const char *added;  // the saved line of the added point
    } cases[] = {
        {"Navigon",
         "[Start|][10]|||8.50000|47.30000||\r\n[End|][10]|||8.60000|47.40000||\r\n",
         {"Start", "End"},
         "[Start|]",
         "\r\n[Added|][0][10]|||8.70000|47.50000||\r\n"},
        // The older layout keeps its address fields; a point without any
        // keeps none.
        {"Older Navigon",
         "-|-|17|-|07545|Gera|07545|Untermhaus|5|-|-|12.07150|50.87800|-|-|\r\n"
         "-|-|-|-|-|-|-|-|-|-|-|12.10727|50.49425|-|-|\r\n",
         {"Untermhaus 5, 07545 Gera", "WayPoint"},
         "-|-|17|-|07545|Gera|07545|Untermhaus|5|-|-|12.07150|50.87800|-|-|\r\n"
         "-|-|17|-|-|-|-|-|-|-|-|12.10727|50.49425|-|-|\r\n",
         "\r\n-|-|17|-|-|-|-|Added|-|-|-|8.70000|47.50000|-|-|\r\n"},
        {"OziExplorer",
         "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\nR,0,TOUR,,\r\n"
         "W,0,1,1,Start,47.30000,8.50000,,0,1,3,0,65535,,0,0\r\n"
         "W,0,2,2,End,47.40000,8.60000,,0,1,3,0,65535,,0,0\r\n",
         {"Start", "End"},
         "OziExplorer Route File Version 1.0",
         "\r\nW,0,3,3,Added,47.50000,8.70000,,0,1,3,0,65535,,0,0\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = File(QString("%1.rte").arg(c.what), c.bytes);
        // A file of the name a Navigon route is recorded under is the user's.
        const QString users = File(QString("%1.rt3").arg(c.what), "the user's own file");
        // Without a map page the opening answers no, but the tab holds the file.
        files->BestandOpenenInTab(path);
        TFormMaps *doc = state.CurrentFormMaps;
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->ListView2.Captions(), c.names);
        const int tabs = state.PageControl1.Pages.size();

        doc->ListView1.Add().Caption = "870000|4750000|Added|2|";
        doc->ListView2.Add().Caption = "Added";
        doc->ListViewNotes.Add();
        state.DataGewijzigd = state.PerTab[doc->Tag].myDataGewijzigd = 1;
        {
            ScriptedDialogs dialogs;
            files->M_File_SaveClick(nullptr);
            EXPECT_TRUE(dialogs.messagesShown().isEmpty()) << dialogs.messagesShown().join('\n').toStdString();
        }
        EXPECT_EQ(state.PerTab[doc->Tag].myDataGewijzigd, 0);
        const QByteArray saved = ReadBytes(path);
        EXPECT_TRUE(saved.startsWith(c.begins)) << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(c.added)) << saved.toStdString();
        EXPECT_EQ(ReadBytes(users), "the user's own file");
        EXPECT_EQ(QDir(folder).entryList({QString(c.what) + ".*"}),
                  (QStringList{QString(c.what) + ".rt3", QString(c.what) + ".rte"}));
        // What was saved reads back with every name.
        TListView lines, names;
        ASSERT_TRUE(files->BestandOpenen(path, &lines, &names, nullptr));
        EXPECT_EQ(names.Captions(), c.names + QStringList{"Added"});

        // Opening the file again brings its tab back.
        EXPECT_TRUE(files->BestandOpenenInTab(path));
        EXPECT_EQ(state.PageControl1.Pages.size(), tabs);
        EXPECT_EQ(state.CurrentFormMaps, doc);
    }
}

TEST_F(OpenInTab, AWebMapLinkThatGivesNothingLeavesNoTab)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    server.route("/gone", TestHttpServer::Response::withStatus(404));
    const QString link = server.url("/gone");
    const QString kml = File("link.kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml><Document><NetworkLink>"
                                         "<Link><href>" + link.toUtf8() +
                                         "</href></Link></NetworkLink></Document></kml>\r\n");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The web-map link could not be fetched", MsgBox::IdOk);
    EXPECT_FALSE(files->BestandOpenenInTab(kml));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(dialogs.messagesShown().value(0).contains(link));
    EXPECT_EQ(Numbers(), QList<int>{});
    EXPECT_EQ(state.DataGewijzigd, 0);
}

// A text file saved as UTF-16 with its byte-order mark (little- or
// big-endian) opens through the opening road with every name, as the same
// text in UTF-8 does.
TEST_F(OpenInTab, ATextFileInUtf16IsReadByItsByteOrderMark)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    const QString zurich = QString::fromUtf8("Zürich"), moscow = QString::fromUtf8("Москва");
    // Each text names its two points "%1" and "%2".
    const struct
    {
        const char *file;
        const char *text;
    } cases[] = {
        {"Tour.itn", "850000|4730000|%1|4|\r\n3760000|5575000|%2|2|\r\n"},
        {"Ozi points.wpt", "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
                           "1,%1,47.30000,8.50000,,0,1,3,0,65535,,0,0\r\n"
                           "2,%2,55.75000,37.60000,,0,1,3,0,65535,,0,0\r\n"},
        {"Ozi route.rte", "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                          "R,0,TOUR,,\r\nW,0,1,1,%1,47.30000,8.50000,,0,1,3,0,65535,,0,0\r\n"
                          "W,0,2,2,%2,55.75000,37.60000,,0,1,3,0,65535,,0,0\r\n"},
        {"Pcx points.wpt", "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\nH  R DATUM\r\nM  G WGS 84\r\n"
                           "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION\r\n"
                           "W  001    N47.3000000 E008.5000000 01-JAN-99 00:00:00 -9999 %1\r\n"
                           "W  002    N55.7500000 E037.6000000 01-JAN-99 00:00:00 -9999 %2\r\n"},
        {"Marker list.wpt", "#tms-marker\r\n8.5,47.3,%1\r\n37.6,55.75,%2\r\n"},
    };
    for (const auto &c : cases) {
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            SCOPED_TRACE(
                (QString(c.file) + (encoding == QStringConverter::Utf16LE ? " LE" : " BE")).toStdString());
            QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
            const QString path = File(c.file, encode(QString::fromUtf8(c.text).arg(zurich, moscow)));
            ScriptedDialogs dialogs;
            files->BestandOpenenInTab(path);
            EXPECT_TRUE(dialogs.messagesShown().isEmpty())
                << dialogs.messagesShown().join('\n').toStdString();
            ASSERT_TRUE(state.CurrentFormMaps);
            EXPECT_EQ(state.CurrentFormMaps->ListView2.Captions(), (QStringList{zurich, moscow}));
            tabs.RemoveTab(state.CurrentFormMaps->Tag);
        }
    }
}

// The message of a write that failed names the reason the writer got; a
// later write starts without it.
TEST_F(OpenInTab, AKmzThatCannotBeWrittenSaysWhy)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    files->BestandOpenenInTab(File("Trip.itn"));
    ASSERT_TRUE(state.CurrentFormMaps);
    const QString kmz = folder + "Trip.kmz";
    // The private work folder cannot be made: the temporary folder is a file.
    RemovePrivateRunFolder();
    const QString notAFolder = TestHome() + "/not-a-folder";
    WriteBytes(notAFolder, "x");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(kmz, 8);
        dialogs.expectMessage("An error has occurred trying to save the file", MsgBox::IdOk);
        files->M_File_SaveAsClick(nullptr);
        ASSERT_EQ(dialogs.messagesShown().size(), 1);
        EXPECT_TRUE(dialogs.messagesShown()[0].contains("No private work folder could be made in " + notAFolder))
            << dialogs.messagesShown()[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(kmz));

    qputenv("TMPDIR", QFile::encodeName(TestHome() + "/tmp"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(kmz, 8);
        files->M_File_SaveAsClick(nullptr);
        EXPECT_TRUE(dialogs.messagesShown().isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(kmz));
    RemovePrivateRunFolder();
}

// The KML inside a KMZ is bounded by Options/MaxKmzKmlMB: beyond it the file
// is refused as too large, with its size and the bound, and no tab is left;
// within it the same file opens.
TEST_F(OpenInTab, AKmzWhoseKmlIsBeyondTheBoundSaysHowLargeItMayBe)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    // A placemark padded to a little over 1 MB: a few kilobytes packed.
    const QByteArray kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml><Document><!--" +
                           QByteArray((1 << 20) + 1, ' ') +
                           "--><Placemark><name>Far</name><Point><coordinates>4.3,52.1,0</coordinates>"
                           "</Point></Placemark></Document></kml>\r\n";
    const QString kmz = folder + "Far.kmz";
    ASSERT_TRUE(WriteZipArchive(kmz, {{"doc.kml", kml}}));
    {
        WriteMyProfileString("Options", "MaxKmzKmlMB", "1");
        ScriptedDialogs dialogs;
        dialogs.expectMessage("The file is too large to open:\r\n" + kmz + "\r\n2 MB; files up to 1 MB are opened.",
                              MsgBox::IdOk);
        EXPECT_FALSE(files->BestandOpenenInTab(kmz));
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(dialogs.messagesShown().size(), 1) << dialogs.messagesShown().join('\n').toStdString();
        EXPECT_EQ(Numbers(), QList<int>{});
    }
    WriteMyProfileString("Options", "MaxKmzKmlMB", "2");
    files->BestandOpenenInTab(kmz);
    WriteMyProfileString("Options", "MaxKmzKmlMB", "");
    ASSERT_TRUE(state.CurrentFormMaps);
    EXPECT_EQ(state.CurrentFormMaps->ListView2.Captions(), QStringList{"Far"});
}

} // namespace
