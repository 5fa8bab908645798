// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "numberargument_p.h"

#include <QList>
#include <QString>

namespace Velmora
{

/**
 * Fills the placeholders %1 to %99 and %L1 to %L99 of a pattern in one pass:
 * the lowest placeholder number takes the first argument, a placeholder may
 * occur any number of times, and text substituted is never scanned again. A
 * "%L" placeholder takes its argument's number in the default locale, where
 * the argument's NumberArgument is given.
 */
class PlaceholderFiller
{
public:
    /// @p pattern is UTF-8, as the catalogues' texts are.
    static QString fill(const char *pattern, qsizetype length, const QString *arguments, qsizetype argumentCount,
                        const NumberArgument *numbers);
    static QString fill(const QChar *pattern, qsizetype length, const QString *arguments, qsizetype argumentCount,
                        const NumberArgument *numbers);
};

/// PlaceholderFiller::fill() of a QString pattern.
QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments,
                         const QList<NumberArgument> &numbers = {});

} // namespace Velmora
