// SPDX-License-Identifier: LGPL-2.1-or-later
// UDUNITS-2's unit system, read once, for the benchmarks that compare with it.
#pragma once

#include <udunits2.h>

#include <cstdio>
#include <cstdlib>

inline ut_system *udunitsSystem()
{
    static ut_system *const system = [] {
        ut_set_error_message_handler(ut_ignore);
        ut_system *s = ut_read_xml(nullptr);
        if (!s) {
            std::fprintf(stderr, "UDUNITS-2 could not read its database\n");
            std::exit(1);
        }
        return s;
    }();
    return system;
}
