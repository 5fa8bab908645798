// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/conversion.h>
#include <Velmora/converter.h>
#include <Velmora/value.h>

#include "conversion_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Prepares a conversion between two units once and then applies it to single numbers or whole
// arrays. The constructor checks the pair and stores its factors in a shared ConversionPrivate; a
// null d is the only mark of an invalid conversion. Pairs of plain units go through one of the
// scaling loops, picked once by processor support, while other pairs call the units' own formulas
// per number. Both routes end in the same overflow rule, so the choice of loop does not show in
// the results.
#define VELMORA_X86_KERNELS 1
#endif

// Every result must equal Value::convertTo() to the last bit: the two steps
// of a plain conversion stay a product and a quotient, each rounded, never
// fused or merged into one factor. The vector loops use the same IEEE
// operations on several numbers at once; this file is also built with
// -ffp-contract=off.

namespace Velmora
{

namespace
{

// As Value::convertTo(), by the same rule.
inline double checkedResult(double number, double result)
{
    return conversionOverflowed(number, result) ? std::numeric_limits<double>::quiet_NaN() : result;
}

void scaleScalar(const double *numbers, double *results, qsizetype count, double a, double b)
{
    for (qsizetype i = 0; i < count; ++i) {
        const double number = numbers[i];
        // The product may overflow although the final quotient would fit: with number 1e308 and a
        // and b both 1000, the product is already infinite, so the result is NaN and not 1e308.
        results[i] = checkedResult(number, (number * a) / b);
    }
}

#ifdef VELMORA_X86_KERNELS
// checkedResult() on several numbers: where |result| is infinite, |number|
// finite and number not zero, NaN. Infinite results are rare, so the rest of
// the test runs only when there is one.
void scaleSse2(const double *numbers, double *results, qsizetype count, double a, double b)
{
    const __m128d va = _mm_set1_pd(a);
    const __m128d vb = _mm_set1_pd(b);
    // Negative zero has only the sign bit set, so andnot with it clears the sign and gives the
    // absolute value; one comparison with infinity then covers both signs.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d infinity = _mm_set1_pd(std::numeric_limits<double>::infinity());
    const __m128d nan = _mm_set1_pd(std::numeric_limits<double>::quiet_NaN());
    const __m128d zero = _mm_setzero_pd();
    qsizetype i = 0;
    // Full pairs only: with count 5 the loop handles indexes 0 to 3 and stops at i = 4, leaving
    // one number for scaleScalar() below.
    for (; i + 2 <= count; i += 2) {
        const __m128d x = _mm_loadu_pd(numbers + i);
        __m128d r = _mm_div_pd(_mm_mul_pd(x, va), vb);
        // A NaN result compares false here, so it passes through unchanged.
        const __m128d infinite = _mm_cmpeq_pd(_mm_andnot_pd(sign, r), infinity);
        if (_mm_movemask_pd(infinite)) {
            const __m128d overflow =
                _mm_and_pd(_mm_and_pd(infinite, _mm_cmplt_pd(_mm_andnot_pd(sign, x), infinity)), _mm_cmpneq_pd(x, zero));
            // SSE2 has no blend instruction, so the masks select by hand: NaN where overflow is
            // all ones, the computed result where it is all zeros.
            r = _mm_or_pd(_mm_and_pd(overflow, nan), _mm_andnot_pd(overflow, r));
        }
        _mm_storeu_pd(results + i, r);
    }
    scaleScalar(numbers + i, results + i, count - i, a, b);
}

// The target attribute enables AVX2 for this function alone, so the rest of the file still runs on
// processors without it. Call it only after scaleKernelSupported() has confirmed the kernel.
__attribute__((target("avx2"))) void scaleAvx2(const double *numbers, double *results, qsizetype count, double a,
                                               double b)
{
    const __m256d va = _mm256_set1_pd(a);
    const __m256d vb = _mm256_set1_pd(b);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d infinity = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    const __m256d nan = _mm256_set1_pd(std::numeric_limits<double>::quiet_NaN());
    const __m256d zero = _mm256_setzero_pd();
    qsizetype i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d x = _mm256_loadu_pd(numbers + i);
        __m256d r = _mm256_div_pd(_mm256_mul_pd(x, va), vb);
        const __m256d infinite = _mm256_cmp_pd(_mm256_andnot_pd(sign, r), infinity, _CMP_EQ_OQ);
        if (_mm256_movemask_pd(infinite)) {
            const __m256d overflow =
                _mm256_and_pd(_mm256_and_pd(infinite, _mm256_cmp_pd(_mm256_andnot_pd(sign, x), infinity, _CMP_LT_OQ)),
                              _mm256_cmp_pd(x, zero, _CMP_NEQ_UQ));
            r = _mm256_blendv_pd(r, nan, overflow);
        }
        _mm256_storeu_pd(results + i, r);
    }
    scaleScalar(numbers + i, results + i, count - i, a, b);
}

// Only AVX-512F is enabled, and the bitwise operations on packed doubles need AVX-512DQ; hence
// _mm512_abs_pd() in place of the sign mask used by the narrower loops. Comparisons yield one bit
// per number in a __mmask8 rather than a full vector.
__attribute__((target("avx512f"))) void scaleAvx512(const double *numbers, double *results, qsizetype count,
                                                    double a, double b)
{
    const __m512d va = _mm512_set1_pd(a);
    const __m512d vb = _mm512_set1_pd(b);
    const __m512d infinity = _mm512_set1_pd(std::numeric_limits<double>::infinity());
    const __m512d nan = _mm512_set1_pd(std::numeric_limits<double>::quiet_NaN());
    const __m512d zero = _mm512_setzero_pd();
    qsizetype i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m512d x = _mm512_loadu_pd(numbers + i);
        __m512d r = _mm512_div_pd(_mm512_mul_pd(x, va), vb);
        const __mmask8 infinite = _mm512_cmp_pd_mask(_mm512_abs_pd(r), infinity, _CMP_EQ_OQ);
        if (infinite) {
            const __mmask8 overflow = infinite & _mm512_cmp_pd_mask(_mm512_abs_pd(x), infinity, _CMP_LT_OQ)
                & _mm512_cmp_pd_mask(x, zero, _CMP_NEQ_UQ);
            r = _mm512_mask_mov_pd(r, overflow, nan);
        }
        _mm512_storeu_pd(results + i, r);
    }
    // With count 19 the vector loop covers 16 numbers and this call the last 3. A count below 8 is
    // handled entirely here.
    scaleScalar(numbers + i, results + i, count - i, a, b);
}
#endif

using ScaleFunction = void (*)(const double *, double *, qsizetype, double, double);

ScaleFunction scaleFunction(ScaleKernel kernel)
{
    switch (kernel) {
#ifdef VELMORA_X86_KERNELS
    case ScaleKernel::Avx512:
        return scaleAvx512;
    case ScaleKernel::Avx2:
        return scaleAvx2;
    case ScaleKernel::Sse2:
        return scaleSse2;
#else
    case ScaleKernel::Avx512:
    case ScaleKernel::Avx2:
    case ScaleKernel::Sse2:
        break;
#endif
    case ScaleKernel::Scalar:
        return scaleScalar;
    }
    // Reached by the vector kernels in builds without x86 code, and by a value outside the
    // enumeration.
    return scaleScalar;
}

// Chosen once per process: the widest loop the processor runs.
ScaleFunction bestScale()
{
    static const ScaleFunction best = [] {
        // The order decides the result: the first supported kernel wins, so wider ones must come
        // first.
        for (const ScaleKernel kernel : {ScaleKernel::Avx512, ScaleKernel::Avx2, ScaleKernel::Sse2}) {
            if (scaleKernelSupported(kernel))
                return scaleFunction(kernel);
        }
        return scaleFunction(ScaleKernel::Scalar);
    }();
    return best;
}

// An exact type match, so a subclass is not plain even if it overrides nothing. The pointer must
// not be null.
bool isPlain(const UnitPrivate *unit)
{
    // Units with formulas of their own are subclasses.
    return typeid(*unit) == typeid(UnitPrivate);
}

} // namespace

bool scaleKernelSupported(ScaleKernel kernel)
{
    switch (kernel) {
#ifdef VELMORA_X86_KERNELS
    case ScaleKernel::Avx512:
        return __builtin_cpu_supports("avx512f");
    case ScaleKernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case ScaleKernel::Sse2:
        return __builtin_cpu_supports("sse2");
#else
    case ScaleKernel::Avx512:
    case ScaleKernel::Avx2:
    case ScaleKernel::Sse2:
        return false;
#endif
    case ScaleKernel::Scalar:
        return true;
    }
    return false;
}

// Does not test for support itself: a kernel the processor lacks would execute illegal
// instructions.
void scaleWith(ScaleKernel kernel, const double *numbers, double *results, qsizetype count, double a, double b)
{
    scaleFunction(kernel)(numbers, results, count, a, b);
}

Conversion::Conversion() = default;

Conversion::Conversion(const Unit &from, const Unit &to)
{
    const UnitPrivate *source = UnitPrivate::get(from);
    const UnitPrivate *target = UnitPrivate::get(to);
    // The null tests must come before the calls through the pointers. Returning here leaves d
    // null, which makes the conversion invalid.
    if (!source || !target || !source->isValid() || !target->isValid() || !source->m_category
        || !source->m_category->hasEqualUnit(to))
        return;
    // The currency category reads its rate table at its first conversion;
    // one conversion here makes sure the rates prepared are the table's.
    if (source->m_category->hasOnlineConversionTable())
        source->m_category->convert(Value(1.0, from), to);

    // The factors are copied after the rates are loaded, so a plain conversion keeps using the
    // values read here even if a unit's multiplier changes later.
    auto *dd = new ConversionPrivate;
    dd->m_from = from;
    dd->m_to = to;
    dd->m_fromUnit = source;
    dd->m_toUnit = target;
    dd->m_plain = isPlain(source) && isPlain(target);
    dd->m_fromFactor = source->multiplier();
    dd->m_toFactor = target->multiplier();
    d.reset(dd);
}

// An identifier without a valid unit gives a handle that the delegated constructor rejects,
// leaving the conversion invalid.
Conversion::Conversion(UnitId from, UnitId to)
    : Conversion(Converter().unit(from), Converter().unit(to))
{
}

Conversion::Conversion(const Conversion &other) = default;
Conversion::Conversion(Conversion &&other) noexcept = default;
Conversion::~Conversion() = default;
Conversion &Conversion::operator=(const Conversion &other) = default;

Conversion &Conversion::operator=(Conversion &&other) noexcept
{
    // Swapping hands the old data to other, which releases it later; assigning an object to itself
    // changes nothing.
    d.swap(other.d);
    return *this;
}

bool Conversion::isValid() const
{
    return d;
}

Unit Conversion::from() const
{
    return d ? d->m_from : Unit();
}

Unit Conversion::to() const
{
    return d ? d->m_to : Unit();
}

// NaN can mean an invalid conversion as well as an overflow or a NaN input; isValid() tells the
// first case apart.
double Conversion::convert(double number) const
{
    if (!d)
        return std::numeric_limits<double>::quiet_NaN();
    // Must stay the same expression as in scaleScalar(), or single and array conversions could
    // differ in the last bit.
    if (d->m_plain)
        return checkedResult(number, (number * d->m_fromFactor) / d->m_toFactor);
    // The number goes through the category's default unit, and the overflow test compares the
    // final result with the original number.
    return checkedResult(number, d->m_toUnit->fromDefault(d->m_fromUnit->toDefault(number)));
}

bool Conversion::convert(const double *numbers, double *results, qsizetype count) const
{
    if (!d)
        return false;
    // An empty or negative count succeeds before either pointer is read, so both may be null then.
    if (count <= 0)
        return true;
    if (d->m_plain) {
        bestScale()(numbers, results, count, d->m_fromFactor, d->m_toFactor);
        return true;
    }
    const UnitPrivate *from = d->m_fromUnit;
    const UnitPrivate *to = d->m_toUnit;
    for (qsizetype i = 0; i < count; ++i) {
        const double number = numbers[i];
        results[i] = checkedResult(number, to->fromDefault(from->toDefault(number)));
    }
    return true;
}

bool Conversion::convertInPlace(double *numbers, qsizetype count) const
{
    // Works because each loop loads its numbers before storing results at the same indexes. Arrays
    // that overlap at an offset would read numbers already overwritten.
    return convert(numbers, numbers, count);
}

} // namespace Velmora
