// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/converter.h>

#include "unitindex_p.h"
#include "utf16text_p.h"
#include "utf16words_p.h"

#include "categorybuilder_p.h"
#include "commonnames_p.h"
#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <QSet>

#include <algorithm>
#include <mutex>
#include <iterator>
#include <optional>

namespace Velmora
{

namespace
{

// The code units that Utf16Words::prefixOf() packs.
constexpr qsizetype packedLength = 4;

quint64 characterMask(QStringView key)
{
    quint64 mask = 0;
    for (const QChar c : key)
        mask |= quint64(1) << (c.unicode() % 64);
    return mask;
}

// Inline: without a -mpopcnt build, the library call costs more than the rest of the filter.
int popcount(quint64 bits)
{
    bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((bits * 0x0101010101010101ULL) >> 56);
}

constexpr qsizetype shortestMisspeltName = 5;

// Words that tell one unit from another of the same name ("UK gallon",
// "troy ounce"): a misspelling may neither add, drop nor change one.
constexpr QLatin1StringView qualifiers[] = {
    QLatin1StringView("uk"),     QLatin1StringView("us"),      QLatin1StringView("imperial"),
    QLatin1StringView("imp"),    QLatin1StringView("metric"),  QLatin1StringView("statute"),
    QLatin1StringView("troy"),   QLatin1StringView("nautical"), QLatin1StringView("survey"),
    QLatin1StringView("avoirdupois"),
};

} // namespace

bool isQualifierWord(QStringView word)
{
    const QString key = matchKey(word, true);
    return std::any_of(std::begin(qualifiers), std::end(qualifiers),
                       [&key](QLatin1StringView q) { return key == q; });
}

namespace
{

// What a misspelling must leave as it is: the digits and signs (a dropped
// "3" or "²" is another unit), the qualifier words and the number of words.
struct FixedParts {
    QString signs;
    quint32 qualifiers = 0;
    int words = 0;
    bool operator==(const FixedParts &other) const
    {
        return signs == other.signs && qualifiers == other.qualifiers && words == other.words;
    }
};

FixedParts fixedParts(QStringView text)
{
    FixedParts parts;
    const QString key = matchKey(text, true);
    for (const QChar c : key) {
        if (!c.isLetter())
            parts.signs.append(c);
    }
    qsizetype start = 0;
    const auto isBreak = [](QChar c) { return c.isSpace() || c == u'(' || c == u')' || c == u'-'; };
    while (start < text.size()) {
        while (start < text.size() && isBreak(text[start]))
            ++start;
        qsizetype end = start;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        if (end > start) {
            ++parts.words;
            const QString word = matchKey(text.mid(start, end - start), true);
            for (std::size_t q = 0; q < std::size(qualifiers); ++q) {
                if (word == qualifiers[q])
                    parts.qualifiers |= quint32(1) << q;
            }
        }
        start = end;
    }
    return parts;
}

// Letters whose case means nothing in any symbol of the tables ("w" is
// the week, "W" the watt: not free).
bool isCaseFree(QChar c)
{
    const char16_t l = c.toLower().unicode();
    return l == u'l' || l == u'v' || l == u'j';
}

// Whether a text that matched @p name only once case is ignored means that
// name. Symbols are short and their case tells units apart (mm and Mm, mb
// and Mb, pa and Pa): a short text must not turn a lower-case letter into
// the capital of the name, nor the other way round unless the whole text
// is in capitals ("KM", "MPH").
bool caseFoldMeansName(QStringView text, QStringView name)
{
    const QString typed = matchKey(text, false);
    const QString named = matchKey(name, false);
    if (matchKey(text, true).size() > 3)
        return true;
    if (typed.size() != named.size())
        return false;
    bool allCapitals = true;
    for (const QChar c : typed)
        allCapitals = allCapitals && !c.isLower();
    // A code of capitals typed in lower case ("usd", "chf"): no prefix
    // letter hides in a name that is all capitals.
    const auto allLetters = [](QStringView t, bool upper) {
        return std::all_of(t.cbegin(), t.cend(), [upper](QChar c) {
            return c.isLetter() && (upper ? c.isUpper() : c.isLower());
        });
    };
    if (typed.size() == 3 && allLetters(typed, false) && allLetters(named, true))
        return true;
    // A word of three letters with its first letter capitalised ("Day",
    // "Mph"), as keyboards do at the start of a line.
    if (typed.size() == 3 && typed[0].isUpper() && named[0] == typed[0].toLower()
        && typed.mid(1) == QStringView(named).mid(1))
        return true;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i] == named[i] || isCaseFree(typed[i]))
            continue;
        // One capital letter is no text in capitals: "A" is the ampere.
        if (typed[i].isLower() || !allCapitals || typed.size() < 2)
            return false;
    }
    return true;
}

// The names of a table's list; empty when the list is not translated.
QSet<QString> keptEnglishNames(const char *source, const QString &rendered)
{
    QSet<QString> names;
    if (!source)
        return names;
    const QString english = QString::fromUtf8(source);
    if (english == rendered)
        return names;
    for (const QString &name : english.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names.insert(name);
    return names;
}

} // namespace

const UnitIndex &UnitIndex::instance()
{
    // Never destroyed: a parse from a static destructor, after this
    // function's statics would have gone, must still find the index.
    static const UnitIndex *const index = new UnitIndex;
    return *index;
}

UnitIndex::UnitIndex()
{
    // The names of each unit so far, linked through Name::nextOfUnit, to
    // drop repeats (symbols are often synonyms too).
    std::vector<int> lastNameOfUnit;
    const auto addName = [&](const QString &name, int unit, NameRank rank) {
        if (name.isEmpty() || name.size() > maximumMatchLength)
            return;
        for (int other = lastNameOfUnit[std::size_t(unit)]; other >= 0;
             other = m_names[std::size_t(other)].nextOfUnit) {
            if (m_names[std::size_t(other)].name == name)
                return;
        }
        const int index = int(m_names.size());
        m_names.push_back({name, QString(), QString(), unit, rank, 0});
        m_names.back().nextOfUnit = lastNameOfUnit[std::size_t(unit)];
        lastNameOfUnit[std::size_t(unit)] = index;
    };

    const QList<UnitCategory> categories = m_converter.categories();
    std::size_t nameCount = 0;
    for (const UnitCategory &category : categories)
        nameCount += std::size_t(UnitCategoryPrivate::get(category)->m_unitsByName.size() + 2 * category.units().size());
    m_names.reserve(nameCount + 4 * commonNameCount);

    constexpr int uncommonRank = 1 << 20;
    // The English names a translated list keeps, per unit, made when first asked.
    QHash<const UnitPrivate *, QSet<QString>> keptOfUnit;
    std::vector<std::pair<const UnitPrivate *, int>> byPointer;
    for (const UnitCategory &category : categories) {
        const QList<Unit> common = category.mostCommonUnits();
        const QList<Unit> units = category.units();
        const int firstOfCategory = int(m_units.size());
        // The category's first unit of an identifier: the one Converter finds.
        const auto indexOf = [&](UnitId id) {
            for (int i = firstOfCategory; i < int(m_units.size()); ++i) {
                if (UnitPrivate::get(m_units[std::size_t(i)].unit)->m_id == id)
                    return i;
            }
            return -1;
        };
        byPointer.clear();
        for (const Unit &unit : units) {
            if (!unit.isValid() || indexOf(unit.id()) >= 0)
                continue;
            const int index = int(m_units.size());
            m_units.push_back({unit, category.id(), (common.contains(unit) ? 0 : uncommonRank) + index});
            lastNameOfUnit.push_back(-1);
            byPointer.emplace_back(UnitPrivate::get(unit), index);
        }
        std::sort(byPointer.begin(), byPointer.end());
        // Synonyms first, so that an exact hit reports the name people use.
        // In a translated catalogue the language's own names rank above the
        // English ones it keeps beside them ("mil" in Polish is the mile).
        // The category's own name table, in the order allUnits() gives: each
        // distinct name once, with the unit category.unit() finds for it.
        // The names view the units' lists, which live as long as the index.
        for (const UnitsByName::Entry &entry : UnitCategoryPrivate::get(category)->m_unitsByName) {
            const auto found = std::lower_bound(byPointer.cbegin(), byPointer.cend(),
                                                std::pair<const UnitPrivate *, int>(entry.unit, -1));
            if (found == byPointer.cend() || found->first != entry.unit)
                continue;
            const int index = found->second;
            const QString name = QString::fromRawData(entry.name.data(), entry.name.size());
            NameRank rank = OwnSynonym;
            if (!entry.unit->m_staticSynonyms) {
                auto kept = keptOfUnit.find(entry.unit);
                if (kept == keptOfUnit.end())
                    kept = keptOfUnit.insert(entry.unit,
                                             keptEnglishNames(entry.unit->m_sourceSynonyms, entry.unit->m_synonyms));
                if (kept->contains(name))
                    rank = KeptSynonym;
            }
            addName(name, index, rank);
        }
        for (const Unit &unit : units) {
            const int index = unit.isValid() ? indexOf(unit.id()) : -1;
            if (index >= 0) {
                addName(unit.symbol(), index, SymbolOrDescription);
                addName(unit.description(), index, SymbolOrDescription);
            }
        }
        for (std::size_t row = 0; row < commonNameCount; ++row) {
            const int index = indexOf(commonNames[row].unit);
            if (index < 0)
                continue;
            const QString names = renderMessage(translationDomain, commonNamesContext, commonNames[row].names);
            const QSet<QString> english = keptEnglishNames(commonNames[row].names, names);
            for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                addName(name, index, english.contains(name) ? KeptCommonName : OwnCommonName);
        }
    }
    buildTable(m_byName, &Name::name, &Name::nextSameName);
}

void UnitIndex::prepareKeys() const
{
    // The keys are made at the first search that is not exact: a parse of
    // exactly named units never needs them.
    std::call_once(m_keysOnce, [this] {
        KeyBuffer buffer;
        for (std::size_t index = 0; index < m_names.size(); ++index) {
            Name &entry = m_names[index];
            const QString &name = entry.name;
            // Keys equal to the name share its string: most names are their
            // own case key, and most symbols their own fold key as well.
            bool hasCapitals = false;
            if (isOwnKey(name, hasCapitals)) {
                entry.caseKey = name;
                entry.foldKey = hasCapitals ? m_keys.store(matchKey(name, true, buffer)) : name;
            } else {
                const QStringView typedKey = matchKey(name, false, buffer);
                entry.caseKey = typedKey == name ? name : m_keys.store(typedKey);
                const QStringView folded = matchKey(name, true, buffer);
                entry.foldKey = folded == entry.caseKey ? entry.caseKey : m_keys.store(folded);
            }
            entry.characterMask = characterMask(entry.foldKey);
            if (entry.foldKey.isEmpty())
                continue;
            // One name per unit and fold key for misspellings and completion.
            bool foldKeySeen = false;
            for (int other = entry.nextOfUnit; other >= 0 && !foldKeySeen; other = m_names[std::size_t(other)].nextOfUnit)
                foldKeySeen = m_names[std::size_t(other)].foldKey == entry.foldKey;
            if (foldKeySeen)
                continue;
            const auto length = std::size_t(entry.foldKey.size());
            if (m_byLength.size() <= length)
                m_byLength.resize(length + 1);
            m_byLength[length].push_back(int(index));
            m_byFoldOrder.push_back(int(index));
        }
        buildTable(m_byCaseKey, &Name::caseKey, &Name::nextSameCaseKey);
        buildTable(m_byFoldKey, &Name::foldKey, &Name::nextSameFoldKey);
    });
}

QString UnitIndex::KeyStore::store(QStringView key)
{
    if (key.isEmpty())
        return QString();
    if (m_blocks.empty() || m_used + key.size() > blockSize) {
        m_blocks.emplace_back(new char16_t[std::size_t(blockSize)]);
        m_used = 0;
    }
    char16_t *at = m_blocks.back().get() + m_used;
    std::copy(key.utf16(), key.utf16() + key.size(), at);
    m_used += key.size();
    return QString::fromRawData(reinterpret_cast<const QChar *>(at), key.size());
}

void UnitIndex::prepareCompletion() const
{
    // Sorted at the first completion, not at the first parse. Packed first
    // code units order most keys; only equal ones compare the whole key.
    prepareKeys();
    std::call_once(m_completionOnce, [this] {
        std::vector<std::pair<quint64, int>> order;
        order.reserve(m_byFoldOrder.size());
        for (const int index : m_byFoldOrder)
            order.emplace_back(Utf16Words::prefixOf(m_names[std::size_t(index)].foldKey), index);
        std::sort(order.begin(), order.end(), [this](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first < b.first;
            const int byKey = m_names[std::size_t(a.second)].foldKey.compare(m_names[std::size_t(b.second)].foldKey);
            return byKey != 0 ? byKey < 0 : a.second < b.second;
        });
        m_foldOrderCodes.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            m_byFoldOrder[i] = order[i].second;
            m_foldOrderCodes.push_back(order[i].first);
        }
    });
}

void UnitIndex::buildTable(KeyTable &table, QString Name::*key, int Name::*next) const
{
    table.reserve(m_names.size());
    const auto keyAt = [this, key](int name) { return QStringView(m_names[std::size_t(name)].*key); };
    std::vector<int> tails(table.slotCount(), -1);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const QString &k = m_names[i].*key;
        if (k.isEmpty())
            continue;
        const std::size_t slot = table.slotOf(k, keyAt);
        int &head = table.positionAt(slot);
        if (head == StringIndex::empty)
            head = int(i);
        else
            m_names[std::size_t(tails[slot])].*next = int(i);
        tails[slot] = int(i);
    }
}

int UnitIndex::firstWithKey(const KeyTable &table, QStringView key, QString Name::*field) const
{
    if (key.isEmpty())
        return -1;
    return table.find(key, [this, field](int name) { return QStringView(m_names[std::size_t(name)].*field); });
}

void UnitIndex::collect(QStringView text, CategoryId category, bool stopAtFirstLevel, int slack,
                        std::vector<Candidate> &found, bool misspeltWordsOnly) const
{
    const QString query = text.toString().simplified();
    if (query.isEmpty() || query.size() > maximumMatchLength || !isCleanText(query))
        return;
    std::optional<FixedParts> queryParts;

    const auto add = [&](int name, UnitMatch::Kind kind, int distance) {
        const int unit = m_names[name].unit;
        if (category != InvalidCategory && m_units[unit].category != category)
            return;
        const NameRank rank = m_names[name].rank;
        for (Candidate &c : found) {
            if (c.unit == unit) {
                if (kind < c.kind || (kind == c.kind && (distance < c.distance
                                                         || (distance == c.distance && rank < c.rank))))
                    c = {unit, name, kind, distance, rank};
                return;
            }
        }
        found.push_back({unit, name, kind, distance, rank});
    };
    const auto addAll = [&](const KeyTable &table, QStringView key, QString Name::*field, int Name::*next,
                            UnitMatch::Kind kind) {
        for (int name = firstWithKey(table, key, field); name >= 0; name = m_names[std::size_t(name)].*next)
            add(name, kind, 0);
    };

    addAll(m_byName, query, &Name::name, &Name::nextSameName, UnitMatch::ExactMatch);
    if (stopAtFirstLevel && !found.empty())
        return;
    prepareKeys();
    // Two buffers: both keys are in use at once, and neither allocates.
    KeyBuffer caseBuffer;
    KeyBuffer foldBuffer;
    const QStringView caseKey = matchKey(query, false, caseBuffer);
    if (caseKey.isEmpty())
        return;
    addAll(m_byCaseKey, caseKey, &Name::caseKey, &Name::nextSameCaseKey, UnitMatch::NormalizedMatch);
    if (stopAtFirstLevel && !found.empty())
        return;
    const QStringView foldKey = matchKey(query, true, foldBuffer);
    addAll(m_byFoldKey, foldKey, &Name::foldKey, &Name::nextSameFoldKey, UnitMatch::CaseInsensitiveMatch);
    if (stopAtFirstLevel && !found.empty())
        return;

    const qsizetype length = foldKey.size();
    if (slack < 0)
        return;
    // A reading or a suggestion takes at most two edits: further off, the
    // name is as likely another one, and the search costs more than the
    // rest of a parse. Matching keeps the full distance.
    const int bound = std::min(allowedDistance(length) + slack, slack == 0 && !misspeltWordsOnly ? 3 : 2);
    if (bound == 0)
        return;
    const quint64 mask = characterMask(foldKey);
    const qsizetype shortest = std::max<qsizetype>(1, length - bound);
    const qsizetype longest = std::min<qsizetype>(qsizetype(m_byLength.size()) - 1, length + bound);
    for (qsizetype l = shortest; l <= longest; ++l) {
        const int allowed = std::min(bound, allowedDistance(l) + slack);
        if (allowed == 0)
            continue;
        // A reading lands on a misspelt word, never on a misspelt symbol
        // or abbreviation: "kmph" is no misspelt "kmpl".
        if (misspeltWordsOnly && l < shortestMisspeltName)
            continue;
        for (const int index : m_byLength[std::size_t(l)]) {
            const Name &name = m_names[std::size_t(index)];
            // Each edit brings in or takes away at most one distinct character.
            if (popcount(mask & ~name.characterMask) > allowed || popcount(name.characterMask & ~mask) > allowed)
                continue;
            const int distance = boundedDistance(foldKey, name.foldKey, allowed);
            if (distance > allowed)
                continue;
            if (!queryParts)
                queryParts = fixedParts(query);
            if (fixedParts(name.name) == *queryParts)
                add(index, UnitMatch::MisspeltMatch, distance);
        }
    }
}

void UnitIndex::sortCandidates(std::vector<Candidate> &found) const
{
    // "km/-2" and "km^2" are ways to write "km²", not names to offer first.
    const auto isSpellingVariant = [this](const Candidate &c) {
        const QString &name = m_names[std::size_t(c.name)].name;
        return name.contains(QLatin1StringView("/-")) || name.contains(QLatin1Char('^'));
    };
    std::sort(found.begin(), found.end(), [&](const Candidate &a, const Candidate &b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.distance != b.distance)
            return a.distance < b.distance;
        // Inexact candidates: names and symbols before spelling variants.
        if (a.kind != UnitMatch::ExactMatch) {
            const bool variantA = isSpellingVariant(a);
            if (variantA != isSpellingVariant(b))
                return !variantA;
        }
        // A unit's own name before another unit's symbol or description,
        // a language's own names before the English ones it keeps.
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.unit < b.unit;
    });
}

UnitMatch UnitIndex::toMatch(const Candidate &candidate) const
{
    return UnitMatch(m_units[std::size_t(candidate.unit)].unit, m_names[std::size_t(candidate.name)].name,
                     candidate.kind, candidate.distance);
}

QList<UnitMatch> UnitIndex::match(QStringView text, CategoryId category, int maximum) const
{
    QList<UnitMatch> matches;
    if (maximum <= 0)
        return matches;
    std::vector<Candidate> found;
    collect(text, category, false, 0, found);
    sortCandidates(found);
    const std::size_t count = std::min(found.size(), std::size_t(maximum));
    matches.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        matches.append(toMatch(found[i]));
    return matches;
}

UnitResolution UnitIndex::resolve(QStringView text, CategoryId category, bool allowMisspelt) const
{
    constexpr std::size_t maximumCandidates = 10;
    UnitResolution resolution;
    std::vector<Candidate> found;
    collect(text, category, true, allowMisspelt ? 0 : -1, found, true);
    sortCandidates(found);
    for (std::size_t i = 0; i < std::min(found.size(), maximumCandidates); ++i)
        resolution.candidates.append(toMatch(found[i]));
    if (found.empty())
        return resolution;
    const Candidate &best = found.front();
    // Within one category a name is one unit's; across categories the first
    // category wins, as for Converter::unit().
    if (best.kind == UnitMatch::ExactMatch) {
        resolution.unit = m_units[std::size_t(best.unit)].unit;
        return resolution;
    }
    const bool tied = found.size() > 1 && found[1].kind == best.kind && found[1].distance == best.distance;
    const bool caseMeansIt = best.kind != UnitMatch::CaseInsensitiveMatch
        || caseFoldMeansName(text.trimmed(), m_names[std::size_t(best.name)].name);
    resolution.forgiving = best.kind == UnitMatch::MisspeltMatch;
    if (tied || !caseMeansIt)
        resolution.ambiguous = true;
    else
        resolution.unit = m_units[std::size_t(best.unit)].unit;
    return resolution;
}

QList<UnitMatch> UnitIndex::suggest(QStringView text, CategoryId category, int maximum) const
{
    std::vector<Candidate> found;
    collect(text, category, false, 1, found);
    sortCandidates(found);
    QList<UnitMatch> matches;
    for (std::size_t i = 0; i < std::min(found.size(), std::size_t(std::max(maximum, 0))); ++i)
        matches.append(toMatch(found[i]));
    return matches.isEmpty() ? complete(text, category, maximum) : matches;
}

Unit UnitIndex::firstExactUnit(QStringView name) const
{
    // The best ranked name, in category order among equals: synonyms before
    // symbols, which is what Converter::unit() finds.
    int best = -1;
    for (int index = firstWithKey(m_byName, name, &Name::name); index >= 0;
         index = m_names[std::size_t(index)].nextSameName) {
        if (best < 0 || m_names[std::size_t(index)].rank < m_names[std::size_t(best)].rank)
            best = index;
    }
    return best >= 0 ? m_units[std::size_t(m_names[std::size_t(best)].unit)].unit : Unit();
}

QList<Unit> UnitIndex::exactUnits(QStringView text) const
{
    QList<Unit> units;
    const int first = firstWithKey(m_byName, text, &Name::name);
    // One unit per category: rank by rank, in ascending category identifier
    // among names of one rank.
    for (int rank = OwnSynonym; rank <= KeptCommonName; ++rank) {
        for (int name = first; name >= 0; name = m_names[std::size_t(name)].nextSameName) {
            const Name &entry = m_names[std::size_t(name)];
            if (entry.rank != rank)
                continue;
            const Unit &unit = m_units[std::size_t(entry.unit)].unit;
            bool known = false;
            for (const Unit &u : std::as_const(units))
                known = known || u.categoryId() == unit.categoryId();
            if (!known)
                units.append(unit);
        }
    }
    return units;
}

QList<UnitMatch> UnitIndex::complete(QStringView prefix, CategoryId category, int maximum) const
{
    QList<UnitMatch> matches;
    if (maximum <= 0 || prefix.size() > maximumMatchLength || !isCleanText(prefix))
        return matches;
    const QString key = matchKey(prefix.trimmed(), true);
    if (key.isEmpty())
        return matches;
    // Keys that start with the first four code units of the prefix lie between
    // its packed code and that code with the rest of the units at their largest.
    const qsizetype packed = std::min(key.size(), packedLength);
    const quint64 low = Utf16Words::prefixOf(key);
    const quint64 high = packed == packedLength ? low : low | ((quint64(1) << (16 * (packedLength - packed))) - 1);
    prepareCompletion();
    const auto first = std::lower_bound(m_foldOrderCodes.begin(), m_foldOrderCodes.end(), low);
    const auto last = std::upper_bound(first, m_foldOrderCodes.end(), high);

    // The best name of each unit: as typed before evened out, then shortest.
    struct Hit {
        int rank;
        int literal; // 0 when the name starts with the prefix as typed
        qsizetype length;
        int name;
    };
    const auto better = [](const Hit &a, const Hit &b) {
        if (a.literal != b.literal)
            return a.literal < b.literal;
        if (a.length != b.length)
            return a.length < b.length;
        return a.name < b.name;
    };
    std::vector<Hit> hits;
    hits.reserve(std::size_t(last - first));
    for (auto it = first; it != last; ++it) {
        const int index = m_byFoldOrder[std::size_t(it - m_foldOrderCodes.begin())];
        const Name &name = m_names[std::size_t(index)];
        if (key.size() > packedLength && !name.foldKey.startsWith(key))
            continue;
        const IndexedUnit &unit = m_units[std::size_t(name.unit)];
        if (category != InvalidCategory && unit.category != category)
            continue;
        hits.push_back({unit.completionRank, name.name.startsWith(prefix) ? 0 : 1, name.name.size(), index});
    }
    // One hit per unit: its rank is its own, so equal ranks are one unit.
    std::sort(hits.begin(), hits.end(), [&better](const Hit &a, const Hit &b) {
        return a.rank != b.rank ? a.rank < b.rank : better(a, b);
    });
    hits.erase(std::unique(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.rank == b.rank; }),
               hits.end());
    const std::size_t count = std::min(hits.size(), std::size_t(maximum));
    matches.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i) {
        const Name &name = m_names[std::size_t(hits[i].name)];
        matches.append(UnitMatch(m_units[std::size_t(name.unit)].unit, name.name, UnitMatch::PrefixMatch));
    }
    return matches;
}

QList<UnitMatch> Converter::matchUnits(QAnyStringView text, CategoryId category, int maximum) const
{
    return UnitIndex::instance().match(Utf16Text(text), category, maximum);
}

QList<UnitMatch> Converter::completeUnits(QAnyStringView prefix, CategoryId category, int maximum) const
{
    return UnitIndex::instance().complete(Utf16Text(prefix), category, maximum);
}

} // namespace Velmora
