// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "mappedfile_p.h"

#include <QFile>
#include <QVarLengthArray>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

namespace Velmora
{

/// gettext's hash of catalogue keys, continued from @p hash over @p length
/// more bytes. The one definition: run-time lookups use it, and the tables
/// have the keys of their texts hashed by the compiler with it.
constexpr quint64 catalogueHash(quint64 hash, const char *bytes, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        hash = (hash << 4) + static_cast<unsigned char>(bytes[i]);
        const quint64 high = hash & (~quint64(0) << 28);
        hash ^= (high >> 24) ^ high;
    }
    return hash;
}

constexpr qsizetype catalogueTextLength(const char *text)
{
    qsizetype length = 0;
    while (text && text[length])
        ++length;
    return length;
}

/// catalogueHash() of the key "context\004text" (of text alone for an empty
/// context).
constexpr quint32 catalogueKeyHash(const char *context, const char *text)
{
    quint64 hash = 0;
    if (context && *context)
        hash = catalogueHash(catalogueHash(0, context, catalogueTextLength(context)), "\004", 1);
    return quint32(catalogueHash(hash, text, catalogueTextLength(text)));
}

/// catalogueKeyHash() of a context and text given as arrays: their lengths
/// are known without a look at their addresses, which GCC cannot compare at
/// compile time when it instruments them for a sanitizer.
template<std::size_t ContextSize, std::size_t TextSize>
constexpr quint32 catalogueArrayKeyHash(const char (&context)[ContextSize], const char (&text)[TextSize])
{
    const quint64 hash = ContextSize > 1
        ? catalogueHash(catalogueHash(0, context, qsizetype(ContextSize - 1)), "\004", 1)
        : 0;
    return quint32(catalogueHash(hash, text, qsizetype(TextSize - 1)));
}

// The catalogue key of a message with a context is "context\004text"; built
// on the stack, since amount formats are looked up at every rendering.
using MessageKey = QVarLengthArray<char, 256>;

/// The key of the message in @p key's storage, or @p text itself where there
/// is no context. The lengths are those of the null-terminated texts.
const char *messageKey(MessageKey &key, const char *context, qsizetype contextLength, const char *text,
                       qsizetype textLength);

/// The fixed header of a GNU message catalogue: 32-bit words in the byte
/// order that the magic number shows.
struct CatalogueHeader {
    static constexpr quint32 magic = 0x950412deu;
    // The words of every field, in the order of the file.
    static constexpr qsizetype wordCount = 7;
    static constexpr qsizetype size = wordCount * 4;

    quint32 magicNumber = 0;
    // Major revision in the upper half, minor in the lower.
    quint32 revision = 0;
    quint32 stringCount = 0;
    // Tables of (length, offset) pairs, one per string.
    quint32 originalsOffset = 0;
    quint32 translationsOffset = 0;
    // Slots of the hash table; a size up to 2 means there is none.
    quint32 hashSize = 0;
    quint32 hashOffset = 0;

    quint32 majorRevision() const { return revision >> 16; }
    quint32 minorRevision() const { return revision & 0xffffu; }

    /// The header at the start of @p data, which holds at least size bytes,
    /// read in the file's byte order; null when the magic number is not the
    /// catalogues' in either order.
    static std::optional<CatalogueHeader> read(const uchar *data, bool *swapped);
};

// A GNU message catalogue, mapped, and looked up as gettext does: through
// its hash table, or by binary search over the sorted originals where it has
// none. Only the strings a lookup reaches are touched.
class CatalogueFile
{
public:
    // Null unless the file is a little-endian catalogue of revision 0 in
    // UTF-8 whose header is exactly @p header (any header for a null one).
    // A mapping of the file made before, if any, is taken from @p mapped.
    static std::unique_ptr<CatalogueFile> open(const QString &path, const char *header, MappedFile *mapped = nullptr);
    const char *find(const char *key) const;
    /// find() of "context\004text" (of text alone for an empty context),
    /// given catalogueHash() of "context\004".
    const char *find(const char *context, quint32 contextLength, quint64 contextHash, const char *text) const;
    /// The same, given the key's whole hash.
    const char *findHashed(const char *context, quint32 contextLength, quint32 keyHash, const char *text) const
    {
        return findHashed(context, contextLength, keyHash, text, quint32(qstrlen(text)));
    }
    /// The same, given the length of @p text too.
    const char *findHashed(const char *context, quint32 contextLength, quint32 keyHash, const char *text,
                           quint32 textLength) const;

    bool hasHashTable() const { return m_header.hashSize > 2; }

    /// Why gettext must not be given @p data, or an empty string when it
    /// may: every string of both tables lies inside the file and ends in a
    /// NUL there, every lookup through the hash table ends, and the plural
    /// rule of the header divides by constants only, as gettext checks none
    /// of these.
    static QString problem(const uchar *data, qsizetype size);

private:
    bool fits(quint64 offset, quint64 length) const { return offset + length <= m_size; }
    quint32 word(quint64 offset) const
    {
        quint32 value;
        memcpy(&value, m_data + offset, sizeof value);
        return value;
    }
    // String i of a table, or null when it does not end inside the file.
    const char *string(quint32 table, quint32 i, quint32 *length = nullptr) const
    {
        const quint32 size = word(table + 8ull * i);
        const quint32 offset = word(table + 8ull * i + 4);
        if (!fits(offset, quint64(size) + 1) || m_data[offset + size] != '\0')
            return nullptr;
        if (length)
            *length = size;
        return reinterpret_cast<const char *>(m_data) + offset;
    }
    bool matches(quint32 i, const char *key, quint32 keyLength) const;
    // The translation of the first entry of the hash table's chain for
    // @p value that @p isKey accepts (given the entry's index), as gettext
    // walks it; each probe visits a new slot, so the walk is bounded by the
    // table's size. Only for a file with a hash table.
    template<typename IsKey>
    const char *probe(quint32 value, IsKey isKey) const
    {
        const quint32 hashSize = m_header.hashSize;
        quint32 index = value % hashSize;
        const quint32 step = 1 + value % (hashSize - 2);
        for (quint32 probes = 0; probes < hashSize; ++probes) {
            const quint32 entry = word(m_header.hashOffset + 4ull * index);
            if (entry == 0)
                return nullptr;
            if (entry - 1 < m_header.stringCount && isKey(entry - 1))
                return string(m_header.translationsOffset, entry - 1);
            index = index >= hashSize - step ? index - (hashSize - step) : index + step;
        }
        return nullptr;
    }

    MappedFile m_file;
    const uchar *m_data = nullptr;
    quint64 m_size = 0;
    CatalogueHeader m_header;
};

} // namespace Velmora
