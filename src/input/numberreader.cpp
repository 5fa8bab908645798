// SPDX-License-Identifier: LGPL-2.1-or-later
#include "numberreader_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace Velmora
{

namespace
{

// Turns the text at a given position into a double and reports where it ended, or which error
// stopped it. readNumber() leads: it takes the sign, collects a mantissa of digits and separators,
// tries a fraction, then an exponent, and converts last. A mantissa of digits alone is converted
// by toFinite() in the C form; one with separators goes to the locale and, if that refuses it, may
// go to the C locale. The sign stays out of the converted text and is put on at the end by
// signedValue(). Between calls only localeForm() keeps state, a cache per thread.
constexpr qsizetype maximumExponentDigits = 4;

// A separator that is empty or longer than one character cannot be compared with a single QChar,
// so the fallback stands in for it.
QChar singleCharacter(const QString &text, QChar fallback)
{
    return text.size() == 1 ? text.front() : fallback;
}

} // namespace

NumberForm localeForm(const QLocale &locale)
{
    // QLocale hands its separators out as new strings; most callers pass
    // the same locale call after call. The cache holds no QLocale, which a
    // parse at exit would find destroyed with the thread's other objects.
    struct Cached {
        // No QLocale enumerator is negative, so the first call on a thread misses the cache and
        // fills it.
        int language = -1;
        int script = -1;
        int territory = -1;
        NumberForm form{QLatin1Char('.'), QLatin1Char(',')};
    };
    thread_local Cached cached;
    const int language = int(locale.language());
    const int script = int(locale.script());
    const int territory = int(locale.territory());
    if (cached.language != language || cached.script != script || cached.territory != territory) {
        cached.form = {singleCharacter(locale.decimalPoint(), QLatin1Char('.')),
                       singleCharacter(locale.groupSeparator(), QLatin1Char(','))};
        cached.language = language;
        cached.script = script;
        cached.territory = territory;
    }
    // Returned as a copy: a later call with another locale refills the cache without changing the
    // form a caller holds.
    return cached.form;
}

namespace
{

// The C form's two separators count in every locale, so that "2.5" is collected whole even where
// the decimal separator is a comma; the conversion decides later what it means.
bool isSeparator(QChar c, const NumberForm &form)
{
    return c == u'.' || c == u',' || c == form.decimal || c == form.group;
}

// Digits with group separators (first group one to three digits, the
// others exactly three) and at most one decimal separator: the shape of a
// number in a form, to tell a number of another locale from no number.
bool canonicalDecimal(QStringView text, QChar decimal, QChar group)
{
    qsizetype groupDigits = 0;
    qsizetype leadingDigits = 0;
    bool grouped = false;
    bool inFraction = false;
    qsizetype fractionDigits = 0;
    for (const QChar c : text) {
        if (isDigit(c)) {
            if (inFraction)
                ++fractionDigits;
            else if (grouped)
                ++groupDigits;
            else
                ++leadingDigits;
        } else if (c == group && !inFraction) {
            // A separator closes the group before it. With '.' grouping, "1.234,5" passes with one
            // leading digit and a group of three, while "12.34.567" fails at its second '.'
            // because the group holds only two digits.
            if (grouped ? groupDigits != 3 : (leadingDigits < 1 || leadingDigits > 3))
                return false;
            grouped = true;
            groupDigits = 0;
        } else if (c == decimal && !inFraction) {
            if (grouped && groupDigits != 3)
                return false;
            inFraction = true;
        } else {
            return false;
        }
    }
    // The loop checks a group only when a separator follows, so the last group of a number without
    // a fraction is checked here: "1.5" read with '.' as group ends with one digit and fails.
    if (grouped && !inFraction && groupDigits != 3)
        return false;
    if (inFraction && fractionDigits == 0)
        return false;
    if (leadingDigits == 0 && !grouped && fractionDigits == 0)
        return false;
    return true;
}

} // namespace

// False for empty text, for trailing characters and for a magnitude out of range such as "1e999".
// The value may have been written even then, so it counts only when the result is true.
bool toFinite(QStringView cForm, double &value)
{
    // The longest text built here is a mantissa of 40 characters, an 'e', a sign and four digits,
    // 46 in all, which fits the 80.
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
    // from_chars() stops quietly at the first character it cannot use, so comparing with the end
    // refuses "12x". It also reads words such as "inf", which isfinite() turns away.
    return error == std::errc() && stop == end && std::isfinite(value);
}

namespace
{

// Plain digits from @p position; the end, or @p position when there are none.
qsizetype digitsEnd(QStringView text, qsizetype position)
{
    qsizetype end = position;
    // The limit keeps a hostile run of digits cheap; a longer run ends in its middle, with a digit
    // still at the returned position.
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
    // Part of "3/4.5" or "1/2/3" must not pass for a fraction with the rest left over as a unit.
    // The outputs are written only on success, so a caller's values survive a refusal.
    if (denominatorEnd < text.size() && (text[denominatorEnd] == u'.' || text[denominatorEnd] == u','
                                         || text[denominatorEnd] == u'/'))
        return false;
    double numerator = 0;
    double denominator = 0;
    if (!toFinite(text.mid(position, numeratorEnd - position), numerator)
        || !toFinite(text.mid(numeratorEnd + 1, denominatorEnd - numeratorEnd - 1), denominator))
        return false;
    // A zero denominator still counts as a fraction read, so that the caller can refuse "3/0" as a
    // number instead of taking "/0" for a unit. The value is then infinite or NaN and must not be
    // used.
    zeroDenominator = denominator == 0;
    value = numerator / denominator;
    end = denominatorEnd;
    return true;
}

// The vulgar fraction characters as numerator and denominator; {0, 0} for others.
std::pair<int, int> vulgarFraction(QChar c)
{
    switch (c.unicode()) {
    case 0x00BC: return {1, 4};
    case 0x00BD: return {1, 2};
    case 0x00BE: return {3, 4};
    case 0x2150: return {1, 7};
    case 0x2151: return {1, 9};
    case 0x2152: return {1, 10};
    case 0x2153: return {1, 3};
    case 0x2154: return {2, 3};
    case 0x2155: return {1, 5};
    case 0x2156: return {2, 5};
    case 0x2157: return {3, 5};
    case 0x2158: return {4, 5};
    case 0x2159: return {1, 6};
    case 0x215A: return {5, 6};
    case 0x215B: return {1, 8};
    case 0x215C: return {3, 8};
    case 0x215D: return {5, 8};
    case 0x215E: return {7, 8};
    // The zero denominator marks a character that is no fraction; startsVulgarFraction() tests
    // just that, and callers divide only after it.
    default: return {0, 0};
    }
}

// The digit a superscript stands for, or -1.
int superscriptDigit(QChar c)
{
    switch (c.unicode()) {
    case 0x2070: return 0;
    case 0x00B9: return 1;
    case 0x00B2: return 2;
    case 0x00B3: return 3;
    default:
        // Superscripts one to three lie outside the block of the others and need their own cases;
        // from four on the offset is the digit, as 0x2075 - 0x2070 = 5.
        return c.unicode() >= 0x2074 && c.unicode() <= 0x2079 ? int(c.unicode() - 0x2070) : -1;
    }
}

bool isBlank(QChar c)
{
    return c == u' ' || c.unicode() == 0x00A0 || c.unicode() == 0x202F || c.unicode() == 0x2009;
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c.unicode() == 0x2019;
}

// Where a locale groups digits by blanks or apostrophes, people type any
// blank or either apostrophe between the groups.
bool isLooseGroup(QChar c, const NumberForm &form)
{
    return (isBlank(form.group) && isBlank(c)) || (isApostrophe(form.group) && isApostrophe(c));
}

// Exactly three digits at @p position, then no further digit.
bool isDigitGroup(QStringView text, qsizetype position)
{
    // The length test comes first because the position may lie past the end. The fourth character
    // matters too: in "1 0000" the blank is followed by four digits and groups nothing.
    return position + 3 <= text.size() && isDigit(text[position]) && isDigit(text[position + 1])
        && isDigit(text[position + 2]) && (position + 3 == text.size() || !isDigit(text[position + 3]));
}

// "e-3", or "×10⁻³", "x 10^-3", "*10**3": the exponent in the C form and
// where it ends; nothing when the text has none.
std::optional<std::pair<QString, qsizetype>> readExponent(QStringView text, qsizetype p, NumberReading &reading)
{
    // An empty result has two meanings: with the error untouched there is no exponent and the text
    // at p belongs to the unit; with the error set the exponent was too long and reading must
    // stop. The caller has to check the error, which must be NoError on entry.
    const qsizetype size = text.size();
    // An exponent only where digits follow the e: "5 Em" is exameters.
    if (p + 1 < size && (text[p] == u'e' || text[p] == u'E')) {
        qsizetype q = p + 1;
        QString exponent = QStringLiteral("e");
        if (q < size && isSign(text[q])) {
            // The Unicode minus becomes an ASCII one here, since the C form knows no other.
            exponent.append(text[q] == u'+' ? QLatin1Char('+') : QLatin1Char('-'));
            ++q;
        }
        const qsizetype end = digitsEnd(text, q);
        if (end == q)
            return std::nullopt;
        if (end - q > maximumExponentDigits) {
            reading.error = ParseResult::InvalidNumber;
            reading.end = end;
            return std::nullopt;
        }
        exponent.append(text.mid(q, end - q));
        return std::make_pair(exponent, end);
    }
    // From here on q runs ahead while p stays, so a text that proves to have no power of ten gives
    // back its blank and its times sign.
    qsizetype q = p;
    if (q < size && text[q] == u' ')
        ++q;
    if (q >= size)
        return std::nullopt;
    const char16_t times = text[q].unicode();
    if (times != u'x' && times != u'X' && times != u'*' && times != 0x00D7 && times != 0x00B7 && times != 0x22C5)
        return std::nullopt;
    ++q;
    if (q < size && text[q] == u' ')
        ++q;
    // Without "10" after it the sign is no part of an exponent, as in "3 x 4".
    if (q + 2 > size || text[q] != u'1' || text[q + 1] != u'0')
        return std::nullopt;
    q += 2;
    QString exponent = QStringLiteral("e");
    qsizetype digitsStart = 0;
    if (q < size && (text[q] == u'^' || (text[q] == u'*' && q + 1 < size && text[q + 1] == u'*'))) {
        q += text[q] == u'^' ? 1 : 2;
        if (q < size && isSign(text[q])) {
            exponent.append(text[q] == u'+' ? QLatin1Char('+') : QLatin1Char('-'));
            ++q;
        }
        digitsStart = q;
        q = digitsEnd(text, q);
        exponent.append(text.mid(digitsStart, q - digitsStart));
    } else {
        if (q < size && (text[q].unicode() == 0x207B || text[q].unicode() == 0x207A)) {
            exponent.append(text[q].unicode() == 0x207B ? QLatin1Char('-') : QLatin1Char('+'));
            ++q;
        }
        digitsStart = q;
        // The bound lets one digit more than allowed through, so that the length check below can
        // tell five digits from four.
        while (q < size && superscriptDigit(text[q]) >= 0 && q - digitsStart <= maximumExponentDigits) {
            exponent.append(QLatin1Char(char('0' + superscriptDigit(text[q]))));
            ++q;
        }
    }
    // Measured after the sign, so "10^-" and a bare "×10" count as no exponent.
    if (q == digitsStart)
        return std::nullopt;
    if (q - digitsStart > maximumExponentDigits) {
        reading.error = ParseResult::InvalidNumber;
        reading.end = q;
        return std::nullopt;
    }
    return std::make_pair(exponent, q);
}

double signedValue(const NumberReading &reading, double value)
{
    return reading.negative ? -value : value;
}

} // namespace

bool startsVulgarFraction(QChar c)
{
    return vulgarFraction(c).second != 0;
}

NumberReading readNumber(QStringView text, qsizetype position, const QLocale &locale)
{
    NumberReading reading;
    // A sign without a number after it leaves the end at the start position, so a NoNumber reading
    // has consumed nothing.
    reading.end = position;
    qsizetype p = position;
    if (p < text.size() && isSign(text[p])) {
        reading.negative = text[p] != u'+';
        ++p;
    }
    // "½ cup": one character for the whole number.
    if (p < text.size() && startsVulgarFraction(text[p])) {
        const auto [numerator, denominator] = vulgarFraction(text[p]);
        reading.value = signedValue(reading, double(numerator) / double(denominator));
        reading.end = p + 1;
        return reading;
    }
    const NumberForm form = localeForm(locale);
    const qsizetype mantissaStart = p;
    bool plain = true;
    bool looseGroups = false;
    // Runs to one character past the limit; the check after the loop recognizes an overlong
    // mantissa by that.
    while (p < text.size() && p - mantissaStart <= maximumNumberLength) {
        const QChar c = text[p];
        if (isDigit(c)) {
            ++p;
        } else if (isLooseGroup(c, form)) {
            // Tested before isSeparator(), which would take a blank group separator in front of
            // shorter digit runs as well. The slash keeps "1 100/200" a mixed fraction: the loop
            // stops after the 1, and the result is 1.5 instead of 1100 with a rest.
            if (p == mantissaStart || !isDigitGroup(text, p + 1) || (p + 4 < text.size() && text[p + 4] == u'/'))
                break;
            plain = false;
            looseGroups = true;
            // A digit must follow, so a final '.' or ',' stays outside the number.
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
    // "1'000" or "1 000" where the locale groups otherwise: another
    // locale's grouping, not one foot and nothing, nor a number and "000".
    if (p < text.size() && (isBlank(text[p]) || isApostrophe(text[p])) && !isLooseGroup(text[p], form)
        && mantissa.size() <= 3 && std::all_of(mantissa.cbegin(), mantissa.cend(), isDigit)
        && isDigitGroup(text, p + 1) && !(p + 4 < text.size() && text[p + 4] == u'/')) {
        reading.error = ParseResult::AmbiguousNumber;
        // The separator and its three digits are included, so the failed text shows "1'000" and
        // not just "1".
        reading.end = p + 4;
        return reading;
    }

    // A plain whole number may start a fraction: "3/4", "1 1/2", "1½".
    if (plain) {
        double fraction = 0;
        qsizetype end = 0;
        bool zero = false;
        // Tried before the mixed form and from the start of the mantissa, as the mantissa itself
        // is the numerator: "3/4" gives 0.75.
        if (readFraction(text, mantissaStart, fraction, end, zero)) {
            reading.end = end;
            reading.error = zero ? ParseResult::InvalidNumber : ParseResult::NoError;
            reading.value = signedValue(reading, fraction);
            return reading;
        }
        // At most one blank may stand between the whole number and its fraction. "1 1/2" has p at
        // 1 and the fraction at 2, which gives 1 + 0.5.
        const qsizetype after = p < text.size() && text[p] == u' ' ? p + 1 : p;
        const bool vulgar = after < text.size() && startsVulgarFraction(text[after]);
        if (vulgar || (after > p && after < text.size() && isDigit(text[after])
                       && readFraction(text, after, fraction, end, zero))) {
            if (vulgar) {
                const auto [numerator, denominator] = vulgarFraction(text[after]);
                fraction = double(numerator) / double(denominator);
                end = after + 1;
            }
            double whole = 0;
            if (!toFinite(mantissa, whole) || zero) {
                reading.error = ParseResult::InvalidNumber;
                reading.end = end;
                return reading;
            }
            // The sign covers the sum, so "-1 1/2" is -1.5 and not -0.5.
            reading.value = signedValue(reading, whole + fraction);
            reading.end = end;
            return reading;
        }
    }

    QString exponent;
    // Fractions have returned by now, so an exponent follows only a mantissa.
    if (const auto found = readExponent(text, p, reading)) {
        exponent = found->first;
        p = found->second;
    } else if (reading.error != ParseResult::NoError) {
        return reading;
    }
    reading.end = p;

    double value = 0;
    bool ok = false;
    if (plain) {
        // Mantissa and exponent are converted as one text and rounded once; scaling by a power of
        // ten afterwards would round again.
        ok = toFinite(mantissa.toString() + exponent, value);
    } else {
        // Blanks and apostrophes between groups were checked above; the
        // locale need not know them all (Polish groups four digits by none).
        QString number = mantissa.toString();
        if (looseGroups)
            number.removeIf([&form](QChar c) { return isLooseGroup(c, form); });
        // Where both forms read the text, the locale's reading wins.
        value = locale.toDouble(number + exponent, &ok);
        // In a German locale "2.5" fails as a group of one digit and is read here as 2.5, while
        // "1.234" was already taken as 1234.
        if (!ok && !looseGroups)
            value = QLocale::c().toDouble(number + exponent, &ok);
        ok = ok && std::isfinite(value);
        if (!ok) {
            // "1.234,5" in an English locale fits neither form but has the shape of a number with
            // the separators exchanged, so it is ambiguous; "1.2.3" has no such shape and is
            // invalid.
            const bool otherForm = !looseGroups && canonicalDecimal(mantissa, QLatin1Char(','), QLatin1Char('.'));
            reading.error = otherForm ? ParseResult::AmbiguousNumber : ParseResult::InvalidNumber;
            // Moves the end back before the exponent, as the separators in the mantissa are what
            // failed.
            reading.end = mantissaStart + mantissa.size();
            return reading;
        }
    }
    // Reached only by plain digits whose exponent leaves the range of a double, such as "1e999".
    if (!ok) {
        reading.error = ParseResult::InvalidNumber;
        return reading;
    }
    reading.value = signedValue(reading, value);
    return reading;
}

} // namespace Velmora
