// SPDX-License-Identifier: LGPL-2.1-or-later
// Numbers in the locales of the shipped catalogues: grouped as CLDR says,
// ungrouped where the numbers are C's, and otherwise what QString::arg()
// writes for "%L1".
#include <QTest>

#include "numberformatter_p.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Velmora;

namespace
{

// The shipped locales, and the number of leading digits each wants before
// it groups (CLDR's minimum grouping digits); 0 for no grouping at all.
struct ShippedLocale {
    const char *name;
    int minimumGrouping;
};
constexpr ShippedLocale shippedLocales[] = {
    {"C", 0}, {"en", 1}, {"en_GB", 1}, {"de", 1}, {"fr", 1}, {"es", 2}, {"pl", 2},
};

// The digits of @p digits grouped by threes from the right when there are at
// least 3 + minimumGrouping of them.
QString cldrGrouped(const QString &digits, const QString &separator, int minimumGrouping)
{
    if (minimumGrouping == 0 || digits.size() < 3 + minimumGrouping)
        return digits;
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

} // namespace

class TestNumberFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupingRule_data();
    void groupingRule();
    void knownRenderings_data();
    void knownRenderings();
    void mendOnlyWhereQtIsWrong_data();
    void mendOnlyWhereQtIsWrong();
    void sameAsArg_data();
    void sameAsArg();
    void cNumbers();
    void cNumberSameAsQt_data();
    void cNumberSameAsQt();
    void cNumberSameAsQtOverManyValues();
    void generalFormSameAsPrintf();
    void defaultLocaleFollowsChanges();
};

void TestNumberFormatter::groupingRule_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("minimumGrouping");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("fraction");

    const char *numbers[] = {"0",       "7",        "999",       "1000",          "5000",    "9999",
                             "10000",   "22000",    "100000",    "999999",        "1000000", "2200000",
                             "1234567", "12345678", "100000000", "36000000000000"};
    for (const ShippedLocale &locale : shippedLocales) {
        for (const char *digits : numbers) {
            QTest::addRow("%s %s", locale.name, digits) << locale.name << locale.minimumGrouping << digits << "";
            QTest::addRow("%s %s.5", locale.name, digits) << locale.name << locale.minimumGrouping << digits << "5";
        }
    }
}

// Every number against the rule, whole and with a fraction, in the whole
// and in the real form.
void TestNumberFormatter::groupingRule()
{
    QFETCH(QString, locale);
    QFETCH(int, minimumGrouping);
    QFETCH(QString, digits);
    QFETCH(QString, fraction);
    const NumberFormatter formatter{QLocale(locale)};
    const QLocale &l = formatter.locale();
    QString expected = cldrGrouped(digits, l.groupSeparator(), minimumGrouping);
    if (!fraction.isEmpty())
        expected += l.decimalPoint() + fraction;
    const double value = (digits + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction)).toDouble();
    QCOMPARE(formatter.toString(value, 0, 'f', int(fraction.size())), expected);
    if (fraction.isEmpty()) {
        QCOMPARE(formatter.toString(false, digits.toULongLong()), expected);
        QCOMPARE(formatter.toString(true, digits.toULongLong()),
                 digits == QLatin1String("0") ? expected : l.negativeSign() + expected);
    }
}

void TestNumberFormatter::knownRenderings_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");

    QTest::newRow("es million") << "es" << 2200000.0 << 0 << "2.200.000";
    QTest::newRow("es real") << "es" << 1234567.5 << 1 << "1.234.567,5";
    QTest::newRow("es four digits") << "es" << 5000.0 << 0 << "5000";
    QTest::newRow("es five digits") << "es" << 22000.0 << 0 << "22.000";
    QTest::newRow("es negative") << "es" << -3600000.0 << 0 << "-3.600.000";
    QTest::newRow("pl million") << "pl" << 2200000.0 << 0 << u"2\u00a0200\u00a0000"_qs;
    QTest::newRow("pl real") << "pl" << 1234567.5 << 1 << u"1\u00a0234\u00a0567,5"_qs;
    QTest::newRow("pl four digits") << "pl" << 5000.0 << 0 << "5000";
    QTest::newRow("de million") << "de" << 2200000.0 << 0 << "2.200.000";
    QTest::newRow("de four digits") << "de" << 5000.0 << 0 << "5.000";
    QTest::newRow("fr million") << "fr" << 2200000.0 << 0 << u"2\u202f200\u202f000"_qs;
    QTest::newRow("en_GB real") << "en_GB" << 1234567.5 << 1 << "1,234,567.5";
    QTest::newRow("C") << "C" << 1234567.5 << 1 << "1234567.5";
}

void TestNumberFormatter::knownRenderings()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormatter(QLocale(locale)).toString(value, 0, 'f', precision), expected);
}

void TestNumberFormatter::mendOnlyWhereQtIsWrong_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("correct");
    QTest::newRow("es") << "es"
                        << "2.200.000";
    QTest::newRow("pl") << "pl" << u"2\u00a0200\u00a0000"_qs;
    QTest::newRow("de") << "de"
                        << "2.200.000";
    QTest::newRow("fr") << "fr" << u"2\u202f200\u202f000"_qs;
    QTest::newRow("en_GB") << "en_GB"
                           << "2,200,000";
}

// The formatter regroups exactly where this Qt's own rendering is wrong.
void TestNumberFormatter::mendOnlyWhereQtIsWrong()
{
    QFETCH(QString, locale);
    QFETCH(QString, correct);
    const bool qtIsWrong = QLocale(locale).toString(2200000.0, 'f', 0) != correct;
    QCOMPARE(NumberFormatter(QLocale(locale)).mendsGrouping(), qtIsWrong);
}

void TestNumberFormatter::sameAsArg_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fill");

    // Numbers whose grouping Qt gets right everywhere (below a million), in
    // every form arg() takes, and larger ones where Qt is right.
    for (const char *locale : {"de_DE", "fr_FR", "es_ES", "pl_PL", "en_GB", "ar_EG", "C"}) {
        QTest::addRow("%s 123456.891 g", locale) << locale << 123456.891 << 0 << 'g' << -1 << QChar(u' ');
        QTest::addRow("%s 123456.891 g 17", locale) << locale << 123456.891 << 0 << 'g' << 17 << QChar(u' ');
        QTest::addRow("%s -0.000125 e", locale) << locale << -0.000125 << 0 << 'e' << 3 << QChar(u' ');
        QTest::addRow("%s 98765.4321 f zeros", locale) << locale << 98765.4321 << 14 << 'f' << 2 << QChar(u'0');
        QTest::addRow("%s -98765.4321 f zeros", locale) << locale << -98765.4321 << 14 << 'f' << 2 << QChar(u'0');
        QTest::addRow("%s -98765.4321 f zeros left", locale) << locale << -98765.4321 << -14 << 'f' << 2 << QChar(u'0');
        QTest::addRow("%s 1e21 g", locale) << locale << 1e21 << 0 << 'g' << 17 << QChar(u' ');
        QTest::addRow("%s negative width", locale) << locale << -42.5 << -9 << 'g' << -1 << QChar(u'*');
        QTest::addRow("%s width", locale) << locale << 4242.5 << 12 << 'f' << 1 << QChar(u'_');
        QTest::addRow("%s infinity zeros", locale) << locale << -qInf() << 8 << 'f' << 2 << QChar(u'0');
        QTest::addRow("%s nan", locale) << locale << qQNaN() << 6 << 'g' << -1 << QChar(u' ');
    }
    for (const char *locale : {"de_DE", "fr_FR", "en_GB"})
        QTest::addRow("%s 1234567.891 g", locale) << locale << 1234567.891 << 0 << 'f' << 3 << QChar(u' ');
}

void TestNumberFormatter::sameAsArg()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fill);
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const QString expected = QStringLiteral("%L1").arg(value, fieldWidth, format, precision, fill);
    QLocale::setDefault(previous);
    QCOMPARE(NumberFormatter(QLocale(locale)).toString(value, fieldWidth, format, precision, fill), expected);
}

void TestNumberFormatter::cNumbers()
{
    QVERIFY(NumberFormatter::hasCNumbers(QLocale::c()));
    QVERIFY(NumberFormatter::hasCNumbers(QLocale(QLocale::C)));
    QVERIFY(!NumberFormatter::hasCNumbers(QLocale(QLocale::German)));
    QVERIFY(!NumberFormatter::hasCNumbers(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The tests run under LANG=C.UTF-8.
    QVERIFY(NumberFormatter::hasCNumbers(QLocale::system()));
    // The system locale groups C numbers; the formatter does not.
    const NumberFormatter system{QLocale::system()};
    QCOMPARE(system.toString(2000.5, 0, 'f', 1), QStringLiteral("2000.5"));
    QCOMPARE(system.toString(false, 36000000000000ull), QStringLiteral("36000000000000"));
    QCOMPARE(system.toString(true, std::numeric_limits<quint64>::max()), QStringLiteral("-18446744073709551615"));
}

void TestNumberFormatter::cNumberSameAsQt_data()
{
    QTest::addColumn<double>("value");
    const double values[] = {0.0,         -0.0,       1.0,         62.13711922,
                             1234567.891, 1e21,       1e-7,        123456789012345678.0,
                             0.1,         2.5,        5e-324,      1.7976931348623157e308,
                             -42.5,       99999.95,   0.000123456, 0.5,
                             1e15,        -0.0001,    -0.4,        0.125,
                             0.375,       1.5,        2.675,       1e-320,
                             1.005,       0.285,      9.5,         99.5,
                             1234.5,      12345678.5, qInf(),      -qInf(),
                             qQNaN()};
    for (const double value : values)
        QTest::addRow("%s", QByteArray::number(value, 'g', 17).constData()) << value;
    // Ties at every position: eighths, halves of whole numbers, fives.
    for (int i = 1; i <= 160; ++i)
        QTest::addRow("%d/8", i) << i / 8.0;
    for (const double value : {25.0,
                               125.0,
                               250.0,
                               35.0,
                               45.0,
                               1005.0,
                               5e20,
                               2.5e15,
                               15.0,
                               0.0625,
                               0.03125,
                               1e-5,
                               9.9999995,
                               999999.5,
                               0.00099999,
                               0.0001,
                               123456.5,
                               2.2250738585072014e-308,
                               0.30000000000000004,
                               1e16,
                               9.5e-5,
                               99999.95})
        QTest::addRow("tie %s", QByteArray::number(value, 'g', 17).constData()) << value;
}

// In every form and at every precision, the C form and, in the locales,
// the "%L1" form agree with Qt's own conversion.
void TestNumberFormatter::cNumberSameAsQt()
{
    QFETCH(double, value);
    const NumberFormatter formatters[] = {NumberFormatter(QLocale(QStringLiteral("de_DE"))),
                                          NumberFormatter(QLocale(QStringLiteral("fr_FR"))),
                                          NumberFormatter(QLocale(QStringLiteral("en_GB")))};
    for (const char format : {'f', 'e', 'g', 'E', 'G'}) {
        for (const int precision : {-1, 0, 1, 2, 3, 6, 10, 17, 30, 60}) {
            const QString where = QStringLiteral(" %1 %2").arg(QLatin1Char(format)).arg(precision);
            QCOMPARE(NumberFormatter::cNumber(value, format, precision) + where,
                     QString::number(value, format, precision) + where);
            // Below a million every locale's grouping is Qt's.
            if (std::abs(value) >= 1e6 && format != 'e' && format != 'E')
                continue;
            for (const NumberFormatter &formatter : formatters) {
                QCOMPARE(formatter.toString(value, 0, format, precision) + where,
                         formatter.locale().toString(value, format, precision) + where);
            }
        }
    }
}

// Values of every magnitude and short decimals, from a fixed seed: the
// usual forms at every precision that the fast paths take.
void TestNumberFormatter::cNumberSameAsQtOverManyValues()
{
    std::mt19937_64 generator(20261225);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<int> thousandths(-2000000, 2000000);

    for (int i = 0; i < 3000; ++i) {
        const double values[] = {mantissa(generator) * std::pow(10.0, exponent(generator)),
                                 thousandths(generator) / 1000.0};
        for (const double value : values) {
            for (const char format : {'g', 'f', 'e'}) {
                for (const int precision : {-1, 0, 1, 2, 3, 4, 6, 9, 12, 15, 16, 17}) {
                    const QString fast = NumberFormatter::cNumber(value, format, precision);
                    const QString qt = QString::number(value, format, precision);
                    if (fast != qt) {
                        QFAIL(qPrintable(QStringLiteral("%1 %2 %3: %4, Qt %5")
                                             .arg(QString::number(value, 'g', 17), QChar::fromLatin1(format))
                                             .arg(precision)
                                             .arg(fast, qt)));
                    }
                }
            }
        }
    }
}

// The general form at every precision that it writes itself, against
// to_chars (printf's rounding): random bit patterns of every exponent, the
// neighbours of powers of ten, where the rounding carries into a new
// decade, and short decimals.
void TestNumberFormatter::generalFormSameAsPrintf()
{
    std::mt19937_64 generator(1225);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        quint64 bits = generator();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 20000; ++i)
        values.push_back(mantissa(generator) * std::pow(10.0, exponent(generator)));
    for (int power = -30; power <= 40; ++power) {
        const double ten = std::pow(10.0, power);
        double below = ten;
        double above = ten;
        for (int step = 0; step < 4; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, qInf());
            values.insert(values.end(), {below, above, -below});
        }
        for (const double nines : {0.9999995, 0.99999949999, 0.999999999999999, 0.95, 0.9949999})
            values.push_back(nines * ten);
    }
    for (int i = -20000; i <= 20000; i += 7)
        values.push_back(i / 1000.0);
    values.insert(values.end(),
                  {62.137119223733397, 1e-5, 9.99999e-5, 1e-4, 999999.0, 1e6, 1e16, 1e17, 1e21, 1.7976931348623157e308,
                   2.2250738585072014e-308, 4.9406564584124654e-324});

    qsizetype written = 0;
    for (const double value : values) {
        for (int precision = -1; precision <= 17; ++precision) {
            std::array<char, NumberFormatter::cNumberCapacity> fast;
            const char *end = NumberFormatter::writeCNumber(fast.data(), value, 'g', precision);
            // Null where Qt's own conversion takes over (ties, which Qt
            // rounds otherwise).
            if (!end)
                continue;
            ++written;
            std::array<char, 64> expected;
            const std::to_chars_result result = std::to_chars(expected.data(), expected.data() + expected.size(), value,
                                                              std::chars_format::general,
                                                              precision < 0 ? 6 : precision);
            QVERIFY(result.ec == std::errc());
            const QByteArray got(fast.data(), end - fast.data());
            const QByteArray want(expected.data(), result.ptr - expected.data());
            if (got != want) {
                QFAIL(qPrintable(QStringLiteral("%1 at %2: %3, printf %4")
                                     .arg(QString::number(value, 'g', 17))
                                     .arg(precision)
                                     .arg(QString::fromLatin1(got), QString::fromLatin1(want))));
            }
        }
    }
    QVERIFY(written > qsizetype(values.size()) * 15);
}

void TestNumberFormatter::defaultLocaleFollowsChanges()
{
    const QLocale previous;
    std::optional<NumberFormatter> unused;
    QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
    const QString spanish = NumberFormatter::forDefaultLocale(unused).toString(2200000.0, 0, 'f', 0);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QString german = NumberFormatter::forDefaultLocale(unused).toString(1234.5, 0, 'f', 1);
    QLocale::setDefault(previous);
    const QString restored = NumberFormatter::forDefaultLocale(unused).toString(1234.5, 0, 'f', 1);
    QVERIFY(!unused);
    // Explicit locales, more than the few kept, each in its own form.
    const char *names[] = {"es_ES", "de_DE", "fr_FR", "pl_PL", "en_GB", "es_ES"};
    const char *expected[] = {"2.200.000",           "2.200.000", "2\u202f200\u202f000",
                              "2\u00a0200\u00a0000", "2,200,000", "2.200.000"};
    for (int i = 0; i < 6; ++i) {
        const QString rendered =
            NumberFormatter::forLocale(QLocale(QString::fromLatin1(names[i])), unused).toString(2200000.0, 0, 'f', 0);
        QCOMPARE(rendered, QString::fromUtf8(expected[i]));
    }
    QCOMPARE(spanish, QStringLiteral("2.200.000"));
    QCOMPARE(german, QStringLiteral("1.234,5"));
    QCOMPARE(restored, QStringLiteral("1234.5"));
}

QTEST_GUILESS_MAIN(TestNumberFormatter)
#include "tst_numberformatter.moc"
