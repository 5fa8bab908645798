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

    /// Four code units a step, each step's word as a native load reads it.
    /// Constexpr, so that the compiler hashes the unit tables' names with it.
    static constexpr quint32 hashOf(const char16_t *units, std::size_t left)
    {
        quint64 hash = 0x9e3779b97f4a7c15ull ^ quint64(left);
        for (; left >= 4; left -= 4, units += 4) {
            // Four shifted loads, which the compiler merges into one.
            quint64 word = 0;
            for (int i = 0; i < 4; ++i)
                word |= quint64(units[i]) << (16 * (Q_BYTE_ORDER == Q_BIG_ENDIAN ? 3 - i : i));
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
            hash ^= hash >> 32;
        }
        if (left > 0) {
            quint64 word = 0;
            for (std::size_t i = 0; i < left; ++i)
                word |= quint64(units[i]) << (16 * i);
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
            hash ^= hash >> 32;
        }
        return quint32(hash);
    }
    static quint32 hashOf(QStringView key) { return hashOf(key.utf16(), std::size_t(key.size())); }

    /// Room for @p keys distinct keys; drops what the table held.
    void reserve(std::size_t keys);

    /// The slot that holds @p key, or the empty slot where it goes. Needs
    /// reserve() for at least as many keys as the table will hold.
    template<typename KeyAt>
    std::size_t slotOf(QStringView key, KeyAt keyAt) const
    {
        return slotOf(key, hashOf(key), keyAt);
    }

    /// The same, with @p hash being hashOf(key), computed beforehand.
    template<typename KeyAt>
    std::size_t slotOf(QStringView key, quint32 hash, KeyAt keyAt) const
    {
        std::size_t slot = hash & m_mask;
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
