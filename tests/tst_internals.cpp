// SPDX-License-Identifier: LGPL-2.1-or-later
// Internal pieces: placeholder filling and the table builder.
#include <QTest>

#include "categorybuilder_p.h"
#include "placeholderfiller_p.h"
#include "translatabletext_p.h"

#include "testutil.h"

using namespace Velmora;

// Checks placeholder filling, the text objects built on it and the table builder, all in one
// process and without catalogues being bound here. Each _data slot declares its columns and then
// streams rows in that same order, and the slot of the matching name fetches them by column name
// and compares one result. The locale tests change the default QLocale, which the whole process
// shares, so they put it back before comparing: a failed QCOMPARE returns from the slot at once.
class TestInternals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholders_data();
    void placeholders();
    void localizedPlaceholders_data();
    void localizedPlaceholders();
    void localizedAsArg_data();
    void localizedAsArg();
    void untranslatedText();
    void builder();
};

void TestInternals::placeholders_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in order") << "%1 %2" << QStringList{"a", "b"} << "a b";
    QTest::newRow("reordered") << "%2 %1" << QStringList{"a", "b"} << "b a";
    QTest::newRow("repeated") << "%1-%1" << QStringList{"a"} << "a-a";
    // Placeholders are ranked by number and take the arguments in that order, so %3 gets "a" and
    // %7 gets "b" though neither number matches a list position.
    QTest::newRow("gaps take the next argument") << "%3 %7" << QStringList{"a", "b"} << "a b";
    // Text put in for %1 must not be searched again. If it were, the inserted "%2" would turn into
    // "b" and the result would read "b b".
    QTest::newRow("argument text is not rescanned") << "%1 %2" << QStringList{"%2", "b"} << "%2 b";
    // Both digits belong to the number. %2 ranks below %10 and takes "a", which leaves "b" for %10
    // at the front.
    QTest::newRow("two digits") << "%10|%2" << QStringList{"a", "b"} << "b|a";
    QTest::newRow("more placeholders than arguments") << "%1 %2" << QStringList{"a"} << "a %2";
    QTest::newRow("percent alone") << "100% %1" << QStringList{"x"} << "100% x";
    QTest::newRow("trailing percent") << "%1%" << QStringList{"x"} << "x%";
    // Numbers start at 1, so "%0" uses up no argument and "x" still goes to %1.
    QTest::newRow("%0 is text") << "%0 %1" << QStringList{"x"} << "%0 x";
}

void TestInternals::placeholders()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(fillPlaceholders(pattern, arguments), expected);
}

void TestInternals::localizedPlaceholders_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("German real") << "de_DE" << "%L1 Kilometer" << "2,5 Kilometer";
    // The L changes only the placeholder that carries it: the second argument is written the
    // German way as 1.234,5, while %1 keeps its C text 2.5.
    QTest::newRow("German grouping") << "de_DE" << "%L2 / %1" << "1.234,5 / 2.5";
    QTest::newRow("French") << "fr_FR" << "%L1 m" << "2,5 m";
    QTest::newRow("C locale") << "C" << "%L1" << "2.5";
    QTest::newRow("English grouping") << "en_US" << "%1 %L2" << "2.5 1,234.5";
    // %1 and %L1 share one number and so one argument. Ranking them separately would give the
    // second argument, 1234.5, to one of them.
    QTest::newRow("plain beside localized") << "de_DE" << "%1|%L1" << "2.5|2,5";
    QTest::newRow("%L without digit is text") << "de_DE" << "%L %Lx %1" << "%L %Lx 2.5";
    // The third argument has no number behind it, so %L3 falls back to the text "km".
    QTest::newRow("text argument unchanged") << "de_DE" << "%1 %2 %L3" << "2.5 1234.5 km";
}

void TestInternals::localizedPlaceholders()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // restored.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    // The two lists run in parallel: the entry at one index holds the C text, the other the number
    // from which a localized form is made. A default NumberArgument marks an argument that is only
    // text.
    const QList<QString> arguments{QStringLiteral("2.5"), QStringLiteral("1234.5"), QStringLiteral("km")};
    const QList<NumberArgument> numbers{NumberArgument::real(2.5, 0, 'g', -1, QLatin1Char(' ')),
                                        NumberArgument::real(1234.5, 0, 'g', -1, QLatin1Char(' ')),
                                        NumberArgument()};
    const QString filled = fillPlaceholders(pattern, arguments, numbers);
    QLocale::setDefault(previous);
    QCOMPARE(filled, expected);
}

// "%L1" means what QString::arg() makes of it, for every way a number is
// formatted; the C form of the same argument is untouched.
void TestInternals::localizedAsArg_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fill");

    // Seven locales with five formats each give 35 rows. The locale is part of the row name, which
    // keeps the names distinct.
    const char *locales[] = {"de_DE", "fr_FR", "es_ES", "pl_PL", "en_GB", "ar_EG", "C"};
    for (const char *locale : locales) {
        QTest::addRow("%s 1234567.891 g", locale) << locale << 1234567.891 << 0 << 'g' << -1 << QChar(u' ');
        QTest::addRow("%s -0.000125 e", locale) << locale << -0.000125 << 0 << 'e' << 3 << QChar(u' ');
        // With two decimals the value is 98765.43, eight characters in the C locale, so a width of
        // 14 calls for six zeros in front. Grouping separators use up part of that width in other
        // locales.
        QTest::addRow("%s 98765.4321 f width", locale) << locale << 98765.4321 << 14 << 'f' << 2 << QChar(u'0');
        QTest::addRow("%s 1e21 g", locale) << locale << 1e21 << 0 << 'g' << 17 << QChar(u' ');
        // A negative width aligns to the left, so the fill follows the number: in the C locale
        // -42.5 has five characters and becomes "-42.5****".
        QTest::addRow("%s negative width", locale) << locale << -42.5 << -9 << 'g' << -1 << QChar(u'*');
    }
}

void TestInternals::localizedAsArg()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fill);
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const QString plain = TranslatableText::formatArgument(value, fieldWidth, format, precision, fill);
    const int whole = static_cast<int>(value);
    const QString wholePlain = TranslatableText::formatArgument(whole, fieldWidth, 10, fill);
    const QString filled = fillPlaceholders(
        QStringLiteral("<%L1> <%1> <%L2>"), {plain, wholePlain},
        {NumberArgument::real(value, fieldWidth, format, precision, fill),
         NumberArgument::integer(whole, fieldWidth, 10, fill)});
    // QString::arg() replaces the lowest number left, at every place it occurs. Numbering the
    // middle placeholder %2 keeps the first call from filling it too, so it receives the text from
    // formatArgument() and not a second formatting by arg().
    const QString expected = QStringLiteral("<%L1> <%2> <%L3>")
                                 .arg(value, fieldWidth, format, precision, fill)
                                 .arg(plain)
                                 .arg(whole, fieldWidth, 10, fill);
    QLocale::setDefault(previous);
    QCOMPARE(filled, expected);
}

void TestInternals::untranslatedText()
{
    // With no translation found, the two source strings serve as the singular and plural forms.
    // The sign does not matter to the choice: -1 takes the singular as 1 does, while 0 takes the
    // plural.
    const TranslatableText plural = makePluralText("velmora6", "amount in units (integer)", "%1 thing", "%1 things");
    QCOMPARE(plural.withArgument(1).toString(), QStringLiteral("1 thing"));
    QCOMPARE(plural.withArgument(2).toString(), QStringLiteral("2 things"));
    QCOMPARE(plural.withArgument(0).toString(), QStringLiteral("0 things"));
    QCOMPARE(plural.withArgument(-1).toString(), QStringLiteral("-1 thing"));
    const TranslatableText format = makeContextText("velmora6", "ctx", "%1 %2");
    // 2.5 with two decimals is "2.50", four characters, so width 5 adds one zero in front. The
    // second call then fills %2, the lowest placeholder left.
    QCOMPARE(format.withArgument(2.5, 5, 'f', 2, QLatin1Char('0')).withArgument(QStringLiteral("km")).toString(),
             QStringLiteral("02.50 km"));
    // withArgument leaves the receiver as it was.
    QCOMPARE(format.toString(), QStringLiteral("%1 %2"));
    QCOMPARE(makeText("velmora6", "Ünïcödé").toString(), QStringLiteral("Ünïcödé"));
    QCOMPARE(TranslatableText().toString(), QString());
}

void TestInternals::builder()
{
    // The symbols' context; the description below gives another one.
    static constexpr char symbolContext[] = "table symbol context";
    // clang-format off
    static const UnitRow rows[] = {
        {Meter,     VS("m"),  1,    DefaultUnit, VD("meters"),     VR("%1 meters"),     VP("%1 meter", "%1 meters"),         VN("meter;;meters;m"),    nullptr},
        {Kilometer, VS("km"), 1000, PlainUnit,   VD("kilometers"), VR("%1 kilometers"), VP("%1 kilometer", "%1 kilometers"), VN("kilometer; km;m"),    nullptr},
        {Mile,      VS(""),   5,    CommonUnit,  VD("miles"),      VR("%1 miles"),      VP("%1 mile", "%1 miles"),           VN(""),                   nullptr},
    };
    // clang-format on
    static const CategoryDescription description{LengthCategory, nullptr, "Name", "ctx", "Description",
                                                 VELMORA_CONTEXT_TEXT("format context", "%1 %2"), "symbol context"};
    const UnitCategory category = buildCategory(description, rows);
    QCOMPARE(category.name(), QStringLiteral("Name"));
    QCOMPARE(category.description(), QStringLiteral("Description"));
    QCOMPARE(category.units().size(), 3);
    // The default unit counts as a common one beside the row marked CommonUnit, so meter and mile
    // are listed and the plain kilometer is not.
    QCOMPARE(category.mostCommonUnits().size(), 2);
    QCOMPARE(category.defaultUnit().id(), Meter);
    // Empty pieces are dropped, blanks kept, and a later unit takes a shared name.
    QCOMPARE(category.allUnits(), (QStringList{" km", "kilometer", "m", "meter", "meters"}));
    QCOMPARE(category.unit(QStringLiteral("m")).id(), Kilometer);
    // The kilometer row lists " km" with its leading blank, and the symbol is not entered as a
    // name of its own, so the bare "km" finds nothing.
    QVERIFY(!category.hasUnit(QStringLiteral("km")));
    // A unit with an empty symbol is not valid, and conversion from it fails.
    const Unit mile = category.unit(Mile);
    QVERIFY(!mile.isNull());
    QVERIFY(!mile.isValid());
    // The factor 1000 in the row is the size of the unit in default units: 2 km are 2000 m, and in
    // the other direction 2 m are 0.002 km.
    COMPARE_EXACT(category.unit(Kilometer).toDefault(2.0), 2000.0);
    COMPARE_EXACT(category.unit(Kilometer).fromDefault(2.0), 0.002);
}

QTEST_GUILESS_MAIN(TestInternals)
#include "tst_internals.moc"
