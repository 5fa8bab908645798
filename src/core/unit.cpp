// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "amountrenderer_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Velmora
{

namespace
{

// The symbol formats units keep, one per message, never freed: there are as
// many as messages in the tables, since a format's texts are static. Formats
// are messages without arguments, so their identity tells them apart.
struct SharedFormat {
    TranslatableText format;
    TranslatableText::Identity identity;
    const SharedFormat *next;
};
// Guarded by sharedFormatsLock.
const SharedFormat *sharedFormats = nullptr;
std::mutex sharedFormatsLock;

// The last format this thread was given: a category's units come one after
// another, so the list is searched about once a category.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local const SharedFormat *lastSharedFormat = nullptr;

Q_DECL_COLD_FUNCTION const TranslatableText *findSharedFormat(const TranslatableText &format)
{
    const TranslatableText::Identity identity = format.identity();
    const std::lock_guard<std::mutex> lock(sharedFormatsLock);
    const SharedFormat *shared = sharedFormats;
    while (shared && !(shared->identity == identity))
        shared = shared->next;
    if (!shared) {
        shared = new SharedFormat{format, identity, sharedFormats};
        sharedFormats = shared;
    }
    lastSharedFormat = shared;
    return &shared->format;
}

inline const TranslatableText *sharedSymbolFormat(const TranslatableText &format)
{
    const SharedFormat *const last = lastSharedFormat;
    return last && last->identity == format.identity() ? &last->format : findSharedFormat(format);
}

} // namespace

UnitPrivate::UnitPrivate()
    : m_symbolFormat(sharedSymbolFormat(TranslatableText()))
{
}

UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                         const QString &description, const QString &synonyms, const TranslatableText &symbolFormat,
                         const TranslatableText &realFormat, const TranslatableText &integerFormat)
    : m_categoryId(categoryId)
    , m_id(id)
    , m_multiplier(multiplier)
    , m_symbol(symbol)
    , m_description(description)
    , m_synonyms(synonyms)
    , m_realFormat(realFormat)
    , m_integerFormat(integerFormat)
    , m_symbolFormat(sharedSymbolFormat(symbolFormat))
{
}

UnitPrivate::~UnitPrivate() = default;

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

bool inUnitBlock(const void *unit)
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

} // namespace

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

void *UnitPrivate::operator new(std::size_t size)
{
    UnitBlocks *const blocks = UnitBlocks::current();
    void *const storage = blocks ? blocks->allocate(size) : nullptr;
    return storage ? storage : ::operator new(size);
}

void UnitPrivate::operator delete(void *unit)
{
    if (!inUnitBlock(unit))
        ::operator delete(unit);
}

Unit::Unit() = default;
Unit::Unit(const Unit &other) = default;
Unit::Unit(Unit &&other) noexcept = default;
Unit::~Unit() = default;
Unit &Unit::operator=(const Unit &other) = default;

Unit &Unit::operator=(Unit &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

Unit::Unit(UnitPrivate *dd)
    : d(dd)
{
}

bool Unit::isNull() const
{
    return !d;
}

bool Unit::isValid() const
{
    return d && d->isValid();
}

UnitId Unit::id() const
{
    return d ? d->m_id : InvalidUnit;
}

CategoryId Unit::categoryId() const
{
    return d ? d->m_categoryId : InvalidCategory;
}

UnitCategory Unit::category() const
{
    return d && d->m_category ? UnitCategory(d->m_category) : UnitCategory();
}

QString Unit::symbol() const
{
    return d ? d->m_symbol : QString();
}

QString Unit::description() const
{
    return d ? d->m_description : QString();
}

double Unit::toDefault(double value) const
{
    return d ? d->toDefault(value) : 0.0;
}

double Unit::fromDefault(double value) const
{
    return d ? d->fromDefault(value) : 0.0;
}

namespace
{

// Beyond these a rendering only gains zeros or padding, yet a request near
// INT_MAX would allocate gigabytes, and Qt's number conversion aborts there.
// 1074 decimals show every digit of the smallest subnormal double.
constexpr int maxPrecision = 1074;
constexpr int maxFieldWidth = 4096;

int boundedPrecision(int precision)
{
    return std::min(precision, maxPrecision);
}

int boundedFieldWidth(int fieldWidth)
{
    return std::clamp(fieldWidth, -maxFieldWidth, maxFieldWidth);
}

} // namespace

QString UnitPrivate::toString(double value, int fieldWidth, char format, int precision, const QChar &fillChar,
                              const QLocale *locale) const
{
    return AmountRenderer::render(m_realFormat, m_integerFormat, value, boundedFieldWidth(fieldWidth), format,
                                  boundedPrecision(precision), fillChar, locale);
}

QString UnitPrivate::toSymbolString(double value, int fieldWidth, char format, int precision, const QChar &fillChar,
                                    const QLocale *locale) const
{
    return AmountRenderer::renderWithSymbol(*m_symbolFormat, m_symbol, value, boundedFieldWidth(fieldWidth), format,
                                            boundedPrecision(precision), fillChar, locale);
}

QString Unit::toString(double value, int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    return d ? d->toString(value, fieldWidth, format, precision, fillChar) : QString();
}

QString Unit::toSymbolString(double value, int fieldWidth, char format, int precision,
                             const QChar &fillChar) const
{
    return d ? d->toSymbolString(value, fieldWidth, format, precision, fillChar) : QString();
}

bool Unit::operator==(const Unit &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    return *d == *other.d;
}

bool Unit::operator!=(const Unit &other) const
{
    return !(*this == other);
}

} // namespace Velmora
