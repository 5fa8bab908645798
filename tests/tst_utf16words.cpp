// SPDX-License-Identifier: LGPL-2.1-or-later
// The four-code-units-at-a-time helpers behind the name tables, and the
// order those tables must have for their binary search.
#include <QTest>

#include "categories_p.h"
#include "unitcategory_p.h"
#include "utf16words_p.h"

using namespace Velmora;

// The lane order is a template argument of the helpers, so a single run checks both variants
// whatever machine it runs on. The third test needs no such flag, as it goes through the tables
// the library builds.
class TestUtf16Words : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextSeparator_data();
    void nextSeparator();
    void prefixOrdersAsStringView_data();
    void prefixOrdersAsStringView();
    void categoryNamesSorted_data();
    void categoryNamesSorted();
};

void TestUtf16Words::nextSeparator_data()
{
    QTest::addColumn<bool>("bigEndianLanes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");

    // Six units: one whole group of four and two left over. With no separator the answer is the
    // length, 6.
    QTest::addRow("little-endian: none") << false << "meters" << 0;
    QTest::addRow("little-endian: empty") << false << "" << 0;
    QTest::addRow("little-endian: at the start") << false << ";abcdefg" << 0;
    // A lane is a unit's place within its group of four; this row and its neighbours put the
    // separator in each of the four places in turn.
    QTest::addRow("little-endian: lane 1") << false << "a;bcdefgh" << 0;
    QTest::addRow("little-endian: lane 2") << false << "ab;cdefgh" << 0;
    QTest::addRow("little-endian: lane 3") << false << "abc;defgh" << 0;
    QTest::addRow("little-endian: second word") << false << "meter;meters;m" << 0;
    // The search starts just after the separator at index 5, which must not be reported again; the
    // next one is at 12.
    QTest::addRow("little-endian: from the middle") << false << "meter;meters;m" << 6;
    QTest::addRow("little-endian: in the tail") << false << "abcdefg;h" << 0;
    // The lower index has to win: 2, not 3.
    QTest::addRow("little-endian: two in a word") << false << "ab;;cdef" << 0;
    // Code units whose bytes alone would look like ';' in the other order.
    QTest::addRow("little-endian: byte-swapped look-alikes") << false << QString::fromUtf16(u"\u3b00\u3b00\u3b00\u3b00;") << 0;
    // Near misses of U+003B: two units that share its low byte but have a high byte set, and one
    // that is smaller by one. The real separator follows at index 4, outside the first four units.
    QTest::addRow("little-endian: high lanes") << false << QString::fromUtf16(u"\uffff\u803b\u003a\u013b;") << 0;
    // The same twelve texts and offsets with the other lane order. The expected index does not
    // depend on the flag, so both halves must agree.
    QTest::addRow("big-endian: none") << true << "meters" << 0;
    QTest::addRow("big-endian: empty") << true << "" << 0;
    QTest::addRow("big-endian: at the start") << true << ";abcdefg" << 0;
    QTest::addRow("big-endian: lane 1") << true << "a;bcdefgh" << 0;
    QTest::addRow("big-endian: lane 2") << true << "ab;cdefgh" << 0;
    QTest::addRow("big-endian: lane 3") << true << "abc;defgh" << 0;
    QTest::addRow("big-endian: second word") << true << "meter;meters;m" << 0;
    QTest::addRow("big-endian: from the middle") << true << "meter;meters;m" << 6;
    QTest::addRow("big-endian: in the tail") << true << "abcdefg;h" << 0;
    QTest::addRow("big-endian: two in a word") << true << "ab;;cdef" << 0;
    QTest::addRow("big-endian: byte-swapped look-alikes") << true << QString::fromUtf16(u"\u3b00\u3b00\u3b00\u3b00;") << 0;
    QTest::addRow("big-endian: high lanes") << true << QString::fromUtf16(u"\uffff\u803b\u003a\u013b;") << 0;
}

void TestUtf16Words::nextSeparator()
{
    QFETCH(bool, bigEndianLanes);
    QFETCH(QString, text);
    QFETCH(int, from);
    // A missing separator counts as the end of the text rather than -1, so a caller can use the
    // result directly as the end of a name. For an empty text that is 0.
    const qsizetype expected = text.indexOf(u';', from) < 0 ? text.size() : text.indexOf(u';', from);
    // Points into text's own buffer, so text must stay alive and unchanged until the search is
    // done.
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype found = bigEndianLanes ? Utf16Words::nextSeparator<true>(units, from, text.size())
                                           : Utf16Words::nextSeparator<false>(units, from, text.size());
    QCOMPARE(found, expected);
}

void TestUtf16Words::prefixOrdersAsStringView_data()
{
    QTest::addColumn<bool>("bigEndianLanes");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    QTest::addRow("little-endian: first unit decides") << false << "bzzz" << "czzz";
    // Would come out reversed if the last unit weighed most, since 'z' is above 'a'.
    QTest::addRow("little-endian: first unit outweighs the last") << false << "azzz" << "bzza";
    QTest::addRow("little-endian: fourth unit decides") << false << "abcd" << "abce";
    // The places past the end of "ab" must rank below the 'c' in "abc", or the shorter name would
    // no longer come first.
    QTest::addRow("little-endian: shorter first") << false << "ab" << "abc";
    QTest::addRow("little-endian: short against long") << false << "a" << "abcdef";
    QTest::addRow("little-endian: high code unit last") << false << QString::fromUtf16(u"m\u00b2") << QString::fromUtf16(u"m\u00b3");
    // The one pair, here and in its big-endian twin, where a is the greater: 0x0100 is above
    // 0x00ff, though its low byte is the smaller.
    QTest::addRow("little-endian: high byte against low byte") << false << QString::fromUtf16(u"\u0100aaa") << QString::fromUtf16(u"\u00ffaaa");
    QTest::addRow("big-endian: first unit decides") << true << "bzzz" << "czzz";
    QTest::addRow("big-endian: first unit outweighs the last") << true << "azzz" << "bzza";
    QTest::addRow("big-endian: fourth unit decides") << true << "abcd" << "abce";
    QTest::addRow("big-endian: shorter first") << true << "ab" << "abc";
    QTest::addRow("big-endian: short against long") << true << "a" << "abcdef";
    QTest::addRow("big-endian: high code unit last") << true << QString::fromUtf16(u"m\u00b2") << QString::fromUtf16(u"m\u00b3");
    QTest::addRow("big-endian: high byte against low byte") << true << QString::fromUtf16(u"\u0100aaa") << QString::fromUtf16(u"\u00ffaaa");
}

void TestUtf16Words::prefixOrdersAsStringView()
{
    QFETCH(bool, bigEndianLanes);
    QFETCH(QString, a);
    QFETCH(QString, b);
    // QStringView compares by code unit value, without regard to locale; the prefixes have to
    // follow that same order.
    const bool less = QStringView(a) < QStringView(b);
    const auto prefix = [bigEndianLanes](QStringView name) {
        return bigEndianLanes ? Utf16Words::prefixOf<true>(name) : Utf16Words::prefixOf<false>(name);
    };
    const quint64 pa = prefix(a);
    const quint64 pb = prefix(b);
    // The prefix may tie where the strings differ after four units, never
    // order them the other way round.
    QVERIFY2(less ? pa <= pb : pa >= pb,
             qPrintable(QStringLiteral("%1 %2").arg(pa, 16, 16, QLatin1Char('0')).arg(pb, 16, 16, QLatin1Char('0'))));
    // A tie is allowed only when the first four units agree. For a shorter name left(4) is the
    // whole name, so "ab" and "abc" must differ too. Every row differs within four units, so
    // together with the check above each demands a strict order.
    if (a.left(4) != b.left(4))
        QVERIFY(pa != pb);
}

void TestUtf16Words::categoryNamesSorted_data()
{
    QTest::addColumn<int>("index");
    // The currency category builds its table from the rate table; these are
    // the twenty-five fixed tables.
    for (int i = 0; i < 25; ++i)
        QTest::addRow("%d", i) << i;
}

void TestUtf16Words::categoryNamesSorted()
{
    // Indexes makers below, which holds twenty-five functions. The loop bound in
    // categoryNamesSorted_data() must match that count: a higher one reads past the array, a lower
    // one leaves categories untested.
    QFETCH(int, index);
    UnitCategory (*const makers[])() = {
        makeLengthCategory,        makeAreaCategory,           makeVolumeCategory,
        makeTemperatureCategory,   makeSpeedCategory,          makeMassCategory,
        makePressureCategory,      makeEnergyCategory,         makePowerCategory,
        makeTimeCategory,          makeFuelEfficiencyCategory, makeDensityCategory,
        makeWeightPerAreaCategory, makeAccelerationCategory,   makeForceCategory,
        makeAngleCategory,         makeFrequencyCategory,      makeThermalConductivityCategory,
        makeThermalFluxDensityCategory, makeThermalGenerationCategory, makeVoltageCategory,
        makeElectricalCurrentCategory,  makeResistanceCategory,        makePermeabilityCategory,
        makeBinaryDataCategory,
    };
    // Keeps the category alive for the whole test, as d and names refer to its private data.
    const UnitCategory category = makers[index]();
    const UnitCategoryPrivate *d = UnitCategoryPrivate::get(category);
    QVERIFY(d);
    const UnitsByName &names = d->m_unitsByName;
    // Also guards the loop below: std::next() on the begin of an empty table would step past its
    // end.
    QVERIFY(names.size() > 0);
    auto previous = names.begin();
    // The step hands the old position to previous and then advances, so each name is compared with
    // its direct neighbour. The strict comparison also rules out a name listed twice; a table of
    // one name skips the loop.
    for (auto it = std::next(previous); it != names.end(); previous = it++)
        QVERIFY2(previous->name() < it->name(),
                 qPrintable(QStringLiteral("%1: '%2' before '%3'")
                                .arg(category.name(), previous->name().toString(), it->name().toString())));
    // Every name is found by the binary search that relies on the order.
    for (const auto &entry : names)
        QCOMPARE(names.find(entry.name()), names.unitOf(entry));
}

QTEST_GUILESS_MAIN(TestUtf16Words)
#include "tst_utf16words.moc"
