// SPDX-License-Identifier: LGPL-2.1-or-later
#include "messagepattern_p.h"

#include "placeholderfiller_p.h"

#include <cstring>

namespace Velmora
{

MessagePattern MessagePattern::parse(const char *text, qsizetype length, int argumentCount)
{
    // All numbers are collected before splitting, because ranks depend on the whole text: in "%2
    // of %5", 2 takes argument 0 and 5 takes argument 1.
    const PlaceholderScan::Numbers present(text, length);
    auto argumentFor = [&](int n) -> int {
        const int rank = present.rank(n);
        return rank < argumentCount ? rank : -1;
    };

    MessagePattern pattern;
    QByteArray literal;
    qsizetype runStart = 0;
    auto flush = [&](qsizetype until, int argument, bool localized) {
        literal.append(text + runStart, until - runStart);
        const QString decoded = QString::fromUtf8(literal);
        // The offset is read before the literal is appended. "%1 of %2" gives the text " of " and
        // the pieces (0, 0, 0), (0, 4, 1) and (4, 0, -1).
        pattern.m_pieces.append({pattern.m_text.size(), decoded.size(), qint16(argument), localized});
        pattern.m_text += decoded;
        literal.clear();
    };
    PlaceholderScan::forEachPlaceholder(text, length, [&](const PlaceholderScan::Placeholder &p) {
        const int argument = argumentFor(p.number);
        // runStart stays put here, so the unmatched placeholder is copied as part of the next
        // literal run.
        if (argument < 0)
            return false;
        flush(p.begin, argument, p.localized);
        // The masks hold 32 bits; later arguments are still filled in, but isLocalized() and
        // isPlain() answer false for them.
        if (argument < 32)
            (p.localized ? pattern.m_localized : pattern.m_plain) |= quint32(1) << argument;
        runStart = p.end;
        return true;
    });
    flush(length, -1, false);
    return pattern;
}

QString MessagePattern::fill(const Argument *plain, const Argument *localized) const
{
    auto argument = [&](const Piece &piece) -> const Argument & {
        return piece.localized ? localized[piece.argument] : plain[piece.argument];
    };
    // Each literal is used once and an argument once per placeholder, so this sum is the exact
    // length that the second loop writes into the uninitialized string.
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
            // Latin-1 bytes must be widened one at a time; UTF-16 is copied whole.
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
