// SPDX-License-Identifier: LGPL-2.1-or-later
#include "output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

#include <Velmora/unitcategory.h>

#include "answer.h"
#include "messages.h"
#include "rates.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Velmora;

namespace VelmoraConvert
{

// Set by main() when the tool was started with standard output closed.
bool standardOutputClosed = false;

namespace
{

// Reads the exponent from text made with the 'e' format: everything after the 'e', sign included,
// so "1.00000e-05" gives -5. The text must contain an 'e'; roundedNumber() passes finite numbers
// only, since "inf" and "nan" have none.
int exponentOf(const QString &scientific)
{
    return scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
}

// Gives the "kind" of a JSON error object. Refused leaves the switch, because the parser then
// holds the precise reason and its enumerator's name is used instead. The other failures are named
// here, and these strings are part of what scripts read.
const char *errorName(const Answer &answer)
{
    switch (answer.failure) {
    case Answer::None:
        return "";
    case Answer::DifferentCategories:
        return "DifferentCategories";
    case Answer::NoRate:
        return "NoRate";
    case Answer::Overflow:
        return "Overflow";
    case Answer::NoValue:
        return "NoValue";
    case Answer::NotSplittable:
        return "NotSplittable";
    case Answer::Refused:
        break;
    }
    // The parse's own names of its errors.
    return QMetaEnum::fromType<ParseResult::Error>().valueToKey(answer.parseError);
}

QJsonObject unitObject(const Unit &unit)
{
    return {{QStringLiteral("id"), int(unit.id())}, {QStringLiteral("symbol"), unit.symbol()}};
}

} // namespace

// QString::number() ignores the locale, so the decimal separator is a point everywhere.
QString RoundedNumber::text() const
{
    if (decimals < 0)
        return QString::number(number, 'g', digits);
    return QString::number(number, 'f', decimals);
}

// Rounds by printing in exponent form and reading the text back, so that the number and the
// decimals shown for it agree. With digits 0, 1234567.8 has exponent 6, so 7 significant digits
// are kept, giving 1234568 with no decimals.
RoundedNumber roundedNumber(double number, int digits)
{
    RoundedNumber rounded;
    // Negative zero compares equal to 0.0, so it is replaced too. Zero, infinity and NaN then
    // return at once with 0 decimals, as they have no exponent to work from.
    rounded.number = number == 0.0 ? 0.0 : number; // no "-0"
    if (!std::isfinite(number) || number == 0.0)
        return rounded;
    int significant = digits;
    if (significant <= 0) {
        // Every digit before the point, and at least six.
        const int exponent = exponentOf(QString::number(number, 'e', 5));
        // Below exponent 15 the significant digits grow with the integer part, so none of its
        // digits is rounded away. Beyond that the exponent form is used and six digits are enough.
        significant = exponent >= 0 && exponent < 15 ? std::max(6, exponent + 1) : 6;
    }
    const QString scientific = QString::number(number, 'e', significant - 1);
    rounded.number = scientific.toDouble();
    rounded.digits = significant;
    // Taken from the rounded text, since rounding can carry into a new digit: 9.9999996 at six
    // digits becomes "1.00000e+01", exponent 1 and not 0. Rounding up close to the largest double
    // can also overflow to infinity, which returns before any decimals are worked out.
    const int exponent = exponentOf(scientific);
    if (!std::isfinite(rounded.number))
        return rounded;
    // Very large and very small amounts read best in exponent form.
    if (exponent < -4 || exponent >= 15) {
        rounded.decimals = -1;
        return rounded;
    }
    // Digits left for after the point: 62.1371 at six digits has exponent 1, so 6 - 1 - 1 = 4. The
    // result is negative when fewer digits are asked for than the integer part has, as for 12345
    // at two digits, which prints as 12000 with 0 decimals.
    int decimals = std::max(0, significant - 1 - exponent);
    QString plain = QString::number(rounded.number, 'f', decimals);
    // Drops trailing zeros, so 2.50000 ends with 1 decimal. Stopping at 0 decimals protects the
    // zeros before the point, as in 100.
    while (decimals > 0 && plain.endsWith(QLatin1Char('0'))) {
        plain.chop(1);
        --decimals;
    }
    rounded.decimals = decimals;
    return rounded;
}

Output::Output(Format format, bool symbols, int precision)
    : m_format(format)
    , m_symbols(symbols)
    , m_precision(precision)
{
}

// The unit is attached to the rounded number, so its text is chosen for the amount the reader
// sees. Symbols, fractions and whole amounts of 2147483648 or more skip the integer form and are
// written with the format and decimals that roundedNumber() chose.
QString Output::amountText(const Value &value) const
{
    const RoundedNumber rounded = roundedNumber(value.number(), m_precision);
    const Value shown(rounded.number, value.unit());
    if (rounded.decimals < 0)
        return m_symbols ? shown.toSymbolString(0, 'g', rounded.digits) : shown.toString(0, 'g', rounded.digits);
    // Whole amounts take the unit's integer form ("1 mile", "5 miles").
    if (rounded.isWhole() && !m_symbols && std::fabs(rounded.number) < 2147483648.0)
        return shown.toString();
    return m_symbols ? shown.toSymbolString(0, 'f', rounded.decimals) : shown.toString(0, 'f', rounded.decimals);
}

// The result tells whether standard output still works, not whether the answer succeeded: a failed
// conversion whose message was written returns true. Callers can therefore stop on false and go on
// after a bad query.
bool Output::write(const Answer &answer, bool lineForFailure)
{
    if (!answer.ok()) {
        if (!answer.message.isEmpty())
            message(answer.where + answer.message);
        if (m_format == Format::Json) {
            QJsonArray suggestions;
            for (const UnitMatch &match : answer.suggestions)
                suggestions.append(QJsonObject{{QStringLiteral("name"), match.name()},
                                               {QStringLiteral("unit"), unitObject(match.unit())},
                                               {QStringLiteral("category"), match.category().name()}});
            // The message goes in without the "where" prefix that standard error gets. JSON writes
            // this object whatever lineForFailure says.
            const QJsonObject error{{QStringLiteral("kind"), QString::fromLatin1(errorName(answer))},
                                    {QStringLiteral("message"), answer.message},
                                    {QStringLiteral("failed"), answer.failedText},
                                    {QStringLiteral("suggestions"), suggestions}};
            return writeLine(QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("input"), answer.input}, {QStringLiteral("error"), error}})
                    .toJson(QJsonDocument::Compact)));
        }
        return lineForFailure ? writeLine(QString()) : !m_failed;
    }

    // A split answer is one line holding all its parts. It needs at least one result, because the
    // last one stands in when every part is zero.
    if (answer.split) {
        // Parts of nothing are left out: "1 hour 45 minutes", "5 inches".
        QStringList texts;
        QStringList numbers;
        QJsonArray parts;
        for (const Value &part : answer.results) {
            // Zero parts stay in the terse numbers and the JSON parts, so positions keep their
            // meaning for scripts: 0 feet 5 inches is "0 5" in terse form but "5 inches" as text.
            numbers.append(roundedNumber(part.number(), m_precision).text());
            parts.append(QJsonObject{{QStringLiteral("value"), part.number()},
                                     {QStringLiteral("unit"), unitObject(part.unit())}});
            if (part.number() != 0.0)
                texts.append(amountText(part));
        }
        if (texts.isEmpty())
            texts.append(amountText(answer.results.constLast()));
        const QString text = texts.join(QLatin1Char(' '));
        if (m_format == Format::Terse)
            return writeLine(numbers.join(QLatin1Char(' ')));
        if (m_format == Format::Text)
            return writeLine(text);
        const QJsonObject object{{QStringLiteral("input"), answer.input},
                                 {QStringLiteral("value"), answer.value.number()},
                                 {QStringLiteral("unit"), unitObject(answer.value.unit())},
                                 {QStringLiteral("category"), answer.value.unit().category().name()},
                                 {QStringLiteral("target"), answer.target},
                                 {QStringLiteral("parts"), parts},
                                 {QStringLiteral("text"), text}};
        return writeLine(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }

    for (const Value &result : answer.results) {
        bool written = false;
        if (m_format == Format::Text) {
            written = writeLine(amountText(result));
        } else if (m_format == Format::Terse) {
            written = writeLine(roundedNumber(result.number(), m_precision).text());
        } else {
            // "value" and "result" carry full precision; only "text" is rounded.
            const QJsonObject object{{QStringLiteral("input"), answer.input},
                                     {QStringLiteral("value"), answer.value.number()},
                                     {QStringLiteral("unit"), unitObject(answer.value.unit())},
                                     {QStringLiteral("category"), answer.value.unit().category().name()},
                                     {QStringLiteral("target"), unitObject(result.unit())},
                                     {QStringLiteral("result"), result.number()},
                                     {QStringLiteral("text"), amountText(result)}};
            written = writeLine(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        }
        // The failure has already been reported by writeText(), so the remaining results are
        // dropped without another message.
        if (!written)
            return false;
    }
    // Goes to standard error after the results, which keeps standard output to one line per
    // result.
    if (answer.withoutRate > 0)
        message(withoutRateText(answer.withoutRate));
    return !m_failed;
}

bool Output::writeLine(const QString &text)
{
    return writeText(text + QLatin1Char('\n'));
}

// All output to standard output passes through here, which is what makes the failure sticky: after
// the first error, later calls return false without writing or reporting.
bool Output::writeText(const QString &text)
{
    if (m_failed)
        return false;
    const QByteArray bytes = text.toUtf8();
    int error = 0;
    // Flushing at each write brings errors such as a full disk to light now, while they can still
    // change the exit status. The flush is skipped after a short write, so errno belongs to the
    // call that failed.
    if (standardOutputClosed)
        error = EBADF;
    else if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
             || std::fflush(stdout) != 0)
        error = errno;
    if (error == 0)
        return true;
    m_failed = true;
    // Translators: %1 is the system's reason, such as "No space left on device".
    message(TOOL_I18N("cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    return false;
}

// Does not look at m_failed, since it must still work to report that standard output failed. Its
// own write errors are ignored: there is nowhere left to report them.
void Output::message(const QString &text)
{
    const QByteArray bytes = (QStringLiteral("velmora-convert: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace VelmoraConvert
