// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QStringList>

namespace Velmora
{

/// The keywords between a quantity and its target: the English ones, those
/// of the user's language and "=".
QStringList queryKeywords();

} // namespace Velmora
