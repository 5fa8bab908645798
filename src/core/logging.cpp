// SPDX-License-Identifier: LGPL-2.1-or-later
#include "logging_p.h"

namespace Velmora
{

const QLoggingCategory &libraryLog()
{
    // Created once, thread-safely, on first use. Kept past exit on purpose
    // rather than destroyed with the other statics: the registry outlives
    // them (converter.cpp), so a currency conversion made by a static
    // destructor may still log and must not meet a destroyed category. The
    // pointer keeps it reachable, so leak checkers do not count it.
    static const QLoggingCategory *const category = new QLoggingCategory("lumo.velmora", QtInfoMsg);
    return *category;
}

} // namespace Velmora
