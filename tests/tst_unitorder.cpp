// SPDX-License-Identifier: LGPL-2.1-or-later
// A category's units by identifier, whatever order its table lists them in:
// ascending and unique, and of equal identifiers the unit listed last.
#include <QTest>

#include "categorybuilder_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace Velmora;

namespace
{

constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("test order symbol");

const CategoryDescription testCategory{
    CategoryId(9004), nullptr,       "Test order", nullptr, "Test order", "%1 value, %2 unit symbol (test)",
    "%1 %2",          symbolContext,
};

// clang-format off
const UnitRow templateRow =
    {UnitId(0), VS("o"), 1, PlainUnit, VD("order"), VR("%1 o"), VP("%1 o", "%1 os"), VN("o"), nullptr};
// clang-format on

} // namespace

// Qt Test calls byId() once for each row that byId_data() adds; the shared name with the _data
// suffix is what ties the two together.
class TestUnitOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byId_data();
    void byId();
};

void TestUnitOrder::byId_data()
{
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("ascending") << QList<int>{1, 2, 3, 5, 8};
    QTest::newRow("one") << QList<int>{7};
    QTest::newRow("descending") << QList<int>{9, 7, 5, 3, 1};
    QTest::newRow("one out of place") << QList<int>{1, 2, 6, 3, 4, 5};
    QTest::newRow("last first") << QList<int>{9, 1, 2, 3};
    QTest::newRow("equal, adjacent") << QList<int>{1, 2, 2, 3};
    QTest::newRow("equal, apart") << QList<int>{4, 1, 4, 2, 4};
    QTest::newRow("all equal") << QList<int>{5, 5, 5};
    QList<int> manyDescending;
    QList<int> manyWithEqual;
    for (int i = 300; i > 0; --i) {
        manyDescending.append(i);
        // Gives identifiers 0 to 96, each three or four times and far apart: 9 comes from i = 300,
        // 203, 106 and 9, so the row at index 291 must win.
        manyWithEqual.append(i % 97);
    }
    QTest::newRow("128 and more, descending") << manyDescending;
    QTest::newRow("128 and more, with equal") << manyWithEqual;
    // Row counts on both sides of 128. The 129 rows below still cover all 97 remainders, so they
    // must shrink to 97 entries.
    QTest::newRow("exactly 128, descending") << manyDescending.mid(0, 128);
    QTest::newRow("exactly 129, with equal") << manyWithEqual.mid(0, 129);
}

void TestUnitOrder::byId()
{
    QFETCH(QList<int>, ids);

    // Each row is a copy of the template and differs only in its identifier, so units of equal
    // identifier can be told apart only by their position.
    std::vector<UnitRow> rows(std::size_t(ids.size()), templateRow);
    for (qsizetype i = 0; i < ids.size(); ++i)
        rows[std::size_t(i)].id = UnitId(90000 + ids[i]);
    const UnitCategory category = buildCategory(testCategory, rows.data(), rows.size());
    const UnitCategoryPrivate *const d = UnitCategoryPrivate::get(category);
    // Repeated identifiers stay in m_units, in table order; only the index by identifier drops
    // them.
    QCOMPARE(d->m_units.size(), ids.size());

    // Of equal identifiers, the unit listed last.
    std::map<int, qsizetype> last;
    // A later row overwrites an earlier one, and the map iterates in ascending order: {4, 1, 4, 2,
    // 4} gives 1 at 1, 2 at 3, 4 at 4.
    for (qsizetype i = 0; i < ids.size(); ++i)
        last[ids[i]] = i;
    const std::vector<UnitsById::Entry> &entries = d->m_unitsById.m_entries;
    // Must come before the loop: a mismatch returns here, so expected can't run past the end of
    // the map.
    QCOMPARE(entries.size(), last.size());
    auto expected = last.cbegin();
    for (const UnitsById::Entry &entry : entries) {
        QCOMPARE(int(entry.id), 90000 + expected->first);
        // Compares addresses, not contents, since an earlier unit of the same identifier would
        // look the same.
        QCOMPARE(entry.unit, UnitPrivate::get(d->m_units.at(expected->second)));
        QCOMPARE(UnitPrivate::get(category.unit(entry.id)), entry.unit);
        ++expected;
    }
    // The rows reach 90300 at most, so 91000 has to miss.
    QVERIFY(!category.unit(UnitId(90000 + 1000)).isValid());
}

QTEST_GUILESS_MAIN(TestUnitOrder)
#include "tst_unitorder.moc"
