// SPDX-License-Identifier: LGPL-2.1-or-later
// The names of a table whose catalogue translates some of its synonyms: the
// builder splits a translated list while it decodes it and takes the others
// as the compiler split them. Whatever way a category is built (with or
// without the prepared names, through the catalogue scope or gettext), its
// names are those that splitting each unit's synonyms gives, and its texts
// are the catalogue's, decoded as QString::fromUtf8 decodes them. Runs under
// LANGUAGE=xx with a catalogue compiled here.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "cataloguefile_p.h"
#include "cataloguescope_p.h"
#include "categorybuilder_p.h"
#include "gettextbinding_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include "testcatalogue.h"

#include <libintl.h>

#include <clocale>
#include <iterator>

using namespace Velmora;

namespace
{

constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("test unit symbol");

const CategoryDescription testCategory{
    CategoryId(9001), nullptr,       "Test names", nullptr, "Test names", "%1 value, %2 unit symbol (test)",
    "%1 %2",          symbolContext,
};

// One row per case; the catalogue below translates the texts of the cases
// that have a translation, and leaves the others to the compiler's split.
struct Case {
    const char *name;
    // The translation of the row's synonyms, or null for none.
    const char *translation;
    // The translation of the row's symbol, or null for none.
    const char *symbol;
};

constexpr Case cases[] = {
    {"two names", "Meter;Metern", nullptr},
    {"untranslated", nullptr, nullptr},
    {"separator at 15", "abcdefghijklmno;p", "Zz"},
    {"separator at 16", "abcdefghijklmnop;q", nullptr},
    {"separator at 17", "abcdefghijklmnopq;r", nullptr},
    {"separators at 7 and 8", "abcdefg;;hijkl", nullptr},
    {"separators at 3 and 4 of a tail", "abcdefghijklmnopqrs;;t;u", "z"},
    {"separators only", ";;;", nullptr},
    {"leading and trailing separators", ";abc;def;", nullptr},
    {"sixteen bytes, no separator", "abcdefghijklmnop", nullptr},
    {"thirty-three bytes", "abcdefghijklmnop;abcdefghijklmno;x", nullptr},
    {"non-ASCII first", "Ångström;Å;A", "Å"},
    {"non-ASCII after sixteen bytes", "abcdefghijklmnop;ü;x;yz", nullptr},
    {"separator beside non-ASCII", "ü;ö;;ä", nullptr},
    {"non-ASCII in a tail of eight", "abcdefghijklmnopqrst°;°F", nullptr},
    {"beyond the BMP", "\xf0\x9d\x84\x9e;clef;x\xf0\x9d\x84\x9e", nullptr},
    {"untranslated after translated", nullptr, "Y"},
    {"one name", "Kilogramm", nullptr},
    {"translated as itself", "eighteen;18", "s18"},
};

// clang-format off
constexpr UnitRow testUnits[] = {
    {UnitId(90000), VS("s0"),  1,  DefaultUnit, VD("unit 0"),  VR("%1 u0"),  VP("%1 u0", "%1 u0s"),   VN("m;metre;metres"), nullptr},
    {UnitId(90001), VS("s1"),  2,  CommonUnit,  VD("unit 1"),  VR("%1 u1"),  VP("%1 u1", "%1 u1s"),   VN("one;;first"), nullptr},
    {UnitId(90002), VS("s2"),  3,  PlainUnit,   VD("unit 2"),  VR("%1 u2"),  VP("%1 u2", "%1 u2s"),   VN("two"), nullptr},
    {UnitId(90003), VS("s3"),  4,  PlainUnit,   VD("unit 3"),  VR("%1 u3"),  VP("%1 u3", "%1 u3s"),   VN("three;3"), nullptr},
    {UnitId(90004), VS("s4"),  5,  PlainUnit,   VD("unit 4"),  VR("%1 u4"),  VP("%1 u4", "%1 u4s"),   VN("four;4"), nullptr},
    {UnitId(90005), VS("s5"),  6,  PlainUnit,   VD("unit 5"),  VR("%1 u5"),  VP("%1 u5", "%1 u5s"),   VN("five;5"), nullptr},
    {UnitId(90006), VS("s6"),  7,  PlainUnit,   VD("unit 6"),  VR("%1 u6"),  VP("%1 u6", "%1 u6s"),   VN("six;6"), nullptr},
    {UnitId(90007), VS("s7"),  8,  PlainUnit,   VD("unit 7"),  VR("%1 u7"),  VP("%1 u7", "%1 u7s"),   VN("seven;7"), nullptr},
    {UnitId(90008), VS("s8"),  9,  PlainUnit,   VD("unit 8"),  VR("%1 u8"),  VP("%1 u8", "%1 u8s"),   VN("eight;8"), nullptr},
    {UnitId(90009), VS("s9"),  10, PlainUnit,   VD("unit 9"),  VR("%1 u9"),  VP("%1 u9", "%1 u9s"),   VN("nine;9"), nullptr},
    {UnitId(90010), VS("s10"), 11, PlainUnit,   VD("unit 10"), VR("%1 u10"), VP("%1 u10", "%1 u10s"), VN("ten;10"), nullptr},
    {UnitId(90011), VS("s11"), 12, PlainUnit,   VD("unit 11"), VR("%1 u11"), VP("%1 u11", "%1 u11s"), VN("eleven;11"), nullptr},
    {UnitId(90012), VS("s12"), 13, PlainUnit,   VD("unit 12"), VR("%1 u12"), VP("%1 u12", "%1 u12s"), VN("twelve;12"), nullptr},
    {UnitId(90013), VS("s13"), 14, PlainUnit,   VD("unit 13"), VR("%1 u13"), VP("%1 u13", "%1 u13s"), VN("thirteen;13"), nullptr},
    {UnitId(90014), VS("s14"), 15, PlainUnit,   VD("unit 14"), VR("%1 u14"), VP("%1 u14", "%1 u14s"), VN("fourteen;14"), nullptr},
    {UnitId(90015), VS("s15"), 16, PlainUnit,   VD("unit 15"), VR("%1 u15"), VP("%1 u15", "%1 u15s"), VN("fifteen;15"), nullptr},
    {UnitId(90016), VS("s16"), 17, PlainUnit,   VD("unit 16"), VR("%1 u16"), VP("%1 u16", "%1 u16s"), VN(";sixteen;;16;"), nullptr},
    {UnitId(90017), VS("s17"), 18, PlainUnit,   VD("unit 17"), VR("%1 u17"), VP("%1 u17", "%1 u17s"), VN("seventeen"), nullptr},
    {UnitId(90018), VS("s18"), 19, PlainUnit,   VD("unit 18"), VR("%1 u18"), VP("%1 u18", "%1 u18s"), VN("eighteen;18"), nullptr},
};
// clang-format on
static_assert(std::size(testUnits) == std::size(cases));
constexpr auto testNames = VELMORA_PREPARED_NAMES(testUnits);

using TestCatalogue::quoted;

// The names that splitting @p synonyms at every ';' gives, empty parts
// dropped, as (start, length) pairs.
QList<QPair<int, int>> expectedNames(const QString &synonyms)
{
    QList<QPair<int, int>> names;
    qsizetype start = 0;
    while (start <= synonyms.size()) {
        qsizetype end = synonyms.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = synonyms.size();
        if (end > start)
            names.append({int(start), int(end - start)});
        start = end + 1;
    }
    return names;
}

enum class Build { ScopeWithNames, ScopeWithoutNames, GettextWithNames, GettextWithoutNames };

} // namespace

class TestTranslatedNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void names_data();
    void names();
    void checkedMappings_data();
    void checkedMappings();

private:
    UnitCategory build(Build how) const;

    QTemporaryDir m_dir;
};

void TestTranslatedNames::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("xx"));
    QByteArray po = TestCatalogue::header;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].translation) {
            po += "msgctxt " + quoted(synonymsContext) + "\nmsgid " + quoted(testUnits[i].synonyms.utf8) + "\nmsgstr "
                + quoted(cases[i].translation) + "\n\n";
        }
        if (cases[i].symbol) {
            po += "msgctxt " + quoted(symbolContext) + "\nmsgid " + quoted(testUnits[i].symbol.utf8) + "\nmsgstr "
                + quoted(cases[i].symbol) + "\n\n";
        }
    }
    TestCatalogue::compile(m_dir.path(), po);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(bindtextdomain(translationDomain, QFile::encodeName(m_dir.path()).constData()));
    QVERIFY(std::setlocale(LC_ALL, ""));
    // The catalogue answers, so that the cases below test its translations.
    QVERIFY(hasCatalogue(translationDomain));
}

UnitCategory TestTranslatedNames::build(Build how) const
{
    const bool withNames = how == Build::ScopeWithNames || how == Build::GettextWithNames;
    const auto make = [withNames] {
        return withNames ? buildCategory(testCategory, testUnits, testNames) : buildCategory(testCategory, testUnits);
    };
    if (how == Build::ScopeWithNames || how == Build::ScopeWithoutNames) {
        const CatalogueScope scope(translationDomain);
        return make();
    }
    return make();
}

void TestTranslatedNames::names_data()
{
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("row");

    const char *const builds[] = {"scope, prepared names", "scope, no prepared names", "gettext, prepared names",
                                  "gettext, no prepared names"};
    for (int b = 0; b < 4; ++b) {
        for (std::size_t i = 0; i < std::size(cases); ++i)
            QTest::addRow("%s: %s", builds[b], cases[i].name) << b << int(i);
    }
}

void TestTranslatedNames::names()
{
    QFETCH(int, build);
    QFETCH(int, row);

    const UnitCategory category = this->build(Build(build));
    const UnitCategoryPrivate *const d = UnitCategoryPrivate::get(category);
    QCOMPARE(d->m_units.size(), qsizetype(std::size(testUnits)));
    const Case &c = cases[row];
    const UnitRow &source = testUnits[row];

    // The texts as the catalogue gives them.
    const UnitPrivate *const unit = UnitPrivate::get(d->m_units.at(row));
    const QString synonyms = c.translation ? QString::fromUtf8(c.translation) : QString::fromUtf8(source.synonyms.utf8);
    QCOMPARE(unit->m_synonyms, synonyms);
    QCOMPARE(unit->m_symbol, c.symbol ? QString::fromUtf8(c.symbol) : QString::fromUtf8(source.symbol.utf8));
    QCOMPARE(unit->m_description, QString::fromUtf8(source.description.utf8));
    // A translation that is the source text serves the compiler's text.
    QCOMPARE(unit->m_staticSynonyms, !c.translation || qstrcmp(c.translation, source.synonyms.utf8) == 0);

    // Every name of the unit, in order, once.
    QList<QPair<int, int>> names;
    for (const UnitsByName::AddedName &added : d->m_unitsByName.addedNames()) {
        if (added.unit == quint32(row))
            names.append({int(added.start), int(added.length)});
    }
    QCOMPARE(names, expectedNames(synonyms));
    // The names of all units, unit after unit.
    quint32 previous = 0;
    for (const UnitsByName::AddedName &added : d->m_unitsByName.addedNames()) {
        QVERIFY(added.unit >= previous);
        previous = added.unit;
    }
    // A category searched by a name finds the unit that has it last.
    for (const auto &[start, length] : std::as_const(names)) {
        const QString name = synonyms.mid(start, length);
        int owner = -1;
        for (int i = 0; i < int(std::size(testUnits)); ++i) {
            if (UnitPrivate::get(d->m_units.at(i))->m_synonyms.split(QLatin1Char(';')).contains(name))
                owner = i;
        }
        QVERIFY(owner >= 0);
        QCOMPARE(category.unit(name).id(), testUnits[owner].id);
    }
}

// The check keeps the mapping of a sound file it reads while a
// CheckedMappings is active, and only then; the mapping holds the file.
void TestTranslatedNames::checkedMappings_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("kept");

    QTest::newRow("sound file") << 0 << true << true;
    QTest::newRow("no one asks") << 0 << false << false;
    QTest::newRow("shorter than a header") << 20 << true << false;
    QTest::newRow("string tables cut off") << 200 << true << false;
}

void TestTranslatedNames::checkedMappings()
{
    QFETCH(int, keep);
    QFETCH(bool, active);
    QFETCH(bool, kept);

    // A domain of its own per row: each situation is checked once.
    static int rows = 0;
    const QByteArray domain = "velmora-mapping-test-" + QByteArray::number(++rows);
    const QString directory = m_dir.path() + QStringLiteral("/mapping%1/xx/LC_MESSAGES").arg(rows);
    QVERIFY(QDir().mkpath(directory));
    const QString path = directory + QLatin1Char('/') + QString::fromLatin1(domain) + QStringLiteral(".mo");
    QVERIFY(QFile::copy(m_dir.path() + QStringLiteral("/xx/LC_MESSAGES/velmora6.mo"), path));
    QFile file(path);
    if (keep) {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(keep));
        file.close();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bindtextdomain(domain.constData(),
                           QFile::encodeName(m_dir.path() + QStringLiteral("/mapping%1").arg(rows)).constData()));

    MappedFile mapped;
    if (active) {
        CheckedMappings checked;
        if (keep)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is malformed")));
        QCOMPARE(GettextBinding::mayReadCatalogues(domain.constData()), !keep);
        QCOMPARE(checked.take(path, mapped), kept);
        // Taken once.
        MappedFile again;
        QVERIFY(!checked.take(path, again));
    } else {
        QVERIFY(GettextBinding::mayReadCatalogues(domain.constData()));
        QVERIFY(!CheckedMappings::current());
    }
    QCOMPARE(mapped.data() != nullptr, kept);
    if (kept)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(mapped.data()), mapped.size()), bytes);
}

QTEST_GUILESS_MAIN(TestTranslatedNames)
#include "tst_translatednames.moc"
