// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include "numberreader_p.h"
#include "parseresult_p.h"
#include "querykeywords_p.h"
#include "unitindex_p.h"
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

ParseResult failure(ParseResult::Error error, const QString &failedText = QString(),
                    const QList<UnitMatch> &suggestions = {})
{
    auto *d = new ParseResultPrivate;
    d->error = error;
    d->failedText = failedText;
    d->suggestions = suggestions;
    return ParseResultPrivate::handle(d);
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
    ParseResult::Error error = ParseResult::NoError;
    QString failedText;
    bool negative = false;
    QList<Part> parts;
};

bool startsNumber(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return false;
    if (isDigit(text[i]))
        return true;
    return (isSign(text[i]) || text[i] == u'.' || text[i] == u',') && i + 1 < text.size() && isDigit(text[i + 1]);
}

// After these a digit starts the next amount even without a blank: "1°30′".
bool endsUnitSign(QChar c)
{
    return c == u'\'' || c == u'"' || c.unicode() == 0x00B0 || c.unicode() == 0x2032 || c.unicode() == 0x2033;
}

// A name of a unit up to case, spacing and stand-ins; no misspelling.
bool isCloseName(QStringView text)
{
    const UnitResolution r = UnitIndex::instance().resolve(text.trimmed(), InvalidCategory, false);
    return !r.unit.isNull() || r.ambiguous;
}

Quantity splitQuantity(QStringView text, const QLocale &locale)
{
    Quantity quantity;
    qsizetype p = 0;
    while (p < text.size()) {
        while (p < text.size() && text[p] == u' ')
            ++p;
        if (p >= text.size())
            break;
        const NumberReading number = readNumber(text, p, locale);
        if (number.error != ParseResult::NoError) {
            quantity.error = number.error;
            quantity.failedText = text.mid(p, std::max<qsizetype>(number.end - p, 0)).toString();
            if (number.error == ParseResult::NoNumber)
                quantity.failedText = text.mid(p).toString();
            return quantity;
        }
        const QString numberText = text.mid(p, number.end - p).toString();
        if (!quantity.parts.isEmpty() && (number.negative || isSign(text[p]))) {
            // Only the whole amount takes a sign: "-1 h 30 min".
            quantity.error = ParseResult::InvalidNumber;
            quantity.failedText = numberText;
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
            const bool atBreak = (text[q] == u' ' && startsNumber(text, q + 1))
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
            quantity.error = ParseResult::NoUnit;
            quantity.failedText = numberText;
            return quantity;
        }
        if (quantity.parts.size() == maximumAmounts) {
            quantity.error = ParseResult::TooManyAmounts;
            quantity.failedText = numberText;
            return quantity;
        }
        quantity.parts.append({std::fabs(number.value), unitText, Unit()});
        p = q;
    }
    if (quantity.parts.isEmpty())
        quantity.error = ParseResult::NoNumber;
    return quantity;
}

struct Outcome {
    ParseResult::Error error = ParseResult::NoError;
    QString failedText;
    QList<UnitMatch> suggestions;
};

QList<UnitMatch> suggestionsFor(const QString &text, CategoryId category, const QList<UnitMatch> &found)
{
    if (!found.isEmpty())
        return found;
    return UnitIndex::instance().suggest(text, category, 5);
}

// Resolves one unit text within @p category, the error telling the part.
bool resolveIn(const QString &text, CategoryId category, bool isTarget, Unit &unit, Outcome &outcome)
{
    const UnitIndex &index = UnitIndex::instance();
    const UnitResolution r = index.resolve(text, category);
    if (!r.unit.isNull()) {
        unit = r.unit;
        return true;
    }
    outcome.failedText = text;
    if (r.ambiguous) {
        outcome.error = isTarget ? ParseResult::AmbiguousTarget : ParseResult::AmbiguousUnit;
        outcome.suggestions = r.candidates;
        return false;
    }
    const UnitResolution anywhere = index.resolve(text, InvalidCategory);
    if (!anywhere.unit.isNull() || anywhere.ambiguous) {
        outcome.error = ParseResult::MixedCategories;
        outcome.suggestions = anywhere.candidates;
        return false;
    }
    outcome.error = isTarget ? ParseResult::UnknownTarget : ParseResult::UnknownUnit;
    outcome.suggestions = suggestionsFor(text, category, r.candidates);
    return false;
}

bool isAddable(const Unit &unit)
{
    return unit.toDefault(0) == 0 && unit.toDefault(2) == 2 * unit.toDefault(1);
}

// Every unit after the first, and the target, within the first unit's category.
bool resolveRest(Quantity &quantity, const std::optional<QString> &target, Unit &targetUnit, Outcome &outcome)
{
    const CategoryId category = quantity.parts.front().unit.categoryId();
    for (qsizetype i = 1; i < quantity.parts.size(); ++i) {
        if (!resolveIn(quantity.parts[i].unitText, category, false, quantity.parts[i].unit, outcome))
            return false;
    }
    if (quantity.parts.size() > 1) {
        for (const Part &part : std::as_const(quantity.parts)) {
            if (!isAddable(part.unit)) {
                outcome.error = ParseResult::UnitsNotAddable;
                outcome.failedText = part.unitText;
                return false;
            }
        }
    }
    if (target)
        return resolveIn(*target, category, true, targetUnit, outcome);
    return true;
}

// The first unit decides the category. An exact name that several
// categories know goes to the first whose category also knows the other
// units; so does a tie between inexact candidates when only one fits.
Outcome resolveUnits(Quantity &quantity, const std::optional<QString> &target, Unit &targetUnit)
{
    const UnitIndex &index = UnitIndex::instance();
    Part &first = quantity.parts.front();
    QList<Unit> choices = index.exactUnits(first.unitText);
    Outcome firstFailure;
    const UnitResolution r = choices.isEmpty() ? index.resolve(first.unitText, InvalidCategory) : UnitResolution();
    if (choices.isEmpty()) {
        if (!r.unit.isNull()) {
            choices.append(r.unit);
        } else if (r.ambiguous) {
            for (const UnitMatch &m : r.candidates) {
                if (m.kind() == r.candidates.front().kind() && m.distance() == r.candidates.front().distance())
                    choices.append(m.unit());
            }
        } else {
            return {ParseResult::UnknownUnit, first.unitText, suggestionsFor(first.unitText, InvalidCategory, {})};
        }
    }
    Unit chosen;
    Unit chosenTarget;
    QList<Part> chosenParts;
    int fits = 0;
    for (const Unit &choice : std::as_const(choices)) {
        Quantity attempt = quantity;
        attempt.parts.front().unit = choice;
        Unit attemptTarget;
        Outcome outcome;
        if (resolveRest(attempt, target, attemptTarget, outcome)) {
            if (fits++ == 0) {
                chosen = choice;
                chosenTarget = attemptTarget;
                chosenParts = attempt.parts;
            }
            if (!r.ambiguous)
                break;
        } else if (firstFailure.error == ParseResult::NoError) {
            firstFailure = outcome;
        }
    }
    if (fits == 0) {
        if (r.ambiguous)
            return {ParseResult::AmbiguousUnit, first.unitText, r.candidates};
        return firstFailure;
    }
    if (fits > 1)
        return {ParseResult::AmbiguousUnit, first.unitText, r.candidates};
    quantity.parts = chosenParts;
    targetUnit = chosenTarget;
    return {};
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

ParseResult readQuery(QStringView quantityText, const std::optional<QString> &target, const QLocale &locale)
{
    Quantity quantity = splitQuantity(quantityText, locale);
    if (quantity.error != ParseResult::NoError)
        return failure(quantity.error, quantity.failedText);
    Unit targetUnit;
    const Outcome outcome = resolveUnits(quantity, target, targetUnit);
    if (outcome.error != ParseResult::NoError)
        return failure(outcome.error, outcome.failedText, outcome.suggestions);
    auto *d = new ParseResultPrivate;
    d->error = ParseResult::NoError;
    d->value = Value(total(quantity), quantity.parts.front().unit);
    d->hasTarget = target.has_value();
    d->target = targetUnit;
    return ParseResultPrivate::handle(d);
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
    const Unit unit = UnitIndex::instance().firstExactUnit(unitName);
    double value = 0;
    if (unit.isNull() || !toFinite(number, value))
        return std::nullopt;
    auto *d = new ParseResultPrivate;
    d->error = ParseResult::NoError;
    d->value = Value(negative ? -value : value, unit);
    return ParseResultPrivate::handle(d);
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
    if (tidied.contains(QLatin1Char(' '))) {
        const QStringList keywords = queryKeywords();
        qsizetype start = 0;
        while (start < tidied.size()) {
            qsizetype end = tidied.indexOf(QLatin1Char(' '), start);
            if (end < 0)
                end = tidied.size();
            const QStringView word = QStringView(tidied).mid(start, end - start);
            if (start > 0) {
                for (const QString &keyword : keywords) {
                    if (word.compare(keyword, Qt::CaseInsensitive) == 0) {
                        keywordStarts.append(start);
                        keywordEnds.append(end);
                        break;
                    }
                }
            }
            start = end + 1;
        }
    }
    if (keywordStarts.isEmpty())
        return readQuery(tidied, std::nullopt, locale);

    // The last keyword first: "5 ft 3 in in cm" asks for centimeters.
    std::optional<ParseResult> firstFailure;
    const qsizetype lastSplit = std::max<qsizetype>(0, keywordStarts.size() - maximumKeywordSplits);
    for (qsizetype k = keywordStarts.size() - 1; k >= lastSplit; --k) {
        const QStringView before = QStringView(tidied).left(keywordStarts[k]).trimmed();
        const QStringView after = QStringView(tidied).mid(keywordEnds[k]).trimmed();
        if (after.isEmpty()) {
            // "100 km in" lacks its target, but "5 ft 3 in" is a length.
            const ParseResult withoutKeyword = readQuery(before, std::nullopt, locale);
            if (withoutKeyword.isValid())
                return failure(ParseResult::MissingTarget, tidied.mid(keywordStarts[k]));
            continue;
        }
        const ParseResult result = readQuery(before, after.toString(), locale);
        if (result.isValid())
            return result;
        if (!firstFailure)
            firstFailure = result;
    }
    // Read as a whole, a keyword becomes part of a unit's name ("3 fot in m"
    // as "fot in m"): that must name a unit closely, not by a misspelling.
    const Quantity whole = splitQuantity(tidied, locale);
    for (const Part &part : whole.parts) {
        const QStringList words = part.unitText.split(QLatin1Char(' '));
        const bool hasKeyword = std::any_of(words.cbegin(), words.cend(), [](const QString &word) {
            return queryKeywords().contains(word, Qt::CaseInsensitive);
        });
        if (!hasKeyword)
            continue;
        const UnitResolution r = UnitIndex::instance().resolve(part.unitText, InvalidCategory, false);
        if (r.unit.isNull() && !r.ambiguous) {
            if (firstFailure)
                return *firstFailure;
            return failure(ParseResult::UnknownUnit, part.unitText,
                           suggestionsFor(part.unitText, InvalidCategory, {}));
        }
    }
    const ParseResult result = readQuery(tidied, std::nullopt, locale);
    if (result.isValid() || !firstFailure)
        return result;
    return *firstFailure;
}

} // namespace Velmora
