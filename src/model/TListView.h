#pragma once
// The rows of a list view without a widget. A document keeps its points in
// hidden lists of this kind; a visible list shows one through a Qt model.
//
// Rows count from 0. An index outside the rows throws std::out_of_range, the
// list-index error of the original lists; callers that cannot be sure of an
// index test it first (Count()).

#include <QList>
#include <QString>
#include <QStringList>

// A row: its caption and marks. A document holds three rows a point, so a
// row stays small: a large file's rows are most of its memory.
struct TListItem
{
    QString Caption;
    int ImageIndex = -1; // -1: no image
    bool Selected = false;
    bool Checked = false;
};
// Its members move by memory copy, so a long list grows without moving each
// row one by one.
Q_DECLARE_TYPEINFO(TListItem, Q_RELOCATABLE_TYPE);
static_assert(sizeof(void *) != 8 || sizeof(TListItem) <= 32, "a row of a list holds no more than its caption and marks");

class TListView
{
public:
    int Tag = 0;
    bool ReadOnly = false;

    int Count() const { return int(items_.size()); }
    TListItem &Items(int index);
    const TListItem &Items(int index) const;

    // Room for this many rows in all, so that a reader that knows roughly
    // how many rows it adds does not move the rows again and again.
    void Reserve(int rows) { items_.reserve(rows); }
    // The same for rows a reader is sure to fill (counted in the file): the
    // room is made resident at once (platform::PrefaultForWriting), which is
    // far cheaper than page by page as the rows come.
    void ReserveToFill(int rows);
    // A new empty row at the end / before row index (Count() appends).
    TListItem &Add();
    TListItem &Insert(int index);
    void Delete(int index);
    // Deletes every row whose mark is true in one pass (rows beyond the marks
    // stay); the focused row follows its row or is lost with it.
    void DeleteRows(const QList<bool> &marks);
    void Clear();

    // The first selected row, -1 when none is selected.
    int ItemIndex() const;
    // Selects the row (other rows keep their selection); -1 clears the
    // selection.
    void setItemIndex(int index);
    int SelCount() const;

    // The focused row, -1 when none. It follows its row through insertions
    // and removals and is lost with it.
    int ItemFocused() const { return focused_; }
    void setItemFocused(int index);

    // Every row's caption, first row first.
    QStringList Captions() const;

private:
    void check(int index, int end) const;

    QList<TListItem> items_;
    int focused_ = -1;
};
