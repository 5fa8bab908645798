// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QLocale>
#include <QString>

#include "translatabletext_p.h"

namespace Velmora
{

/**
 * Renders an amount with a unit's formats. Each translated text is split at
 * its placeholders once per thread and reused; the number is written once
 * in each form the text asks for.
 *
 * - A whole amount whose magnitude an unsigned 64-bit integer holds, at a
 *   precision of 0 or less, takes the integer format's plural form for that
 *   count.
 * - Any other amount is written first; written without a fraction it is
 *   counted as that integer, with a fraction it takes the singular form where
 *   the language's plural rule for decimals says "one" ("1,5 mile"), the
 *   real format otherwise.
 *
 * Without a locale, "%L" placeholders take the default QLocale's form and the
 * others the C form; with one, every number placeholder takes that locale's.
 */
class AmountRenderer
{
public:
    static QString render(const TranslatableText &realFormat, const TranslatableText &integerFormat, double value,
                          int fieldWidth, char format, int precision, QChar fill, const QLocale *locale = nullptr);
    static QString renderWithSymbol(const TranslatableText &symbolFormat, const QString &symbol, double value,
                                    int fieldWidth, char format, int precision, QChar fill,
                                    const QLocale *locale = nullptr);
};

} // namespace Velmora
