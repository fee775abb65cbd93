#pragma once

#include <QList>

#include <cassert>

// An array indexed by the tab number. Tabs are numbered from 1, so index 0 is
// never a tab's; the array starts with that one entry, grows when a tab is
// added and never shrinks.
template <typename T> class PerTabArray
{
public:
    PerTabArray() : items_(1) {}

    int length() const { return int(items_.size()); }
    // Makes room for the tab: the length becomes at least tabNumber + 1; new
    // entries hold their type's empty value.
    void growTo(int tabNumber)
    {
        if (tabNumber >= length())
            items_.resize(tabNumber + 1);
    }
    T &operator[](int tabNumber)
    {
        assert(tabNumber >= 0 && tabNumber < length());
        return items_[tabNumber];
    }
    const T &operator[](int tabNumber) const
    {
        assert(tabNumber >= 0 && tabNumber < length());
        return items_[tabNumber];
    }

private:
    QList<T> items_;
};
