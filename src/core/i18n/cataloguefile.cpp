// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cataloguefile_p.h"

#include <QList>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

namespace Velmora
{

const char *messageKey(MessageKey &key, const char *context, qsizetype contextLength, const char *text,
                       qsizetype textLength)
{
    if (contextLength == 0)
        return text;
    key.resize(contextLength + 1 + textLength + 1);
    char *k = key.data();
    memcpy(k, context, contextLength);
    k[contextLength] = '\004';
    memcpy(k + contextLength + 1, text, textLength + 1);
    return k;
}

// The tables' precomputed keys hash as a key built at run time does.
static_assert(catalogueKeyHash("unit synonyms", "m;metre")
              == quint32(catalogueHash(0, "unit synonyms\004m;metre", 21)));
static_assert(catalogueKeyHash(nullptr, "Länge") == quint32(catalogueHash(0, "Länge", 6)));

namespace
{

quint32 loadWord(const uchar *at, bool swapped)
{
    quint32 value;
    memcpy(&value, at, sizeof value);
    return swapped ? qbswap(value) : value;
}

// The extension of the header from minor revision 1 on: the counts of the
// system-dependent segments and strings follow the fixed fields.
constexpr qsizetype segmentCountOffset = CatalogueHeader::size;
constexpr qsizetype systemStringCountOffset = CatalogueHeader::size + 8;
constexpr qsizetype extendedHeaderSize = CatalogueHeader::size + 20;

// Whether every probe sequence of a table of @p size slots reaches an empty
// slot. A lookup starts anywhere and steps by 1 + hash % (size - 2), so it
// walks the slots of one residue class modulo gcd(step, size), a proper
// divisor of the size. Each such divisor divides size / p for a prime p of
// the size: an empty slot in every class modulo each size / p suffices.
bool everyLookupEnds(const uchar *table, quint32 size, bool swapped)
{
    QList<quint32> primes;
    quint32 rest = size;
    for (quint32 p = 2; quint64(p) * p <= rest; ++p) {
        if (rest % p == 0) {
            primes.append(p);
            while (rest % p == 0)
                rest /= p;
        }
    }
    if (rest > 1)
        primes.append(rest);
    for (const quint32 p : std::as_const(primes)) {
        const quint32 classes = size / p;
        std::vector<bool> reached(classes, false);
        quint32 missing = classes;
        for (quint32 slot = 0; slot < size && missing; ++slot) {
            if (loadWord(table + 4ull * slot, swapped) == 0 && !reached[slot % classes]) {
                reached[slot % classes] = true;
                --missing;
            }
        }
        if (missing)
            return false;
    }
    return true;
}

// The first string of the table at @p table whose bytes and NUL do not lie
// inside the @p end bytes of @p data, or @p count; @p unterminated tells
// whether it lies inside but lacks its NUL. The byte order is a parameter:
// the check reads every entry of a catalogue at start-up.
template<bool Swapped>
quint32 firstBadString(const uchar *data, quint64 end, quint32 table, quint32 count, bool *unterminated)
{
    const uchar *entry = data + table;
    for (quint32 i = 0; i < count; ++i, entry += 8) {
        quint32 length;
        quint32 offset;
        memcpy(&length, entry, sizeof length);
        memcpy(&offset, entry + 4, sizeof offset);
        if constexpr (Swapped) {
            length = qbswap(length);
            offset = qbswap(offset);
        }
        // Both below 2^32: the sum cannot overflow.
        const quint64 nul = quint64(offset) + length;
        if (nul >= end || data[nul] != '\0') {
            *unterminated = nul < end;
            return i;
        }
    }
    return count;
}

// Whether every division of a plural rule is by a constant other than 0:
// gettext evaluates the rule for each plural lookup and raises SIGFPE on a
// division by zero. The rule is read from "plural=" to the end of its line,
// and the divisor must be a number, perhaps in parentheses; no catalogue
// divides by anything else.
bool pluralRuleDividesSafely(const char *header)
{
    const char *rule = std::strstr(header, "plural=");
    if (!rule)
        return true;
    const char *end = std::strchr(rule, '\n');
    if (!end)
        end = rule + std::strlen(rule);
    auto skipSpaces = [end](const char *p) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        return p;
    };
    for (const char *p = rule; p < end; ++p) {
        if (*p != '/' && *p != '%')
            continue;
        const char *q = skipSpaces(p + 1);
        int parentheses = 0;
        while (q < end && *q == '(') {
            ++parentheses;
            q = skipSpaces(q + 1);
        }
        bool nonZero = false;
        const char *digits = q;
        for (; q < end && *q >= '0' && *q <= '9'; ++q)
            nonZero = nonZero || *q != '0';
        if (q == digits || !nonZero)
            return false;
        for (; parentheses > 0; --parentheses) {
            q = skipSpaces(q);
            if (q >= end || *q != ')')
                return false;
            ++q;
        }
    }
    return true;
}

} // namespace

std::optional<CatalogueHeader> CatalogueHeader::read(const uchar *data, bool *swapped)
{
    const quint32 magicNumber = loadWord(data, false);
    if (magicNumber != magic && qbswap(magicNumber) != magic)
        return std::nullopt;
    *swapped = magicNumber != magic;
    CatalogueHeader h;
    quint32 *const fields[wordCount] = {&h.magicNumber,        &h.revision, &h.stringCount, &h.originalsOffset,
                                        &h.translationsOffset, &h.hashSize, &h.hashOffset};
    for (qsizetype i = 0; i < wordCount; ++i)
        *fields[i] = loadWord(data + 4 * i, *swapped);
    return h;
}

QString CatalogueFile::problem(const uchar *data, qsizetype size)
{
    if (size < CatalogueHeader::size)
        return QStringLiteral("shorter than a catalogue header");
    bool swapped = false;
    const std::optional<CatalogueHeader> read = CatalogueHeader::read(data, &swapped);
    if (!read)
        return QStringLiteral("not a message catalogue");
    const CatalogueHeader &h = *read;
    const quint64 end = quint64(size);
    auto fits = [end](quint64 offset, quint64 length) { return offset <= end && length <= end - offset; };
    if (h.majorRevision() > 1)
        return QStringLiteral("unknown revision %1").arg(h.majorRevision());
    if (h.minorRevision() >= 1) {
        if (size < extendedHeaderSize)
            return QStringLiteral("shorter than its header");
        // The library's texts never need them, and their tables would need
        // checks of their own.
        if (loadWord(data + segmentCountOffset, swapped) != 0 || loadWord(data + systemStringCountOffset, swapped) != 0)
            return QStringLiteral("has system-dependent strings");
    }
    const quint32 tables[] = {h.originalsOffset, h.translationsOffset};
    for (const quint32 table : tables) {
        if (!fits(table, 8ull * h.stringCount))
            return QStringLiteral("string table past the end");
        bool unterminated = false;
        const quint32 bad = swapped ? firstBadString<true>(data, end, table, h.stringCount, &unterminated)
                                    : firstBadString<false>(data, end, table, h.stringCount, &unterminated);
        if (bad < h.stringCount) {
            return unterminated ? QStringLiteral("string %1 not terminated").arg(bad)
                                : QStringLiteral("string %1 past the end").arg(bad);
        }
    }
    // gettext uses the hash table only above two slots.
    if (h.hashSize > 2) {
        if (!fits(h.hashOffset, 4ull * h.hashSize))
            return QStringLiteral("hash table past the end");
        for (quint32 slot = 0; slot < h.hashSize; ++slot) {
            if (loadWord(data + h.hashOffset + 4ull * slot, swapped) > h.stringCount)
                return QStringLiteral("hash table entry past the strings");
        }
        if (!everyLookupEnds(data + h.hashOffset, h.hashSize, swapped))
            return QStringLiteral("hash table where a lookup never ends");
    }
    // The header is the translation of the empty original.
    for (quint32 i = 0; i < h.stringCount; ++i) {
        if (loadWord(data + h.originalsOffset + 8ull * i, swapped) != 0)
            continue;
        const char *header = reinterpret_cast<const char *>(data)
            + loadWord(data + h.translationsOffset + 8ull * i + 4, swapped);
        if (!pluralRuleDividesSafely(header))
            return QStringLiteral("plural rule that may divide by zero");
        break;
    }
    return QString();
}

std::unique_ptr<CatalogueFile> CatalogueFile::open(const QString &path, const char *header, MappedFile *mapped)
{
    auto catalogue = std::make_unique<CatalogueFile>();
    CatalogueFile &c = *catalogue;
    if (mapped && mapped->data())
        c.m_file.swap(*mapped);
    else if (!c.m_file.map(path))
        return nullptr;
    if (c.m_file.size() < CatalogueHeader::size)
        return nullptr;
    c.m_size = quint64(c.m_file.size());
    c.m_data = c.m_file.data();
    bool swapped = false;
    const std::optional<CatalogueHeader> read = CatalogueHeader::read(c.m_data, &swapped);
    if (!read || swapped || read->majorRevision() != 0)
        return nullptr;
    const CatalogueHeader &h = c.m_header = *read;
    if (h.stringCount == 0 || !c.fits(h.originalsOffset, 8ull * h.stringCount)
        || !c.fits(h.translationsOffset, 8ull * h.stringCount)
        || (c.hasHashTable() && !c.fits(h.hashOffset, 4ull * h.hashSize)))
        return nullptr;
    const char *ownHeader = c.find("");
    if (!ownHeader || (header && strcmp(ownHeader, header) != 0) || !strstr(ownHeader, "charset=UTF-8"))
        return nullptr;
    return catalogue;
}

bool CatalogueFile::matches(quint32 i, const char *key, quint32 keyLength) const
{
    // At least as long: a plural entry holds both forms, split by a NUL.
    quint32 length;
    const char *original = string(m_header.originalsOffset, i, &length);
    return original && length >= keyLength && strcmp(key, original) == 0;
}

const char *CatalogueFile::find(const char *context, quint32 contextLength, quint64 contextHash, const char *text) const
{
    const quint32 textLength = quint32(qstrlen(text));
    return findHashed(context, contextLength, quint32(catalogueHash(contextHash, text, textLength)), text, textLength);
}

const char *CatalogueFile::findHashed(const char *context, quint32 contextLength, quint32 value, const char *text,
                                      quint32 textLength) const
{
    const quint32 keyLength = contextLength ? contextLength + 1 + textLength : textLength;
    return probe(value, [&](quint32 i) {
        quint32 length;
        const char *original = string(m_header.originalsOffset, i, &length);
        // A match ends where the key does (a plural original goes on after
        // its NUL), so the pieces compared lie inside it; with the lengths
        // known, comparing their bytes is comparing the strings.
        return original && length >= keyLength && original[keyLength] == '\0'
            && (contextLength == 0 ? memcmp(original, text, textLength) == 0
                                   : memcmp(original, context, contextLength) == 0 && original[contextLength] == '\004'
                        && memcmp(original + contextLength + 1, text, textLength) == 0);
    });
}

const char *CatalogueFile::find(const char *key) const
{
    const quint32 keyLength = quint32(qstrlen(key));
    if (hasHashTable()) {
        return probe(quint32(catalogueHash(0, key, keyLength)), [&](quint32 i) { return matches(i, key, keyLength); });
    }
    quint32 low = 0;
    quint32 high = m_header.stringCount;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        const char *original = string(m_header.originalsOffset, middle);
        if (!original)
            return nullptr;
        const int order = strcmp(key, original);
        if (order == 0)
            return string(m_header.translationsOffset, middle);
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

} // namespace Velmora
