// SPDX-License-Identifier: LGPL-2.1-or-later
// Every function that looks text up takes any Qt string: UTF-16 literals and
// views, UTF-8 and Latin-1 text, QString. Built twice, once with
// QT_NO_CAST_FROM_ASCII as many Qt projects set it, so that plain literals
// must reach the library without an implicit QString.
#include <QByteArray>
#include <QLatin1StringView>
#include <QLocale>
#include <QStringView>
#include <QTest>
#include <QUtf8StringView>
#include <QVariant>

#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "testutil.h"

using namespace Velmora;

namespace
{

// The same text in each encoding a caller may hold it in.
struct Forms {
    // hasLatin1 reads latin1, which works because members are initialised in the order they are
    // declared; keep latin1 above it. Text with characters outside Latin-1, such as "€", does not
    // survive the round trip, so the flag is false for it.
    explicit Forms(const QString &text)
        : utf16(text)
        , utf8(text.toUtf8())
        , latin1(text.toLatin1())
        , hasLatin1(QString::fromLatin1(latin1) == text)
    {
    }
    // These members own the characters that views() points into. A Forms object must outlive the
    // views taken from it, which is why the tests keep it in a named variable around the loop.
    QString utf16;
    QByteArray utf8;
    QByteArray latin1;
    bool hasLatin1;

    // Gives three views, or four when the text fits Latin-1. The QByteArray appears twice: once
    // marked as UTF-8 by the caller, once handed over as it is, which QAnyStringView reads as
    // UTF-8 too. A lossy Latin-1 copy would be a different text, so it is left out.
    QList<QAnyStringView> views() const
    {
        QList<QAnyStringView> all{QStringView(utf16), QUtf8StringView(utf8), QAnyStringView(utf8)};
        if (hasLatin1)
            all.append(QLatin1StringView(latin1));
        return all;
    }
    // What the view holds, for failure messages.
    static QString describe(QAnyStringView view)
    {
        // visit() calls the lambda with the concrete view type, so the message can say which
        // encoding failed. The branches are chosen at compile time by that type, and UTF-8 is what
        // remains after the other two.
        return view.visit([](auto v) {
            using V = decltype(v);
            if constexpr (std::is_same_v<V, QStringView>)
                return QStringLiteral("UTF-16 \"%1\"").arg(v);
            else if constexpr (std::is_same_v<V, QLatin1StringView>)
                return QStringLiteral("Latin-1 \"%1\"").arg(v);
            else
                return QStringLiteral("UTF-8 \"%1\"").arg(v.toString());
        });
    }
};

bool sameMatches(const QList<UnitMatch> &a, const QList<UnitMatch> &b)
{
    return a == b;
}

bool sameParse(const ParseResult &a, const ParseResult &b)
{
    // The converted numbers go through sameDouble() and not ==, while the other parts use their
    // own comparison.
    return a.error() == b.error() && a.failedText() == b.failedText() && a.value() == b.value()
        && a.targetUnit() == b.targetUnit() && a.suggestions() == b.suggestions()
        && sameDouble(a.convertedValue().number(), b.convertedValue().number());
}

} // namespace

class TestStringViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void literals();
    void unitLookups_data();
    void unitLookups();
    void categoryByName_data();
    void categoryByName();
    void readingText_data();
    void readingText();
};

void TestStringViews::literals()
{
    // Each of these would be ambiguous, or refused under QT_NO_CAST_FROM_ASCII,
    // if an overload set did not take them as they are.
    const Converter converter;
    // Looked up by identifier, so the expected unit does not depend on the name lookup under test.
    const Unit kilometer = converter.unit(Kilometer);
    QCOMPARE(Value(100, u"km").unit(), kilometer);
    QCOMPARE(Value(100, "km").unit(), kilometer);
    QCOMPARE(Value(100, QLatin1StringView("km")).unit(), kilometer);
    QCOMPARE(Value(100, QStringLiteral("km")).unit(), kilometer);
    // The same names again with the number in a QVariant, which is a separate constructor argument
    // type.
    QCOMPARE(Value(QVariant(100), u"km").unit(), kilometer);
    QCOMPARE(Value(QVariant(100), "km").unit(), kilometer);
    QCOMPARE(Value(1, u"°C").unit().id(), Celsius);
    QCOMPARE(Value(1, "°C").unit().id(), Celsius);
    QCOMPARE(Value(1, "\xb5m").unit().id(), InvalidUnit); // not UTF-8: no name
    // The same two bytes as in the line above, now declared as Latin-1, where 0xb5 is the micro
    // sign. In UTF-8 that byte can't start a character.
    QCOMPARE(Value(1, QLatin1StringView("\xb5m")).unit().id(), Micrometer);

    // The result of the UTF-16 call is the reference for the spellings below, which must give the
    // same number exactly, whether asked of the value, the converter or the category.
    const Value miles = Value(100, u"km").convertTo(u"mi");
    QCOMPARE(miles.unit().id(), Mile);
    COMPARE_EXACT(Value(100, "km").convertTo("mi").number(), miles.number());
    COMPARE_EXACT(converter.convert(Value(100, Kilometer), u"mi").number(), miles.number());
    COMPARE_EXACT(converter.convert(Value(100, Kilometer), "mi").number(), miles.number());
    COMPARE_EXACT(converter.category(LengthCategory).convert(Value(100, Kilometer), u"mi").number(), miles.number());
    QCOMPARE(converter.unit(u"mi"), miles.unit());
    QCOMPARE(converter.unit("mi"), miles.unit());
    QCOMPARE(converter.unit(QStringView(u"mi")), miles.unit());
    // "ms" is found as a unit of speed here, not as a time.
    QCOMPARE(converter.categoryForUnit(u"ms").id(), SpeedCategory);
    QCOMPARE(converter.category(u"Length").id(), LengthCategory);
    QCOMPARE(converter.category("Length").id(), LengthCategory);
    QVERIFY(converter.category(LengthCategory).hasUnit(u"km"));
    QVERIFY(converter.category(LengthCategory).hasUnit("km"));
    QCOMPARE(converter.category(LengthCategory).unit(u"km"), kilometer);

    const ParseResult parsed = converter.parse(u"100 km in mi");
    QVERIFY(parsed.isValid());
    COMPARE_EXACT(parsed.convertedValue().number(), miles.number());
    QVERIFY(converter.parse("100 km in mi", QLocale::c()).isValid());
    // value(0) gives a default match when the list is empty, so a failed search shows up as a
    // failed comparison and not as an access out of range.
    QCOMPARE(converter.matchUnits(u"kilomter").value(0).unit(), kilometer);
    QCOMPARE(converter.matchUnits("kilomter", LengthCategory, 1).value(0).unit(), kilometer);
    // Needed for the next line to mean something, as two empty lists would compare equal.
    QVERIFY(!converter.completeUnits(u"kilom").isEmpty());
    QCOMPARE(converter.completeUnits("kilom"), converter.completeUnits(u"kilom"));
}

// InvalidUnit marks names that must not be found. unitLookups() turns it into a null Unit and
// expects the same from each lookup by name.
void TestStringViews::unitLookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<UnitId>("unit");

    QTest::newRow("symbol") << QStringLiteral("km") << Kilometer;
    QTest::newRow("description") << QStringLiteral("kilometers") << Kilometer;
    QTest::newRow("slash") << QStringLiteral("km/h") << KilometerPerHour;
    QTest::newRow("Latin-1 sign") << QStringLiteral("°C") << Celsius;
    QTest::newRow("micro sign") << QStringLiteral("µm") << Micrometer;
    QTest::newRow("beyond Latin-1") << QStringLiteral("Å") << Angstrom;
    QTest::newRow("shared name") << QStringLiteral("N") << Newton;
    // The unit exists as "km", so this row fails if exact lookup starts to ignore case.
    QTest::newRow("letter case counts") << QStringLiteral("KM") << InvalidUnit;
    QTest::newRow("no such unit") << QStringLiteral("no such unit") << InvalidUnit;
    QTest::newRow("empty") << QString() << InvalidUnit;
}

void TestStringViews::unitLookups()
{
    QFETCH(QString, name);
    QFETCH(UnitId, unit);

    const Converter converter;
    const Unit expected = converter.unit(unit);
    // A value of the expected category to convert, or any valid one.
    const Unit source = expected.isNull() ? converter.unit(Meter)
                                          : converter.unit(expected.category().defaultUnit().id());
    // The amount is in the default unit of the expected unit's category, so conversion by name
    // stays within one category. For a name that is not found it is 3 metres.
    const Value three(3, source);
    const UnitCategory category = source.category();

    const Forms forms(name);
    // The same checks run for each encoding, and the QByteArray form names the failing one.
    for (const QAnyStringView view : forms.views()) {
        const QByteArray form = Forms::describe(view).toUtf8();
        QVERIFY2(converter.unit(view) == expected, form);
        // For an unknown name both sides come from null objects, so a null category and a null
        // unit must report the same category id.
        QVERIFY2(converter.categoryForUnit(view).id() == expected.categoryId(), form);
        QVERIFY2(Value(2.5, view).unit() == expected, form);
        QVERIFY2(Value(2.5, view).isValid() == expected.isValid(), form);
        // An unknown unit makes the value invalid but not null, as it still holds the number 2.5.
        QVERIFY2(!Value(2.5, view).isNull(), form);
        // The variant holds text, not a number, so this also covers reading "2.5" into a double.
        QVERIFY2(Value(QVariant(QStringLiteral("2.5")), view) == Value(2.5, expected), form);
        QVERIFY2(category.hasUnit(view) == expected.isValid(), form);
        QVERIFY2(category.unit(view) == expected, form);

        // Converting by name gives what converting by identifier gives; an
        // empty name converts into the default unit.
        const Value byId = name.isEmpty() ? three.convertTo(category.defaultUnit()) : three.convertTo(unit);
        // Three ways to convert by name, through the value, the converter and the category, must
        // agree with the conversion by identifier.
        for (const Value &byName :
             {three.convertTo(view), converter.convert(three, view), category.convert(three, view)}) {
            // Two null results count as a match of their own, whatever == says about them. The
            // numbers are still compared afterwards.
            QVERIFY2(byName == byId || (byName.isNull() && byId.isNull()), form);
            // The message prints 17 significant digits, enough to tell any two different doubles
            // apart.
            QVERIFY2(sameDouble(byName.number(), byId.number()),
                     qPrintable(Forms::describe(view)
                                + QStringLiteral(": %1 by name, %2 by identifier")
                                      .arg(byName.number(), 0, 'g', 17)
                                      .arg(byId.number(), 0, 'g', 17)));
        }
    }
}

// Names must match in full and in letter case: "length" and "Lengths" both find nothing, although
// "Length" exists.
void TestStringViews::categoryByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<CategoryId>("category");

    QTest::newRow("one word") << QStringLiteral("Length") << LengthCategory;
    QTest::newRow("two words") << QStringLiteral("Fuel Efficiency") << FuelEfficiencyCategory;
    QTest::newRow("lower case") << QStringLiteral("length") << InvalidCategory;
    QTest::newRow("longer") << QStringLiteral("Lengths") << InvalidCategory;
    QTest::newRow("empty") << QString() << InvalidCategory;
}

void TestStringViews::categoryByName()
{
    QFETCH(QString, name);
    QFETCH(CategoryId, category);

    const Converter converter;
    const Forms forms(name);
    // A name that is not found gives a category whose id is InvalidCategory, so found and missing
    // names share this one check.
    for (const QAnyStringView view : forms.views())
        QVERIFY2(converter.category(view).id() == category, Forms::describe(view).toUtf8());
}

// The table holds no expected results, since readingText() compares the encodings with one
// another. It mixes text that parses with misspelt, unknown and empty text, so failures and
// suggestions must agree too.
void TestStringViews::readingText_data()
{
    QTest::addColumn<QString>("text");

    // The comma is the decimal separator of the German locale that readingText() parses with.
    QTest::newRow("quantity") << QStringLiteral("1,5 km");
    QTest::newRow("query") << QStringLiteral("100 km in mi");
    QTest::newRow("signs") << QStringLiteral("37 °C to °F");
    QTest::newRow("mixed") << QStringLiteral("5 ft 3 in");
    QTest::newRow("misspelt") << QStringLiteral("kilomter");
    QTest::newRow("prefix") << QStringLiteral("kilo");
    QTest::newRow("unknown") << QStringLiteral("3 flurbs");
    QTest::newRow("empty") << QString();
}

void TestStringViews::readingText()
{
    QFETCH(QString, text);

    const Converter converter;
    const QLocale german(QLocale::German, QLocale::Germany);
    // The UTF-16 view sets the reference for parsing, matching and completing. The loop then
    // repeats the three calls with the same locale, category and limit, which must stay in step
    // with these.
    const ParseResult reference = converter.parse(QStringView(text), german);
    const QList<UnitMatch> matches = converter.matchUnits(QStringView(text));
    const QList<UnitMatch> completions = converter.completeUnits(QStringView(text), LengthCategory, 5);
    const Forms forms(text);
    for (const QAnyStringView view : forms.views()) {
        const QByteArray form = Forms::describe(view).toUtf8();
        QVERIFY2(sameParse(converter.parse(view, german), reference), form);
        QVERIFY2(sameMatches(converter.matchUnits(view), matches), form);
        QVERIFY2(sameMatches(converter.completeUnits(view, LengthCategory, 5), completions), form);
    }
    // The view and the QString read alike, and the view reads what a person
    // typed, not nothing.
    QVERIFY(sameParse(converter.parse(text, german), reference));
    // Comparing encodings alone would pass if each of them read nothing, so two rows are also tied
    // to a known unit.
    if (text == QStringLiteral("100 km in mi"))
        QCOMPARE(reference.targetUnit().id(), Mile);
    if (text == QStringLiteral("kilomter"))
        QCOMPARE(matches.value(0).unit().id(), Kilometer);
}

QTEST_GUILESS_MAIN(TestStringViews)
#include "tst_stringviews.moc"
