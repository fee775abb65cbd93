// The route-size checks on real files opened in tabs: the housekeeping tick's
// Garmin limits and the route limit are for routes, never for POI lists.
#include "ControlState.h"
#include "DocumentWaypointLists.h"
#include "FormatsServices.h"
#include "GpiWriter.h"
#include "PoiBitmap.h"
#include "Housekeeping.h"

#include "FakeHousekeepingView.h"
#include "OpenInTabFixture.h"

#include "ScriptedDialogs.h"
#include "Settings.h"

namespace {

BmpImage Icon()
{
    QImage picture(5, 4, QImage::Format_RGB888);
    picture.fill(Qt::green);
    return Bmp8Bit(picture);
}

class Family : public ServicesNavigator
{
public:
    int garmin = 1;
    int CurrentGarminMode() override { return garmin; }
};

QByteArray GpxOf(const char *element, int count)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    const bool route = qstrcmp(element, "rtept") == 0;
    if (route)
        text += "<rte><name>Long</name>\n";
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<%1 lat=\"%2\" lon=\"%3\"><name>P%4</name></%1>\n")
                    .arg(QLatin1String(element))
                    .arg(45 + i * 0.001, 0, 'f', 5)
                    .arg(7 + i * 0.001, 0, 'f', 5)
                    .arg(i + 1)
                    .toUtf8();
    if (route)
        text += "</rte>\n";
    return text + "</gpx>\n";
}

class RouteSizeChecks : public OpenInTab
{
protected:
    Family *family = nullptr;
    FakeHousekeepingView housekeeping;
    DocumentWaypointLists lists{state}; // as the main window registers them

    void SetUp() override
    {
        OpenInTab::SetUp();
        RegisterWaypointListServices(&lists);
        services.Formats.replace(std::make_unique<FormatsServices>(state, services));
        auto navigator = std::make_unique<Family>();
        family = navigator.get();
        services.Navigator.replace(std::move(navigator));
        WriteMyProfileString("Main", "OptionsDone", "1");
        state.BestandOpstartenTag = 1; // no New File from the tick
        state.ItemRename = -1;
    }
    void TearDown() override
    {
        RegisterWaypointListServices(nullptr);
        OpenInTab::TearDown();
    }
    // The messages two housekeeping ticks show for the current document.
    QStringList TickTwice()
    {
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        HousekeepingTick(state, services, housekeeping);
        HousekeepingTick(state, services, housekeeping);
        return dialogs.messagesShown();
    }
};

TEST_F(RouteSizeChecks, GarminLimitsWarnForARouteButNotForPoiLists)
{
    QStringList points;
    for (int i = 0; i < 86; ++i)
        points << QStringLiteral("%1|%2|Cafe %3|0|").arg(450000 + i).arg(5210000 + i).arg(i + 1);
    const QString poiFiles[] = {File("Waypoints.gpx", GpxOf("wpt", 1000)),
                                File("Cafes.gpi", SaveGPI_("Cafes", points, Icon(), GpiSound{}))};
    for (const QString &file : poiFiles) {
        {
            // Opening may tell how many of the file's points the document keeps.
            ScriptedDialogs opening;
            opening.answerAnyMessage(MsgBox::IdOk);
            files->BestandOpenenInTab(file);
        }
        ASSERT_TRUE(state.CurrentFormMaps) << file.toStdString();
        ASSERT_GE(state.CurrentFormMaps->ListView1.Count(), 86);
        for (const int garmin : {1, 0}) {
            family->garmin = garmin;
            EXPECT_EQ(TickTwice(), QStringList()) << file.toStdString() << " Garmin " << garmin;
            EXPECT_TRUE(BestandsGrootteOK(state, services, true)) << file.toStdString();
        }
    }

    files->BestandOpenenInTab(File("Long.gpx", GpxOf("rtept", 199)));
    ASSERT_EQ(state.CurrentFormMaps->ListView1.Count(), 199);
    family->garmin = 0;
    EXPECT_EQ(TickTwice(), QStringList()) << "the TomTom family has no Garmin limits";
    family->garmin = 1;
    const QStringList shown = TickTwice();
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].contains("Garmin")) << shown[0].toStdString();
}

} // namespace
