// SPDX-License-Identifier: LGPL-2.1-or-later
// The catalogue beyond Length and Temperature: worked conversions to the last
// bit, the unit classes with formulas at their edges, lookups across
// categories and the texts that do not follow the usual pattern.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "testutil.h"

#include <algorithm>
#include <limits>

using namespace Velmora;

namespace
{

// Also used negated: the comparison by bits keeps the two signs apart.
constexpr double infinity = std::numeric_limits<double>::infinity();
// As an expected value this matches a NaN of whatever sign or payload, since sameDouble() treats
// two NaNs as equal.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Reduces units to plain numbers so that a whole list can be compared at once with one written
// from enumerators. The order is kept, so a comparison of the result also checks order, length and
// duplicates.
QList<int> ids(const QList<Unit> &units)
{
    QList<int> result;
    for (const Unit &unit : units)
        result.append(unit.id());
    return result;
}

} // namespace

// Qt Test runs each slot ending in _data first and then its namesake once per row. Rows carry
// identifiers as int and the test casts them back to UnitId or CategoryId; the type named in
// QFETCH must be the type of the column. No members are shared and each test makes its own
// Converter or Value, so the tests can run singly or in another order.
class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data();
    void conversions();
    void formulaEdges_data();
    void formulaEdges();
    void lookupAcrossCategories_data();
    void lookupAcrossCategories();
    void lookupWithinCategory_data();
    void lookupWithinCategory();
    void targetInSourceCategory_data();
    void targetInSourceCategory();
    void categoryOrder();
    void commonAndDefaultUnits_data();
    void commonAndDefaultUnits();
    void declarationOrder();
    void massCountsGrams();
    void weightPerAreaHasNoDefault();
    void temperatureLists();
    void renderedTexts_data();
    void renderedTexts();
    void descriptions_data();
    void descriptions();
};

// The expected numbers include the rounding of the arithmetic: 12 in gives 0.9999999999999998 ft,
// not 1. Changing a factor, or merely the order of a multiplication and a division, can therefore
// break a row although the formula is still right on paper.
void TestCatalogue::conversions_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 mi in km") << 1.0 << int(Mile) << int(Kilometer) << 1.60934;
    // Not 5280, because the mile is the rounded 1609.34 m seen two rows around: 1609.34 / 0.3048 =
    // 5279.98687664.
    QTest::newRow("1 mi in ft") << 1.0 << int(Mile) << int(Foot) << 5279.98687664042;
    QTest::newRow("1 mi in m") << 1.0 << int(Mile) << int(Meter) << 1609.34;
    QTest::newRow("12 in in ft") << 12.0 << int(Inch) << int(Foot) << 0.9999999999999998;
    QTest::newRow("3 ft in yd") << 3.0 << int(Foot) << int(Yard) << 1.0000000000000002;
    QTest::newRow("1 Å in nm") << 1.0 << int(Angstrom) << int(Nanometer) << 0.09999999999999999;
    QTest::newRow("0 °C in K") << 0.0 << int(Celsius) << int(Kelvin) << 273.15;
    QTest::newRow("100 °C in K") << 100.0 << int(Celsius) << int(Kelvin) << 373.15;
    QTest::newRow("373.15 K in °C") << 373.15 << int(Kelvin) << int(Celsius) << 100.0;
    // Exact in this direction, while 0 °C in °F below comes out 5.7e-14 short of 32. That is one
    // step between neighbouring doubles near 491.67, the size of the sum before 459.67 is taken
    // off, so the two directions need rows of their own.
    QTest::newRow("32 °F in °C") << 32.0 << int(Fahrenheit) << int(Celsius) << 0.0;
    QTest::newRow("-40 °F in °C") << -40.0 << int(Fahrenheit) << int(Celsius) << -40.0;
    QTest::newRow("212 °F in °C") << 212.0 << int(Fahrenheit) << int(Celsius) << 100.00000000000006;
    QTest::newRow("0 °C in °F") << 0.0 << int(Celsius) << int(Fahrenheit) << 31.999999999999943;
    QTest::newRow("-40 °C in °F") << -40.0 << int(Celsius) << int(Fahrenheit) << -40.00000000000006;
    QTest::newRow("0 K in °F") << 0.0 << int(Kelvin) << int(Fahrenheit) << -459.67;
    QTest::newRow("0 K in °C") << 0.0 << int(Kelvin) << int(Celsius) << -273.15;
    // Delisle runs downwards: water freezes at 150 and boils at 0, so this row and the next catch
    // a lost sign as well as a wrong offset.
    QTest::newRow("0 °C in °De") << 0.0 << int(Celsius) << int(Delisle) << 150.0;
    QTest::newRow("100 °C in °De") << 100.0 << int(Celsius) << int(Delisle) << 0.0;
    QTest::newRow("100 °C in °N") << 100.0 << int(Celsius) << int(Newton) << 33.0;
    QTest::newRow("100 °C in °Ré") << 100.0 << int(Celsius) << int(Reaumur) << 80.0;
    QTest::newRow("100 °C in °Rø") << 100.0 << int(Celsius) << int(Romer) << 60.0;
    QTest::newRow("0 °C in °Rø") << 0.0 << int(Celsius) << int(Romer) << 7.5;
    // Not 491.67: the results fit a degree Rankine of 0.555556 K instead of 5/9 K. 1 / 0.555556 =
    // 1.79999856, the next row, and 273.15 times that is 491.669607.
    QTest::newRow("0 °C in °R") << 0.0 << int(Celsius) << int(Rankine) << 491.6696066643146;
    QTest::newRow("1 K in °R") << 1.0 << int(Kelvin) << int(Rankine) << 1.7999985600011519;
    // A conversion to the same unit still goes through the formulas and picks up their rounding. A
    // shortcut that returned the amount unchanged would give 25 and fail here, as it would for
    // force 12 in Bft below.
    QTest::newRow("25 °F in °F") << 25.0 << int(Fahrenheit) << int(Fahrenheit) << 24.999999999999943;
    // Below absolute zero, and still converted: temperatures are neither clamped nor refused.
    QTest::newRow("-300 °C in K") << -300.0 << int(Celsius) << int(Kelvin) << -26.850000000000023;

    QTest::newRow("1 acre in hm²") << 1.0 << int(Acre) << int(SquareHectometer) << 0.404686;
    QTest::newRow("1 mi² in km²") << 1.0 << int(SquareMile) << int(SquareKilometer) << 2.58999;
    // Not 144, since the square foot is rounded: 0.092903 / 0.00064516 = 143.999938.
    QTest::newRow("1 ft² in in²") << 1.0 << int(SquareFoot) << int(SquareInch) << 143.999937999876;
    QTest::newRow("1 gal in l") << 1.0 << int(GallonUSLiquid) << int(Liter) << 3.7854099999999997;
    QTest::newRow("1 ft³ in l") << 1.0 << int(CubicFoot) << int(Liter) << 28.3168;
    QTest::newRow("1 bbl in gal") << 1.0 << int(OilBarrel) << int(GallonUSLiquid) << 42.000019548741086;
    QTest::newRow("1 m³ in kl") << 1.0 << int(CubicMeter) << int(Kiloliter) << 1.0;

    // The kilometer per hour is the rounded 0.277778 m/s, so 100 km/h is 27.7778 and 36 km/h is
    // 10.000008 rather than 10. The same rounding shows in the rows that convert to km/h: Mach 1
    // is 343 / 0.277778 = 1234.799.
    QTest::newRow("100 km/h in m/s") << 100.0 << int(KilometerPerHour) << int(MeterPerSecond) << 27.777800000000003;
    QTest::newRow("36 km/h in m/s") << 36.0 << int(KilometerPerHour) << int(MeterPerSecond) << 10.000008000000001;
    QTest::newRow("1 kt in km/h") << 1.0 << int(Knot) << int(KilometerPerHour) << 1.8519969184024652;
    QTest::newRow("Mach 1 in km/h") << 1.0 << int(Mach) << int(KilometerPerHour) << 1234.7990121607902;
    QTest::newRow("60 mph in km/h") << 60.0 << int(MilePerHour) << int(KilometerPerHour) << 96.56056275154978;
    QTest::newRow("1 ft/s² in g") << 1.0 << int(FootPerSecondSquared) << int(StandardGravity) << 0.031080950171567256;
    // Beaufort is a power law, not a factor: speed = 0.836 * force^1.5. For force 12, 12^1.5 =
    // 41.5692 and 0.836 times that is 34.7519 m/s.
    QTest::newRow("force 12 in m/s") << 12.0 << int(Beaufort) << int(MeterPerSecond) << 34.75186740306195;
    QTest::newRow("force 1 in m/s") << 1.0 << int(Beaufort) << int(MeterPerSecond) << 0.836;
    // The inverse, (speed / 0.836)^(2/3): 1 / 0.836 = 1.19617, and that to the power 2/3 is
    // 1.12684. The result stays fractional; it is not rounded to a whole force.
    QTest::newRow("1 m/s in Bft") << 1.0 << int(MeterPerSecond) << int(Beaufort) << 1.1268405883429236;
    QTest::newRow("10 m/s in Bft") << 10.0 << int(MeterPerSecond) << int(Beaufort) << 5.230330692114167;
    QTest::newRow("force 12 in Bft") << 12.0 << int(Beaufort) << int(Beaufort) << 11.999999999999998;

    QTest::newRow("1 lb in kg") << 1.0 << int(Pound) << int(Kilogram) << 0.453592;
    QTest::newRow("1 kg in lb") << 1.0 << int(Kilogram) << int(Pound) << 2.2046244201837775;
    QTest::newRow("1 st in kg") << 1.0 << int(Stone) << int(Kilogram) << 6.3502931799999995;
    // The pound and the stone are rounded separately, so 14 lb fall just short of a stone: 14 *
    // 0.453592 = 6.350288 kg against 6.35029318 kg.
    QTest::newRow("14 lb in st") << 14.0 << int(Pound) << int(Stone) << 0.9999991842896299;
    QTest::newRow("16 oz in lb") << 16.0 << int(Ounce) << int(Pound) << 1.0;
    QTest::newRow("1 t oz in oz") << 1.0 << int(TroyOunce) << int(Ounce) << 1.0971445704509781;
    // The newton of the Mass category, which stands for the mass that weighs one newton. It is a
    // different unit from ForceNewton, used in the force rows below, and the two have different
    // identifiers.
    QTest::newRow("1 N in kg") << 1.0 << int(MassNewton) << int(Kilogram) << 0.101937;
    QTest::newRow("1 lb/in³ in kg/l") << 1.0 << int(PoundPerCubicInch) << int(KilogramPerLiter) << 27.679904699999998;
    QTest::newRow("1 oz/yd² in g/m²") << 1.0 << int(OuncesPerSquareYard) << int(GramsPerSquareMeter) << 33.906;
    QTest::newRow("1 momme in g/m²") << 1.0 << int(Momme) << int(GramsPerSquareMeter) << 4.34;

    QTest::newRow("1 atm in hPa") << 1.0 << int(Atmosphere) << int(Hectopascal) << 1013.25;
    QTest::newRow("1 bar in psi") << 1.0 << int(Bar) << int(PoundForcePerSquareInch) << 14.50376807894691;
    QTest::newRow("1 psi in kPa") << 1.0 << int(PoundForcePerSquareInch) << int(Kilopascal) << 6.89476;
    QTest::newRow("1 inHg in hPa") << 1.0 << int(InchesOfMercury) << int(Hectopascal) << 33.8639;
    // 760 * 1.33322 hPa = 1013.2472 hPa, slightly less than the 1013.25 hPa of an atmosphere,
    // hence not 1. The Torr, in contrast, equals the millimeter of mercury to the last bit.
    QTest::newRow("760 mmHg in atm") << 760.0 << int(MillimetersOfMercury) << int(Atmosphere) << 0.9999972366148532;
    QTest::newRow("1 Torr in mmHg") << 1.0 << int(Torr) << int(MillimetersOfMercury) << 1.0;
    QTest::newRow("1 N in lbf") << 1.0 << int(ForceNewton) << int(PoundForce) << 0.22480892365533914;
    QTest::newRow("1 kp in lbf") << 1.0 << int(Kilopond) << int(PoundForce) << 2.204622431164631;
    QTest::newRow("100000 dyn in N") << 100000.0 << int(Dyne) << int(ForceNewton) << 1.0;

    // Wavelength and energy are inversely related, so this unit divides a constant by the amount
    // instead of multiplying: doubling the nanometers halves the joules. The next row feeds the
    // result back and misses 500 by one rounding step.
    QTest::newRow("500 nm in J") << 500.0 << int(EnergyNanometer) << int(Joule) << 3.9728910007918066e-19;
    QTest::newRow("back to nm") << 3.9728910007918066e-19 << int(Joule) << int(EnergyNanometer) << 500.00000000000006;
    QTest::newRow("1 eV in nm") << 1.0 << int(Electronvolt) << int(EnergyNanometer) << 1239.8391568961688;
    // Decibel units are logarithmic: watts = reference * 10^(dB / 10). With the reference of 1 mW,
    // 0 dBm is 0.001 W and 20 dBm is 0.001 * 100 = 0.1 W. dBW and dBk differ only in the
    // reference, 1 W and 1000 W.
    QTest::newRow("0 dBm in W") << 0.0 << int(DecibelMilliwatt) << int(Watt) << 0.001;
    QTest::newRow("30 dBm in W") << 30.0 << int(DecibelMilliwatt) << int(Watt) << 1.0;
    QTest::newRow("20 dBm in W") << 20.0 << int(DecibelMilliwatt) << int(Watt) << 0.1;
    QTest::newRow("0 dBW in W") << 0.0 << int(DecibelWatt) << int(Watt) << 1.0;
    QTest::newRow("0 dBk in W") << 0.0 << int(DecibelKilowatt) << int(Watt) << 1000.0;
    // The logarithm does not land on 30, although 30 dBm gives exactly 1 W above.
    QTest::newRow("1 W in dBm") << 1.0 << int(Watt) << int(DecibelMilliwatt) << 29.999999999999996;
    QTest::newRow("0.1 W in dBm") << 0.1 << int(Watt) << int(DecibelMilliwatt) << 20.0;

    QTest::newRow("1 d in s") << 1.0 << int(Day) << int(Second) << 86400.0;
    QTest::newRow("1 d in min") << 1.0 << int(Day) << int(Minute) << 1440.0;
    QTest::newRow("1 wk in d") << 1.0 << int(Week) << int(Day) << 7.0;
    // Three different years: 365 days for the plain one, 365.25 for the Julian one and 366 for the
    // leap year.
    QTest::newRow("1 y in d") << 1.0 << int(Year) << int(Day) << 365.0;
    QTest::newRow("1 Julian y in d") << 1.0 << int(JulianYear) << int(Day) << 365.25;
    QTest::newRow("1 leap y in d") << 1.0 << int(LeapYear) << int(Day) << 366.0;
    QTest::newRow("60 RPM in Hz") << 60.0 << int(RevolutionPerMinute) << int(Hertz) << 1.0;
    QTest::newRow("1 Hz in RPM") << 1.0 << int(Hertz) << int(RevolutionPerMinute) << 60.0;

    // Distance per volume and volume per distance are reciprocal, so these conversions divide by
    // the amount: 235.215 / 10 mpg = 23.5215 l/100 km. From there 100 / 23.5215 = 4.25143 km/l and
    // 282.481 / 23.5215 = 12.00948 mpg (imp).
    QTest::newRow("10 mpg in l/100 km") << 10.0 << int(MilePerUSGallon) << int(LitersPer100Kilometers) << 23.5215;
    QTest::newRow("10 mpg in km/l") << 10.0 << int(MilePerUSGallon) << int(KilometerPerLiter) << 4.251429543183896;
    QTest::newRow("10 mpg in mpg (imp)") << 10.0 << int(MilePerUSGallon) << int(MilePerImperialGallon) << 12.0094806878813;
    QTest::newRow("5 l/100 km in mpg") << 5.0 << int(LitersPer100Kilometers) << int(MilePerUSGallon) << 47.043;
    QTest::newRow("5 l/100 km in km/l") << 5.0 << int(LitersPer100Kilometers) << int(KilometerPerLiter) << 20.0;
    // Litres per 100 km to itself must not be inverted; an amount other than 1 would show a single
    // inversion, while 1 shows only a stray factor.
    QTest::newRow("1 l/100 km in l/100 km") << 1.0 << int(LitersPer100Kilometers) << int(LitersPer100Kilometers) << 1.0;
    QTest::newRow("235.215 mpg in l/100 km") << 235.215 << int(MilePerUSGallon) << int(LitersPer100Kilometers) << 1.0;
    QTest::newRow("100 km/l in l/100 km") << 100.0 << int(KilometerPerLiter) << int(LitersPer100Kilometers) << 1.0;

    QTest::newRow("180° in rad") << 180.0 << int(Degree) << int(Radian) << 3.141592653589793;
    QTest::newRow("90° in rad") << 90.0 << int(Degree) << int(Radian) << 1.5707963267948966;
    QTest::newRow("π/2 rad in °") << 1.5707963267948966 << int(Radian) << int(Degree) << 90.0;
    QTest::newRow("1 rad in °") << 1.0 << int(Radian) << int(Degree) << 57.29577951308232;
    // Angles are not reduced to one turn: two full turns stay 4π.
    QTest::newRow("720° in rad") << 720.0 << int(Degree) << int(Radian) << 12.566370614359172;
    QTest::newRow("100 grad in °") << 100.0 << int(Gradian) << int(Degree) << 90.0;
    QTest::newRow("90° in grad") << 90.0 << int(Degree) << int(Gradian) << 100.0;
    QTest::newRow("30' in °") << 30.0 << int(ArcMinute) << int(Degree) << 0.5;

    QTest::newRow("1 W/m·K in Btu/ft·hr·°F") << 1.0 << int(WattPerMeterKelvin) << int(BtuPerFootHourDegreeFahrenheit) << 0.5779;
    // Per inch instead of per foot, so twelve times the row above: 12 * 0.5779 = 6.9348.
    QTest::newRow("1 W/m·K in Btu/ft²·hr·°F/in") << 1.0 << int(WattPerMeterKelvin) << int(BtuPerSquareFootHourDegreeFahrenheitPerInch) << 6.9348;
    QTest::newRow("1 Btu/ft·hr·°F in W/m·K") << 1.0 << int(BtuPerFootHourDegreeFahrenheit) << int(WattPerMeterKelvin) << 1.7304031839418585;
    QTest::newRow("1 W/m² in Btu/hr/ft²") << 1.0 << int(WattPerSquareMeter) << int(BtuPerHourPerSquareFoot) << 0.3169986;
    QTest::newRow("1 W/m³ in Btu/hr/ft³") << 1.0 << int(WattPerCubicMeter) << int(BtuPerHourPerCubicFoot) << 0.09662;

    QTest::newRow("1 statV in V") << 1.0 << int(Statvolt) << int(Volt) << 299.792458;
    QTest::newRow("1 kV in V") << 1.0 << int(Kilovolt) << int(Volt) << 1000.0;
    QTest::newRow("1 µm² in Darcy") << 1.0 << int(Micrometer2) << int(Darcy) << 1.0132499658281449;
    QTest::newRow("1 Darcy in mDarcy") << 1.0 << int(Darcy) << int(MilliDarcy) << 1000.0;

    // Counted in bits: 1 MiB = 1024 * 1024 * 8 = 8388608. The binary prefixes use powers of 1024
    // and the decimal ones powers of 1000, so 1 GiB is 2^30 / 10^9 = 1.073741824 GB.
    QTest::newRow("1 MiB in b") << 1.0 << int(Mebibyte) << int(Bit) << 8388608.0;
    QTest::newRow("1 MiB in KiB") << 1.0 << int(Mebibyte) << int(Kibibyte) << 1024.0;
    QTest::newRow("1 KiB in b") << 1.0 << int(Kibibyte) << int(Bit) << 8192.0;
    QTest::newRow("1 GiB in GB") << 1.0 << int(Gibibyte) << int(Gigabyte) << 1.073741824;
    QTest::newRow("1 TiB in TB") << 1.0 << int(Tebibyte) << int(Terabyte) << 1.099511627776;
    QTest::newRow("1 YiB in b") << 1.0 << int(Yobibyte) << int(Bit) << 9.671406556917033e24;
    // Decimal in spite of the capital K: 1000 * 8 bits, against the 8192 of the kibibyte above.
    QTest::newRow("1 KB in b") << 1.0 << int(Kilobyte) << int(Bit) << 8000.0;
}

void TestCatalogue::conversions()
{
    QFETCH(double, number);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    // Made from an identifier alone, without a Converter: a Value finds its unit by itself.
    const Value result = Value(number, UnitId(from)).convertTo(UnitId(to));
    QVERIFY(result.isValid());
    // The unit is checked apart from the number, as a right number labelled with the source unit
    // would otherwise pass.
    QCOMPARE(int(result.unit().id()), to);
    COMPARE_EXACT(result.number(), expected);
}

// The formulas are left to IEEE arithmetic: no amount is checked.
void TestCatalogue::formulaEdges_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // Validity has a column of its own because it does not follow from the number being finite: an
    // infinite result is valid, a NaN is not.
    QTest::addColumn<bool>("valid");

    // Energy is a constant divided by the wavelength, so zero divides by zero length and gives
    // infinity; the opposite direction does the same with zero energy.
    QTest::newRow("0 nm in J") << 0.0 << int(EnergyNanometer) << int(Joule) << infinity << true;
    QTest::newRow("0 J in nm") << 0.0 << int(Joule) << int(EnergyNanometer) << infinity << true;
    // The logarithm of 0 is minus infinity, still valid; that of a negative power, in the next
    // row, is NaN.
    QTest::newRow("0 W in dBm") << 0.0 << int(Watt) << int(DecibelMilliwatt) << -infinity << true;
    QTest::newRow("-1 W in dBm") << -1.0 << int(Watt) << int(DecibelMilliwatt) << notANumber << false;
    // A negative base raised to the fractional power 1.5 is NaN; the inverse with its power 2/3
    // behaves alike. Zero passes through both formulas as zero.
    QTest::newRow("force -1 in m/s") << -1.0 << int(Beaufort) << int(MeterPerSecond) << notANumber << false;
    QTest::newRow("-1 m/s in Bft") << -1.0 << int(MeterPerSecond) << int(Beaufort) << notANumber << false;
    QTest::newRow("force 0 in m/s") << 0.0 << int(Beaufort) << int(MeterPerSecond) << 0.0 << true;
    QTest::newRow("0 m/s in Bft") << 0.0 << int(MeterPerSecond) << int(Beaufort) << 0.0 << true;
    QTest::newRow("0 mpg in l/100 km") << 0.0 << int(MilePerUSGallon) << int(LitersPer100Kilometers) << infinity << true;
    QTest::newRow("0 l/100 km in km/l") << 0.0 << int(LitersPer100Kilometers) << int(KilometerPerLiter) << infinity << true;
    // The reciprocal just keeps the sign: 235.215 / -10 = -23.5215. A consumption below zero makes
    // no sense physically, but it counts as valid.
    QTest::newRow("-10 mpg in l/100 km") << -10.0 << int(MilePerUSGallon) << int(LitersPer100Kilometers) << -23.5215 << true;
}

// Unlike conversions(), this accepts results that are not valid. A NaN result must still not be
// null and must still carry the target unit: "no number came out" is kept apart from "there was
// nothing to convert".
void TestCatalogue::formulaEdges()
{
    QFETCH(double, number);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QFETCH(bool, valid);
    const Value result = Value(number, UnitId(from)).convertTo(UnitId(to));
    QVERIFY(!result.isNull());
    QCOMPARE(result.isValid(), valid);
    QCOMPARE(int(result.unit().id()), to);
    COMPARE_EXACT(result.number(), expected);
}

// Names that more than one category knows: these rows fix which unit wins when no category is
// given. "N" is the temperature scale and "ms" a speed, although Force and Time have units of
// those names too, as lookupWithinCategory_data() shows. Adding a name to a unit can shift a
// winner elsewhere.
void TestCatalogue::lookupAcrossCategories_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("category");

    QTest::newRow("N") << QStringLiteral("N") << int(Newton) << int(TemperatureCategory);
    QTest::newRow("newton") << QStringLiteral("newton") << int(MassNewton) << int(MassCategory);
    QTest::newRow("kN") << QStringLiteral("kN") << int(Kilonewton) << int(MassCategory);
    QTest::newRow("ms") << QStringLiteral("ms") << int(MeterPerSecond) << int(SpeedCategory);
    QTest::newRow("g") << QStringLiteral("g") << int(Gram) << int(MassCategory);
    QTest::newRow("nm") << QStringLiteral("nm") << int(Nanometer) << int(LengthCategory);
    QTest::newRow("second") << QStringLiteral("second") << int(Second) << int(TimeCategory);
    QTest::newRow("minute") << QStringLiteral("minute") << int(Minute) << int(TimeCategory);
    QTest::newRow("quotation mark") << QStringLiteral("\"") << int(Inch) << int(LengthCategory);
    // The area unit takes this text. The permeability unit, which shows the same symbol, is
    // reached by the word "Permeability" in the next row instead.
    QTest::newRow("µm²") << QStringLiteral("µm²") << int(SquareMicrometer) << int(AreaCategory);
    QTest::newRow("Permeability") << QStringLiteral("Permeability") << int(Micrometer2) << int(PermeabilityCategory);
    // Case matters: "eV" is an energy and "EV" a voltage.
    QTest::newRow("eV") << QStringLiteral("eV") << int(Electronvolt) << int(EnergyCategory);
    QTest::newRow("EV") << QStringLiteral("EV") << int(Exavolt) << int(VoltageCategory);
}

// The unit, the category that unit reports and the category found directly from the name must all
// agree, so a change to one search alone is noticed.
void TestCatalogue::lookupAcrossCategories()
{
    QFETCH(QString, name);
    QFETCH(int, unit);
    QFETCH(int, category);
    const Converter converter;
    const Unit found = converter.unit(name);
    QCOMPARE(int(found.id()), unit);
    QCOMPARE(int(found.category().id()), category);
    QCOMPARE(int(converter.categoryForUnit(name).id()), category);
}

// The counterpart of the search across categories: the same "ms", "second", "nm", "g" and "N" give
// other units once the category is fixed. InvalidUnit in the last column means that the name must
// not be found.
void TestCatalogue::lookupWithinCategory_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");

    QTest::newRow("ms in Time") << int(TimeCategory) << QStringLiteral("ms") << int(Millisecond);
    QTest::newRow("second in Angle") << int(AngleCategory) << QStringLiteral("second") << int(ArcSecond);
    QTest::newRow("quotation mark in Angle") << int(AngleCategory) << QStringLiteral("\"") << int(ArcSecond);
    QTest::newRow("nm in Energy") << int(EnergyCategory) << QStringLiteral("nm") << int(EnergyNanometer);
    QTest::newRow("g in Acceleration") << int(AccelerationCategory) << QStringLiteral("g") << int(StandardGravity);
    QTest::newRow("N in Force") << int(ForceCategory) << QStringLiteral("N") << int(ForceNewton);
    QTest::newRow("kN in Force") << int(ForceCategory) << QStringLiteral("kN") << int(ForceKilonewton);
    QTest::newRow("Bft") << int(SpeedCategory) << QStringLiteral("Bft") << int(Beaufort);
    // What a unit displays is not automatically a name it answers to: Beaufort is rendered as "3
    // bft", yet only "Bft" finds it. The same goes for "Mach" and "J/mol" style texts below, so
    // generating names from symbols would break these rows.
    QTest::newRow("bft is no synonym") << int(SpeedCategory) << QStringLiteral("bft") << int(InvalidUnit);
    QTest::newRow("Mach is no synonym") << int(SpeedCategory) << QStringLiteral("Mach") << int(InvalidUnit);
    QTest::newRow("torr is no synonym") << int(PressureCategory) << QStringLiteral("torr") << int(InvalidUnit);
    QTest::newRow("J/mol is no synonym") << int(EnergyCategory) << QStringLiteral("J/mol") << int(InvalidUnit);
    QTest::newRow("W/m·K is no synonym") << int(ThermalConductivityCategory) << QStringLiteral("W/m·K") << int(InvalidUnit);
    QTest::newRow("w is no synonym") << int(TimeCategory) << QStringLiteral("w") << int(InvalidUnit);
    // The permeability unit shows this very symbol but is not found by it, even inside its own
    // category.
    QTest::newRow("µm² in Permeability") << int(PermeabilityCategory) << QStringLiteral("µm²") << int(InvalidUnit);
    QTest::newRow("in\" in Pressure") << int(PressureCategory) << QStringLiteral("in\"") << int(InchesOfMercury);
    QTest::newRow("hectare") << int(AreaCategory) << QStringLiteral("hectare") << int(SquareHectometer);
    QTest::newRow("KB") << int(BinaryDataCategory) << QStringLiteral("KB") << int(Kilobyte);
    QTest::newRow("kiB") << int(BinaryDataCategory) << QStringLiteral("kiB") << int(Kibibyte);
    QTest::newRow("TW⋅h") << int(EnergyCategory) << QStringLiteral("TW⋅h") << int(TerawattHour);
    QTest::newRow("dB(µW)") << int(PowerCategory) << QStringLiteral("dB(µW)") << int(DecibelMicrowatt);
}

void TestCatalogue::lookupWithinCategory()
{
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(int, unit);
    // The Converter is a temporary that is gone after this statement; the category it handed out
    // is used on its own below.
    const UnitCategory found = Converter().category(CategoryId(category));
    // Checked first so that a row expecting InvalidUnit cannot pass merely because the category is
    // absent.
    QVERIFY(!found.isNull());
    QCOMPARE(int(found.unit(name).id()), unit);
    // hasUnit() has to give the same answer as the lookup, for names that are found and for those
    // that are not.
    QCOMPARE(found.hasUnit(name), unit != InvalidUnit);
}

// A target named in a conversion is looked up only in the source's category.
void TestCatalogue::targetInSourceCategory_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("expected");

    // The same target text gives a length from kilometers and a photon wavelength from joules, so
    // the source decides the meaning, not the winner of the search across categories.
    QTest::newRow("km to nm") << int(Kilometer) << QStringLiteral("nm") << int(Nanometer);
    QTest::newRow("J to nm") << int(Joule) << QStringLiteral("nm") << int(EnergyNanometer);
    QTest::newRow("s to ms") << int(Second) << QStringLiteral("ms") << int(Millisecond);
    QTest::newRow("° to minute") << int(Degree) << QStringLiteral("minute") << int(ArcMinute);
    QTest::newRow("m/s² to g") << int(MeterPerSecondSquared) << QStringLiteral("g") << int(StandardGravity);
    QTest::newRow("N to N") << int(ForceNewton) << QStringLiteral("N") << int(ForceNewton);
    // This name finds a unit when searched across categories, but not from a length: there is no
    // second attempt outside the source's category.
    QTest::newRow("km to Permeability") << int(Kilometer) << QStringLiteral("Permeability") << int(InvalidUnit);
}

void TestCatalogue::targetInSourceCategory()
{
    QFETCH(int, from);
    QFETCH(QString, target);
    QFETCH(int, expected);
    // The overload that takes the target as text. A name unknown to the category yields a value
    // without a valid unit, hence both checks below.
    const Value result = Value(1.0, UnitId(from)).convertTo(target);
    QCOMPARE(int(result.unit().id()), expected);
    QCOMPARE(result.isValid(), expected != InvalidUnit);
}

// Builds the expected order from the identifiers themselves, then checks the listing and the
// lookups by identifier and by name against it.
void TestCatalogue::categoryOrder()
{
    const Converter converter;
    QList<int> expected;
    // Relies on the category identifiers being consecutive and on the listing being in ascending
    // order of them. A category numbered after BinaryDataCategory needs this bound moved, or the
    // comparison of the lists fails.
    for (int id = LengthCategory; id <= BinaryDataCategory; ++id) {
        // Currency is defined elsewhere and may be absent from this build.
        if (id != CurrencyCategory || !converter.category(CurrencyCategory).isNull())
            expected.append(id);
    }
    QList<int> listed;
    for (const UnitCategory &category : converter.categories())
        listed.append(category.id());
    // Compares whole lists, so a missing, extra, repeated or misplaced category fails.
    QCOMPARE(listed, expected);
    for (int id : expected)
        QCOMPARE(int(converter.category(CategoryId(id)).id()), id);
    QCOMPARE(int(converter.category(QStringLiteral("Permeability")).id()), int(PermeabilityCategory));
    QCOMPARE(int(converter.category(QStringLiteral("Weight per Area")).id()), int(WeightPerAreaCategory));
    // The description is a text of its own and may say more than a short name would.
    QCOMPARE(converter.category(BinaryDataCategory).description(), QStringLiteral("Binary Data Size"));
}

// The order of each common list is part of the expectation. The default need not come first in it:
// Volume starts with the cubic meter but defaults to the kiloliter, and Force lists the kilonewton
// ahead of its default, the newton.
void TestCatalogue::commonAndDefaultUnits_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("common");
    QTest::addColumn<int>("defaultUnit");

    QTest::newRow("Volume") << int(VolumeCategory)
                            << QList<int>{CubicMeter, Kiloliter, Liter, Milliliter, FluidOunce, Cup, Teaspoon,
                                          Tablespoon, GallonUSLiquid, PintUSLiquid}
                            << int(Kiloliter);
    QTest::newRow("Speed") << int(SpeedCategory) << QList<int>{MeterPerSecond, KilometerPerHour, MilePerHour, Knot, Mach}
                           << int(MeterPerSecond);
    QTest::newRow("Mass") << int(MassCategory) << QList<int>{Kilogram, Gram, Milligram, Ton, Pound, Ounce}
                          << int(Kilogram);
    // InvalidUnit stands for a category without a default unit; weightPerAreaHasNoDefault() looks
    // at what follows from that.
    QTest::newRow("Weight per Area") << int(WeightPerAreaCategory)
                                     << QList<int>{GramsPerSquareMeter, OuncesPerSquareYard} << int(InvalidUnit);
    QTest::newRow("Force") << int(ForceCategory) << QList<int>{ForceKilonewton, ForceNewton} << int(ForceNewton);
    QTest::newRow("Fuel Efficiency") << int(FuelEfficiencyCategory)
                                     << QList<int>{LitersPer100Kilometers, MilePerUSGallon, MilePerImperialGallon,
                                                   KilometerPerLiter}
                                     << int(LitersPer100Kilometers);
    QTest::newRow("Angle") << int(AngleCategory) << QList<int>{Degree, Radian, ArcMinute, ArcSecond} << int(Degree);
}

// A null default unit must report InvalidUnit as its identifier, which lets the category without a
// default share this check with the others.
void TestCatalogue::commonAndDefaultUnits()
{
    QFETCH(int, category);
    QFETCH(QList<int>, common);
    QFETCH(int, defaultUnit);
    const UnitCategory found = Converter().category(CategoryId(category));
    QCOMPARE(ids(found.mostCommonUnits()), common);
    QCOMPARE(int(found.defaultUnit().id()), defaultUnit);
}

// Units are listed as they were declared, not by identifier. The sizes also catch a unit that was
// dropped or added without this test being updated.
void TestCatalogue::declarationOrder()
{
    const QList<int> volume = ids(Converter().category(VolumeCategory).units());
    QCOMPARE(volume.size(), 54);
    const int gallon = volume.indexOf(GallonUSLiquid);
    // indexOf() gives -1 for a missing unit, which would make the slice below start in the wrong
    // place and report a misleading difference.
    QVERIFY(gallon >= 0);
    // Without a length, mid() runs to the end, so these five must be the last units of Volume. The
    // parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(volume.mid(gallon), (QList<int>{GallonUSLiquid, GallonImperial, PintImperial, PintUSLiquid, OilBarrel}));

    const QList<int> energy = ids(Converter().category(EnergyCategory).units());
    QCOMPARE(energy.size(), 35);
    // Guards against a listing that sorts by identifier: Energy is a category whose declared order
    // is not ascending.
    QVERIFY(!std::is_sorted(energy.cbegin(), energy.cend()));
}

// The default unit of Mass is the kilogram, but toDefault() counts in grams: 1 kg gives 1000 and 1
// g gives 1. Code that reads the result of toDefault() as an amount in the default unit would be
// off by a factor of 1000 here.
void TestCatalogue::massCountsGrams()
{
    const UnitCategory mass = Converter().category(MassCategory);
    COMPARE_EXACT(mass.defaultUnit().toDefault(1.0), 1000.0);
    COMPARE_EXACT(mass.unit(Gram).toDefault(1.0), 1.0);
}

void TestCatalogue::weightPerAreaHasNoDefault()
{
    const UnitCategory weightPerArea = Converter().category(WeightPerAreaCategory);
    QVERIFY(weightPerArea.defaultUnit().isNull());
    // The units must know their category even though it has no default unit to lead back to it,
    // both as an identifier and as an object.
    for (const Unit &unit : weightPerArea.units()) {
        QCOMPARE(int(unit.categoryId()), int(WeightPerAreaCategory));
        QCOMPARE(int(unit.category().id()), int(WeightPerAreaCategory));
    }
    const Value gsm(1.0, GramsPerSquareMeter);
    QVERIFY(gsm.isValid());
    // The source is a valid value, so the failure comes from the target alone: the null default
    // unit does not quietly turn into some other unit of the category.
    QVERIFY(!gsm.convertTo(weightPerArea.defaultUnit()).isValid());
    QVERIFY(!gsm.convertTo(QString()).isValid());
}

// Each unit has separate wordings for whole and fractional amounts, and they need not agree: 2
// gives "years" but 2.5 gives "year", while for psi it is 2.5 that gets "inches". These irregular
// texts are expected as they stand; deriving one form from the other would change them.
void TestCatalogue::renderedTexts_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbolText");

    // The long form puts the word before the number, the symbol form puts the symbol after it, so
    // the number's place belongs to the text of the unit.
    QTest::newRow("Mach 2") << int(Mach) << 2.0 << QStringLiteral("Mach 2") << QStringLiteral("2 Ma");
    QTest::newRow("Mach 2.5") << int(Mach) << 2.5 << QStringLiteral("Mach 2.5") << QStringLiteral("2.5 Ma");
    QTest::newRow("force 3") << int(Beaufort) << 3.0 << QStringLiteral("3 on the Beaufort scale") << QStringLiteral("3 bft");
    QTest::newRow("2.5 years") << int(Year) << 2.5 << QStringLiteral("2.5 year") << QStringLiteral("2.5 y");
    QTest::newRow("1 year") << int(Year) << 1.0 << QStringLiteral("1 year") << QStringLiteral("1 y");
    QTest::newRow("2 years") << int(Year) << 2.0 << QStringLiteral("2 years") << QStringLiteral("2 y");
    QTest::newRow("2 psi") << int(PoundForcePerSquareInch) << 2.0 << QStringLiteral("2 pound-force per square inch")
                           << QStringLiteral("2 psi");
    QTest::newRow("2.5 psi") << int(PoundForcePerSquareInch) << 2.5
                             << QStringLiteral("2.5 pound-force per square inches") << QStringLiteral("2.5 psi");
    // Long text and symbol differ in case, "erg" against "Erg".
    QTest::newRow("5 erg") << int(Erg) << 5.0 << QStringLiteral("5 erg") << QStringLiteral("5 Erg");
    QTest::newRow("5 Darcy") << int(Darcy) << 5.0 << QStringLiteral("5 Darcys") << QStringLiteral("5 Darcy");
    QTest::newRow("2.5 Darcy") << int(Darcy) << 2.5 << QStringLiteral("2.5 Darcy") << QStringLiteral("2.5 Darcy");
    QTest::newRow("5 mDarcy") << int(MilliDarcy) << 5.0 << QStringLiteral("5 Milli-Darcys") << QStringLiteral("5 mDarcy");
    QTest::newRow("2.5 µm²") << int(Micrometer2) << 2.5 << QStringLiteral("2.5 micrometers²") << QStringLiteral("2.5 µm²");
    QTest::newRow("1 W/m·K") << int(WattPerMeterKelvin) << 1.0 << QStringLiteral("1 watt per meter kelvin")
                             << QStringLiteral("1 W/m·K");
    QTest::newRow("2 momme") << int(Momme) << 2.0 << QStringLiteral("2 momme") << QStringLiteral("2 momme");
    QTest::newRow("2 arc seconds") << int(ArcSecond) << 2.0 << QStringLiteral("2 arc seconds") << QStringLiteral("2 \"");
}

// Checks the long and the symbol form of one value together; the validity check first keeps a bad
// identifier from showing up as a puzzling text difference.
void TestCatalogue::renderedTexts()
{
    QFETCH(int, unit);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(QString, symbolText);
    const Value value(number, UnitId(unit));
    QVERIFY(value.isValid());
    QCOMPARE(value.toString(), text);
    QCOMPARE(value.toSymbolString(), symbolText);
}

// Descriptions name the unit without an amount and cannot be had by removing the number from a
// rendered text: Mach has no placeholder left over, and BTU is spelled out in full.
void TestCatalogue::descriptions_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("description");

    QTest::newRow("Mach") << int(Mach) << QStringLiteral("Mach");
    QTest::newRow("Beaufort") << int(Beaufort) << QStringLiteral("Beaufort");
    QTest::newRow("standard gravity") << int(StandardGravity) << QStringLiteral("standard gravity");
    QTest::newRow("Torr") << int(Torr) << QStringLiteral("Torr");
    QTest::newRow("psi") << int(PoundForcePerSquareInch) << QStringLiteral("pound-force per square inch");
    QTest::newRow("teaspoon") << int(Teaspoon) << QStringLiteral("teaspoon");
    QTest::newRow("BTU") << int(BTU) << QStringLiteral("British Thermal Unit");
    QTest::newRow("photon") << int(EnergyNanometer) << QStringLiteral("photon wavelength in nanometers");
    QTest::newRow("year") << int(Year) << QStringLiteral("year");
    QTest::newRow("W/m·K") << int(WattPerMeterKelvin) << QStringLiteral("watt per meter kelvin");
    QTest::newRow("W/m²") << int(WattPerSquareMeter) << QStringLiteral("watt per square meter");
    QTest::newRow("W/m³") << int(WattPerCubicMeter) << QStringLiteral("watt per cubic meter");
    QTest::newRow("Darcy") << int(Darcy) << QStringLiteral("Darcy");
    QTest::newRow("mDarcy") << int(MilliDarcy) << QStringLiteral("Milli-Darcy");
    // One word here, whereas the rendered amount in renderedTexts_data() reads "micrometers²".
    QTest::newRow("µm²") << int(Micrometer2) << QStringLiteral("squaremicrometers");
}

void TestCatalogue::descriptions()
{
    QFETCH(int, unit);
    QFETCH(QString, description);
    QCOMPARE(Converter().unit(UnitId(unit)).description(), description);
}

// Kelvin is both the first common unit and the default. The descriptions are uneven, "Celsius"
// beside the plural "kelvins", and are expected that way.
void TestCatalogue::temperatureLists()
{
    const UnitCategory temperature = Converter().category(TemperatureCategory);
    QList<int> common;
    for (const Unit &unit : temperature.mostCommonUnits())
        common.append(unit.id());
    QCOMPARE(common, (QList<int>{Kelvin, Celsius, Fahrenheit}));
    QCOMPARE(temperature.defaultUnit().id(), Kelvin);
    QCOMPARE(temperature.unit(Celsius).description(), QStringLiteral("Celsius"));
    QCOMPARE(temperature.unit(Kelvin).description(), QStringLiteral("kelvins"));
}

// Provides main() with a QCoreApplication only, so the test needs no display. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
