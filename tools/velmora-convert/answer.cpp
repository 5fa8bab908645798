// SPDX-License-Identifier: LGPL-2.1-or-later
#include "answer.h"

#include <QLocale>

#include <Velmora/splitvalue.h>
#include <Velmora/unitcategory.h>

#include <querykeywords_p.h>

#include "messages.h"
#include "output.h"
#include "rates.h"

#include <cmath>
#include <cstdio>

using namespace Velmora;

namespace VelmoraConvert
{

namespace
{

// The last part of a split, as people write heights: "5 feet 2.99 inches".
constexpr int splitDecimals = 2;

// A plain number that reads the same in the C form and in the locale's:
// only these skip the parse.
bool isPlainNumber(const QString &word, double &number)
{
    static const bool pointIsDecimal = [] {
        const QLocale locale;
        return locale.decimalPoint() == QLatin1String(".") && locale.groupSeparator() != QLatin1String(".");
    }();
    qsizetype i = word.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digitsStart = i;
    while (i < word.size() && word.at(i).unicode() >= u'0' && word.at(i).unicode() <= u'9')
        ++i;
    if (i == digitsStart || i - digitsStart > 15)
        return false;
    const auto digits = [&word, &i] {
        const qsizetype start = i;
        while (i < word.size() && word.at(i).unicode() >= u'0' && word.at(i).unicode() <= u'9')
            ++i;
        return i - start;
    };
    if (i < word.size() && word.at(i) == QLatin1Char('.')) {
        ++i;
        if (!pointIsDecimal || digits() == 0)
            return false;
    }
    if (i < word.size() && (word.at(i) == QLatin1Char('e') || word.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < word.size() && (word.at(i) == QLatin1Char('-') || word.at(i) == QLatin1Char('+')))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != word.size())
        return false;
    bool ok = false;
    number = word.toDouble(&ok);
    return ok && std::isfinite(number);
}

// One line of the standard input, without its line break, at most @p limit
// bytes of it (the rest is skipped); false at the end of the input. NUL bytes
// stay in the line, to be refused with it.
bool readLine(QByteArray &line, qsizetype limit, bool &cut)
{
    line.clear();
    cut = false;
    int c = 0;
    while ((c = getc_unlocked(stdin)) != EOF && c != '\n') {
        if (line.size() < limit)
            line.append(char(c));
        else
            cut = true;
    }
    return c == '\n' || !line.isEmpty() || cut;
}

QString tooLongText()
{
    return TOOL_I18NP("the text is longer than %1 character", "the text is longer than %1 characters",
                      ParseResult::maximumTextLength())
        .arg(QLocale().toString(ParseResult::maximumTextLength()));
}

QStringList wordsOf(const QString &text)
{
    return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QString decodedText(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes.data(), bytes.size());
    if (!bytes.isValidUtf8())
        text.replace(QChar(QChar::ReplacementCharacter), QChar(0xDC80));
    return text;
}

Answerer::Answerer(const Converter &converter, const Output &output)
    : m_converter(converter)
    , m_output(output)
{
}

Answer Answerer::answerArguments(const QStringList &words) const
{
    return answer(words, words.join(QLatin1Char(' ')), Bare::CommonUnits);
}

Answer Answerer::answerLine(const QByteArray &line) const
{
    return answerLine(decodedText(line));
}

Answer Answerer::answerLine(const QString &line) const
{
    const QString text = line.trimmed();
    return answer(wordsOf(text), text, Bare::OwnUnit);
}

Answer Answerer::answer(const QStringList &words, const QString &text, Bare bare) const
{
    Answer a;
    a.input = text;
    if (words.isEmpty() && !text.trimmed().isEmpty()) {
        // Nothing but control characters.
        refuse(a, m_converter.parse(text, QLocale()), text);
        return a;
    }
    if (words.isEmpty()) {
        refuse(a, ParseResult::EmptyText, QString(), {}, text);
        return a;
    }
    // Words as given (a unit name with spaces as one argument), then as
    // written in one text ("100 km mi" as one argument).
    if (quickAnswer(words, bare, a))
        return a;
    const QStringList written = wordsOf(text);
    if (written != words && quickAnswer(written, bare, a))
        return a;
    // A list of target units: the amount split over them.
    if (written.size() >= 2 && written.constLast().contains(QLatin1Char(';'))) {
        answerSplit(written.mid(0, written.size() - 1), written.constLast(), a);
        return a;
    }
    const ParseResult result = m_converter.parse(text, QLocale());
    if (result.isValid()) {
        answerParsed(result, bare, a);
        return a;
    }
    // Without a keyword, the last word as the target: its failure names the
    // unknown unit alone ("zorkmid", not "km zorkmid").
    bool hasKeyword = false;
    for (const QString &word : written)
        hasKeyword = hasKeyword || isKeyword(word);
    if (!hasKeyword && written.size() == 3) {
        const ParseResult targeted = m_converter.parse(
            written.mid(0, 2).join(QLatin1Char(' ')) + QStringLiteral(" = ") + written.constLast(), QLocale());
        if (targeted.isValid()) {
            answerParsed(targeted, bare, a);
            return a;
        }
        refuse(a, targeted, text);
        // Two exact names of different categories say so plainly.
        const Unit unit = m_converter.unit(written.at(1));
        const UnitCategory other = m_converter.categoryForUnit(written.at(2));
        if (targeted.error() == ParseResult::MixedCategories && unit.isValid() && !other.isNull())
            fail(a, Answer::DifferentCategories,
                 TOOL_I18N("cannot convert %1 (%2) to %3 (%4)")
                     .arg(unit.description(), unit.category().name(), written.at(2), other.name()));
        return a;
    }
    refuse(a, result, text);
    return a;
}

// The form scripts use, "100 km mi" with exact names, answered without the
// parse, whose first call builds the search structures; it reads these
// words as the parse does.
bool Answerer::quickAnswer(const QStringList &words, Bare bare, Answer &a) const
{
    double number = 0;
    if (words.size() < 2 || words.size() > 3 || !isPlainNumber(words.at(0), number))
        return false;
    const Unit unit = m_converter.unit(words.at(1));
    if (!unit.isValid())
        return false;
    if (words.size() == 2) {
        answerValue(Value(number, unit), nullptr, bare, a);
        return true;
    }
    if (isKeyword(words.at(2)))
        return false;
    const Unit target = unit.category().unit(words.at(2));
    if (!target.isValid())
        return false;
    a.target = words.at(2);
    answerValue(Value(number, unit), &target, bare, a);
    return true;
}

bool Answerer::isWholeConversion(const QStringList &words) const
{
    Answer a;
    return words.size() >= 3 && quickAnswer(words.mid(0, 3), Bare::OwnUnit, a) && !a.target.isEmpty();
}

void Answerer::answerParsed(const ParseResult &result, Bare bare, Answer &a) const
{
    if (!result.hasTarget()) {
        answerValue(result.value(), nullptr, bare, a);
        return;
    }
    const Unit target = result.targetUnit();
    a.target = target.symbol();
    answerValue(result.value(), &target, bare, a);
}

void Answerer::answerValue(const Value &value, const Unit *target, Bare bare, Answer &a) const
{
    a.value = value;
    const auto finite = [this](const Value &v) {
        return std::isfinite(v.number()) && std::isfinite(roundedNumber(v.number(), m_output.precision()).number);
    };
    const auto overflow = [&](const Unit &unit) {
        fail(a, Answer::Overflow,
             TOOL_I18N("the result is too large: %1 has no finite amount in %2")
                 .arg(value.toString(0, 'g', 6), unit.symbol()));
    };
    // Finite amounts whose conversion leaves the range of a double: the
    // library gives an infinite or an invalid value, the tool refuses both.
    const auto overflows = [&value](const Unit &unit) {
        const double base = value.unit().toDefault(value.number());
        return std::isinf(base) || std::isinf(unit.fromDefault(base));
    };
    if (target) {
        const Value converted = value.convertTo(*target);
        if (!converted.isValid() && !converted.isNull() && overflows(*target))
            return overflow(*target);
        if (!converted.isValid()) {
            if (lacksRate(value.unit()))
                fail(a, Answer::NoRate, noRateText(value.unit()));
            else if (lacksRate(*target))
                fail(a, Answer::NoRate, noRateText(*target));
            else
                fail(a, Answer::NoValue, TOOL_I18N("%1 has no value in %2").arg(value.toString(), target->symbol()));
            return;
        }
        if (!finite(converted))
            return overflow(*target);
        a.results = {converted};
        return;
    }
    if (bare == Bare::OwnUnit) {
        if (!finite(value))
            return overflow(value.unit());
        a.results = {value};
        return;
    }
    for (const Unit &unit : value.unit().category().mostCommonUnits()) {
        const Value converted = value.convertTo(unit);
        if ((converted.isValid() && !finite(converted)) || (!converted.isNull() && overflows(unit)))
            return overflow(unit);
        if (converted.isValid())
            a.results.append(converted);
        else if (lacksRate(unit) || lacksRate(value.unit()))
            ++a.withoutRate;
    }
}

void Answerer::answerSplit(const QStringList &quantity, const QString &targets, Answer &a) const
{
    a.target = targets;
    // "160 cm in ft;in", but "5 in ft;in" is five inches.
    ParseResult result = m_converter.parse(quantity.join(QLatin1Char(' ')), QLocale());
    if (quantity.size() > 1 && isKeyword(quantity.constLast())) {
        const ParseResult withoutKeyword = m_converter.parse(
            quantity.mid(0, quantity.size() - 1).join(QLatin1Char(' ')), QLocale());
        if (withoutKeyword.isValid() || !result.isValid())
            result = withoutKeyword;
    }
    if (!result.isValid())
        return refuse(a, result, quantity.join(QLatin1Char(' ')));
    const Value value = result.convertedValue();
    a.value = value;
    const UnitCategory category = value.unit().category();
    QList<Unit> units;
    for (const QString &name : targets.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Unit unit = category.unit(name);
        if (!unit.isValid()) {
            const QList<UnitMatch> matches = m_converter.matchUnits(name, category.id(), 3);
            if (matches.isEmpty() || matches.first().kind() > UnitMatch::CaseInsensitiveMatch
                || (matches.size() > 1 && matches.at(1).kind() == matches.first().kind()
                    && matches.at(1).unit() != matches.first().unit())) {
                return refuse(a, ParseResult::UnknownTarget, name, matches, name);
            }
            unit = matches.first().unit();
        }
        if (lacksRate(unit))
            return fail(a, Answer::NoRate, noRateText(unit));
        units.append(unit);
    }
    if (lacksRate(value.unit()))
        return fail(a, Answer::NoRate, noRateText(value.unit()));
    a.results = splitValue(value, units, splitDecimals);
    a.split = true;
    if (a.results.isEmpty()) {
        // Translators: %1 is an amount, %2 a list of units such as 'h;min'.
        fail(a, Answer::NotSplittable, TOOL_I18N("%1 cannot be split over %2").arg(value.toString(), quoted(targets)));
    }
}

void Answerer::fail(Answer &a, Answer::Failure failure, const QString &message) const
{
    a.failure = failure;
    a.message = message;
    a.results.clear();
}

void Answerer::refuse(Answer &a, const ParseResult &result, const QString &text) const
{
    refuse(a, result.error(), result.failedText(), result.suggestions(), text);
}

void Answerer::refuse(Answer &a, ParseResult::Error error, const QString &failedText,
                      const QList<UnitMatch> &suggestions, const QString &text) const
{
    a.failure = Answer::Refused;
    a.parseError = error;
    a.failedText = failedText;
    a.suggestions = suggestions;
    const QString failed = quoted(failedText.isEmpty() ? text.trimmed() : failedText);
    switch (error) {
    case ParseResult::NoError:
        break;
    case ParseResult::EmptyText:
        a.message = TOOL_I18N("nothing to convert");
        break;
    case ParseResult::TextTooLong:
        a.message = tooLongText();
        break;
    case ParseResult::InvalidCharacters:
        a.message = TOOL_I18N("the text holds control characters or broken characters");
        break;
    case ParseResult::NoNumber:
        a.message = TOOL_I18N("no number in %1").arg(failed);
        break;
    case ParseResult::InvalidNumber:
        a.message = TOOL_I18N("%1 is not a number").arg(failed);
        break;
    case ParseResult::AmbiguousNumber:
        a.message = TOOL_I18N("%1 is not a number in this locale's form; write it with its separators").arg(failed);
        break;
    case ParseResult::NoUnit:
        a.message = TOOL_I18N("no unit after the number in %1").arg(failed);
        break;
    case ParseResult::UnknownUnit:
    case ParseResult::UnknownTarget:
        a.message = TOOL_I18N("unknown unit %1").arg(failed) + didYouMean(suggestions);
        break;
    case ParseResult::AmbiguousUnit:
    case ParseResult::AmbiguousTarget:
        a.message = TOOL_I18N("%1 names more than one unit").arg(failed) + didYouMean(suggestions);
        break;
    case ParseResult::MixedCategories:
        a.message = TOOL_I18N("%1 mixes units of different categories").arg(failed);
        break;
    case ParseResult::UnitsNotAddable:
        a.message = TOOL_I18N("%1 cannot be added up").arg(failed);
        break;
    case ParseResult::MissingTarget:
        a.message = TOOL_I18N("no unit after %1").arg(failed);
        break;
    case ParseResult::TooManyAmounts:
        a.message = TOOL_I18NP("more than %1 amount to add up", "more than %1 amounts to add up",
                               ParseResult::maximumAmounts())
                        .arg(QLocale().toString(ParseResult::maximumAmounts()));
        break;
    }
}

bool Answerer::isKeyword(const QString &word) const
{
    return Velmora::isKeyword(word, queryKeywords());
}

QString Answerer::didYouMean(const QList<UnitMatch> &matches) const
{
    QStringList names;
    for (const UnitMatch &match : matches) {
        if (names.size() == 3)
            break;
        // Translators: a suggested unit name and its category, as in "'N' (Force)".
        const QString name = TOOL_I18N("%1 (%2)").arg(quoted(match.name()), match.category().name());
        if (!names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return QString();
    // Translators: follows a message about an unknown unit; %1 lists suggestions.
    return TOOL_I18N("; did you mean %1?").arg(names.join(TOOL_I18N(", or ")));
}

bool Answerer::completionCategory(const QString &before, CategoryId &category) const
{
    category = InvalidCategory;
    QStringList words = wordsOf(before);
    // The amount's unit: any.
    if (words.size() <= 1)
        return true;
    // After a keyword: the target, of the quantity's category.
    if (isKeyword(words.constLast())) {
        words.removeLast();
        category = categoryOf(words.join(QLatin1Char(' ')));
        return true;
    }
    const ParseResult result = m_converter.parse(words.join(QLatin1Char(' ')), QLocale());
    // A whole query takes no more units.
    if (result.isValid() && result.hasTarget())
        return false;
    category = result.isValid() ? result.value().unit().categoryId() : categoryOf(before);
    return true;
}

CategoryId Answerer::categoryOf(const QString &text) const
{
    const ParseResult result = m_converter.parse(text, QLocale());
    if (result.isValid())
        return result.value().unit().categoryId();
    // A mixed amount still being typed ("5 ft 3"): its last unit.
    const QStringList words = wordsOf(text);
    for (auto word = words.crbegin(); word != words.crend(); ++word) {
        const Unit unit = m_converter.unit(*word);
        if (unit.isValid())
            return unit.categoryId();
    }
    return InvalidCategory;
}

// One query per line, each answered by one line; the status is that of the
// worst line. Reading stops when the output cannot be written.
int answerStandardInput(const Answerer &answerer, Output &output)
{
    const qsizetype longest = ParseResult::maximumTextLength();
    int status = Success;
    qint64 number = 0;
    QByteArray line;
    bool cut = false;
    while (readLine(line, longest * 4, cut)) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        Answer answer;
        if (cut) {
            // A line longer than any query is answered once.
            answer.input = QString::fromUtf8(line.left(64)) + QStringLiteral("…");
            answer.failure = Answer::Refused;
            answer.parseError = ParseResult::TextTooLong;
            answer.message = tooLongText();
        } else {
            answer = answerer.answerLine(line);
        }
        // An empty line is answered by an empty line, and is no failure.
        const bool blank = answer.parseError == ParseResult::EmptyText;
        if (blank)
            answer.message.clear();
        else if (!answer.ok())
            // Translators: the line of the standard input a message is about.
            answer.where = TOOL_I18N("line %1: ").arg(QLocale().toString(number));
        if (!output.write(answer, true))
            return ConversionFailed;
        if (!answer.ok() && !blank)
            status = ConversionFailed;
    }
    return status;
}

} // namespace VelmoraConvert
