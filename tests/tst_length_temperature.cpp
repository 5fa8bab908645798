// Worked conversions of Length and Temperature, to the last bit.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/value.h>

#include "testutil.h"

using namespace Velmora;

// Compares conversions with fixed doubles, rounding errors included, and checks which temperature
// units are listed as common. Rows hold unit identifiers as ints, which conversions() casts back
// to UnitId before it converts. The expected values depend on the factors and on the order of
// operations, so a change to either can break rows even where the new result is mathematically
// closer.
class TestLengthTemperature : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data();
    void conversions();
    void temperatureLists();
};

void TestLengthTemperature::conversions_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 mi in km") << 1.0 << int(Mile) << int(Kilometer) << 1.60934;
    // A mile counts as 1609.34 m here, and 1609.34 / 0.3048 gives 5279.98…, slightly less than the
    // usual 5280.
    QTest::newRow("1 mi in ft") << 1.0 << int(Mile) << int(Foot) << 5279.98687664042;
    QTest::newRow("1 mi in m") << 1.0 << int(Mile) << int(Meter) << 1609.34;
    QTest::newRow("12 in in ft") << 12.0 << int(Inch) << int(Foot) << 0.9999999999999998;
    QTest::newRow("3 ft in yd") << 3.0 << int(Foot) << int(Yard) << 1.0000000000000002;
    QTest::newRow("1 Å in nm") << 1.0 << int(Angstrom) << int(Nanometer) << 0.09999999999999999;
    QTest::newRow("0 °C in K") << 0.0 << int(Celsius) << int(Kelvin) << 273.15;
    QTest::newRow("100 °C in K") << 100.0 << int(Celsius) << int(Kelvin) << 373.15;
    QTest::newRow("373.15 K in °C") << 373.15 << int(Kelvin) << int(Celsius) << 100.0;
    QTest::newRow("32 °F in °C") << 32.0 << int(Fahrenheit) << int(Celsius) << 0.0;
    QTest::newRow("-40 °F in °C") << -40.0 << int(Fahrenheit) << int(Celsius) << -40.0;
    QTest::newRow("212 °F in °C") << 212.0 << int(Fahrenheit) << int(Celsius) << 100.00000000000006;
    // Temperatures pass through kelvins, and the rounding on the way leaves the result just below
    // 32.
    QTest::newRow("0 °C in °F") << 0.0 << int(Celsius) << int(Fahrenheit) << 31.999999999999943;
    QTest::newRow("-40 °C in °F") << -40.0 << int(Celsius) << int(Fahrenheit) << -40.00000000000006;
    QTest::newRow("0 K in °F") << 0.0 << int(Kelvin) << int(Fahrenheit) << -459.67;
    QTest::newRow("0 K in °C") << 0.0 << int(Kelvin) << int(Celsius) << -273.15;
    // The Delisle scale runs backwards: 0 °C is 150 and 100 °C is 0, so the factor is negative.
    QTest::newRow("0 °C in °De") << 0.0 << int(Celsius) << int(Delisle) << 150.0;
    QTest::newRow("100 °C in °De") << 100.0 << int(Celsius) << int(Delisle) << 0.0;
    QTest::newRow("100 °C in °N") << 100.0 << int(Celsius) << int(Newton) << 33.0;
    QTest::newRow("100 °C in °Ré") << 100.0 << int(Celsius) << int(Reaumur) << 80.0;
    QTest::newRow("100 °C in °Rø") << 100.0 << int(Celsius) << int(Romer) << 60.0;
    QTest::newRow("0 °C in °Rø") << 0.0 << int(Celsius) << int(Romer) << 7.5;
    QTest::newRow("0 °C in °R") << 0.0 << int(Celsius) << int(Rankine) << 491.6696066643146;
    // The factor for Rankine is a rounded 5/9: 1 / 0.555556 gives 1.79999856…, not 1.8. The
    // 491.6696… in the row above is 273.15 divided by the same factor.
    QTest::newRow("1 K in °R") << 1.0 << int(Kelvin) << int(Rankine) << 1.7999985600011519;
    // Converting to the same unit is no shortcut. The value still goes to kelvins and back, which
    // costs the last digits.
    QTest::newRow("25 °F in °F") << 25.0 << int(Fahrenheit) << int(Fahrenheit) << 24.999999999999943;
    // Amounts below absolute zero are converted like any other and give a valid result.
    QTest::newRow("-300 °C in K") << -300.0 << int(Celsius) << int(Kelvin) << -26.850000000000023;
}

void TestLengthTemperature::conversions()
{
    QFETCH(double, number);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    // The result is checked for validity and unit before its number, so a failed conversion is not
    // reported as a wrong number.
    const Value result = Value(number, UnitId(from)).convertTo(UnitId(to));
    QVERIFY(result.isValid());
    QCOMPARE(int(result.unit().id()), to);
    COMPARE_EXACT(result.number(), expected);
}

void TestLengthTemperature::temperatureLists()
{
    const UnitCategory temperature = Converter().category(TemperatureCategory);
    QList<int> common;
    for (const Unit &unit : temperature.mostCommonUnits())
        common.append(unit.id());
    // The lists are compared element by element, so the order of the common units is fixed as
    // well.
    QCOMPARE(common, (QList<int>{Kelvin, Celsius, Fahrenheit}));
    QCOMPARE(temperature.defaultUnit().id(), Kelvin);
    QCOMPARE(temperature.unit(Celsius).description(), QStringLiteral("Celsius"));
    QCOMPARE(temperature.unit(Kelvin).description(), QStringLiteral("kelvins"));
}

QTEST_GUILESS_MAIN(TestLengthTemperature)
#include "tst_length_temperature.moc"
