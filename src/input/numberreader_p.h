// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QChar>
#include <QLocale>
#include <QStringView>

#include <Velmora/parseresult.h>

namespace Velmora
{

// Longer digit runs are no amount anyone types, and would only cost time.
inline constexpr qsizetype maximumNumberLength = 40;
inline constexpr char16_t unicodeMinus = 0x2212;

inline bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline bool isSign(QChar c)
{
    return c == u'+' || c == u'-' || c.unicode() == unicodeMinus;
}

/// The decimal and group separators of a locale, single characters.
struct NumberForm {
    QChar decimal;
    QChar group;
};

NumberForm localeForm(const QLocale &locale);

/// Reads @p cForm, digits with at most a '.' and an exponent, into a finite
/// double, correctly rounded and independent of the process's C locale.
bool toFinite(QStringView cForm, double &value);

/// "½", "¾" and the other fractions of one character.
bool startsVulgarFraction(QChar c);

/// How a number text reads: its value, or why it does not.
struct NumberReading {
    ParseResult::Error error = ParseResult::NoError;
    double value = 0;
    bool negative = false;
    qsizetype end = 0; // just past the number
};

/// Reads the number that starts at @p position of @p text (a sign, digits
/// in @p locale's form or the C form, an exponent, a simple or mixed
/// fraction). NoNumber when there is none.
NumberReading readNumber(QStringView text, qsizetype position, const QLocale &locale);

} // namespace Velmora
