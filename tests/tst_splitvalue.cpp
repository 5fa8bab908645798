// SPDX-License-Identifier: LGPL-2.1-or-later
// An amount split over several units, each part checked to the last bit
// against values worked out by hand.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/splitvalue.h>
#include <Velmora/unit.h>
#include <Velmora/value.h>

#include <cmath>
#include <limits>

#include "testutil.h"

using namespace Velmora;

// Makes the list known to the meta-type system, since the "parts" column keeps its values in a
// QVariant.
Q_DECLARE_METATYPE(QList<double>)

class TestSplitValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void split_data();
    void split();
    void refused_data();
    void refused();
};

// QTest runs this before the other test functions, so the environment is set before this program
// creates its first Converter.
void TestSplitValue::initTestCase()
{
    // No rates: currencies other than the fixed ones have none.
    qputenv("XDG_DATA_HOME", "/nonexistent/velmora-test");
    qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
}

// The expected parts stand in the order of "units". Rows with decimals -1 have parts that come out
// whole.
void TestSplitValue::split_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<int>>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QList<double>>("parts");

    const QList<int> hoursMinutes{Hour, Minute};
    const QList<int> feetInches{Foot, Inch};
    // The hour part takes 1 and the remaining 0.75 h becomes 0.75 * 60 = 45 min.
    QTest::newRow("1.75 h") << 1.75 << int(Hour) << hoursMinutes << -1 << QList<double>{1, 45};
    QTest::newRow("90 min") << 90.0 << int(Minute) << hoursMinutes << -1 << QList<double>{1, 30};
    // Both parts carry the sign, so they still add up: -60 min and -30 min are -90 min.
    QTest::newRow("negative: every part") << -90.0 << int(Minute) << hoursMinutes << -1 << QList<double>{-1, -30};
    QTest::newRow("whole: the last part 0") << 2.0 << int(Hour) << hoursMinutes << -1 << QList<double>{2, 0};
    QTest::newRow("zero") << 0.0 << int(Hour) << hoursMinutes << -1 << QList<double>{0, 0};
    // 160 cm is about 62.992 in. Five feet take 60 in and leave 2.992, which is 2.99 with two
    // decimals and 3 with none, as in the next row.
    QTest::newRow("160 cm, two decimals") << 160.0 << int(Centimeter) << feetInches << 2 << QList<double>{5, 2.99};
    QTest::newRow("160 cm, no decimals") << 160.0 << int(Centimeter) << feetInches << 0 << QList<double>{5, 3};
    // 5 ft 11.999 in rounds to 12 in, which is a foot.
    QTest::newRow("carried to the part before") << 71.999 << int(Inch) << feetInches << 2 << QList<double>{6, 0};
    // 3725 s is 3600 + 120 + 5.
    QTest::newRow("three parts") << 3725.0 << int(Second) << QList<int>{Hour, Minute, Second} << 2
                                 << QList<double>{1, 2, 5};
    QTest::newRow("one unit takes it all") << 1.5 << int(Kilometer) << QList<int>{Meter} << -1 << QList<double>{1500};
    // The parts follow the order given, not the size of the units: minutes come first and take all
    // 90, leaving 0 for the hours.
    QTest::newRow("smaller unit first") << 90.0 << int(Minute) << QList<int>{Minute, Hour} << -1
                                        << QList<double>{90, 0};
}

void TestSplitValue::split()
{
    QFETCH(double, number);
    QFETCH(int, unit);
    QFETCH(QList<int>, units);
    QFETCH(int, decimals);
    QFETCH(QList<double>, parts);

    const Converter converter;
    QList<Unit> targets;
    for (int id : std::as_const(units))
        targets.append(converter.unit(UnitId(id)));
    const QList<Value> values = splitValue(Value(number, UnitId(unit)), targets, decimals);
    // Checked before the loop, as a failing QCOMPARE leaves the function and parts.at(i) would be
    // out of range for a longer result.
    QCOMPARE(values.size(), parts.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        QCOMPARE(values.at(i).unit().id(), UnitId(units.at(i)));
        // Compared exactly, so a remainder such as 44.99999999999999 in place of 45 fails.
        COMPARE_EXACT(values.at(i).number(), parts.at(i));
    }
}

// Each row gives a split that has no answer, and the expected result is an empty list, not a
// partial one.
void TestSplitValue::refused_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<int>>("units");

    QTest::newRow("no units") << 1.0 << int(Hour) << QList<int>{};
    QTest::newRow("another category") << 1.0 << int(Kilometer) << QList<int>{Hour, Minute};
    // Celsius and Kelvin have different zero points, so an amount can't be shared out between them
    // as a sum of parts.
    QTest::newRow("an offset") << 20.0 << int(Celsius) << QList<int>{Celsius, Kelvin};
    // The first unit is valid and the second is not, so this also shows that no part is returned
    // for the units before the bad one.
    QTest::newRow("a null unit") << 1.0 << int(Hour) << QList<int>{Hour, -1};
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << int(Hour) << QList<int>{Hour, Minute};
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << int(Hour) << QList<int>{Hour, Minute};
    // Relies on initTestCase() having left the converter without downloaded rates.
    QTest::newRow("a currency without a rate") << 1.0 << int(Usd) << QList<int>{Usd, Eur};
}

void TestSplitValue::refused()
{
    QFETCH(double, number);
    QFETCH(int, unit);
    QFETCH(QList<int>, units);
    const Converter converter;
    QList<Unit> targets;
    for (int id : std::as_const(units))
        targets.append(converter.unit(UnitId(id)));
    QCOMPARE(splitValue(Value(number, UnitId(unit)), targets, 2).size(), 0);
}

QTEST_GUILESS_MAIN(TestSplitValue)
#include "tst_splitvalue.moc"
