// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <Velmora/converter.h>
#include <Velmora/identifiers.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>

#include <memory>
#include <mutex>
#include <vector>

#include "matchkey_p.h"
#include "stringindex_p.h"

namespace Velmora
{

class UnitCategoryPrivate;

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
    // What the exact searches read: forty bytes a name, so that the first
    // search touches little fresh memory.
    struct Name {
        QString name;
        int unit; // into m_units
        NameRank rank;
        int nextOfUnit = -1; // the unit's name added before this one
    };
    // A name of the exact searches, in 24 bytes: it views the unit's own
    // texts or the rendered common names.
    struct ExactName {
        const QChar *text;
        quint32 length : 24;
        quint32 rank : 8; // a NameRank
        int unit; // into m_units
        int nextSameName; // -1 at the end
        int nextOfUnit; // the unit's name added before this one, or -1
        QStringView name() const { return QStringView(text, qsizetype(length)); }
    };
    // What the other searches read as well, one per name, made by prepareKeys().
    struct NameKeys {
        QString caseKey;
        QString foldKey;
        quint64 characterMask = 0; // which characters the fold key holds, hashed into 64 bits
        // The next name with the same case or fold key; -1 at the end.
        int nextSameCaseKey = -1;
        int nextSameFoldKey = -1;
    };
    // The distinct keys of one kind, each to the first name with that key
    // (in the order names were added); the rest follow through the next
    // fields. Flat tables: a hash of lists would cost thousands of
    // allocations.
    using KeyTable = StringIndex;
    template<typename Item>
    static void buildTable(KeyTable &table, std::vector<Item> &items, QString Item::*key, int Item::*next);
    // The case and fold keys, their tables and the names by key length,
    // made at the first search that needs them.
    void prepareKeys() const;
    void prepareSortedNames() const;
    mutable std::once_flag m_keysOnce;
    template<typename Item>
    static int firstWithKey(const KeyTable &table, const std::vector<Item> &items, QStringView key,
                            QString Item::*field);
    struct Candidate {
        int unit;
        int name;
        UnitMatch::Kind kind;
        int distance;
        NameRank rank;
    };

    // A negative slack leaves misspellings out; @p misspeltWordsOnly leaves
    // out misspellings of short names. Gives the names that the candidates'
    // name indices refer to.
    // True when the candidates' name indices are into m_exactNames.
    bool collect(QStringView text, CategoryId category, bool stopAtFirstLevel, int slack, std::vector<Candidate> &found,
                 bool misspeltWordsOnly = false) const;
    QString nameOf(const Candidate &candidate, bool exact) const;
    void sortCandidates(std::vector<Candidate> &found, bool exact) const;
    UnitMatch toMatch(const Candidate &candidate, bool exact) const;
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

    // The keys that differ from their names, in blocks that never move, so
    // that a key costs no allocation of its own.
    class KeyStore
    {
    public:
        QString store(QStringView key);

    private:
        static constexpr qsizetype blockSize = 8192;
        std::vector<std::unique_ptr<char16_t[]>> m_blocks;
        qsizetype m_used = 0;
    };

    Converter m_converter; // keeps the registry alive as long as the index
    mutable KeyStore m_keys;
    std::vector<IndexedUnit> m_units;
    // Per category, where its names start in m_exactNames and where the
    // names after its own name table start; one more at the end.
    std::vector<std::pair<int, int>> m_exactSections;
    // The rendered lists of common names per row, which names view, and
    // whether each is translated.
    std::vector<QString> m_commonTexts;
    std::vector<quint8> m_commonTranslated;

    // The exact searches read the same names as the others, each category's
    // own in the order its units list them rather than in sorted order: for
    // an exact hit, a name is one unit's in its category, so the order is
    // never seen, and the first search sorts nothing.
    std::vector<ExactName> m_exactNames;
    KeyTable m_byExactName;
    std::size_t m_exactKeys = 0;

    // The index for every other search, made by prepareKeys(): each
    // category's own names in sorted order, which decides among equally
    // good names of one unit.
    mutable std::vector<Name> m_names;
    // Beside m_names.
    mutable std::vector<NameKeys> m_keysOf;
    // Where each exact name is in m_names: the exact names' table and
    // lists serve the full index too.
    mutable std::vector<int> m_sortedPlace;
    mutable KeyTable m_byCaseKey;
    mutable KeyTable m_byFoldKey;
    // One name per unit and fold key, by fold key length, for misspellings.
    mutable std::vector<std::vector<int>> m_byLength;
    // One name per unit and fold key, ordered by fold key for completion
    // by prepareCompletion().
    void prepareCompletion() const;
    mutable std::once_flag m_completionOnce;
    mutable std::vector<int> m_byFoldOrder;
    // The first four code units of each of those fold keys, packed so that
    // integer order is their order: the prefix search compares integers.
    mutable std::vector<quint64> m_foldOrderCodes;
};

} // namespace Velmora
