// SPDX-License-Identifier: LGPL-2.1-or-later
// Programs built against the headers before the string-view overloads call
// the const QString & symbols: they stay in the library and give what their
// successors give.
#define VELMORA_BUILD_REMOVED_API

#include <QTest>
#include <QVariant>

#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "testutil.h"

using namespace Velmora;

// Each row sends one name and one text through both sets of overloads and compares the answers
// with each other, hardly ever with fixed values, so failed lookups must agree as well as
// successful ones.
class TestRemovedApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forwards_data();
    void forwards();
};

void TestRemovedApi::forwards_data()
{
    // The name goes to lookups, conversions and matching; the text goes to the parser alone.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("symbol") << QStringLiteral("mi") << QStringLiteral("100 km in mi");
    QTest::newRow("sign") << QStringLiteral("°F") << QStringLiteral("37 °C to °F");
    QTest::newRow("unknown") << QStringLiteral("flurb") << QStringLiteral("3 flurbs");
    QTest::newRow("misspelt") << QStringLiteral("kilomter") << QStringLiteral("kilomter");
    // QString() is null as well as empty, so the view made from it is null too.
    QTest::newRow("empty") << QString() << QString();
}

void TestRemovedApi::forwards()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    // The old overloads, named by their exact types as an old caller bound them.
    Unit (Converter::*unitByName)(const QString &) const = &Converter::unit;
    UnitCategory (Converter::*categoryForUnit)(const QString &) const = &Converter::categoryForUnit;
    UnitCategory (Converter::*categoryByName)(const QString &) const = &Converter::category;
    Value (Converter::*convert)(const Value &, const QString &) const = &Converter::convert;
    ParseResult (Converter::*parse)(const QString &, const QLocale &) const = &Converter::parse;
    // A call through a member pointer has no default arguments, so the calls below spell out the
    // category, the limit and the locale.
    QList<UnitMatch> (Converter::*matchUnits)(const QString &, CategoryId, int) const = &Converter::matchUnits;
    QList<UnitMatch> (Converter::*completeUnits)(const QString &, CategoryId, int) const = &Converter::completeUnits;
    Value (Value::*convertTo)(const QString &) const = &Value::convertTo;
    bool (UnitCategory::*hasUnit)(const QString &) const = &UnitCategory::hasUnit;
    Unit (UnitCategory::*categoryUnit)(const QString &) const = &UnitCategory::unit;
    Value (UnitCategory::*categoryConvert)(const Value &, const QString &) const = &UnitCategory::convert;

    const Converter converter;
    // A QAnyStringView does not convert implicitly to QString, so passing it cannot select an old
    // overload. It only refers to the characters of name, which must outlive it.
    const QAnyStringView view(name);
    QCOMPARE((converter.*unitByName)(name), converter.unit(view));
    QCOMPARE((converter.*categoryForUnit)(name), converter.categoryForUnit(view));
    QCOMPARE((converter.*categoryByName)(QStringLiteral("Length")), converter.category(u"Length"));
    QCOMPARE((converter.*categoryByName)(name), converter.category(view));

    const Value temperature(37, Celsius);
    const Value distance(100, Kilometer);
    // Two kinds of quantity, so that a name such as "mi" is asked of a distance and also of a
    // temperature, which it does not measure.
    for (const Value &value : {temperature, distance}) {
        const UnitCategory category = value.unit().category();
        const Value expected = value.convertTo(view);
        // Three old routes to one conversion: through the value, the converter and the value's own
        // category.
        for (const Value &old :
             {(value.*convertTo)(name), (converter.*convert)(value, name), (category.*categoryConvert)(value, name)}) {
            QCOMPARE(old, expected);
            COMPARE_EXACT(old.number(), expected.number());
        }
        QCOMPARE((category.*hasUnit)(name), category.hasUnit(view));
        QCOMPARE((category.*categoryUnit)(name), category.unit(view));
    }

    // Constructors have no address to take. A QString binds to const QString & without a
    // conversion, so that overload is preferred here over the view.
    const Value old(2.5, name);
    QCOMPARE(old, Value(2.5, view));
    // Holds for the unknown and empty names too: a number keeps the value from being null.
    QVERIFY(!old.isNull());
    QCOMPARE(Value(QVariant(2.5), name), Value(QVariant(2.5), view));

    // The C locale is passed explicitly so that number parsing does not depend on the environment.
    const QLocale locale = QLocale::c();
    const ParseResult oldParse = (converter.*parse)(text, locale);
    const ParseResult newParse = converter.parse(QAnyStringView(text), locale);
    QCOMPARE(oldParse.error(), newParse.error());
    QCOMPARE(oldParse.value(), newParse.value());
    QCOMPARE(oldParse.targetUnit(), newParse.targetUnit());
    QCOMPARE(oldParse.failedText(), newParse.failedText());
    // The view calls leave category and limit to their defaults, so the results must agree with
    // InvalidCategory and 10.
    QCOMPARE((converter.*matchUnits)(name, InvalidCategory, 10), converter.matchUnits(view));
    QCOMPARE((converter.*completeUnits)(name, InvalidCategory, 10), converter.completeUnits(view));
}

QTEST_GUILESS_MAIN(TestRemovedApi)
#include "tst_removedapi.moc"
