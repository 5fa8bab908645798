// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QStringView>

#include <cstddef>
#include <vector>

namespace Velmora
{

// An open-addressing hash table from text to a position in the caller's own
// array of items. The table stores positions only; the caller says how to read
// an item's key, so one table type serves every index of names. Linear
// probing, at most half full: probe runs stay short and there is always an
// empty slot to end a search.
class StringIndex
{
public:
    static constexpr int empty = -1;

    static quint32 hashOf(QStringView key);

    /// Room for @p keys distinct keys; drops what the table held.
    void reserve(std::size_t keys);

    /// The slot that holds @p key, or the empty slot where it goes. Needs
    /// reserve() for at least as many keys as the table will hold.
    template<typename KeyAt>
    std::size_t slotOf(QStringView key, KeyAt keyAt) const
    {
        std::size_t slot = hashOf(key) & m_mask;
        while (m_slots[slot] != empty && keyAt(m_slots[slot]) != key)
            slot = (slot + 1) & m_mask;
        return slot;
    }

    /// The position stored for @p key, or empty.
    template<typename KeyAt>
    int find(QStringView key, KeyAt keyAt) const
    {
        return m_slots.empty() ? empty : m_slots[slotOf(key, keyAt)];
    }

    int &positionAt(std::size_t slot) { return m_slots[slot]; }
    std::size_t slotCount() const { return m_slots.size(); }

private:
    std::vector<int> m_slots;
    std::size_t m_mask = 0;
};

} // namespace Velmora
