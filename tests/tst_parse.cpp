// SPDX-License-Identifier: LGPL-2.1-or-later
// Quantities and queries read from text: numbers in two forms, units by
// exact and forgiving names, mixed amounts, queries and every refusal.
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include <QElapsedTimer>
#include <QLocale>
#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

#include "testutil.h"

using namespace Velmora;

Q_DECLARE_METATYPE(Velmora::UnitId)
Q_DECLARE_METATYPE(Velmora::ParseResult::Error)

namespace
{

QString describe(const ParseResult &result)
{
    if (result.isValid())
        return QStringLiteral("%1 %2").arg(QString::number(result.value().number(), 'g', 17),
                                           result.value().unit().symbol());
    return QStringLiteral("error %1 (%2)").arg(int(result.error())).arg(result.errorString());
}

} // namespace

class TestParse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quantities_data();
    void quantities();
    void queries_data();
    void queries();
    void refusals_data();
    void refusals();
    void hostileText_data();
    void hostileText();
    void everyNameParses();
    void sameResultOnEveryThread();
    void copiesShareTheResult();
};

void TestParse::quantities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");

    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    // Numbers in the locale's form and the C form.
    QTest::newRow("plain") << QStringLiteral("100 km") << en << 100.0 << Kilometer;
    QTest::newRow("no space") << QStringLiteral("100km") << en << 100.0 << Kilometer;
    QTest::newRow("compound unit") << QStringLiteral("100 km/h") << en << 100.0 << KilometerPerHour;
    QTest::newRow("en decimal") << QStringLiteral("1.5 km") << en << 1.5 << Kilometer;
    QTest::newRow("en grouped") << QStringLiteral("1,234.5 m") << en << 1234.5 << Meter;
    QTest::newRow("en group only") << QStringLiteral("1,234 m") << en << 1234.0 << Meter;
    QTest::newRow("de decimal") << QStringLiteral("1,5 km") << de << 1.5 << Kilometer;
    QTest::newRow("de grouped") << QStringLiteral("1.234,5 m") << de << 1234.5 << Meter;
    QTest::newRow("de reads C decimal") << QStringLiteral("1.5 km") << de << 1.5 << Kilometer;
    QTest::newRow("de reads C grouped") << QStringLiteral("1,234.5 m") << de << 1234.5 << Meter;
    // Both forms read these; the locale's reading wins.
    QTest::newRow("de locale wins, comma") << QStringLiteral("1,234 m") << de << 1.234 << Meter;
    QTest::newRow("de locale wins, dot") << QStringLiteral("1.234 m") << de << 1234.0 << Meter;
    QTest::newRow("fr narrow space group") << QStringLiteral("1\u202F234,5 m") << QStringLiteral("fr_FR") << 1234.5
                                           << Meter;
    QTest::newRow("leading decimal") << QStringLiteral(".5 l") << en << 0.5 << Liter;
    QTest::newRow("minus") << QStringLiteral("-40 °C") << en << -40.0 << Celsius;
    QTest::newRow("unicode minus") << QStringLiteral("\u221240 °C") << en << -40.0 << Celsius;
    QTest::newRow("plus") << QStringLiteral("+3 K") << en << 3.0 << Kelvin;
    QTest::newRow("exponent") << QStringLiteral("1e3 m") << en << 1000.0 << Meter;
    QTest::newRow("negative exponent") << QStringLiteral("1.5E-3 km") << en << 1.5e-3 << Kilometer;
    QTest::newRow("de exponent") << QStringLiteral("2,5e2 g") << de << 250.0 << Gram;
    QTest::newRow("E of a prefix is no exponent") << QStringLiteral("10 Em") << en << 10.0 << Exameter;
    QTest::newRow("E of a prefix, no space") << QStringLiteral("2EB") << en << 2.0 << Exabyte;
    QTest::newRow("fraction") << QStringLiteral("3/4 cup") << en << 3.0 / 4.0 << Cup;
    QTest::newRow("mixed number") << QStringLiteral("1 1/2 in") << en << 1.0 + 1.0 / 2.0 << Inch;
    QTest::newRow("negative fraction") << QStringLiteral("-1/3 h") << en << -(1.0 / 3.0) << Hour;
    // Mixed amounts, in the first unit: ((n1 + c2) + c3) with each ci the
    // later amount converted into the first unit, worked out by hand in
    // doubles: 5 + 3 × 0.0254 ÷ 0.3048, 2 + 3 × 28.3495 ÷ 453.592, and so on.
    QTest::newRow("feet and inches") << QStringLiteral("5 ft 3 in") << en << 5.25 << Foot;
    QTest::newRow("hours and minutes") << QStringLiteral("1 h 30 min") << en << 1.5 << Hour;
    QTest::newRow("pounds and ounces") << QStringLiteral("2 lb 3 oz") << en << 2.1875 << Pound;
    QTest::newRow("degrees and arc minutes") << QStringLiteral("1° 30′") << en << 1.5 << Degree;
    QTest::newRow("degrees, minutes, seconds, no spaces") << QStringLiteral("1°30′36″") << en << 1.51 << Degree;
    QTest::newRow("negative mixed amount") << QStringLiteral("-1 h 30 min") << en << -1.5 << Hour;
    QTest::newRow("mixed with fraction") << QStringLiteral("5 ft 3 1/2 in") << en << 5.291666666666667 << Foot;
    QTest::newRow("three amounts") << QStringLiteral("1 km 500 m 20 cm") << en << 1.5002 << Kilometer;
    // Units by forgiving match when one candidate is ahead.
    QTest::newRow("upper case") << QStringLiteral("1 KM") << en << 1.0 << Kilometer;
    QTest::newRow("capitalised plural") << QStringLiteral("2 Kilometers") << en << 2.0 << Kilometer;
    QTest::newRow("british spelling") << QStringLiteral("1 kilometre") << en << 1.0 << Kilometer;
    QTest::newRow("misspelt") << QStringLiteral("1 kilomter") << en << 1.0 << Kilometer;
    QTest::newRow("misspelt scale") << QStringLiteral("100 farenheit") << en << 100.0 << Fahrenheit;
    QTest::newRow("symbol, not a synonym") << QStringLiteral("5 bft") << en << 5.0 << Beaufort;
    QTest::newRow("rack unit symbol") << QStringLiteral("2 ru") << en << 2.0 << RackUnit;
    QTest::newRow("stand-in for °") << QStringLiteral("20 deg C") << en << 20.0 << Celsius;
    QTest::newRow("stand-in for ø") << QStringLiteral("3 Romer") << en << 3.0 << Romer;
    QTest::newRow("sq") << QStringLiteral("3 sq m") << en << 3.0 << SquareMeter;
    QTest::newRow("caret") << QStringLiteral("3 m^2") << en << 3.0 << SquareMeter;
    QTest::newRow("micro as u") << QStringLiteral("4 um") << en << 4.0 << Micrometer;
    QTest::newRow("number inside a unit name") << QStringLiteral("6 liters per 100 kilometers") << en << 6.0
                                               << LitersPer100Kilometers;
    QTest::newRow("digits inside a unit") << QStringLiteral("6 l/100 km") << en << 6.0 << LitersPer100Kilometers;
    QTest::newRow("exact name over category order") << QStringLiteral("1 ms") << en << 1.0 << MeterPerSecond;
    QTest::newRow("spaces evened out") << QStringLiteral("  7\t nautical   miles ") << en << 7.0 << NauticalMile;
}

void TestParse::quantities()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(double, number);
    QFETCH(UnitId, unit);

    const ParseResult result = Converter().parse(text, QLocale(locale));
    QVERIFY2(result.isValid(), qPrintable(describe(result)));
    QCOMPARE(result.error(), ParseResult::NoError);
    QVERIFY(result.errorString().isEmpty());
    QCOMPARE(result.value().unit().id(), unit);
    COMPARE_EXACT(result.value().number(), number);
    QVERIFY(!result.hasTarget());
    QVERIFY(result.targetUnit().isNull());
    QCOMPARE(result.convertedValue(), result.value());
    QVERIFY(result.suggestions().isEmpty());
}

void TestParse::queries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<UnitId>("target");
    // The converted number, worked out by hand in doubles from the factors
    // and formulas of the two units (100 × 1000 ÷ 1609.34; (37 + 273.15) × 9
    // ÷ 5 − 459.67; 5^1.5 × 0.836; hc ÷ 1.60218e-19 ÷ 1e-9).
    QTest::addColumn<double>("converted");

    QTest::newRow("in") << QStringLiteral("100 km in mi") << 100.0 << Kilometer << Mile << 62.137273664980675;
    QTest::newRow("to") << QStringLiteral("37 °C to °F") << 37.0 << Celsius << Fahrenheit << 98.599999999999966;
    QTest::newRow("as") << QStringLiteral("2 h as min") << 2.0 << Hour << Minute << 120.0;
    QTest::newRow("equals") << QStringLiteral("100 km = mi") << 100.0 << Kilometer << Mile << 62.137273664980675;
    QTest::newRow("equals without spaces") << QStringLiteral("100km=mi") << 100.0 << Kilometer << Mile
                                           << 62.137273664980675;
    QTest::newRow("keyword in capitals") << QStringLiteral("1 m TO ft") << 1.0 << Meter << Foot
                                         << 3.280839895013123;
    QTest::newRow("upper-case source") << QStringLiteral("1 KM in m") << 1.0 << Kilometer << Meter << 1000.0;
    QTest::newRow("british source") << QStringLiteral("1 kilometre in m") << 1.0 << Kilometer << Meter << 1000.0;
    QTest::newRow("beaufort symbol") << QStringLiteral("5 bft in m/s") << 5.0 << Beaufort << MeterPerSecond
                                     << 9.3467641459491215;
    QTest::newRow("mixed amount source") << QStringLiteral("5 ft 3 in to cm") << 5.25 << Foot << Centimeter
                                         << 160.02000000000001;
    // The last keyword splits: the first "in" is the inch.
    QTest::newRow("inch before the keyword") << QStringLiteral("5 ft 3 in in cm") << 5.25 << Foot << Centimeter
                                             << 160.02000000000001;
    // "N" is first the Newton scale, but only Mass and Force know kN.
    QTest::newRow("category from the target") << QStringLiteral("10 N in kN") << 10.0 << MassNewton
                                              << Kilonewton << 0.01;
    QTest::newRow("target by forgiving match") << QStringLiteral("3 ft in Centimeters") << 3.0 << Foot
                                               << Centimeter << 91.440000000000012;
    // "nm" is the Energy photon wavelength too: the target follows the source.
    QTest::newRow("target within the category") << QStringLiteral("1 eV in nm") << 1.0 << Electronvolt
                                                << EnergyNanometer << 1239.8391568961688;
}

void TestParse::queries()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(UnitId, target);
    QFETCH(double, converted);

    const ParseResult result = Converter().parse(text, QLocale(QLocale::English));
    QVERIFY2(result.isValid(), qPrintable(describe(result)));
    QVERIFY(result.hasTarget());
    QCOMPARE(result.value().unit().id(), unit);
    COMPARE_EXACT(result.value().number(), number);
    QCOMPARE(result.targetUnit().id(), target);
    QCOMPARE(result.convertedValue().unit().id(), target);
    COMPARE_EXACT(result.convertedValue().number(), converted);
}

void TestParse::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<ParseResult::Error>("error");
    QTest::addColumn<QString>("failedText");
    // Units that must be among the suggestions, best first.
    QTest::addColumn<QList<int>>("suggested");

    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    QTest::newRow("empty") << QString() << en << ParseResult::EmptyText << QString() << QList<int>();
    QTest::newRow("blanks") << QStringLiteral(" \t ") << en << ParseResult::EmptyText << QString() << QList<int>();
    QTest::newRow("no number") << QStringLiteral("km") << en << ParseResult::NoNumber << QStringLiteral("km")
                               << QList<int>();
    QTest::newRow("sign without digits") << QStringLiteral("- km") << en << ParseResult::NoNumber
                                         << QStringLiteral("- km") << QList<int>();
    QTest::newRow("no unit") << QStringLiteral("100") << en << ParseResult::NoUnit << QStringLiteral("100")
                             << QList<int>();
    QTest::newRow("second amount without unit") << QStringLiteral("5 ft 3") << en << ParseResult::NoUnit
                                                << QStringLiteral("3") << QList<int>();
    QTest::newRow("en reads no comma decimal") << QStringLiteral("1,5 km") << en << ParseResult::AmbiguousNumber
                                               << QStringLiteral("1,5") << QList<int>();
    QTest::newRow("en reads no de grouping") << QStringLiteral("1.234,5 m") << en
                                             << ParseResult::AmbiguousNumber << QStringLiteral("1.234,5")
                                             << QList<int>();
    QTest::newRow("de: neither form") << QStringLiteral("1.23.4 m") << de << ParseResult::InvalidNumber
                                      << QStringLiteral("1.23.4") << QList<int>();
    // Groups of three digits after the first, or no grouping at all.
    QTest::newRow("de: a group of two") << QStringLiteral("1.23.456 m") << de << ParseResult::InvalidNumber
                                        << QStringLiteral("1.23.456") << QList<int>();
    QTest::newRow("de: a group of four") << QStringLiteral("1.2345.678 m") << de << ParseResult::InvalidNumber
                                         << QStringLiteral("1.2345.678") << QList<int>();
    QTest::newRow("two decimal points") << QStringLiteral("1.2.3 m") << en << ParseResult::InvalidNumber
                                        << QStringLiteral("1.2.3") << QList<int>();
    QTest::newRow("zero denominator") << QStringLiteral("1/0 m") << en << ParseResult::InvalidNumber
                                      << QStringLiteral("1/0") << QList<int>();
    QTest::newRow("overflow") << QStringLiteral("1e999 m") << en << ParseResult::InvalidNumber
                              << QStringLiteral("1e999") << QList<int>();
    QTest::newRow("sign inside a mixed amount") << QStringLiteral("1 h -30 min") << en
                                                << ParseResult::InvalidNumber << QStringLiteral("-30")
                                                << QList<int>();
    QTest::newRow("unknown unit") << QStringLiteral("3 parsnips") << en << ParseResult::UnknownUnit
                                  << QStringLiteral("parsnips") << QList<int>();
    QTest::newRow("unknown, suggestions") << QStringLiteral("3 fot") << en << ParseResult::UnknownUnit
                                          << QStringLiteral("fot") << QList<int>{Foot};
    // Where case decides, neither is taken silently.
    QTest::newRow("MM: mega or milli") << QStringLiteral("1 MM") << en << ParseResult::AmbiguousUnit
                                       << QStringLiteral("MM") << QList<int>{Megameter, Millimeter};
    QTest::newRow("mB: mega or milli, bits or bytes")
        << QStringLiteral("1 mB") << en << ParseResult::AmbiguousUnit << QStringLiteral("mB")
        << QList<int>{Millibar, Megabyte, Megabit};
    QTest::newRow("mixed categories") << QStringLiteral("5 ft 3 kg") << en << ParseResult::MixedCategories
                                      << QStringLiteral("kg") << QList<int>{Kilogram};
    QTest::newRow("target of another category") << QStringLiteral("37 °C in km") << en
                                                << ParseResult::MixedCategories << QStringLiteral("km")
                                                << QList<int>{Kilometer};
    QTest::newRow("not addable") << QStringLiteral("10 °C 5 °F") << en << ParseResult::UnitsNotAddable
                                 << QStringLiteral("°C") << QList<int>();
    QTest::newRow("nothing after in") << QStringLiteral("100 km in") << en << ParseResult::MissingTarget
                                      << QStringLiteral("in") << QList<int>();
    QTest::newRow("nothing after =") << QStringLiteral("100 km =") << en << ParseResult::MissingTarget
                                     << QStringLiteral("=") << QList<int>();
    // Not "fot in m" read as a misspelt "forint".
    QTest::newRow("misspelt source of a query") << QStringLiteral("3 fot in m") << en << ParseResult::UnknownUnit
                                                << QStringLiteral("fot") << QList<int>{Foot};
    QTest::newRow("unknown target") << QStringLiteral("100 km in parsnips") << en << ParseResult::UnknownTarget
                                    << QStringLiteral("parsnips") << QList<int>();
    QTest::newRow("ambiguous target") << QStringLiteral("1 km in MM") << en << ParseResult::AmbiguousTarget
                                      << QStringLiteral("MM") << QList<int>{Megameter, Millimeter};
    // Every split fails: the last keyword's split says why, as it is tried first.
    QTest::newRow("every split fails") << QStringLiteral("5 ft 3 in in parsnips") << en
                                       << ParseResult::UnknownTarget << QStringLiteral("parsnips") << QList<int>();
}

void TestParse::refusals()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(ParseResult::Error, error);
    QFETCH(QString, failedText);
    QFETCH(QList<int>, suggested);

    const ParseResult result = Converter().parse(text, QLocale(locale));
    QVERIFY2(!result.isValid(), qPrintable(describe(result)));
    QCOMPARE(result.error(), error);
    QCOMPARE(result.failedText(), failedText);
    QVERIFY(!result.errorString().isEmpty());
    QVERIFY(result.value().isNull());
    QVERIFY(result.convertedValue().isNull());
    QVERIFY(result.targetUnit().isNull());
    QList<int> offered;
    for (const UnitMatch &match : result.suggestions())
        offered.append(match.unit().id());
    // In the order given, though others may come between.
    qsizetype from = 0;
    for (const int unit : suggested) {
        const qsizetype at = offered.indexOf(unit, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("unit %1 not suggested in order").arg(unit)));
        from = at + 1;
    }
}

void TestParse::hostileText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ParseResult::Error>("error");

    QTest::newRow("1 MB of text") << QString(1024 * 1024, QLatin1Char('1')) << ParseResult::TextTooLong;
    QTest::newRow("one past the limit")
        << QStringLiteral("1 m") + QString(ParseResult::maximumTextLength() - 2, QLatin1Char(' '))
        << ParseResult::TextTooLong;
    QTest::newRow("NUL") << QStringLiteral("1 k") + QChar(0) + QStringLiteral("m") << ParseResult::InvalidCharacters;
    QTest::newRow("line break") << QStringLiteral("1 km\n2 m") << ParseResult::InvalidCharacters;
    QTest::newRow("lone high surrogate") << QStringLiteral("1 k") + QChar(0xD800) + QStringLiteral("m")
                                         << ParseResult::InvalidCharacters;
    QTest::newRow("lone low surrogate") << QStringLiteral("1 ") + QChar(0xDC00) << ParseResult::InvalidCharacters;
    QTest::newRow("a hundred digits") << QStringLiteral("1").repeated(100) + QStringLiteral(" m")
                                      << ParseResult::InvalidNumber;
    QTest::newRow("long exponent") << QStringLiteral("1e00000001 m") << ParseResult::InvalidNumber;
    QTest::newRow("many amounts") << QStringLiteral("1 m ").repeated(60) << ParseResult::TooManyAmounts;
    QTest::newRow("one amount too many")
        << QStringLiteral("1 m ").repeated(ParseResult::maximumAmounts() + 1) << ParseResult::TooManyAmounts;
    QTest::newRow("as many as allowed, one unknown")
        << QStringLiteral("1 m ").repeated(ParseResult::maximumAmounts() - 1) + QStringLiteral("1 xq")
        << ParseResult::UnknownUnit;
    QTest::newRow("keywords only") << QStringLiteral("1 m ") + QStringLiteral("in ").repeated(80)
                                   << ParseResult::UnknownUnit;
    QTest::newRow("only keywords") << QStringLiteral("in to as =") << ParseResult::NoNumber;
}

void TestParse::hostileText()
{
    QFETCH(QString, text);
    QFETCH(ParseResult::Error, error);
    const ParseResult result = Converter().parse(text);
    QCOMPARE(result.error(), error);
    QVERIFY(!result.isValid());
}

void TestParse::everyNameParses()
{
    // Every name that finds a unit, as an amount and as a query to itself.
    const Converter converter;
    int checked = 0;
    for (const UnitCategory &category : converter.categories()) {
        for (const QString &name : category.allUnits()) {
            const ParseResult amount = converter.parse(QStringLiteral("2 ") + name, QLocale::c());
            QVERIFY2(amount.isValid(), qPrintable(name + QStringLiteral(": ") + describe(amount)));
            // Without degrees before them, the marks are feet and inches.
            const Unit expected = name == QStringLiteral("'") || name == QStringLiteral("′") ? converter.unit(Foot)
                : name == QStringLiteral("\"") || name == QStringLiteral("″")           ? converter.unit(Inch)
                                                                                      : converter.unit(name);
            QVERIFY2(amount.value().unit() == expected, qPrintable(name));
            COMPARE_EXACT(amount.value().number(), 2.0);
            const ParseResult query = converter.parse(QStringLiteral("2 ") + name + QStringLiteral(" to ") + name,
                                                      QLocale::c());
            QVERIFY2(query.isValid(), qPrintable(name + QStringLiteral(": ") + describe(query)));
            QCOMPARE(query.targetUnit().category(), query.value().unit().category());
            ++checked;
        }
    }
    QVERIFY(checked > 1000);
}

void TestParse::sameResultOnEveryThread()
{
    const QStringList texts = {QStringLiteral("5 ft 3 in to cm"), QStringLiteral("1 kilomter"),
                               QStringLiteral("1 MM"), QStringLiteral("3/4 cup")};
    std::vector<ParseResult> expected;
    for (const QString &text : texts)
        expected.push_back(Converter().parse(text, QLocale::c()));
    std::atomic<int> mismatches{0};
    std::vector<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(QThread::create([&] {
            const Converter converter;
            for (int round = 0; round < 200; ++round) {
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    const ParseResult r = converter.parse(texts.at(qsizetype(i)), QLocale::c());
                    if (r.error() != expected[i].error() || r.value() != expected[i].value()
                        || r.targetUnit() != expected[i].targetUnit())
                        ++mismatches;
                }
            }
        }));
    }
    for (QThread *thread : threads)
        thread->start();
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(mismatches.load(), 0);
}

void TestParse::copiesShareTheResult()
{
    ParseResult copy;
    QCOMPARE(copy.error(), ParseResult::EmptyText);
    QVERIFY(!copy.isValid());
    {
        const ParseResult original = Converter().parse(QStringLiteral("2 lb 3 oz in kg"));
        copy = original;
    }
    QVERIFY(copy.isValid());
    QCOMPARE(copy.value().unit().id(), Pound);
    QCOMPARE(copy.targetUnit().id(), Kilogram);
    ParseResult moved = std::move(copy);
    QCOMPARE(moved.value().unit().id(), Pound);
}

QTEST_GUILESS_MAIN(TestParse)
#include "tst_parse.moc"
