// What lands on a navigator's drive is read by another program: GPSBabel
// takes the itinerary and the Garmin's GPX with the document's names and
// coordinates.
#include "CopyToNavigatorKit.h"

#include "Dialogs.h"
#include "RouteFilesServices.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// "latitude,longitude name" of every point GPSBabel reads, 5 decimals.
QStringList CopyPeerPoints(const QString &format, const QString &file, const QString &gpx)
{
    QProcess babel;
    // Routes (-r) and waypoints (-w) are both read, so a point counts whichever of the two the
    // format makes of it.
    babel.start(QStringLiteral("gpsbabel"), {"-r", "-w", "-i", format, "-f", file, "-o", "gpx", "-F", gpx});
    // A run that fails or takes over 30 seconds gives one item holding gpsbabel's error output, so
    // the comparison with the expected points fails and prints it.
    if (!babel.waitForFinished(30000) || babel.exitCode() != 0)
        return {"gpsbabel failed: " + QString::fromLocal8Bit(babel.readAllStandardError())};
    QXmlStreamReader xml(ReadBytes(gpx));
    QStringList points;
    QString position;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The point is added when its name follows; a point without a name is overwritten by the
        // next one.
        if (xml.name() == u"rtept" || xml.name() == u"wpt")
            position = QString::number(xml.attributes().value("lat").toDouble(), 'f', 5) + "," +
                       QString::number(xml.attributes().value("lon").toDouble(), 'f', 5);
        else if (xml.name() == u"name" && !position.isEmpty()) {
            points += position + " " + xml.readElementText();
            // Without this a later name, such as that of the route itself, would be paired with
            // the last waypoint.
            position.clear();
        }
    }
    // A point that comes both as a waypoint and as a route point counts once.
    points.removeDuplicates();
    return points;
}

class CopyPeersTest : public ::testing::Test, public CopyFixture
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("gpsbabel").isEmpty())
            GTEST_SKIP() << "gpsbabel is not installed";
        // The kit's CopyWriters emits just a short text such as "ITN Tour.itn", which holds no
        // points to read; this service writes the real formats.
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    }
};

TEST_F(CopyPeersTest, GpsBabelReadsTheItineraryAndTheGarminsGpx)
{
    // Document() stores 512345|5212345, longitude first in 1/100000 degree; the result must be
    // 52.12345,5.12345, latitude first.
    const QStringList expected{"52.12345,5.12345 Start", "51.98765,4.98765 End"};
    const struct
    {
        bool garmin;
        const char *format;
        QString landing;
    } cases[] = {{false, "tomtom_itn", drive + "/itn/Tour.itn"},
                 {true, "gpx", garminDrive + "/Garmin/GPX/Tour.gpx"}};
    WriteMyProfileString("Options", "UseGarminDrive", "0");
    WriteMyProfileString("Options", "GpxFormatAsk", "0"); // the version question is not this test's
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        nav->garminMode = c.garmin;
        nav->token = c.garmin ? "" : "E:";
        lblGarminCaption = c.garmin ? "G:" : "";
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        Copy();
        ASSERT_TRUE(QFile::exists(c.landing)) << dialogs.messagesShown().join(" / ").toStdString();
        EXPECT_EQ(CopyPeerPoints(c.format, c.landing, dir.path() + "/peer.gpx"), expected);
    }
}

} // namespace
