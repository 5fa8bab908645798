// SPDX-License-Identifier: LGPL-2.1-or-later
// The catalogue checker on arbitrary bytes as a .mo file. Every file it
// accepts is then looked up as gettext looks it up, modelled here with no
// bounds of its own: every key of the file and a few others, through the
// hash table or by binary search, then the plural forms of what was found.
// Each lookup must stay inside the file (the sanitizer sees the input's
// exact size) and end within one pass over the hash table.
//
// Input: the file.
#include "cataloguefile_p.h"
#include "fuzzcheck.h"

#include <QtEndian>

#include <cstring>
#include <optional>

using namespace Velmora;

namespace
{

struct Model {
    const uchar *data;
    bool swapped;
    CatalogueHeader header;

    quint32 word(quint64 offset) const
    {
        quint32 value;
        std::memcpy(&value, data + offset, sizeof value);
        return swapped ? qbswap(value) : value;
    }
    quint32 length(quint32 table, quint32 i) const { return word(table + 8ull * i); }
    const char *string(quint32 table, quint32 i) const
    {
        return reinterpret_cast<const char *>(data) + word(table + 8ull * i + 4);
    }

    // The index of the key's entry, or -1; trusting the file as gettext does.
    qint64 find(const char *key) const
    {
        const quint32 keyLength = quint32(std::strlen(key));
        const quint32 count = header.stringCount;
        if (header.hashSize > 2) {
            const quint32 size = header.hashSize;
            const quint32 hash = quint32(catalogueHash(0, key, keyLength));
            quint32 index = hash % size;
            const quint32 step = 1 + hash % (size - 2);
            for (quint64 probes = 0;; ++probes) {
                // More probes than slots: gettext would go round for ever.
                FUZZ_CHECK(probes <= size);
                const quint32 entry = word(header.hashOffset + 4ull * index);
                if (entry == 0)
                    return -1;
                FUZZ_CHECK(entry - 1 < count);
                if (length(header.originalsOffset, entry - 1) >= keyLength
                    && std::strcmp(key, string(header.originalsOffset, entry - 1)) == 0)
                    return entry - 1;
                index = index >= size - step ? index - (size - step) : index + step;
            }
        }
        quint32 low = 0;
        quint32 high = count;
        while (low < high) {
            const quint32 middle = low + (high - low) / 2;
            const int order = std::strcmp(key, string(header.originalsOffset, middle));
            if (order == 0)
                return middle;
            if (order < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return -1;
    }

    // Walks the NUL-separated forms of a translation as a plural lookup
    // does, and the header's plural rule as gettext's parser would find it.
    void readTranslation(quint32 i) const
    {
        const char *translation = string(header.translationsOffset, i);
        const quint32 translationLength = length(header.translationsOffset, i);
        const char *p = translation;
        while (p < translation + translationLength)
            p += std::strlen(p) + 1;
        if (const char *rule = std::strstr(translation, "plural="))
            FUZZ_CHECK(rule < translation + translationLength);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString problem = CatalogueFile::problem(data, qsizetype(size));
    FUZZ_CHECK(problem == CatalogueFile::problem(data, qsizetype(size)));
    if (!problem.isEmpty())
        return 0;
    Model model{data, false, {}};
    const std::optional<CatalogueHeader> header = CatalogueHeader::read(data, &model.swapped);
    FUZZ_CHECK(header.has_value());
    model.header = *header;

    const char *others[] = {"", "Length", "unit synonyms for matching user input\004m;meter;meters", "\xff\xfe"};
    for (const char *key : others) {
        const qint64 found = model.find(key);
        if (found >= 0)
            model.readTranslation(quint32(found));
    }
    // Every original is looked up, as the registry does with its texts.
    const quint32 limit = model.header.stringCount < 512 ? model.header.stringCount : 512;
    for (quint32 i = 0; i < limit; ++i) {
        const char *key = model.string(model.header.originalsOffset, i);
        const qint64 found = model.find(key);
        if (found >= 0)
            model.readTranslation(quint32(found));
    }
    return 0;
}
