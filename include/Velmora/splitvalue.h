// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

/**
 * @file splitvalue.h
 * An amount written over several units, as people write heights and
 * durations: "5 feet 2.99 inches", "1 hour 45 minutes".
 */

#include <QList>

#include <Velmora/unit.h>
#include <Velmora/value.h>
#include <Velmora/velmora_export.h>

namespace Velmora
{

/**
 * Splits @p value over @p units, one part per unit in the order given: each
 * part but the last is a whole number, the largest that the amount left over
 * holds, and the last part takes the remainder. The parts carry the value's
 * sign and add up to it (up to the rounding of the conversions).
 *
 * With @p decimals of 0 or more, the last part is rounded to that many
 * decimal places, and a part that rounding brings to a whole unit of the
 * part before it is carried over ("5 feet 12 inches" becomes "6 feet
 * 0 inches"). With a negative @p decimals nothing is rounded.
 *
 * Empty when @p value is not valid or not finite, when @p units is empty,
 * or when a unit is not of the value's category or cannot be added up
 * (units with an offset or a formula, such as degrees Celsius or decibels,
 * or a currency without a rate).
 *
 * Safe to call from any thread, like Value::convertTo().
 */
VELMORA_EXPORT QList<Value> splitValue(const Value &value, const QList<Unit> &units, int decimals = -1);

} // namespace Velmora
