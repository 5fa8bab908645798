// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cataloguefile_p.h"

#include <cstring>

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

std::unique_ptr<CatalogueFile> CatalogueFile::open(const QString &path, const char *header)
{
    auto catalogue = std::make_unique<CatalogueFile>();
    CatalogueFile &c = *catalogue;
    c.m_file.setFileName(path);
    if (!c.m_file.open(QIODevice::ReadOnly) || c.m_file.size() < CatalogueHeader::size)
        return nullptr;
    c.m_size = quint64(c.m_file.size());
    c.m_data = c.m_file.map(0, c.m_file.size());
    if (!c.m_data)
        return nullptr;
    CatalogueHeader &h = c.m_header;
    quint32 *const fields[CatalogueHeader::wordCount] = {&h.magicNumber,     &h.revision,           &h.stringCount,
                                                         &h.originalsOffset, &h.translationsOffset, &h.hashSize,
                                                         &h.hashOffset};
    for (qsizetype i = 0; i < CatalogueHeader::wordCount; ++i)
        *fields[i] = c.word(4 * quint64(i));
    if (h.magicNumber != CatalogueHeader::magic || h.majorRevision() != 0)
        return nullptr;
    if (h.stringCount == 0 || !c.fits(h.originalsOffset, 8ull * h.stringCount)
        || !c.fits(h.translationsOffset, 8ull * h.stringCount)
        || (c.hasHashTable() && !c.fits(h.hashOffset, 4ull * h.hashSize)))
        return nullptr;
    const char *ownHeader = c.find("");
    if (!ownHeader || strcmp(ownHeader, header) != 0 || !strstr(ownHeader, "charset=UTF-8"))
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

const char *CatalogueFile::find(const char *context, quint32 contextLength, quint64 contextHash,
                                const char *text) const
{
    return findHashed(context, contextLength, quint32(catalogueHash(contextHash, text, qstrlen(text))), text);
}

const char *CatalogueFile::findHashed(const char *context, quint32 contextLength, quint32 value,
                                      const char *text) const
{
    const quint32 textLength = quint32(qstrlen(text));
    const quint32 keyLength = contextLength ? contextLength + 1 + textLength : textLength;
    return probe(value, [&](quint32 i) {
        quint32 length;
        const char *original = string(m_header.originalsOffset, i, &length);
        // A match ends where the key does (a plural original goes on after
        // its NUL), so the pieces compared lie inside it.
        return original && length >= keyLength && original[keyLength] == '\0'
            && (contextLength == 0
                    ? strcmp(original, text) == 0
                    : memcmp(original, context, contextLength) == 0 && original[contextLength] == '\004'
                        && strcmp(original + contextLength + 1, text) == 0);
    });
}

const char *CatalogueFile::find(const char *key) const
{
    const quint32 keyLength = quint32(qstrlen(key));
    if (hasHashTable()) {
        return probe(quint32(catalogueHash(0, key, keyLength)),
                     [&](quint32 i) { return matches(i, key, keyLength); });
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
