#pragma once

#include <QSharedData>

#include <Velmora/converter.h>
#include <Velmora/unit.h>

namespace Velmora
{

class ValuePrivate : public QSharedData
{
public:
    ValuePrivate(double number, const Unit &unit, const Converter &converter)
        : m_number(number)
        , m_unit(unit)
        , m_converter(converter)
    {
    }
    ValuePrivate(const ValuePrivate &other) = default;
    virtual ~ValuePrivate();

    double m_number = 0.0;
    Unit m_unit;
    Converter m_converter;
};

} // namespace Velmora
