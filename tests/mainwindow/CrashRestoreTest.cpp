// The backup of the open documents and its restore after a crash, on the
// real program: open files of every kind, change them with the keys, kill
// the program, start it again and answer its question with the keys.
#include "VexaProcess.h"

#include "GpsBabel.h"
#include "Pictures.h"

#include "OsWrappers.h"
#include "ZipArchive.h"
#include "document/OpenDocumentsBackup.h"

#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <sys/stat.h>

namespace {

using namespace vexaprocess;

const QByteArray kQuestion = "vexa: modal window message: It looks like Vexa did not close properly";

// The points of a file: three, named after the file's kind ("AlphaC" for
// the third kind), so each tab's list tells which file it shows.
struct Point
{
    const char *name;
    double lat, lon;
    int x, y; // spherical Mercator metres (sphere of 6,371,000 m)
};
const Point kPoints[] = {
    {"Alpha", 47.3, 8.5, 945157, 5984476},
    {"Bravo", 47.4, 8.6, 956276, 6000888},
    {"Charlie", 47.5, 8.7, 967396, 6017331},
};

// The names of the points of the kind's file, in the file's order; changed,
// without the last point.
QStringList Names(int kind, bool changed = false)
{
    QStringList names;
    for (const Point &p : kPoints)
        names << p.name + QString(QChar('A' + kind));
    if (changed)
        names.removeLast();
    return names;
}

// One line for each point, its name given.
QByteArray Lines(int kind, const std::function<QByteArray(const Point &, const QByteArray &, int)> &line)
{
    QByteArray text;
    for (int i = 0; i < 3; ++i)
        text += line(kPoints[i], Names(kind)[i].toLatin1(), i);
    return text;
}
QByteArray N(double value)
{
    return QByteArray::number(value, 'f', 5);
}
// Coordinates in 1/100,000 degree.
QByteArray Units(double degrees)
{
    return QByteArray::number(qRound(degrees * 100000));
}

QByteArray ItineraryText(int kind, bool pois)
{
    return Lines(kind, [pois](const Point &p, const QByteArray &name, int i) {
        const char *type = pois ? "0" : i == 0 ? "4" : i == 2 ? "2" : "0";
        return Units(p.lon) + '|' + Units(p.lat) + '|' + name + '|' + type + "|\r\n";
    });
}
QByteArray GpxText(int kind, bool route)
{
    const char *point = route ? "rtept" : "wpt";
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n") +
           (route ? "<rte><name>Trip</name>\r\n" : "") +
           Lines(kind,
                 [point](const Point &p, const QByteArray &name, int) {
                     return QByteArray("<") + point + " lat=\"" + N(p.lat) + "\" lon=\"" + N(p.lon) + "\"><name>" +
                            name + "</name></" + point + ">\r\n";
                 }) +
           (route ? "</rte>" : "") + "</gpx>\r\n";
}
QByteArray KmlText(int kind)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
           "<Document>\r\n" +
           Lines(kind,
                 [](const Point &p, const QByteArray &name, int) {
                     return "<Placemark><name>" + name + "</name><Point><coordinates>" + N(p.lon) + ',' + N(p.lat) +
                            ",0</coordinates></Point></Placemark>\r\n";
                 }) +
           "</Document></kml>\r\n";
}
QByteArray Ov2(int kind)
{
    return Lines(kind, [](const Point &p, const QByteArray &name, int) {
        QByteArray record(13, '\0');
        record[0] = 2;
        qToLittleEndian<qint32>(qint32(13 + name.size() + 1), record.data() + 1);
        qToLittleEndian<qint32>(Units(p.lon).toInt(), record.data() + 5);
        qToLittleEndian<qint32>(Units(p.lat).toInt(), record.data() + 9);
        return record + name + '\0';
    });
}
QByteArray TourText(int kind)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DeliveryPackage "
           "xmlns=\"urn:vexa:tour:delivery-package:1\" MinorVersion=\"1\"><Origin>Vexa</Origin><GuidedTour "
           "use=\"MOTORCAR\" access=\"EVERYDAY\"><Id>1765800000123</Id><TripType>6</TripType><EntryPoints>"
           "<EntryPoint Route=\"1\">1</EntryPoint></EntryPoints><Routes><Route><Destination>2</Destination>" +
           Lines(kind,
                 [](const Point &p, const QByteArray &name, int i) {
                     return "<WayPoint><Id>" + QByteArray::number(i + 1) +
                            "</Id><Locations><Location><Address><ParsedAddress><ParsedStreetAddress>"
                            "<ParsedStreetName><StreetName>" +
                            name +
                            "</StreetName></ParsedStreetName></ParsedStreetAddress></ParsedAddress></Address>"
                            "<GeoPosition><Latitude>" +
                            N(p.lat) + "</Latitude><Longitude>" + N(p.lon) +
                            "</Longitude></GeoPosition></Location></Locations><Importance>always</Importance>"
                            "</WayPoint>";
                 }) +
           "<Criteria>1</Criteria></Route></Routes></GuidedTour></DeliveryPackage>";
}
QByteArray CopilotText(int kind)
{
    const QByteArray text =
        "Data Version:2.14.6.1\r\nStart Trip=Trip\r\nCreator=Jan\r\nTollClosed=0\r\nEnd Trip\r\n\r\n" +
        Lines(kind, [](const Point &p, const QByteArray &name, int i) {
            const QByteArray n = QByteArray::number(i);
            return "Start Stop=Stop " + n + "\r\nLongitude=" + Units(p.lon) + "0\r\nLatitude=" + Units(p.lat) +
                   "0\r\nAddress=" + name + "\r\nCity=\r\nShow=1\r\nSequence=" + n +
                   "\r\nEnd Stop\r\n\r\nStart StopOpt=Stop " + n + "\r\nLoaded=1\r\nEnd StopOpt\r\n\r\n";
        });
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(utf16(QString::fromLatin1(text)));
}

// The program's reports without the answers to the test's show lines.
QByteArray WithoutShowLines(const QByteArray &errors)
{
    QByteArray kept;
    for (const QByteArray &line : errors.split('\n'))
        if (!line.startsWith("vexa: show "))
            kept += line + '\n';
    return kept;
}

QByteArray Zip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    EXPECT_TRUE(WriteZipArchive(path, entries));
    return ReadBytes(path);
}
// The entries of a zip archive, one after the other; an entry with the
// ending given is a zip archive itself (an own POI file's own route file),
// its entries in its place.
QByteArray Unzipped(const QString &path, const QString &inner = {})
{
    ZipArchive zip;
    if (!zip.open(path))
        return "(no zip archive)";
    QByteArray all;
    for (int i = 0; i < zip.entryNames().size(); ++i) {
        QByteArray entry;
        zip.read(i, &entry);
        if (!inner.isEmpty() && zip.entryName(i).endsWith(inner)) {
            WriteBytes(path + inner, entry);
            entry = Unzipped(path + inner);
        }
        all += entry;
    }
    return all;
}
QByteArray TarGz(const QString &path, const QString &entry, const QByteArray &bytes)
{
    const QString stage = path + ".d";
    WriteBytes(stage + '/' + entry, bytes);
    QProcess tar;
    tar.start("tar", {"-czf", path, "-C", stage, entry});
    EXPECT_TRUE(tar.waitForFinished(30000) && tar.exitCode() == 0);
    QDir(stage).removeRecursively();
    return ReadBytes(path);
}
QByteArray Untarred(const QString &path)
{
    QProcess tar;
    tar.start("tar", {"-xzOf", path});
    tar.waitForFinished(30000);
    return tar.exitCode() == 0 ? tar.readAllStandardOutput() : "(no tar archive)";
}

// A file of every ending a tab records, the own containers, the Navigon
// route text (".rte", recorded ".rt3") and a tour among them: its bytes, and
// how a peer reads what Save wrote: GPSBabel in its format, else the file's
// text as the format holds it, which must hold the mark.
struct Kind
{
    const char *file;
    std::function<QByteArray(int kind, const QString &path)> bytes;
    QStringList babel = {}; // GPSBabel's arguments before the file
    std::function<QByteArray(const QString &path)> text = ReadBytes;
    const char *mark = "";
};
const QList<Kind> &Kinds()
{
    static const QList<Kind> kinds = {
        {"Own route.vxr",
         [](int k, const QString &path) {
             return Zip(path, {{"Own route.vx_", ItineraryText(k, false) + "\"Jan\"\r\n0|1|2|0|4|5|1|0|8|\r\nO"}});
         },
         {}, [](const QString &path) { return Unzipped(path); }, "\"Jan\""},
        {"Own pois.vxp",
         [](int k, const QString &path) {
             return Zip(path, {{"Own pois.vxr", ItineraryText(k, true) + "\"Jan\"\r\n1|1|2|0|4|5|1|0|8|\r\nO"},
                               {"Own pois.bmp", Bmp(16, 16)}});
         },
         {}, [](const QString &path) { return Unzipped(path, ".vxr"); }, "BM"},
        {"Tom route.itn", [](int k, const QString &) { return ItineraryText(k, false); }, {"-r", "-i", "tomtom_itn"}},
        {"Tom pois.ov2", [](int k, const QString &) { return Ov2(k); }, {"-i", "tomtom"}},
        {"Garmin route.gpx", [](int k, const QString &) { return GpxText(k, true); }, {"-r", "-i", "gpx"}},
        {"Garmin pois.gpi",
         [](int k, const QString &path) {
             WriteBytes(path + ".gpx", GpxText(k, false));
             Babel({"-i", "gpx", "-f", path + ".gpx", "-o", "garmin_gpi", "-F", path});
             return ReadBytes(path);
         },
         {"-i", "garmin_gpi"}},
        {"Earth route.kml", [](int k, const QString &) { return KmlText(k); }, {"-i", "kml"}},
        {"Earth zipped.kmz", [](int k, const QString &path) { return Zip(path, {{"doc.kml", KmlText(k)}}); },
         {}, [](const QString &path) { return Unzipped(path); }, "<kml"},
        {"Ozi route.rte",
         [](int k, const QString &) {
             return "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\nR,0,TRIP,,\r\n" +
                    Lines(k, [](const Point &p, const QByteArray &name, int i) {
                        const QByteArray n = QByteArray::number(i + 1);
                        return "W,0," + n + ',' + n + ',' + name + ',' + N(p.lat) + ',' + N(p.lon) +
                               ",,0,1,3,0,65535,,0,0\r\n";
                    });
         },
         {"-r", "-i", "ozi"}},
        {"Ozi handheld.rt2",
         [](int k, const QString &) {
             return "H1,OziExplorer CE Route2 File Version 1.0\r\nH2,WGS 84\r\nH3,TRIP,,65535\r\n" +
                    Lines(k, [](const Point &p, const QByteArray &name, int) {
                        return "W," + name + ',' + N(p.lat) + ',' + N(p.lon) + ",0\r\n";
                    });
         },
         {}, ReadBytes, "H1,OziExplorer CE Route2"},
        {"Navigon route.rte",
         [](int k, const QString &) {
             return Lines(k, [](const Point &p, const QByteArray &name, int) {
                 return '[' + name + "|][0][10]|||" + N(p.lon) + '|' + N(p.lat) + "||\r\n";
             });
         },
         {}, ReadBytes, "|][0][10]|||"},
        {"Navigon fresh.freshroute",
         [](int k, const QString &) {
             return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<Route>\n"
                    "    <Name>Trip</Name>\n" +
                    Lines(k,
                          [](const Point &p, const QByteArray &name, int) {
                              return "    <Point>\n        <Name>" + name + "</Name>\n        <x>" + N(p.lon) +
                                     "</x>\n        <y>" + N(p.lat) + "</y>\n    </Point>\n";
                          }) +
                    "</Route>\r\n";
         },
         {}, ReadBytes, "<Route>"},
        {"Motorcycle tour.tar.gz",
         [](int k, const QString &path) { return TarGz(path, "Motorcycle tour.xml", TourText(k)); }, {},
         Untarred, "<DeliveryPackage"},
        {"Medion tour.xml",
         [](int k, const QString &) {
             return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<tour>\r\n" +
                    Lines(k,
                          [](const Point &p, const QByteArray &name, int) {
                              return "<dest Longitude=\"" + QByteArray::number(p.x) + "\" Latitude=\"" +
                                     QByteArray::number(p.y) + "\" Country=\"0\" City=\"" + name + "\"/>\r\n";
                          }) +
                    "</tour>\r\n";
         },
         {}, ReadBytes, "<tour>"},
        {"Copilot trip.trp", [](int k, const QString &) { return CopilotText(k); }, {},
         [](const QString &path) {
             QStringDecoder utf16(QStringDecoder::Utf16LE);
             return QString(utf16(ReadBytes(path))).toUtf8();
         },
         "Data Version:"},
        {"Garmin pois.csv",
         [](int k, const QString &) {
             return Lines(k, [](const Point &p, const QByteArray &name, int) {
                 return N(p.lon) + ',' + N(p.lat) + ',' + name + ',' + name + "\r\n";
             });
         },
         {"-i", "garmin_poi"}},
    };
    return kinds;
}

// The names come in that order in the text.
bool InOrder(const QString &text, const QStringList &names)
{
    qsizetype at = 0;
    for (const QString &name : names) {
        at = text.indexOf(name, at);
        if (at < 0)
            return false;
    }
    return true;
}

class CrashRestore : public VexaProcessFixture
{
protected:
    void SetUp() override
    {
        VexaProcessFixture::SetUp();
        LaterStart();
        // A backup every second; a point is removed without a question.
        WriteMyProfileString("Options", "BackupInterval", "1");
        WriteMyProfileString("Options", "ConfirmDelete", "0");
        // The GPX version and the Garmin POI notice were settled before.
        WriteMyProfileString("Options", "GpxFormatAsk", "0");
        WriteMyProfileString("Main", "GpiInfo", "0");
        // The test's files lie outside the program's temporary folder: they
        // are the user's files, not temporary copies.
        QDir().mkpath(folder.filePath("tmp"));
        environment.insert("TMPDIR", folder.filePath("tmp"));
        environment.insert("VEXA_STAGE_LOG", "1");
    }
    // The files of the kinds given (all by default), in the order of kinds.
    QStringList MakeFiles(QList<int> chosen = {})
    {
        if (chosen.isEmpty()) {
            for (int k = 0; k < Kinds().size(); ++k)
                chosen << k;
        }
        kinds = chosen;
        files.clear();
        QDir().mkpath(folder.filePath("docs"));
        for (const int k : kinds) {
            const QString path = folder.filePath("docs/" + QString(Kinds()[k].file));
            const QByteArray bytes = Kinds()[k].bytes(k, path);
            if (!QFileInfo::exists(path))
                WriteBytes(path, bytes);
            files << path;
        }
        return files;
    }
    // Starts the program with the first file and hands it the others, each
    // opened in a tab of its own and changed there before the next comes;
    // then waits for a backup that holds every change.
    void OpenAllAndChange(QProcess &vexa)
    {
        StartWithDocument(vexa, {files.first()}, &errors);
        if (HasFatalFailure())
            return;
        for (int i = 0; i < files.size(); ++i) {
            if (i > 0) {
                QProcess second;
                Start(second, {files[i]});
                ASSERT_TRUE(second.waitForFinished(kWaitMs));
            }
            ASSERT_TRUE(Showing(vexa, i, Names(kinds[i]))) << files[i].toStdString() << " exit " << vexa.exitCode();
            RemoveLastPoint(vexa, i, Names(kinds[i], true));
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(WaitWhileRunning(vexa, [&] { return BackupHoldsEveryChange(); }));
    }
    // The files of the kinds opened and changed, then the program killed;
    // the captions its tabs showed.
    QStringList ChangeAndCrash(const QList<int> &chosen = {})
    {
        MakeFiles(chosen);
        QProcess first;
        OpenAllAndChange(first);
        if (HasFatalFailure())
            return {};
        const QStringList captions = Shown(first, &errors, "PageControl1");
        Kill(first);
        return captions;
    }
    // A second start after the crash: its question about the backup is
    // answered with the key, after three intervals of the backup when the
    // question is left standing (a user who reads it twice).
    void AnswerAfterCrash(QProcess &vexa, const QByteArray &key, bool leftStanding)
    {
        errors.clear();
        Start(vexa, {});
        ASSERT_GE(WaitForReport(vexa, &errors, kQuestion), 0) << errors.data();
        // Three times the backup's turn came while the question stood.
        for (int turn = 0, from = int(errors.size()); leftStanding && turn < 3; ++turn) {
            from = int(WaitForReport(vexa, &errors, " backup held while the start-up check asks\n", from));
            ASSERT_GE(from, 0) << errors.data();
        }
        ASSERT_GE(PressKeys(vexa, &errors, key), 0) << errors.data();
    }
    // Waits until the tab is the current one, the list shows its rows and
    // the map has drawn its points: the tab shows their distance.
    bool Showing(QProcess &vexa, int tab, const QStringList &rows)
    {
        return WaitWhileRunning(vexa, [&] {
            int current = -1;
            const QStringList captions = Shown(vexa, &errors, "PageControl1", &current);
            return current == tab && captions.value(tab).contains(" km.)") &&
                   Shown(vexa, &errors, "ListView1") == rows;
        });
    }
    // Removes the last point of the current tab with the keys in the point
    // list (End, with Home first when the keyboard stands on the last row
    // already, so the selection changes to it; then Delete) and waits until
    // the map has taken it: the tab shows the distance of the two points
    // left. A Delete the list did not take (the map's answer to the choice
    // of the row came between) is pressed again, as a user would.
    void RemoveLastPoint(QProcess &vexa, int tab, const QStringList &left)
    {
        const QStringList all = Shown(vexa, &errors, "ListView1");
        for (int attempt = 0; attempt < 3; ++attempt) {
            int selected = -1;
            // A Delete taken late (a busy machine) is not pressed again.
            if (Shown(vexa, &errors, "ListView1", &selected) != all)
                break;
            if (selected != 2) {
                ASSERT_TRUE(PressKeysIn(vexa, &errors, "ListView1", "Alt+P", "End"));
                if (!WaitWhileRunning(vexa, [&] { return Shown(vexa, &errors, "ListView1", &selected), selected == 2; },
                                      10000)) {
                    ASSERT_TRUE(PressKeysIn(vexa, &errors, "ListView1", "Alt+P", "Home"));
                    continue;
                }
            }
            ASSERT_TRUE(PressKeysIn(vexa, &errors, "ListView1", "Alt+P", "Delete"));
            ASSERT_GE(WaitForReport(vexa, &errors, ": keyin ListView1 Delete\n",
                                    errors.lastIndexOf("vexa: keys go in: keyin ListView1 Delete") + 1),
                      0);
            if (WaitWhileRunning(vexa, [&] { return Shown(vexa, &errors, "ListView1") != all; }, kWaitMs / 3))
                break;
        }
        ASSERT_TRUE(WaitWhileRunning(vexa, [&] {
            return Shown(vexa, &errors, "ListView1") == left &&
                   Shown(vexa, &errors, "PageControl1").value(tab).contains("13.4 km.");
        })) << tab << ": " << Shown(vexa, &errors, "PageControl1").value(tab).toStdString() << "; "
            << Shown(vexa, &errors, "ListView1").join(", ").toStdString() << "\n"
            << WithoutShowLines(errors).right(6000).data();
    }
    // The backup on disk holds every document as changed, under its own
    // file's name.
    bool BackupHoldsEveryChange() const
    {
        const BackupContents backup = Backup();
        if (backup.blocks.size() != files.size())
            return false;
        for (int i = 0; i < files.size(); ++i) {
            const BackupBlock &block = backup.blocks[i];
            const QString recorded = Kinds()[kinds[i]].file == QString("Navigon route.rte")
                                         ? files[i].chopped(4) + ".rt3"
                                         : files[i];
            if (block.names != Names(kinds[i], true) || block.ownPath != recorded)
                return false;
        }
        return true;
    }
    BackupContents Backup() const
    {
        return ParseBackupText(QString::fromUtf8(ReadBytes(Data(kBackupFileName))));
    }
    // The copies of the backup in the data folder, and what lies beside them.
    QStringList CopyFiles() const
    {
        return QDir(Data("")).entryList({QString(kBackupCopyPrefix) + '*'}, QDir::Files, QDir::Name);
    }
    QStringList DataFiles() const { return QDir(Data("")).entryList(QDir::Files, QDir::Name); }
    // The base names of the copies the backup on disk names.
    QStringList NamedCopies() const
    {
        QStringList named;
        for (const BackupBlock &block : Backup().blocks)
            named << QFileInfo(block.copyPath).fileName().section('.', 0, 0);
        return named;
    }

    // The backup file and every file beside it, by name, with their bytes.
    QMap<QString, QByteArray> BackupFiles() const
    {
        QMap<QString, QByteArray> all;
        for (const QString &name : QStringList(kBackupFileName) + CopyFiles())
            all.insert(name, QFileInfo::exists(Data(name)) ? ReadBytes(Data(name)) : "(none)");
        return all;
    }
    // The names of the files whose bytes differ from those given, or which
    // are there on one side only; empty when none.
    std::string ChangedBackupFiles(const QMap<QString, QByteArray> &before) const
    {
        const QMap<QString, QByteArray> now = BackupFiles();
        QStringList changed;
        for (const QString &name : QSet<QString>(before.keyBegin(), before.keyEnd()) +
                                       QSet<QString>(now.keyBegin(), now.keyEnd())) {
            if (before.value(name, "(none)") != now.value(name, "(none)"))
                changed << name;
        }
        changed.sort();
        return changed.join(", ").toStdString();
    }
    // One termination signal, as a logout sends it: the program ends within
    // the bound, as a program ends that nothing holds.
    void TerminateOnce(QProcess &vexa)
    {
        ::kill(pid_t(vexa.processId()), SIGTERM);
        ASSERT_TRUE(vexa.waitForFinished(kWaitMs)) << "still running after one signal; " << errors.data();
        errors += vexa.readAllStandardError();
        EXPECT_EQ(vexa.exitStatus(), QProcess::NormalExit);
    }
    // The names of the tabs, without the distance the map adds to them.
    static QStringList TabNames(QStringList captions)
    {
        for (QString &caption : captions)
            caption = caption.section(" (", 0, 0);
        return captions;
    }
    // Waits until the tabs bear the names of those captions (the tabs'
    // before the crash).
    void ExpectTabsNamedAsIn(QProcess &vexa, const QStringList &captions)
    {
        EXPECT_TRUE(WaitWhileRunning(
            vexa, [&] { return TabNames(Shown(vexa, &errors, "PageControl1")) == TabNames(captions); }))
            << "before: " << captions.join(", ").toStdString()
            << "\nafter:  " << Shown(vexa, &errors, "PageControl1").join(", ").toStdString();
    }
    // A start answered Yes brings every document back with its changes:
    // the tabs bear their names as before the crash, and the backup the
    // restore writes holds every change.
    void EveryDocumentComesBack(const QStringList &captions)
    {
        QProcess vexa;
        AnswerAfterCrash(vexa, "Y", false);
        if (HasFatalFailure())
            return;
        ExpectTabsNamedAsIn(vexa, captions);
        EXPECT_TRUE(WaitWhileRunning(vexa, [&] { return BackupHoldsEveryChange(); }))
            << ReadBytes(Data(kBackupFileName)).data();
        Kill(vexa);
    }

    QList<int> kinds;
    QStringList files;
    QByteArray errors;
};

// The question stands for three backup intervals (a user who reads it twice)
// and is answered Yes with the keys: every tab comes back with its points as
// changed, its names, its caption and its kind, and the close's questions
// answered Yes save each in its own format, under its own name.
TEST_F(CrashRestore, EveryDocumentComesBackAfterTheQuestionStoodForThreeBackups)
{
    const QStringList captions = ChangeAndCrash();
    if (HasFatalFailure())
        return;
    const int count = int(files.size());

    QProcess second;
    AnswerAfterCrash(second, "Y", true);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitWhileRunning(second, [&] { return Shown(second, &errors, "PageControl1").size() == count; }))
        << Shown(second, &errors, "PageControl1").join(", ").toStdString();
    // The restore writes a backup of what it reopened at once.
    EXPECT_TRUE(WaitWhileRunning(second, [&] { return BackupHoldsEveryChange(); }))
        << ReadBytes(Data(kBackupFileName)).data();
    EXPECT_TRUE(WaitWhileRunning(second, [&] { return Shown(second, &errors, "PageControl1") == captions; }))
        << "before: " << captions.join(", ").toStdString()
        << "\nafter:  " << Shown(second, &errors, "PageControl1").join(", ").toStdString();

    // File > Exit asks about each document in turn; Yes saves it.
    ASSERT_TRUE(PressKeysIn(second, &errors, "M_File", "Alt+F", "X"));
    qsizetype from = errors.lastIndexOf("vexa: keys go in: keyin M_File X");
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(Kinds()[k].file);
        from = WaitForReport(second, &errors, "vexa: modal window message: ", from);
        ASSERT_GE(from, 0) << errors.data();
        // Each question is headed by its document's name.
        ASSERT_TRUE(errors.mid(from).startsWith(QFileInfo(files[k]).baseName().toUtf8() + "  "))
            << errors.mid(from, 200).data();
        SendKeys(second, "key Y");
    }
    ASSERT_TRUE(second.waitForFinished(kWaitMs)) << errors.data();
    for (int k = 0; k < count; ++k) {
        const Kind &kind = Kinds()[k];
        SCOPED_TRACE(kind.file);
        const QString text = kind.babel.isEmpty()
                                 ? QString::fromUtf8(kind.text(files[k]))
                                 : Babel(kind.babel + QStringList{"-f", files[k], "-o", "unicsv", "-F", "-"});
        EXPECT_TRUE(InOrder(text, Names(k, true)) && !text.contains(Names(k).last())) << text.toStdString();
        EXPECT_TRUE(text.contains(kind.mark)) << text.toStdString();
    }
}

// The same question answered No after three backup intervals: the backup
// of the documents and its copies are gone, the user's files are as they
// were, and nothing else of the data folder went.
TEST_F(CrashRestore, NoToTheQuestionRemovesTheBackupAndNothingElse)
{
    ChangeAndCrash({2, 3});
    if (HasFatalFailure())
        return;
    QList<QByteArray> bytes;
    for (const QString &file : files)
        bytes << ReadBytes(file);
    ASSERT_FALSE(CopyFiles().isEmpty());
    QStringList others = DataFiles();
    others.removeIf([](const QString &name) {
        return name == kBackupFileName || name.startsWith(kBackupCopyPrefix);
    });

    QProcess second;
    AnswerAfterCrash(second, "N", true);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitWhileRunning(second, [&] { return Backup().blocks.isEmpty() && CopyFiles().isEmpty(); }))
        << CopyFiles().join(", ").toStdString() << "\n" << errors.data();
    EXPECT_EQ(Shown(second, &errors, "PageControl1").size(), 1) << "the start's own document only";
    for (const QString &name : others)
        EXPECT_TRUE(DataFiles().contains(name)) << name.toStdString();
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(ReadBytes(files[i]), bytes[i]) << files[i].toStdString();
    Kill(second);
}

// The question put off, with Escape, with the close button of its title bar
// or by a termination signal (a logout while it stands), keeps the backup
// and every copy as they were: not the answer, not the backup's turns while
// the program goes on with its start tab, not the close that follows. Each
// next start asks again, and Yes at last brings every document back.
TEST_F(CrashRestore, TheQuestionPutOffKeepsTheBackupForTheNextStart)
{
    const QStringList captions = ChangeAndCrash({2, 3});
    if (HasFatalFailure())
        return;
    const QMap<QString, QByteArray> before = BackupFiles();
    ASSERT_GT(before.size(), 2);

    for (const QByteArray way : {"Escape", "close", "SIGTERM"}) {
        SCOPED_TRACE(way.data());
        QProcess second;
        errors.clear();
        Start(second, {});
        ASSERT_GE(WaitForReport(second, &errors, kQuestion), 0) << errors.data();
        if (way == "SIGTERM") {
            TerminateOnce(second);
        } else {
            if (way == "Escape") {
                ASSERT_GE(PressKeys(second, &errors, "Escape"), 0) << errors.data();
            } else {
                SendKeys(second, way);
                ASSERT_GE(WaitForReport(second, &errors, ": " + way + '\n'), 0) << errors.data();
            }
            // The program goes on with its start tab; the backup's turn
            // comes twice and writes nothing.
            EXPECT_EQ(Shown(second, &errors, "PageControl1").size(), 1);
            ASSERT_EQ(ChangedBackupFiles(before), "");
            for (qsizetype from = errors.size(), turn = 0; turn < 2; ++turn) {
                from = WaitForReport(second, &errors, " backup held", from);
                ASSERT_GE(from, 0) << errors.data();
            }
            // File > Exit: the start tab has nothing to save. (The wait for
            // the keys may have seen the program end already.)
            ASSERT_TRUE(PressKeysIn(second, &errors, "M_File", "Alt+F", "X"));
            ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(kWaitMs)) << errors.data();
        }
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ChangedBackupFiles(before), "") << errors.data();
    }
    EveryDocumentComesBack(captions);
}

// A termination signal while Yes reopens the documents (the first tab just
// made, the first page just handed its document, half of them reopened)
// ends the program within its bound and leaves the backup and every copy
// whole, so the next start brings every document back.
TEST_F(CrashRestore, ATerminationWhileYesReopensKeepsTheBackupWhole)
{
    const QStringList captions = ChangeAndCrash({2, 3, 4, 6});
    if (HasFatalFailure())
        return;
    const QMap<QString, QByteArray> before = BackupFiles();
    const struct
    {
        const char *moment;
        QList<QByteArray> stages; // the stages the signal follows, in turn
    } moments[] = {
        {"the first tab made", {" created\n"}},
        {"the first page handed over", {" created\n", " handed over\n"}},
        {"half-way", {" created\n", " created\n", " handed over\n"}},
    };
    for (const auto &m : moments) {
        SCOPED_TRACE(m.moment);
        QProcess second;
        AnswerAfterCrash(second, "Y", false);
        if (HasFatalFailure())
            return;
        qsizetype from = errors.lastIndexOf(": key Y\n");
        for (const QByteArray &stage : m.stages) {
            from = WaitForReport(second, &errors, stage, from);
            ASSERT_GE(from, 0) << errors.data();
        }
        TerminateOnce(second);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ChangedBackupFiles(before), "") << errors.data();
    }
    EveryDocumentComesBack(captions);
}

// A special file where a copy's picture or GPX text lies (a FIFO, whose read
// would wait for a writer for ever) does not hold the restore up: Yes brings
// every document back, and one termination signal ends the program.
TEST_F(CrashRestore, ASpecialFileBesideTheBackupDoesNotHoldTheRestoreUp)
{
    const QStringList captions = ChangeAndCrash({2, 3});
    if (HasFatalFailure())
        return;
    for (const QString &stem : NamedCopies()) {
        for (const char *ending : {"POI.bmp", "POIReal.bmp", "GPI1.bmp", "GPI2.bmp", "GPXContent.txt"}) {
            const QString path = Data(stem + ending);
            QFile::remove(path);
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        }
    }

    QProcess second;
    AnswerAfterCrash(second, "Y", false);
    if (HasFatalFailure())
        return;
    ExpectTabsNamedAsIn(second, captions);
    TerminateOnce(second);
}

// Ctrl+S pressed right after Delete, while the program still waits for the
// map's answer to the Delete, saves the document as changed.
TEST_F(CrashRestore, ASavePressedWhileTheMapAnswersIsNotDropped)
{
    MakeFiles({7});
    QProcess vexa;
    StartWithDocument(vexa, {files[0]}, &errors);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Showing(vexa, 0, Names(kinds[0])));
    ASSERT_TRUE(PressKeysIn(vexa, &errors, "ListView1", "Alt+P", "End"));
    ASSERT_TRUE(WaitWhileRunning(vexa, [&] {
        int selected = -1;
        return Shown(vexa, &errors, "ListView1", &selected), selected == 2;
    }));
    // Both lines at once: the second is read while the first is handled.
    errors += vexa.readAllStandardError();
    const qsizetype from = errors.size();
    SendKeys(vexa, "keyin ListView1 Delete\nkey Ctrl+S");
    ASSERT_GE(WaitForReport(vexa, &errors, ": key Ctrl+S\n", from), 0) << errors.data();
    ASSERT_GE(errors.indexOf("vexa: keys go in: keyin ListView1 Delete", from), 0)
        << "the list kept the keyboard: " << errors.mid(from).data();
    const Kind &kind = Kinds()[kinds[0]];
    QString text;
    EXPECT_TRUE(WaitWhileRunning(vexa, [&] {
        text = QString::fromUtf8(kind.text(files[0]));
        return InOrder(text, Names(kinds[0], true)) && !text.contains(Names(kinds[0]).last());
    })) << text.toStdString() << errors.data();
    Kill(vexa);
}

// After a restore the tabs read as before the crash, the distance after the
// name included, and the data folder holds only what the current backup
// names: not the copies the restore reopened, not an icon beside a copy of
// an earlier backup, not a copy a backup cut off half-way left.
TEST_F(CrashRestore, AfterARestoreTheTabsReadAsBeforeAndOnlyTheNewBackupsCopiesStay)
{
    const QStringList captions = ChangeAndCrash({2, 3});
    if (HasFatalFailure())
        return;
    const QStringList before = NamedCopies();
    ASSERT_EQ(before.size(), 2);
    for (const char *stale : {"XRESX_5.bmp", "XRESX_5_x2.bmp", "XRESX_7.itn", "XRESX_7GPXContent.txt"})
        WriteBytes(Data(stale), "left over");

    QProcess second;
    AnswerAfterCrash(second, "Y", false);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitWhileRunning(second, [&] { return Shown(second, &errors, "PageControl1") == captions; }))
        << "before: " << captions.join(", ").toStdString()
        << "\nafter:  " << Shown(second, &errors, "PageControl1").join(", ").toStdString();
    ASSERT_TRUE(WaitWhileRunning(second, [&] { return BackupHoldsEveryChange() && NamedCopies() != before; }));
    // Every file of the copies belongs to a copy the backup names: its own
    // file, its pictures and GPX text, the icons its writer puts beside it.
    const QStringList named = NamedCopies();
    const auto belongs = [&](const QString &name) {
        return std::any_of(named.cbegin(), named.cend(), [&](const QString &stem) {
            const QString rest = name.mid(stem.size());
            return name.startsWith(stem) && !rest.isEmpty() && !rest[0].isDigit() &&
                   !(rest.size() > 1 && rest[0] == '_' && rest[1].isDigit());
        });
    };
    EXPECT_TRUE(WaitWhileRunning(second, [&] {
        const QStringList now = CopyFiles();
        return std::all_of(now.cbegin(), now.cend(), belongs);
    })) << "named " << named.join(", ").toStdString() << "; there " << CopyFiles().join(", ").toStdString();
    EXPECT_TRUE(CopyFiles().contains(named.last() + ".ov2")) << CopyFiles().join(", ").toStdString();
    Kill(second);
}

} // namespace

namespace {

// The run folder of a run killed after a save (a KMZ save stages its KML
// there) is removed at the next start; the run folder of a living process
// stays, and so does everything else the temporary folder holds under a like
// name, which no run made: a folder of the user's ("VEXA-RUN-Notes"), a
// folder without the run's lock file, a file, a link (its target too).
TEST_F(CrashRestore, AStartRemovesTheRunFoldersThatNoLivingRunHolds)
{
    const QString temp = folder.filePath("tmp");
    QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString living = PrivateRunFolder();
    qputenv("TMPDIR", oldTemp);
    ASSERT_FALSE(living.isEmpty());
    WriteBytes(temp + "/vexa-run-older/route.kml", "no lock file");
    WriteBytes(temp + "/vexa-run-Ab12cD/route.kml", "no lock file");
    WriteBytes(temp + "/VEXA-RUN-Notes/notes.txt", "the user's");
    WriteBytes(temp + "/vexa-run-file", "not a folder");
    WriteBytes(folder.filePath("outside/keep.txt"), "kept");
    ASSERT_TRUE(QFile::link(folder.filePath("outside"), temp + "/vexa-run-link"));

    MakeFiles({7});
    QProcess first;
    OpenAllAndChange(first);
    if (HasFatalFailure())
        return;
    const QByteArray saved = ReadBytes(files[0]);
    ASSERT_GE(PressKeys(first, &errors, "Ctrl+S"), 0);
    ASSERT_TRUE(WaitWhileRunning(first, [&] { return ReadBytes(files[0]) != saved; })) << errors.data();
    QStringList left =
        QDir(temp).entryList({"vexa-run-*"}, QDir::Dirs | QDir::NoSymLinks | QDir::CaseSensitive);
    left.removeAll("vexa-run-older");
    left.removeAll("vexa-run-Ab12cD");
    left.removeAll(QFileInfo(living.chopped(1)).fileName());
    ASSERT_EQ(left.size(), 1) << "the run's own folder";
    Kill(first);
    ASSERT_TRUE(QFileInfo(temp + '/' + left.first()).isDir()) << "a killed run leaves its folder";

    QProcess second;
    errors.clear();
    StartWithDocument(second, {}, &errors);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(QFileInfo::exists(temp + '/' + left.first())) << "the killed run's folder";
    EXPECT_EQ(ReadBytes(temp + "/vexa-run-older/route.kml"), "no lock file");
    EXPECT_EQ(ReadBytes(temp + "/vexa-run-Ab12cD/route.kml"), "no lock file");
    EXPECT_EQ(ReadBytes(temp + "/VEXA-RUN-Notes/notes.txt"), "the user's");
    EXPECT_TRUE(QFileInfo(living).isDir()) << "the folder of a living run";
    EXPECT_EQ(ReadBytes(temp + "/vexa-run-file"), "not a folder");
    EXPECT_TRUE(QFileInfo(temp + "/vexa-run-link").isSymLink());
    EXPECT_EQ(ReadBytes(folder.filePath("outside/keep.txt")), "kept");
    Kill(second);
    RemovePrivateRunFolder();
}

} // namespace
