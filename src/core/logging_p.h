// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QLoggingCategory>

namespace Velmora
{

// "lumo.velmora", enabled from the info level up; lives until the process ends.
const QLoggingCategory &libraryLog();

} // namespace Velmora
