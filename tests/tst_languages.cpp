// SPDX-License-Identifier: LGPL-2.1-or-later
// The shipped catalogues, as installed, in the language of LANGUAGE (one run
// per catalogue, under LANG=C.UTF-8): renderings, plural forms, numbers in the
// reader's locale, translated names, and every English symbol and synonym
// still finding the unit it finds in English.
#include <QMap>
#include <QProcess>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <libintl.h>

#include "unit_p.h"

using namespace Velmora;

namespace
{

// Runs the installed catalogue of one language through rendering, lookup and parsing, and also
// serves as its own helper program. main() either starts the test or, given one of two switches,
// prints a list and exits; englishNamesStillFind() and cNumbersUngrouped() start this same
// executable with a switch and compare what it prints. A separate process is needed because the
// texts are rendered once per process and the default locale is shared by all code in it.
// initTestCase() has to run before the data slots, since these already render the values while
// they build their rows.
QString language()
{
    return QString::fromLocal8Bit(qgetenv("LANGUAGE"));
}

// Amounts whose numbers a locale would group, one per line.
QStringList groupableRenderings(const QLocale *locale)
{
    const Value values[] = {Value(2200000, Meter), Value(1234567.5, Meter), Value(36e12, Erg), Value(2.5, Kilometer)};
    QStringList lines;
    for (const Value &value : values) {
        // Only 1234567.5 is given a fixed precision, one decimal, which keeps its ".5" in the
        // output. The others pass -1.
        const int precision = value.number() == 1234567.5 ? 1 : -1;
        // Without a locale the overload that follows the default locale is called, and with one
        // the overload that takes it explicitly. The helper process uses the first and the test
        // the second, and both must give the same text.
        lines << (locale ? value.toString(*locale, 0, 'f', precision) : value.toString(0, 'f', precision));
        lines << (locale ? value.toSymbolString(*locale, 0, 'f', precision) : value.toSymbolString(0, 'f', precision));
    }
    return lines;
}

// Every symbol and synonym of every unit, with the identifier it finds.
QMap<QString, int> englishNames()
{
    // The map stores what the converter finds for a name, not the unit whose list it came from.
    // Where two units share a name, both insertions therefore write the same identifier, that of
    // the unit that wins the lookup.
    QMap<QString, int> names;
    const Converter converter;
    for (const UnitCategory &category : converter.categories()) {
        for (const Unit &unit : category.units()) {
            // The synonyms are one string separated by semicolons. Empty pieces are skipped but
            // blanks are not trimmed, so each piece is looked up exactly as it is listed.
            QStringList pieces = UnitPrivate::get(unit)->m_synonyms.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            pieces.prepend(unit.symbol());
            for (const QString &name : std::as_const(pieces))
                names.insert(name, converter.unit(name).id());
        }
    }
    return names;
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void renderings_data();
    void renderings();
    void lookups_data();
    void lookups();
    void englishNamesStillFind();
    void queryKeyword();
    void cNumbersUngrouped();
};

void TestLanguages::initTestCase()
{
    // The value has to be a single language code, because the slots compare the whole string with
    // codes such as "de". A list like "de:en", which gettext accepts, would match none of their
    // branches.
    QVERIFY(!language().isEmpty());
    // Before the first converter, so that the library keeps this binding.
    QVERIFY(bindtextdomain("velmora6", VELMORA_TEST_INSTALLED_LOCALE_DIR));
    // "%L1" follows the default locale, which a program sets from its
    // settings; the message language alone does not change it.
    QLocale::setDefault(QLocale(language()));
}

void TestLanguages::renderings_data()
{
    QTest::addColumn<QString>("rendered");
    QTest::addColumn<QString>("expected");
    const QString lang = language();
    const Converter converter;
    // The rendered text is finished when the row is added, so a row depends on the default locale
    // in force at that moment and not on the one in force when renderings() compares it.
    auto row = [&](const char *name, const QString &rendered, const char *expected) {
        QTest::newRow(name) << rendered << QString::fromUtf8(expected);
    };
    if (lang == QLatin1String("en_GB")) {
        row("category", converter.category(LengthCategory).name(), "Length");
        row("integer", Value(5, Kilometer).toString(), "5 kilometres");
        row("singular", Value(1, Liter).toString(), "1 litre");
        row("real", Value(2.5, Meter).toString(), "2.5 metres");
        row("grouping", Value(1234.5, Meter).toString(), "1,234.5 metres");
        row("description", converter.unit(Ton).description(), "tonnes");
        // In British English the imperial gallon goes by the bare word and the US one is
        // qualified. The lookups for this language expect the same split.
        row("imperial gallon", Value(3, GallonImperial).toString(), "3 gallons");
        row("US gallon", Value(1, GallonUSLiquid).toString(), "1 US gallon");
        row("symbol", Value(2.5, Kilometer).toSymbolString(), "2.5 km");
        row("1234567.5", Value(1234567.5, Meter).toString(0, 'f', 1), "1,234,567.5 metres");
        // A whole amount is written out in full although no format is given. Six significant
        // digits would have turned 2200000 into an exponent form.
        row("2200000", Value(2200000, Meter).toString(), "2,200,000 metres");
        // 36e12 is far above 2147483647, the largest signed 32-bit integer, so the amount must not
        // pass through an int on its way to the text.
        row("64-bit whole", Value(36e12, Erg).toString(), "36,000,000,000,000 ergs");
        row("fraction below two", Value(1.5, Mile).toString(), "1.5 miles");
    } else if (lang == QLatin1String("en")) {
        row("category", converter.category(LengthCategory).name(), "Length");
        row("integer", Value(5, Kilometer).toString(), "5 kilometers");
        row("singular", Value(1, Liter).toString(), "1 liter");
        row("real", Value(2.5, Meter).toString(), "2.5 meters");
        row("grouping", Value(1234.5, Meter).toString(), "1,234.5 meters");
        row("symbol", Value(2.5, Kilometer).toSymbolString(), "2.5 km");
        row("1234567.5", Value(1234567.5, Meter).toString(0, 'f', 1), "1,234,567.5 meters");
        row("2200000", Value(2200000, Meter).toString(), "2,200,000 meters");
        row("64-bit whole", Value(36e12, Erg).toString(), "36,000,000,000,000 ergs");
        // The written form decides the plural here: "1" takes the singular, but "1.0" takes
        // "miles". Spanish differs and keeps the singular for "1,0".
        row("one written with a zero", Value(1, Mile).toString(0, 'f', 1), "1.0 miles");
        // An explicit locale changes the separators only. The words still come from the message
        // language, so Spanish grouping stands beside an English unit name.
        row("explicit locale", Value(2200000, Meter).toString(QLocale::Spanish), "2.200.000 meters");
    } else if (lang == QLatin1String("es")) {
        row("category", converter.category(LengthCategory).name(), "Longitud");
        row("integer", Value(5, Kilometer).toString(), "5 kilómetros");
        row("singular", Value(1, Kilometer).toString(), "1 kilómetro");
        row("real", Value(2.5, Kilometer).toString(), "2,5 kilómetros");
        row("grouping", Value(12345678.5, Meter).toString(0, 'f', 1), "12.345.678,5 metros");
        row("integer grouping", Value(12345678, Meter).toString(), "12.345.678 metros");
        row("symbol", Value(2.5, Kilometer).toSymbolString(), "2,5 km");
        row("temperature", Value(20, Celsius).toString(), "20 grados Celsius");
        row("1234567.5", Value(1234567.5, Meter).toString(0, 'f', 1), "1.234.567,5 metros");
        row("2200000", Value(2200000, Meter).toString(), "2.200.000 metros");
        // Spanish separates groups only from five digits on: 5000 stays whole and 22000 becomes
        // 22.000. Polish follows the same rule with a no-break space.
        row("four digits stay whole", Value(5000, Meter).toString(), "5000 metros");
        row("five digits group", Value(22000, Meter).toString(), "22.000 metros");
        row("64-bit whole", Value(36e12, Erg).toString(), "36.000.000.000.000 ergios");
        row("one written with a zero", Value(1, Kilometer).toString(0, 'f', 1), "1,0 kilómetro");
        row("fraction", Value(1.5, Mile).toString(), "1,5 millas");
        row("explicit locale", Value(2200000, Meter).toString(QLocale::Polish), "2\u00a0200\u00a0000 metros");
    } else if (lang == QLatin1String("fr")) {
        row("category", converter.category(LengthCategory).name(), "Longueur");
        row("integer", Value(5, Kilometer).toString(), "5 kilomètres");
        row("singular", Value(1, Kilometer).toString(), "1 kilomètre");
        // French counts 0 as singular, where English would use the plural.
        row("zero is singular", Value(0, Kilometer).toString(), "0 kilomètre");
        row("real", Value(2.5, Kilometer).toString(), "2,5 kilomètres");
        // French groups digits with a narrow no-break space.
        row("grouping", Value(12345678.5, Meter).toString(0, 'f', 1), "12\u202f345\u202f678,5 mètres");
        row("symbol", Value(2.5, Kilometer).toSymbolString(), "2,5 km");
        row("translated symbol", Value(3, Megabyte).toSymbolString(), "3 Mo");
        row("1234567.5", Value(1234567.5, Meter).toString(0, 'f', 1), "1\u202f234\u202f567,5 mètres");
        row("2200000", Value(2200000, Meter).toString(), "2\u202f200\u202f000 mètres");
        // The integer part 0 or 1 takes the singular, with a fraction too.
        row("1.5 is singular", Value(1.5, Mile).toString(), "1,5 mile");
        row("0.5 is singular", Value(0.5, Kilometer).toString(), "0,5 kilomètre");
        row("1.99 is singular", Value(1.99, Kilometer).toString(), "1,99 kilomètre");
        row("2.25 is plural", Value(2.25, Mile).toString(), "2,25 miles");
        row("64-bit whole", Value(36e12, Erg).toString(), "36\u202f000\u202f000\u202f000\u202f000 ergs");
        row("explicit locale", Value(2200000, Meter).toString(QLocale::German), "2.200.000 mètres");
    } else if (lang == QLatin1String("de")) {
        row("category", converter.category(LengthCategory).name(), "Länge");
        row("integer", Value(5, Kilometer).toString(), "5 Kilometer");
        row("singular", Value(1, Mile).toString(), "1 Meile");
        row("plural", Value(3, Mile).toString(), "3 Meilen");
        row("real", Value(2.5, Kilometer).toString(), "2,5 Kilometer");
        row("grouping", Value(1234.5, Meter).toString(0, 'f', 1), "1.234,5 Meter");
        row("integer grouping", Value(12345678, Meter).toString(), "12.345.678 Meter");
        row("symbol", Value(2.5, Kilometer).toSymbolString(), "2,5 km");
        row("translated symbol", Value(2, NauticalMile).toSymbolString(), "2 sm");
        row("1234567.5", Value(1234567.5, Meter).toString(0, 'f', 1), "1.234.567,5 Meter");
        row("2200000", Value(2200000, Meter).toString(), "2.200.000 Meter");
        row("64-bit whole", Value(36e12, Erg).toString(), "36.000.000.000.000 Erg");
        row("fraction", Value(1.5, Mile).toString(), "1,5 Meilen");
        row("explicit locale", Value(1234567.5, Meter).toString(QLocale::Spanish, 0, 'f', 1), "1.234.567,5 Meter");
        // The C locale affects the numbers alone: the decimal point returns, but the unit name
        // stays German.
        row("explicit C locale", Value(2.5, Kilometer).toString(QLocale::C), "2.5 Kilometer");
        row("explicit locale and territory",
            Value(2200000, Kilometer).toSymbolString(QLocale::French, QLocale::France, 0, 'f', 0),
            "2\u202f200\u202f000 km");
    } else if (lang == QLatin1String("pl")) {
        row("category", converter.category(LengthCategory).name(), "Długość");
        // Polish has three forms for whole numbers: one for 1, one for numbers ending in 2 to 4,
        // and one for the rest. The rows up to 112 cover each of them.
        row("1", Value(1, Kilometer).toString(), "1 kilometr");
        row("2", Value(2, Kilometer).toString(), "2 kilometry");
        row("5", Value(5, Kilometer).toString(), "5 kilometrów");
        row("22", Value(22, Kilometer).toString(), "22 kilometry");
        row("25", Value(25, Kilometer).toString(), "25 kilometrów");
        // 112 ends in 2 as 22 does, but endings from 12 to 14 belong to the third form, so the
        // last two digits have to be looked at.
        row("112", Value(112, Kilometer).toString(), "112 kilometrów");
        row("real", Value(2.5, Kilometer).toString(), "2,5 kilometra");
        row("grouping", Value(12345678.5, Meter).toString(0, 'f', 1), "12\u00a0345\u00a0678,5 metra");
        row("symbol", Value(2.5, Kilometer).toSymbolString(), "2,5 km");
        row("1234567.5", Value(1234567.5, Meter).toString(0, 'f', 1), "1\u00a0234\u00a0567,5 metra");
        row("2200000", Value(2200000, Meter).toString(), "2\u00a0200\u00a0000 metrów");
        row("four digits stay whole", Value(5000, Meter).toString(), "5000 metrów");
        // A fraction takes the real form, whatever its integer part.
        row("1.5", Value(1.5, Kilometer).toString(), "1,5 kilometra");
        row("0.5", Value(0.5, Mile).toString(), "0,5 mili");
        row("22.5", Value(22.5, Mile).toString(), "22,5 mili");
        row("64-bit whole", Value(36e12, Erg).toString(), "36\u00a0000\u00a0000\u00a0000\u00a0000 ergów");
        // The last two digits are 02, which selects the form used for 2 and 22. The count has to
        // reach the plural rule whole, as this number does not fit in 32 bits.
        row("64-bit few", Value(22000000000002.0, Kilometer).toString(),
            "22\u00a0000\u00a0000\u00a0000\u00a0002 kilometry");
        // 3000000000 lies between the signed and the unsigned 32-bit limits, so a signed 32-bit
        // count could not hold it.
        row("beyond 32 bits", Value(3e9, Meter).toString(), "3\u00a0000\u00a0000\u00a0000 metrów");
        // Written without a fraction, a fractional amount is counted.
        row("written as many", Value(1234567.5, Kilometer).toString(), "1,23457E+06 kilometrów");
        // Two significant digits turn 22.25 into "22", and the form follows that written number:
        // "kilometry" as for a whole 22, not the "kilometra" of a visible fraction.
        row("written as few", Value(22.25, Kilometer).toString(0, 'g', 2), "22 kilometry");
        row("explicit locale", Value(1234.5, Meter).toString(QLocale::English, QLocale::UnitedStates), "1,234.5 metra");
    }
}

void TestLanguages::renderings()
{
    QFETCH(QString, rendered);
    QFETCH(QString, expected);
    QCOMPARE(rendered, expected);
}

void TestLanguages::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");
    const QString lang = language();
    // The name serves both as the row's label and as the text looked up. The identifier is stored
    // as an int to match the declared column type.
    auto row = [](const char *name, UnitId unit) { QTest::newRow(name) << QString::fromUtf8(name) << int(unit); };
    if (lang == QLatin1String("en_GB")) {
        row("kilometre", Kilometer);
        row("metre", Meter);
        row("litre", Liter);
        row("millilitres", Milliliter);
        row("square metres", SquareMeter);
        row("kilometres per hour", KilometerPerHour);
        // The bare word means the imperial gallon in this language and the US liquid gallon under
        // "en", so the catalogue decides which unit a shared name finds.
        row("gallon", GallonImperial);
        row("US gallons", GallonUSLiquid);
        row("kilometers", Kilometer);
        row("mph", MilePerHour);
    } else if (lang == QLatin1String("en")) {
        row("kilometers", Kilometer);
        row("megahertz", Megahertz);
        row("horsepower", Horsepower);
        row("gallon", GallonUSLiquid);
    } else if (lang == QLatin1String("es")) {
        row("kilómetros", Kilometer);
        row("litros", Liter);
        row("grados Celsius", Celsius);
        row("kilometers", Kilometer);
        row("km/h", KilometerPerHour);
    } else if (lang == QLatin1String("fr")) {
        row("kilomètres", Kilometer);
        row("nœuds", Knot);
        // The French symbol and the English "MB" further down both have to lead to the megabyte:
        // translated names are added to the English ones and do not replace them.
        row("Mo", Megabyte);
        row("degrés Celsius", Celsius);
        row("kilometers", Kilometer);
        row("MB", Megabyte);
    } else if (lang == QLatin1String("de")) {
        row("Kilometern", Kilometer);
        row("Seemeilen", NauticalMile);
        row("Stundenkilometer", KilometerPerHour);
        row("Grad Celsius", Celsius);
        row("kilometers", Kilometer);
        row("nmi", NauticalMile);
    } else if (lang == QLatin1String("pl")) {
        row("kilometrów", Kilometer);
        row("litry", Liter);
        row("godz.", Hour);
        row("kilometers", Kilometer);
        row("km/h", KilometerPerHour);
    }
}

void TestLanguages::lookups()
{
    QFETCH(QString, name);
    QFETCH(int, unit);
    QCOMPARE(int(Converter().unit(name).id()), unit);
}

void TestLanguages::englishNamesStillFind()
{
    // What each name finds in English, from a process of its own: the
    // registry renders its texts once, in the language in force then.
    QProcess english;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With an empty LANGUAGE gettext no longer takes its language from that variable. The rest of
    // the environment is passed on unchanged.
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    english.setProcessEnvironment(environment);
    english.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--english-names")});
    // This fails when the process cannot be started as well as when it takes more than a minute,
    // so the output is read only after it has ended.
    QVERIFY(english.waitForFinished(60000));
    QCOMPARE(english.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(english.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A short or empty list would let the loop below pass while checking next to nothing.
    QVERIFY(lines.size() > 1000);

    // British English takes "gallon", "pint" and their symbols for the
    // imperial measures.
    QMap<QString, int> expectedChanges;
    // Names that are meant to find another unit in this language are entered with their new unit.
    // A name that is not entered must keep its English meaning.
    if (language() == QLatin1String("en_GB")) {
        for (const char *name : {"gallon", "gallons", "gal"})
            expectedChanges.insert(QString::fromUtf8(name), GallonImperial);
        for (const char *name : {"pint", "pints", "pt", "p"})
            expectedChanges.insert(QString::fromUtf8(name), PintImperial);
        expectedChanges.insert(QStringLiteral("mpg"), MilePerImperialGallon);
    }
    // A German "grad" is a degree; a Polish "mil" is the genitive of miles.
    if (language() == QLatin1String("de"))
        expectedChanges.insert(QStringLiteral("grad"), Degree);
    if (language() == QLatin1String("pl"))
        expectedChanges.insert(QStringLiteral("mil"), Mile);

    const Converter converter;
    // Mismatches are collected so that one run reports all of them instead of stopping at the
    // first.
    QStringList lost;
    for (const QString &line : lines) {
        // The identifier follows the last tab, so a tab inside a name would not break the split.
        // The check below rejects a line with no tab, where the index is -1, and one with an empty
        // name, where it is 0.
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        QVERIFY(tab > 0);
        const QString name = line.left(tab);
        // An entry in expectedChanges takes precedence over the identifier from the line. In
        // British English "pint" is checked against PintImperial whatever the English process
        // printed.
        const int expected = expectedChanges.value(name, line.mid(tab + 1).toInt());
        // A symbol that finds nothing in English may find its unit in a
        // language that lists it; only what English finds must stay.
        if (expected == InvalidUnit)
            continue;
        const int found = converter.unit(name).id();
        if (found != expected)
            lost << QStringLiteral("\"%1\" finds %2 instead of %3").arg(name).arg(found).arg(expected);
    }
    if (!lost.isEmpty())
        QFAIL(qPrintable(lost.join(QLatin1Char('\n'))));
}

// The language's own keyword between a quantity and its target, beside the
// English ones, with a unit named in the language.
void TestLanguages::queryKeyword()
{
    const QMap<QString, QString> queries{
        {QStringLiteral("de"), QStringLiteral("100 Kilometer nach mi")},
        {QStringLiteral("fr"), QStringLiteral("100 kilomètres vers mi")},
        {QStringLiteral("es"), QStringLiteral("100 kilómetros en mi")},
        {QStringLiteral("pl"), QStringLiteral("100 kilometrów do mi")},
        {QStringLiteral("en_GB"), QStringLiteral("100 kilometres to mi")},
        {QStringLiteral("en"), QStringLiteral("100 kilometers to mi")},
    };
    // A language without an entry fails here. Otherwise value() would return an empty query and
    // the failure would look like a parser error.
    QVERIFY2(queries.contains(language()), "a query for every shipped language");
    const Converter converter;
    // The second query has an English keyword and only symbols, and it has to work in every
    // language beside the language's own sentence.
    for (const QString &query : {queries.value(language()), QStringLiteral("100 km in mi")}) {
        const ParseResult result = converter.parse(query, QLocale(language()));
        QVERIFY2(result.isValid(), qPrintable(query + QStringLiteral(": ") + result.errorString()));
        QCOMPARE(result.targetUnit().id(), Mile);
        // The expected number comes from the same conversion done directly, so the comparison can
        // demand exact equality. On failure the number is printed with 17 digits, enough to tell
        // any two doubles apart.
        const double expected = Value(100, Kilometer).convertTo(Mile).number();
        QVERIFY2(result.convertedValue().number() == expected,
                 qPrintable(QString::number(result.convertedValue().number(), 'g', 17)));
    }
}

// A translated language with the C locale's numbers (LANG=C.UTF-8, the
// default locale left to the system): no group separator a reader of the
// language could take for a decimal point.
void TestLanguages::cNumbersUngrouped()
{
    QProcess child;
    // The child inherits LANGUAGE, so its words are translated, but in this mode main() never sets
    // a default QLocale and its numbers follow LANG.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--c-numbers")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The same words, with the numbers of the C locale asked for by name.
    const QLocale c = QLocale::c();
    QCOMPARE(lines, groupableRenderings(&c));
    // Each line must contain one of the amounts as an unbroken run of digits. "2.200.000" or
    // "2,200,000" does not contain "2200000", so a group separator is noticed even if both lists
    // had it.
    for (const QString &line : lines) {
        QVERIFY2(line.contains(QLatin1String("2200000")) || line.contains(QLatin1String("1234567.5"))
                     || line.contains(QLatin1String("36000000000000")) || line.contains(QLatin1String("2.5")),
                 qPrintable(line));
    }
    if (language() == QLatin1String("de")) {
        QCOMPARE(lines.first(), QStringLiteral("2200000 Meter"));
        QCOMPARE(lines.at(2), QStringLiteral("1234567.5 Meter"));
    }
}

int main(int argc, char *argv[])
{
    // The switches are handled before QTest sees the arguments, since it would reject options it
    // does not know.
    if (argc == 2 && qstrcmp(argv[1], "--c-numbers") == 0) {
        // The system's locale stays the default: its numbers are LANG's.
        QCoreApplication app(argc, argv);
        // The domain is bound before the first value is rendered, because texts rendered without
        // the catalogue would stay English for the rest of this process.
        if (!bindtextdomain("velmora6", VELMORA_TEST_INSTALLED_LOCALE_DIR))
            return 1;
        // The list ends with a newline and the parent skips empty parts when it splits, so this
        // adds no extra line.
        const QByteArray out = groupableRenderings(nullptr).join(QLatin1Char('\n')).toUtf8() + '\n';
        fwrite(out.constData(), 1, out.size(), stdout);
        return 0;
    }
    // No domain is bound and no application object is created in this mode. It prints one line per
    // name, the name and its identifier separated by a tab, which is the format
    // englishNamesStillFind() takes apart.
    if (argc == 2 && qstrcmp(argv[1], "--english-names") == 0) {
        const QMap<QString, int> names = englishNames();
        QByteArray out;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            out += it.key().toUtf8() + '\t' + QByteArray::number(it.value()) + '\n';
        fwrite(out.constData(), 1, out.size(), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestLanguages test;
    // qExec() returns the number of failed tests, so the process ends with 0 only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languages.moc"
