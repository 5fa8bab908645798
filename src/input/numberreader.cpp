// SPDX-License-Identifier: LGPL-2.1-or-later
#include "numberreader_p.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace Velmora
{

namespace
{

constexpr qsizetype maximumExponentDigits = 4;

QChar singleCharacter(const QString &text, QChar fallback)
{
    return text.size() == 1 ? text.front() : fallback;
}

} // namespace

NumberForm localeForm(const QLocale &locale)
{
    // QLocale hands its separators out as new strings; most callers pass
    // the same locale call after call.
    thread_local QLocale last = QLocale::c();
    thread_local NumberForm form{QLatin1Char('.'), QLatin1Char(',')};
    if (!(locale == last)) {
        form = {singleCharacter(locale.decimalPoint(), QLatin1Char('.')),
                singleCharacter(locale.groupSeparator(), QLatin1Char(','))};
        last = locale;
    }
    return form;
}

namespace
{

bool isSeparator(QChar c, const NumberForm &form)
{
    return c == u'.' || c == u',' || c == form.decimal || c == form.group;
}

// Reads digits with group separators (first group one to three digits, the
// others exactly three) and at most one decimal separator into the C form.
// Nothing when the text is not in that form.
std::optional<QString> canonicalDecimal(QStringView text, QChar decimal, QChar group)
{
    QString out;
    out.reserve(text.size());
    qsizetype groupDigits = 0;
    qsizetype leadingDigits = 0;
    bool grouped = false;
    bool inFraction = false;
    qsizetype fractionDigits = 0;
    for (const QChar c : text) {
        if (isDigit(c)) {
            out.append(c);
            if (inFraction)
                ++fractionDigits;
            else if (grouped)
                ++groupDigits;
            else
                ++leadingDigits;
        } else if (c == group && !inFraction) {
            if (grouped ? groupDigits != 3 : (leadingDigits < 1 || leadingDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else if (c == decimal && !inFraction) {
            if (grouped && groupDigits != 3)
                return std::nullopt;
            inFraction = true;
            out.append(QLatin1Char('.'));
        } else {
            return std::nullopt;
        }
    }
    if (grouped && !inFraction && groupDigits != 3)
        return std::nullopt;
    if (inFraction && fractionDigits == 0)
        return std::nullopt;
    if (leadingDigits == 0 && !grouped && fractionDigits == 0)
        return std::nullopt;
    return out;
}

} // namespace

bool toFinite(QStringView cForm, double &value)
{
    std::array<char, 2 * maximumNumberLength> buffer;
    if (cForm.size() > qsizetype(buffer.size()))
        return false;
    for (qsizetype i = 0; i < cForm.size(); ++i) {
        const char16_t c = cForm[i].unicode();
        if (c >= 0x80)
            return false;
        buffer[std::size_t(i)] = char(c);
    }
    const char *end = buffer.data() + cForm.size();
    const auto [stop, error] = std::from_chars(buffer.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

namespace
{

// Plain digits from @p position; the end, or @p position when there are none.
qsizetype digitsEnd(QStringView text, qsizetype position)
{
    qsizetype end = position;
    while (end < text.size() && isDigit(text[end]) && end - position < maximumNumberLength)
        ++end;
    return end;
}

// "n/d" at @p position, both plain digits, not followed by more of a number.
bool readFraction(QStringView text, qsizetype position, double &value, qsizetype &end, bool &zeroDenominator)
{
    const qsizetype numeratorEnd = digitsEnd(text, position);
    if (numeratorEnd == position || numeratorEnd >= text.size() || text[numeratorEnd] != u'/')
        return false;
    const qsizetype denominatorEnd = digitsEnd(text, numeratorEnd + 1);
    if (denominatorEnd == numeratorEnd + 1)
        return false;
    if (denominatorEnd < text.size() && (text[denominatorEnd] == u'.' || text[denominatorEnd] == u','
                                         || text[denominatorEnd] == u'/'))
        return false;
    double numerator = 0;
    double denominator = 0;
    if (!toFinite(text.mid(position, numeratorEnd - position), numerator)
        || !toFinite(text.mid(numeratorEnd + 1, denominatorEnd - numeratorEnd - 1), denominator))
        return false;
    zeroDenominator = denominator == 0;
    value = numerator / denominator;
    end = denominatorEnd;
    return true;
}

} // namespace

NumberReading readNumber(QStringView text, qsizetype position, const QLocale &locale)
{
    NumberReading reading;
    reading.end = position;
    qsizetype p = position;
    if (p < text.size() && isSign(text[p])) {
        reading.negative = text[p] != u'+';
        ++p;
    }
    const NumberForm form = localeForm(locale);
    const qsizetype mantissaStart = p;
    bool plain = true;
    while (p < text.size() && p - mantissaStart <= maximumNumberLength) {
        const QChar c = text[p];
        if (isDigit(c)) {
            ++p;
        } else if (isSeparator(c, form) && p + 1 < text.size() && isDigit(text[p + 1])) {
            plain = false;
            ++p;
        } else {
            break;
        }
    }
    if (p == mantissaStart) {
        reading.error = ParseResult::NoNumber;
        return reading;
    }
    if (p - mantissaStart > maximumNumberLength) {
        reading.error = ParseResult::InvalidNumber;
        reading.end = p;
        return reading;
    }
    const QStringView mantissa = text.mid(mantissaStart, p - mantissaStart);

    // A plain whole number may start a fraction: "3/4", or "1 1/2".
    if (plain) {
        double fraction = 0;
        qsizetype end = 0;
        bool zero = false;
        if (readFraction(text, mantissaStart, fraction, end, zero)) {
            reading.end = end;
            reading.error = zero ? ParseResult::InvalidNumber : ParseResult::NoError;
            reading.value = reading.negative ? -fraction : fraction;
            return reading;
        }
        if (p + 1 < text.size() && text[p] == u' ' && isDigit(text[p + 1])
            && readFraction(text, p + 1, fraction, end, zero)) {
            double whole = 0;
            if (!toFinite(mantissa, whole) || zero) {
                reading.error = ParseResult::InvalidNumber;
                reading.end = end;
                return reading;
            }
            const double sum = whole + fraction;
            reading.value = reading.negative ? -sum : sum;
            reading.end = end;
            return reading;
        }
    }

    QString cForm;
    if (plain) {
        cForm = mantissa.toString();
    } else if (auto local = canonicalDecimal(mantissa, form.decimal, form.group)) {
        // Where both forms read the text, the locale's reading wins.
        cForm = *local;
    } else if (auto c = canonicalDecimal(mantissa, QLatin1Char('.'), QLatin1Char(','))) {
        cForm = *c;
    } else {
        const bool otherForm = canonicalDecimal(mantissa, QLatin1Char(','), QLatin1Char('.')).has_value();
        reading.error = otherForm ? ParseResult::AmbiguousNumber : ParseResult::InvalidNumber;
        reading.end = p;
        return reading;
    }

    // An exponent only where digits follow the e: "5 Em" is exameters.
    if (p + 1 < text.size() && (text[p] == u'e' || text[p] == u'E')) {
        qsizetype q = p + 1;
        QString exponent = QStringLiteral("e");
        if (q < text.size() && isSign(text[q])) {
            exponent.append(text[q] == u'+' ? QLatin1Char('+') : QLatin1Char('-'));
            ++q;
        }
        const qsizetype end = digitsEnd(text, q);
        if (end > q) {
            if (end - q > maximumExponentDigits) {
                reading.error = ParseResult::InvalidNumber;
                reading.end = end;
                return reading;
            }
            exponent.append(text.mid(q, end - q));
            cForm.append(exponent);
            p = end;
        }
    }
    reading.end = p;
    double value = 0;
    if (!toFinite(cForm, value)) {
        reading.error = ParseResult::InvalidNumber;
        return reading;
    }
    reading.value = reading.negative ? -value : value;
    return reading;
}

} // namespace Velmora
