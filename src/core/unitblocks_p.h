// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>

namespace Velmora
{

// Places the units made on this thread, while it is in force, a few to a
// block: the registry's five hundred units, which live as long as the
// process, were as many allocations, a seventh of a start-up. The blocks
// are never freed: only units that are never deleted belong there.
class UnitBlocks
{
public:
    UnitBlocks();
    ~UnitBlocks();
    UnitBlocks(const UnitBlocks &) = delete;
    UnitBlocks &operator=(const UnitBlocks &) = delete;

    static UnitBlocks *current();
    /// Makes room for @p count units of @p unitSize bytes in one block. A
    /// large block is mapped a few pages at a time, just ahead of the units
    /// placed in it: a fault at each fresh page cost more than placing the
    /// page's units, and room never used is never mapped.
    void reserve(std::size_t count, std::size_t unitSize);
    void *allocate(std::size_t size);
    /// Whether @p unit lies in a block of any UnitBlocks ever made.
    static bool owns(const void *unit);

private:
    void mapAhead(const char *end);

    UnitBlocks *m_previous;
    char *m_next = nullptr;
    char *m_end = nullptr;
    // The block's pages are mapped up to here.
    const char *m_mapped = nullptr;
};

} // namespace Velmora
