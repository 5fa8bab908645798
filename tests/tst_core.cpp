// SPDX-License-Identifier: LGPL-2.1-or-later
// Units, categories, values and the converter through the public interface.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "testutil.h"

using namespace Velmora;

// Constructed before the registry exists, so destroyed after it is released
// at exit; the sanitizer builds catch a destructor that still reaches into it.
static Value valueOutlivingRegistry;

// Runs fixed inputs through units, categories, values and the converter and compares the results,
// mostly objects found by identifier or by name. Qt Test calls the private slots in declaration
// order; where a slot has a twin ending in _data, the twin builds a table first and the slot then
// runs once per row. The slots build their own objects and can run alone. The one object that
// outlasts them is the static value, which the last slot fills and leaves in place until the
// program exits.
class TestCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nullObjects();
    void rendering_data();
    void rendering();
    void renderingInLocale_data();
    void renderingInLocale();
    void symbolRendering();
    void unitEquality();
    void lookups_data();
    void lookups();
    void categoryLookups();
    void categoryLists();
    void conversionForms();
    void conversionFailures();
    void valueEquality();
    void valueValidity();
    void copyOnWrite();
    void explicitSharing();
    void round_data();
    void round();
    void roundKeepsCopies();
    void valueInStaticStorage();
};

// Default-constructed objects must answer calls with a null, empty or zero result, so callers may
// chain lookups without testing each step for null.
void TestCore::nullObjects()
{
    const Unit unit;
    QVERIFY(unit.isNull());
    QVERIFY(!unit.isValid());
    QCOMPARE(unit.id(), InvalidUnit);
    QCOMPARE(unit.categoryId(), InvalidCategory);
    QVERIFY(unit.category().isNull());
    QCOMPARE(unit.symbol(), QString());
    QCOMPARE(unit.description(), QString());
    // A null unit does not pass the number through: 5.0 becomes 0.0 in both directions.
    COMPARE_EXACT(unit.toDefault(5.0), 0.0);
    COMPARE_EXACT(unit.fromDefault(5.0), 0.0);
    QCOMPARE(unit.toString(1.0), QString());
    QCOMPARE(unit.toSymbolString(1.0), QString());

    UnitCategory category;
    QVERIFY(category.isNull());
    QCOMPARE(category.id(), InvalidCategory);
    QCOMPARE(category.name(), QString());
    QVERIFY(category.units().isEmpty());
    QVERIFY(category.mostCommonUnits().isEmpty());
    QVERIFY(category.allUnits().isEmpty());
    QVERIFY(!category.hasUnit(QStringLiteral("m")));
    QVERIFY(category.unit(QStringLiteral("m")).isNull());
    QVERIFY(category.unit(Meter).isNull());
    QVERIFY(category.defaultUnit().isNull());
    QVERIFY(!category.hasOnlineConversionTable());
    QVERIFY(category.syncConversionTable() == nullptr);
    // The source is a valid value, so the null results below can only come from the null category.
    const Value meter(1.0, Meter);
    QVERIFY(category.convert(meter, QStringLiteral("km")).isNull());
    QVERIFY(category.convert(meter, Kilometer).isNull());
    QVERIFY(category.convert(meter, meter.unit()).isNull());
    QVERIFY(category == UnitCategory());
    QVERIFY(category != Converter().category(LengthCategory));

    const Value value;
    QVERIFY(value.isNull());
    QVERIFY(!value.isValid());
    COMPARE_EXACT(value.number(), 0.0);
    QVERIFY(value.unit().isNull());
    QCOMPARE(value.toString(), QString());
    QCOMPARE(value.toSymbolString(), QString());
    // The targets here exist, which pins the null results on the null source value.
    QVERIFY(value.convertTo(QStringLiteral("m")).isNull());
    QVERIFY(value.convertTo(Meter).isNull());
    QVERIFY(value.convertTo(meter.unit()).isNull());
}

// Values are streamed in the order and with the exact types of the columns: 0 for an int column,
// 'g' for a char column. Qt Test stores a plain string literal as a QString read as UTF-8, which
// is what lets "°C" work as a unit name.
void TestCore::rendering_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<QString>("expected");

    const QChar blank(QLatin1Char(' '));
    QTest::newRow("singular") << "km" << 1.0 << 0 << 'g' << -1 << blank << "1 kilometer";
    QTest::newRow("plural") << "km" << 5.0 << 0 << 'g' << -1 << blank << "5 kilometers";
    QTest::newRow("whole, precision 0") << "km" << 3.0 << 0 << 'f' << 0 << blank << "3 kilometers";
    // Precision decides the path for a whole number: -1 and 0 print it as an integer, while 2 asks
    // for decimals and gives 3.00.
    QTest::newRow("whole, precision 2 takes the real format") << "km" << 3.0 << 0 << 'f' << 2 << blank << "3.00 kilometers";
    // Real formatting with 'f' would pad to eight characters with asterisks, so their absence
    // shows that the integer path was taken.
    QTest::newRow("whole path ignores width and fill") << "km" << 3.0 << 8 << 'f' << -1 << QChar(QLatin1Char('*')) << "3 kilometers";
    QTest::newRow("real") << "km" << 2.5 << 0 << 'g' << -1 << blank << "2.5 kilometers";
    // Width covers the number alone, not the unit: "2.5" has three characters, so a width of 6
    // adds three underscores in front.
    QTest::newRow("real with width and fill") << "km" << 2.5 << 6 << 'f' << 1 << QChar(QLatin1Char('_')) << "___2.5 kilometers";
    // 2.25 is not whole, so it goes through real formatting, which drops the fraction and leaves 2
    // with the plural name.
    QTest::newRow("real, precision 0 stays real") << "km" << 2.25 << 0 << 'f' << 0 << blank << "2 kilometers";
    // Negative zero compares equal to zero and must print without a minus sign.
    QTest::newRow("negative zero is whole") << "km" << -0.0 << 0 << 'g' << -1 << blank << "0 kilometers";
    QTest::newRow("negative one takes the form of one") << "m" << -1.0 << 0 << 'g' << -1 << blank << "-1 meter";
    QTest::newRow("negative whole") << "m" << -2.0 << 0 << 'g' << -1 << blank << "-2 meters";
    QTest::newRow("int32 maximum is whole") << "m" << 2147483647.0 << 0 << 'g' << -1 << blank << "2147483647 meters";
    QTest::newRow("int32 minimum is whole") << "m" << -2147483648.0 << 0 << 'g' << -1 << blank << "-2147483648 meters";
    QTest::newRow("beyond int32 is whole") << "m" << 3e9 << 0 << 'g' << -1 << blank << "3000000000 meters";
    // 1.8e19 is above the signed 64-bit maximum of about 9.22e18 but below 2^64, about 1.845e19,
    // so the digits need an unsigned 64-bit range. The next row needs the same range for the
    // magnitude of a negative number, and 2e19 lies past it and falls back to exponent form.
    QTest::newRow("64-bit whole") << "m" << 1.8e19 << 0 << 'g' << -1 << blank << "18000000000000000000 meters";
    QTest::newRow("negative 64-bit whole") << "m" << -1e19 << 0 << 'g' << -1 << blank << "-10000000000000000000 meters";
    QTest::newRow("beyond 64 bits is real") << "m" << 2e19 << 0 << 'g' << -1 << blank << "2e+19 meters";
    // A precision of 3 selects real formatting, yet 'g' prints 1.0 as "1", and the singular name
    // has to go with that text.
    QTest::newRow("one written without a fraction is singular") << "m" << 1.0 << 0 << 'g' << 3 << blank << "1 meter";
    // This is the unit's own rendering of NaN; a value holding the same number renders as an empty
    // string, which the test slot allows for.
    QTest::newRow("NaN is real") << "m" << std::nan("") << 0 << 'g' << -1 << blank << "nan meters";
    QTest::newRow("infinity is real") << "m" << std::numeric_limits<double>::infinity() << 0 << 'g' << -1 << blank << "inf meters";
    QTest::newRow("exponent format") << "m" << 1234.5 << 0 << 'e' << 2 << blank << "1.23e+03 meters";
    QTest::newRow("temperature") << "°C" << 20.0 << 0 << 'g' << -1 << blank << "20 degrees Celsius";
    QTest::newRow("temperature singular") << "°C" << 1.0 << 0 << 'g' << -1 << blank << "1 degree Celsius";
    QTest::newRow("Rankine") << "R" << 1.0 << 0 << 'g' << -1 << blank << "1 Rankine";
}

// Renders each row twice, once through the unit and once through a value built on it, so the two
// paths cannot drift apart.
void TestCore::rendering()
{
    QFETCH(QString, unit);
    QFETCH(double, number);
    QFETCH(int, width);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fill);
    QFETCH(QString, expected);

    const Unit found = Converter().unit(unit);
    // Stops the row here if the name is unknown; otherwise an empty rendering would hide the real
    // cause.
    QVERIFY(found.isValid());
    QCOMPARE(found.toString(number, width, format, precision, fill), expected);
    const Value value(number, found);
    // A value renders nothing when its number is NaN; otherwise as its unit.
    QCOMPARE(value.toString(width, format, precision, fill), std::isnan(number) ? QString() : expected);
}

namespace
{

// Whether toString() takes an argument of type T as its first.
template<typename T, typename = void>
struct RendersWith : std::false_type {
};
// Chosen when the call inside decltype compiles for T. If it does not, substitution fails quietly
// and the primary template answers false, so a rejected call can be tested without breaking the
// build.
template<typename T>
struct RendersWith<T, std::void_t<decltype(std::declval<const Value &>().toString(std::declval<T>()))>>
    : std::true_type {
};

} // namespace

// A QLocale given by name, by language or by language and territory writes
// the numbers; an enumerator is never taken for a field width.
static_assert(RendersWith<QLocale::Language>::value);
// QLocale's enumerators convert implicitly to int, so an overload set without a guard would accept
// a territory as a width. The check happens at compile time because a rejected call cannot be
// written in a test slot.
static_assert(!RendersWith<QLocale::Territory>::value, "a territory alone names no locale");

// The rows hold finished text, because the calls differ in the number and types of their arguments
// and would not fit one set of columns. Rendering therefore happens while the table is built, and
// the test slot only compares strings.
void TestCore::renderingInLocale_data()
{
    QTest::addColumn<QString>("rendered");
    QTest::addColumn<QString>("expected");
    const Value real(1234.5, Meter);
    const Value whole(2200000, Meter);
    QTest::newRow("language") << real.toString(QLocale::German) << "1.234,5 meters";
    QTest::newRow("language with formatting") << real.toString(QLocale::German, 0, 'f', 2) << "1.234,50 meters";
    QTest::newRow("language and territory") << whole.toString(QLocale::Spanish, QLocale::Spain) << "2.200.000 meters";
    // The group separator is a no-break space, written as an escape to keep it visible. An escape
    // of this kind takes exactly four hex digits, so the 200 after it is ordinary text.
    QTest::newRow("QLocale") << whole.toString(QLocale(QStringLiteral("pl_PL"))) << u"2\u00a0200\u00a0000 meters"_qs;
    QTest::newRow("C locale") << whole.toString(QLocale::c()) << "2200000 meters";
    QTest::newRow("negative whole") << Value(-2200000, Meter).toString(QLocale::German) << "-2.200.000 meters";
    QTest::newRow("negative zero") << Value(-0.0, Meter).toString(QLocale::German) << "0 meters";
    // The sign comes from the locale too: Swedish uses the minus sign U+2212, not the ASCII
    // hyphen, even for whole numbers.
    QTest::newRow("whole, own sign") << Value(-1234.0, Meter).toString(QLocale(QStringLiteral("sv_SE")))
                                     << u"−1 234 meters"_qs;
    // The separator counts towards the width: the formatted number has seven characters, so a
    // width of 10 adds three asterisks.
    QTest::newRow("width and fill") << real.toString(QLocale::French, 10, 'f', 1, QLatin1Char('*'))
                                    << u"***1\u202f234,5 meters"_qs;
    QTest::newRow("symbol") << real.toSymbolString(QLocale::German) << "1.234,5 m";
    QTest::newRow("symbol, language and territory")
        << whole.toSymbolString(QLocale::French, QLocale::France, 0, 'f', 0) << u"2\u202f200\u202f000 m"_qs;
    // Comes after the calls with explicit locales and shows that rendering without one still uses
    // a point and no grouping.
    QTest::newRow("default locale untouched") << real.toString() << "1234.5 meters";
    // An unknown unit makes the value invalid, and giving a locale does not change its empty
    // rendering.
    QTest::newRow("invalid value") << Value(1.0, QStringLiteral("no such unit")).toString(QLocale::German) << "";
}

void TestCore::renderingInLocale()
{
    QFETCH(QString, rendered);
    QFETCH(QString, expected);
    QCOMPARE(rendered, expected);
}

// Symbol rendering shares the width, format, precision and fill arguments of the long form but
// ends in the unit's symbol.
void TestCore::symbolRendering()
{
    const Converter converter;
    QCOMPARE(Value(20.0, QStringLiteral("°C")).toSymbolString(), QStringLiteral("20 °C"));
    QCOMPARE(Value(2.5, QStringLiteral("km")).toSymbolString(), QStringLiteral("2.5 km"));
    QCOMPARE(Value(3.0, Kilometer).toSymbolString(6, 'f', 1, QLatin1Char('0')), QStringLiteral("0003.0 km"));
    // With '0' as fill the sign stays in front of the padding: "-3.0" has four characters, so two
    // zeros go between the minus and the 3.
    QCOMPARE(Value(-3.0, Kilometer).toSymbolString(6, 'f', 1, QLatin1Char('0')), QStringLiteral("-003.0 km"));
    QCOMPARE(converter.unit(Inch).toSymbolString(1.0), QStringLiteral("1 in"));
    QCOMPARE(Value(std::nan(""), Meter).toSymbolString(), QString());
}

// Units compare by what they denote, so a lookup by identifier and one by name give equal objects,
// and two null units are equal as well.
void TestCore::unitEquality()
{
    const Converter converter;
    const Unit meter = converter.unit(Meter);
    QVERIFY(meter == converter.unit(QStringLiteral("meters")));
    QVERIFY(meter != converter.unit(Kilometer));
    QVERIFY(meter != Unit());
    QVERIFY(Unit() == Unit());
    QVERIFY(!(Unit() != Unit()));
}

// Names must match exactly, including case and spaces. InvalidUnit as the expected value marks a
// name that must find nothing.
void TestCore::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");

    QTest::newRow("symbol") << "km" << int(Kilometer);
    QTest::newRow("plural") << "kilometers" << int(Kilometer);
    QTest::newRow("case matters: Mm") << "Mm" << int(Megameter);
    QTest::newRow("case matters: mm") << "mm" << int(Millimeter);
    QTest::newRow("case matters: M") << "M" << int(InvalidUnit);
    QTest::newRow("upper-case KM") << "KM" << int(InvalidUnit);
    QTest::newRow("no trimming") << " km" << int(InvalidUnit);
    QTest::newRow("no partial match") << "kilo" << int(InvalidUnit);
    QTest::newRow("empty") << "" << int(InvalidUnit);
    QTest::newRow("inch mark") << "\"" << int(Inch);
    QTest::newRow("in") << "in" << int(Inch);
    QTest::newRow("mil") << "mil" << int(ThousandthOfAnInch);
    QTest::newRow("point") << "point" << int(ThousandthOfAnInch);
    QTest::newRow("µm") << "µm" << int(Micrometer);
    QTest::newRow("um") << "um" << int(Micrometer);
    QTest::newRow("lightyear") << "lightyear" << int(LightYear);
    QTest::newRow("rack unit U") << "U" << int(RackUnit);
    QTest::newRow("rack unit RU") << "RU" << int(RackUnit);
    // A symbol used for display is not automatically a name for lookup: the rack unit is found as
    // "U" or "RU" but not as "ru".
    QTest::newRow("rack unit symbol is no synonym") << "ru" << int(InvalidUnit);
    QTest::newRow("link symbol is no synonym") << "li" << int(InvalidUnit);
    QTest::newRow("rods") << "rods" << int(RodPerchPole);
    QTest::newRow("perch") << "perch" << int(RodPerchPole);
    QTest::newRow("r/p/p") << "r/p/p" << int(InvalidUnit);
    QTest::newRow("Ångström") << "Ångström" << int(Angstrom);
    QTest::newRow("Angstroms") << "Angstroms" << int(Angstrom);
    QTest::newRow("C") << "C" << int(Celsius);
    QTest::newRow("celsius") << "celsius" << int(InvalidUnit);
    QTest::newRow("Ra") << "Ra" << int(Rankine);
    QTest::newRow("Re") << "Re" << int(Reaumur);
    QTest::newRow("°Re") << "°Re" << int(Reaumur);
    QTest::newRow("Rø") << "Rø" << int(Romer);
    // The converter searches across categories, and its answer for N is the newton, even though
    // the search is not told which category was meant.
    QTest::newRow("N within temperature") << "N" << int(Newton);
}

void TestCore::lookups()
{
    QFETCH(QString, name);
    QFETCH(int, unit);
    const Converter converter;
    const Unit found = converter.unit(name);
    QCOMPARE(int(found.id()), unit);
    QCOMPARE(found.isNull(), unit == InvalidUnit);
    // The category lookup by unit name must succeed and fail for the same names as the unit
    // lookup.
    QCOMPARE(!converter.categoryForUnit(name).isNull(), unit != InvalidUnit);
    if (unit != InvalidUnit)
        QCOMPARE(converter.categoryForUnit(name), found.category());
}

// Lookups by identifier and by name must lead to the same category, and keys that match nothing
// must give null objects.
void TestCore::categoryLookups()
{
    const Converter converter;
    const UnitCategory length = converter.category(LengthCategory);
    QCOMPARE(length.id(), LengthCategory);
    QCOMPARE(length.name(), QStringLiteral("Length"));
    QCOMPARE(length.description(), QStringLiteral("Length"));
    QCOMPARE(converter.category(QStringLiteral("Length")), length);
    QVERIFY(converter.category(QStringLiteral("length")).isNull());
    QVERIFY(converter.category(QStringLiteral("")).isNull());
    QVERIFY(converter.category(InvalidCategory).isNull());
    // Any integer can be cast to the identifier type, so numbers without a category, negative ones
    // included, must give null and not be used blindly as an index.
    QVERIFY(converter.category(CategoryId(26)).isNull());
    QVERIFY(converter.category(CategoryId(-7)).isNull());
    QVERIFY(!length.hasOnlineConversionTable());
    QVERIFY(length.syncConversionTable() == nullptr);

    QVERIFY(length.hasUnit(QStringLiteral("km")));
    QVERIFY(!length.hasUnit(QStringLiteral("")));
    QVERIFY(!length.hasUnit(QStringLiteral("KM")));
    QCOMPARE(length.unit(Angstrom).symbol(), QStringLiteral("Å"));
    QVERIFY(length.unit(UnitId(2037)).isNull());
    // Celsius is a known unit, but a category finds only its own; the converter finds it in the
    // next check.
    QVERIFY(length.unit(Celsius).isNull());
    QCOMPARE(converter.unit(Celsius).category().id(), TemperatureCategory);
    QCOMPARE(converter.unit(Celsius).categoryId(), TemperatureCategory);
    QVERIFY(converter.unit(UnitId(123456)).isNull());
    QVERIFY(converter.unit(InvalidUnit).isNull());

    // Categories come in ascending identifier.
    const QList<UnitCategory> categories = converter.categories();
    QVERIFY(!categories.isEmpty());
    // The strict comparison also rules out two categories with the same identifier.
    for (qsizetype i = 1; i < categories.size(); ++i)
        QVERIFY(categories[i - 1].id() < categories[i].id());
}

// Checks the order and the content of the lists a category hands out, and that they agree with its
// lookups.
void TestCore::categoryLists()
{
    const UnitCategory length = Converter().category(LengthCategory);
    const QStringList names = length.allUnits();
    // Ordered by UTF-16 code unit: upper case before lower case.
    QVERIFY(names.indexOf(QStringLiteral("RU")) < names.indexOf(QStringLiteral("am")));
    // Strictly ascending names also mean that no name is listed twice.
    for (qsizetype i = 1; i < names.size(); ++i)
        QVERIFY(names[i - 1] < names[i]);
    // An empty name in the list would contradict hasUnit(), which refuses the empty string.
    QVERIFY(!names.contains(QString()));
    for (const QString &name : names)
        QVERIFY2(length.hasUnit(name), qPrintable(name));

    QList<int> order;
    for (const Unit &unit : length.units())
        order.append(unit.id());
    // The order of units() is part of the contract: the angstrom, at 1e-10 meters, stands between
    // the nanometer at 1e-9 and the picometer at 1e-12, and the thousandth of an inch directly
    // follows the inch.
    QCOMPARE(order.indexOf(Angstrom), order.indexOf(Nanometer) + 1);
    QCOMPARE(order.indexOf(Picometer), order.indexOf(Angstrom) + 1);
    QCOMPARE(order.indexOf(ThousandthOfAnInch), order.indexOf(Inch) + 1);

    QList<int> common;
    for (const Unit &unit : length.mostCommonUnits())
        common.append(unit.id());
    // List equality checks sequence as well as membership. The extra parentheses keep the
    // preprocessor from splitting the braced list at its commas.
    QCOMPARE(common, (QList<int>{Kilometer, Meter, Centimeter, Millimeter, Inch, Foot, Yard, Mile}));
    QCOMPARE(length.defaultUnit().id(), Meter);
    for (const Unit &unit : length.units())
        QCOMPARE(unit.category(), length);
}

// Conversions can start at the converter, the category or the value, with the target given as a
// name, an identifier or a unit; the nine combinations must agree to the last bit.
void TestCore::conversionForms()
{
    const Converter converter;
    const Value mile(1.0, Mile);
    const Unit kilometer = converter.unit(Kilometer);
    // The same conversion by all forms of the converter, the category and the value.
    const QList<Value> results{
        converter.convert(mile, QStringLiteral("km")), converter.convert(mile, Kilometer), converter.convert(mile, kilometer),
        mile.unit().category().convert(mile, QStringLiteral("km")), mile.unit().category().convert(mile, Kilometer),
        mile.unit().category().convert(mile, kilometer), mile.convertTo(QStringLiteral("km")), mile.convertTo(Kilometer),
        mile.convertTo(kilometer),
    };
    for (const Value &result : results) {
        QVERIFY(result.isValid());
        // The number must be exactly 1.60934, in line with the 1609.34 meters expected for the
        // same mile below.
        COMPARE_EXACT(result.number(), 1.60934);
        QCOMPARE(result.unit(), kilometer);
    }
    // An empty target name is the category's default unit.
    const Value inMeters = mile.convertTo(QString());
    QCOMPARE(inMeters.unit().id(), Meter);
    COMPARE_EXACT(inMeters.number(), 1609.34);
    // The target is looked up in the source's category only.
    QCOMPARE(Value(1.0, Kilometer).convertTo(QStringLiteral("nm")).unit().id(), Nanometer);
    // No shortcut for the same unit: temperatures pass through kelvins.
    COMPARE_EXACT(Value(25.0, Fahrenheit).convertTo(Fahrenheit).number(), 24.999999999999943);
}

// A conversion that cannot be done yields a null value. The cases are a target in another
// category, a target that does not exist, and a source without a usable unit.
void TestCore::conversionFailures()
{
    const Converter converter;
    const Value meter(1.0, Meter);
    const Value unknown(1.0, QStringLiteral("no such unit"));
    const Unit celsius = converter.unit(Celsius);
    QVERIFY(meter.convertTo(QStringLiteral("°C")).isNull());
    QVERIFY(meter.convertTo(Celsius).isNull());
    QVERIFY(meter.convertTo(celsius).isNull());
    QVERIFY(meter.unit().category().convert(meter, celsius).isNull());
    // A null unit is an error, unlike an empty target name, which selects the default unit.
    QVERIFY(meter.convertTo(Unit()).isNull());
    QVERIFY(meter.convertTo(QStringLiteral("KM")).isNull());
    QVERIFY(meter.convertTo(UnitId(999999)).isNull());
    // The source has a number but no unit, hence no category in which to look up the target, even
    // though "km" exists.
    QVERIFY(unknown.convertTo(QStringLiteral("km")).isNull());
    QVERIFY(unknown.convertTo(Kilometer).isNull());
    QVERIFY(unknown.convertTo(converter.unit(Kilometer)).isNull());
    QVERIFY(converter.convert(Value(), QStringLiteral("km")).isNull());
    // The category is valid here, so the failure has to come from the source value.
    QVERIFY(converter.category(LengthCategory).convert(unknown, QStringLiteral("km")).isNull());
    QVERIFY(converter.category(LengthCategory).convert(Value(), Kilometer).isNull());
    // A NaN number converts to NaN, which is not a valid value.
    const Value nan = Value(std::nan(""), Meter).convertTo(Kilometer);
    // The conversion itself succeeds here, so the result keeps a unit and a number and is not
    // null, unlike the failures above.
    QVERIFY(!nan.isNull());
    QVERIFY(!nan.isValid());
    QVERIFY(std::isnan(nan.number()));
}

void TestCore::valueEquality()
{
    QVERIFY(Value() == Value());
    QVERIFY(Value() != Value(1.0, Meter));
    QVERIFY(Value(1.0, Meter) == Value(1.0, QStringLiteral("m")));
    // Equality compares number and unit as stored and does not convert, so 1 km and 1000 m differ
    // although they are the same length.
    QVERIFY(Value(1.0, Kilometer) != Value(1000.0, Meter));
    QVERIFY(Value(1.0, Meter) != Value(1.5, Meter));
    const Value nan(std::nan(""), Meter);
    // Both operands are the same object, so comparing must not take a shortcut through identity or
    // shared data: NaN is unequal even to itself.
    QVERIFY(nan != nan);
    QVERIFY(Value(0.0, Meter) == Value(-0.0, Meter));
}

// Null and invalid are different states: a value given a number but no known unit is not null, yet
// it is invalid. Validity needs a unit and a number that is not NaN; infinity is allowed.
void TestCore::valueValidity()
{
    const Value unknown(1.0, QStringLiteral("furlongs per fortnight"));
    QVERIFY(!unknown.isNull());
    QVERIFY(!unknown.isValid());
    QCOMPARE(unknown.toString(), QString());
    QVERIFY(unknown.unit().isNull());
    QVERIFY(!Value(1.0, UnitId(424242)).isValid());
    QVERIFY(!Value(1.0, Unit()).isValid());
    QVERIFY(!Value(1.0, Unit()).isNull());

    // Text that is not a number becomes 0.0 and the value stays valid, so callers cannot detect
    // bad input through isValid(). An empty variant also becomes 0.0.
    const Value fromText(QVariant(QStringLiteral("not a number")), QStringLiteral("km"));
    COMPARE_EXACT(fromText.number(), 0.0);
    QCOMPARE(fromText.unit().id(), Kilometer);
    QVERIFY(fromText.isValid());
    COMPARE_EXACT(Value(QVariant(QStringLiteral("2.5")), QStringLiteral("km")).number(), 2.5);
    COMPARE_EXACT(Value(QVariant(7), QStringLiteral("km")).number(), 7.0);
    COMPARE_EXACT(Value(QVariant(), QStringLiteral("km")).number(), 0.0);
    QVERIFY(Value(std::numeric_limits<double>::infinity(), Meter).isValid());
}

// Copies must behave as independent values: changing or moving one leaves the others intact.
void TestCore::copyOnWrite()
{
    Value value(2.5, Meter);
    Value copy = value;
    QVERIFY(copy == value);
    // Rounding 2.5 to no decimals gives 3.0 in this object only; the copy taken before still reads
    // 2.5.
    value.round(0);
    COMPARE_EXACT(value.number(), 3.0);
    COMPARE_EXACT(copy.number(), 2.5);
    QCOMPARE(copy.unit(), value.unit());

    Value moved = std::move(copy);
    COMPARE_EXACT(moved.number(), 2.5);
    Value target(1.0, Kilometer);
    target = std::move(moved);
    COMPARE_EXACT(target.number(), 2.5);
    // Move assignment replaces the unit along with the number: the target was in kilometers and is
    // now in meters.
    QCOMPARE(target.unit().id(), Meter);
}

// Units, categories and converters can be copied and moved over objects already in use; the target
// then denotes what the source did. The moved-from objects are not read again.
void TestCore::explicitSharing()
{
    const Converter converter;
    Unit a = converter.unit(Meter);
    Unit b = a;
    QVERIFY(a == b);
    Unit c = converter.unit(Kilometer);
    c = std::move(b);
    QCOMPARE(c.id(), Meter);

    UnitCategory length = converter.category(LengthCategory);
    UnitCategory other = converter.category(TemperatureCategory);
    other = std::move(length);
    QCOMPARE(other.id(), LengthCategory);

    Converter first;
    Converter second = first;
    second = Converter();
    // A converter built separately offers as many categories as the copy it replaced.
    QCOMPARE(second.categories().size(), first.categories().size());
}

// The rows follow one rule: scale by a power of ten, round halves away from zero, scale back. The
// u suffix matters because the column type is uint.
void TestCore::round_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("3.14159 at 2") << 3.14159 << 2u << 3.14;
    QTest::newRow("2.5 at 0") << 2.5 << 0u << 3.0;
    // The result depends on the scaled double, not on the decimal digits. 2.675 * 100 comes out as
    // 267.5 and rounds to 268, while 1.005 * 100 gives 100.49999999999999 and rounds down to 100,
    // hence 1.0.
    QTest::newRow("2.675 at 2") << 2.675 << 2u << 2.68;
    QTest::newRow("1.005 at 2") << 1.005 << 2u << 1.0;
    QTest::newRow("0.285 at 2") << 0.285 << 2u << 0.28;
    QTest::newRow("1.15 at 1") << 1.15 << 1u << 1.2;
    QTest::newRow("99999.999 at 2") << 99999.999 << 2u << 100000.0;
    QTest::newRow("-2.7 at 0") << -2.7 << 0u << -3.0;
    QTest::newRow("-2.5 at 0") << -2.5 << 0u << -3.0;
    QTest::newRow("-1.24 at 1") << -1.24 << 1u << -1.2;
    QTest::newRow("-0.4 at 0") << -0.4 << 0u << 0.0;
    QTest::newRow("-2.675 at 2 mirrors 2.675") << -2.675 << 2u << -2.68;
    QTest::newRow("1e12 + 0.123 at 2") << 1e12 + 0.123 << 2u << 1e12 + 0.12;
    // 5000000000.5 is beyond the 32-bit range, so rounding through a 32-bit integer would ruin it.
    QTest::newRow("5e9 + 0.5 at 0") << 5e9 + 0.5 << 0u << 5e9 + 1;
    QTest::newRow("-5e9 - 0.5 at 0") << -5e9 - 0.5 << 0u << -5e9 - 1;
    QTest::newRow("12 decimals") << 0.1234567890125 << 12u << 0.123456789013;
    QTest::newRow("20 decimals") << 1.5 << 20u << 1.5;
    // Scaled by 1e29 the number is 12345.6, which rounds to 12346. With 30 decimals, in the next
    // row, it is already the whole number 123456 and does not change.
    QTest::newRow("29 decimals of a tiny number") << 1.23456e-25 << 29u << 1.2346e-25;
    QTest::newRow("30 decimals of a tiny number") << 1.23456e-25 << 30u << 1.23456e-25;
    QTest::newRow("already whole at that scale") << 1e300 << 2u << 1e300;
    // From 2^53 upwards doubles are at least 2 apart, so there is no fraction to round and the
    // number must come back unchanged.
    QTest::newRow("2^53 + 2 at 0") << 9007199254740994.0 << 0u << 9007199254740994.0;
    // Ten to this power overflows to infinity, and scaling with it would end in NaN; the number
    // has to stay as it is.
    QTest::newRow("decimals beyond every double") << 0.1 << 4000000000u << 0.1;
    QTest::newRow("decimals at the maximum") << 1.0 / 3 << 4294967295u << 1.0 / 3;
    QTest::newRow("smallest subnormal at 2") << 4.9406564584124654e-324 << 2u << 0.0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 3u << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 0u << -std::numeric_limits<double>::infinity();
    QTest::newRow("NaN stays NaN") << std::nan("") << 2u << std::nan("");
}

void TestCore::round()
{
    QFETCH(double, number);
    QFETCH(uint, decimals);
    QFETCH(double, expected);
    Value value(number, Meter);
    Value &result = value.round(decimals);
    // Comparing addresses proves that round() returns the object it was called on, so calls can be
    // chained, and not a rounded copy.
    QCOMPARE(&result, &value);
    COMPARE_EXACT(value.number(), expected);
}

// Rounding works in place but must not reach copies made earlier, nor change values that have no
// valid unit.
void TestCore::roundKeepsCopies()
{
    Value value(3.14159, Meter);
    const Value copy = value;
    value.round(2);
    COMPARE_EXACT(value.number(), 3.14);
    COMPARE_EXACT(copy.number(), 3.14159);
    // Invalid values are left alone.
    Value unknown(2.5, QStringLiteral("no such unit"));
    unknown.round(0);
    COMPARE_EXACT(unknown.number(), 2.5);
    Value null;
    // Rounding a null value must not give it content: it is still null afterwards.
    null.round(1);
    QVERIFY(null.isNull());
}

void TestCore::valueInStaticStorage()
{
    // Leaves a value with a real unit in the static object until exit. Left default-constructed,
    // it would have no unit, and its destruction would exercise nothing that depends on the
    // registry.
    valueOutlivingRegistry = Value(2.0, QStringLiteral("km")).convertTo(Meter);
    QCOMPARE(valueOutlivingRegistry.toString(), QStringLiteral("2000 meters"));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc include must follow,
// because a class with Q_OBJECT defined in a source file needs its generated code compiled in the
// same unit.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
