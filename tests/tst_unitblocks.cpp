// SPDX-License-Identifier: LGPL-2.1-or-later
// Units placed a few to a block while the registry is built, and units with
// allocations of their own: each kind is deleted as it was made.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unitcategory.h>

#include "categorybuilder_p.h"
#include "converter_p.h"
#include "unit_p.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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
    void largeBlockUsedInPart_data();
    void largeBlockUsedInPart();
    void registryUnitsInOneBlock();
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

void TestUnitBlocks::largeBlockUsedInPart_data()
{
    QTest::addColumn<int>("reserved");
    QTest::addColumn<int>("made");
    QTest::newRow("one mapping step") << 1000 << 3;
    QTest::newRow("across steps") << 1000 << 600;
    QTest::newRow("all of it") << 1000 << 1000;
    QTest::newRow("beyond it") << 400 << 450;
}

// A large block is mapped step by step as units are placed in it: every unit
// placed is usable, at equal distances while the block lasts.
void TestUnitBlocks::largeBlockUsedInPart()
{
    QFETCH(int, reserved);
    QFETCH(int, made);
    int destroyed = 0;
    std::vector<Unit> units;
    {
        UnitBlocks blocks;
        blocks.reserve(std::size_t(reserved), sizeof(CountedUnitPrivate));
        for (int i = 0; i < made; ++i)
            units.push_back(UnitPrivate::handle(new CountedUnitPrivate(&destroyed, UnitId(i))));
    }
    const auto at = [&units](int i) { return reinterpret_cast<const char *>(UnitPrivate::get(units[std::size_t(i)])); };
    const int inFirstBlock = std::min(made, reserved);
    for (int i = 2; i < inFirstBlock; ++i)
        QCOMPARE(at(i) - at(i - 1), at(1) - at(0));
    for (int i = 0; i < made; ++i) {
        QCOMPARE(units[std::size_t(i)].id(), UnitId(i));
        QCOMPARE(units[std::size_t(i)].toDefault(1.25), 2.5);
    }
    units.clear();
    QCOMPARE(destroyed, made);
}

// The registry reserves room for the units of its tables in one block.
void TestUnitBlocks::registryUnitsInOneBlock()
{
    const Converter converter;
    std::size_t count = 0;
    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest = 0;
    for (const UnitCategory &category : converter.categories()) {
        for (const Unit &unit : category.units()) {
            ++count;
            const auto address = reinterpret_cast<std::uintptr_t>(UnitPrivate::get(unit));
            lowest = std::min(lowest, address);
            highest = std::max(highest, address);
        }
    }
    QVERIFY2(count <= ConverterPrivate::expectedUnitCount,
             qPrintable(QStringLiteral("%1 units: raise ConverterPrivate::expectedUnitCount").arg(count)));
    QVERIFY(highest - lowest < ConverterPrivate::expectedUnitCount * (sizeof(UnitPrivate) + 16));
}

QTEST_GUILESS_MAIN(TestUnitBlocks)
#include "tst_unitblocks.moc"
