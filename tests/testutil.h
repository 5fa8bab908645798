// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>
#include <QTest>

#include <cmath>
#include <cstring>

// QCOMPARE on doubles is fuzzy; these compare the bits and print 17
// significant digits when they differ.
inline bool sameDouble(double a, double b)
{
    // NaN compares unequal to itself and has many bit patterns, so NaNs are settled before the
    // bytes are looked at: two NaNs match, one beside a number does not.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Stricter than ==: 0.0 and -0.0 differ here.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each argument is evaluated once. QFAIL returns from the enclosing function, so use this directly
// in a test function returning void, not in a helper.
#define COMPARE_EXACT(actual, expected)                                                                    \
    do {                                                                                                   \
        const double actualValue_ = (actual);                                                              \
        const double expectedValue_ = (expected);                                                          \
        if (!sameDouble(actualValue_, expectedValue_))                                                     \
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")                                       \
                                 .arg(QLatin1String(#actual), QString::number(actualValue_, 'g', 17),      \
                                      QString::number(expectedValue_, 'g', 17))));                         \
    } while (false)
