// SPDX-License-Identifier: LGPL-2.1-or-later
// Units placed a few to a block while the registry is built, and units with
// allocations of their own: each kind is deleted as it was made.
#include <QTest>

#include <Velmora/converter.h>

#include "categorybuilder_p.h"
#include "converter_p.h"
#include "unit_p.h"

#include <memory>
#include <vector>

using namespace Velmora;

namespace
{

// Counts its destructions.
class CountedUnitPrivate : public UnitPrivate
{
public:
    explicit CountedUnitPrivate(int *destroyed, UnitId id)
        : UnitPrivate(LengthCategory, id, 2.0, QStringLiteral("u%1").arg(int(id)), QStringLiteral("unit"),
                      QStringLiteral("unit"), TranslatableText(), TranslatableText(), TranslatableText())
        , m_destroyed(destroyed)
    {
    }
    ~CountedUnitPrivate() override { ++*m_destroyed; }

    int *m_destroyed;
};

} // namespace

class TestUnitBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placedTogether();
    void deletedInBlock();
    void ownAllocationOutside();
    void nestedScopes();
    void registryHandlesOutliveCopies();
};

void TestUnitBlocks::placedTogether()
{
    int destroyed = 0;
    std::vector<Unit> units;
    {
        UnitBlocks blocks;
        QCOMPARE(UnitBlocks::current(), &blocks);
        blocks.reserve(3, sizeof(CountedUnitPrivate));
        for (int i = 0; i < 3; ++i)
            units.push_back(UnitPrivate::handle(new CountedUnitPrivate(&destroyed, UnitId(i))));
    }
    QCOMPARE(UnitBlocks::current(), nullptr);
    // One block, in the order made, at equal distances.
    const auto *first = reinterpret_cast<const char *>(UnitPrivate::get(units[0]));
    const auto *second = reinterpret_cast<const char *>(UnitPrivate::get(units[1]));
    const auto *third = reinterpret_cast<const char *>(UnitPrivate::get(units[2]));
    QVERIFY(second > first);
    QCOMPARE(third - second, second - first);
    QVERIFY(std::size_t(second - first) >= sizeof(CountedUnitPrivate));
    for (const Unit &unit : units)
        QCOMPARE(unit.toDefault(3.0), 6.0);
    // The blocks are kept: the units stay usable after the scope.
    QCOMPARE(units[2].symbol(), QStringLiteral("u2"));
    QCOMPARE(destroyed, 0);
    units.clear();
    QCOMPARE(destroyed, 3);
}

void TestUnitBlocks::deletedInBlock()
{
    int destroyed = 0;
    Unit unit;
    {
        UnitBlocks blocks;
        blocks.reserve(1, sizeof(CountedUnitPrivate));
        unit = UnitPrivate::handle(new CountedUnitPrivate(&destroyed, UnitId(1)));
    }
    Unit copy = unit;
    unit = Unit();
    QCOMPARE(destroyed, 0);
    // The last handle runs the destructor; the block is not freed (a free of
    // part of it would be caught by the address sanitizer).
    copy = Unit();
    QCOMPARE(destroyed, 1);
}

void TestUnitBlocks::ownAllocationOutside()
{
    int destroyed = 0;
    Unit unit = UnitPrivate::handle(new CountedUnitPrivate(&destroyed, UnitId(1)));
    QCOMPARE(unit.toDefault(1.5), 3.0);
    // Freed with the last handle; the leak checker would report it otherwise.
    unit = Unit();
    QCOMPARE(destroyed, 1);
}

void TestUnitBlocks::nestedScopes()
{
    int destroyed = 0;
    UnitBlocks outer;
    {
        UnitBlocks inner;
        QCOMPARE(UnitBlocks::current(), &inner);
    }
    QCOMPARE(UnitBlocks::current(), &outer);
    // A unit bigger than a block takes an allocation of its own, in force or not.
    struct BigUnitPrivate : CountedUnitPrivate {
        using CountedUnitPrivate::CountedUnitPrivate;
        char padding[8192] = {};
    };
    Unit big = UnitPrivate::handle(new BigUnitPrivate(&destroyed, UnitId(2)));
    QCOMPARE(big.toDefault(2.0), 4.0);
    big = Unit();
    QCOMPARE(destroyed, 1);
}

void TestUnitBlocks::registryHandlesOutliveCopies()
{
    const Converter converter;
    QCOMPARE(UnitBlocks::current(), nullptr);
    Unit meter = converter.unit(QStringLiteral("m"));
    QVERIFY(meter.isValid());
    QVERIFY(UnitPrivate::get(meter)->m_ownedByRegistry);
    {
        const Unit copy = meter;
        meter = Unit();
    }
    // Every handle made and dropped leaves the registry's unit as it was.
    const Unit again = converter.unit(QStringLiteral("m"));
    QCOMPARE(again.symbol(), QStringLiteral("m"));
    QCOMPARE(again.toDefault(2.5), 2.5);
}

QTEST_GUILESS_MAIN(TestUnitBlocks)
#include "tst_unitblocks.moc"
