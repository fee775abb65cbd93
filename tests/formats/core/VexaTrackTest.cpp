// The track of an own route file: its points, thinned to about one a
// kilometre, the author, Ctrl, the overlay-route dialog and Cancel.
#include "VexaTrack.h"

#include "GpxReader.h"
#include "ImportDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Registry.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the Ctrl question from a flag and counts progress calls, so a test can drive a
// conversion without opening windows.
class TrackUi : public GpxImportUi
{
public:
    bool ctrl = false;
    int shown = 0, closed = 0;
    bool CtrlHeld() override { return ctrl; }
    void ProgressShow() override { ++shown; }
    void ProgressClose() override { ++closed; }
};

// A track of `points` points northwards from 50.0/4.0, `metres` long in all.
QString Track(int points, double metres, const QString &creator = "Jan de Vries")
{
    QString text = "<creator>" + creator + "</creator>\r\n<trk>\r\n<name>T-x</name>\r\n<trkseg>";
    // Turns metres along a meridian into degrees of latitude per gap: 100 points over 2000 m have
    // 99 gaps of about 20.2 m, or 0.00018 degrees. qMax keeps a one-point track from dividing by
    // zero.
    const double step = metres / 6371000.0 * 180.0 / M_PI / qMax(1, points - 1);
    for (int i = 0; i < points; ++i)
        text += QString("\r\n<trkpt lat=\"%1\" lon=\"4.0\"></trkpt>").arg(50.0 + i * step, 0, 'f', 8);
    return text + "\r\n</trkseg>\r\n</trk>";
}

// The indices of the track points the lines hold (their latitudes counted back).
QList<int> Indices(const QStringList &lines, int points, double metres)
{
    const double step = metres / 6371000.0 * 180.0 / M_PI / qMax(1, points - 1);
    QList<int> indices;
    for (const QString &line : lines) {
        // The second field is the latitude times 100000, so 5000000 reads back as 50.0.
        const double lat = line.section('|', 1, 1).toDouble() / 100000.0;
        // Rounds to the nearest index because the field is coarser than the track text; with 3000
        // points over 12500 m a step is only about 3.7 units of that field. The points and metres
        // must be those given to Track.
        indices += qRound((lat - 50.0) / step);
    }
    return indices;
}

class VexaTrackTest : public ::testing::Test
{
protected:
    FormVexaState state;
    TrackUi ui;
    QString author;

    // Drops the stored settings file, so values an earlier test left there cannot change the
    // limits.
    void SetUp() override { QFile::remove(platform::Registry::DefaultFilePath()); }
    // Takes the track by value because the conversion changes the string it is given; this also
    // lets tests pass a temporary.
    QStringList Convert(QString track) { return ConvertVexaTrack(state, ui, track, author); }
};

TEST_F(VexaTrackTest, LongTracksAreThinnedToAboutOnePointAKilometre)
{
    const struct
    {
        int points;
        double metres;
        // The last point is kept even off the regular spacing, so the final gap may be longer: 60
        // to 99 where the others are 20.
        QList<int> kept;
    } cases[] = {
        {3000, 12500, {0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2500, 2999}},
        {100, 2000, {0, 20, 40, 60, 99}},
        {13, 12500, {0, 2, 4, 6, 8, 12}},
        {4, 12500, {0, 1, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        const QStringList lines = Convert(Track(c.points, c.metres));
        EXPECT_EQ(Indices(lines, c.points, c.metres), c.kept);
        EXPECT_TRUE(lines.last().endsWith("|WayPoint|2|")) << lines.last().toStdString();
        EXPECT_TRUE(lines.first().endsWith("|WayPoint|0|"));
        EXPECT_EQ(lines.first().section('|', 0, 1), "400000|5000000");
        // One state serves all the cases, so this also shows that a conversion replaces the list
        // instead of adding to it.
        EXPECT_EQ(state.myNewTrackList, lines);
    }
    EXPECT_EQ(author, "Jan de Vries");
    EXPECT_EQ(ui.shown, 4);
    EXPECT_EQ(ui.closed, 4);
}

TEST_F(VexaTrackTest, CtrlKeepsTheFullMaximum)
{
    ui.ctrl = true;
    // Without Ctrl the same track comes down to 5 points.
    EXPECT_EQ(Convert(Track(100, 2000)).size(), 100);
    WriteMyProfileString("Options", "MaxWayPointsG", "0"); // below 1 counts as 250
    EXPECT_EQ(Convert(Track(250, 2000)).size(), 250);
    WriteMyProfileString("Options", "MaxWayPointsG", "40");
    EXPECT_EQ(Convert(Track(40, 2000)).size(), 40);
}

TEST_F(VexaTrackTest, TheOverlayDialogTakesEveryPoint)
{
    // With this set, neither Ctrl nor a stored maximum is needed to keep all 3000 points.
    state.CreatingFixedRoutes = 1;
    const QStringList lines = Convert(Track(3000, 12500));
    EXPECT_EQ(lines.size(), 3000);
    EXPECT_EQ(state.CreatingFixedTrack, 1);
    EXPECT_TRUE(lines.last().endsWith("|2|"));
}

TEST_F(VexaTrackTest, ATrackWithoutPointsGivesNoLines)
{
    QString track = "<creator>Jan</creator><trk><trkseg></trkseg></trk>";
    EXPECT_TRUE(ConvertVexaTrack(state, ui, track, author).isEmpty());
    EXPECT_EQ(author, "Jan");
    // The caller's string is lower-cased in place, yet the author keeps its capital J.
    EXPECT_EQ(track, track.toLower());
}

TEST_F(VexaTrackTest, CancelInTheProgressWindowGivesAnEmptyListAndTheWindowBack)
{
    Services services;
    QtGpxImportUi windows(state, services);
    // Cancel as soon as the progress window shows.
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "FormImport" && widget->isVisible())
                widget->findChild<QPushButton *>("Button1")->click();
    });
    QString track = Track(3000, 12500);
    EXPECT_TRUE(ConvertVexaTrack(state, windows, track, author).isEmpty());
    EXPECT_TRUE(state.myNewTrackList.isEmpty());
    EXPECT_EQ(services.MainWindow->calls.filter("EnableEnvironment").last(),
              "EnableEnvironment(true, false)");
    // The window may still exist afterwards, so only a visible one counts as a failure.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == "FormImport" && widget->isVisible());
}

} // namespace
