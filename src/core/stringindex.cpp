// SPDX-License-Identifier: LGPL-2.1-or-later
#include "stringindex_p.h"

#include <cstring>

namespace Velmora
{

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
