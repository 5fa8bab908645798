// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QChar>
#include <QString>

namespace Velmora
{

/**
 * How a number argument was formatted, so that a "%L1" placeholder can render
 * it again in the default QLocale, as QString::arg() does.
 */
struct NumberArgument {
    enum Kind : quint8 { NotANumber, Integer, Real };

    static NumberArgument integer(qlonglong value, int fieldWidth, int base, QChar fill)
    {
        return {Integer, 'g', fieldWidth, base, fill, 0.0, value};
    }
    static NumberArgument real(double value, int fieldWidth, char format, int precision, QChar fill)
    {
        return {Real, format, fieldWidth, precision, fill, value, 0};
    }

    /// The number in the default locale; @p plain (the C form) when this is
    /// not a number.
    QString localized(const QString &plain) const;

    Kind kind = NotANumber;
    char format = 'g';
    int fieldWidth = 0;
    // The precision of a real number, the base of an integer.
    int precisionOrBase = -1;
    QChar fill = QLatin1Char(' ');
    double realValue = 0.0;
    qlonglong integerValue = 0;
};

} // namespace Velmora
