// SPDX-License-Identifier: LGPL-2.1-or-later
// Rendering in another language, with a catalogue built from
// translation/pl.po. Runs in a process of its own under LANG=C.UTF-8 and
// LANGUAGE=pl: the registry renders its texts once, when it is built.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <libintl.h>

#include "testutil.h"

using namespace Velmora;

class TestTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void registryTexts();
    void pluralForms_data();
    void pluralForms();
    void formats();
    void fallback();
    void textsAreIndependent();
};

void TestTranslation::initTestCase()
{
    // Before the first converter, so that the library keeps this binding.
    QVERIFY(bindtextdomain("velmora6", VELMORA_TEST_LOCALE_DIR));
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("pl"));
}

void TestTranslation::registryTexts()
{
    const Converter converter;
    const UnitCategory length = converter.category(LengthCategory);
    QCOMPARE(length.name(), QStringLiteral("Długość"));
    QCOMPARE(converter.category(QStringLiteral("Długość")), length);
    QVERIFY(converter.category(QStringLiteral("Length")).isNull());
    const Unit meter = length.unit(Meter);
    QCOMPARE(meter.symbol(), QStringLiteral("mtr"));
    QCOMPARE(meter.description(), QStringLiteral("metry"));
    // The translated synonyms find the unit; the English ones are gone.
    QCOMPARE(converter.unit(QStringLiteral("metrów")), meter);
    QCOMPARE(converter.unit(QStringLiteral("m")), meter);
    QVERIFY(converter.unit(QStringLiteral("meters")).isNull());
    COMPARE_EXACT(Value(1.0, QStringLiteral("km")).convertTo(QStringLiteral("metry")).number(), 1000.0);
}

void TestTranslation::pluralForms_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << 1.0 << "1 metr";
    QTest::newRow("2") << 2.0 << "2 metry";
    QTest::newRow("4") << 4.0 << "4 metry";
    QTest::newRow("5") << 5.0 << "5 metrów";
    QTest::newRow("12") << 12.0 << "12 metrów";
    QTest::newRow("22") << 22.0 << "22 metry";
    QTest::newRow("0") << 0.0 << "0 metrów";
    QTest::newRow("real") << 2.5 << "2.5 metra";
}

void TestTranslation::pluralForms()
{
    QFETCH(double, number);
    QFETCH(QString, expected);
    QCOMPARE(Value(number, Meter).toString(), expected);
}

void TestTranslation::formats()
{
    // The translation puts the symbol first; the number still fills %1.
    QCOMPARE(Value(2.5, Meter).toSymbolString(), QStringLiteral("[mtr] 2.5"));
    QCOMPARE(Value(3.0, Kilometer).toSymbolString(), QStringLiteral("[km] 3"));
}

void TestTranslation::fallback()
{
    const Converter converter;
    QCOMPARE(converter.unit(Kilometer).description(), QStringLiteral("kilometers"));
    QCOMPARE(Value(5.0, Kilometer).toString(), QStringLiteral("5 kilometers"));
    QCOMPARE(Value(1.0, Kilometer).toString(), QStringLiteral("1 kilometer"));
    QCOMPARE(converter.category(TemperatureCategory).name(), QStringLiteral("Temperature"));
    QCOMPARE(Value(20.0, Celsius).toSymbolString(), QStringLiteral("20 °C"));
}

// The translated texts of a category share one block: changing a copy of one
// must leave every other text, and the unit's own, as they were.
void TestTranslation::textsAreIndependent()
{
    const UnitCategory length = Converter().category(LengthCategory);
    const Unit meter = length.unit(Meter);
    const Unit kilometer = length.unit(Kilometer);
    QString symbol = meter.symbol();
    QString description = meter.description();
    const QString kilometerDescription = kilometer.description();
    symbol.append(QStringLiteral("-changed"));
    description[0] = QLatin1Char('X');
    description.append(QString(64, QLatin1Char('y')));
    QCOMPARE(symbol, QStringLiteral("mtr-changed"));
    QCOMPARE(meter.symbol(), QStringLiteral("mtr"));
    QCOMPARE(meter.description(), QStringLiteral("metry"));
    QCOMPARE(kilometer.description(), kilometerDescription);
    QCOMPARE(Converter().unit(QStringLiteral("metrów")), meter);
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
