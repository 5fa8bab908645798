// SPDX-License-Identifier: LGPL-2.1-or-later
#include "logging_p.h"

namespace Velmora
{

const QLoggingCategory &libraryLog()
{
    // Created once, thread-safely, on first use, and never destroyed: a
    // conversion made by a static destructor at exit may still log.
    static const QLoggingCategory *const category = new QLoggingCategory("lumo.velmora", QtInfoMsg);
    return *category;
}

} // namespace Velmora
