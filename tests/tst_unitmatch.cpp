// SPDX-License-Identifier: LGPL-2.1-or-later
// Forgiving unit matching and completion: exact names first, case where it
// decides, stand-ins and diacritics, bounded misspellings, categories.
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include <QTest>

using namespace Velmora;

// QTest::addColumn and QFETCH find a column's type through Qt's metatype system. The macro has to
// stand at global scope with the type named in full, ahead of the _data() functions that use these
// types as columns.
Q_DECLARE_METATYPE(Velmora::UnitId)
Q_DECLARE_METATYPE(Velmora::CategoryId)
Q_DECLARE_METATYPE(Velmora::UnitMatch::Kind)

namespace
{

// Puts the whole ranking on one line for a failure message. The order of the list is kept, so the
// message shows what came ahead of the unit a row expected; an empty list gives an empty string.
QString describe(const QList<UnitMatch> &matches)
{
    QStringList parts;
    for (const UnitMatch &m : matches)
        parts.append(QStringLiteral("%1 [%2] via \"%3\" kind %4 distance %5")
                         .arg(m.unit().symbol(), m.category().name(), m.name())
                         .arg(int(m.kind()))
                         .arg(m.distance()));
    return parts.join(QStringLiteral("; "));
}

} // namespace

// Checks matchUnits() and completeUnits() against the library's own unit tables. Table-driven
// slots take their rows from the _data() slot of the same name, while the others walk the registry
// or test one fixed text. There is no shared state: each slot gets its own Converter, so slots can
// be added, dropped or reordered freely.
class TestUnitMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void match_data();
    void match();
    void noMatch_data();
    void noMatch();
    void everyNameFindsItsUnit();
    void categoriesTellSharedNamesApart();
    void complete_data();
    void complete();
    void completionPutsCommonUnitsFirst();
    void equallyGoodNamesOfOneUnit_data();
    void equallyGoodNamesOfOneUnit();
};

// Each row gives a text, the category to search and what the first match must be. The columns are
// streamed by position, so a new one needs a value in every row.
void TestUnitMatch::match_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CategoryId>("category");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<UnitMatch::Kind>("kind");
    QTest::addColumn<int>("distance");
    // A unit ranked right after the first, or InvalidUnit.
    QTest::addColumn<UnitId>("runnerUp");

    // Passed as the category, this sets no limit: the search covers all categories.
    const CategoryId all = InvalidCategory;
    QTest::newRow("exact") << QStringLiteral("km") << all << Kilometer << UnitMatch::ExactMatch << 0 << InvalidUnit;
    QTest::newRow("upper case") << QStringLiteral("KM") << all << Kilometer << UnitMatch::CaseInsensitiveMatch << 0
                                << InvalidUnit;
    QTest::newRow("capitalised") << QStringLiteral("Kilometers") << all << Kilometer
                                 << UnitMatch::CaseInsensitiveMatch << 0 << InvalidUnit;
    // Where case decides, the exact-case unit comes first and the other after it.
    QTest::newRow("mm before Mm") << QStringLiteral("mm") << all << Millimeter << UnitMatch::ExactMatch << 0
                                  << Megameter;
    QTest::newRow("Mm before mm") << QStringLiteral("Mm") << all << Megameter << UnitMatch::ExactMatch << 0
                                  << Millimeter;
    // Both symbols become "mb" once case is ignored, so only the exact spelling puts the megabyte
    // ahead of the millibar.
    QTest::newRow("MB before Mb") << QStringLiteral("MB") << all << Megabyte << UnitMatch::ExactMatch << 0
                                  << Millibar;
    QTest::newRow("unit's own symbol") << QStringLiteral("bft") << all << Beaufort << UnitMatch::ExactMatch << 0
                                       << InvalidUnit;
    QTest::newRow("rack unit symbol") << QStringLiteral("ru") << all << RackUnit << UnitMatch::ExactMatch << 0
                                      << InvalidUnit;
    QTest::newRow("J/mol") << QStringLiteral("J/mol") << all << JoulePerMole << UnitMatch::ExactMatch << 0
                           << InvalidUnit;
    QTest::newRow("W/m·K") << QStringLiteral("W/m·K") << all << WattPerMeterKelvin << UnitMatch::ExactMatch << 0
                           << InvalidUnit;
    // The blank stands in for the middle dot of the row above. That costs no edit, so the distance
    // stays 0 and only the kind drops from exact to normalized.
    QTest::newRow("W/m K") << QStringLiteral("W/m K") << all << WattPerMeterKelvin << UnitMatch::NormalizedMatch
                           << 0 << InvalidUnit;
    // This row and the next search the same text. Limited to Permeability, Micrometer2 is the best
    // match; without a limit SquareMicrometer wins and Micrometer2 comes second.
    QTest::newRow("µm² in Permeability") << QStringLiteral("µm²") << PermeabilityCategory << Micrometer2
                                         << UnitMatch::ExactMatch << 0 << InvalidUnit;
    QTest::newRow("µm² anywhere") << QStringLiteral("µm²") << all << SquareMicrometer << UnitMatch::ExactMatch
                                  << 0 << Micrometer2;
    QTest::newRow("Greek mu for micro") << QStringLiteral("\u03BCm") << all << Micrometer
                                        << UnitMatch::NormalizedMatch << 0 << InvalidUnit;
    QTest::newRow("um") << QStringLiteral("um") << all << Micrometer << UnitMatch::ExactMatch << 0 << InvalidUnit;
    QTest::newRow("Angstrom") << QStringLiteral("Angstrom") << all << Angstrom << UnitMatch::ExactMatch << 0
                              << InvalidUnit;
    QTest::newRow("ANGSTROM") << QStringLiteral("ANGSTROM") << all << Angstrom << UnitMatch::CaseInsensitiveMatch
                              << 0 << InvalidUnit;
    QTest::newRow("Romer") << QStringLiteral("Romer") << all << Romer << UnitMatch::ExactMatch << 0 << InvalidUnit;
    QTest::newRow("Rømer lower case") << QStringLiteral("rømer") << all << Romer
                                      << UnitMatch::CaseInsensitiveMatch << 0 << InvalidUnit;
    QTest::newRow("Réaumur without accent") << QStringLiteral("Reaumur") << all << Reaumur << UnitMatch::ExactMatch
                                            << 0 << InvalidUnit;
    QTest::newRow("deg C") << QStringLiteral("deg C") << all << Celsius << UnitMatch::NormalizedMatch << 0
                           << InvalidUnit;
    QTest::newRow("degC") << QStringLiteral("degC") << all << Celsius << UnitMatch::NormalizedMatch << 0
                          << InvalidUnit;
    QTest::newRow("m2") << QStringLiteral("m2") << all << SquareMeter << UnitMatch::ExactMatch << 0 << InvalidUnit;
    QTest::newRow("m^2") << QStringLiteral("m^2") << all << SquareMeter << UnitMatch::ExactMatch << 0
                         << InvalidUnit;
    QTest::newRow("sq m") << QStringLiteral("sq m") << all << SquareMeter << UnitMatch::ExactMatch << 0
                          << InvalidUnit;
    // Differs from the row above only by its full stops, which lower the kind to normalized but
    // add no distance.
    QTest::newRow("sq. m.") << QStringLiteral("sq. m.") << all << SquareMeter << UnitMatch::NormalizedMatch << 0
                            << InvalidUnit;
    QTest::newRow("prime for arc minute") << QStringLiteral("′") << all << ArcMinute
                                          << UnitMatch::NormalizedMatch << 0 << InvalidUnit;
    QTest::newRow("kWh with dot operator") << QStringLiteral("kW·h") << all << KilowattHour
                                           << UnitMatch::NormalizedMatch << 0 << InvalidUnit;
    // Turning the last two letters round gives "kilometer". The swap is expected to cost one edit,
    // where replacing both letters would cost two.
    QTest::newRow("kilometre") << QStringLiteral("kilometre") << all << Kilometer << UnitMatch::MisspeltMatch << 1
                               << InvalidUnit;
    // One letter is missing, the e before "ter", hence distance 1.
    QTest::newRow("kilomter") << QStringLiteral("kilomter") << all << Kilometer << UnitMatch::MisspeltMatch << 1
                              << InvalidUnit;
    QTest::newRow("farenheit") << QStringLiteral("farenheit") << all << Fahrenheit << UnitMatch::MisspeltMatch << 1
                               << InvalidUnit;
    // The text lacks only the last e of "centimeters", so the expected distance is 1.
    QTest::newRow("two slips in a long name") << QStringLiteral("centimetrs") << all << Centimeter
                                              << UnitMatch::MisspeltMatch << 1 << InvalidUnit;
    QTest::newRow("misspelt within a category") << QStringLiteral("kilogrm") << MassCategory << Kilogram
                                                << UnitMatch::MisspeltMatch << 1 << InvalidUnit;
}

// Checks the first match against the row, then the rules for the whole list: its category limit,
// its order and no repeated neighbours.
void TestUnitMatch::match()
{
    QFETCH(QString, text);
    QFETCH(CategoryId, category);
    QFETCH(UnitId, unit);
    QFETCH(UnitMatch::Kind, kind);
    QFETCH(int, distance);
    QFETCH(UnitId, runnerUp);

    const QList<UnitMatch> matches = Converter().matchUnits(text, category);
    // Must come before front(), which is undefined on an empty list; a failed check returns from
    // the function.
    QVERIFY2(!matches.isEmpty(), qPrintable(text));
    const UnitMatch &best = matches.front();
    QVERIFY2(best.unit().id() == unit, qPrintable(describe(matches)));
    QCOMPARE(best.kind(), kind);
    QCOMPARE(best.distance(), distance);
    QCOMPARE(best.category(), best.unit().category());
    QVERIFY(!best.name().isEmpty());
    // InvalidUnit means that the row says nothing about the second place, not that the list has to
    // end after the first match.
    if (runnerUp != InvalidUnit) {
        QVERIFY2(matches.size() > 1 && matches.at(1).unit().id() == runnerUp, qPrintable(describe(matches)));
    }
    for (const UnitMatch &m : matches) {
        if (category != InvalidCategory)
            QCOMPARE(m.category().id(), category);
    }
    // Best first: kinds never go back to a closer one, distances grow within a kind.
    for (qsizetype i = 1; i < matches.size(); ++i) {
        const UnitMatch &a = matches.at(i - 1);
        const UnitMatch &b = matches.at(i);
        // Relies on the enumerators of Kind running from the closest match to the loosest. A
        // normalized match at distance 0 followed by a misspelt one at 1 passes; misspelt at 2
        // followed by misspelt at 1 fails.
        QVERIFY2(a.kind() < b.kind() || (a.kind() == b.kind() && a.distance() <= b.distance()),
                 qPrintable(describe(matches)));
        // Compares neighbours only, so a repeat further down the list would not be noticed here.
        QVERIFY2(a.unit() != b.unit() || a.category() != b.category(), qPrintable(describe(matches)));
    }
    // The third argument caps the length of the list. The uncapped search found something, so a
    // cap of one has to give exactly one match.
    QVERIFY(Converter().matchUnits(text, category, 1).size() == 1);
}

void TestUnitMatch::noMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CategoryId>("category");

    // Short texts match nothing inexactly, however close.
    QTest::newRow("kmm") << QStringLiteral("kmm") << InvalidCategory;
    QTest::newRow("xm") << QStringLiteral("xm") << InvalidCategory;
    // The category limit holds even for a text that matches a unit elsewhere exactly.
    QTest::newRow("wrong category") << QStringLiteral("km") << MassCategory;
    QTest::newRow("far from any name") << QStringLiteral("parsnips") << InvalidCategory;
    QTest::newRow("empty") << QString() << InvalidCategory;
    QTest::newRow("blanks") << QStringLiteral("   ") << InvalidCategory;
    // Twenty copies of a nine-letter name make 180 characters.
    QTest::newRow("too long") << QStringLiteral("kilometer").repeated(20) << InvalidCategory;
    // The text must be neither cut at the NUL nor stripped of it: stripping would leave "km",
    // which matches exactly.
    QTest::newRow("NUL") << QStringLiteral("k") + QChar(0) + QStringLiteral("m") << InvalidCategory;
    // U+DFFF is the second half of a surrogate pair; without a first half before it the text is
    // not valid UTF-16.
    QTest::newRow("lone surrogate") << QStringLiteral("k") + QChar(0xDFFF) << InvalidCategory;
    // An unknown category has to give nothing, rather than count as no limit.
    QTest::newRow("no such category") << QStringLiteral("km") << CategoryId(99);
}

void TestUnitMatch::noMatch()
{
    QFETCH(QString, text);
    QFETCH(CategoryId, category);
    const QList<UnitMatch> matches = Converter().matchUnits(text, category);
    QVERIFY2(matches.isEmpty(), qPrintable(describe(matches)));
    // A maximum of zero gives an empty list even for a text that has an exact match. This does not
    // depend on the row.
    QVERIFY(Converter().matchUnits(QStringLiteral("km"), InvalidCategory, 0).isEmpty());
}

// Round trip over the whole registry: each name and each symbol is searched within its own
// category, so units added to the tables are covered without a new row.
void TestUnitMatch::everyNameFindsItsUnit()
{
    const Converter converter;
    int checked = 0;
    for (const UnitCategory &category : converter.categories()) {
        for (const QString &name : category.allUnits()) {
            const QList<UnitMatch> matches = converter.matchUnits(name, category.id(), 1);
            const QString context = category.name() + QStringLiteral(": ") + name;
            QVERIFY2(matches.size() == 1, qPrintable(context));
            // Names are matched with their spaces evened out, as typed.
            if (name.simplified() != name)
                continue;
            // The expected unit comes from the category's own lookup by name, so forgiving
            // matching has to settle a shared name in the same way.
            QVERIFY2(matches.front().unit() == category.unit(name), qPrintable(context));
            QCOMPARE(matches.front().kind(), UnitMatch::ExactMatch);
            ++checked;
        }
        // Symbols get a pass of their own because a symbol need not be among the category's names.
        // The unit itself is compared only where the plain lookup does not know the symbol.
        for (const Unit &unit : category.units()) {
            const QList<UnitMatch> matches = converter.matchUnits(unit.symbol(), category.id());
            const QString context = category.name() + QStringLiteral(": ") + unit.symbol();
            QVERIFY2(!matches.isEmpty(), qPrintable(context));
            QCOMPARE(matches.front().kind(), UnitMatch::ExactMatch);
            // A symbol that is another unit's synonym finds that unit first.
            if (!category.hasUnit(unit.symbol()))
                QVERIFY2(matches.front().unit() == unit, qPrintable(context + describe(matches)));
            ++checked;
        }
    }
    // Keeps the test from passing without work: with an empty or shrunken registry the loops would
    // find nothing to complain about.
    QVERIFY(checked > 1000);
}

void TestUnitMatch::categoriesTellSharedNamesApart()
{
    const QList<UnitMatch> matches = Converter().matchUnits(QStringLiteral("N"));
    QList<CategoryId> categories;
    for (const UnitMatch &m : matches) {
        // Looser matches may follow in the list; only the units that bear exactly this name are
        // compared.
        if (m.kind() == UnitMatch::ExactMatch)
            categories.append(m.category().id());
    }
    // Comparing lists takes order into account, so the ranking of the categories is tested as well
    // as their presence.
    const QList<CategoryId> expected = {TemperatureCategory, MassCategory, ForceCategory};
    QCOMPARE(categories, expected);
    // The first forgiving match has to agree with the plain lookup across all categories.
    QCOMPARE(matches.front().unit(), Converter().unit(QStringLiteral("N")));
}

void TestUnitMatch::complete_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<CategoryId>("category");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<UnitId>("first");
    // Units that must be offered too.
    QTest::addColumn<QList<int>>("offered");

    // No symbol is needed for a completion: "km" does not begin with "ki", but the name
    // "kilometer" does.
    QTest::newRow("ki") << QStringLiteral("ki") << InvalidCategory << 10 << Kilometer
                        << QList<int>{Kilogram, Kilowatt};
    QTest::newRow("ki in Mass") << QStringLiteral("ki") << MassCategory << 10 << Kilogram << QList<int>();
    QTest::newRow("case ignored") << QStringLiteral("KILOM") << InvalidCategory << 10 << Kilometer << QList<int>();
    QTest::newRow("diacritics ignored") << QStringLiteral("ang") << LengthCategory << 10 << Angstrom
                                        << QList<int>();
    QTest::newRow("µ as u") << QStringLiteral("um") << LengthCategory << 10 << Micrometer << QList<int>();
    // The maximum of 3 is passed to the search and also bounds the size that complete() accepts.
    QTest::newRow("one letter, bounded") << QStringLiteral("k") << InvalidCategory << 3 << Kilometer
                                         << QList<int>();
}

void TestUnitMatch::complete()
{
    QFETCH(QString, prefix);
    QFETCH(CategoryId, category);
    QFETCH(int, maximum);
    QFETCH(UnitId, first);
    QFETCH(QList<int>, offered);

    const QList<UnitMatch> completions = Converter().completeUnits(prefix, category, maximum);
    QVERIFY2(!completions.isEmpty(), qPrintable(prefix));
    QVERIFY(completions.size() <= maximum);
    QVERIFY2(completions.front().unit().id() == first, qPrintable(describe(completions)));
    QList<int> ids;
    QList<Unit> units;
    for (const UnitMatch &m : completions) {
        // Looks through all the completions so far, so a unit that matches by several names must
        // still be offered once.
        QVERIFY2(!units.contains(m.unit()), qPrintable(describe(completions)));
        units.append(m.unit());
        QCOMPARE(m.kind(), UnitMatch::PrefixMatch);
        if (category != InvalidCategory)
            QCOMPARE(m.category().id(), category);
        ids.append(m.unit().id());
        // The completed name is a name that finds the unit.
        const QList<UnitMatch> back = Converter().matchUnits(m.name(), m.category().id(), 1);
        // The emptiness test comes first so that front() is not reached on an empty list.
        QVERIFY2(!back.isEmpty() && back.front().unit() == m.unit(), qPrintable(m.name()));
    }
    for (const int unit : offered)
        QVERIFY2(ids.contains(unit), qPrintable(describe(completions)));
}

void TestUnitMatch::completionPutsCommonUnitsFirst()
{
    const Converter converter;
    const QList<UnitMatch> completions = converter.completeUnits(QStringLiteral("m"), InvalidCategory, 40);
    // The full 40 are needed: the list has to be long enough to run past the common units into the
    // others.
    QCOMPARE(completions.size(), 40);
    bool uncommonSeen = false;
    for (const UnitMatch &m : completions) {
        const bool common = m.category().mostCommonUnits().contains(m.unit());
        // Once an uncommon unit has been seen, no common one may follow: common, uncommon, common
        // fails at the third. The flag is updated after this check and never goes back to false.
        if (uncommonSeen)
            QVERIFY2(!common, qPrintable(describe(completions)));
        uncommonSeen = uncommonSeen || !common;
    }
    // Without an uncommon unit in the list, the order check above would have tested nothing.
    QVERIFY(uncommonSeen);
    QVERIFY(converter.completeUnits(QString()).isEmpty());
    QVERIFY(converter.completeUnits(QStringLiteral("zzzz")).isEmpty());
    QVERIFY(converter.completeUnits(QStringLiteral("k"), InvalidCategory, 0).isEmpty());
}

void TestUnitMatch::equallyGoodNamesOfOneUnit_data()
{
    QTest::addColumn<bool>("completion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<UnitMatch::Kind>("kind");

    // Of a unit's names that match equally well, the first by text of its
    // table's names is reported: "-" sorts before "y", "A" before "Å".
    QTest::newRow("case ignored, two spellings") << false << QStringLiteral("LIGHTYEAR") << LightYear
                                                 << QStringLiteral("light-year") << UnitMatch::CaseInsensitiveMatch;
    // The Ö of the text meets a plain o in the reported name, so ignoring diacritics still counts
    // as a case-insensitive match.
    QTest::newRow("case ignored, four spellings") << false << QStringLiteral("ANGSTRÖM") << Angstrom
                                                  << QStringLiteral("Angstrom") << UnitMatch::CaseInsensitiveMatch;
    QTest::newRow("evened out") << false << QStringLiteral("LIGHT-YEARS") << LightYear << QStringLiteral("light-years")
                                << UnitMatch::CaseInsensitiveMatch;
    // Misspellings: the shorter of the names one edit away.
    QTest::newRow("misspelt, one edit from two names")
        << false << QStringLiteral("angstrome") << Angstrom << QStringLiteral("Angstrom") << UnitMatch::MisspeltMatch;
    // Combines a superfluous e with a diacritic; the name reported is still the one without
    // diacritics.
    QTest::newRow("misspelt with a diacritic")
        << false << QStringLiteral("angströme") << Angstrom << QStringLiteral("Angstrom") << UnitMatch::MisspeltMatch;
    // Completion offers one name per unit and key: "lightyear" is "light-year" evened out.
    QTest::newRow("completion, one name per key")
        << true << QStringLiteral("lightye") << LightYear << QStringLiteral("light-year") << UnitMatch::PrefixMatch;
    QTest::newRow("completion, diacritics ignored")
        << true << QStringLiteral("Ång") << Angstrom << QStringLiteral("Angstrom") << UnitMatch::PrefixMatch;
}

// Runs either search, as the completion column says, and checks which of the unit's names is
// reported, first over all categories and then within the category of the best match.
void TestUnitMatch::equallyGoodNamesOfOneUnit()
{
    QFETCH(bool, completion);
    QFETCH(QString, text);
    QFETCH(UnitId, unit);
    QFETCH(QString, name);
    QFETCH(UnitMatch::Kind, kind);

    const Converter converter;
    const QList<UnitMatch> matches = completion ? converter.completeUnits(text) : converter.matchUnits(text);
    QVERIFY2(!matches.isEmpty(), qPrintable(text));
    QVERIFY2(matches.front().unit().id() == unit, qPrintable(describe(matches)));
    QCOMPARE(matches.front().name(), name);
    QCOMPARE(matches.front().kind(), kind);
    // The same within the unit's category.
    const UnitMatch inCategory = completion ? converter.completeUnits(text, matches.front().category().id()).front()
                                            : converter.matchUnits(text, matches.front().category().id()).front();
    // The choice between equally good names must not change when the search is limited to one
    // category.
    QCOMPARE(inCategory.name(), name);
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestUnitMatch)
#include "tst_unitmatch.moc"
