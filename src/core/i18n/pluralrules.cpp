// SPDX-License-Identifier: LGPL-2.1-or-later
#include "pluralrules_p.h"

#include <QVarLengthArray>

#include <cstring>

namespace Velmora
{

namespace
{

constexpr quint64 integerModulus = 1000000000000ull;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

PluralOperands PluralOperands::fromInteger(quint64 value)
{
    PluralOperands operands;
    operands.valid = true;
    operands.largeInteger = value >= integerModulus;
    operands.i = value % integerModulus;
    return operands;
}

PluralOperands PluralOperands::fromText(QStringView text)
{
    PluralOperands operands;
    qsizetype at = 0;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        ++at;
    // The digits as written, and where the decimal point falls among them.
    QVarLengthArray<char, 64> digits;
    qsizetype point = -1;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isAsciiDigit(c))
            digits.append(char(c.unicode()));
        else if (c == QLatin1Char('.') && point < 0)
            point = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return operands;
    if (point < 0)
        point = digits.size();
    if (at < text.size()) {
        if (text[at] != QLatin1Char('e') && text[at] != QLatin1Char('E'))
            return operands;
        ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
            negative = text[at++] == QLatin1Char('-');
        if (at == text.size())
            return operands;
        // A double's exponent has at most four digits; more is not a number written by Qt.
        qsizetype exponent = 0;
        for (int n = 0; at < text.size() && n < 5; ++at, ++n) {
            if (!isAsciiDigit(text[at]))
                return operands;
            exponent = exponent * 10 + (text[at].unicode() - '0');
        }
        if (at < text.size())
            return operands;
        point += negative ? -exponent : exponent;
    }
    // Move the point inside the digits, padding with zeros where it left them.
    if (point < 0) {
        digits.insert(digits.begin(), -point, '0');
        point = 0;
    } else if (point > digits.size()) {
        digits.insert(digits.end(), point - digits.size(), '0');
    }

    operands.valid = true;
    for (qsizetype d = 0; d < point; ++d) {
        operands.i = operands.i * 10 + quint64(digits[d] - '0');
        if (operands.i >= integerModulus) {
            operands.largeInteger = true;
            operands.i %= integerModulus;
        }
    }
    operands.v = int(digits.size() - point);
    qsizetype lastNonZero = point - 1;
    for (qsizetype d = point; d < digits.size(); ++d) {
        operands.f = (operands.f * 10 + quint64(digits[d] - '0')) % integerModulus;
        if (digits[d] != '0')
            lastNonZero = d;
    }
    operands.w = int(lastNonZero - point + 1);
    for (qsizetype d = point; d <= lastNonZero; ++d)
        operands.t = (operands.t * 10 + quint64(digits[d] - '0')) % integerModulus;
    return operands;
}

PluralRule PluralRule::forLanguage(QByteArrayView language)
{
    qsizetype end = 0;
    while (end < language.size() && language[end] != '_' && language[end] != '-' && language[end] != '.'
           && language[end] != '@')
        ++end;
    const QByteArrayView code = language.first(end);
    // CLDR's "one: i = 1 and v = 0" languages among those this library has
    // been translated into, and their neighbours with the same rule.
    for (const char *name : {"en", "de", "nl", "sv", "da", "nb", "nn", "no", "fi", "et"}) {
        if (code == QByteArrayView(name))
            return PluralRule(OneIsIntegerOne);
    }
    if (code == QByteArrayView("fr"))
        return PluralRule(French);
    if (code == QByteArrayView("es"))
        return PluralRule(Spanish);
    if (code == QByteArrayView("pl"))
        return PluralRule(Polish);
    return PluralRule(Unknown);
}

PluralRule PluralRule::forCatalogueHeader(const char *header)
{
    if (!header || !*header)
        return PluralRule(OneIsIntegerOne);
    static const char field[] = "Language:";
    for (const char *line = header; line && *line;) {
        const char *next = std::strchr(line, '\n');
        if (std::strncmp(line, field, sizeof field - 1) == 0) {
            const char *value = line + sizeof field - 1;
            while (*value == ' ' || *value == '\t')
                ++value;
            const char *end = next ? next : value + std::strlen(value);
            while (end > value && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r'))
                --end;
            return forLanguage(QByteArrayView(value, end - value));
        }
        line = next ? next + 1 : nullptr;
    }
    return PluralRule(Unknown);
}

PluralCategory PluralRule::category(const PluralOperands &o) const
{
    if (!o.valid)
        return PluralCategory::Other;
    const quint64 mod10 = o.i % 10;
    const quint64 mod100 = o.i % 100;
    // "e = 0 and i != 0 and i % 1000000 = 0 and v = 0": the compact exponent
    // e is always 0 here, numbers are written out in full.
    const bool roundMillion = !o.integerIs(0) && o.i % 1000000 == 0 && o.v == 0;
    switch (m_kind) {
    case OneIsIntegerOne:
        return o.integerIs(1) && o.v == 0 ? PluralCategory::One : PluralCategory::Other;
    case French:
        if (o.integerIs(0) || o.integerIs(1))
            return PluralCategory::One;
        return roundMillion ? PluralCategory::Many : PluralCategory::Other;
    case Spanish:
        // n = 1: one and nothing else, "1.0" and "1.00" included.
        if (o.integerIs(1) && o.t == 0)
            return PluralCategory::One;
        return roundMillion ? PluralCategory::Many : PluralCategory::Other;
    case Polish:
        if (o.v != 0)
            return PluralCategory::Other;
        if (o.integerIs(1))
            return PluralCategory::One;
        if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    case Unknown:
        break;
    }
    return PluralCategory::Other;
}

} // namespace Velmora
