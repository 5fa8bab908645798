// SPDX-License-Identifier: LGPL-2.1-or-later
// Compiled message catalogues damaged in the ways a lookup in the C library
// trusts, for the tests that hand such files to the library and its programs.
#pragma once

#include <QByteArray>

#include <cstring>

namespace CatalogueDamage
{

// The header words of a GNU message catalogue, by their byte offset.
enum HeaderWord : int {
    Magic = 0,
    Revision = 4,
    StringCount = 8,
    OriginalsOffset = 12,
    TranslationsOffset = 16,
    HashSize = 20,
    HashOffset = 24,
};

inline quint32 wordAt(const QByteArray &file, qsizetype offset)
{
    quint32 value;
    std::memcpy(&value, file.constData() + offset, sizeof value);
    return value;
}

inline void setWordAt(QByteArray &file, qsizetype offset, quint32 value)
{
    std::memcpy(file.data() + offset, &value, sizeof value);
}

// The ways a file is damaged; each one is something a lookup in the C
// library trusts.
enum Damage {
    Intact,
    OriginalsPastEnd,
    TranslationPastEnd,
    StringNotTerminated,
    HashTableFull,
    HashEntryPastStrings,
    HashTablePastEnd,
    CountPastEnd,
    Truncated,
    NotACatalogue,
    PluralDividesByZero,
    PluralDividesByTheCount,
};

inline QByteArray damaged(QByteArray file, Damage damage)
{
    const quint32 size = quint32(file.size());
    const quint32 originals = wordAt(file, OriginalsOffset);
    const quint32 translations = wordAt(file, TranslationsOffset);
    const quint32 hashSize = wordAt(file, HashSize);
    const quint32 hashOffset = wordAt(file, HashOffset);
    switch (damage) {
    case Intact:
        break;
    case OriginalsPastEnd:
        setWordAt(file, OriginalsOffset, size + 64);
        break;
    case TranslationPastEnd:
        // The offset of the last translation.
        setWordAt(file, translations + 8 * (wordAt(file, StringCount) - 1) + 4, size + 1000);
        break;
    case StringNotTerminated:
        // The length of the last original runs into the next string.
        setWordAt(file, originals + 8 * (wordAt(file, StringCount) - 1),
                  wordAt(file, originals + 8 * (wordAt(file, StringCount) - 1)) + 1);
        break;
    case HashTableFull:
        // No empty slot: a key that is not there is looked for forever.
        for (quint32 i = 0; i < hashSize; ++i)
            setWordAt(file, hashOffset + 4 * i, 1);
        break;
    case HashEntryPastStrings:
        for (quint32 i = 0; i < hashSize; ++i) {
            if (wordAt(file, hashOffset + 4 * i) != 0)
                setWordAt(file, hashOffset + 4 * i, wordAt(file, StringCount) + 7);
        }
        break;
    case HashTablePastEnd:
        setWordAt(file, HashSize, 0x3fffffffu);
        break;
    case CountPastEnd:
        setWordAt(file, StringCount, 0x10000000u);
        break;
    case Truncated:
        file.truncate(file.size() / 2);
        break;
    case NotACatalogue:
        setWordAt(file, Magic, 0x12345678u);
        break;
    // The header's rule, rewritten in place: gettext raises SIGFPE.
    case PluralDividesByZero:
        file.replace("plural=(n != 1);", "plural=(n / 0 );");
        break;
    case PluralDividesByTheCount:
        file.replace("plural=(n != 1);", "plural=(2 % n );");
        break;
    }
    return file;
}

} // namespace CatalogueDamage
