// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "amountrenderer_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora
{

UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                         const QString &description, const QString &synonyms,
                         const TranslatableText &symbolFormat, const TranslatableText &realFormat,
                         const TranslatableText &integerFormat)
    : m_categoryId(categoryId)
    , m_id(id)
    , m_multiplier(multiplier)
    , m_symbol(symbol)
    , m_description(description)
    , m_synonyms(synonyms)
    , m_symbolFormat(symbolFormat)
    , m_realFormat(realFormat)
    , m_integerFormat(integerFormat)
{
}

UnitPrivate::~UnitPrivate() = default;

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
    return AmountRenderer::renderWithSymbol(m_symbolFormat, m_symbol, value, boundedFieldWidth(fieldWidth), format,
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
