// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/converter.h>

#include "unitindex_p.h"
#include "utf16text_p.h"
#include "utf16words_p.h"

#include "cataloguescope_p.h"
#include "categorybuilder_p.h"
#include "commonnames_p.h"
#include "gettextbinding_p.h"
#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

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
    const char16_t *const units = key.utf16();
    for (qsizetype i = 0; i < key.size(); ++i)
        mask |= quint64(1) << (units[i] % 64);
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

// Whether the UTF-8 @p source reads as @p text; texts of ASCII are
// compared in place, others decoded.
bool sameText(const char *source, qsizetype length, QStringView text)
{
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = uchar(source[i]) < 0x80;
    if (!ascii)
        return QString::fromUtf8(source, length) == text;
    if (length != text.size())
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        if (char16_t(source[i]) != text[i].unicode())
            return false;
    }
    return true;
}

// Whether the table's list @p source, which renders as @p rendered, is
// translated and keeps the English @p name among its names.
bool keepsEnglishName(const char *source, QStringView rendered, QStringView name)
{
    if (!source)
        return false;
    const qsizetype length = qsizetype(qstrlen(source));
    if (sameText(source, length, rendered))
        return false;
    for (qsizetype start = 0; start <= length;) {
        qsizetype end = start;
        while (end < length && source[end] != ';')
            ++end;
        if (end > start && sameText(source + start, end - start, name))
            return true;
        start = end + 1;
    }
    return false;
}

bool sameName(QStringView a, QStringView b)
{
    // Inline: most names differ in length, and equal ones are short.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// A key that the tables compare in place: keys are short.
struct InlineKey {
    QStringView key;
    friend bool operator!=(InlineKey a, QStringView b) { return !sameName(a.key, b); }
};

// A unit identifier and a place in a list, in one integer that orders by
// identifier first.
quint64 idAndPosition(UnitId id, qsizetype position)
{
    return (quint64(quint32(qint32(id)) ^ 0x80000000u) << 32) | quint64(position);
}

} // namespace

const UnitIndex &UnitIndex::instance()
{
    // Never destroyed: a parse from a static destructor, after this
    // function's statics would have gone, must still find the index.
    static const UnitIndex *const index = new UnitIndex;
    return *index;
}

qsizetype UnitIndex::Places::firstPlaceOf(UnitId id) const
{
    const quint64 key = idAndPosition(id, 0);
    const auto found = std::lower_bound(byId.cbegin(), byId.cend(), key);
    return found != byId.cend() && (*found >> 32) == (key >> 32) ? qsizetype(quint32(*found)) : -1;
}

int UnitIndex::Places::ownerOf(const QList<Unit> &units, qsizetype place) const
{
    // A unit listed twice is indexed at its first place; another unit of
    // the same identifier is not indexed.
    const int first = firstOfId[std::size_t(place)];
    if (first < 0 || UnitPrivate::get(units[first]) != UnitPrivate::get(units[place]))
        return -1;
    return indexAt[std::size_t(first)];
}

void UnitIndex::findPlaces(const QList<Unit> &units, int firstIndex, Places &places)
{
    const auto count = std::size_t(units.size());
    places.byId.clear();
    for (qsizetype p = 0; p < units.size(); ++p) {
        if (units[p].isValid())
            places.byId.push_back(idAndPosition(UnitPrivate::get(units[p])->m_id, p));
    }
    if (!std::is_sorted(places.byId.begin(), places.byId.end()))
        std::sort(places.byId.begin(), places.byId.end());
    places.firstOfId.assign(count, -1);
    const std::vector<quint64> &byId = places.byId;
    for (std::size_t i = 0; i < byId.size(); ++i) {
        const auto place = std::size_t(quint32(byId[i]));
        const bool sameIdAsBefore = i > 0 && (byId[i] >> 32) == (byId[i - 1] >> 32);
        places.firstOfId[place] = sameIdAsBefore ? places.firstOfId[std::size_t(quint32(byId[i - 1]))] : int(place);
    }
    places.indexAt.assign(count, -1);
    int index = firstIndex;
    for (std::size_t p = 0; p < count; ++p) {
        if (places.firstOfId[p] == int(p))
            places.indexAt[p] = index++;
    }
}

template<typename AddName>
void UnitIndex::addOtherNames(const UnitCategoryPrivate *category, const Places &places, AddName addName) const
{
    const QList<Unit> &units = category->m_units;
    for (qsizetype p = 0; p < units.size(); ++p) {
        const int first = places.firstOfId[std::size_t(p)];
        if (first < 0)
            continue;
        const int index = places.indexAt[std::size_t(first)];
        const UnitPrivate *const unit = UnitPrivate::get(units[p]);
        addName(unit->m_symbol, index, SymbolOrDescription);
        addName(unit->m_description, index, SymbolOrDescription);
    }
    if (places.byId.empty())
        return;
    const auto idOf = [](quint64 key) { return UnitId(qint32(quint32(key >> 32) ^ 0x80000000u)); };
    const UnitId lowest = idOf(places.byId.front());
    const UnitId highest = idOf(places.byId.back());
    for (std::size_t row = 0; row < commonNameCount; ++row) {
        if (commonNames[row].unit < lowest || commonNames[row].unit > highest)
            continue;
        const qsizetype place = places.firstPlaceOf(commonNames[row].unit);
        if (place < 0)
            continue;
        const int index = places.indexAt[std::size_t(place)];
        const QString &names = m_commonTexts[row];
        const auto *const text = reinterpret_cast<const char16_t *>(names.constData());
        for (qsizetype start = 0; start <= names.size();) {
            const qsizetype end = Utf16Words::nextSeparator(text, start, names.size());
            if (end > start) {
                const QString name = QString::fromRawData(names.constData() + start, end - start);
                const bool kept = m_commonTranslated[row] && keepsEnglishName(commonNames[row].names, names, name);
                addName(name, index, kept ? KeptCommonName : OwnCommonName);
            }
            start = end + 1;
        }
    }
}

UnitIndex::UnitIndex()
{
    const QList<UnitCategory> categories = m_converter.categories();
    std::size_t unitCount = 0;
    std::size_t nameCount = 0;
    for (const UnitCategory &category : categories) {
        const UnitCategoryPrivate *const c = UnitCategoryPrivate::get(category);
        unitCount += std::size_t(c->m_units.size());
        nameCount += c->m_unitsByName.addedNames().size();
    }
    m_units.reserve(unitCount);
    m_exactSections.reserve(std::size_t(categories.size()) + 1);
    m_preparedSections.reserve(std::size_t(categories.size()));
    m_commonTexts.resize(commonNameCount);
    m_commonTranslated.resize(commonNameCount);
    m_exactNames.reserve(nameCount + 2 * unitCount + 4 * commonNameCount);
    m_byExactName.reserve(nameCount + 2 * unitCount + 4 * commonNameCount);

    // The names of each unit so far, linked through ExactName::nextOfUnit,
    // to drop repeats (symbols are often synonyms too).
    std::vector<int> lastNameOfUnit;
    lastNameOfUnit.reserve(unitCount);
    const auto keyAt = [this](int name) { return m_exactNames[std::size_t(name)].name(); };
    // The last name with the text of @p slot, or -1.
    const auto lastAt = [this](std::size_t slot) {
        int last = m_byExactName.positionAt(slot);
        if (last != StringIndex::empty) {
            while (m_exactNames[std::size_t(last)].nextSameName >= 0)
                last = m_exactNames[std::size_t(last)].nextSameName;
        }
        return last;
    };
    const auto append = [&](QStringView name, std::size_t slot, int last, int unit, NameRank rank) {
        const int index = int(m_exactNames.size());
        m_exactNames.push_back(
            {name.data(), quint32(name.size()), quint32(rank), unit, -1, lastNameOfUnit[std::size_t(unit)]});
        lastNameOfUnit[std::size_t(unit)] = index;
        if (last >= 0) {
            m_exactNames[std::size_t(last)].nextSameName = index;
        } else {
            m_byExactName.positionAt(slot) = index;
            ++m_exactKeys;
        }
    };
    const auto addName = [&](QStringView name, int unit, NameRank rank) {
        if (name.isEmpty() || name.size() > maximumMatchLength)
            return;
        for (int other = lastNameOfUnit[std::size_t(unit)]; other >= 0;
             other = m_exactNames[std::size_t(other)].nextOfUnit) {
            if (sameName(m_exactNames[std::size_t(other)].name(), name))
                return;
        }
        if (2 * (m_exactKeys + 1) > m_byExactName.slotCount())
            growExactTable();
        const std::size_t slot = m_byExactName.slotOf(name, keyAt);
        append(name, slot, lastAt(slot), unit, rank);
    };

    // Without a catalogue every list renders as its source: one question
    // instead of a lookup per list.
    const CatalogueScope *const scope = CatalogueScope::current();
    const bool catalogue = scope && qstrcmp(scope->domain(), translationDomain) == 0 ? scope->hasCatalogue()
                                                                                     : hasCatalogue(translationDomain);

    std::vector<bool> rendered(commonNameCount, false);
    constexpr int uncommonRank = 1 << 20;
    Places places;
    std::vector<quint8> isCommon;
    // Names of this category that name no indexed unit: they still hide the
    // same name of an earlier unit.
    std::vector<QStringView> unindexed;
    for (const UnitCategory &category : categories) {
        const UnitCategoryPrivate *const c = UnitCategoryPrivate::get(category);
        const QList<Unit> &units = c->m_units;
        const int firstIndex = int(m_units.size());
        findPlaces(units, firstIndex, places);
        // A unit is common when a unit equal to it is in the common list.
        isCommon.assign(std::size_t(units.size()), 0);
        for (const Unit &unit : c->m_mostCommonUnits) {
            if (!unit.isValid())
                continue;
            const qsizetype place = places.firstPlaceOf(unit.id());
            if (place >= 0 && UnitPrivate::get(units[place])->m_symbol == UnitPrivate::get(unit)->m_symbol)
                isCommon[std::size_t(place)] = 1;
        }
        for (qsizetype p = 0; p < units.size(); ++p) {
            const int index = places.indexAt[std::size_t(p)];
            if (index < 0)
                continue;
            m_units.push_back({units[p], c->m_id, (isCommon[std::size_t(p)] ? 0 : uncommonRank) + index});
            lastNameOfUnit.push_back(-1);
        }
        for (std::size_t row = 0; row < commonNameCount; ++row) {
            if (rendered[row] || places.firstPlaceOf(commonNames[row].unit) < 0)
                continue;
            // Once: names view the text.
            rendered[row] = true;
            const char *const source = commonNames[row].names;
            if (!catalogue) {
                m_commonTexts[row] = QString::fromUtf8(source);
                continue;
            }
            m_commonTexts[row] = renderMessage(translationDomain, commonNamesContext, source);
            m_commonTranslated[row] = !sameText(source, qsizetype(qstrlen(source)), m_commonTexts[row]);
        }

        // Synonyms first, so that an exact hit reports the name people use.
        // Backwards, so that of a name listed twice the later unit's counts,
        // as for category.unit(); each name once per category. The names
        // view the units' lists, which live as long as the index.
        const int firstName = int(m_exactNames.size());
        const UnitsByName &byName = c->m_unitsByName;
        const UnitsByName::AddedNames &added = byName.addedNames();
        const quint32 *const hashes = c->m_nameHashes;
        unindexed.clear();
        // The prepared names left out, so that prepareKeys() can tell which
        // prepared name each indexed one is.
        const std::size_t firstSkipped = m_skippedNames.size();
        const auto skip = [&](std::size_t i) {
            if (hashes)
                m_skippedNames.push_back(quint32(i));
        };
        for (std::size_t i = added.size(); i-- > 0;) {
            const QStringView text = byName.nameOf(added[i]);
            if (text.size() > maximumMatchLength) {
                skip(i);
                continue;
            }
            if (2 * (m_exactKeys + 1) > m_byExactName.slotCount())
                growExactTable();
            const std::size_t slot = hashes ? m_byExactName.slotOf(text, hashes[i], keyAt)
                                            : m_byExactName.slotOf(text, keyAt);
            const int last = lastAt(slot);
            if ((last >= 0 && m_exactNames[std::size_t(last)].unit >= firstIndex)
                || std::any_of(unindexed.cbegin(), unindexed.cend(),
                               [text](QStringView u) { return sameName(u, text); })) {
                skip(i);
                continue;
            }
            const int index = places.ownerOf(units, qsizetype(added[i].unit));
            if (index < 0) {
                unindexed.push_back(text);
                skip(i);
                continue;
            }
            const UnitPrivate *const unit = byName.unitOf(added[i]);
            const bool kept = !unit->m_staticSynonyms
                && keepsEnglishName(unit->m_sourceSynonyms, unit->m_synonyms, text);
            append(text, slot, last, index, kept ? KeptSynonym : OwnSynonym);
        }
        m_exactSections.emplace_back(firstName, int(m_exactNames.size()));
        m_preparedSections.push_back({&byName, hashes, added.size(), firstSkipped, m_skippedNames.size()});
        addOtherNames(c, places, addName);
    }
    m_exactSections.emplace_back(int(m_exactNames.size()), int(m_exactNames.size()));
}

void UnitIndex::growExactTable()
{
    // Rare: only a catalogue with many more common names needs it. The first
    // name of each text heads its list.
    StringIndex bigger;
    bigger.reserve(2 * m_exactKeys + 16);
    const auto keyAt = [this](int name) { return m_exactNames[std::size_t(name)].name(); };
    for (std::size_t i = 0; i < m_exactNames.size(); ++i) {
        int &head = bigger.positionAt(bigger.slotOf(m_exactNames[i].name(), keyAt));
        if (head == StringIndex::empty)
            head = int(i);
    }
    m_byExactName = std::move(bigger);
}

QStringView UnitIndex::foldKeyOf(int name) const
{
    const NameKey &key = m_nameKeys[std::size_t(name)];
    if (key.length == 0)
        return QStringView();
    if (key.offset == NameKey::nameItself)
        return m_exactNames[std::size_t(name)].name();
    return QStringView(m_keyText.data() + key.offset, qsizetype(key.length));
}

bool UnitIndex::orderedBefore(int a, int b) const
{
    // A category's own names are distinct and were listed by text; its
    // other names follow in the order they were added.
    const bool ownA = m_nameKeys[std::size_t(a)].own;
    const bool ownB = m_nameKeys[std::size_t(b)].own;
    if (ownA && ownB) {
        const QStringView x = m_exactNames[std::size_t(a)].name();
        const QStringView y = m_exactNames[std::size_t(b)].name();
        return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(), y.utf16() + y.size());
    }
    if (ownA != ownB)
        return ownA;
    return a < b;
}

void UnitIndex::prepareKeys() const
{
    // The keys are made at the first search that is not exact: a parse of
    // exactly named units never needs them.
    std::call_once(m_keysOnce, [this] {
        const std::size_t count = m_exactNames.size();
        m_nameKeys.assign(count, NameKey{NameKey::nameItself, 0, 0, 0});
        std::size_t textLength = 0;
        for (const ExactName &name : m_exactNames)
            textLength += name.length;
        m_keyText.reserve(textLength);
        findPreparedKeys();
        KeyBuffer caseBuffer;
        KeyBuffer foldBuffer;
        for (std::size_t i = 0; i < count; ++i) {
            // A prepared name that is its own key, or has none, needs no
            // folding.
            if (const quint32 *const prepared = m_preparedKeys[i]) {
                const quint32 word = prepared[0];
                if ((word & PreparedKey::isName) || (word & PreparedKey::lengthMask) == 0) {
                    m_nameKeys[i].length = quint16(word & PreparedKey::lengthMask);
                    continue;
                }
            }
            // Most names are their own fold key, and those keep no copy.
            bool isName = false;
            const QStringView key = nameFoldKey(m_exactNames[i].name(), caseBuffer, foldBuffer, isName);
            NameKey &entry = m_nameKeys[i];
            entry.length = quint16(key.size());
            if (key.isEmpty() || isName)
                continue;
            entry.offset = quint32(m_keyText.size());
            m_keyText.insert(m_keyText.end(), key.utf16(), key.utf16() + key.size());
        }
        for (std::size_t k = 0; k + 1 < m_exactSections.size(); ++k) {
            for (int i = m_exactSections[k].first; i < m_exactSections[k].second; ++i)
                m_nameKeys[std::size_t(i)].own = 1;
        }
        // One name per unit and fold key for misspellings and completion:
        // the first in the order that breaks ties.
        std::vector<int> lastOfUnit(m_units.size(), -1);
        for (std::size_t i = 0; i < count; ++i)
            lastOfUnit[std::size_t(m_exactNames[i].unit)] = int(i);
        // A unit's names with their keys' lengths and first code units, so
        // that only names that may share a key are compared.
        struct Named {
            quint64 code;
            int name;
        };
        std::vector<Named> ofUnit;
        for (const int last : lastOfUnit) {
            ofUnit.clear();
            for (int a = last; a >= 0; a = m_exactNames[std::size_t(a)].nextOfUnit) {
                const QStringView key = foldKeyOf(a);
                if (!key.isEmpty())
                    ofUnit.push_back({prefixOf(a, key) ^ quint64(key.size()), a});
            }
            for (const Named &a : ofUnit) {
                bool first = true;
                for (const Named &b : ofUnit) {
                    if (b.code == a.code && b.name != a.name && foldKeyOf(b.name) == foldKeyOf(a.name)
                        && orderedBefore(b.name, a.name)) {
                        first = false;
                        break;
                    }
                }
                m_nameKeys[std::size_t(a.name)].offered = first;
            }
        }
    });
}

quint64 UnitIndex::prefixOf(int name, QStringView key) const
{
    if (const quint32 *const prepared = m_preparedKeys[std::size_t(name)])
        return quint64(prepared[4]) | quint64(prepared[5]) << 32;
    return Utf16Words::prefixOf(key);
}

void UnitIndex::findPreparedKeys() const
{
    m_preparedKeys.assign(m_exactNames.size(), nullptr);
    for (std::size_t k = 0; k < m_preparedSections.size(); ++k) {
        const PreparedSection &section = m_preparedSections[k];
        if (!section.hashes)
            continue;
        // The own names are the prepared ones from the last back, but for
        // those left out.
        std::size_t skipped = section.firstSkipped;
        std::size_t a = section.count;
        for (int i = m_exactSections[k].first; i < m_exactSections[k].second; ++i) {
            --a;
            while (skipped < section.skippedEnd && m_skippedNames[skipped] == a) {
                ++skipped;
                --a;
            }
            Q_ASSERT(section.names->nameOf(section.names->addedNames()[a]).data() == m_exactNames[std::size_t(i)].text);
            const quint32 *const key = preparedKeyOf(section.hashes, section.count, a);
            if (key[0] & PreparedKey::folded)
                m_preparedKeys[std::size_t(i)] = key;
        }
    }
}

void UnitIndex::prepareMatching() const
{
    prepareKeys();
    std::call_once(m_matchingOnce, [this] {
        const std::size_t count = m_nameKeys.size();
        std::size_t offered = 0;
        std::size_t longest = 0;
        for (const NameKey &key : m_nameKeys) {
            if (key.offered) {
                ++offered;
                longest = std::max<std::size_t>(longest, key.length);
            }
        }
        std::size_t keyed = 0;
        for (const NameKey &key : m_nameKeys)
            keyed += key.length > 0 && key.offset != NameKey::nameItself;
        m_byFoldKey.reserve(keyed);
        m_nextSameFoldKey.assign(count, -1);
        const auto keyAt = [this](int name) { return InlineKey{foldKeyOf(name)}; };
        // Backwards, each name before the first of its key so far: the lists
        // come out in the order of the names, without a tail per key.
        for (std::size_t i = count; i-- > 0;) {
            if (m_nameKeys[i].length == 0 || m_nameKeys[i].offset == NameKey::nameItself)
                continue;
            // The compiler hashed the keys of the prepared names.
            const QStringView key = foldKeyOf(int(i));
            const quint32 *const prepared = m_preparedKeys[i];
            int &head = m_byFoldKey.positionAt(prepared ? m_byFoldKey.slotOf(key, prepared[1], keyAt)
                                                        : m_byFoldKey.slotOf(key, keyAt));
            m_nextSameFoldKey[i] = head;
            head = int(i);
        }
        // The offered names by key length, counted out.
        m_lengthStarts.assign(longest + 2, 0);
        for (const NameKey &key : m_nameKeys) {
            if (key.offered)
                ++m_lengthStarts[std::size_t(key.length) + 1];
        }
        for (std::size_t l = 1; l < m_lengthStarts.size(); ++l)
            m_lengthStarts[l] += m_lengthStarts[l - 1];
        std::vector<int> next(m_lengthStarts.begin(), m_lengthStarts.end() - 1);
        m_byLength.resize(offered);
        m_lengthMasks.resize(offered);
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_nameKeys[i].offered)
                continue;
            const auto at = std::size_t(next[m_nameKeys[i].length]++);
            m_byLength[at] = int(i);
            const quint32 *const prepared = m_preparedKeys[i];
            m_lengthMasks[at] = prepared ? quint64(prepared[2]) | quint64(prepared[3]) << 32
                                         : characterMask(foldKeyOf(int(i)));
        }
    });
}

void UnitIndex::prepareCompletion() const
{
    // At the first completion, not at the first parse: the offered names
    // dealt out by the first code unit of their keys.
    prepareKeys();
    std::call_once(m_completionOnce, [this] {
        // The first code unit is the top lane of the prefix.
        const auto initialOf = [this](int name) {
            return std::size_t(std::min<quint64>(prefixOf(name, foldKeyOf(name)) >> 48, 0xFF));
        };
        m_initialStarts.assign(257, 0);
        std::size_t offered = 0;
        for (std::size_t i = 0; i < m_nameKeys.size(); ++i) {
            if (m_nameKeys[i].offered) {
                ++m_initialStarts[initialOf(int(i)) + 1];
                ++offered;
            }
        }
        for (std::size_t c = 1; c < m_initialStarts.size(); ++c)
            m_initialStarts[c] += m_initialStarts[c - 1];
        std::vector<int> next(m_initialStarts.begin(), m_initialStarts.end() - 1);
        m_byInitial.resize(offered);
        m_initialCodes.resize(offered);
        for (std::size_t i = 0; i < m_nameKeys.size(); ++i) {
            if (!m_nameKeys[i].offered)
                continue;
            const auto at = std::size_t(next[initialOf(int(i))]++);
            m_byInitial[at] = int(i);
            m_initialCodes[at] = prefixOf(int(i), foldKeyOf(int(i)));
        }
    });
}

template<typename Visit>
void UnitIndex::forEachWithFoldKey(QStringView key, Visit visit) const
{
    if (key.isEmpty())
        return;
    for (int name = firstExactName(key); name >= 0; name = m_exactNames[std::size_t(name)].nextSameName) {
        const NameKey &own = m_nameKeys[std::size_t(name)];
        if (own.length > 0 && own.offset == NameKey::nameItself)
            visit(name);
    }
    for (int name = m_byFoldKey.find(key, [this](int other) { return InlineKey{foldKeyOf(other)}; }); name >= 0;
         name = m_nextSameFoldKey[std::size_t(name)])
        visit(name);
}

int UnitIndex::firstExactName(QStringView text) const
{
    if (text.isEmpty())
        return -1;
    return m_byExactName.find(text, [this](int name) { return m_exactNames[std::size_t(name)].name(); });
}

void UnitIndex::collect(QStringView text, CategoryId category, bool stopAtFirstLevel, int slack,
                        std::vector<Candidate> &found, bool misspeltWordsOnly) const
{
    const QString query = text.toString().simplified();
    if (query.isEmpty() || query.size() > maximumMatchLength || !isCleanText(query))
        return;
    std::optional<FixedParts> queryParts;

    // The best name of each unit; of equally good ones the first that a walk
    // through the names would meet: by key length for misspellings, which
    // are searched length by length, then in the order that breaks ties.
    const auto add = [&](int name, UnitMatch::Kind kind, int distance) {
        const ExactName &entry = m_exactNames[std::size_t(name)];
        const int unit = entry.unit;
        if (category != InvalidCategory && m_units[std::size_t(unit)].category != category)
            return;
        const auto rank = NameRank(entry.rank);
        for (Candidate &c : found) {
            if (c.unit != unit)
                continue;
            bool better = false;
            if (kind != c.kind)
                better = kind < c.kind;
            else if (distance != c.distance)
                better = distance < c.distance;
            else if (rank != c.rank)
                better = rank < c.rank;
            else if (kind == UnitMatch::ExactMatch)
                better = false; // a text is one name of a unit
            else if (kind == UnitMatch::MisspeltMatch
                     && m_nameKeys[std::size_t(name)].length != m_nameKeys[std::size_t(c.name)].length)
                better = m_nameKeys[std::size_t(name)].length < m_nameKeys[std::size_t(c.name)].length;
            else
                better = orderedBefore(name, c.name);
            if (better)
                c = {unit, name, kind, distance, rank};
            return;
        }
        found.push_back({unit, name, kind, distance, rank});
    };

    // A search that stops at the exact names needs nothing more.
    if (stopAtFirstLevel) {
        for (int name = firstExactName(query); name >= 0; name = m_exactNames[std::size_t(name)].nextSameName)
            add(name, UnitMatch::ExactMatch, 0);
        if (!found.empty())
            return;
    }
    prepareMatching();
    if (!stopAtFirstLevel) {
        for (int name = firstExactName(query); name >= 0; name = m_exactNames[std::size_t(name)].nextSameName)
            add(name, UnitMatch::ExactMatch, 0);
    }
    // Three buffers: the query's keys and a name's case key are in use at
    // once, and none allocates.
    KeyBuffer caseBuffer;
    KeyBuffer foldBuffer;
    KeyBuffer nameBuffer;
    const QStringView caseKey = matchKey(query, false, caseBuffer);
    if (caseKey.isEmpty())
        return;
    // A name's fold key is its case key folded: the names with this case
    // key are among those with its folding.
    forEachWithFoldKey(foldedKey(caseKey, foldBuffer), [&](int name) {
        const QStringView text = m_exactNames[std::size_t(name)].name();
        bool hasCapitals = false;
        const QStringView nameKey = isOwnKey(text, hasCapitals) ? text : matchKey(text, false, nameBuffer);
        if (nameKey == caseKey)
            add(name, UnitMatch::NormalizedMatch, 0);
    });
    if (stopAtFirstLevel && !found.empty())
        return;
    const QStringView foldKey = matchKey(query, true, foldBuffer);
    forEachWithFoldKey(foldKey, [&](int name) { add(name, UnitMatch::CaseInsensitiveMatch, 0); });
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
    const qsizetype longest = std::min<qsizetype>(qsizetype(m_lengthStarts.size()) - 2, length + bound);
    for (qsizetype l = shortest; l <= longest; ++l) {
        const int allowed = std::min(bound, allowedDistance(l) + slack);
        if (allowed == 0)
            continue;
        // A reading lands on a misspelt word, never on a misspelt symbol
        // or abbreviation: "kmph" is no misspelt "kmpl".
        if (misspeltWordsOnly && l < shortestMisspeltName)
            continue;
        const auto end = std::size_t(m_lengthStarts[std::size_t(l) + 1]);
        for (auto at = std::size_t(m_lengthStarts[std::size_t(l)]); at < end; ++at) {
            const quint64 nameMask = m_lengthMasks[at];
            // Each edit brings in or takes away at most one distinct character.
            if (popcount(mask & ~nameMask) > allowed || popcount(nameMask & ~mask) > allowed)
                continue;
            const int index = m_byLength[at];
            const int distance = boundedDistance(foldKey, foldKeyOf(index), allowed);
            if (distance > allowed)
                continue;
            if (!queryParts)
                queryParts = fixedParts(query);
            if (fixedParts(m_exactNames[std::size_t(index)].name()) == *queryParts)
                add(index, UnitMatch::MisspeltMatch, distance);
        }
    }
}

QString UnitIndex::nameOf(const Candidate &candidate) const
{
    const ExactName &name = m_exactNames[std::size_t(candidate.name)];
    return QString::fromRawData(name.text, qsizetype(name.length));
}

void UnitIndex::sortCandidates(std::vector<Candidate> &found) const
{
    // "km/-2" and "km^2" are ways to write "km²", not names to offer first.
    const auto isSpellingVariant = [this](const Candidate &c) {
        const QString name = nameOf(c);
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
    return UnitMatch(m_units[std::size_t(candidate.unit)].unit, nameOf(candidate), candidate.kind, candidate.distance);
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
        || caseFoldMeansName(text.trimmed(), nameOf(best));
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
    for (int index = firstExactName(name); index >= 0; index = m_exactNames[std::size_t(index)].nextSameName) {
        if (best < 0 || m_exactNames[std::size_t(index)].rank < m_exactNames[std::size_t(best)].rank)
            best = index;
    }
    return best >= 0 ? m_units[std::size_t(m_exactNames[std::size_t(best)].unit)].unit : Unit();
}

QList<Unit> UnitIndex::exactUnits(QStringView text) const
{
    QList<Unit> units;
    const int first = firstExactName(text);
    // One unit per category: rank by rank, in ascending category identifier
    // among names of one rank.
    for (int rank = OwnSynonym; rank <= KeptCommonName; ++rank) {
        for (int name = first; name >= 0; name = m_exactNames[std::size_t(name)].nextSameName) {
            const ExactName &entry = m_exactNames[std::size_t(name)];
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
    const std::size_t initial = std::min<char16_t>(key.front().unicode(), 0xFF);
    const auto first = std::size_t(m_initialStarts[initial]);
    const auto last = std::size_t(m_initialStarts[initial + 1]);

    // The best name of each unit: as typed before evened out, then shortest.
    struct Hit {
        int rank;
        int literal; // 0 when the name starts with the prefix as typed
        qsizetype length;
        int name;
    };
    const auto better = [this](const Hit &a, const Hit &b) {
        if (a.literal != b.literal)
            return a.literal < b.literal;
        if (a.length != b.length)
            return a.length < b.length;
        return orderedBefore(a.name, b.name);
    };
    std::vector<Hit> hits;
    hits.reserve(last - first);
    for (std::size_t at = first; at < last; ++at) {
        const quint64 code = m_initialCodes[at];
        if (code < low || code > high)
            continue;
        const int index = m_byInitial[at];
        if (key.size() > packedLength && !foldKeyOf(index).startsWith(key))
            continue;
        const ExactName &name = m_exactNames[std::size_t(index)];
        const IndexedUnit &unit = m_units[std::size_t(name.unit)];
        if (category != InvalidCategory && unit.category != category)
            continue;
        hits.push_back({unit.completionRank, name.name().startsWith(prefix) ? 0 : 1, qsizetype(name.length), index});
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
        const ExactName &name = m_exactNames[std::size_t(hits[i].name)];
        matches.append(UnitMatch(m_units[std::size_t(name.unit)].unit,
                                 QString::fromRawData(name.text, qsizetype(name.length)), UnitMatch::PrefixMatch));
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
