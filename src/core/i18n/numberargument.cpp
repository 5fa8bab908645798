// SPDX-License-Identifier: LGPL-2.1-or-later
#include "numberargument_p.h"

namespace Velmora
{

QString NumberArgument::localized(const QString &plain) const
{
    switch (kind) {
    case Integer:
        // Formatting starts again from the stored value, so width and fill apply to the localized
        // digits, not to the already padded plain text.
        return QStringLiteral("%L1").arg(integerValue, fieldWidth, precisionOrBase, fill);
    case Real:
        return QStringLiteral("%L1").arg(realValue, fieldWidth, format, precisionOrBase, fill);
    case NotANumber:
        break;
    }
    return plain;
}

} // namespace Velmora
