// SPDX-License-Identifier: LGPL-2.1-or-later
// What people type: readings that must come out right, and texts that must
// be refused rather than read as something else. The expected numbers are
// worked out by hand, each step as the mixed-amount sum takes it.
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include <QLocale>
#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

#include "testutil.h"

using namespace Velmora;

// Feeds typed texts to Converter::parse() and checks both what is accepted and what is turned
// down. Two tables drive most of it: readings() expects a number, a unit and perhaps a target,
// while refusals() expects an error, the text it blames and some suggestions in order. A third,
// short table checks that suggestions differ from the refused text, and a threaded test compares
// searches made at the same moment. Each test builds its own Converter, and describe() turns a
// result into the message shown when a check fails.
Q_DECLARE_METATYPE(Velmora::UnitId)
Q_DECLARE_METATYPE(Velmora::ParseResult::Error)

namespace
{

// Covers both outcomes in one line, so a failure message shows what was read even when the test
// expected a refusal, and the other way round.
QString describe(const ParseResult &result)
{
    if (result.isValid()) {
        // 17 significant digits tell any two doubles apart, so a number that is off only in its
        // last bit still looks different in the message.
        QString text = QStringLiteral("%1 %2 (unit %3)")
                           .arg(QString::number(result.value().number(), 'g', 17), result.value().unit().symbol())
                           .arg(result.value().unit().id());
        if (result.hasTarget())
            text += QStringLiteral(" to %1 (unit %2)").arg(result.targetUnit().symbol()).arg(result.targetUnit().id());
        return text;
    }
    // Kept in the order offered, since refusals() also fails on a wrong order.
    QStringList offered;
    for (const UnitMatch &match : result.suggestions())
        offered << QStringLiteral("%1=%2").arg(match.name()).arg(match.unit().id());
    return QStringLiteral("error %1 (%2) [%3]")
        .arg(int(result.error()))
        .arg(result.errorString(), offered.join(QLatin1Char(' ')));
}

} // namespace

// Qt Test runs the slots in the order they are declared, so a new test belongs after the first
// one; placed before it, its searches would already have made the index. A slot with a _data twin
// runs once for each row of that twin.
class TestParseReadings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, while the search structures are not yet made.
    void firstSearchesOnManyThreads();
    void readings_data();
    void readings();
    void refusals_data();
    void refusals();
    void suggestionsNeverRepeatTheText_data();
    void suggestionsNeverRepeatTheText();
};

// Each thread boils its searches down to one string and the strings must agree. The reference
// string is made on the main thread after the others have ended, so it comes from a finished
// index; a thread that had seen a half-made one would be likely to differ from it.
void TestParseReadings::firstSearchesOnManyThreads()
{
    // The index is made at the first search and its inexact parts at the
    // first inexact one: threads that all start at once see one index.
    const auto searches = [](const Converter &converter) {
        QStringList out;
        // Upper case on purpose, so that the lookup has to go beyond the exact spelling "km". The
        // id goes first in the string because the check after the threads looks for it there.
        const ParseResult upper = converter.parse(QStringLiteral("1 KM"), QLocale::c());
        out << QString::number(upper.value().unit().id());
        // A misspelt name, then a prefix to complete: two other kinds of search. The names are
        // added in the order returned, so a different ranking shows up as well as a missing match.
        for (const UnitMatch &m : converter.matchUnits(QStringLiteral("kilomter")))
            out << m.name();
        for (const UnitMatch &m : converter.completeUnits(QStringLiteral("ki")))
            out << m.name();
        // Only the error code is kept; refusals_data() has the same text with its failed part and
        // suggestion.
        out << QString::number(converter.parse(QStringLiteral("3 fot m"), QLocale::c()).error());
        return out.join(QLatin1Char(' '));
    };
    constexpr int threadCount = 4;
    // Sized before the threads start and not resized after, so each thread can write its own
    // element without a lock.
    std::vector<QString> seen(threadCount);
    // A starting gate: each thread counts itself in and then waits for the count to reach
    // threadCount.
    std::atomic<int> ready{0};
    std::vector<QThread *> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and has to outlive the threads. QThread::create() does not start the thread.
        threads.push_back(QThread::create([&, t] {
            // Made before the thread reports ready, so that what overlaps is the searching and not
            // the construction.
            const Converter converter;
            ++ready;
            // Bounded wait for the others, so that the first uses overlap.
            for (int spin = 0; ready.load() < threadCount && spin < 10000000; ++spin)
                QThread::yieldCurrentThread();
            seen[std::size_t(t)] = searches(converter);
        }));
    }
    // A loop of its own, so that no time goes into creating threads between one start and the
    // next.
    for (QThread *thread : threads)
        thread->start();
    for (QThread *thread : threads) {
        // A finished wait() also makes the thread's write to seen visible here, which is why the
        // strings are read only after this loop.
        QVERIFY(thread->wait(60000));
        // Only after wait(): destroying a QThread that is still running aborts the program.
        delete thread;
    }
    const QString expected = searches(Converter());
    // Equal strings alone would also pass if every search failed alike, so the reference must
    // begin with the right unit. The blank ends the id: without it an id of 4 would also match 41.
    QVERIFY(expected.startsWith(QString::number(Kilometer) + QLatin1Char(' ')));
    for (const QString &result : seen)
        QCOMPARE(result, expected);
}

// Each row names its locale, because the same digits and separators are a number in one locale and
// refused in another. The rows lean on those of refusals_data(): many texts here have a near twin
// there that must not be read.
void TestParseReadings::readings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<UnitId>("target"); // InvalidUnit without a query

    const QString en = QStringLiteral("en_US");
    const UnitId none = InvalidUnit;
    // Common names that the unit tables lack.
    QTest::newRow("gm is the gram") << QStringLiteral("500 gm") << en << 500.0 << Gram << none;
    // A hectare is 100 m by 100 m, which is one square hectometre, so the number stays 1. "Ha" is
    // refused in refusals_data().
    QTest::newRow("ha is the hectare") << QStringLiteral("1 ha") << en << 1.0 << SquareHectometer << none;
    QTest::newRow("kmph") << QStringLiteral("100 kmph") << en << 100.0 << KilometerPerHour << none;
    QTest::newRow("btu") << QStringLiteral("1 btu") << en << 1.0 << BTU << none;
    QTest::newRow("yds") << QStringLiteral("3 yds") << en << 3.0 << Yard << none;
    QTest::newRow("cc") << QStringLiteral("250 cc") << en << 250.0 << CubicCentimeter << none;
    QTest::newRow("capitalised word") << QStringLiteral("1 Day") << en << 1.0 << Day << none;
    // The capital is forgiven here, while "Mhz" is refused further down because its M could stand
    // for mega or milli.
    QTest::newRow("capitalised abbreviation") << QStringLiteral("60 Mph") << en << 60.0 << MilePerHour << none;
    QTest::newRow("currency code in lower case") << QStringLiteral("10 eur") << en << 10.0 << Eur << none;
    QTest::newRow("currency codes, no keyword") << QStringLiteral("5 gbp usd") << en << 5.0 << Gbp << Usd;
    // "pound" is a mass as well as a currency; the dollars after "in" decide for the currency.
    QTest::newRow("pound of the target's category") << QStringLiteral("1 pound in dollars") << en << 1.0 << Gbp
                                                    << Usd;
    // Close to kN, the kilonewton, which differs from it only by case.
    QTest::newRow("kn is the knot") << QStringLiteral("12 kn") << en << 12.0 << Knot << none;
    QTest::newRow("centigrade") << QStringLiteral("100 centigrade") << en << 100.0 << Celsius << none;
    QTest::newRow("degrees Celsius") << QStringLiteral("21 degrees Celsius") << en << 21.0 << Celsius << none;
    // The word "degree" must not be taken as the angle with a stray word after it.
    QTest::newRow("degree Fahrenheit") << QStringLiteral("1 degree Fahrenheit") << en << 1.0 << Fahrenheit << none;
    QTest::newRow("hr") << QStringLiteral("2 hr") << en << 2.0 << Hour << none;
    QTest::newRow("hrs") << QStringLiteral("3 hrs") << en << 3.0 << Hour << none;
    QTest::newRow("sec") << QStringLiteral("30 sec") << en << 30.0 << Second << none;
    QTest::newRow("yr") << QStringLiteral("5 yr") << en << 5.0 << Year << none;
    QTest::newRow("ltr") << QStringLiteral("2 ltr") << en << 2.0 << Liter << none;
    QTest::newRow("kilo") << QStringLiteral("1 kilo") << en << 1.0 << Kilogram << none;
    QTest::newRow("microns") << QStringLiteral("10 microns") << en << 10.0 << Micrometer << none;
    QTest::newRow("mi/h") << QStringLiteral("60 mi/h") << en << 60.0 << MilePerHour << none;
    // Kilogram-force and kilopond are two names for one force, so the number is unchanged.
    QTest::newRow("kgf") << QStringLiteral("5 kgf") << en << 5.0 << Kilopond << none;
    QTest::newRow("ozt") << QStringLiteral("1 ozt") << en << 1.0 << TroyOunce << none;
    QTest::newRow("Mbit") << QStringLiteral("100 Mbit") << en << 100.0 << Megabit << none;
    QTest::newRow("metric ton") << QStringLiteral("2 metric tons") << en << 2.0 << Ton << none;
    QTest::newRow("statute mile") << QStringLiteral("1 statute mile") << en << 1.0 << Mile << none;
    QTest::newRow("pounds per square inch") << QStringLiteral("30 pounds per square inch") << en << 30.0
                                            << PoundForcePerSquareInch << none;
    // The two gallons differ (about 4.55 and 3.79 litres), so a dropped qualifier would give a
    // wrong amount and no error.
    QTest::newRow("UK gallon") << QStringLiteral("1 UK gallon") << en << 1.0 << GallonImperial << none;
    QTest::newRow("imperial gallon") << QStringLiteral("1 imperial gallon") << en << 1.0 << GallonImperial << none;
    QTest::newRow("US gallon") << QStringLiteral("1 US gallon") << en << 1.0 << GallonUSLiquid << none;
    // Compound forms built from the units' own names.
    QTest::newRow("km per hour") << QStringLiteral("100 km per hour") << en << 100.0 << KilometerPerHour << none;
    QTest::newRow("meters per second") << QStringLiteral("3 meters per second") << en << 3.0 << MeterPerSecond
                                       << none;
    // The square applies to the unit and not to the amount: 4 km², not (4 km)², which would be 16
    // km². The cubic rows follow the same rule.
    QTest::newRow("square X") << QStringLiteral("4 square kilometers") << en << 4.0 << SquareKilometer << none;
    QTest::newRow("X squared") << QStringLiteral("4 km squared") << en << 4.0 << SquareKilometer << none;
    QTest::newRow("sq X") << QStringLiteral("4 sq km") << en << 4.0 << SquareKilometer << none;
    QTest::newRow("cubic X") << QStringLiteral("2 cubic meters") << en << 2.0 << CubicMeter << none;
    QTest::newRow("cu m") << QStringLiteral("2 cu m") << en << 2.0 << CubicMeter << none;
    QTest::newRow("X cubed") << QStringLiteral("2 cm cubed") << en << 2.0 << CubicCentimeter << none;
    QTest::newRow("X^2") << QStringLiteral("9 km^2") << en << 9.0 << SquareKilometer << none;
    QTest::newRow("X**2") << QStringLiteral("9 km**2") << en << 9.0 << SquareKilometer << none;
    // A digit right after the symbol is an exponent here, yet "kg5" and "metre3" are refused in
    // refusals_data().
    QTest::newRow("X2") << QStringLiteral("9 km2") << en << 9.0 << SquareKilometer << none;
    // "squared" binds to the second alone, giving m/s² and not the square of a speed.
    QTest::newRow("per square") << QStringLiteral("1 meter per second squared") << en << 1.0
                                << MeterPerSecondSquared << none;
    QTest::newRow("per second²") << QStringLiteral("1.5 meters per second²") << en << 1.5 << MeterPerSecondSquared
                                 << none;
    // The swapped letters are forgiven, but the qualifier still counts as part of the name.
    QTest::newRow("qualifier kept, name misspelt") << QStringLiteral("1 statute mlie") << en << 1.0 << Mile << none;
    // Numbers.
    QTest::newRow("vulgar half") << QStringLiteral("½ cup") << en << 0.5 << Cup << none;
    QTest::newRow("whole and a half") << QStringLiteral("1½ in") << en << 1.5 << Inch << none;
    // The double nearest to one third, written with 17 digits.
    QTest::newRow("a third, spaced") << QStringLiteral("⅓ h") << en << 0.33333333333333331 << Hour << none;
    // The expected value is 4.2e-12 written with 17 digits. The raised minus and digits form the
    // exponent and are no part of the unit.
    QTest::newRow("times ten, superscript") << QStringLiteral("4.2×10⁻¹² m") << en << 4.1999999999999999e-12
                                            << Meter << none;
    // The "x" between blanks is a times sign here, not the start of a unit name.
    QTest::newRow("x 10^") << QStringLiteral("4.2 x 10^-12 m") << en << 4.1999999999999999e-12 << Meter << none;
    QTest::newRow("* 10^") << QStringLiteral("3*10^8 m/s") << en << 300000000.0 << MeterPerSecond << none;
    // The blank joins the groups and the comma starts the decimals: 1234.5. In en_US a number
    // grouped by a blank is refused, see "1 000 m" in refusals_data().
    QTest::newRow("fr space grouping") << QStringLiteral("1 234,5 m") << QStringLiteral("fr_FR") << 1234.5 << Meter
                                       << none;
    QTest::newRow("pl space grouping") << QStringLiteral("1 234,5 m") << QStringLiteral("pl_PL") << 1234.5 << Meter
                                       << none;
    QTest::newRow("pl no-break grouping") << QStringLiteral("1\u00A0234,5 m") << QStringLiteral("pl_PL") << 1234.5
                                          << Meter << none;
    // The same mark means feet in the English rows below; the Swiss locale makes it a digit
    // separator.
    QTest::newRow("ch apostrophe grouping") << QStringLiteral("1'234.5 m") << QStringLiteral("de_CH") << 1234.5
                                            << Meter << none;
    // Lakh grouping has three digits at the end and pairs before them: 12 × 100000 + 34 × 1000 +
    // 567 = 1234567. The next row expects the same number from groups of three in the same locale.
    QTest::newRow("en_IN lakh grouping") << QStringLiteral("12,34,567 m") << QStringLiteral("en_IN") << 1234567.0
                                         << Meter << none;
    QTest::newRow("en_IN western grouping") << QStringLiteral("1,234,567 m") << QStringLiteral("en_IN") << 1234567.0
                                            << Meter << none;
    // Feet and inches marks; angles only after degrees.
    QTest::newRow("primes") << QStringLiteral("5′ 3″") << en << 5.25 << Foot << none;
    // 5 + 3/12 = 5.25, counted in the first unit, the foot.
    QTest::newRow("quotes") << QStringLiteral("5' 3\"") << en << 5.25 << Foot << none;
    QTest::newRow("quotes, no space") << QStringLiteral("5'3\"") << en << 5.25 << Foot << none;
    QTest::newRow("feet mark alone") << QStringLiteral("6'") << en << 6.0 << Foot << none;
    // The prime that meant feet above means minutes of arc after a degree sign: 1 + 30/60 = 1.5
    // degrees.
    QTest::newRow("arc minutes after degrees") << QStringLiteral("1° 30′") << en << 1.5 << Degree << none;
    // Binary prefixes add up: 512 MiB is 2^32 bits, half of 2^33.
    QTest::newRow("binary sizes add up") << QStringLiteral("1 GiB 512 MiB") << en << 1.5 << Gibibyte << none;
    QTest::newRow("plus between amounts") << QStringLiteral("12 ft + 3 in") << en << 12.25 << Foot << none;
    // The last word as target, without a keyword.
    QTest::newRow("amount unit target") << QStringLiteral("100 km mi") << en << 100.0 << Kilometer << Mile;
    QTest::newRow("long source, target") << QStringLiteral("1 kilometre m") << en << 1.0 << Kilometer << Meter;
    // "in" is the inch here because it has a number before it and no keyword sense would fit "3 in
    // cm" as a second amount. The sum is 5 + 3/12 = 5.25 ft, and "cm", with no number of its own,
    // is the target.
    QTest::newRow("mixed amount, target") << QStringLiteral("5 ft 3 in cm") << en << 5.25 << Foot << Centimeter;
    // Two names run together are no name: "min s" is not "mins", "h s" not
    // hectoseconds.
    QTest::newRow("minutes to seconds") << QStringLiteral("5 min s") << en << 5.0 << Minute << Second;
    QTest::newRow("hours to seconds") << QStringLiteral("3 h s") << en << 3.0 << Hour << Second;
    // Watts then hours is no query: the words run together name the unit.
    QTest::newRow("W h, not weeks to hours") << QStringLiteral("1 W h") << en << 1.0 << WattHour << none;
    // The amount ends at "min", 1 + 30/60 = 1.5 h, and the "s" is the target; joined to "min" it
    // would leave the query without one.
    QTest::newRow("run together in a later part") << QStringLiteral("1 h 30 min s") << en << 1.5 << Hour << Second;
    // "C" is not split off as a target for an angle; the two words together name Celsius.
    QTest::newRow("spacing kept where no target fits") << QStringLiteral("20 deg C") << en << 20.0 << Celsius << none;
    // "miles" alone would fit as a target, so the longer name has to win over the split.
    QTest::newRow("whole name stays whole") << QStringLiteral("7 nautical miles") << en << 7.0 << NauticalMile
                                            << none;
    // A target decides between readings of the source.
    QTest::newRow("target's category first") << QStringLiteral("500 gm in kg") << en << 500.0 << Gram << Kilogram;
    QTest::newRow("into") << QStringLiteral("3 ft into cm") << en << 3.0 << Foot << Centimeter;
    // The Julian year, a different unit from the Year that "yr" gives above.
    QTest::newRow("a is the year") << QStringLiteral("2 a") << en << 2.0 << JulianYear << none;
}

// Validity comes first, because the value and the target mean something only for a text that was
// read. The target is checked in both directions: a row without one fails if the parser finds one.
void TestParseReadings::readings()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(UnitId, target);

    const ParseResult result = Converter().parse(text, QLocale(locale));
    QVERIFY2(result.isValid(), qPrintable(describe(result)));
    QVERIFY2(result.value().unit().id() == unit, qPrintable(describe(result)));
    COMPARE_EXACT(result.value().number(), number);
    QVERIFY2(result.hasTarget() == (target != InvalidUnit), qPrintable(describe(result)));
    if (target != InvalidUnit)
        QVERIFY2(result.targetUnit().id() == target, qPrintable(describe(result)));
}

// An empty list in the last column means that the suggestions are not checked, not that there must
// be none. Rows with NoError are texts that only look doubtful: they have to be read as a query,
// and their other two columns are ignored.
void TestParseReadings::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ParseResult::Error>("error");
    QTest::addColumn<QString>("failedText");
    // Units that must be among the suggestions, in this order.
    QTest::addColumn<QList<int>>("suggested");

    // A digit, a superscript or a word that no name accounts for.
    QTest::newRow("digit after a name") << QStringLiteral("3 metre3") << ParseResult::UnknownUnit
                                        << QStringLiteral("metre3") << QList<int>();
    // The blamed text is the whole word with its digit; "kg" alone must not be read with the 5
    // dropped.
    QTest::newRow("digit after a symbol") << QStringLiteral("2 kg5") << ParseResult::UnknownUnit
                                          << QStringLiteral("kg5") << QList<int>();
    // A qualifier no name has is no part to drop: the name with it is refused.
    QTest::newRow("qualifier") << QStringLiteral("1 troy gallon") << ParseResult::UnknownUnit
                               << QStringLiteral("troy gallon") << QList<int>();
    QTest::newRow("qualifier no target splits off") << QStringLiteral("1 US pint") << ParseResult::UnknownUnit
                                                    << QStringLiteral("US pint") << QList<int>();
    // "metric" is known before "tons" in readings_data(), so it is the pair that decides and not
    // the word.
    QTest::newRow("qualifier of another unit") << QStringLiteral("1 metric mile") << ParseResult::UnknownUnit
                                               << QStringLiteral("metric mile") << QList<int>();
    // Another locale's digit grouping: not one foot, nor a number and "000".
    QTest::newRow("apostrophe grouping in English") << QStringLiteral("1'000 m") << ParseResult::AmbiguousNumber
                                                    << QStringLiteral("1'000") << QList<int>();
    // The blank groups digits in the fr_FR and pl_PL rows of readings_data(); under en_US the
    // number itself is blamed and the unit is not reached.
    QTest::newRow("blank grouping in English") << QStringLiteral("1 000 m") << ParseResult::AmbiguousNumber
                                               << QStringLiteral("1 000") << QList<int>();
    // Folded case that lands on another unit.
    QTest::newRow("pa is no pascal by case") << QStringLiteral("3 pa") << ParseResult::AmbiguousUnit
                                             << QStringLiteral("pa") << QList<int>{Pascal};
    QTest::newRow("Ha is no hectoampere") << QStringLiteral("1 Ha") << ParseResult::AmbiguousUnit
                                          << QStringLiteral("Ha") << QList<int>();
    // The target is spelt exactly and settles the source. refusals() then checks that the two
    // units differ, so "kb" must not fold to the same unit as "kB".
    QTest::newRow("kb: bits or bytes") << QStringLiteral("1 kb in kB") << ParseResult::NoError
                                       << QString() << QList<int>();
    QTest::newRow("Mhz: mega or milli") << QStringLiteral("1 Mhz") << ParseResult::AmbiguousUnit
                                        << QStringLiteral("Mhz") << QList<int>{Megahertz};
    QTest::newRow("kpa by case") << QStringLiteral("1 kpa") << ParseResult::AmbiguousUnit << QStringLiteral("kpa")
                                 << QList<int>{Kilopascal};
    // A misspelt source is no reason to drop the target.
    QTest::newRow("misspelt source before a target") << QStringLiteral("3 fot m") << ParseResult::UnknownUnit
                                                     << QStringLiteral("fot") << QList<int>{Foot};
    // One letter away from "kmph", which reads fine, but an abbreviation this close is still not
    // corrected.
    QTest::newRow("no misspelt abbreviation") << QStringLiteral("100 kmpj") << ParseResult::UnknownUnit
                                              << QStringLiteral("kmpj") << QList<int>();
    // Levels and reciprocal measures have a scale of their own.
    QTest::newRow("decibels do not add up") << QStringLiteral("10 dBm 3 dBW") << ParseResult::UnitsNotAddable
                                            << QStringLiteral("dBm") << QList<int>();
    // As in the decibel row, the first amount's unit is blamed. There 3 dBW equals 33 dBm, so a
    // plain sum would give 43 dBm, about 20 W, where the two powers together make about 2 W.
    QTest::newRow("reciprocal measures do not add up") << QStringLiteral("30 mpg 2 km/l")
                                                       << ParseResult::UnitsNotAddable << QStringLiteral("mpg")
                                                       << QList<int>();
    // One letter short of "centigrade", which reads as Celsius, but with two units in reach
    // neither is picked.
    QTest::newRow("misspelt near two units") << QStringLiteral("1 centigrad") << ParseResult::AmbiguousUnit
                                             << QStringLiteral("centigrad") << QList<int>();
    // Suggestions of the target's category first, then the others.
    QTest::newRow("suggestions in the target's category") << QStringLiteral("1 Gmz in kg") << ParseResult::UnknownUnit
                                                          << QStringLiteral("Gmz") << QList<int>{Gram, Gigameter};
    // The same misspelling as in the row before with the order turned round: without the target
    // "kg", the gigametre comes ahead of the gram.
    QTest::newRow("suggestions without a target") << QStringLiteral("1 Gmz") << ParseResult::UnknownUnit
                                                  << QStringLiteral("Gmz") << QList<int>{Gigameter, Gram};
    // An exact name is not read again by case in the target's category.
    QTest::newRow("A is no year") << QStringLiteral("1 A h") << ParseResult::MixedCategories << QStringLiteral("h")
                                  << QList<int>();
    // "kg" is recognised, so it is offered as a suggestion although it cannot be the target of a
    // length.
    QTest::newRow("target of another category") << QStringLiteral("100 km kg") << ParseResult::MixedCategories
                                                << QStringLiteral("kg") << QList<int>{Kilogram};
    QTest::newRow("W is the watt, not a keyword") << QStringLiteral("10 kW W") << ParseResult::NoError << QString()
                                                  << QList<int>();
}

void TestParseReadings::refusals()
{
    QFETCH(QString, text);
    QFETCH(ParseResult::Error, error);
    QFETCH(QString, failedText);
    QFETCH(QList<int>, suggested);

    // The locale is fixed, and the two digit grouping rows depend on it: other locales accept such
    // numbers.
    const ParseResult result = Converter().parse(text, QLocale(QLocale::English, QLocale::UnitedStates));
    if (error == ParseResult::NoError) {
        // Read, and read as a query between two distinct units of a category.
        QVERIFY2(result.isValid() && result.hasTarget(), qPrintable(describe(result)));
        QVERIFY2(result.targetUnit() != result.value().unit(), qPrintable(describe(result)));
        QCOMPARE(result.targetUnit().categoryId(), result.value().unit().categoryId());
        // An accepted text has no error, failed text or suggestions to compare, so the checks
        // below do not apply.
        return;
    }
    QVERIFY2(!result.isValid(), qPrintable(describe(result)));
    QVERIFY2(result.error() == error, qPrintable(describe(result)));
    QCOMPARE(result.failedText(), failedText);
    QList<int> offered;
    for (const UnitMatch &match : result.suggestions())
        offered.append(match.unit().id());
    // Looks for the expected units in order and lets others stand between them. For Gram,
    // Gigameter against an offer of Gigameter, Gram: Gram is found at 1, the search goes on from
    // 2, Gigameter gives -1 and the row fails.
    qsizetype from = 0;
    for (const int unit : suggested) {
        const qsizetype at = offered.indexOf(unit, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("unit %1 not suggested in order: ").arg(unit) + describe(result)));
        from = at + 1;
    }
}

// Misspellings on either side of the keyword and without one, down to a word of two letters.
void TestParseReadings::suggestionsNeverRepeatTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("kmz") << QStringLiteral("5 kmz");
    QTest::newRow("kmz as target") << QStringLiteral("5 m in kmz");
    QTest::newRow("fot") << QStringLiteral("5 fot in m");
    QTest::newRow("wz") << QStringLiteral("5 wz");
}

// Offering the refused words again would be of no help, so each suggestion must differ from the
// failed text.
void TestParseReadings::suggestionsNeverRepeatTheText()
{
    QFETCH(QString, text);
    const ParseResult result = Converter().parse(text, QLocale::c());
    // Both errors are allowed because the unknown word is the source in some rows and the target
    // in another.
    QVERIFY2(result.error() == ParseResult::UnknownUnit || result.error() == ParseResult::UnknownTarget,
             qPrintable(describe(result)));
    QVERIFY(!result.failedText().isEmpty());
    // Needed before the loop, which would pass without checking anything on an empty list.
    QVERIFY2(!result.suggestions().isEmpty(), qPrintable(describe(result)));
    for (const UnitMatch &match : result.suggestions())
        QVERIFY2(match.name() != result.failedText(), qPrintable(describe(result)));
}

QTEST_GUILESS_MAIN(TestParseReadings)
#include "tst_parse_readings.moc"
