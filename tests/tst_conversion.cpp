// SPDX-License-Identifier: LGPL-2.1-or-later
// Prepared conversions, single and over arrays: to the last bit what
// Value::convertTo() gives, for every pair of units of every category, with
// every loop this processor runs, in place and out of place.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/conversion.h>
#include <Velmora/converter.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "conversion_p.h"
#include "testutil.h"
#include "unit_p.h"

using namespace Velmora;

namespace
{

// Equal bits, the sign of zero included; any NaN equals any NaN, since IEEE
// arithmetic leaves open which operand's payload a result carries.
bool sameBits(double a, double b)
{
    // NaN is settled first, because two NaNs can differ in their bits and still count as equal
    // here.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Comparing bytes tells 0.0 from -0.0, which the == operator would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Used for failure messages; seventeen digits let a failing number be typed back in exactly.
QString describe(const Unit &from, const Unit &to, double number)
{
    return QStringLiteral("%1 %2 in %3").arg(QString::number(number, 'g', 17), from.symbol(), to.symbol());
}

// Numbers of every kind: whole and not, signed zeros, subnormal, huge,
// infinite and not a number.
const std::vector<double> &samples()
{
    // The 18 numbers fill two blocks of eight doubles and leave two over, so an array call on them
    // can meet both a vector loop and its tail.
    static const std::vector<double> numbers = {
        0.0, -0.0, 1.0, -1.0, 2.5, 37.0, -40.0, 100.0, 0.1, 1234.5678, 1e-300, 1e300, -7.25e12,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    return numbers;
}

const ScaleKernel allKernels[] = {ScaleKernel::Avx512, ScaleKernel::Avx2, ScaleKernel::Sse2, ScaleKernel::Scalar};

} // namespace

// The tests compare three routes to a result: Value::convertTo(), a prepared Conversion, and the
// bare scaling loops. initTestCase() has to put the rate table in place before any of them touches
// a currency, because the worked currency values hold for that table alone.
// ratesKeptWhenPrepared() alters a factor the whole process shares and puts it back before the
// next test runs.
class TestConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyPair_data();
    void everyPair();
    void workedValues_data();
    void workedValues();
    void kernels_data();
    void kernels();
    void notValid_data();
    void notValid();
    void ratesKeptWhenPrepared();
    void copies();

private:
    // A member rather than a local, so the directory with the rate table lasts through all the
    // tests and is removed with the object.
    QTemporaryDir m_home;
};

void TestConversion::initTestCase()
{
    QVERIFY(m_home.isValid());
    // A rate table of the test's own, read at the first currency conversion.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    // The cache is redirected as well, so files in the user's own cache have no part in the
    // results.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
    // Must come after XDG_DATA_HOME is set, since the path is worked out from the environment at
    // this call.
    const QString table = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/libvelmora/currency.xml");
    // Stops before anything is written if the platform ignores the XDG variables and the path
    // points at the user's own data.
    QVERIFY(table.startsWith(m_home.path()));
    QVERIFY(QDir().mkpath(QFileInfo(table).absolutePath()));
    // QFile::copy() neither creates directories nor overwrites, hence the mkpath() before it. If
    // the test data is not found, the source name is empty and the copy fails here.
    QVERIFY(QFile::copy(QFINDTESTDATA("currency/eurofxref-daily.xml"), table));
}

void TestConversion::everyPair_data()
{
    // Enum values travel as int, which Qt Test stores without a registered type, and are cast back
    // in the test.
    QTest::addColumn<int>("category");
    for (const UnitCategory &category : Converter().categories())
        QTest::newRow(qPrintable(category.name())) << int(category.id());
}

// Each pair single and as one array of all samples, out of place and in place.
void TestConversion::everyPair()
{
    QFETCH(int, category);
    const QList<Unit> units = Converter().category(CategoryId(category)).units();
    QVERIFY(!units.isEmpty());
    const std::vector<double> &numbers = samples();
    std::vector<double> results(numbers.size());
    std::vector<double> inPlace(numbers.size());
    // Ordered pairs, including each unit with itself: three units give nine conversions, so both
    // directions and the identity are covered.
    for (const Unit &from : units) {
        for (const Unit &to : units) {
            const Conversion conversion(from, to);
            QVERIFY2(conversion.isValid(), qPrintable(describe(from, to, 0)));
            QCOMPARE(conversion.from(), from);
            QCOMPARE(conversion.to(), to);
            // Clears what the previous pair left, so a call that wrote nothing cannot pass on old
            // results.
            std::fill(results.begin(), results.end(), -1.0);
            QVERIFY(conversion.convert(numbers.data(), results.data(), qsizetype(numbers.size())));
            // Restores the inputs, which the previous pair's in-place call overwrote.
            inPlace = numbers;
            QVERIFY(conversion.convertInPlace(inPlace.data(), qsizetype(inPlace.size())));
            // The reference is computed number by number through Value, and all three prepared
            // results must match it bit for bit.
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const Value expected = Value(numbers[i], from).convertTo(to);
                QVERIFY2(!expected.isNull(), qPrintable(describe(from, to, numbers[i])));
                const double single = conversion.convert(numbers[i]);
                if (!sameBits(single, expected.number()) || !sameBits(results[i], expected.number())
                    || !sameBits(inPlace[i], expected.number()))
                    QFAIL(qPrintable(QStringLiteral("%1: %2 single, %3 out of place, %4 in place, expected %5")
                                         .arg(describe(from, to, numbers[i]), QString::number(single, 'g', 17),
                                              QString::number(results[i], 'g', 17),
                                              QString::number(inPlace[i], 'g', 17),
                                              QString::number(expected.number(), 'g', 17))));
            }
        }
    }
}

void TestConversion::workedValues_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("number");
    // Worked out by hand in doubles from the units' factors and formulas.
    QTest::addColumn<double>("expected");

    QTest::newRow("100 km in mi: 100 × 1000 ÷ 1609.34") << int(Kilometer) << int(Mile) << 100.0
                                                         << 62.137273664980675;
    // The result is not 98.6: subtracting 459.67 from about 558.27 cancels the leading digits and
    // leaves the rounding error of the earlier steps visible. A different order of operations
    // could change the last digits.
    QTest::newRow("37 °C in °F: ((37 + 273.15) × 9) ÷ 5 − 459.67")
        << int(Celsius) << int(Fahrenheit) << 37.0 << 98.599999999999966;
    QTest::newRow("100 ATS in EUR: 100 × 0.0726728") << int(Ats) << int(Eur) << 100.0 << 7.2672799999999995;
    // The dollar's factor is the rounded quotient 1 ÷ 1.0842, and dividing by it rounds again,
    // which is why the result ends in a stray 1 instead of being 10.842.
    QTest::newRow("10 EUR in USD at 1.0842: 10 ÷ (1 ÷ 1.0842)") << int(Eur) << int(Usd) << 10.0
                                                                << 10.842000000000001;
    // A power law, not a factor: 5^1.5 is about 11.18, and times 0.836 gives about 9.347.
    QTest::newRow("force 5 in m/s: 5^1.5 × 0.836") << int(Beaufort) << int(MeterPerSecond) << 5.0
                                                   << 9.3467641459491215;
    // Energy and wavelength are inversely related, so doubling the energy to 2 eV would halve the
    // result to about 620.
    QTest::newRow("1 eV as photon wavelength") << int(Electronvolt) << int(EnergyNanometer) << 1.0
                                               << 1239.8391568961688;
}

void TestConversion::workedValues()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, number);
    QFETCH(double, expected);

    // The braces are needed: with parentheses the line would declare a function taking two UnitId
    // parameters.
    const Conversion conversion{UnitId(from), UnitId(to)};
    QVERIFY(conversion.isValid());
    COMPARE_EXACT(conversion.convert(number), expected);
    // Repeating one number shows that its position in the array does not change the result.
    double numbers[] = {number, number, number};
    QVERIFY(conversion.convertInPlace(numbers, 3));
    for (const double result : numbers)
        COMPARE_EXACT(result, expected);
}

void TestConversion::kernels_data()
{
    QTest::addColumn<int>("kernel");
    QTest::newRow("AVX-512") << int(ScaleKernel::Avx512);
    QTest::newRow("AVX2") << int(ScaleKernel::Avx2);
    QTest::newRow("SSE2") << int(ScaleKernel::Sse2);
    QTest::newRow("scalar") << int(ScaleKernel::Scalar);
}

// Every loop the processor runs, with every length of tail, against
// Value::convertTo().
void TestConversion::kernels()
{
    QFETCH(int, kernel);
    // Calling a loop the processor lacks would end the program with an illegal instruction, so
    // support is asked for first.
    if (!scaleKernelSupported(ScaleKernel(kernel))) {
        QTest::qSkip("this processor does not run that loop", __FILE__, __LINE__);
        // The function form of the skip just records it and does not leave the test, so the return
        // is needed.
        return;
    }
    const Converter converter;
    // Each pair converts by factors alone, which is all that scaleWith() is given; a pair with an
    // offset, such as Celsius and Fahrenheit, could not be checked this way.
    const std::pair<UnitId, UnitId> pairs[] = {
        {Kilometer, Mile}, {Ats, Dem}, {Gram, Pound}, {Kilobyte, Kibibyte}, {Meter, Meter}, {Kilometer, Millimeter}};
    // Every 13th number overflows in millimeters.
    std::vector<double> numbers;
    // At i = 5 the number is -6e305, and times 1000 for the kilometer it passes the largest double
    // and becomes minus infinity. The largest such i, 993, still gives a finite input. Other
    // entries scale a sample, as i = 7 gives 100 × 2 = 200, so repeats of the 18 samples differ.
    for (int i = 0; i < 1000; ++i)
        numbers.push_back(i % 13 == 5 ? -1e305 * (1.0 + i) : samples()[std::size_t(i) % samples().size()] * (1.0 + i / 7.0));
    for (const auto &[fromId, toId] : pairs) {
        const Unit fromUnit = converter.unit(fromId);
        const Unit toUnit = converter.unit(toId);
        const UnitPrivate *from = UnitPrivate::get(fromUnit);
        const UnitPrivate *to = UnitPrivate::get(toUnit);
        QVERIFY(from && to);
        // The loops get these two factors in place of units: a kilometer in miles is 1 × 1000 ÷
        // 1609.34.
        const double a = from->multiplier();
        const double b = to->multiplier();
        // The lengths sit at and around multiples of two, four and eight doubles: 7, 8 and 9 are
        // one short of a block of eight, exactly one, and one over. Zero must do nothing, and 1000
        // takes in all the numbers.
        for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5),
                                      qsizetype(7), qsizetype(8), qsizetype(9), qsizetype(15), qsizetype(16),
                                      qsizetype(17), qsizetype(1000)}) {
            // One slot more than the loop is told about, holding a marker that is checked after
            // the comparison.
            std::vector<double> results(std::size_t(count) + 1, -1.0);
            scaleWith(ScaleKernel(kernel), numbers.data(), results.data(), count, a, b);
            std::vector<double> inPlace(numbers.begin(), numbers.begin() + count);
            // Source and destination are the same memory, so a loop has to read each number before
            // storing over it. For a count of zero the pointer may be null.
            scaleWith(ScaleKernel(kernel), inPlace.data(), inPlace.data(), count, a, b);
            for (qsizetype i = 0; i < count; ++i) {
                const double expected = Value(numbers[std::size_t(i)], fromUnit).convertTo(toUnit).number();
                QVERIFY2(sameBits(results[std::size_t(i)], expected) && sameBits(inPlace[std::size_t(i)], expected),
                         qPrintable(QStringLiteral("%1 of %2: %3 and %4, expected %5")
                                        .arg(i)
                                        .arg(count)
                                        .arg(QString::number(results[std::size_t(i)], 'g', 17),
                                             QString::number(inPlace[std::size_t(i)], 'g', 17),
                                             QString::number(expected, 'g', 17))));
            }
            // Nothing past the end is written.
            COMPARE_EXACT(results[std::size_t(count)], -1.0);
        }
    }
}

void TestConversion::notValid_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("no units") << int(InvalidUnit) << int(InvalidUnit);
    QTest::newRow("no source") << int(InvalidUnit) << int(Meter);
    QTest::newRow("no target") << int(Meter) << int(InvalidUnit);
    // Both units exist here, so the refusal has to come from their categories and not from a
    // missing unit.
    QTest::newRow("two categories") << int(Meter) << int(Second);
    QTest::newRow("currency and length") << int(Eur) << int(Meter);
}

// As Value::convertTo() refuses them: no number, and arrays left alone.
void TestConversion::notValid()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(Value(1.0, UnitId(from)).convertTo(UnitId(to)).isNull());
    // A default-made conversion and a refused one must behave alike, so both go through the same
    // checks.
    for (const Conversion &conversion : {Conversion(), Conversion(UnitId(from), UnitId(to))}) {
        QVERIFY(!conversion.isValid());
        // Null even where one unit was given: in the "no target" row the source is Meter, yet a
        // refused conversion does not report it.
        QVERIFY(conversion.from().isNull());
        QVERIFY(conversion.to().isNull());
        // A single conversion has no success flag to return, so NaN marks the refusal.
        QVERIFY(std::isnan(conversion.convert(1.0)));
        const double numbers[] = {1.0, 2.0};
        // The markers differ from the inputs 1 and 2, so copying the numbers through unchanged
        // would be noticed too.
        double results[] = {5.0, 6.0};
        QVERIFY(!conversion.convert(numbers, results, 2));
        COMPARE_EXACT(results[0], 5.0);
        COMPARE_EXACT(results[1], 6.0);
        QVERIFY(!conversion.convertInPlace(results, 2));
        COMPARE_EXACT(results[0], 5.0);
    }
}

// A prepared currency conversion keeps its rates when new ones arrive, as a
// refresh sets them; one prepared afterwards takes the new ones.
void TestConversion::ratesKeptWhenPrepared()
{
    const Converter converter;
    // Prepared before the factor changes below; that order is the point of the test.
    const Conversion before(Usd, Eur);
    QVERIFY(before.isValid());
    // The table's rate: 1 USD is 1 ÷ 1.0842 EUR.
    COMPARE_EXACT(before.convert(10.0), 9.2233905183545453);
    // Reaches the data behind the registry's dollar, so the change is seen by later conversions
    // made by identifier and not just by this object.
    UnitPrivate *dollar = UnitPrivate::get(converter.unit(Usd));
    const double tableFactor = dollar->multiplier();
    // At 1.25 dollars to the euro the factor is 0.8, so 10 dollars become 8 euros.
    dollar->setMultiplier(1.0 / 1.25);
    // A destructor does the restoring because a failed check returns from the test early, and the
    // changed rate would otherwise reach later tests. The converter is declared first, so it is
    // still alive when this runs.
    struct Restore {
        UnitPrivate *unit;
        double factor;
        ~Restore() { unit->setMultiplier(factor); }
    } restore{dollar, tableFactor};

    // Shows that the new factor is in force, without which the unchanged results below would prove
    // nothing.
    COMPARE_EXACT(Value(10.0, Usd).convertTo(Eur).number(), 8.0);
    COMPARE_EXACT(before.convert(10.0), 9.2233905183545453);
    double numbers[] = {10.0};
    QVERIFY(before.convertInPlace(numbers, 1));
    COMPARE_EXACT(numbers[0], 9.2233905183545453);
    // Preparing the same pair again picks up the new factor.
    COMPARE_EXACT(Conversion(Usd, Eur).convert(10.0), 8.0);
}

void TestConversion::copies()
{
    Conversion conversion(Kilometer, Mile);
    // Taken before the move, so it holds a valid conversion that must survive what happens to the
    // others.
    const Conversion copy = conversion;
    Conversion moved = std::move(conversion);
    // A moved-from conversion may still be asked and counts as not valid, like a default-made one.
    QVERIFY(!conversion.isValid());
    QVERIFY(copy.isValid());
    QVERIFY(moved.isValid());
    COMPARE_EXACT(copy.convert(100.0), 62.137273664980675);
    COMPARE_EXACT(moved.convert(100.0), 62.137273664980675);
    // Emptying one object must leave the copy working, as the last check shows.
    moved = Conversion();
    QVERIFY(!moved.isValid());
    COMPARE_EXACT(copy.convert(100.0), 62.137273664980675);
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
