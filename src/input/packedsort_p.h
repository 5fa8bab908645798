// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace Velmora
{

/// A text's packed leading code units and the item it belongs to.
using PackedItem = std::pair<quint64, int>;

/// The leading code units of @p text in eight bytes whose integer order
/// agrees with the order of the texts: a unit below 0xFF takes one byte,
/// any other 0xFF and its two bytes. Names are mostly ASCII, so eight units
/// tell most names apart where four would leave "kilo" and "squa" to tie.
inline quint64 orderCode(QStringView text)
{
    quint64 code = 0;
    int room = 8;
    qsizetype i = 0;
    // Most names are ASCII: a byte a unit, no branch for the escape.
    for (const qsizetype n = std::min<qsizetype>(text.size(), 8); i < n && text[i].unicode() < 0xFF; ++i)
        code = (code << 8) | text[i].unicode();
    room -= int(i);
    const auto put = [&code, &room](quint64 byte) {
        if (room > 0) {
            code = (code << 8) | byte;
            --room;
        }
    };
    for (; i < text.size() && room > 0; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0xFF) {
            put(u);
        } else {
            put(0xFF);
            put(u >> 8);
            put(u & 0xFF);
        }
    }
    return room == 8 ? 0 : code << (8 * room);
}

/// As std::sort() with @p less, a total order that orders by the codes
/// first: two counting passes deal the items out by the top two bytes of
/// their codes, and only the items of one such bucket are compared, a few
/// comparisons an item instead of a dozen. @p scratch is working room.
template<typename Less>
void sortByOrderCode(std::vector<PackedItem> &items, std::vector<PackedItem> &scratch, Less less)
{
    const std::size_t count = items.size();
    if (count < 64) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::array<std::array<quint32, 256>, 2> counts{};
    for (const PackedItem &item : items) {
        ++counts[0][(item.first >> 48) & 0xFF];
        ++counts[1][item.first >> 56];
    }
    scratch.resize(count);
    for (int pass = 0; pass < 2; ++pass) {
        std::array<quint32, 256> &bucket = counts[std::size_t(pass)];
        const int shift = pass == 0 ? 48 : 56;
        quint32 start = 0;
        for (quint32 &c : bucket) {
            const quint32 n = c;
            c = start;
            start += n;
        }
        // Stable, so that the second pass keeps the first one's order.
        for (const PackedItem &item : items)
            scratch[bucket[(item.first >> shift) & 0xFF]++] = item;
        items.swap(scratch);
    }
    for (auto first = items.begin(); first != items.end();) {
        auto last = first + 1;
        while (last != items.end() && (last->first >> 48) == (first->first >> 48))
            ++last;
        if (last - first > 1)
            std::sort(first, last, less);
        first = last;
    }
}

} // namespace Velmora
