// The visible point list's drops against the real map page in its stub mode.
#include "PointList.h"
#include "StubPageDocument.h"

namespace {

TEST_F(DocumentOnStubPage, DroppedFavouritesArriveOnThePageWithTheirNames)
{
    state.ListView3.Add().Caption = "Old Harbour Inn 52.5|4.25|Old Harbour Inn|";
    state.ListView3.Add().Caption = "Mill 51.1|5.5|Mill|";
    ASSERT_TRUE(DropFavourites(state, services, {0, 1}, {"Old Harbour Inn", "Mill"}, 1));
    // The page takes the drop in its own time, so its state is polled until the three points of
    // the document and the two favourites are there.
    ASSERT_TRUE(WaitUntil([&] { return PageState().value("points").toList().size() == 5; }, kPageWaitMs));
    const QVariantList points = PageState().value("points").toList();
    QStringList names;
    for (const QVariant &p : points)
        names.append(p.toMap().value("name").toString());
    EXPECT_EQ(names, QStringList({"Start", "Old Harbour Inn", "Mill", "Middle", "End"}));
    // A favourite has latitude first and a point line longitude first; this would show the two
    // swapped.
    EXPECT_NEAR(points[1].toMap().value("lat").toDouble(), 52.5, 1e-6);
    EXPECT_NEAR(points[2].toMap().value("lng").toDouble(), 5.5, 1e-6);
}

} // namespace
