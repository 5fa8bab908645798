// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Four UTF-16 code units at a time, for splitting synonym lists and ordering
// names at start-up, where a call per code unit cost more than the names.
// A native 64-bit load puts code unit k in lane k (bits 16k to 16k+15) on a
// little-endian machine and in lane 3-k on a big-endian one. The word
// functions take the lane order as a parameter so that both orders run, and
// are tested, on any machine.

#include <QtGlobal>
#include <QStringView>

#include <cstring>

namespace Velmora::Utf16Words
{

constexpr bool bigEndian = Q_BYTE_ORDER == Q_BIG_ENDIAN;

constexpr quint64 reverseLanes(quint64 word)
{
    return (word << 48) | ((word << 16) & 0x0000ffff00000000ull) | ((word >> 16) & 0x00000000ffff0000ull)
        | (word >> 48);
}

// Four code units as a native load on a machine of the given byte order
// would see them.
template<bool BigEndianLanes>
inline quint64 wordAt(const char16_t *text)
{
    quint64 word;
    std::memcpy(&word, text, sizeof word);
    if constexpr (BigEndianLanes != bigEndian)
        word = reverseLanes(word);
    return word;
}

// The first four code units, the first one most significant, padded with
// zeros: orders names as QStringView's operator< does on those four.
template<bool BigEndianLanes = bigEndian>
inline quint64 prefixOf(QStringView name)
{
    if (name.size() >= 4) {
        const quint64 word = wordAt<BigEndianLanes>(name.utf16());
        return BigEndianLanes ? word : reverseLanes(word);
    }
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < name.size() ? name.utf16()[i] : 0u);
    return prefix;
}

// A mask with the top bit of every lane of @p word that is exactly @p unit.
// No carry crosses lanes, so the mask is exact whichever end holds the first
// code unit.
inline quint64 lanesEqualTo(quint64 word, char16_t unit)
{
    constexpr quint64 lows = 0x7fff7fff7fff7fffull;
    const quint64 x = word ^ (0x0001000100010001ull * unit);
    return ~(((x & lows) + lows) | x | lows);
}

// The position of the first @p separator at or after @p from, or @p length.
template<bool BigEndianLanes = bigEndian>
inline qsizetype nextSeparator(const char16_t *text, qsizetype from, qsizetype length, char16_t separator = u';')
{
    qsizetype i = from;
    for (; i + 4 <= length; i += 4) {
        const quint64 found = lanesEqualTo(wordAt<BigEndianLanes>(text + i), separator);
        if (found) {
            const qsizetype lane = BigEndianLanes ? 3 - (63 - qCountLeadingZeroBits(found)) / 16
                                                  : qCountTrailingZeroBits(found) / 16;
            return i + lane;
        }
    }
    while (i < length && text[i] != separator)
        ++i;
    return i;
}

} // namespace Velmora::Utf16Words
