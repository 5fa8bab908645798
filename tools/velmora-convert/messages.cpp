// SPDX-License-Identifier: LGPL-2.1-or-later
#include "messages.h"

namespace VelmoraConvert
{

QString quoted(const QString &text)
{
    // Translators: quotes a name the user typed, in the language's quotation marks.
    return TOOL_I18N("'%1'").arg(text);
}

} // namespace VelmoraConvert
