// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "amountrenderer_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace Velmora
{

namespace
{

// The symbol formats units keep, one per message, never freed: there are as
// many as messages in the tables, since a format's texts are static. Formats
// are messages without arguments, so their identity tells them apart.
struct SharedFormat {
    // Units hold a pointer to this member, so a node must stay at its address for as long as the
    // process runs.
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

// The slow path of sharedSymbolFormat(): walks the list for an equal identity and adds a node at
// the head if none is found. The result is never null.
Q_DECL_COLD_FUNCTION const TranslatableText *findSharedFormat(const TranslatableText &format)
{
    const TranslatableText::Identity identity = format.identity();
    // Held over both search and insertion: otherwise two threads could each miss the same message
    // and add it twice.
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

// Takes no lock when the format repeats the thread's last one. Reading that node unlocked works
// because the thread obtained it under the lock and nodes don't change once listed.
inline const TranslatableText *sharedSymbolFormat(const TranslatableText &format)
{
    const SharedFormat *const last = lastSharedFormat;
    return last && last->identity == format.identity() ? &last->format : findSharedFormat(format);
}

} // namespace

// Even a default unit gets a shared format, since symbolFormat() and toSymbolString() dereference
// the pointer unchecked.
UnitPrivate::UnitPrivate()
    : m_symbolFormat(sharedSymbolFormat(TranslatableText()))
{
}

// The category link, static-synonyms flag and source synonyms keep their defaults here;
// UnitCategoryPrivate::addUnits() sets the first two.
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

void *UnitPrivate::operator new(std::size_t size)
{
    UnitBlocks *const blocks = UnitBlocks::current();
    // Null for a unit over a quarter of a block, 1024 bytes, which then gets its own allocation
    // even while blocks are in force.
    void *const storage = blocks ? blocks->allocate(size) : nullptr;
    return storage ? storage : ::operator new(size);
}

void UnitPrivate::operator delete(void *unit)
{
    // A block's storage can't be returned piecemeal, and its address was never given out by the
    // global operator new, so passing it to delete would corrupt the heap.
    if (!UnitBlocks::owns(unit))
        ::operator delete(unit);
}

Unit::Unit() = default;
Unit::Unit(const Unit &other) = default;
Unit::Unit(Unit &&other) noexcept = default;
Unit::~Unit() = default;
Unit &Unit::operator=(const Unit &other) = default;

Unit &Unit::operator=(Unit &&other) noexcept
{
    // The unit held before moves into other and is released only when other lets go of it.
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

// Stricter than !isNull(): a unit with an empty symbol is not null, yet invalid.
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
    // A unit not yet added to a category has no link and gives a null category, as a null unit
    // does.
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
    // Virtual, so a unit class may replace the plain factor: with multiplier 1000, 2 becomes 2000
    // and fromDefault() turns it back into 2. The 0.0 of a null unit can't be told from a real
    // zero.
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
    // Capped only from above: 2000 becomes 1074, while a negative precision such as -1 reaches the
    // renderer unchanged.
    return std::min(precision, maxPrecision);
}

int boundedFieldWidth(int fieldWidth)
{
    // Bounded on both sides so that the sign survives: -5000 becomes -4096.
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
    // No locale is passed, so the renderer receives a null one.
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
    // Compares identifier and symbol only; units with different multipliers or categories can
    // still be equal.
    return *d == *other.d;
}

bool Unit::operator!=(const Unit &other) const
{
    return !(*this == other);
}

} // namespace Velmora
