// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QStringList>
#include <QStringView>

namespace Velmora
{

/// The keywords between a quantity and its target: the English ones, those
/// of the user's language and "=".
QStringList queryKeywords();

/// Whether @p word is one of @p keywords: in any case, except one-letter
/// keywords, which are keywords only as written.
bool isKeyword(QStringView word, const QStringList &keywords);

} // namespace Velmora
