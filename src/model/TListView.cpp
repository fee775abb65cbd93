/*
 * Keeps the rows of a list together with one focused row, held as an index beside them. Selection
 * lives in the rows and moves with them, but the focus index must be corrected by each method that
 * shifts rows.
 */
#include "TListView.h"

#include "Prefault.h"

#include <stdexcept>
#include <string>

void TListView::check(int index, int end) const
{
    if (index < 0 || index >= end)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

TListItem &TListView::Items(int index)
{
    check(index, Count());
    return items_[index];
}

const TListItem &TListView::Items(int index) const
{
    check(index, Count());
    return items_[index];
}

void TListView::ReserveToFill(int rows)
{
    items_.reserve(rows);
    // The free room starts after the last filled row, so only capacity minus size rows are
    // touched; with 100 rows and room for 500, that is 400.
    platform::PrefaultForWriting(items_.data() + items_.size(),
                                 std::size_t(items_.capacity() - items_.size()) * sizeof(TListItem));
}

TListItem &TListView::Add()
{
    // The focused row stays where it is: nothing moves.
    return items_.emplaceBack();
}

TListItem &TListView::Insert(int index)
{
    // One more than Count() is let through, so that index Count() appends.
    check(index, Count() + 1);
    items_.insert(index, TListItem());
    // A row inserted at the focused index pushes the focused row down: focus 3 becomes 4 after an
    // insert at 3, but stays 3 after one at 4.
    if (focused_ >= index)
        ++focused_;
    return items_[index];
}

void TListView::Delete(int index)
{
    check(index, Count());
    items_.removeAt(index);
    if (focused_ == index)
        focused_ = -1;
    else if (focused_ > index)
        --focused_;
}

void TListView::DeleteRows(const QList<bool> &marks)
{
    // The kept rows go into a new list: rows shared with an undo snapshot are
    // not copied as a whole first, only the ones that stay.
    QList<TListItem> kept;
    kept.reserve(Count());
    int focused = -1;
    // Reading through a const reference keeps the list from detaching, which would copy all rows
    // shared with a snapshot.
    const QList<TListItem> &rows = items_;
    for (int i = 0; i < Count(); ++i) {
        if (i < marks.size() && marks[i])
            continue;
        // The size of kept before the append is the row's new index: with focus 4 and rows 1 and 2
        // marked, it is 2.
        if (i == focused_)
            focused = int(kept.size());
        kept.append(rows[i]);
    }
    // Gives back the room reserved for the rows that were dropped.
    kept.squeeze();
    items_ = std::move(kept);
    focused_ = focused;
}

void TListView::Clear()
{
    items_.clear();
    focused_ = -1;
}

int TListView::ItemIndex() const
{
    for (int i = 0; i < Count(); ++i) {
        if (items_[i].Selected)
            return i;
    }
    return -1;
}

void TListView::setItemIndex(int index)
{
    if (index == -1) {
        for (TListItem &item : items_)
            item.Selected = false;
        return;
    }
    Items(index).Selected = true;
}

int TListView::SelCount() const
{
    int n = 0;
    for (const TListItem &item : items_)
        n += item.Selected ? 1 : 0;
    return n;
}

void TListView::setItemFocused(int index)
{
    if (index != -1)
        check(index, Count());
    focused_ = index;
}

QStringList TListView::Captions() const
{
    QStringList captions;
    captions.reserve(items_.size());
    for (const TListItem &item : items_)
        captions.append(item.Caption);
    return captions;
}
