// Runs the real trailpress executable on small files made by the test.
#include "TestFiles.h"
#include "TestHome.h"
#include "Thinning.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// An exitCode of -1 marks a run that timed out, crashed or did not start; a program that ends
// normally cannot return it here.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome Trailpress(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TRAILPRESS_EXE), arguments);
    Outcome run;
    // On a timeout the process is killed and waited for again, so that it is gone before the
    // QProcess is destroyed. The caller then gets the -1 outcome with empty output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() means nothing, so -1 stays, but the output is still collected to
    // help explain the failure.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A fresh folder holding trip.gpx with the given content.
QString TripFolder(const QString &name, const QByteArray &gpx)
{
    const QString folder = TestHome() + "/" + name;
    // Cases reuse the same folder name, so an ITN file from the case before must not be left to
    // pass as this one's result.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile file(folder + "/trip.gpx");
    // The file is closed when the function returns, so the content is on disk before the caller
    // starts the program.
    if (file.open(QIODevice::WriteOnly))
        file.write(gpx);
    return folder;
}

QByteArray ReadAllBytes(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that does not exist apart from an empty one, which is a valid result
    // for a track without points.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QByteArray TrailGpx(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\">\n" + body +
           "</gpx>\n";
}

const QByteArray kTrack = TrailGpx("<trk><name>Trip</name><trkseg>"
                              "<trkpt lat=\"52.5\" lon=\"4.9\"><ele>1.5</ele></trkpt>"
                              "<trkpt lat=\"52.75\" lon=\"5.25\"/>"
                              "<trkpt lat=\"53.0\" lon=\"4.5\"/>"
                              "</trkseg></trk>");
// Degrees become units of 1/100000, longitude first: lat 52.75 and lon 5.25 give 525000|5275000.
// The track name and the elevation do not reach the output.
const QByteArray kTrackItn = "490000|5250000|TT-1|0|\r\n525000|5275000|TT-2|0|\r\n450000|5300000|TT-3|0|\r\n";
const QString kBanner = "TRAILPRESS.exe V1.15\nConverts and compresses GPX files to TomTom ITN files\n";

// Texts that end inside a UTF-8 sequence once made the XML library step over
// the end of the text it was given. Under valgrind, which reports every read
// outside a buffer, each of them is refused without one.
TEST(Trailpress, TextsThatEndInsideACharacterAreReadWithinTheirBuffer)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        GTEST_SKIP() << "valgrind is not installed (scripts/setup installs it)";
    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    // In UTF-8 the byte E8 opens a three-byte sequence and C3 a two-byte one, so each text stops
    // before its last character is complete: in element content, inside an attribute value or
    // directly below the root.
    const QByteArray texts[] = {head + "<gpx><rte>\r\x02\xE8\n", head + "<gpx><rte>\xC3",
                                head + "<gpx><rte a=\"\xE8", head + "<gpx>\xE8"};
    for (const QByteArray &text : texts) {
        // The trace is in hex because the texts are not valid UTF-8.
        SCOPED_TRACE(text.toHex().toStdString());
        const QString folder = TripFolder("cut", text);
        QProcess process;
        process.start(valgrind, {"--error-exitcode=99", "-q", TRAILPRESS_EXE, folder + "/trip.gpx", "/q"});
        // The wait is twice as long as in Trailpress() because valgrind slows the program down a
        // lot.
        ASSERT_TRUE(process.waitForFinished(120000));
        // 2: the text cannot be interpreted; valgrind's own code would be 99.
        EXPECT_EQ(process.exitCode(), 2) << process.readAllStandardError().toStdString();
    }
}

TEST(Trailpress, WithoutFileArgument)
{
    const Outcome run = Trailpress({});
    // The exit codes checked in these tests are 0 for a conversion, 1 for no file argument, 2 for
    // input that gives nothing to convert and 3 when an output file cannot be created.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "*** Error: you should give the GPX file name, optionally the max number of output ITN "
              "points\n"
              "Examples:\n"
              "  TRAILPRESS myroute.gpx\n"
              "  TRAILPRESS myroute.gpx 48\n\n"
              "Try dragging a file on trailpress.exe in Windows Explorer\n"
              "*** Error: the file was not converted due to previous errors\n");
}

TEST(Trailpress, CommandLine)
{
    const QString loaded = "Using <trk> points... 3 waypoints found\n";
    // A maximum is noted only when it is accepted: 20 and -100 bring no note, while " +60abc"
    // counts as 60. A lower-case /q silences the banner and the progress text as the first or
    // second argument after the file, but not as the third. With the file alone there is no banner
    // either.
    struct Case
    {
        QStringList arguments; // after the file
        QString out;           // before the creation line
    } cases[] = {
        {{}, loaded},
        {{"20"}, kBanner + loaded},
        {{"48"}, kBanner + "Note: Using max 48 ITN points." + loaded},
        {{"/q"}, ""},
        {{"/Q"}, kBanner + loaded},
        {{"100", "/q"}, "Note: Using max 100 ITN points."},
        {{"/q", "/q"}, ""},
        {{"20", "/q", "more"}, ""},
        {{" +60abc", "/Q", "/q"}, kBanner + "Note: Using max 60 ITN points." + loaded},
        {{"-100"}, kBanner + loaded},
    };
    for (const Case &c : cases) {
        const QString folder = TripFolder("commandline", kTrack);
        const Outcome run = Trailpress(QStringList{folder + "/trip.gpx"} << c.arguments);
        const QString arguments = c.arguments.join(" ");
        EXPECT_EQ(run.exitCode, 0) << arguments.toStdString();
        EXPECT_EQ(run.out, c.out + "Creating '" + folder + "/trip.itn'\n") << arguments.toStdString();
        // Messages, errors included, go to standard output, so standard error stays empty.
        EXPECT_EQ(run.err, "");
        // Three points fit within each maximum used here, so the options change the messages but
        // not the ITN file.
        EXPECT_EQ(ReadAllBytes(folder + "/trip.itn"), kTrackItn) << arguments.toStdString();
        // Nothing else is left in the folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"trip.gpx", "trip.itn"}));
    }
}

TEST(Trailpress, RelativePathAndExistingFile)
{
    const QString folder = TripFolder("relative", kTrack);
    // The old content must vanish completely, not just be overwritten from the start.
    QFile old(folder + "/trip.itn");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file of the same name\r\n");
    old.close();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TRAILPRESS_EXE), {"trip.gpx"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    // The creation line repeats the path as it was given, so a relative argument gives a name
    // without a folder.
    EXPECT_EQ(process.readAllStandardOutput(),
              "Using <trk> points... 3 waypoints found\nCreating 'trip.itn'\n");
    EXPECT_EQ(ReadAllBytes(folder + "/trip.itn"), kTrackItn);
}

TEST(Trailpress, ListsAndMessages)
{
    // Segments of one track are joined in one file, with a count printed for each segment, while
    // each track gets its own file, numbered only when there are several. A route point with
    // gpxx:rpt extensions is replaced by them: the one at lat 2, lon 0 is missing from the
    // expected output and its two rpt points stand in its place.
    struct Case
    {
        const char *name;
        QByteArray body;
        QString out; // %1 stands for the folder
        QStringList files;
        // contents[i] belongs to files[i], so both lists need the same length.
        QList<QByteArray> contents;
    } cases[] = {
        {"segments",
         "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"1\" lon=\"2\"/></trkseg><trkseg/>"
         "<trkseg><trkpt lat=\"1\" lon=\"3\"/></trkseg></trk>",
         "Using <trk> points... 2 waypoints found\n0 waypoints found\n1 waypoints found\nCreating "
         "'%1/trip.itn'\n",
         {"trip.itn"},
         {"100000|100000|TT-1|0|\r\n200000|100000|TT-2|0|\r\n300000|100000|TT-3|0|\r\n"}},
        {"two tracks, the second empty",
         "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"2\" lon=\"1\"/></trkseg></trk><trk/>",
         "Using <trk> points... 2 waypoints found\nCreating '%1/1-trip.itn'\nCreating '%1/2-trip.itn'\n",
         {"1-trip.itn", "2-trip.itn"},
         {"100000|100000|TT-1|0|\r\n100000|200000|TT-2|0|\r\n", ""}},
        {"route with route-point extensions",
         "<rte><rtept lat=\"1\" lon=\"0\"/>"
         "<rtept lat=\"2\" lon=\"0\"><extensions><gpxx:RoutePointExtension>"
         "<gpxx:rpt lat=\"2\" lon=\"1\"/><gpxx:rpt lat=\"2\" lon=\"2\"/>"
         "</gpxx:RoutePointExtension></extensions></rtept>"
         "<rtept lat=\"3\" lon=\"0\"/></rte>",
         "Using <rte> points... Using <gpxx:rpt> extensions... 4 waypoints found\nCreating '%1/trip.itn'\n",
         {"trip.itn"},
         {"0|100000|TT-1|0|\r\n100000|200000|TT-2|0|\r\n200000|200000|TT-3|0|\r\n0|300000|TT-4|0|\r\n"}},
        {"waypoints",
         "<wpt lat=\"-1\" lon=\"-1\"/><wpt lat=\"-2\" lon=\"-1\"/>",
         "Using <wpt> points... 2 waypoints found\nCreating '%1/trip.itn'\n",
         {"trip.itn"},
         {"-100000|-100000|TT-1|0|\r\n-100000|-200000|TT-2|0|\r\n"}},
    };
    for (const Case &c : cases) {
        const QString folder = TripFolder("lists", TrailGpx(c.body));
        const Outcome run = Trailpress({folder + "/trip.gpx"});
        EXPECT_EQ(run.exitCode, 0) << c.name;
        // arg() replaces each %1 in the text, so one call also serves the case with two creation
        // lines.
        EXPECT_EQ(run.out, c.out.arg(folder)) << c.name;
        for (int i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(ReadAllBytes(folder + "/" + c.files[i]), c.contents[i]) << c.name;
    }
}

TEST(Trailpress, NothingToConvert)
{
    // Columns count from 1. In the broken text, 36 characters come before the wrong end tag, hence
    // column 37. In the nested one, <gpx> takes 5 columns and each <a> takes 3, so column 3003 is
    // where the thousandth <a> starts.
    struct Case
    {
        const char *name;
        QByteArray gpx; // empty: no file at all
        QString out;
    } cases[] = {
        {"missing", "",
         "*** Error: could not interpret GPX file, 'Failed to open file' on line 0, column 0\n"},
        {"broken", "<gpx>\n<trk><trkseg><trkpt lat=\"1\" lon=\"1\"></trkseg></trk>\n</gpx>\n",
         "*** Error: could not interpret GPX file, 'Error reading end tag.' on line 2, column 37\n"},
        // Forty thousand unclosed elements once overflowed the parser's stack.
        {"nested too deeply", "<gpx>" + QByteArray("<a>").repeated(40000),
         "*** Error: could not interpret GPX file, 'Elements nested too deeply' on line 1, column 3003\n"},
        {"root in capitals", "<GPX><wpt lat=\"1\" lon=\"1\"/></GPX>",
         "*** Error: GPX file did not have 'GPX' root element\n"},
        {"no points", TrailGpx("<metadata/>"), ""},
    };
    for (const Case &c : cases) {
        const QString folder = TripFolder("nothing", c.gpx);
        // TripFolder has written an empty trip.gpx, which must go to make the file truly missing.
        if (c.gpx.isEmpty())
            QFile::remove(folder + "/trip.gpx");
        const Outcome run = Trailpress({folder + "/trip.gpx", "100", "/q"});
        EXPECT_EQ(run.exitCode, 2) << c.name;
        // The note about the maximum comes before the file is read, and /q does not hold back
        // errors. A valid file without points gives no message at all, only exit code 2.
        EXPECT_EQ(run.out, "Note: Using max 100 ITN points." + c.out) << c.name;
        EXPECT_FALSE(QFile::exists(folder + "/trip.itn")) << c.name;
    }
}

const QByteArray kTwoTracks = TrailGpx("<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>"
                                  "<trk><trkseg><trkpt lat=\"2\" lon=\"2\"/></trkseg></trk>");

TEST(Trailpress, OutputBlockedByAFolder)
{
    const QString folder = TripFolder("blocked", kTwoTracks);
    // A folder in the place of the first output file makes its creation fail whoever runs the
    // test. The second track must still be converted, and the exit code must still report the
    // failure.
    QDir().mkpath(folder + "/1-trip.itn");
    const Outcome run = Trailpress({folder + "/trip.gpx", "/q"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(
        run.out,
        QString("*** Error: cannot create file '%1/1-trip.itn'\nCreating '%1/2-trip.itn'\n").arg(folder));
    EXPECT_EQ(ReadAllBytes(folder + "/2-trip.itn"), "200000|200000|TT-1|0|\r\n");
}

TEST(Trailpress, ReadOnlyFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString folder = TripFolder("readonly", kTwoTracks);
    // The execute permission stays so that trip.gpx can be reached; only creating entries in the
    // folder is blocked.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const Outcome run = Trailpress({folder + "/trip.gpx", "/q"});
    // Write permission comes back before the checks, so that the next run can clear the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, QString("*** Error: cannot create file '%1/1-trip.itn'\n"
                               "*** Error: cannot create file '%1/2-trip.itn'\n")
                           .arg(folder));
}

TEST(Trailpress, ThinsToTheMaximum)
{
    // A zigzag of 400 points 100 m apart, then the same list thinned here.
    QByteArray body = "<trk><trkseg>";
    CList<TPoint> expected;
    for (int i = 0; i < 400; ++i) {
        // Point 8 has lon 1 * 90 + 2 * 40 = 170 and lat 720. It is written as 0.001705 and
        // 0.007205, which scale to 170.5 and 720.5 and truncate to 170 and 720.
        const TPoint p{(i % 7) * 90 + (i % 3) * 40, i * 90};
        expected.Append(p);
        // Half a unit more, so that truncation gives the unit back.
        body += QByteArray("<trkpt lat=\"") + QByteArray::number((p.lat + 0.5) / 100000.0, 'f', 6) +
                "\" lon=\"" + QByteArray::number((p.lon + 0.5) / 100000.0, 'f', 6) + "\"/>";
    }
    body += "</trkseg></trk>";
    // The expected list comes from calling ThinPoints directly, so this test covers the way
    // through the executable: reading, passing on the maximum and writing.
    ThinPoints(expected, 60);
    QByteArray itn;
    // Points are numbered after thinning, so the TT numbers run from 1 without gaps.
    for (int i = 0; i < expected.Count(); ++i)
        itn += QByteArray::number(expected.Item(i)->lon) + "|" + QByteArray::number(expected.Item(i)->lat) +
               "|TT-" + QByteArray::number(i + 1) + "|0|\r\n";
    ASSERT_LE(expected.Count(), 60);

    const QString folder = TripFolder("thin", TrailGpx(body));
    const Outcome run = Trailpress({folder + "/trip.gpx", "60", "/q"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadAllBytes(folder + "/trip.itn"), itn);
}

} // namespace
