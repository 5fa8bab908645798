#pragma once

#include <QLoggingCategory>

namespace Velmora
{

// "lumo.velmora", enabled from the info level up.
const QLoggingCategory &libraryLog();

} // namespace Velmora
