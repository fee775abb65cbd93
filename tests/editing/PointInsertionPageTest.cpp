// Points added in bulk against the real map page in its stub mode.
#include "PointInsertion.h"
#include "StubPageDocument.h"

#include "PointLine.h"

namespace {

// Sends three points through the transfer list to the stub page and reads them back from the
// page's own state, waiting because they arrive there asynchronously.
TEST_F(DocumentOnStubPage, ThreePointsFromAFileArriveOnThePageInTheirOrder)
{
    // The size is read before the append, so the longitudes are 450000, 451000 and 452000; Mill,
    // at index 4, reads back as 4.51.
    for (const char *name : {"Inn", "Mill", "Spa"})
        doc.ListBox3.append(
            MakePointLine(QString::number(450000 + doc.ListBox3.size() * 1000), "5100000", name, 0));
    ASSERT_TRUE(InsertTransferList(state, services, true));
    ASSERT_TRUE(WaitUntil([&] { return PageState().value("points").toList().size() == 6; }, kPageWaitMs));
    QStringList names;
    for (const QVariant &p : PageState().value("points").toList())
        names.append(p.toMap().value("name").toString());
    EXPECT_EQ(names, QStringList({"Start", "Middle", "End", "Inn", "Mill", "Spa"}));
    EXPECT_NEAR(PageState().value("points").toList()[4].toMap().value("lng").toDouble(), 4.51, 1e-6);
}

} // namespace
