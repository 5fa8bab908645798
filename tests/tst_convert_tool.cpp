// SPDX-License-Identifier: LGPL-2.1-or-later
// The velmora-convert tool run as a user runs it: arguments in; standard
// output, standard error and exit status out. The expected amounts and texts
// come from the library itself, rounded by the rules the tool documents.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <libintl.h>

#include <cmath>
#include <optional>

#include "testutil.h"

using namespace Velmora;

namespace
{

const char toolContext[] = "velmora-convert command-line tool";

struct Outcome
{
    QString out;
    QString err;
    int status = -1;
};

// What a translation of one of the tool's messages reads in a language,
// looked up in a catalogue the way the tool looks it up.
QString translated(const QString &localeDir, const QByteArray &language, const char *text,
                   const char *plural = nullptr, unsigned long count = 1)
{
    const QByteArray key = QByteArray(toolContext) + '\004' + text;
    const QByteArray previousDir = bindtextdomain("velmora6", nullptr);
    const QByteArray previousLanguage = qgetenv("LANGUAGE");
    bindtextdomain("velmora6", QFile::encodeName(localeDir).constData());
    bind_textdomain_codeset("velmora6", "UTF-8");
    qputenv("LANGUAGE", language);
    const char *result = plural ? dngettext("velmora6", key.constData(), plural, count)
                                : dgettext("velmora6", key.constData());
    QString translation;
    if (result != key.constData() && result != plural)
        translation = QString::fromUtf8(result);
    qputenv("LANGUAGE", previousLanguage);
    bindtextdomain("velmora6", previousDir.constData());
    return translation;
}

} // namespace

class TestConvertTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statuses_data();
    void statuses();
    void help_data();
    void help();
    void amounts_data();
    void amounts();
    void list_data();
    void list();
    void search_data();
    void search();
    void messages_data();
    void messages();
    void queries_data();
    void queries();
    void standardInput();

private:
    Outcome run(const QStringList &arguments, const QString &program = QStringLiteral(VELMORA_CONVERT_TOOL),
                const QByteArray &language = QByteArray(), const QByteArray &input = QByteArray());
    // A copy of the tool in <dir>/bin beside <dir>/share/locale, with the
    // given catalogue as the language's.
    std::optional<QString> installCopy(const QString &catalogue, const QByteArray &language);

    QTemporaryDir m_data;
    QTemporaryDir m_prefixes;
};

void TestConvertTool::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY(m_prefixes.isValid());
    // No rates in this process or in the tool's: currencies other than the
    // fixed ones have none.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
    QVERIFY(QFileInfo(QStringLiteral(VELMORA_CONVERT_TOOL)).isExecutable());
}

Outcome TestConvertTool::run(const QStringList &arguments, const QString &program, const QByteArray &language,
                             const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(language));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (process.waitForStarted(60000)) {
        process.write(input);
        process.closeWriteChannel();
    }
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(5000);
        outcome.err = QStringLiteral("the tool did not finish: ") + process.errorString();
        return outcome;
    }
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    outcome.status = process.exitCode();
    return outcome;
}

std::optional<QString> TestConvertTool::installCopy(const QString &catalogue, const QByteArray &language)
{
    const QString prefix = m_prefixes.filePath(QString::fromLatin1(language));
    const QString tool = prefix + QStringLiteral("/bin/velmora-convert");
    if (QFileInfo::exists(tool))
        return tool;
    const QString messages = prefix + QStringLiteral("/share/locale/") + QString::fromLatin1(language)
                             + QStringLiteral("/LC_MESSAGES");
    if (!QDir().mkpath(prefix + QStringLiteral("/bin")) || !QDir().mkpath(messages)
        || !QFile::copy(catalogue, messages + QStringLiteral("/velmora6.mo"))
        || !QFile::copy(QStringLiteral(VELMORA_CONVERT_TOOL), tool))
        return std::nullopt;
    return tool;
}

void TestConvertTool::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outFragment");
    QTest::addColumn<QString>("errFragment");

    const Converter converter;
    const QString l = QStringLiteral("Length");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "Usage: velmora-convert" << "";
    QTest::newRow("help, short") << QStringList{QStringLiteral("-h")} << 0 << "Usage: velmora-convert" << "";
    QTest::newRow("help wins over a conversion")
        << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("--help")} << 0
        << "Usage: velmora-convert" << "";
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringLiteral("velmora-convert " VELMORA_TEST_VERSION "\n") << "";
    QTest::newRow("version, short") << QStringList{QStringLiteral("-v")} << 0
                                    << QStringLiteral("velmora-convert " VELMORA_TEST_VERSION "\n") << "";
    QTest::newRow("conversion") << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("mi")}
                                << 0 << "62.1373 miles\n" << "";
    QTest::newRow("negative amount") << QStringList{QStringLiteral("-40"), QStringLiteral("C"), QStringLiteral("F")}
                                     << 0 << "-40 degrees Fahrenheit\n" << "";
    QTest::newRow("negative amount after an option")
        << QStringList{QStringLiteral("--symbols"), QStringLiteral("-40"), QStringLiteral("°C"), QStringLiteral("°F")}
        << 0 << "-40 °F\n" << "";

    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("100"),
                                                   QStringLiteral("km")}
                                    << 2 << "" << "unknown option '--frobnicate'";
    QTest::newRow("unknown option with a value") << QStringList{QStringLiteral("--frob=3")} << 2 << ""
                                                 << "unknown option '--frob'";
    QTest::newRow("value to a flag") << QStringList{QStringLiteral("--symbols=3")} << 2 << ""
                                     << "'--symbols' takes no value";
    QTest::newRow("unknown option after a known one")
        << QStringList{QStringLiteral("--symbols"), QStringLiteral("--frob"), QStringLiteral("1"), QStringLiteral("m")}
        << 2 << "" << "unknown option '--frob'";
    QTest::newRow("unknown short option") << QStringList{QStringLiteral("-x")} << 2 << "" << "unknown option '-x'";
    QTest::newRow("stray argument") << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("mi"),
                                                   QStringLiteral("extra")}
                                    << 2 << "" << "unexpected argument 'extra'";
    QTest::newRow("stray argument after a category")
        << QStringList{QStringLiteral("--list"), l, QStringLiteral("extra")} << 2 << ""
        << "unexpected argument 'extra'";
    QTest::newRow("stray argument to a search")
        << QStringList{QStringLiteral("--search"), QStringLiteral("mile"), QStringLiteral("extra")} << 2 << ""
        << "unexpected argument 'extra'";
    QTest::newRow("stray argument to the rates")
        << QStringList{QStringLiteral("--update-rates"), QStringLiteral("extra")} << 2 << ""
        << "unexpected argument 'extra'";
    QTest::newRow("unknown category") << QStringList{QStringLiteral("--list"), QStringLiteral("extra")} << 2 << ""
                                      << "unknown category 'extra'";
    QTest::newRow("missing value") << QStringList{QStringLiteral("--precision")} << 2 << "" << "'--precision'";
    QTest::newRow("precision not a number")
        << QStringList{QStringLiteral("--precision"), QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("m")}
        << 2 << "" << "'abc' is not a precision";
    QTest::newRow("precision 0") << QStringList{QStringLiteral("--precision"), QStringLiteral("0"),
                                                QStringLiteral("1"), QStringLiteral("m")}
                                 << 2 << "" << "'0' is not a precision";
    QTest::newRow("precision 18") << QStringList{QStringLiteral("--precision"), QStringLiteral("18"),
                                                 QStringLiteral("1"), QStringLiteral("m")}
                                  << 2 << "" << "'18' is not a precision";
    QTest::newRow("negative precision") << QStringList{QStringLiteral("--precision"), QStringLiteral("-3"),
                                                       QStringLiteral("1"), QStringLiteral("m")}
                                        << 2 << "" << "'-3' is not a precision";
    QTest::newRow("no arguments") << QStringList{} << 2 << "" << "missing AMOUNT and UNIT";
    QTest::newRow("amount only") << QStringList{QStringLiteral("100")} << 2 << "" << "missing UNIT after '100'";
    QTest::newRow("two modes") << QStringList{QStringLiteral("--list"), QStringLiteral("--search"), QStringLiteral("m")}
                               << 2 << "" << "'--list' and '--search' cannot be used together";

    QTest::newRow("unknown unit") << QStringList{QStringLiteral("100"), QStringLiteral("zorkmid"),
                                                 QStringLiteral("mi")}
                                  << 1 << "" << "unknown unit 'zorkmid'";
    QTest::newRow("unknown target") << QStringList{QStringLiteral("100"), QStringLiteral("km"),
                                                   QStringLiteral("zorkmid")}
                                    << 1 << "" << "unknown unit 'zorkmid'";
    QTest::newRow("not a number") << QStringList{QStringLiteral("abc"), QStringLiteral("km"), QStringLiteral("mi")}
                                  << 1 << "" << "'abc' is not a number";
    QTest::newRow("different categories")
        << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("kg")} << 1 << ""
        << QStringLiteral("(%1) to kg (%2)")
               .arg(converter.category(LengthCategory).name(), converter.category(MassCategory).name());
    QTest::newRow("currency without a rate")
        << QStringList{QStringLiteral("1"), QStringLiteral("USD"), QStringLiteral("EUR")} << 1 << ""
        << "no exchange rate for USD yet";
    QTest::newRow("search without a match") << QStringList{QStringLiteral("--search"), QStringLiteral("qqqzzz")} << 1
                                            << "" << "no unit matches 'qqqzzz'";
    QTest::newRow("no download possible") << QStringList{QStringLiteral("--update-rates")} << 1 << ""
                                          << "no download started";
}

void TestConvertTool::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, outFragment);
    QFETCH(QString, errFragment);

    const Outcome outcome = run(arguments);
    QVERIFY2(outcome.status == status, qPrintable(QStringLiteral("exit status %1, stderr: %2")
                                                      .arg(outcome.status)
                                                      .arg(outcome.err)));
    QVERIFY2(outcome.out.contains(outFragment), qPrintable(outcome.out));
    if (status == 0) {
        QCOMPARE(outcome.err, QString());
    } else {
        // Failures write nothing to standard output, and name the tool.
        QCOMPARE(outcome.out, QString());
        // The library's own log lines may come first.
        QVERIFY2(outcome.err.startsWith(QLatin1String("velmora-convert: "))
                     || outcome.err.contains(QLatin1String("\nvelmora-convert: ")),
                 qPrintable(outcome.err));
        QVERIFY2(outcome.err.contains(errFragment), qPrintable(outcome.err));
    }
    // Usage errors point to the help; conversion failures do not.
    QCOMPARE(outcome.err.contains(QLatin1String("velmora-convert --help")), status == 2);
}

void TestConvertTool::help_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    const char *const shown[] = {"-h, --help", "-v, --version", "--list [CATEGORY]", "--search TEXT", "--symbols",
                                 "--precision N", "--update-rates", "LUMOVELMORA_NO_DOWNLOAD",
                                 "LUMOVELMORA_RATES_URL", "LUMOVELMORA_RATES_TIMEOUT", "LANGUAGE, LANG",
                                 "\n  0  ", "\n  1  ", "\n  2  ", "\nExit status:\n", "\nEnvironment:\n",
                                 "\nOptions:\n", "currency.xml"};
    for (const char *text : shown)
        QTest::newRow(qPrintable(QString::fromUtf8(text).trimmed())) << QString::fromUtf8(text) << true;
    QTest::newRow("hidden completion of units") << QStringLiteral("--complete-units") << false;
    QTest::newRow("hidden completion of categories") << QStringLiteral("--complete-categories") << false;
}

void TestConvertTool::help()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    const Outcome outcome = run({QStringLiteral("--help")});
    QCOMPARE(outcome.status, 0);
    QVERIFY2(outcome.out.contains(text) == present, qPrintable(outcome.out));
    // Each line fits a terminal.
    for (const QString &line : outcome.out.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

void TestConvertTool::amounts_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("target"); // empty: each common unit
    QTest::addColumn<int>("precision");  // 0: the tool's default rounding
    QTest::addColumn<bool>("symbols");

    const QStringList none;
    const QString symbols = QStringLiteral("--symbols");
    const QString precision = QStringLiteral("--precision");
    QTest::newRow("km to mi") << none << 100.0 << "km" << "mi" << 0 << false;
    QTest::newRow("mi to km") << none << 1.0 << "mi" << "km" << 0 << false;
    QTest::newRow("km in common units") << none << 100.0 << "km" << "" << 0 << false;
    QTest::newRow("hours in common units") << none << 2.5 << "h" << "" << 0 << false;
    QTest::newRow("fixed currency rate") << none << 1.0 << "EUR" << "DEM" << 0 << false;
    QTest::newRow("symbols, km to mi") << QStringList{symbols} << 100.0 << "km" << "mi" << 0 << true;
    QTest::newRow("symbols, common units") << QStringList{symbols} << 100.0 << "km" << "" << 0 << true;
    QTest::newRow("precision 3") << QStringList{precision, QStringLiteral("3")} << 100.0 << "km" << "" << 3 << false;
    QTest::newRow("precision 1") << QStringList{precision, QStringLiteral("1")} << 100.0 << "km" << "mi" << 1
                                 << false;
    QTest::newRow("precision 2, symbols")
        << QStringList{QStringLiteral("--precision=2"), symbols} << 100.0 << "km" << "" << 2 << true;
    QTest::newRow("precision 17") << QStringList{precision, QStringLiteral("17")} << 1.0 << "mi" << "km" << 17
                                  << false;
    QTest::newRow("precision 6, tiny") << QStringList{precision, QStringLiteral("6")} << 1e-9 << "m" << "km" << 6
                                       << false;
    QTest::newRow("precision 4, huge") << QStringList{precision, QStringLiteral("4")} << 1e20 << "km" << "mm" << 4
                                       << false;
    QTest::newRow("precision 5, temperatures")
        << QStringList{precision, QStringLiteral("5")} << -40.0 << "°C" << "" << 5 << false;
    QTest::newRow("precision 3, pressure") << QStringList{precision, QStringLiteral("3")} << 1.0 << "atm" << "" << 3
                                           << false;
}

void TestConvertTool::amounts()
{
    QFETCH(QStringList, options);
    QFETCH(double, amount);
    QFETCH(QString, unit);
    QFETCH(QString, target);
    QFETCH(int, precision);
    QFETCH(bool, symbols);

    const Value value(amount, unit);
    QVERIFY(value.isValid());
    QList<Unit> targets = {value.unit().category().unit(target)};
    if (target.isEmpty())
        targets = value.unit().category().mostCommonUnits();

    QStringList arguments = options;
    arguments << QString::number(amount, 'g', 17) << unit;
    if (!target.isEmpty())
        arguments << target;
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QString());

    QStringList lines = outcome.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), targets.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const Unit &to = targets.at(i);
        const double exact = value.convertTo(to).number();
        double expected = exact;
        if (precision > 0) {
            expected = QString::number(exact, 'e', precision - 1).toDouble();
        } else {
            // Four decimals from 1, two from 1000; exponent form below 1e-4 and from 1e15.
            const double magnitude = std::fabs(exact);
            if (magnitude >= 1.0) {
                Value rounded(exact, to);
                expected = rounded.round(magnitude >= 1000.0 ? 2 : 4).number();
            }
            const bool exponent = magnitude != 0.0 && (magnitude < 1e-4 || magnitude >= 1e15);
            expected = QString::number(expected, 'g', exponent ? 6 : 15).toDouble();
        }
        const QString number = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        bool parsed = false;
        COMPARE_EXACT(number.toDouble(&parsed), expected);
        QVERIFY2(parsed, qPrintable(line));
        if (precision > 0) {
            // No more digits than asked for; leading zeros and the exponent do not count.
            QString mantissa = number.section(QLatin1Char('e'), 0, 0);
            mantissa.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
            while (mantissa.startsWith(QLatin1Char('0')))
                mantissa.remove(0, 1);
            while (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e'))
                   && mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            QVERIFY2(mantissa.size() <= precision, qPrintable(line));
        }
        if (symbols)
            QCOMPARE(rest, to.symbol());
        else
            QCOMPARE(rest, to.toString(expected).section(QLatin1Char(' '), 1));
    }
}

void TestConvertTool::list_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("categories");

    const Converter converter;
    QList<int> all;
    for (const UnitCategory &category : converter.categories())
        all.append(category.id());
    QVERIFY(all.size() > 1);
    const QString length = converter.category(LengthCategory).name();
    const QString fuel = converter.category(FuelEfficiencyCategory).name();
    QTest::newRow("all") << QStringList{QStringLiteral("--list")} << all;
    QTest::newRow("one") << QStringList{QStringLiteral("--list"), length} << QList<int>{LengthCategory};
    QTest::newRow("ignoring case") << QStringList{QStringLiteral("--list"), length.toUpper()}
                                   << QList<int>{LengthCategory};
    QTest::newRow("two words") << QStringList{QStringLiteral("--list"), fuel.toLower()}
                               << QList<int>{FuelEfficiencyCategory};
    QTest::newRow("option after the category")
        << QStringList{QStringLiteral("--list"), fuel, QStringLiteral("--symbols")}
        << QList<int>{FuelEfficiencyCategory};
}

void TestConvertTool::list()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, categories);
    const Converter converter;
    QString expected;
    for (int id : categories) {
        const UnitCategory category = converter.category(CategoryId(id));
        QVERIFY(!category.isNull());
        expected += category.name() + QLatin1Char('\n');
        for (const Unit &unit : category.units())
            expected += QStringLiteral("    ") + unit.symbol() + QLatin1Char('\t') + unit.description()
                        + QLatin1Char('\n');
    }
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out, expected);
}

void TestConvertTool::search_data()
{
    QTest::addColumn<QString>("text");
    // Units that must be among the matches, as a symbol, name or synonym
    // documents them.
    QTest::addColumn<QList<int>>("required");
    QTest::newRow("name") << QStringLiteral("mile") << QList<int>{Mile, MilePerHour, NauticalMile};
    QTest::newRow("ignoring case") << QStringLiteral("KM") << QList<int>{Kilometer, KilometerPerHour};
    QTest::newRow("synonym only") << QStringLiteral("kph") << QList<int>{KilometerPerHour};
    QTest::newRow("two words") << QStringLiteral("per hour") << QList<int>{KilometerPerHour, MilePerHour};
    QTest::newRow("non-ASCII") << QStringLiteral("ångström") << QList<int>{Angstrom};
}

void TestConvertTool::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, required);
    const Converter converter;
    QString expected;
    QList<int> found;
    for (const UnitCategory &category : converter.categories()) {
        for (const Unit &unit : category.units()) {
            bool matches = unit.symbol().contains(text, Qt::CaseInsensitive)
                           || unit.description().contains(text, Qt::CaseInsensitive);
            for (const QString &name : category.allUnits())
                matches = matches || (name.contains(text, Qt::CaseInsensitive) && category.unit(name) == unit);
            if (!matches)
                continue;
            expected += unit.symbol() + QLatin1Char('\t') + unit.description() + QLatin1Char('\t') + category.name()
                        + QLatin1Char('\n');
            found.append(unit.id());
        }
    }
    for (int id : std::as_const(required))
        QVERIFY2(found.contains(id), qPrintable(QString::number(id)));

    const Outcome outcome = run({QStringLiteral("--search"), text});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out, expected);
}

void TestConvertTool::messages_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("plural"); // empty: no plural forms
    QTest::addColumn<QString>("argument");  // put through the quoting message when not a count
    QTest::addColumn<bool>("onStdout");

    const QString made = QStringLiteral(VELMORA_TEST_LOCALE_DIR "/xx/LC_MESSAGES/velmora6.mo");
    const QString german = QStringLiteral(VELMORA_BUILD_LOCALE_DIR "/de/LC_MESSAGES/velmora6.mo");
    const struct
    {
        const char *language;
        QString catalogue;
    } languages[] = {{"xx", made}, {"de", german}};
    const Converter converter;
    // The currencies without a rate, for the count in the message.
    int withoutRate = 0;
    for (const Unit &unit : converter.category(CurrencyCategory).mostCommonUnits())
        withoutRate += Value(1.0, QStringLiteral("USD")).convertTo(unit).isValid() ? 0 : 1;
    QVERIFY(withoutRate > 1);

    for (const auto &[language, catalogue] : languages) {
        const QByteArray prefix = QByteArray(language) + ' ';
        QTest::newRow(prefix + "unknown unit")
            << QByteArray(language) << catalogue
            << QStringList{QStringLiteral("1"), QStringLiteral("zorkmid"), QStringLiteral("mi")}
            << QByteArray("unknown unit %1") << QByteArray() << QStringLiteral("zorkmid") << false;
        QTest::newRow(prefix + "unknown option")
            << QByteArray(language) << catalogue << QStringList{QStringLiteral("--frobnicate")}
            << QByteArray("unknown option %1") << QByteArray() << QStringLiteral("--frobnicate") << false;
        QTest::newRow(prefix + "help") << QByteArray(language) << catalogue << QStringList{QStringLiteral("--help")}
                                       << QByteArray("Options:") << QByteArray() << QString() << true;
        QTest::newRow(prefix + "count")
            << QByteArray(language) << catalogue << QStringList{QStringLiteral("1"), QStringLiteral("USD")}
            << QByteArray("%1 currency has no exchange rate yet: run velmora-convert --update-rates")
            << QByteArray("%1 currencies have no exchange rate yet: run velmora-convert --update-rates")
            << QString::number(withoutRate) << false;
    }
}

void TestConvertTool::messages()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, catalogue);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, plural);
    QFETCH(QString, argument);
    QFETCH(bool, onStdout);

    QFile file(catalogue);
    const QByteArray key = QByteArray(toolContext) + '\004';
    if (language != "xx" && (!file.open(QIODevice::ReadOnly) || !file.readAll().contains(key))) {
        // Not QSKIP: its empty variadic part fails clang's -Wpedantic.
        QTest::qSkip("no catalogue of this language has the tool's messages", __FILE__, __LINE__);
        return;
    }
    const std::optional<QString> tool = installCopy(catalogue, language);
    QVERIFY(tool);
    const QString localeDir = QFileInfo(*tool).absolutePath() + QStringLiteral("/../share/locale");

    QString expected;
    if (plural.isEmpty()) {
        expected = translated(localeDir, language, message.constData());
        QVERIFY2(!expected.isEmpty(), message.constData());
        if (!argument.isEmpty()) {
            const QString quote = translated(localeDir, language, "'%1'");
            QVERIFY(!quote.isEmpty());
            expected = expected.arg(quote.arg(argument));
        }
    } else {
        const unsigned long count = argument.toULong();
        expected = translated(localeDir, language, message.constData(), plural.constData(), count);
        QVERIFY2(!expected.isEmpty(), message.constData());
        expected = expected.arg(argument);
    }
    QVERIFY(expected != QString::fromUtf8(message));

    const Outcome outcome = run(arguments, *tool, language);
    QVERIFY2(outcome.status >= 0, qPrintable(outcome.err));
    const QString &text = onStdout ? outcome.out : outcome.err;
    QVERIFY2(text.contains(expected), qPrintable(QStringLiteral("%1\nlacks\n%2").arg(text, expected)));
    // The English run says it in English: the translation comes from the catalogue.
    const Outcome english = run(arguments, *tool);
    QVERIFY(!(onStdout ? english.out : english.err).contains(expected));
}

// What people type, as one argument or as several words: the tool reads it
// as the library's parse operation does, and suggests units for unknown ones.
void TestConvertTool::queries_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    auto words = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    QTest::newRow("one argument") << QStringList{QStringLiteral("5 ft 3 in to cm")} << 0 << "160.02 centimeters\n";
    QTest::newRow("several words") << words("5 ft 3 in to cm") << 0 << "160.02 centimeters\n";
    QTest::newRow("unit glued to the number") << words("100km/h in mph") << 0 << "62.1372 miles per hour\n";
    QTest::newRow("glued, target last") << words("100km mi") << 0 << "62.1373 miles\n";
    QTest::newRow("mixed amount, target last") << words("1 h 30 min min") << 0 << "90 minutes\n";
    QTest::newRow("fraction") << words("3/4 cup in ml") << 0 << "177.441 milliliters\n";
    QTest::newRow("temperature") << words("37 °C to °F") << 0 << "98.6 degrees Fahrenheit\n";
    QTest::newRow("other spelling") << words("1 kilometre in m") << 0 << "1000 meters\n";
    QTest::newRow("misspelt") << words("10 kilomters") << 0 << "10 kilometers\n";
    QTest::newRow("suggestions")
        << words("1 kmz in m") << 1 << "velmora-convert: unknown unit 'kmz'; did you mean 'km' (Length)";
    QTest::newRow("suggestions, separate words")
        << words("100 zorkmid mi") << 1 << "velmora-convert: unknown unit 'zorkmid'";
    QTest::newRow("nothing after the keyword") << words("100 km in") << 1 << "velmora-convert: no unit after 'in'";
    QTest::newRow("different categories")
        << words("5 ft 3 kg") << 1 << "velmora-convert: 'kg' mixes units of different categories";
    QTest::newRow("no number") << QStringList{QStringLiteral("km in mi")} << 1 << "velmora-convert: no number in";
}

void TestConvertTool::queries()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, expected);
    const Outcome outcome = run(arguments);
    QVERIFY2(outcome.status == status, qPrintable(outcome.err));
    if (status == 0) {
        QVERIFY2(outcome.out.startsWith(expected), qPrintable(outcome.out));
        QCOMPARE(outcome.err, QString());
    } else {
        QCOMPARE(outcome.out, QString());
        QVERIFY2(outcome.err.startsWith(expected), qPrintable(outcome.err));
    }
}

// One query per line, each answered; the status is that of the worst line,
// and an overlong line is answered once without stopping the rest.
void TestConvertTool::standardInput()
{
    const QByteArray input = "100 km in mi\n\n5 ft 3 in to cm\r\nzorkmid\n" + QByteArray(100000, 'x')
        + "\n37 °C to °F";
    const Outcome outcome = run({QStringLiteral("-")}, QStringLiteral(VELMORA_CONVERT_TOOL), QByteArray(), input);
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QStringLiteral("62.1373 miles\n160.02 centimeters\n98.6 degrees Fahrenheit\n"));
    const QStringList errors = outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).startsWith(QLatin1String("velmora-convert: line 4: no number in 'zorkmid'")),
             qPrintable(errors.at(0)));
    QVERIFY2(errors.at(1).startsWith(QLatin1String("velmora-convert: line 5: the text is longer than")),
             qPrintable(errors.at(1)));

    const Outcome good = run({QStringLiteral("-")}, QStringLiteral(VELMORA_CONVERT_TOOL), QByteArray(),
                             "1 mi in km\n");
    QCOMPARE(good.status, 0);
    QCOMPARE(good.out, QStringLiteral("1.6093 kilometers\n"));
}

QTEST_GUILESS_MAIN(TestConvertTool)
#include "tst_convert_tool.moc"
