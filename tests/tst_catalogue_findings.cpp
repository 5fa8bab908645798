// SPDX-License-Identifier: LGPL-2.1-or-later
// What the reviewers of the shipped catalogues found wrong, each as it reads
// to a person using the language: the words rendered, the names that find
// a unit, the queries read and the tool's messages. The shipped catalogues
// as installed, one run per language (LANGUAGE), under LANG=C.UTF-8.
#include <QProcess>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <libintl.h>

using namespace Velmora;

namespace
{

// Empty when LANGUAGE is unset, which initTestCase() refuses. The whole value is compared later,
// so a list such as "de:en" would match none of the language blocks.
QString language()
{
    return QString::fromLocal8Bit(qgetenv("LANGUAGE"));
}

// Seventeen significant digits tell any two different finite doubles apart, so comparing these
// texts compares the numbers themselves: 0.1 becomes 0.10000000000000001.
QString exact(double number)
{
    return QString::number(number, 'g', 17);
}

// A parse as one line: the unit read, the target and the converted number.
QString describe(const ParseResult &result)
{
    // The parser's own message goes into the text, so a failing row shows why the query was not
    // read.
    if (!result.isValid())
        return QStringLiteral("invalid: ") + result.errorString();
    // Without a target, the number is the one read and the target is InvalidUnit, which is how the
    // rows for "1 ha" and "1 ch" tell a lone quantity from a conversion.
    return QStringLiteral("%1 -> %2 = %3")
        .arg(result.value().unit().id())
        .arg(result.hasTarget() ? result.targetUnit().id() : int(InvalidUnit))
        .arg(exact(result.hasTarget() ? result.convertedValue().number() : result.value().number()));
}

// What reading "<number> <from> in <to>" should give: the same conversion
// made by identifiers.
QString conversion(double number, UnitId from, UnitId to)
{
    // The layout must stay identical to that of describe(), since the two texts are compared as
    // they stand.
    return QStringLiteral("%1 -> %2 = %3")
        .arg(int(from))
        .arg(int(to))
        .arg(exact(Value(number, from).convertTo(to).number()));
}

// The tool's standard error for a conversion it refuses.
QString toolErrors(const QStringList &arguments)
{
    // Runs the installed tool as a separate process, so its messages pass through its own start-up
    // and catalogue lookup instead of this process's binding.
    QProcess tool;
    // Starting from this process's environment passes LANGUAGE and LANG on, so the tool speaks the
    // language under test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This replaces an inherited search path instead of adding to it.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(VELMORA_TEST_INSTALLED_LIBDIR));
    environment.insert(QStringLiteral("LUMOVELMORA_NO_DOWNLOAD"), QString());
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(VELMORA_TEST_INSTALLED_TOOL), arguments);
    // False both when a minute has passed and when the tool could not be started, so the one
    // branch covers a missing executable too.
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        // Gives the killed process time to end before the QProcess is destroyed on return.
        tool.waitForFinished(10000);
        return QStringLiteral("the tool did not finish");
    }
    // Trimming drops the line end after the message, so the expected texts can be written without
    // one.
    return QString::fromUtf8(tool.readAllStandardError()).trimmed();
}

} // namespace

// Qt Test runs initTestCase() first, which fixes the catalogue and locale. findings_data() then
// makes all the library and tool calls and stores each outcome beside its expected text, and
// findings() compares one such pair at a time. A new finding therefore needs just a row in the
// block of its language.
class TestCatalogueFindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findings_data();
    void findings();
    void versionInHeader();
};

void TestCatalogueFindings::initTestCase()
{
    // With no language, no block of findings_data() would match and the run would pass on little
    // more than the hectare row.
    QVERIFY(!language().isEmpty());
    // Before the first converter, so that the library keeps this binding.
    QVERIFY(bindtextdomain("velmora6", VELMORA_TEST_INSTALLED_LOCALE_DIR));
    // A QLocale made without arguments now follows the tested language instead of the C.UTF-8 of
    // the environment. The rows that render numbers pass no locale of their own.
    QLocale::setDefault(QLocale(language()));
}

void TestCatalogueFindings::findings_data()
{
    // Both columns are text, so identifiers, numbers, names and messages all go through the same
    // comparison.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const QString lang = language();
    const Converter converter;
    const QLocale locale(lang);
    // The arguments are evaluated before the row exists, so a crash in the library shows up while
    // the table is built, not under the row's name.
    auto row = [](const char *name, const QString &actual, const QString &expected) {
        QTest::newRow(name) << actual << expected;
    };
    auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    // Identifiers are compared as decimal text. A name that should find nothing is expected to
    // give the identifier of InvalidUnit.
    auto found = [&](const char *name) { return QString::number(converter.unit(QString::fromUtf8(name)).id()); };
    auto id = [](UnitId unit) { return QString::number(int(unit)); };
    // The locale is passed explicitly, so number reading here does not depend on the default set
    // in initTestCase().
    auto parsed = [&](const char *query) { return describe(converter.parse(QString::fromUtf8(query), locale)); };

    // Every language, and English itself: "ha" is the hectare, not the
    // hectoampere.
    row("1 ha", parsed("1 ha"), QStringLiteral("%1 -> %2 = 1").arg(int(SquareHectometer)).arg(int(InvalidUnit)));

    // Both English variants share these rows; the flag below changes just the spelling of the
    // metre.
    if (lang == QLatin1String("en") || lang == QLatin1String("en_GB")) {
        const bool british = lang == QLatin1String("en_GB");
        // A count of 1000 asks for the plural, which for hertz looks like the singular. The 2.5
        // kilohertz row checks the same for a fractional number.
        row("hertz take no s", Value(1000, Megahertz).toString(), text("1,000 megahertz"));
        row("hertz description", converter.unit(Megahertz).description(), text("megahertz"));
        row("real hertz", Value(2.5, Kilohertz).toString(), text("2.5 kilohertz"));
        row("horsepower", Value(3, Horsepower).toString(), text("3 horsepower"));
        row("horsepower description", converter.unit(Horsepower).description(), text("horsepower"));
        // The plural falls inside the phrase, on "pounds", so appending an s to the end would fail
        // here.
        row("psi", Value(30, PoundForcePerSquareInch).toString(), text("30 pounds-force per square inch"));
        row("psi real", Value(30.5, PoundForcePerSquareInch).toString(), text("30.5 pounds-force per square inch"));
        row("category name", converter.category(ElectricalCurrentCategory).name(), text("Electrical Current"));
        // Format 'f' with precision 1 keeps the half, so one row checks grouping, the decimal sign
        // and the unit's spelling.
        row("grouped", Value(1234567.5, Meter).toString(0, 'f', 1),
            british ? text("1,234,567.5 metres") : text("1,234,567.5 meters"));
        row("grouped whole", Value(2200000, Meter).toString(),
            british ? text("2,200,000 metres") : text("2,200,000 meters"));
        // A description stands without a number and is expected in the plural.
        row("teaspoons", converter.unit(Teaspoon).description(), text("teaspoons"));
        row("years", converter.unit(Year).description(), text("years"));
        row("joules per mole", Value(2, JoulePerMole).toString(), text("2 joules per mole"));
        row("inch of mercury", Value(1, InchesOfMercury).toString(), text("1 inch of mercury"));
        row("symbol format grouped", Value(1234567.5, Meter).toSymbolString(0, 'f', 1), text("1,234,567.5 m"));
    }
    if (lang == QLatin1String("en")) {
        row("gallon is the US one", found("gal"), id(GallonUSLiquid));
        row("mpg is the US one", found("mpg"), id(MilePerUSGallon));
    }
    if (lang == QLatin1String("en_GB")) {
        // A British reader's gallon, pint and mpg are imperial.
        row("gal", found("gal"), id(GallonImperial));
        row("US gal", found("US gal"), id(GallonUSLiquid));
        row("pt", found("pt"), id(PintImperial));
        row("US pt", found("US pt"), id(PintUSLiquid));
        row("mpg", found("mpg"), id(MilePerImperialGallon));
        row("US mpg", found("US mpg"), id(MilePerUSGallon));
        // The symbols mirror the names above: the bare one is imperial and the US one carries its
        // prefix, so a printed symbol typed back in finds the same unit.
        row("US gallon symbol", converter.unit(GallonUSLiquid).symbol(), text("US gal"));
        row("imperial gallon symbol", converter.unit(GallonImperial).symbol(), text("gal"));
        row("US pint symbol", converter.unit(PintUSLiquid).symbol(), text("US pt"));
        row("imperial pint symbol", converter.unit(PintImperial).symbol(), text("pt"));
        row("US mpg symbol", converter.unit(MilePerUSGallon).symbol(), text("US mpg"));
        row("imperial mpg symbol", converter.unit(MilePerImperialGallon).symbol(), text("mpg"));
        // The two gallons give clearly different answers, about 9.4 litres for 30 imperial mpg and
        // about 7.8 for 30 US mpg, so a mix-up cannot hide in rounding.
        row("30 mpg in l/100 km", parsed("30 mpg in l/100 km"),
            conversion(30, MilePerImperialGallon, LitersPer100Kilometers));
        row("30 US mpg in l/100 km", parsed("30 US mpg in l/100 km"),
            conversion(30, MilePerUSGallon, LitersPer100Kilometers));
    }
    if (lang == QLatin1String("de")) {
        row("Pferdestärken", Value(2, Horsepower).toString(), text("2 Pferdestärken"));
        row("eine Pferdestärke", Value(1, Horsepower).toString(), text("1 Pferdestärke"));
        row("PS symbol", converter.unit(Horsepower).symbol(), text("PS"));
        row("PS finds it", found("PS"), id(Horsepower));
        // The expected side uses the library's own factors, so this pins which units were read,
        // not the size of the factor between them.
        row("100 PS in kW", parsed("100 PS in kW"), conversion(100, Horsepower, Kilowatt));
        row("not the 745.7 W unit", found("mechanische Pferdestärke"), id(InvalidUnit));
        row("qm", found("qm"), id(SquareMeter));
        row("ccm", found("ccm"), id(CubicCentimeter));
        row("cbm", found("cbm"), id(CubicMeter));
        row("US-Gallonen", Value(3, GallonUSLiquid).toString(), text("3 US-Gallonen"));
        row("britische Gallone", Value(1, GallonImperial).toString(), text("1 britische Gallone"));
        row("britische Gallonen", converter.unit(GallonImperial).description(), text("britische Gallonen"));
        row("US-Pints", Value(2, PintUSLiquid).toString(), text("2 US-Pints"));
        // Both spellings must give the degree, while the gradian is reached as "gon". Confusing
        // them would turn 10 grad into about 0.157 rad instead of 0.175.
        row("grad is a degree", found("grad"), id(Degree));
        row("Grad is a degree", found("Grad"), id(Degree));
        row("gon", found("gon"), id(Gradian));
        row("10 grad in rad", parsed("10 grad in rad"), conversion(10, Degree, Radian));
    }
    if (lang == QLatin1String("fr")) {
        row("1 ch", parsed("1 ch"), QStringLiteral("%1 -> %2 = 1").arg(int(Horsepower)).arg(int(InvalidUnit)));
        row("100 ch en kW", parsed("100 ch en kW"), conversion(100, Horsepower, Kilowatt));
        row("cheval", found("cheval"), id(Horsepower));
        row("chevaux", found("chevaux"), id(Horsepower));
        row("zloty", converter.unit(Pln).description(), text("zloty polonais"));
        row("zlotys", Value(3, Pln).toString(), text("3 zlotys"));
        row("réals", Value(3, Brl).toString(), text("3 réals"));
        // A fractional number needs its own check here: decimal comma and plural together.
        row("réals real", Value(2.5, Brl).toString(), text("2,5 réals"));
        row("un réal", Value(1, Brl).toString(), text("1 réal"));
        // Length to mass is refused, so the tool writes an error. The whole line is compared,
        // including the program's name and both categories.
        row("tool names the units", toolErrors({QStringLiteral("1"), QStringLiteral("km"), QStringLiteral("kg")}),
            text("velmora-convert: impossible de passer de l'unité kilomètres (Longueur) à l'unité kg (Masse)"));
    }
    if (lang == QLatin1String("es")) {
        // "en" and "a" both introduce the target and must lead to the same conversion.
        row("en", parsed("10 km en mi"), conversion(10, Kilometer, Mile));
        row("a", parsed("10 km a mi"), conversion(10, Kilometer, Mile));
        row("cdta.", converter.unit(Teaspoon).symbol(), text("cdta."));
        row("cda.", converter.unit(Tablespoon).symbol(), text("cda."));
        // The full stop is part of the name and must not stop the lookup.
        row("cdta. finds it", found("cdta."), id(Teaspoon));
        row("cucharaditas", converter.unit(Teaspoon).description(), text("cucharaditas"));
        row("weight per area", converter.category(WeightPerAreaCategory).name(), text("Masa por unidad de superficie"));
    }
    if (lang == QLatin1String("pl")) {
        row("mil is the mile", found("mil"), id(Mile));
        row("100 mil do km", parsed("100 mil do km"), conversion(100, Mile, Kilometer));
        // Three different prepositions may introduce the target; each is expected to give the same
        // result.
        row("do", parsed("100 km do mi"), conversion(100, Kilometer, Mile));
        row("na", parsed("100 km na mi"), conversion(100, Kilometer, Mile));
        row("w", parsed("100 km w mi"), conversion(100, Kilometer, Mile));
        // Case matters here: a lookup that fell back to "kg" would return the kilogram's
        // identifier.
        row("kG is not a kilogram", found("kG"), id(InvalidUnit));
        row("tool names the units", toolErrors({QStringLiteral("1"), QStringLiteral("km"), QStringLiteral("kg")}),
            text("velmora-convert: nie można przeliczyć z jednostki kilometry (Długość) na jednostkę kg (Masa)"));
    }
}

void TestCatalogueFindings::findings()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// The installed catalogue names the version that was built, not an old one.
void TestCatalogueFindings::versionInHeader()
{
    const Converter converter; // binds the domain
    // In gettext the empty message identifier stands for the catalogue's header. If no catalogue
    // is found, the empty string comes back and the check below fails.
    const QString header = QString::fromUtf8(dgettext("velmora6", ""));
    // The line end in the searched text makes the version match whole: without it, 1.2 would also
    // be found in 1.20.
    QVERIFY2(header.contains(QStringLiteral("Project-Id-Version: velmora " VELMORA_TEST_VERSION "\n")),
             qPrintable(header));
}

QTEST_GUILESS_MAIN(TestCatalogueFindings)
#include "tst_catalogue_findings.moc"
