// SPDX-License-Identifier: LGPL-2.1-or-later
// The names the compiler splits and hashes from the unit tables: the same
// names, in the same order and with the same hashes, as the run-time split
// and StringIndex give for the same units.
#include <QTest>

#include <array>
#include <iterator>

#include "categories_p.h"
#include "categorybuilder_p.h"
#include "stringindex_p.h"
#include "unitcategory_p.h"

using namespace Velmora;

class TestPreparedNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hashOf_data();
    void hashOf();
    void tables_data();
    void tables();
};

namespace
{

// Texts around the four code units of a hash step, and beyond Latin-1.
struct Sample {
    const char *name;
    const char16_t *text;
    std::size_t length;
};
constexpr Sample samples[] = {
    {"empty", u"", 0},
    {"length 1", u"a", 1},
    {"length 2", u"ab", 2},
    {"length 3", u"abc", 3},
    {"length 4", u"abcd", 4},
    {"length 5", u"abcde", 5},
    {"length 6", u"abcdef", 6},
    {"length 7", u"abcdefg", 7},
    {"length 8", u"abcdefgh", 8},
    {"length 9", u"abcdefghi", 9},
    {"length 10", u"abcdefghij", 10},
    {"beyond Latin-1", u"µm²·Å", 5},
    {"surrogate pair", u"\U0001D11E clef", 7},
    {"high code units", u"\uffff\u8000\ufffe", 3},
};

// The hashes as the compiler computes them for the tables.
constexpr std::array<quint32, std::size(samples)> compiledHashes()
{
    std::array<quint32, std::size(samples)> hashes{};
    for (std::size_t i = 0; i < std::size(samples); ++i)
        hashes[i] = StringIndex::hashOf(samples[i].text, samples[i].length);
    return hashes;
}
constexpr std::array<quint32, std::size(samples)> compiled = compiledHashes();

} // namespace

void TestPreparedNames::hashOf_data()
{
    QTest::addColumn<int>("sample");
    for (std::size_t i = 0; i < std::size(samples); ++i)
        QTest::newRow(samples[i].name) << int(i);
}

// What the compiler computed equals what a lookup computes at run time.
void TestPreparedNames::hashOf()
{
    QFETCH(int, sample);
    const QString text = QString::fromUtf16(samples[sample].text, qsizetype(samples[sample].length));
    QCOMPARE(std::size_t(text.size()), samples[sample].length);
    const quint32 prepared = compiled[std::size_t(sample)];
    const quint32 atRunTime = StringIndex::hashOf(text);
    QVERIFY2(prepared == atRunTime, qPrintable(QStringLiteral("%1 != %2").arg(prepared).arg(atRunTime)));
}

void TestPreparedNames::tables_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("prepared");
    // The weight per area builds its names at run time: its silk unit's
    // synonyms have a context of their own.
    const int count = int(std::size(categoryDefinitions));
    for (int i = 0; i < count; ++i)
        QTest::addRow("%d", i) << i << (categoryDefinitions[i] != &makeWeightPerAreaCategory);
}

void TestPreparedNames::tables()
{
    QFETCH(int, index);
    QFETCH(bool, prepared);
    // No catalogue is in force: every table's names are the prepared ones.
    const UnitCategory category = categoryDefinitions[index]();
    const UnitCategoryPrivate *d = UnitCategoryPrivate::get(category);
    QVERIFY(d);
    // The currencies' lists are the prepared ones only while QLocale names
    // every territory as it did when the table was written.
    if (category.id() == CurrencyCategory) {
        for (const Unit &unit : d->m_units)
            prepared = prepared && UnitPrivate::get(unit)->m_staticSynonyms;
    }
    QVERIFY2(bool(d->m_nameHashes) == prepared, qPrintable(category.name()));
    const UnitsByName::AddedNames &added = d->m_unitsByName.addedNames();

    UnitsByName split(d->m_units);
    split.addNamesOf(0);
    const UnitsByName::AddedNames &atRunTime = split.addedNames();
    QCOMPARE(added.size(), atRunTime.size());
    QVERIFY(!added.empty());
    for (std::size_t i = 0; i < added.size(); ++i) {
        const QString where =
            QStringLiteral("%1, name %2: '%3'").arg(category.name()).arg(i).arg(split.nameOf(atRunTime[i]).toString());
        QVERIFY2(added[i].unit == atRunTime[i].unit && added[i].start == atRunTime[i].start
                     && added[i].length == atRunTime[i].length,
                 qPrintable(where));
        if (prepared)
            QVERIFY2(d->m_nameHashes[i] == StringIndex::hashOf(split.nameOf(atRunTime[i])), qPrintable(where));
    }
}

QTEST_GUILESS_MAIN(TestPreparedNames)
#include "tst_preparednames.moc"
