// SPDX-License-Identifier: LGPL-2.1-or-later
#include "unitblocks_p.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Velmora
{

namespace
{

// Initial-exec, as the value blocks: asked at every unit made.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local UnitBlocks *currentUnitBlocks = nullptr;

// Units are placed at this alignment, as operator new places objects.
constexpr std::size_t unitAlignment = alignof(std::max_align_t);

// Beyond what was reserved; a few units a block.
constexpr std::size_t unitBlockSize = 4096;

// A block at least this large is mapped this much at a time.
constexpr std::size_t mappingStep = 32768;
constexpr std::uintptr_t pageSize = 4096;

constexpr std::size_t storageSize(std::size_t unitSize)
{
    return (unitSize + unitAlignment - 1) / unitAlignment * unitAlignment;
}

// What a block starts with: the one made before it, and where its units
// end. Deleting a unit asks the blocks whether it is theirs, so a unit
// needs no word of its own that tells where it came from.
struct BlockHeader {
    const BlockHeader *next;
    const char *end;
};
constexpr std::size_t blockHeaderSize = storageSize(sizeof(BlockHeader));

} // namespace

UnitBlocks::UnitBlocks()
    : m_previous(currentUnitBlocks)
{
    currentUnitBlocks = this;
}

UnitBlocks::~UnitBlocks()
{
    currentUnitBlocks = m_previous;
}

UnitBlocks *UnitBlocks::current()
{
    return currentUnitBlocks;
}

namespace
{

// Every block ever made, linked through its header: the blocks are never
// freed, and stay reachable for leak checkers after their units are gone.
// A header is written before the block is published and never changed.
std::atomic<const BlockHeader *> allUnitBlocks{nullptr};

} // namespace

bool UnitBlocks::owns(const void *unit)
{
    // Only units made outside the registry are ever deleted, and few blocks
    // are made: a walk of them all costs less than a word in every unit.
    const auto *const address = static_cast<const char *>(unit);
    for (const BlockHeader *block = allUnitBlocks.load(std::memory_order_acquire); block; block = block->next) {
        const auto *const begin = reinterpret_cast<const char *>(block) + blockHeaderSize;
        if (!std::less<const char *>()(address, begin) && std::less<const char *>()(address, block->end))
            return true;
    }
    return false;
}

void UnitBlocks::reserve(std::size_t count, std::size_t unitSize)
{
    const std::size_t size = count * storageSize(unitSize);
    if (std::size_t(m_end - m_next) >= size || size == 0)
        return;
    // The rest of the last block stays unused.
    char *const block = static_cast<char *>(::operator new(blockHeaderSize + size));
    auto *const header = new (block)
        BlockHeader{allUnitBlocks.load(std::memory_order_relaxed), block + blockHeaderSize + size};
    while (!allUnitBlocks.compare_exchange_weak(header->next, header, std::memory_order_release,
                                                std::memory_order_relaxed)) {
    }
    m_next = block + blockHeaderSize;
    m_end = m_next + size;
    // A small block is left to fault in as it is used.
    m_mapped = size >= 2 * mappingStep ? m_next : m_end;
}

void UnitBlocks::mapAhead(const char *end)
{
    const char *const target = std::min<const char *>(m_end, std::max(end, m_mapped + mappingStep));
#if defined(MADV_POPULATE_WRITE)
    // Where the kernel does not know the request, the pages fault in as
    // they are used, as anywhere else.
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(m_mapped) & ~(pageSize - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(target) + pageSize - 1) & ~(pageSize - 1);
    madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#endif
    m_mapped = target;
}

void *UnitBlocks::allocate(std::size_t unitSize)
{
    const std::size_t size = storageSize(unitSize);
    if (size > unitBlockSize / 4)
        return nullptr;
    if (std::size_t(m_end - m_next) < size)
        reserve(unitBlockSize / size, unitSize);
    void *const storage = m_next;
    m_next += size;
    if (m_next > m_mapped)
        mapAhead(m_next);
    return storage;
}

} // namespace Velmora
