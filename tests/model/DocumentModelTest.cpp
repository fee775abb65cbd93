/*
 * Checks the list and tab models that documents are built on. A list keeps focus and selection as
 * separate things: focus is one index that must move with its row when rows are added or removed,
 * while selection is a flag on each row. An index outside the rows throws and leaves the list as
 * it was.
 */
#include "TFormMaps.h"
#include "TListView.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DocumentModel, RowsKeepTheirFocusAndSelectionThroughInsertionsAndRemovals)
{
    TListView list;
    for (const char *caption : {"A", "B", "C"})
        list.Add().Caption = caption;
    list.setItemFocused(1);
    list.Insert(0).Caption = "Z";
    EXPECT_EQ(list.Captions(), QStringList({"Z", "A", "B", "C"}));
    EXPECT_EQ(list.ItemFocused(), 2) << "still B";
    // Row 3 is C, below the focused B, so the focus index stays at 2.
    list.Delete(3);
    EXPECT_EQ(list.ItemFocused(), 2);
    list.Delete(2);
    EXPECT_EQ(list.ItemFocused(), -1) << "lost with its row";

    EXPECT_EQ(list.ItemIndex(), -1);
    list.setItemIndex(1);
    list.Items(0).Selected = true;
    // ItemIndex gives the first selected row: 1 was selected before, and selecting row 0 as well
    // brings it to 0.
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(list.SelCount(), 2);
    list.setItemIndex(-1);
    EXPECT_EQ(list.SelCount(), 0);
}

TEST(DocumentModel, MarkedRowsGoInOnePassAndTheFocusFollows)
{
    TListView list;
    for (const char *caption : {"A", "B", "C", "D", "E"})
        list.Add().Caption = caption;
    list.Items(3).Selected = true;
    list.setItemFocused(3);
    // Marks refer to positions before the call: A and C go, and D moves from 3 to 1 with its focus
    // and selection.
    list.DeleteRows({true, false, true}); // rows beyond the marks stay
    EXPECT_EQ(list.Captions(), QStringList({"B", "D", "E"}));
    EXPECT_EQ(list.ItemFocused(), 1) << "still D";
    EXPECT_TRUE(list.Items(1).Selected);
    list.DeleteRows({false, true});
    EXPECT_EQ(list.Captions(), QStringList({"B", "E"}));
    EXPECT_EQ(list.ItemFocused(), -1) << "lost with its row";
}

TEST(DocumentModel, AnIndexOutsideTheRowsIsAListIndexError)
{
    TListView list;
    list.Add();
    EXPECT_THROW(list.Items(1), std::out_of_range);
    EXPECT_THROW(list.Items(-1), std::out_of_range);
    // With one row, inserting at 2 would leave a gap.
    EXPECT_THROW(list.Insert(2), std::out_of_range);
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.setItemFocused(1), std::out_of_range);
    EXPECT_EQ(list.Count(), 1);
}

TEST(DocumentModel, ADocumentIsNamedAfterItsTab)
{
    TFormMaps doc(3);
    EXPECT_EQ(doc.Name(), "FormMaps_3");
    EXPECT_EQ(doc.ListView1.Tag, -1) << "no current point";
    EXPECT_EQ(doc.LabelZoom.Tag, 210);

    TPageControl tabs;
    EXPECT_EQ(tabs.ActivePage(), nullptr);
    tabs.Pages.append(TTabSheet{3, &doc});
    tabs.ActivePageIndex = 0;
    EXPECT_EQ(tabs.ActivePage()->Form, &doc);
}

} // namespace
