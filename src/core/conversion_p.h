// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <Velmora/conversion.h>

#include <QSharedData>

namespace Velmora
{

class UnitPrivate;

/// The loops of a conversion of plain units, widest first; each is the
/// scalar (x × a) ÷ b, element by element, in the same IEEE operations, with
/// an overflow of a finite, non-zero x made NaN as Value::convertTo() does.
enum class ScaleKernel { Avx512, Avx2, Sse2, Scalar };

/// True when this processor runs @p kernel.
bool scaleKernelSupported(ScaleKernel kernel);
/// results[i] = (numbers[i] × a) ÷ b with @p kernel, which must be supported.
void scaleWith(ScaleKernel kernel, const double *numbers, double *results, qsizetype count, double a, double b);

class ConversionPrivate : public QSharedData
{
public:
    static const ConversionPrivate *get(const Conversion &conversion) { return conversion.d.data(); }

    Unit m_from;
    Unit m_to;
    // The units' own operations, for units with formulas of their own.
    const UnitPrivate *m_fromUnit = nullptr;
    const UnitPrivate *m_toUnit = nullptr;
    // Both are plain factor units: x × m_fromFactor ÷ m_toFactor.
    bool m_plain = false;
    double m_fromFactor = 1.0;
    double m_toFactor = 1.0;
};

} // namespace Velmora
