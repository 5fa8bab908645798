// SPDX-License-Identifier: LGPL-2.1-or-later
#include "stringindex_p.h"

#include <cstring>

namespace Velmora
{

quint32 StringIndex::hashOf(QStringView key)
{
    // Four code units per multiplication: names are short, and one step per
    // code unit cost more than the rest of filling an index.
    const char16_t *units = key.utf16();
    qsizetype left = key.size();
    quint64 hash = 0x9e3779b97f4a7c15ull ^ quint64(left);
    for (; left >= 4; left -= 4, units += 4) {
        quint64 word;
        std::memcpy(&word, units, sizeof word);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    if (left > 0) {
        // A loop, not a memcpy of variable size, which is a library call.
        quint64 word = 0;
        for (qsizetype i = 0; i < left; ++i)
            word |= quint64(units[i]) << (16 * i);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    return quint32(hash);
}

void StringIndex::reserve(std::size_t keys)
{
    // At most half full; the smallest table still has room to probe.
    std::size_t size = 16;
    while (size < 2 * keys)
        size *= 2;
    m_slots.assign(size, empty);
    m_mask = size - 1;
}

} // namespace Velmora
