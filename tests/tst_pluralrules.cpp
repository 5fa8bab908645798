// SPDX-License-Identifier: LGPL-2.1-or-later
// The plural rules that pick the form of a fractional amount: operands as
// written, the rules of the shipped languages, and agreement with the
// catalogues' own plural formulas wherever both speak of whole numbers.
#include <QTest>

#include "pluralrules_p.h"

using namespace Velmora;

// Checks plural selection in stages: number text becomes operands, operands and a language give a
// category, and a catalogue header gives a kind of rule. The expected results for fractions are
// written out in tables, while those for whole numbers come from gettext-style formulas repeated
// in the test. The slots share no state, so each can run alone. PluralCategory is declared a
// metatype because a data column carries it.
Q_DECLARE_METATYPE(Velmora::PluralCategory)

class TestPluralRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operands_data();
    void operands();
    void decimals_data();
    void decimals();
    void integersAgreeWithCatalogues_data();
    void integersAgreeWithCatalogues();
    void header_data();
    void header();
};

// The numeric columns follow the digits as written, not just the value: "1.50" expects v = 2 and f
// = 50 with its last zero, and w = 1 and t = 5 without it. Rows with valid = false fill the
// remaining columns with zeros that are not compared.
void TestPluralRules::operands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("large");
    QTest::addColumn<quint64>("i");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("w");
    QTest::addColumn<quint64>("f");
    QTest::addColumn<quint64>("t");

    QTest::newRow("whole") << "12" << true << false << quint64(12) << 0 << 0 << quint64(0) << quint64(0);
    QTest::newRow("trailing zero") << "1.50" << true << false << quint64(1) << 2 << 1 << quint64(50) << quint64(5);
    QTest::newRow("negative") << "-0.000125" << true << false << quint64(0) << 6 << 6 << quint64(125) << quint64(125);
    QTest::newRow("zero fraction") << "1.0" << true << false << quint64(1) << 1 << 0 << quint64(0) << quint64(0);
    QTest::newRow("exponent up") << "1.5e+06" << true << false << quint64(1500000) << 0 << 0 << quint64(0)
                                 << quint64(0);
    // 1.2345e+02 is 123.45: the exponent moves the point before the fraction is taken, so two of
    // the four written decimals are left.
    QTest::newRow("exponent into the fraction")
        << "1.2345e+02" << true << false << quint64(123) << 2 << 2 << quint64(45) << quint64(45);
    // 2.5e-03 is 0.0025: the zeros after the point count as places, giving 4, but vanish from the
    // number 25.
    QTest::newRow("exponent down") << "2.5e-03" << true << false << quint64(0) << 4 << 4 << quint64(25) << quint64(25);
    // 3000000000 lies above 2147483647, the largest signed 32-bit value, so the integer part has
    // to be held in a wider type.
    QTest::newRow("32 bits exceeded") << "3e+09" << true << false << quint64(3000000000) << 0 << 0 << quint64(0)
                                      << quint64(0);
    // 1e+21 does not fit in 64 bits. The number is still valid, but it is marked as large and i is
    // expected to be 0.
    QTest::newRow("beyond the modulus") << "1e+21" << true << true << quint64(0) << 0 << 0 << quint64(0) << quint64(0);
    QTest::newRow("infinity") << "inf" << false << false << quint64(0) << 0 << 0 << quint64(0) << quint64(0);
    QTest::newRow("nan") << "nan" << false << false << quint64(0) << 0 << 0 << quint64(0) << quint64(0);
    QTest::newRow("text after the number")
        << "1.5 km" << false << false << quint64(0) << 0 << 0 << quint64(0) << quint64(0);
}

void TestPluralRules::operands()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const PluralOperands o = PluralOperands::fromText(text);
    QCOMPARE(o.valid, valid);
    // For text that is not a number, only the refusal is part of the expectation.
    if (!valid)
        return;
    QFETCH(bool, large);
    QFETCH(quint64, i);
    QFETCH(int, v);
    QFETCH(int, w);
    QFETCH(quint64, f);
    QFETCH(quint64, t);
    QCOMPARE(o.largeInteger, large);
    QCOMPARE(o.i, i);
    QCOMPARE(o.v, v);
    QCOMPARE(o.w, w);
    QCOMPARE(o.f, f);
    QCOMPARE(o.t, t);
}

void TestPluralRules::decimals_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("number");
    QTest::addColumn<PluralCategory>("category");

    // The row's name is made of language and number, so a failure names the case without looking
    // up the table.
    auto row = [](const char *language, const char *number, PluralCategory category) {
        QTest::addRow("%s %s", language, number) << QByteArray(language) << QString::fromLatin1(number) << category;
    };
    // French: the integer part 0 or 1 is singular, fraction or not.
    row("fr", "1.5", PluralCategory::One);
    row("fr", "0.5", PluralCategory::One);
    row("fr", "1.99", PluralCategory::One);
    row("fr", "1.0", PluralCategory::One);
    row("fr", "2.5", PluralCategory::Other);
    row("fr", "1000000.5", PluralCategory::Other);
    // 0.0025 has the integer part 0, so the exponent form has to reach the same French singular as
    // "0.5".
    row("fr", "2.5e-03", PluralCategory::One);
    // Spanish: n = 1, written with zeros or not.
    row("es", "1.0", PluralCategory::One);
    row("es", "1.00", PluralCategory::One);
    row("es", "1.5", PluralCategory::Other);
    row("es", "0.5", PluralCategory::Other);
    // Polish, German and English: a visible fraction is always "other".
    row("pl", "1.5", PluralCategory::Other);
    row("pl", "2.5", PluralCategory::Other);
    row("pl", "1.0", PluralCategory::Other);
    row("pl", "22.5", PluralCategory::Other);
    row("de", "1.0", PluralCategory::Other);
    row("de", "1.5", PluralCategory::Other);
    row("en_GB", "1.5", PluralCategory::Other);
    row("en", "0.5", PluralCategory::Other);
    // A language without a rule here keeps the form of "other".
    row("xx", "1", PluralCategory::Other);
}

void TestPluralRules::decimals()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, number);
    QFETCH(PluralCategory, category);
    QCOMPARE(PluralRule::forLanguage(language).category(PluralOperands::fromText(number)), category);
}

// Whole numbers: the CLDR categories map onto the forms that each shipped
// catalogue's Plural-Forms formula picks.
void TestPluralRules::integersAgreeWithCatalogues_data()
{
    QTest::addColumn<QByteArray>("language");
    for (const char *language : {"de", "en_GB", "es", "fr", "pl"})
        QTest::newRow(language) << QByteArray(language);
}

// Each number takes two routes to a form index, one through the rule's category and one through
// the formula of the catalogue, and both have to end at the same index.
void TestPluralRules::integersAgreeWithCatalogues()
{
    QFETCH(QByteArray, language);
    const PluralRule rule = PluralRule::forLanguage(language);
    // A language without a rule yields "other", as the "xx" row above shows. Checking the kind
    // first reports a missing rule as such and not as a wrong form for some number.
    QVERIFY(rule.kind() != PluralRule::Unknown);
    auto gettextForm = [&](quint64 n) -> int {
        // Polish has three forms. 22 ends in 2 and 22 % 100 is at least 20, so it takes form 1; 12
        // also ends in 2, but lies between 10 and 19 and takes form 2.
        if (language == "pl")
            return n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
        // French puts 0 with 1 in the first form; the default below sends 0 to the second.
        if (language == "fr")
            return n > 1 ? 1 : 0;
        return n != 1 ? 1 : 0;
    };
    // Categories without a form of their own fall together: in Polish all but One and Few become
    // form 2, elsewhere all but One become form 1.
    auto cldrForm = [&](PluralCategory category) -> int {
        if (language == "pl")
            return category == PluralCategory::One ? 0 : category == PluralCategory::Few ? 1 : 2;
        return category == PluralCategory::One ? 0 : 1;
    };
    QList<quint64> numbers;
    // 0 to 1200 meets each pair of last digits at least twelve times, with and without hundreds
    // before it.
    for (quint64 n = 0; n <= 1200; ++n)
        numbers << n;
    // Large values with telling endings: 1000001 ends in 1 but is not the Polish singular,
    // 1000000000012 ends in 12, and the last is the largest quint64.
    numbers << 1000000 << 2000000 << 1000001 << 36000000000000ull << 999999999999ull << 1000000000012ull
            << 18446744073709551615ull;
    for (const quint64 n : std::as_const(numbers)) {
        const int fromRule = cldrForm(rule.category(PluralOperands::fromInteger(n)));
        // The fallback formula differs from CLDR only in how it wraps; both
        // see the same last digits.
        const int fromCatalogue = gettextForm(n);
        QVERIFY2(fromRule == fromCatalogue,
                 qPrintable(QStringLiteral("%1: rule %2, catalogue %3").arg(n).arg(fromRule).arg(fromCatalogue)));
    }
}

// The kinds travel as int, so the nested enum needs no metatype of its own.
void TestPluralRules::header_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<int>("kind");

    // Having no catalogue differs from having a header without a language: the first expects the
    // rule OneIsIntegerOne, the second Unknown.
    QTest::newRow("no catalogue") << QByteArray() << true << int(PluralRule::OneIsIntegerOne);
    QTest::newRow("French") << QByteArray("Project-Id-Version: velmora\nLanguage: fr\nMIME-Version: 1.0\n") << false
                            << int(PluralRule::French);
    QTest::newRow("Polish with territory")
        << QByteArray("Language: pl_PL\nPlural-Forms: nplurals=3;\n") << false << int(PluralRule::Polish);
    // Spaces on both sides of the code have to be dropped, and the field is found although it is
    // not the first.
    QTest::newRow("last line") << QByteArray("Content-Type: text/plain\nLanguage:  es \n") << false
                               << int(PluralRule::Spanish);
    QTest::newRow("British English") << QByteArray("Language: en_GB\n") << false << int(PluralRule::OneIsIntegerOne);
    QTest::newRow("no language field") << QByteArray("Content-Type: text/plain\n") << false << int(PluralRule::Unknown);
    QTest::newRow("field name is not a prefix")
        << QByteArray("Language-Team: French\n") << false << int(PluralRule::Unknown);
}

void TestPluralRules::header()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, isNull);
    QFETCH(int, kind);
    // constData() of a null QByteArray still returns a valid pointer to an empty string, so the
    // null pointer has to be passed by means of the isNull column.
    QCOMPARE(int(PluralRule::forCatalogueHeader(isNull ? nullptr : header.constData()).kind()), kind);
}

QTEST_GUILESS_MAIN(TestPluralRules)
#include "tst_pluralrules.moc"
