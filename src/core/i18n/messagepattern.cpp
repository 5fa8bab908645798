// SPDX-License-Identifier: LGPL-2.1-or-later
#include "messagepattern_p.h"

#include <QtAlgorithms>

#include <cstring>

namespace Velmora
{

namespace
{

bool isDigit(const char *text, qsizetype length, qsizetype i)
{
    return i < length && text[i] >= '0' && text[i] <= '9';
}

// The placeholder number at the '%' at @p i, 0 when there is none; its end
// and whether it has the "L".
int placeholderAt(const char *text, qsizetype length, qsizetype i, qsizetype *end, bool *localized)
{
    qsizetype first = i + 1;
    const bool isLocalized = first < length && text[first] == 'L';
    if (isLocalized)
        ++first;
    if (!isDigit(text, length, first))
        return 0;
    int number = text[first] - '0';
    qsizetype j = first + 1;
    if (isDigit(text, length, j)) {
        number = number * 10 + (text[j] - '0');
        ++j;
    }
    *end = j;
    *localized = isLocalized;
    return number;
}

} // namespace

MessagePattern MessagePattern::parse(const char *text, qsizetype length, int argumentCount)
{
    // Which numbers occur: the argument of a number is the count of lower
    // numbers present.
    quint64 present[2] = {0, 0};
    for (qsizetype i = 0; i < length; ++i) {
        qsizetype end;
        bool localized;
        if (text[i] == '%') {
            if (const int n = placeholderAt(text, length, i, &end, &localized))
                present[n / 64] |= quint64(1) << (n % 64);
        }
    }
    auto argumentFor = [&](int n) -> int {
        const quint64 below = n < 64 ? present[0] & ((quint64(1) << n) - 1)
                                     : present[1] & ((quint64(1) << (n - 64)) - 1);
        const int rank = qPopulationCount(below) + (n < 64 ? 0 : qPopulationCount(present[0]));
        return rank < argumentCount ? rank : -1;
    };

    MessagePattern pattern;
    QByteArray literal;
    qsizetype runStart = 0;
    auto flush = [&](qsizetype until, int argument, bool localized) {
        literal.append(text + runStart, until - runStart);
        const QString decoded = QString::fromUtf8(literal);
        pattern.m_pieces.append({pattern.m_text.size(), decoded.size(), qint16(argument), localized});
        pattern.m_text += decoded;
        literal.clear();
    };
    for (qsizetype i = 0; i < length; ++i) {
        if (text[i] != '%')
            continue;
        qsizetype end;
        bool localized = false;
        const int n = placeholderAt(text, length, i, &end, &localized);
        if (!n)
            continue;
        const int argument = argumentFor(n);
        if (argument < 0)
            continue;
        flush(i, argument, localized);
        if (argument < 32)
            (localized ? pattern.m_localized : pattern.m_plain) |= quint32(1) << argument;
        runStart = end;
        i = end - 1;
    }
    flush(length, -1, false);
    return pattern;
}

QString MessagePattern::fill(const Argument *plain, const Argument *localized) const
{
    auto argument = [&](const Piece &piece) -> const Argument & {
        return piece.localized ? localized[piece.argument] : plain[piece.argument];
    };
    qsizetype size = m_text.size();
    for (const Piece &piece : m_pieces) {
        if (piece.argument >= 0)
            size += argument(piece).size;
    }
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    for (const Piece &piece : m_pieces) {
        std::memcpy(static_cast<void *>(out), m_text.constData() + piece.offset, piece.length * sizeof(QChar));
        out += piece.length;
        if (piece.argument >= 0) {
            const Argument &value = argument(piece);
            if (value.latin1) {
                for (qsizetype i = 0; i < value.size; ++i)
                    out[i] = QLatin1Char(value.latin1[i]);
            } else {
                std::memcpy(static_cast<void *>(out), value.utf16, value.size * sizeof(QChar));
            }
            out += value.size;
        }
    }
    return result;
}

} // namespace Velmora
