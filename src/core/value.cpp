// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/converter.h>
#include <Velmora/value.h>

#include "converter_p.h"
#include "unit_p.h"
#include "utf16text_p.h"
#include "value_p.h"

#include <cmath>

namespace Velmora
{

namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr int maxFreeBlocks = 0; // let the sanitizer see every block
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int maxFreeBlocks = 0;
#else
constexpr int maxFreeBlocks = 32;
#endif
#else
constexpr int maxFreeBlocks = 32;
#endif

// Freed value blocks of one thread, linked through their first word. Plain
// data, so that values released by later thread-exit destructors still find
// it (closed by then) and go to the general allocator.
struct FreeBlocks {
    void *head;
    int count;
    bool cleanupRegistered;
    bool closed;
};
// Initial-exec: the general model calls into the dynamic linker at every
// access, which costs as much as the allocation saved. The few bytes fit the
// static TLS that the C library keeps spare for libraries loaded later.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local FreeBlocks freeBlocks{nullptr, 0, false, false};

struct FreeBlocksCleanup {
    ~FreeBlocksCleanup()
    {
        FreeBlocks &blocks = freeBlocks;
        blocks.closed = true;
        while (void *block = blocks.head) {
            blocks.head = *static_cast<void **>(block);
            ::operator delete(block);
        }
        blocks.count = 0;
    }
};

void registerCleanup()
{
    static thread_local FreeBlocksCleanup cleanup;
    (void)cleanup;
}

} // namespace

void *ValuePrivate::operator new(std::size_t size)
{
    FreeBlocks &blocks = freeBlocks;
    if (void *block = blocks.head; block && size == sizeof(ValuePrivate)) {
        blocks.head = *static_cast<void **>(block);
        --blocks.count;
        return block;
    }
    return ::operator new(size);
}

void ValuePrivate::operator delete(void *block, std::size_t size)
{
    FreeBlocks &blocks = freeBlocks;
    if (size == sizeof(ValuePrivate) && blocks.count < maxFreeBlocks && !blocks.closed) {
        if (!blocks.cleanupRegistered) {
            blocks.cleanupRegistered = true;
            registerCleanup();
        }
        *static_cast<void **>(block) = blocks.head;
        blocks.head = block;
        ++blocks.count;
        return;
    }
    ::operator delete(block);
}

ValuePrivate::~ValuePrivate()
{
    if (m_unit && !m_unit->m_ownedByRegistry && !m_unit->ref.deref())
        delete m_unit;
}

Value::Value() = default;

// Every non-null value reaches the registry, so each constructor makes sure
// that it exists.
Value::Value(double number, const Unit &unit)
{
    // A unit of the registry proves that it exists.
    if (!unit.d || !unit.d->m_ownedByRegistry)
        ConverterPrivate::instance();
    d = new ValuePrivate(number, unit.d.data());
}

Value::Value(double number, QAnyStringView unitName)
    : d(new ValuePrivate(number, ConverterPrivate::instance()->unit(Utf16Text(unitName))))
{
}

Value::Value(double number, UnitId unitId)
    : d(new ValuePrivate(number, ConverterPrivate::instance()->unit(unitId)))
{
}

Value::Value(const QVariant &number, QAnyStringView unitName)
    : Value(number.toReal(), unitName)
{
}

Value::Value(const Value &other) = default;
Value::Value(Value &&other) noexcept = default;
Value::~Value() = default;
Value &Value::operator=(const Value &other) = default;

Value &Value::operator=(Value &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

bool Value::isNull() const
{
    return !d;
}

bool Value::isValid() const
{
    return d && d->hasValidUnit() && !std::isnan(d->m_number);
}

double Value::number() const
{
    return d ? d->m_number : 0.0;
}

Unit Value::unit() const
{
    return d ? d->unit() : Unit();
}

QString Value::toString(int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!isValid())
        return QString();
    return d->m_unit->toString(d->m_number, fieldWidth, format, precision, fillChar);
}

QString Value::toSymbolString(int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!isValid())
        return QString();
    return d->m_unit->toSymbolString(d->m_number, fieldWidth, format, precision, fillChar);
}

QString Value::toString(const QLocale &locale, int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!isValid())
        return QString();
    return d->m_unit->toString(d->m_number, fieldWidth, format, precision, fillChar, &locale);
}

QString Value::toSymbolString(const QLocale &locale, int fieldWidth, char format, int precision,
                              const QChar &fillChar) const
{
    if (!isValid())
        return QString();
    return d->m_unit->toSymbolString(d->m_number, fieldWidth, format, precision, fillChar, &locale);
}

namespace
{

// Beyond 2^52 a double has no fractional part left to round.
constexpr double wholeFrom = 4503599627370496.0;

// Rounds a non-negative number half up at 10^decimals. Up to 22 decimals the
// scale is an exact double, and the expression is (x + half) * scale,
// truncated, divided by scale.
double roundPositive(double number, unsigned int decimals)
{
    if (decimals <= 22) {
        const double scale = std::pow(10.0, double(decimals));
        if (number * scale >= wholeFrom)
            return number;
        const double half = 0.5 / scale;
        return std::trunc((number + half) * scale) / scale;
    }
    // A double's last binary digit lies above 10^-400 for every magnitude.
    if (decimals >= 400)
        return number;
    const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
    if (static_cast<long double>(number) * scale >= static_cast<long double>(wholeFrom))
        return number;
    const long double half = 0.5L / scale;
    return static_cast<double>(std::trunc((static_cast<long double>(number) + half) * scale) / scale);
}

} // namespace

Value &Value::round(unsigned int decimals)
{
    if (!isValid())
        return *this;
    const double number = d->m_number;
    const double rounded = number < 0 ? -roundPositive(-number, decimals) : roundPositive(number, decimals);
    // Adding zero turns a rounded -0 into 0.
    d->m_number = rounded + 0.0;
    return *this;
}

Value Value::convertTo(const Unit &unit) const
{
    return d ? ConverterPrivate::convert(*this, unit) : Value();
}

Value Value::convertTo(UnitId unitId) const
{
    return d ? ConverterPrivate::convert(*this, unitId) : Value();
}

Value Value::convertTo(QAnyStringView unitName) const
{
    return d ? ConverterPrivate::convert(*this, Utf16Text(unitName)) : Value();
}

bool Value::operator==(const Value &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    const UnitPrivate *a = d->m_unit;
    const UnitPrivate *b = other.d->m_unit;
    return d->m_number == other.d->m_number && (a && b ? *a == *b : a == b);
}

bool Value::operator!=(const Value &other) const
{
    return !(*this == other);
}

} // namespace Velmora
