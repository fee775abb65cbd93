/*
 * Exercises the do-nothing services that a new Services object holds, the replacement of one of
 * them by a subsystem's own class, and the scope that suspends automatic numbering during an edit.
 * The do-nothing services write each tested call as text into a calls list, so the tests compare
 * wording and order there as well as the neutral answers. The numbering tests read the same kind
 * of list together with the AutoNumbering tag, which shows both what the scope asked for and what
 * it restored.
 */
#include "NumberingScope.h"
#include "Services.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

TEST(ServicesTest, DoNothingServicesRecordTheirCallsAndAnswerThatNothingHappened)
{
    Services services;
    QObject menuItem;
    menuItem.setObjectName("M_File_Library");

    EXPECT_FALSE(services.RouteFiles->BestandOpenenInTab("/routes/Alps.itn"));
    EXPECT_EQ(services.RouteFiles->SaveCurrentFile(nullptr), 6); // nothing needed saving
    services.RouteFiles->M_File_LibraryClick(&menuItem);
    services.RouteFiles->SaveGPX("/routes/a.gpx", true, false);
    EXPECT_EQ(services.RouteFiles->calls,
              QStringList({"BestandOpenenInTab(/routes/Alps.itn)", "SaveCurrentFile(nil)",
                           "M_File_LibraryClick(M_File_Library)", "SaveGPX(/routes/a.gpx, true, false)"}));

    EXPECT_EQ(services.MapPage->GetCurrentFormMaps(), nullptr);
    EXPECT_FALSE(services.MapPage->AllowedToReadMapContent());
    EXPECT_EQ(services.MapPage->Google_In_OSM("OSM Google x"), "OSM Google x");
    EXPECT_EQ(services.Navigator->CurrentGarminMode(), 0);
    EXPECT_TRUE(services.Online->GetMyVersion(true, false).isEmpty());
    EXPECT_FALSE(services.Preferences->GetInetFile("http://127.0.0.1/x", "/tmp/x", true));
    EXPECT_EQ(services.Preferences->calls, QStringList{"GetInetFile(http://127.0.0.1/x, /tmp/x, true)"});
    EXPECT_TRUE(services.Editing->calls.isEmpty());
}

TEST(ServicesTest, ARunningProgramKeepsOnlyTheLatestCalls)
{
    Services services;
    // The bound is inclusive, so kMaxRecorded + 1 calls are made, numbered from 0. That is one
    // more than the list holds: call 0 drops out and call 1 becomes the first.
    for (int i = 0; i <= ServiceCalls::kMaxRecorded; ++i)
        services.RouteFiles->BestandOpenenInTab(QString::number(i));
    ASSERT_EQ(services.RouteFiles->calls.size(), ServiceCalls::kMaxRecorded);
    EXPECT_EQ(services.RouteFiles->calls.first(), "BestandOpenenInTab(1)");
    EXPECT_EQ(services.RouteFiles->calls.last(),
              QString("BestandOpenenInTab(%1)").arg(ServiceCalls::kMaxRecorded));
}

class OpeningRouteFiles : public ServicesRouteFiles
{
public:
    bool BestandOpenenInTab(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    QStringList opened;
};

TEST(ServicesTest, ASubsystemTakesThePlaceOfTheDoNothingService)
{
    Services services;
    auto own = std::make_unique<OpeningRouteFiles>();
    // Taken before the move, because own gives the object away and the test still has to look
    // inside it.
    OpeningRouteFiles *routeFiles = own.get();
    services.RouteFiles.replace(std::move(own));

    EXPECT_TRUE(services.RouteFiles->BestandOpenenInTab("/routes/Alps.itn"));
    EXPECT_EQ(routeFiles->opened, QStringList{"/routes/Alps.itn"});
    // The override does not call its base, so an empty list shows that the do-nothing version was
    // not run as well.
    EXPECT_TRUE(routeFiles->calls.isEmpty());
}

TEST(NumberingScopeTest, AnEditThatFailsStillGetsItsNumbersBack)
{
    Services services;
    FormVexaState state;
    state.AutoNumbering.Tag = 2;
    try {
        NumberingScope numbering(state, *services.Editing, true);
        EXPECT_EQ(state.AutoNumbering.Tag, 0);
        // Leaving by an exception runs the destructor of numbering before the handler is entered,
        // so the tag has to be 2 again afterwards.
        throw std::out_of_range("a row the document lacks");
    } catch (const std::out_of_range &) {
    }
    EXPECT_EQ(state.AutoNumbering.Tag, 2);
    EXPECT_EQ(services.Editing->calls,
              QStringList({"DoAutoNumbering(true, true)", "DoAutoNumbering(true, true)"}));

    // Ended early, it numbers once.
    services.Editing->calls.clear();
    {
        NumberingScope numbering(state, *services.Editing, false);
        // End restores the tag while the object still lives. The destructor then runs too, yet the
        // list holds two entries, just as without End, so it must not number a second time.
        numbering.End();
        EXPECT_EQ(state.AutoNumbering.Tag, 2);
    }
    EXPECT_EQ(services.Editing->calls,
              QStringList({"DoAutoNumbering(true, false)", "DoAutoNumbering(true, false)"}));
}

} // namespace
