// SPDX-License-Identifier: LGPL-2.1-or-later
// Queries in the user's language: translated keywords and unit names, with
// the English keywords still understood.
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include <QLocale>
#include <QTest>

#include <libintl.h>

#include "testutil.h"

using namespace Velmora;

// Runs German queries through a converter and compares the resulting number, source unit and
// target unit with the expected ones. The catalogue directory is bound first, then each data row
// is parsed by a Converter of its own, so no row depends on what an earlier one left in a
// converter. UnitId is declared a metatype because two columns of the data table carry it.
Q_DECLARE_METATYPE(Velmora::UnitId)

class TestParseTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void germanQueries_data();
    void germanQueries();
};

void TestParseTranslation::initTestCase()
{
    // Before the first converter, so that the library keeps this binding.
    QVERIFY(bindtextdomain("velmora6", VELMORA_TEST_LOCALE_DIR));
    // LANGUAGE is read here and not set: the test has to be started with it set to de. Otherwise
    // this check fails and QTest runs no query.
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("de"));
}

void TestParseTranslation::germanQueries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<UnitId>("target");

    QTest::newRow("nach") << QStringLiteral("100 km nach mi") << 100.0 << Kilometer << Mile;
    QTest::newRow("translated unit") << QStringLiteral("100 km in Meilen") << 100.0 << Kilometer << Mile;
    QTest::newRow("als, German number") << QStringLiteral("1,5 Meilen als km") << 1.5 << Mile << Kilometer;
    QTest::newRow("English keyword") << QStringLiteral("2 m to cm") << 2.0 << Meter << Centimeter;
    QTest::newRow("zu in capitals") << QStringLiteral("3 h ZU min") << 3.0 << Hour << Minute;
}

void TestParseTranslation::germanQueries()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(UnitId, target);

    // The locale is passed explicitly, so "1,5" is read as 1.5 whatever the system's own locale
    // is.
    const ParseResult result = Converter().parse(text, QLocale(QLocale::German, QLocale::Germany));
    // Checked before the value is read, so that a query that fails to parse shows the parser's own
    // message.
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QCOMPARE(result.value().unit().id(), unit);
    COMPARE_EXACT(result.value().number(), number);
    QCOMPARE(result.targetUnit().id(), target);
}

QTEST_GUILESS_MAIN(TestParseTranslation)
#include "tst_parse_translation.moc"
