// SPDX-License-Identifier: LGPL-2.1-or-later
#include "matchkey_p.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Velmora
{

namespace
{

// Nested decompositions are at most a few levels deep; the bound keeps a
// hostile character from recursing further.
constexpr int maximumDecompositionDepth = 4;

constexpr bool isDroppedInKey(char16_t c)
{
    switch (c) {
    case u' ':
    case u'\t':
    case u'.':
    case u'-':
    case u'_':
    case u'^':
    case 0x00A0: // no-break space
    case 0x00B7: // middle dot
    case 0x2009: // thin space
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2013: // en dash
    case 0x202F: // narrow no-break space
    case 0x22C5: // dot operator
        return true;
    default:
        return false;
    }
}

// What a key makes of each ASCII character, looked up rather than tested
// case by case: most names are ASCII, and every name gets its keys.
struct AsciiKeys {
    char16_t folded[128]; // the fold key's character, 0 when dropped
    bool dropped[128];
    bool capital[128];
};

constexpr AsciiKeys makeAsciiKeys()
{
    AsciiKeys keys{};
    for (char16_t c = 0; c < 128; ++c) {
        keys.dropped[c] = isDroppedInKey(c);
        keys.capital[c] = c >= u'A' && c <= u'Z';
        keys.folded[c] = keys.dropped[c] ? char16_t(0) : keys.capital[c] ? char16_t(c + 32) : c;
    }
    return keys;
}

constexpr AsciiKeys asciiKeys = makeAsciiKeys();

// Stand-ins for characters that a keyboard may not offer, or that the
// decomposition tables leave alone. Empty when the character has none.
QLatin1StringView standIn(char16_t c)
{
    switch (c) {
    case 0x00B0: // degree sign
    case 0x00BA: // masculine ordinal, often typed for it
        return QLatin1StringView("deg");
    case 0x00B5: // micro sign
    case 0x03BC: // Greek mu
        return QLatin1StringView("u");
    case 0x03A9: // Greek capital omega
    case 0x2126: // ohm sign
    case 0x03C9:
        return QLatin1StringView("ohm");
    case 0x2032: // prime
    case 0x2018:
    case 0x2019:
    case 0x00B4:
        return QLatin1StringView("'");
    case 0x2033: // double prime
    case 0x201C:
    case 0x201D:
        return QLatin1StringView("\"");
    case 0x00F8:
        return QLatin1StringView("o");
    case 0x00D8:
        return QLatin1StringView("O");
    case 0x00E6:
        return QLatin1StringView("ae");
    case 0x00C6:
        return QLatin1StringView("AE");
    case 0x0153:
        return QLatin1StringView("oe");
    case 0x0152:
        return QLatin1StringView("OE");
    case 0x00DF:
        return QLatin1StringView("ss");
    case 0x0142:
        return QLatin1StringView("l");
    case 0x0141:
        return QLatin1StringView("L");
    default:
        return QLatin1StringView();
    }
}

// Appends to the buffer's wide room, and past it to its string.
class KeyWriter
{
public:
    explicit KeyWriter(KeyBuffer &buffer)
        : m_buffer(buffer)
    {
    }

    void append(QChar c)
    {
        if (!m_overflowed) {
            if (m_size < qsizetype(std::size(m_buffer.wide))) {
                m_buffer.wide[m_size++] = c.unicode();
                return;
            }
            m_buffer.other = QString(reinterpret_cast<const QChar *>(m_buffer.wide), m_size);
            m_overflowed = true;
        }
        m_buffer.other.append(c);
    }

    QStringView key() const { return m_overflowed ? QStringView(m_buffer.other) : QStringView(m_buffer.wide, m_size); }

private:
    KeyBuffer &m_buffer;
    qsizetype m_size = 0;
    bool m_overflowed = false;
};

void appendKey(KeyWriter &key, QChar c, bool foldCase, int depth)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        if (isDroppedInKey(u))
            return;
        key.append(foldCase && u >= u'A' && u <= u'Z' ? QChar(u + 32) : c);
        return;
    }
    if (isDroppedInKey(u) || c.isMark())
        return;
    if (const QLatin1StringView replacement = standIn(u); !replacement.isEmpty()) {
        for (const char r : replacement)
            appendKey(key, QLatin1Char(r), foldCase, depth);
        return;
    }
    if (!c.isSurrogate() && depth < maximumDecompositionDepth
        && c.decompositionTag() != QChar::NoDecomposition) {
        const QString parts = c.decomposition();
        for (const QChar part : parts)
            appendKey(key, part, foldCase, depth + 1);
        return;
    }
    key.append(foldCase && !c.isSurrogate() ? c.toCaseFolded() : c);
}

} // namespace

QStringView matchKey(QStringView text, bool foldCase, KeyBuffer &buffer)
{
    if (text.size() > maximumMatchLength)
        return QStringView();
    // Most texts are ASCII: one pass into the buffer; the rest go
    // character by character, stand-ins and decompositions included.
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80) {
            // The key so far is what the slow path makes of the ASCII before.
            KeyWriter key(buffer);
            for (qsizetype k = 0; k < size; ++k)
                key.append(QChar(buffer.ascii[k]));
            for (; i < text.size(); ++i)
                appendKey(key, text[i], foldCase, 0);
            return key.key();
        }
        if (!asciiKeys.dropped[u])
            buffer.ascii[size++] = foldCase ? asciiKeys.folded[u] : u;
    }
    return QStringView(buffer.ascii, size);
}

QStringView foldedKey(QStringView caseKey, KeyBuffer &buffer)
{
    // A key holds no character that the key would drop or replace, so
    // folding it character by character is what folding the text does.
    if (caseKey.size() <= maximumMatchLength) {
        qsizetype size = 0;
        for (; size < caseKey.size() && caseKey[size].unicode() < 0x80; ++size)
            buffer.ascii[size] = asciiKeys.folded[caseKey[size].unicode()];
        if (size == caseKey.size())
            return QStringView(buffer.ascii, size);
    }
    KeyWriter key(buffer);
    for (const QChar c : caseKey) {
        const char16_t u = c.unicode();
        key.append(u < 0x80 ? QChar(asciiKeys.folded[u]) : c.isSurrogate() ? c : c.toCaseFolded());
    }
    return key.key();
}

QStringView nameFoldKey(QStringView text, KeyBuffer &caseBuffer, KeyBuffer &foldBuffer, bool &isText)
{
    // Both steps at once for ASCII, which is most names: drop, then lower.
    // Most names are their own key, which needs no copy.
    isText = false;
    const char16_t *const units = text.utf16();
    const qsizetype length = text.size();
    if (length <= maximumMatchLength) {
        // Four code units a step while all are lower-case ASCII letters:
        // each lane is below 0x80, at least 'a' and at most 'z', and no
        // lane's sum carries into the next.
        constexpr quint64 lanes = 0x0001000100010001ull;
        qsizetype i = 0;
        for (; i + 4 <= length; i += 4) {
            quint64 word;
            std::memcpy(&word, units + i, sizeof word);
            if ((word & (0xFF80 * lanes)) != 0)
                break;
            const quint64 atLeastA = word + (0x80 - u'a') * lanes;
            const quint64 pastZ = word + (0x80 - (u'z' + 1)) * lanes;
            if ((atLeastA & ~pastZ & (0x80 * lanes)) != 0x80 * lanes)
                break;
        }
        while (i < length && units[i] < 0x80 && asciiKeys.folded[units[i]] == units[i])
            ++i;
        if (i == length) {
            isText = true;
            return text;
        }
        std::copy(units, units + i, foldBuffer.ascii);
        qsizetype size = i;
        for (; i < length && units[i] < 0x80; ++i) {
            const char16_t folded = asciiKeys.folded[units[i]];
            foldBuffer.ascii[size] = folded;
            size += folded != 0;
        }
        if (i == length)
            return QStringView(foldBuffer.ascii, size);
    }
    const QStringView key = foldedKey(matchKey(text, false, caseBuffer), foldBuffer);
    isText = key == text;
    return isText ? text : key;
}

QString matchKey(QStringView text, bool foldCase)
{
    KeyBuffer buffer;
    return matchKey(text, foldCase, buffer).toString();
}

bool isOwnKey(QStringView text, bool &hasCapitals)
{
    hasCapitals = false;
    if (text.size() > maximumMatchLength)
        return false;
    bool capitals = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || asciiKeys.dropped[u])
            return false;
        capitals |= asciiKeys.capital[u];
    }
    hasCapitals = capitals;
    return true;
}

bool isCleanText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t') || c == 0x7F || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

int boundedDistance(QStringView a, QStringView b, int bound)
{
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    if (la > maximumMatchLength || lb > maximumMatchLength)
        return bound + 1;
    if (std::abs(la - lb) > bound)
        return bound + 1;
    // Three rows of the optimal string alignment table (two back for swaps),
    // rotated rather than copied. Only the band |i - j| <= bound can stay
    // within the bound; the cells beside it hold bound + 1.
    const int outside = bound + 1;
    int rows[3][maximumMatchLength + 2];
    int *before = rows[0];
    int *previous = rows[1];
    int *current = rows[2];
    for (qsizetype j = 0; j <= lb + 1; ++j) {
        previous[j] = j <= bound ? int(j) : outside;
        before[j] = outside;
        current[j] = outside;
    }
    const QChar *pa = a.data();
    const QChar *pb = b.data();
    for (qsizetype i = 1; i <= la; ++i) {
        const qsizetype low = std::max<qsizetype>(1, i - bound);
        const qsizetype high = std::min<qsizetype>(lb, i + bound);
        current[low - 1] = low == 1 ? std::min<int>(int(i), outside) : outside;
        int rowMinimum = current[low - 1];
        const QChar ca = pa[i - 1];
        for (qsizetype j = low; j <= high; ++j) {
            const QChar cb = pb[j - 1];
            int value = previous[j - 1] + (ca == cb ? 0 : 1);
            value = std::min(value, previous[j] + 1);
            value = std::min(value, current[j - 1] + 1);
            if (i > 1 && j > 1 && ca == pb[j - 2] && pa[i - 2] == cb)
                value = std::min(value, before[j - 2] + 1);
            current[j] = std::min(value, outside);
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        if (high + 1 <= lb + 1)
            current[high + 1] = outside;
        if (rowMinimum > bound)
            return outside;
        int *const oldest = before;
        before = previous;
        previous = current;
        current = oldest;
    }
    return std::min(previous[lb], outside);
}

int allowedDistance(qsizetype length)
{
    if (length <= 3)
        return 0;
    if (length <= 5)
        return 1;
    if (length <= 9)
        return 2;
    return 3;
}

} // namespace Velmora
