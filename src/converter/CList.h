#pragma once
#include <utility>
#include <vector>

// The converter's growable list: owns its items and keeps them in order.
template <typename T> class CList
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }

    void Append(T item) { m_items.push_back(std::move(item)); }

    // The item at an index, or none for an index outside 0 to Count() - 1.
    T *Item(int index) { return InRange(index) ? &m_items[index] : nullptr; }
    const T *Item(int index) const { return InRange(index) ? &m_items[index] : nullptr; }

    // An index outside 0 to Count() - 1 changes nothing.
    void RemoveAt(int index)
    {
        if (InRange(index))
            m_items.erase(m_items.begin() + index);
    }

    // The items themselves, for work on the whole list at once (removing one
    // item at a time costs a move of everything behind it).
    std::vector<T> &Items() { return m_items; }
    const std::vector<T> &Items() const { return m_items; }

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<T> m_items;
};
