// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <Velmora/identifiers.h>

#include <cstddef>

namespace Velmora
{

inline constexpr char commonNamesContext[] = "more names people type for a unit, separated by ;";

/// Names people commonly type for a unit that its table does not list.
/// Only the reading layer knows them: Converter::unit() keeps to the
/// tables' names.
struct CommonNames {
    UnitId unit;
    const char *names;
};

extern const CommonNames commonNames[];
extern const std::size_t commonNameCount;

} // namespace Velmora
