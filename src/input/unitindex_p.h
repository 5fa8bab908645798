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
    struct Name {
        QString name;
        QString caseKey;
        QString foldKey;
        int unit;              // into m_units
        NameRank rank;
        quint64 characterMask; // which characters the fold key holds, hashed into 64 bits
        // The next name with the same text, case key or fold key; -1 at the end.
        int nextSameName = -1;
        int nextSameCaseKey = -1;
        int nextSameFoldKey = -1;
        int nextOfUnit = -1; // the unit's name added before this one
    };
    // The distinct keys of one kind, each to the first name with that key
    // (in the order names were added); the rest follow through Name's next
    // fields. Flat tables: a hash of lists would cost thousands of
    // allocations.
    using KeyTable = StringIndex;
    void buildTable(KeyTable &table, QString Name::*key, int Name::*next) const;
    // The case and fold keys, their tables and the names by key length,
    // made at the first search that needs them.
    void prepareKeys() const;
    mutable std::once_flag m_keysOnce;
    int firstWithKey(const KeyTable &table, QStringView key, QString Name::*field) const;
    struct Candidate {
        int unit;
        int name;
        UnitMatch::Kind kind;
        int distance;
        NameRank rank;
    };

    // A negative slack leaves misspellings out; @p misspeltWordsOnly leaves
    // out misspellings of short names.
    void collect(QStringView text, CategoryId category, bool stopAtFirstLevel, int slack,
                 std::vector<Candidate> &found, bool misspeltWordsOnly = false) const;
    void sortCandidates(std::vector<Candidate> &found) const;
    UnitMatch toMatch(const Candidate &candidate) const;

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
    // The keys of the names are filled in by prepareKeys().
    mutable std::vector<Name> m_names;
    KeyTable m_byName;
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
