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
    QVarLengthArray<char, 64> latin1(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80)
            return PluralOperands();
        latin1[i] = char(text[i].unicode());
    }
    return fromLatin1(latin1.constData(), latin1.size());
}

// The common form, "-ddd.ddd" with at most twelve digits on either side,
// in one pass; false for anything else.
static bool plainOperands(const char *text, qsizetype length, PluralOperands *operands)
{
    qsizetype at = 0;
    if (at < length && text[at] == '-')
        ++at;
    quint64 whole = 0;
    int integerDigits = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at, ++integerDigits)
        whole = whole * 10 + quint64(text[at] - '0');
    if (integerDigits == 0 || integerDigits > 12)
        return false;
    quint64 fraction = 0;
    int fractionDigits = 0;
    if (at < length && text[at] == '.') {
        for (++at; at < length && text[at] >= '0' && text[at] <= '9'; ++at, ++fractionDigits)
            fraction = fraction * 10 + quint64(text[at] - '0');
        if (fractionDigits > 12)
            return false;
    }
    if (at != length)
        return false;
    operands->valid = true;
    operands->i = whole;
    operands->v = fractionDigits;
    operands->f = fraction;
    quint64 trimmed = fraction;
    int trimmedDigits = fractionDigits;
    while (trimmed != 0 && trimmed % 10 == 0) {
        trimmed /= 10;
        --trimmedDigits;
    }
    operands->t = trimmed;
    operands->w = trimmed == 0 ? 0 : trimmedDigits;
    return true;
}

PluralOperands PluralOperands::fromLatin1(const char *text, qsizetype length)
{
    PluralOperands operands;
    if (plainOperands(text, length, &operands))
        return operands;
    qsizetype at = 0;
    if (at < length && (text[at] == '-' || text[at] == '+'))
        ++at;
    // The digits as written, without the point, and where the point falls
    // among them once the exponent has moved it.
    const qsizetype first = at;
    qsizetype point = -1;
    qsizetype count = 0;
    // Where the point is written, so digit k is read past it.
    qsizetype writtenPoint = -1;
    for (; at < length; ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            ++count;
        } else if (text[at] == '.' && point < 0) {
            point = count;
            writtenPoint = at;
        } else {
            break;
        }
    }
    if (count == 0 || at - first == 0)
        return operands;
    if (point < 0)
        point = count;
    if (at < length) {
        if (text[at] != 'e' && text[at] != 'E')
            return operands;
        ++at;
        bool negative = false;
        if (at < length && (text[at] == '-' || text[at] == '+'))
            negative = text[at++] == '-';
        if (at == length)
            return operands;
        // A double's exponent has at most four digits; more is not a number written by Qt.
        qsizetype exponent = 0;
        for (int n = 0; at < length && n < 5; ++at, ++n) {
            if (!isAsciiDigit(QLatin1Char(text[at])))
                return operands;
            exponent = exponent * 10 + (text[at] - '0');
        }
        if (at < length)
            return operands;
        point += negative ? -exponent : exponent;
    }

    // Digit k of the number, where digits before 0 and from count on are
    // the zeros that the point's move left.
    auto digit = [&](qsizetype k) -> quint64 {
        if (k < 0 || k >= count)
            return 0;
        const qsizetype position = first + k;
        return quint64(text[writtenPoint >= 0 && position >= writtenPoint ? position + 1 : position] - '0');
    };
    // Appends a digit, keeping the value below the modulus.
    auto push = [](quint64 &value, quint64 d, bool *large) {
        value = value * 10 + d;
        if (value >= integerModulus) {
            value %= integerModulus;
            if (large)
                *large = true;
        }
    };
    operands.valid = true;
    for (qsizetype k = 0; k < point; ++k)
        push(operands.i, digit(k), &operands.largeInteger);
    const qsizetype fractionStart = point;
    operands.v = count > point ? int(count - point) : 0;
    qsizetype lastNonZero = fractionStart - 1;
    for (qsizetype k = fractionStart; k < count; ++k) {
        push(operands.f, digit(k), nullptr);
        if (digit(k) != 0)
            lastNonZero = k;
    }
    operands.w = int(lastNonZero - fractionStart + 1);
    for (qsizetype k = fractionStart; k <= lastNonZero; ++k)
        push(operands.t, digit(k), nullptr);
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
