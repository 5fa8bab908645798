// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <Velmora/converter.h>
#include <Velmora/identifiers.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>

#include <mutex>
#include <vector>

#include "matchkey_p.h"
#include "stringindex_p.h"

namespace Velmora
{

class UnitCategoryPrivate;
class UnitsByName;

/// "UK", "US", "imperial", "metric", "statute", "troy" and the other words
/// that tell one unit from another of the same name.
bool isQualifierWord(QStringView word);

/// What one unit text resolves to within a category (or across all).
struct UnitResolution {
    Unit unit;                   // null unless one candidate is ahead
    bool ambiguous = false;      // several candidates at the best level
    bool forgiving = false;      // the best candidate is a misspelling
    QList<UnitMatch> candidates; // best first; for the refusal message
};

/**
 * The search structures over every name of every unit, built once from the
 * public handles and only read afterwards, from any thread.
 */
class UnitIndex
{
public:
    static const UnitIndex &instance();

    QList<UnitMatch> match(QStringView text, CategoryId category, int maximum) const;
    QList<UnitMatch> complete(QStringView prefix, CategoryId category, int maximum) const;
    /// The unit @p text stands for: the exact name first (the first category
    /// in ascending identifier when several know it), otherwise the only
    /// unit at the best level of matching; misspellings only when
    /// @p allowMisspelt.
    UnitResolution resolve(QStringView text, CategoryId category, bool allowMisspelt = true) const;
    /// Candidates for a text that resolved to nothing: misspellings one edit
    /// further than matching allows, else the completions of the text.
    QList<UnitMatch> suggest(QStringView text, CategoryId category, int maximum) const;
    /// The unit that Converter::unit() would give for @p name, also for
    /// symbols and descriptions; null when no unit has that exact name.
    /// Takes a view, so that the parser's fast path allocates nothing here.
    Unit firstExactUnit(QStringView name) const;
    /// Every category, in ascending identifier, with a unit named exactly @p text.
    QList<Unit> exactUnits(QStringView text) const;

private:
    UnitIndex();

    struct IndexedUnit {
        Unit unit;
        CategoryId category;
        int completionRank; // common units first, then category and declaration order
    };
    // Which of a unit's names an exact hit prefers, best first.
    enum NameRank : quint8 {
        OwnSynonym,
        SymbolOrDescription,
        OwnCommonName,
        KeptSynonym,
        KeptCommonName,
    };
    // A name of the exact searches, in 24 bytes: it views the unit's own
    // texts or the rendered common names. Every search reads these names;
    // the others index them by number.
    struct ExactName {
        const QChar *text;
        quint32 length : 24;
        quint32 rank : 8; // a NameRank
        int unit; // into m_units
        int nextSameName; // -1 at the end
        int nextOfUnit; // the unit's name added before this one, or -1
        QStringView name() const { return QStringView(text, qsizetype(length)); }
    };
    // The fold key of each name, in eight bytes, made by prepareKeys(): the
    // first search that is not exact reads little fresh memory.
    struct NameKey {
        static constexpr quint32 nameItself = ~quint32(0);
        quint32 offset; // into m_keyText, or nameItself
        quint16 length; // 0 when the name has no key
        // Whether the name is in its category's own name table: those come
        // first, by text, then the others in the order they were added.
        quint8 own;
        // The first, in that order, of its unit's names with this key: only
        // those are offered as misspellings and completions.
        quint8 offered;
    };
    // The keys, then the tables of the forgiving matches or of completion,
    // each made by the first search that needs it.
    void prepareKeys() const;
    void findPreparedKeys() const;
    // Utf16Words::prefixOf(@p key), @p key being the fold key of @p name.
    quint64 prefixOf(int name, QStringView key) const;
    void prepareMatching() const;
    void prepareCompletion() const;
    QStringView foldKeyOf(int name) const;
    // Whether @p a comes before @p b, two names of one unit, in the order
    // that breaks ties between equally good names.
    bool orderedBefore(int a, int b) const;
    // Calls @p visit with every name whose fold key is @p key.
    template<typename Visit>
    void forEachWithFoldKey(QStringView key, Visit visit) const;
    struct Candidate {
        int unit;
        int name; // into m_exactNames
        UnitMatch::Kind kind;
        int distance;
        NameRank rank;
    };

    // A negative slack leaves misspellings out; @p misspeltWordsOnly leaves
    // out misspellings of short names.
    void collect(QStringView text, CategoryId category, bool stopAtFirstLevel, int slack, std::vector<Candidate> &found,
                 bool misspeltWordsOnly = false) const;
    QString nameOf(const Candidate &candidate) const;
    void sortCandidates(std::vector<Candidate> &found) const;
    UnitMatch toMatch(const Candidate &candidate) const;
    int firstExactName(QStringView text) const;

    // Where each unit of a category is indexed: the first valid place of
    // its identifier (the unit Converter finds), -1 for invalid units.
    struct Places {
        std::vector<quint64> byId; // identifier and place of the valid units, ascending
        std::vector<int> firstOfId; // per place
        std::vector<int> indexAt; // per first place: the index into m_units
        qsizetype firstPlaceOf(UnitId id) const;
        // The index of the unit that names listed for @p place belong to, or -1.
        int ownerOf(const QList<Unit> &units, qsizetype place) const;
    };
    static void findPlaces(const QList<Unit> &units, int firstIndex, Places &places);
    // Adds the symbols, descriptions and common names of a category's units.
    template<typename AddName>
    void addOtherNames(const UnitCategoryPrivate *category, const Places &places, AddName addName) const;
    void growExactTable();

    Converter m_converter; // keeps the registry alive as long as the index
    std::vector<IndexedUnit> m_units;
    // Per category, where its names start in m_exactNames and where the
    // names after its own name table start; one more at the end.
    std::vector<std::pair<int, int>> m_exactSections;
    // Per category, the hashes the compiler made of its names, with their
    // keys after them (see PreparedKey), while those cover every name; and
    // which of those names m_skippedNames lists as not indexed.
    struct PreparedSection {
        const UnitsByName *names = nullptr; // to check the walk
        const quint32 *hashes = nullptr;
        std::size_t count = 0;
        std::size_t firstSkipped = 0;
        std::size_t skippedEnd = 0;
    };
    std::vector<PreparedSection> m_preparedSections;
    std::vector<quint32> m_skippedNames; // per section, descending
    // The rendered lists of common names per row, which names view, and
    // whether each is translated.
    std::vector<QString> m_commonTexts;
    std::vector<quint8> m_commonTranslated;

    // Every search reads these names: each category's own in the order its
    // units list them, then its other names. No search sorts them: where
    // the order of one unit's names decides, orderedBefore() gives it.
    std::vector<ExactName> m_exactNames;
    StringIndex m_byExactName;
    std::size_t m_exactKeys = 0;

    // Made by prepareKeys(): one per exact name, and the text of the keys
    // that differ from their names.
    mutable std::once_flag m_keysOnce;
    mutable std::vector<NameKey> m_nameKeys;
    mutable std::vector<char16_t> m_keyText;
    // The PreparedKey words of each name whose key the compiler made, null
    // for the others.
    mutable std::vector<const quint32 *> m_preparedKeys;
    // Made by prepareMatching(): the names that are not their own fold key
    // by that key, each to the next name with its key (the others are
    // found by their text), and the offered names by key length with the
    // characters of their keys, hashed into 64 bits.
    mutable std::once_flag m_matchingOnce;
    mutable StringIndex m_byFoldKey;
    mutable std::vector<int> m_nextSameFoldKey;
    mutable std::vector<int> m_lengthStarts; // where each key length starts in m_byLength; one more at the end
    mutable std::vector<int> m_byLength;
    mutable std::vector<quint64> m_lengthMasks; // beside m_byLength
    // Made by prepareCompletion(): the offered names by the first code unit
    // of their keys (those past 0xFE together), with the first four code
    // units of each key packed so that integer order is their order.
    mutable std::once_flag m_completionOnce;
    mutable std::vector<int> m_initialStarts; // 256 + 1
    mutable std::vector<int> m_byInitial;
    mutable std::vector<quint64> m_initialCodes; // beside m_byInitial
};

} // namespace Velmora
