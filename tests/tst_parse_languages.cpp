// SPDX-License-Identifier: LGPL-2.1-or-later
// Queries in the shipped languages, with the catalogues built here: the
// language's own names before the English ones its catalogue keeps, its
// keywords, its numbers. One run per language (LANGUAGE is set by CTest).
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include <QLocale>
#include <QTest>

#include <libintl.h>

#include "testutil.h"

using namespace Velmora;

// Runs each row of a per-language table through Converter::parse() and compares unit, number and
// target. One language drives the whole run: initTestCase() binds the catalogue and stores
// LANGUAGE in m_language, queries_data() picks its table by it, and queries() turns it into the
// QLocale that numbers are read with. Qt Test calls initTestCase() before the data function, so
// the rows can depend on it. UnitId is made a metatype because the tables carry it in their
// columns.
Q_DECLARE_METATYPE(Velmora::UnitId)

class TestParseLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void queries_data();
    void queries();

private:
    QString m_language;
};

void TestParseLanguages::initTestCase()
{
    // Before the first converter, so that the library keeps this binding.
    QVERIFY(bindtextdomain("velmora6", VELMORA_BUILD_LOCALE_DIR));
    m_language = QString::fromLocal8Bit(qgetenv("LANGUAGE"));
    // The last branch of queries_data() takes whatever is left as Spanish, so another value has to
    // stop here. An unset LANGUAGE fails too, as does a list such as "pl:en", which gettext itself
    // would accept.
    QVERIFY2(m_language == QStringLiteral("pl") || m_language == QStringLiteral("es")
                 || m_language == QStringLiteral("fr"),
             qPrintable(m_language));
}

void TestParseLanguages::queries_data()
{
    QTest::addColumn<QString>("text");
    // Qt Test wants streamed values to have exactly the column's type, hence 10.0 and not 10 in
    // the rows.
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<UnitId>("target"); // InvalidUnit without a query

    const UnitId none = InvalidUnit;
    if (m_language == QStringLiteral("pl")) {
        // "mil" is the Polish genitive plural of "mila"; the English "mil"
        // (a thousandth of an inch) is kept in the catalogue beside it.
        QTest::newRow("mil is the mile") << QStringLiteral("10 mil do km") << 10.0 << Mile << Kilometer;
        QTest::newRow("na") << QStringLiteral("5 km na mi") << 5.0 << Kilometer << Mile;
        QTest::newRow("w") << QStringLiteral("3 h w min") << 3.0 << Hour << Minute;
        // Only case tells the two apart: the small "w" is the keyword, as in the row before, and
        // the capital one is the target.
        QTest::newRow("W is the watt") << QStringLiteral("10 kW w W") << 10.0 << Kilowatt << Watt;
        QTest::newRow("English keyword") << QStringLiteral("2 m to cm") << 2.0 << Meter << Centimeter;
        QTest::newRow("space grouping") << QStringLiteral("1 234,5 m") << 1234.5 << Meter << none;
        // The blank is U+00A0 here, so 12 and 345,5 must join to 12345.5 just as with a plain
        // space.
        QTest::newRow("no-break space grouping") << QStringLiteral("12\u00A0345,5 m") << 12345.5 << Meter << none;
        QTest::newRow("degrees Celsius") << QStringLiteral("20 stopni Celsjusza") << 20.0 << Celsius << none;
        QTest::newRow("amount unit target") << QStringLiteral("100 km mi") << 100.0 << Kilometer << Mile;
    } else if (m_language == QStringLiteral("fr")) {
        QTest::newRow("mille") << QStringLiteral("1 mille en km") << 1.0 << Mile << Kilometer;
        QTest::newRow("vers") << QStringLiteral("3 h vers min") << 3.0 << Hour << Minute;
        QTest::newRow("degrés Celsius") << QStringLiteral("20 degrés Celsius en °F") << 20.0 << Celsius << Fahrenheit;
        QTest::newRow("blank grouping") << QStringLiteral("1 234,5 m") << 1234.5 << Meter << none;
        // The "²" belongs to the second, not to the number 1,5; losing it would leave a speed
        // instead of an acceleration.
        QTest::newRow("superscript kept") << QStringLiteral("1,5 mètres par seconde²") << 1.5 << MeterPerSecondSquared
                                          << none;
    } else {
        QTest::newRow("a") << QStringLiteral("100 km a mi") << 100.0 << Kilometer << Mile;
        // The first "a" follows the number and is the unit, the second is the keyword: 2 years to
        // hours.
        QTest::newRow("a is the year before a") << QStringLiteral("2 a a h") << 2.0 << JulianYear << Hour;
        QTest::newRow("en") << QStringLiteral("3 h en min") << 3.0 << Hour << Minute;
        QTest::newRow("grados Celsius") << QStringLiteral("20 grados Celsius a K") << 20.0 << Celsius << Kelvin;
        QTest::newRow("decimal comma") << QStringLiteral("1,5 km") << 1.5 << Kilometer << none;
    }
}

void TestParseLanguages::queries()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(UnitId, target);

    const ParseResult result = Converter().parse(text, QLocale(m_language));
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QVERIFY2(result.value().unit().id() == unit,
             qPrintable(QStringLiteral("unit %1, expected %2").arg(result.value().unit().id()).arg(unit)));
    COMPARE_EXACT(result.value().number(), number);
    // Compared both ways, so a row with none also fails when a target is read into its text.
    QCOMPARE(result.hasTarget(), target != InvalidUnit);
    if (target != InvalidUnit)
        QVERIFY2(result.targetUnit().id() == target,
                 qPrintable(QStringLiteral("target %1, expected %2").arg(result.targetUnit().id()).arg(target)));
}

// The guiless main runs on QCoreApplication and needs no display. The .moc include has to follow
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestParseLanguages)
#include "tst_parse_languages.moc"
