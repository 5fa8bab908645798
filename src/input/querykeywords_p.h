// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QStringList>
#include <QStringView>

#include <Velmora/velmora_export.h>

namespace Velmora
{

/// The keywords between a quantity and its target: the English ones, those
/// of the user's language and "=". Exported for the library's own tool.
VELMORA_EXPORT QStringList queryKeywords();

/// Whether @p word is one of @p keywords: in any case, except one-letter
/// keywords, which are keywords only as written. Exported for the library's own tool.
VELMORA_EXPORT bool isKeyword(QStringView word, const QStringList &keywords);

} // namespace Velmora
