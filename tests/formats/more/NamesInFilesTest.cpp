// Names a format cannot hold, through the real Save and Save-as roads and the
// real writers and readers: each format writes "Москва 3", "Zürich", "A&B"
// and an emoji whole where it can; otherwise one question says first how
// they will read, and the file reads back exactly so. Cancel writes nothing.
#include "FormatsServices.h"
#include "GarminDatabase.h"

#include "CloudAccount.h"

#include "OpenInTabFixture.h"

#include "LanguageFileText.h"
#include "PointLine.h"
#include "document/OpenDocumentsBackup.h"

#include "Dialogs.h"
#include "FakeCompanion.h"
#include "GpsBabel.h"
#include "OverlayFiles.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TextFiles.h"
#include "XmlLint.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>

#include <functional>

namespace {

const QStringList kNames{QString::fromUtf8("Москва 3"), QString::fromUtf8("Zürich"), "A&B",
                         QString::fromUtf8("Ride 😀")};

// An itinerary of the four names, as UTF-8 with its byte-order mark.
QByteArray NamesItinerary()
{
    QByteArray text("\xEF\xBB\xBF");
    for (int i = 0; i < kNames.size(); ++i)
        text += QByteArray::number(850000 + 1000 * i) + '|' + QByteArray::number(4730000 + 1000 * i) + '|' +
                kNames[i].toUtf8() + '|' + (i == kNames.size() - 1 ? "2" : "0") + "|\r\n";
    return text;
}

// The names of the current document's points, without phone parts.
QStringList TabDocumentNames(const FormVexaState &state)
{
    QStringList names;
    TPointLine point;
    for (int i = 0; state.CurrentFormMaps && i < state.CurrentFormMaps->ListView1.Count(); ++i)
        if (ReadPointLine(state.CurrentFormMaps->ListView1.Items(i).Caption, &point))
            names += DisplayNameOf(point.Name);
    return names;
}

QStringList Held(const char *moskva, const char *zurich, const char *ab, const char *ride)
{
    return {QString::fromUtf8(moskva), QString::fromUtf8(zurich), QString::fromUtf8(ab),
            QString::fromUtf8(ride)};
}

TEST_F(OpenInTab, NamesAFormatCannotHoldAreToldBeforeSaveAsAndReadBackAsTold)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    WriteMyProfileString("Options", "GpxFormatAsk", "0");          // GPX 1.0 without the version question
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2"); // a KML's points, not its track
    const QStringList ansi = Held("Moskva 3", "Zürich", "A&B", "Ride ?");
    const struct
    {
        const char *ending; // as the dialog answers it
        int filter;
        bool alwaysAnsi;
        QStringList back; // the names read back
    } cases[] = {
        {".itn", 3, false, kNames},
        {".itn", 3, true, ansi},
        {".ov2", 4, false, Held("Москва 3", "Zürich", "A&B", "Ride ?")},
        {".gpx", 5, false, kNames},
        {".gpi", 6, false, kNames},
        {".kml", 7, false, kNames},
        {".kmz", 8, false, kNames},
        {".rte", 9, false, ansi},
        {".rt2", 10, false, ansi},
        {".rte", 11, false, Held("Moskva 3", "Zurich", "A&B", "Ride ?")},
        {".freshroute", 12, false, ansi},
        {".tar.gz", 13, false, Held("Москва 3", "Zürich", "A+B", "Ride 😀")},
        {".xml", 14, false, kNames},
        {".trp", 15, false, kNames},
        {".csv", 16, false, kNames},
        {".vxr", 1, false, kNames},
        {".vxp", 2, false, kNames},
    };
    int i = 0;
    for (const auto &c : cases) {
        ++i;
        SCOPED_TRACE(QString("%1 (filter %2%3)")
                         .arg(c.ending)
                         .arg(c.filter)
                         .arg(c.alwaysAnsi ? ", ANSI" : "")
                         .toStdString());
        state.M_File_AlwaysAsANSI.Checked = c.alwaysAnsi;
        files->BestandOpenenInTab(File(QString("names%1.itn").arg(i), NamesItinerary()));
        ASSERT_EQ(TabDocumentNames(state), kNames);
        const QString target = folder + QString("saved%1").arg(i) + c.ending;
        {
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(target, c.filter);
            if (c.back != kNames)
                dialogs.expectMessage("names cannot be written as they are", MsgBox::IdOk);
            files->M_File_SaveAsClick(nullptr);
            EXPECT_TRUE(dialogs.allConsumed());
            // The question names every name that changes with how it will read.
            const QString shown = dialogs.messagesShown().join('\n');
            for (int k = 0; k < kNames.size(); ++k) {
                const QString told = kNames[k] + QString::fromUtf8(" → ") + c.back[k];
                EXPECT_EQ(shown.contains(told), kNames[k] != c.back[k]) << told.toStdString();
            }
        }
        ASSERT_TRUE(QFileInfo::exists(target));
        EXPECT_EQ(state.DataGewijzigd, 0);

        // Read back through the opening road.
        tabs.RemoveTab(state.CurrentFormMaps->Tag);
        ASSERT_TRUE(files->BestandOpenenInTab(target) || state.CurrentFormMaps);
        EXPECT_EQ(TabDocumentNames(state), c.back);
        tabs.RemoveTab(state.CurrentFormMaps->Tag);
    }
    state.M_File_AlwaysAsANSI.Checked = false;
}

// A name with characters XML 1.0 forbids (a rename on the map keeps a
// vertical tab, a form feed, U+0001; a route of the navigator account may be
// named so) is written by every XML writer without them: each file, or the
// XML inside its archive, is read by xmllint, a strict parser, and the names
// read back are the rest of each name.
TEST_F(OpenInTab, EveryXmlFileLeavesOutTheCharactersXmlForbids)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    WriteMyProfileString("Options", "GpxFormatAsk", "0");
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2"); // a KML's points, not its track
    const QStringList named{"Rest\vstop", "Form\ffeed", QString("Mill") + QChar(0x01), "Lake & Co"};
    const QStringList back{"Reststop", "Formfeed", "Mill", "Lake & Co"};
    // The XML of a written file: the file itself, or the one inside its archive.
    const auto xmlOf = [&](const QString &file) -> QString {
        if (file.endsWith(".kmz")) {
            ZipArchive kmz;
            QByteArray kml;
            if (!kmz.open(file) || !kmz.read(kmz.find("doc.kml"), &kml))
                return "no doc.kml in " + file;
            WriteBytes(file + ".kml", kml);
            return file + ".kml";
        }
        if (file.endsWith(".tar.gz")) {
            const QString into = file + ".unpacked";
            QDir().mkpath(into);
            QProcess tar;
            tar.start("tar", {"-xzf", file, "-C", into});
            if (!tar.waitForFinished(30000) || tar.exitCode() != 0)
                return "tar failed on " + file;
            const QStringList xml = QDir(into).entryList({"*.xml"});
            return xml.size() == 1 ? into + "/" + xml[0] : "no tour XML in " + file;
        }
        return file;
    };
    // Save as of a document whose points carry the names.
    const auto savedAs = [&](int filter) {
        return [&, filter](const QString &target) {
            files->BestandOpenenInTab(File(QString("forbidden%1.itn").arg(filter), NamesItinerary()));
            TFormMaps *doc = state.CurrentFormMaps;
            ASSERT_TRUE(doc);
            ASSERT_EQ(doc->ListView1.Count(), named.size());
            for (int i = 0; i < named.size(); ++i) {
                QStringList fields = doc->ListView1.Items(i).Caption.split('|');
                fields[2] = named[i];
                doc->ListView1.Items(i).Caption = fields.join('|');
                doc->ListView2.Items(i).Caption = named[i];
            }
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(target, filter);
            dialogs.answerAnyMessage(MsgBox::IdOk); // the names a format holds otherwise
            files->M_File_SaveAsClick(nullptr);
            tabs.RemoveTab(doc->Tag);
        };
    };
    // A route of the navigator account whose name in the account's list
    // carries them, downloaded as GPX; its points are named by the program.
    const auto downloaded = [&](const QString &target) {
        const QString dataFolder = PadDocCaption;
        {
            FakeCompanion companion; // in a data folder of its own
            companion.reply("retrieve-tracks",
                            "\"tracks\":[{id=t7}{name=" + named.join(", ").toUtf8() + "}]");
            companion.reply(
                "download-track",
                "{\"success\":true,\"route\":[{lat=4730000}{lon=850000},{lat=4740000}{lon=860000}]}");
            CloudAccount account{state, services, nullptr};
            EXPECT_TRUE(account.Nav4_Download(named.join(", ") + ".gpx", target));
        }
        PadDocCaption = dataFolder;
        EXPECT_TRUE(
            ReadBytes(target).contains("<name>" + back.join(", ").replace("&", "&amp;").toUtf8() + "</name>"))
            << ReadBytes(target).data();
    };
    const struct
    {
        const char *ending;
        std::function<void(const QString &target)> write;
        QStringList back;
    } cases[] = {
        {".gpx", savedAs(5), back},
        {".kml", savedAs(7), back},
        {".kmz", savedAs(8), back},
        {".freshroute", savedAs(12), back},
        {".tar.gz", savedAs(13), {"Reststop", "Formfeed", "Mill", "Lake + Co"}},
        {".xml", savedAs(14), back},
        {".account.gpx", downloaded, {"WayPoint", "WayPoint"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        const QString target = folder + "forbidden" + c.ending;
        c.write(target);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo::exists(target));
        EXPECT_EQ(XmlLint(xmlOf(target)), QString());

        ASSERT_TRUE(files->BestandOpenenInTab(target) || state.CurrentFormMaps);
        EXPECT_EQ(TabDocumentNames(state), c.back);
        tabs.RemoveTab(state.CurrentFormMaps->Tag);
    }
}

// A route whose name shows a ">" of its own ("A > B" read from an
// OziExplorer route) saved as a POI file, which reads the text after the
// first ">" as a phone number, or as a Medion or CoPilot file, which keep a
// name only up to it: the question lists the name with how it will read.
// The formats that keep the name whole ask nothing.
TEST_F(OpenInTab, ANameThatAFormatCutsAtItsPhoneMarkIsListedByTheQuestion)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    WriteMyProfileString("Options", "GpxFormatAsk", "0");
    WriteMyProfileString("Options", "OpenRouteTypeFromFile", "2");
    const QByteArray ozi = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                           "R,0,Ride,,\r\n"
                           "W,0,1,1,A > B,47.30000,8.50000,,0,1,3,0,65535,,0,0\r\n"
                           "W,0,2,2,Plain,47.40000,8.60000,,0,1,3,0,65535,,0,0\r\n";
    const struct
    {
        const char *ending;
        int filter;
        bool told;
        const char *back; // the first name as the saved file shows it again
    } cases[] = {
        {".ov2", 4, true, "A "},     {".gpi", 6, true, "A "},     {".csv", 16, true, "A "},
        {".vxp", 2, true, "A "},     {".xml", 14, true, "A "},    {".trp", 15, true, "A"},
        {".gpx", 5, false, "A > B"}, {".kml", 7, false, "A > B"}, {".rt2", 10, false, "A > B"},
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        files->BestandOpenenInTab(File(QString("marks%1.rte").arg(++i), ozi));
        ASSERT_TRUE(state.CurrentFormMaps);
        ASSERT_EQ(state.CurrentFormMaps->ListView2.Captions(), (QStringList{"A > B", "Plain"}));
        const QString target = folder + QString("marks%1").arg(i) + c.ending;
        {
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(target, c.filter);
            if (c.told)
                dialogs.expectMessage(QString::fromUtf8("1 of the 2 names cannot be written as they are"),
                                      MsgBox::IdOk);
            files->M_File_SaveAsClick(nullptr);
            EXPECT_TRUE(dialogs.allConsumed());
            const QString shown = dialogs.messagesShown().join('\n');
            EXPECT_EQ(shown.contains(QString::fromUtf8("A > B → A")), c.told) << shown.toStdString();
        }
        ASSERT_TRUE(QFileInfo::exists(target));
        tabs.RemoveTab(state.CurrentFormMaps->Tag);
        ASSERT_TRUE(files->BestandOpenenInTab(target) || state.CurrentFormMaps);
        EXPECT_EQ(state.CurrentFormMaps->ListView2.Captions().value(0), c.back);
        tabs.RemoveTab(state.CurrentFormMaps->Tag);
    }
}

// Cancel in the question writes nothing: Save as makes no file and keeps the
// document's name, Save keeps the old file byte for byte; the document stays
// modified.
TEST_F(OpenInTab, CancelWhenNamesWouldChangeWritesNothing)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    files->BestandOpenenInTab(File("names.itn", NamesItinerary()));
    ASSERT_EQ(TabDocumentNames(state), kNames);
    state.DataGewijzigd = state.PerTab[state.CurrentFormMaps->Tag].myDataGewijzigd = 1;
    const QString rte = folder + "route.rte";
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(rte, 9);
        dialogs.expectMessage(QString::fromUtf8("Москва 3 → Moskva 3"), MsgBox::IdCancel);
        files->M_File_SaveAsClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_FALSE(QFileInfo::exists(rte));
    EXPECT_EQ(state.ActiveBaseName(), folder + "names");
    EXPECT_EQ(state.DataGewijzigd, 1);

    // Save of an itinerary while "Always save in ANSI format" is checked.
    const QByteArray before = ReadBytes(folder + "names.itn");
    state.M_File_AlwaysAsANSI.Checked = true;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString::fromUtf8("Ride 😀 → Ride ?"), MsgBox::IdCancel);
        files->M_File_SaveClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_EQ(ReadBytes(folder + "names.itn"), before);
    EXPECT_EQ(state.DataGewijzigd, 1);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString::fromUtf8("Москва 3 → Moskva 3"), MsgBox::IdOk);
        files->M_File_SaveClick(nullptr);
    }
    EXPECT_TRUE(ReadBytes(folder + "names.itn").contains("Moskva 3|"));
    EXPECT_EQ(state.DataGewijzigd, 0);
    state.M_File_AlwaysAsANSI.Checked = false;
}

// A Navigon route text of the older layout is saved in that layout, which
// holds Windows-1252 names as they are: only a name beyond it is told and
// replaced, and an accented letter stays.
TEST_F(OpenInTab, AnOlderNavigonRouteKeepsItsAccentsAndTellsOnlyWhatItCannotHold)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    const QString path = File("older.rte", "-|-|17|-|8001|Z\xFCrich|8001|Bahnhofstrasse|1|-|-|8.54000|47.37000|-|-|\r\n"
                                           "-|-|17|-|-|-|-|Ende|-|-|-|8.60000|47.40000|-|-|\r\n");
    files->BestandOpenenInTab(path);
    TFormMaps *doc = state.CurrentFormMaps;
    ASSERT_TRUE(doc);
    const QString zurich = QString::fromUtf8("Bahnhofstrasse 1, 8001 Zürich");
    ASSERT_EQ(TabDocumentNames(state), (QStringList{zurich, "Ende"}));
    doc->ListView1.Add().Caption = QString::fromUtf8("870000|4750000|Москва 3|2|");
    doc->ListView2.Add().Caption = QString::fromUtf8("Москва 3");
    doc->ListViewNotes.Add();
    state.DataGewijzigd = state.PerTab[doc->Tag].myDataGewijzigd = 1;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString::fromUtf8("Москва 3 → Moskva 3"), MsgBox::IdOk);
        files->M_File_SaveClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_FALSE(dialogs.messagesShown().join('\n').contains(zurich + QString::fromUtf8(" →")));
    }
    TListView lines, names;
    ASSERT_TRUE(files->BestandOpenen(path, &lines, &names, nullptr));
    EXPECT_EQ(names.Captions(), (QStringList{zurich, "Ende", "Moskva 3"}));
}

// A name whose own first character is U+FEFF, right behind the byte-order
// mark a writer puts in front of its file: every reader takes that mark as
// the file's and keeps the name's. Each is written as the program writes it
// (or, where the program writes no such file, as another program does) and
// read back by the reader the user reaches.
TEST_F(OpenInTab, ANamesOwnLeadingByteOrderMarkIsKeptByEveryReader)
{
    services.Formats.replace(std::make_unique<FormatsServices>(state, services));
    const QString name = QChar(0xFEFF) + QStringLiteral("Mark");
    const QByteArray itinerary = "850000|4730000|A|0|\r\n860000|4740000|B|2|\r\n";
    const auto closeAll = [&] {
        while (!state.PageControl1.Pages.isEmpty())
            tabs.RemoveTab(state.PageControl1.Pages.first().Tag);
    };
    // The own route and POI files: the note of the first point is the first
    // line of the file of notes. Saved through Save as, opened again.
    const auto ownFile = [&](const QString &ending, int filter) {
        closeAll();
        files->BestandOpenenInTab(File("marked.itn", itinerary));
        TFormMaps *doc = state.CurrentFormMaps;
        if (!doc)
            return QStringLiteral("no document");
        while (doc->ListViewNotes.Count() < doc->ListView1.Count())
            doc->ListViewNotes.Add();
        doc->ListViewNotes.Items(0).Caption = name;
        const QString saved = folder + "marked" + ending;
        {
            ScriptedDialogs dialogs;
            dialogs.expectFileDialog(saved, filter);
            files->M_File_SaveAsClick(nullptr);
        }
        closeAll();
        files->BestandOpenenInTab(saved);
        return state.CurrentFormMaps ? state.CurrentFormMaps->ListViewNotes.Captions().value(0)
                                     : QStringLiteral("not opened");
    };
    // A text file as another program writes it in UTF-16, read as the text
    // readers of the further formats read their files.
    const auto utf16 = [&](QStringConverter::Encoding encoding, const QByteArray &mark) {
        QStringEncoder encoder(encoding);
        const QString path = File("marked.txt", mark + QByteArray(encoder(name + "\r\nSecond\r\n")));
        return OpenFileAsText(path).section("\r\n", 0, 0);
    };
    const struct
    {
        const char *reader;
        std::function<QString()> readBack;
    } rows[] = {
        {"own route file", [&] { return ownFile(".vxr", 1); }},
        {"own POI file", [&] { return ownFile(".vxp", 2); }},
        {"overlay name list",
         [&] {
             const QString list = folder + "overlays.txt";
             WriteOverlayNameList(list, {name, "Other"});
             return ReadOverlayNameList(list).value(0);
         }},
        {"language file",
         [&] {
             const QString path = File("marked.kxl", LanguageFileBytes(name + "=x\r\n[Forms]\r\n"));
             QString text, error;
             ReadLanguageFile(path, &text, &error);
             return text.section('=', 0, 0);
         }},
        {"backup's GPX text",
         [&] {
             closeAll();
             files->BestandOpenenInTab(File("marked.itn", itinerary));
             if (!state.CurrentFormMaps)
                 return QStringLiteral("no document");
             state.CurrentFormMaps->MemoGpxContent.Text = name + "<gpx></gpx>";
             state.CurrentFormMaps->MemoGpxContent.Tag = 1;
             {
                 ScriptedDialogs dialogs;
                 CollectDataFromCurrentSituation(state, services);
                 // A crash and the next start.
                 closeAll();
                 tabs.AddTab(false);
                 ReOpenOldFiles(state, services, false);
             }
             for (const auto &page : state.PageControl1.Pages)
                 if (page.Form && page.Form->MemoGpxContent.Tag == 1)
                     return page.Form->MemoGpxContent.Text.section('<', 0, 0);
             return QStringLiteral("not restored");
         }},
        {"UTF-16 LE text file", [&] { return utf16(QStringConverter::Utf16LE, "\xFF\xFE"); }},
        {"UTF-16 BE text file", [&] { return utf16(QStringConverter::Utf16BE, "\xFE\xFF"); }},
        {"Garmin database",
         [&] {
             // GPSBabel drops a leading U+FEFF of a name: three letters in
             // its place become its bytes.
             const QString gpx = File("marked.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                                                    "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"52\" "
                                                    "lon=\"7\"><name>QQQMark</name></wpt></gpx>");
             const QString gdb = folder + "marked.gdb";
             Babel({"-i", "gpx", "-f", gpx, "-o", "gdb,ver=3", "-F", gdb});
             WriteBytes(gdb, ReadBytes(gdb).replace("QQQMark", "\xEF\xBB\xBFMark"));
             TListView L1, L2;
             FileReading reading(*services.RouteFiles, gdb);
             ::ImportGarmin(static_cast<FormatsServices &>(*services.Formats).frame(), gdb, false, "w", "",
                            L1, L2, nullptr);
             return L2.Captions().value(0);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.reader);
        const QString back = row.readBack();
        EXPECT_EQ(back, name) << QString::number(back.isEmpty() ? 0 : back[0].unicode(), 16).toStdString();
    }
    closeAll();
}

} // namespace
