// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include "numberreader_p.h"
#include "parseresult_p.h"
#include "querykeywords_p.h"
#include "unitindex_p.h"
#include "unit_p.h"
#include "matchkey_p.h"
#include "utf16text_p.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Velmora
{

namespace
{

constexpr int maximumTextLength = maximumParseLength;
constexpr int maximumAmounts = maximumParseAmounts;
// Keywords tried as the split, the last first: hostile texts of nothing but
// keywords stay cheap.
constexpr qsizetype maximumKeywordSplits = 4;

QList<UnitMatch> withoutText(QList<UnitMatch> suggestions, const QString &text)
{
    // Offering the text itself helps nobody.
    suggestions.removeIf([&text](const UnitMatch &m) { return m.name() == text; });
    return suggestions;
}

ParseResult failure(const ParseFailure &why)
{
    auto *d = new ParseResultPrivate;
    d->error = why.error;
    d->failedText = why.failedText;
    d->suggestions = why.suggestions;
    if (why.suggestionsPending) {
        constexpr int maximumSuggestions = 5;
        const UnitIndex &index = UnitIndex::instance();
        d->suggestions = withoutText(index.suggest(why.failedText, why.suggestIn, maximumSuggestions), why.failedText);
        if (why.suggestElsewhere && why.suggestIn != InvalidCategory && d->suggestions.size() < maximumSuggestions) {
            for (const UnitMatch &m : withoutText(index.suggest(why.failedText, InvalidCategory, maximumSuggestions),
                                                  why.failedText)) {
                if (d->suggestions.size() < maximumSuggestions && !d->suggestions.contains(m))
                    d->suggestions.append(m);
            }
        }
    }
    return ParseResultPrivate::handle(d);
}

ParseResult failure(ParseResult::Error error, const QString &failedText = QString())
{
    return failure(ParseFailure{error, failedText, {}});
}

// Spaces evened out to single blanks, '=' set apart as a word of its own,
// and a locale's blank group separator kept between digits.
QString tidy(QStringView text, QChar groupSeparator)
{
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool betweenDigits = i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1]);
        if (c == groupSeparator && c.isSpace() && c != u' ' && betweenDigits) {
            out.append(c);
        } else if (c.isSpace() || c == u'=') {
            if (!out.isEmpty() && out.back() != u' ')
                out.append(QLatin1Char(' '));
            if (c == u'=')
                out.append(QStringLiteral("= "));
        } else {
            out.append(c);
        }
    }
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

struct Part {
    double magnitude;
    QString unitText;
    Unit unit;
};

struct Quantity {
    ParseFailure failure;
    bool negative = false;
    QList<Part> parts;
};

bool startsNumber(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return false;
    if (isDigit(text[i]) || startsVulgarFraction(text[i]))
        return true;
    return (isSign(text[i]) || text[i] == u'.' || text[i] == u',') && i + 1 < text.size() && isDigit(text[i + 1]);
}

bool isFootMark(QStringView text)
{
    return text.size() == 1
        && (text[0] == u'\'' || text[0].unicode() == 0x2032 || text[0].unicode() == 0x2019
            || text[0].unicode() == 0x00B4);
}

bool isInchMark(QStringView text)
{
    return (text.size() == 1
            && (text[0] == u'"' || text[0].unicode() == 0x2033 || text[0].unicode() == 0x201D
                || text[0].unicode() == 0x201C))
        || text == u"''";
}

// After these a digit starts the next amount even without a blank: "1°30′", "5'3\"".
bool endsUnitSign(QChar c)
{
    return c == u'\'' || c == u'"' || c.unicode() == 0x00B0 || isFootMark(QStringView(&c, 1))
        || isInchMark(QStringView(&c, 1));
}

// " + " between two amounts: "12 ft + 3 in".
bool isPlusBreak(QStringView text, qsizetype i)
{
    return i + 3 < text.size() && text[i] == u' ' && text[i + 1] == u'+' && text[i + 2] == u' '
        && startsNumber(text, i + 3);
}

// What a unit text stands for within a category.
struct UnitReading {
    Unit unit;
    bool ambiguous = false;
    bool forgiving = false; // read through a misspelling
    QList<UnitMatch> candidates;
    bool loose = false; // words run together: "min s" as "mins"
};

bool equalsWord(QStringView word, QLatin1StringView name)
{
    return word.compare(name, Qt::CaseInsensitive) == 0;
}

// The unit a plain name stands for: exactly, or up to case and spacing.
Unit plainUnit(QStringView text, CategoryId category = InvalidCategory)
{
    if (text.isEmpty())
        return Unit();
    return UnitIndex::instance().resolve(text, category, false).unit;
}

// "square km", "sq km", "km squared", "km^2", "km**2", "km²", "km2": the
// base text and the power; 0 when the text has no power.
int splitPower(QStringView text, QStringView &base)
{
    const qsizetype space = text.indexOf(u' ');
    const qsizetype lastSpace = text.lastIndexOf(u' ');
    if (space > 0) {
        const QStringView first = text.left(space);
        if (equalsWord(first, QLatin1StringView("square")) || equalsWord(first, QLatin1StringView("sq"))) {
            base = text.mid(space + 1);
            return 2;
        }
        if (equalsWord(first, QLatin1StringView("cubic")) || equalsWord(first, QLatin1StringView("cu"))) {
            base = text.mid(space + 1);
            return 3;
        }
        const QStringView last = text.mid(lastSpace + 1);
        if (equalsWord(last, QLatin1StringView("squared"))) {
            base = text.left(lastSpace);
            return 2;
        }
        if (equalsWord(last, QLatin1StringView("cubed"))) {
            base = text.left(lastSpace);
            return 3;
        }
    }
    for (const auto &[suffix, power] : {std::pair{u"**2", 2}, std::pair{u"**3", 3}, std::pair{u"^2", 2},
                                        std::pair{u"^3", 3}, std::pair{u"\u00B2", 2}, std::pair{u"\u00B3", 3}}) {
        if (text.endsWith(QStringView(suffix)) && text.size() > QStringView(suffix).size()) {
            base = text.chopped(QStringView(suffix).size());
            return power;
        }
    }
    // "km2" only where "km" is a unit of its own and the digit is no part of it.
    if (text.size() > 1 && (text.back() == u'2' || text.back() == u'3') && text[text.size() - 2].isLetter()) {
        base = text.chopped(1);
        return text.back() == u'2' ? 2 : 3;
    }
    return 0;
}

// A power of a plain unit as the symbol people write for it: "km²".
QString powerSymbol(QStringView text)
{
    QStringView base;
    const int power = splitPower(text.trimmed(), base);
    const Unit unit = plainUnit(power ? base.trimmed() : text.trimmed());
    if (unit.isNull())
        return QString();
    return unit.symbol() + (power == 2 ? QStringLiteral("\u00B2") : power == 3 ? QStringLiteral("\u00B3") : QString());
}

// Compound names written out from the names of their parts: "km per hour",
// "square kilometers", "meters per second squared". Read through the
// symbol the parts make ("km/h", "km²", "m/s²"), so only units the tables
// have are read.
Unit compoundUnit(QStringView text, CategoryId category)
{
    QString symbol;
    qsizetype per = -1;
    for (qsizetype i = text.indexOf(u' '); i > 0; i = text.indexOf(u' ', i + 1)) {
        if (text.mid(i + 1).startsWith(QLatin1StringView("per "), Qt::CaseInsensitive)) {
            per = i;
            break;
        }
    }
    if (per > 0) {
        const QString numerator = powerSymbol(text.left(per));
        const QString denominator = powerSymbol(text.mid(per + 5));
        if (numerator.isEmpty() || denominator.isEmpty())
            return Unit();
        symbol = numerator + QLatin1Char('/') + denominator;
    } else {
        QStringView base;
        if (splitPower(text, base) == 0)
            return Unit();
        symbol = powerSymbol(text);
    }
    if (symbol.isEmpty())
        return Unit();
    return plainUnit(symbol, category);
}

UnitReading readUnit(QStringView text, CategoryId category, bool allowMisspelt = true)
{
    const UnitIndex &index = UnitIndex::instance();
    UnitResolution r = index.resolve(text, category, false);
    if (r.unit.isNull() && !r.ambiguous) {
        if (const Unit compound = compoundUnit(text, category); !compound.isNull())
            return {compound, false, false, {}};
        if (allowMisspelt)
            r = index.resolve(text, category, true);
    }
    const bool loose = !r.unit.isNull() && text.contains(u' ') && !r.candidates.isEmpty()
        && r.candidates.front().kind() != UnitMatch::ExactMatch;
    return {r.unit, r.ambiguous, r.forgiving, r.candidates, loose};
}

// A name of a unit up to case, spacing and stand-ins, or a compound of
// such names; no misspelling.
bool isCloseName(QStringView text)
{
    const UnitReading r = readUnit(text.trimmed(), InvalidCategory, false);
    return !r.unit.isNull() || r.ambiguous;
}

Quantity splitQuantity(QStringView text, const QLocale &locale)
{
    Quantity quantity;
    ParseFailure &failed = quantity.failure;
    qsizetype p = 0;
    while (p < text.size()) {
        while (p < text.size() && text[p] == u' ')
            ++p;
        if (!quantity.parts.isEmpty() && p + 1 < text.size() && text[p] == u'+' && text[p + 1] == u' ')
            p += 2;
        if (p >= text.size())
            break;
        const NumberReading number = readNumber(text, p, locale);
        if (number.error != ParseResult::NoError) {
            failed.error = number.error;
            failed.failedText = text.mid(p, std::max<qsizetype>(number.end - p, 0)).toString();
            if (number.error == ParseResult::NoNumber)
                failed.failedText = text.mid(p).toString();
            return quantity;
        }
        const QString numberText = text.mid(p, number.end - p).toString();
        if (!quantity.parts.isEmpty() && (number.negative || isSign(text[p]))) {
            // Only the whole amount takes a sign: "-1 h 30 min".
            failed = {ParseResult::InvalidNumber, numberText, {}};
            return quantity;
        }
        if (quantity.parts.isEmpty())
            quantity.negative = number.negative;
        qsizetype q = number.end;
        while (q < text.size() && text[q] == u' ')
            ++q;
        const qsizetype unitStart = q;
        // A number after a blank starts the next amount, unless the unit so
        // far is no name and the text up to a later break is one: "liters
        // per 100 kilometers". Without such a name the first break holds.
        qsizetype firstBreak = -1;
        while (q < text.size()) {
            const bool atBreak = (text[q] == u' ' && startsNumber(text, q + 1)) || isPlusBreak(text, q)
                || (q > unitStart && isDigit(text[q]) && endsUnitSign(text[q - 1]));
            if (atBreak) {
                if (firstBreak < 0)
                    firstBreak = q;
                if (isCloseName(text.mid(unitStart, q - unitStart)))
                    break;
            }
            ++q;
        }
        if (q == text.size() && firstBreak >= 0 && !isCloseName(text.mid(unitStart, q - unitStart)))
            q = firstBreak;
        const QString unitText = text.mid(unitStart, q - unitStart).trimmed().toString();
        if (unitText.isEmpty()) {
            failed = {ParseResult::NoUnit, numberText, {}};
            return quantity;
        }
        if (quantity.parts.size() == maximumAmounts) {
            failed = {ParseResult::TooManyAmounts, numberText, {}};
            return quantity;
        }
        quantity.parts.append({std::fabs(number.value), unitText, Unit()});
        p = q;
    }
    if (quantity.parts.isEmpty())
        failed.error = ParseResult::NoNumber;
    return quantity;
}

// A failure of @p text whose suggestions are @p found, or made later.
ParseFailure unknown(ParseResult::Error error, const QString &text, CategoryId category,
                     const QList<UnitMatch> &found)
{
    ParseFailure failed{error, text, withoutText(found, text)};
    failed.suggestionsPending = failed.suggestions.isEmpty();
    failed.suggestIn = category;
    return failed;
}

// Resolves one unit text within @p category; the failure tells the part.
// How far a reading had to forgive.
struct Leniency {
    bool forgiving = false; // a misspelling
    bool loose = false;     // words run together
};

ParseFailure resolveIn(const QString &text, CategoryId category, bool isTarget, Unit &unit, Leniency &leniency)
{
    const UnitReading r = readUnit(text, category);
    if (!r.unit.isNull()) {
        unit = r.unit;
        leniency.forgiving = leniency.forgiving || r.forgiving;
        leniency.loose = leniency.loose || r.loose;
        return {};
    }
    if (r.ambiguous)
        return {isTarget ? ParseResult::AmbiguousTarget : ParseResult::AmbiguousUnit, text, r.candidates};
    const UnitReading anywhere = readUnit(text, InvalidCategory);
    if (!anywhere.unit.isNull() || anywhere.ambiguous) {
        QList<UnitMatch> candidates = anywhere.candidates;
        if (candidates.isEmpty() && !anywhere.unit.isNull())
            candidates.append(UnitMatch(anywhere.unit, anywhere.unit.symbol(), UnitMatch::NormalizedMatch));
        return {ParseResult::MixedCategories, text, candidates};
    }
    return unknown(isTarget ? ParseResult::UnknownTarget : ParseResult::UnknownUnit, text, category, r.candidates);
}

// Every unit after the first, and the target, within the first unit's category.
ParseFailure resolveRest(Quantity &quantity, const std::optional<QString> &target, Unit &targetUnit,
                         Leniency &leniency)
{
    const CategoryId category = quantity.parts.front().unit.categoryId();
    for (qsizetype i = 1; i < quantity.parts.size(); ++i) {
        const ParseFailure failed =
            resolveIn(quantity.parts[i].unitText, category, false, quantity.parts[i].unit, leniency);
        if (failed.failed())
            return failed;
    }
    if (quantity.parts.size() > 1) {
        for (const Part &part : std::as_const(quantity.parts)) {
            if (!UnitPrivate::get(part.unit)->m_addable)
                return {ParseResult::UnitsNotAddable, part.unitText, {}};
        }
    }
    if (target)
        return resolveIn(*target, category, true, targetUnit, leniency);
    return {};
}

// The categories a target names, the exactly named first.
QList<CategoryId> targetCategories(const QString &target)
{
    QList<CategoryId> categories;
    for (const Unit &unit : UnitIndex::instance().exactUnits(target))
        categories.append(unit.categoryId());
    if (categories.isEmpty()) {
        const UnitReading r = readUnit(target, InvalidCategory, false);
        if (!r.unit.isNull())
            categories.append(r.unit.categoryId());
    }
    return categories;
}

struct Resolved {
    ParseFailure failure;
    bool forgiving = false;
    bool loose = false; // the first unit's words were run together
};

// The first unit decides the category. An exact name that several
// categories know goes to the first whose category also knows the other
// units, the target's category first; so does a tie between inexact
// candidates when only one fits. A forgiving reading of the first unit
// that a target given does not confirm is refused.
Resolved resolveUnits(Quantity &quantity, const std::optional<QString> &target, Unit &targetUnit)
{
    const UnitIndex &index = UnitIndex::instance();
    Part &first = quantity.parts.front();
    QList<Unit> choices = index.exactUnits(first.unitText);
    const bool exactlyNamed = !choices.isEmpty();
    UnitReading r;
    if (choices.isEmpty()) {
        r = readUnit(first.unitText, InvalidCategory);
        if (!r.unit.isNull()) {
            choices.append(r.unit);
        } else if (r.ambiguous) {
            for (const UnitMatch &m : std::as_const(r.candidates)) {
                if (m.kind() == r.candidates.front().kind() && m.distance() == r.candidates.front().distance())
                    choices.append(m.unit());
            }
        } else {
            // With a target, the suggestions of its category first.
            ParseFailure failed = unknown(ParseResult::UnknownUnit, first.unitText, InvalidCategory, {});
            if (target)
                failed.suggestIn = targetCategories(*target).value(0, InvalidCategory);
            failed.suggestElsewhere = true;
            return {failed};
        }
    }
    // A candidate of the target's category beats any other; where the text
    // reads as a unit of that category, that reading comes first.
    if (target) {
        const QList<CategoryId> wanted = targetCategories(*target);
        const auto inWanted = [&wanted](const Unit &u) { return wanted.contains(u.categoryId()); };
        std::stable_partition(choices.begin(), choices.end(), inWanted);
        // Only a text that names no unit exactly is read again in the
        // target's category: "1 A h" is amperes, never years by case.
        if (!exactlyNamed && !wanted.isEmpty() && std::none_of(choices.cbegin(), choices.cend(), inWanted)) {
            for (const CategoryId category : wanted) {
                const UnitReading inCategory = readUnit(first.unitText, category);
                if (!inCategory.unit.isNull()) {
                    choices.prepend(inCategory.unit);
                    r.forgiving = r.forgiving || inCategory.forgiving;
                    break;
                }
            }
        }
    }
    // Case alone tells the candidates apart, and nothing else picks one.
    if (r.ambiguous && !target && quantity.parts.size() == 1)
        return {{ParseResult::AmbiguousUnit, first.unitText, r.candidates}};
    Unit chosenTarget;
    QList<Part> chosenParts;
    Leniency chosenLeniency;
    int fits = 0;
    ParseFailure firstFailure;
    for (const Unit &choice : std::as_const(choices)) {
        Quantity attempt = quantity;
        attempt.parts.front().unit = choice;
        Unit attemptTarget;
        Leniency leniency{r.forgiving, r.loose && choice == r.unit};
        const ParseFailure failed = resolveRest(attempt, target, attemptTarget, leniency);
        if (!failed.failed()) {
            if (fits++ == 0) {
                chosenTarget = attemptTarget;
                chosenParts = attempt.parts;
                chosenLeniency = leniency;
            }
            if (!r.ambiguous)
                break;
        } else if (!firstFailure.failed()) {
            firstFailure = failed;
        }
    }
    if (fits == 0) {
        if (r.ambiguous)
            return {{ParseResult::AmbiguousUnit, first.unitText, r.candidates}};
        return {firstFailure};
    }
    if (fits > 1)
        return {{ParseResult::AmbiguousUnit, first.unitText, r.candidates}};
    quantity.parts = chosenParts;
    targetUnit = chosenTarget;
    return {{}, chosenLeniency.forgiving, chosenLeniency.loose};
}

// The amount in the first unit: ((n1 + c2) + c3) + ..., each later part
// converted as first.fromDefault(unit.toDefault(n)), negated as a whole.
double total(const Quantity &quantity)
{
    const Unit &first = quantity.parts.front().unit;
    double sum = quantity.parts.front().magnitude;
    for (qsizetype i = 1; i < quantity.parts.size(); ++i)
        sum = sum + first.fromDefault(quantity.parts[i].unit.toDefault(quantity.parts[i].magnitude));
    return quantity.negative ? -sum : sum;
}

// Feet and inches marks ("5′ 3″", "5'3\"") are angles only after degrees.
void readMarks(Quantity &quantity, std::optional<QString> &target)
{
    const QString &firstText = quantity.parts.front().unitText;
    const bool angle = UnitIndex::instance().firstExactUnit(firstText).id() == Degree
        || matchKey(firstText, true) == QLatin1StringView("deg");
    if (angle)
        return;
    for (Part &part : quantity.parts) {
        if (isFootMark(part.unitText))
            part.unitText = QStringLiteral("ft");
        else if (isInchMark(part.unitText))
            part.unitText = QStringLiteral("in");
    }
    if (target && isFootMark(*target))
        target = QStringLiteral("ft");
    else if (target && isInchMark(*target))
        target = QStringLiteral("in");
}

struct Reading {
    ParseResult result; // when read
    ParseFailure failure;
    bool forgiving = false; // a unit was read through a misspelling
    bool loose = false; // the first unit's words were run together
    bool isValid() const { return !failure.failed(); }
};

Reading readQuery(QStringView quantityText, std::optional<QString> target, const QLocale &locale)
{
    Quantity quantity = splitQuantity(quantityText, locale);
    if (quantity.failure.failed())
        return {ParseResult(), quantity.failure};
    readMarks(quantity, target);
    Unit targetUnit;
    const Resolved resolved = resolveUnits(quantity, target, targetUnit);
    if (resolved.failure.failed())
        return {ParseResult(), resolved.failure};
    auto *d = new ParseResultPrivate;
    d->error = ParseResult::NoError;
    d->value = Value(total(quantity), quantity.parts.front().unit);
    d->hasTarget = target.has_value();
    d->target = targetUnit;
    return {ParseResultPrivate::handle(d), {}, resolved.forgiving, resolved.loose};
}

// The common case, "100 km/h": a plain number and one exactly named unit,
// read without building anything but the result. Nothing when the text
// has any other shape; the full reading then decides.
std::optional<ParseResult> readSimple(QStringView text, const QLocale &locale)
{
    qsizetype p = 0;
    const qsizetype size = text.size();
    while (p < size && text[p] == u' ')
        ++p;
    bool negative = false;
    if (p < size && isSign(text[p])) {
        negative = text[p] != u'+';
        ++p;
    }
    const qsizetype numberStart = p;
    qsizetype points = 0;
    while (p < size && (isDigit(text[p]) || text[p] == u'.')) {
        points += text[p] == u'.';
        ++p;
    }
    const QStringView number = text.mid(numberStart, p - numberStart);
    if (number.isEmpty() || number.size() > maximumNumberLength || points > 1 || number.back() == u'.'
        || number.front() == u'.')
        return std::nullopt;
    // A point is a decimal point in the C form; the locale may read it otherwise.
    if (points == 1) {
        const NumberForm form = localeForm(locale);
        if (form.decimal != u'.' || form.group == u'.')
            return std::nullopt;
    }
    while (p < size && text[p] == u' ')
        ++p;
    qsizetype unitEnd = size;
    while (unitEnd > p && text[unitEnd - 1] == u' ')
        --unitEnd;
    const QStringView unitName = text.mid(p, unitEnd - p);
    if (unitName.isEmpty() || isDigit(unitName.front()) || unitName.front() == u'/'
        || unitName.front() == u'e' || unitName.front() == u'E')
        return std::nullopt;
    for (const QChar c : unitName) {
        if (c.isSpace() || c == u'=')
            return std::nullopt;
    }
    if (isFootMark(unitName) || isInchMark(unitName))
        return std::nullopt;
    const Unit unit = UnitIndex::instance().firstExactUnit(unitName);
    double value = 0;
    if (unit.isNull() || !toFinite(number, value))
        return std::nullopt;
    auto *d = new ParseResultPrivate;
    d->error = ParseResult::NoError;
    d->value = Value(negative ? -value : value, unit);
    return ParseResultPrivate::handle(d);
}

// "100 km mi": the last words as the target when they name a unit. The
// first reading that works, or the first failure of a split whose target
// named a unit; nothing when no split was tried.
std::optional<Reading> readLastWordsAsTarget(QStringView text, const QLocale &locale)
{
    constexpr int maximumTargetWords = 3;
    std::optional<Reading> firstFailure;
    qsizetype split = text.size();
    for (int words = 0; words < maximumTargetWords; ++words) {
        split = text.lastIndexOf(u' ', split - 1);
        if (split <= 0)
            break;
        const QStringView after = text.mid(split + 1);
        if (startsNumber(after, 0) || !isCloseName(after))
            continue;
        // "1 US pint" keeps its qualifier: no target splits it off.
        const QStringView before = text.left(split);
        if (isQualifierWord(before.mid(before.lastIndexOf(u' ') + 1)))
            continue;
        Reading reading = readQuery(text.left(split), after.toString(), locale);
        if (reading.isValid())
            return reading;
        // Only a failure of the units tells more than the whole reading:
        // "3 pa" or "- km" has no amount before a target.
        switch (reading.failure.error) {
        case ParseResult::UnknownUnit:
        case ParseResult::AmbiguousUnit:
        case ParseResult::MixedCategories:
        case ParseResult::UnitsNotAddable:
        case ParseResult::UnknownTarget:
        case ParseResult::AmbiguousTarget:
            break;
        default:
            continue;
        }
        if (!firstFailure)
            firstFailure = std::move(reading);
    }
    return firstFailure;
}

} // namespace

ParseResult Converter::parse(QAnyStringView anyText, const QLocale &locale) const
{
    const Utf16Text utf16(anyText);
    const QStringView text = utf16.view();
    if (text.size() > maximumTextLength)
        return failure(ParseResult::TextTooLong);
    if (!isCleanText(text))
        return failure(ParseResult::InvalidCharacters);
    if (std::optional<ParseResult> simple = readSimple(text, locale))
        return *std::move(simple);
    const QString tidied = tidy(text, localeForm(locale).group);
    if (tidied.isEmpty())
        return failure(ParseResult::EmptyText);

    // Word boundaries; a keyword splits only where a word starts.
    QList<qsizetype> keywordStarts;
    QList<qsizetype> keywordEnds;
    const QStringList keywords = tidied.contains(QLatin1Char(' ')) ? queryKeywords() : QStringList();
    if (!keywords.isEmpty()) {
        qsizetype start = 0;
        while (start < tidied.size()) {
            qsizetype end = tidied.indexOf(QLatin1Char(' '), start);
            if (end < 0)
                end = tidied.size();
            if (start > 0 && isKeyword(QStringView(tidied).mid(start, end - start), keywords)) {
                keywordStarts.append(start);
                keywordEnds.append(end);
            }
            start = end + 1;
        }
    }

    // The last keyword first: "5 ft 3 in in cm" asks for centimeters.
    std::optional<ParseFailure> firstFailure;
    const qsizetype lastSplit = std::max<qsizetype>(0, keywordStarts.size() - maximumKeywordSplits);
    for (qsizetype k = keywordStarts.size() - 1; k >= lastSplit; --k) {
        const QStringView before = QStringView(tidied).left(keywordStarts[k]).trimmed();
        const QStringView after = QStringView(tidied).mid(keywordEnds[k]).trimmed();
        if (after.isEmpty()) {
            // "100 km in" lacks its target, but "5 ft 3 in" is a length.
            const Reading withoutKeyword = readQuery(before, std::nullopt, locale);
            if (withoutKeyword.isValid())
                return failure(ParseResult::MissingTarget, tidied.mid(keywordStarts[k]));
            continue;
        }
        const Reading reading = readQuery(before, after.toString(), locale);
        if (reading.isValid())
            return reading.result;
        if (!firstFailure)
            firstFailure = reading.failure;
    }
    // Read as a whole, a keyword becomes part of a unit's name ("3 fot in m"
    // as "fot in m"): that must name a unit closely, not by a misspelling.
    if (!keywordStarts.isEmpty()) {
        const Quantity whole = splitQuantity(tidied, locale);
        for (const Part &part : whole.parts) {
            const QStringList words = part.unitText.split(QLatin1Char(' '));
            const bool hasKeyword = std::any_of(words.cbegin(), words.cend(), [&keywords](const QString &word) {
                return isKeyword(word, keywords);
            });
            if (hasKeyword && !isCloseName(part.unitText)) {
                if (std::optional<Reading> split = readLastWordsAsTarget(tidied, locale); split && split->isValid())
                    return split->result;
                if (firstFailure)
                    return failure(*firstFailure);
                return failure(unknown(ParseResult::UnknownUnit, part.unitText, InvalidCategory, {}));
            }
        }
    }
    const Reading whole = readQuery(tidied, std::nullopt, locale);
    if (whole.isValid() && !whole.forgiving && !whole.loose)
        return whole.result;
    // A misspelt reading of the whole must not swallow a target the text
    // names: "3 fot m" is not a misspelt "fΩ". Nor may two unit names run
    // together: "5 min s" asks for seconds, and is no five "mins".
    if (std::optional<Reading> split = readLastWordsAsTarget(tidied, locale)) {
        if (split->isValid())
            return split->result;
        if (whole.isValid() && !whole.forgiving)
            return whole.result;
        if (whole.isValid() || !firstFailure)
            return failure(split->failure);
    }
    if (whole.isValid())
        return whole.result;
    return failure(firstFailure ? *firstFailure : whole.failure);
}

} // namespace Velmora
