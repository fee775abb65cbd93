// Undo against the real map page in its stub mode: the page shows the
// restored points at the view the snapshot was taken at.
#include "StubPageDocument.h"

namespace {

using UndoOnStubPage = DocumentOnStubPage;

TEST_F(UndoOnStubPage, UndoShowsTheRestoredPointsAtTheSnapshotsView)
{
    ASSERT_TRUE(MoveMap(47.5, 8.25, 9));
    services.Editing->MaakUndoPunt(UNDO_DELETE);
    ASSERT_TRUE(RemoveThisItem(state, 1));
    services.MapPage->RepaintMap(&doc, 2, doc.lblCalc.Tag);
    ASSERT_TRUE(HandOver(2));

    ASSERT_TRUE(MoveMap(40.25, -3.5, 5));
    services.Editing->DoUndo();
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Start", "Middle", "End"}));
    ASSERT_TRUE(HandOver(3));
    const QVariantMap page = PageState();
    EXPECT_NEAR(page.value("center").toMap().value("lat").toDouble(), 47.5, 1e-6);
    EXPECT_NEAR(page.value("center").toMap().value("lng").toDouble(), 8.25, 1e-6);
    EXPECT_EQ(page.value("zoom").toInt(), 9);
    EXPECT_EQ(page.value("points").toList()[1].toMap().value("name").toString(), "Middle");
}

} // namespace
