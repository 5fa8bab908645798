// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QDateTime>

#include <Velmora/velmora_export.h>

namespace Velmora
{

/// The state of the currency rate table. Both functions may be called from
/// any thread; they only look at the table file.
class VELMORA_EXPORT Currency
{
public:
    Currency() = delete;

    /// When the rate table was last downloaded: the modification time of the
    /// table file, or an invalid date when there is none yet.
    static QDateTime lastConversionTableUpdate();

    /// The day the cached rates are for, as the bank dated them (for "rates
    /// of 21 December 2026"); an invalid date when there is no table, or it
    /// is not a well-formed rate table, or it names no date.
    static QDate conversionTableDate();
};

} // namespace Velmora
