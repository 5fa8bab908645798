// SPDX-License-Identifier: LGPL-2.1-or-later
// The registry's index of names, built by the first search by name rather
// than by the first Converter, and the symbol formats the units share.
// Meant to run under ThreadSanitizer too.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "categorybuilder_p.h"
#include "converter_p.h"
#include "unit_p.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace Velmora;

namespace
{

// Every name of every category, duplicates across categories included.
QStringList allNames(const Converter &converter)
{
    QStringList names;
    for (const UnitCategory &category : converter.categories())
        names += category.allUnits();
    return names;
}

struct Found {
    UnitPrivate *unit;
    const UnitCategoryPrivate *category;
};

std::vector<Found> findAll(const Converter &converter, const QStringList &names)
{
    std::vector<Found> found;
    found.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        found.push_back(
            {UnitPrivate::get(converter.unit(name)), UnitCategoryPrivate::get(converter.categoryForUnit(name))});
    return found;
}

// A category of units given as identifier and symbol (empty: an invalid
// unit), added in that order.
UnitCategory makeCategory(CategoryId id, const QList<QPair<int, QString>> &units)
{
    auto *d = new UnitCategoryPrivate(id, QStringLiteral("c%1").arg(int(id)), QString());
    const UnitCategory category = UnitCategoryPrivate::handle(d);
    std::vector<UnitWithRole> withRoles;
    for (const auto &unit : units) {
        withRoles.push_back(
            {UnitPrivate::handle(new UnitPrivate(id, UnitId(unit.first), 1.0, unit.second, QString(), unit.second,
                                                 TranslatableText(), TranslatableText(), TranslatableText())),
             PlainUnit});
    }
    d->addUnits(withRoles.data(), withRoles.size());
    return category;
}

} // namespace

class TestRegistryNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: it needs a registry whose names were never searched.
    void firstSearchesTogether();
    void firstValidUnitOfFirstCategory_data();
    void firstValidUnitOfFirstCategory();
    void byIdentifier_data();
    void byIdentifier();
    void symbolFormatsShared();
    void symbolFormatsSharedAcrossThreads();
};

void TestRegistryNames::firstSearchesTogether()
{
    const Converter converter;
    const ConverterPrivate *const registry = ConverterPrivate::instance();
    QVERIFY(!registry->hasNameIndex());
    // Listing the categories' names searches the categories, not the registry.
    const QStringList names = allNames(converter);
    QVERIFY(names.size() > 1000);
    QVERIFY(!registry->hasNameIndex());

    constexpr int threadCount = 8;
    std::vector<std::vector<Found>> found(threadCount);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load(std::memory_order_acquire))
                std::this_thread::yield();
            // Each thread starts at another name, so that some search
            // while another builds.
            const Converter own;
            QStringList rotated = names.mid(t * 7) + names.first(t * 7);
            std::vector<Found> mine = findAll(own, rotated);
            std::rotate(mine.begin(), mine.end() - t * 7, mine.end());
            found[std::size_t(t)] = std::move(mine);
        });
    }
    go.store(true, std::memory_order_release);
    for (std::thread &thread : threads)
        thread.join();
    QVERIFY(registry->hasNameIndex());

    // What the built index answers, searched again on this thread.
    const std::vector<Found> expected = findAll(converter, names);
    for (int t = 0; t < threadCount; ++t) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Found &got = found[std::size_t(t)][std::size_t(i)];
            const Found &want = expected[std::size_t(i)];
            QVERIFY2(got.unit == want.unit && got.category == want.category,
                     qPrintable(QStringLiteral("thread %1, name '%2'").arg(t).arg(names[i])));
            QVERIFY2(want.unit && want.category, qPrintable(names[i]));
        }
    }
}

void TestRegistryNames::firstValidUnitOfFirstCategory_data()
{
    QTest::addColumn<QString>("name");
    const Converter converter;
    QStringList names = allNames(converter);
    names.removeDuplicates();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

// The index answers as a search of the categories in ascending identifier
// would: the first category that knows the name, its unit of that name.
void TestRegistryNames::firstValidUnitOfFirstCategory()
{
    QFETCH(QString, name);
    const Converter converter;
    UnitCategory first;
    for (const UnitCategory &category : converter.categories()) {
        if (category.hasUnit(name)) {
            first = category;
            break;
        }
    }
    QVERIFY(!first.isNull());
    QCOMPARE(converter.categoryForUnit(name), first);
    const Unit unit = converter.unit(name);
    if (first.unit(name).isValid())
        QVERIFY(UnitPrivate::get(unit) == UnitPrivate::get(first.unit(name)));
    else
        QVERIFY(!unit.isValid() || unit.category() != first);
}

using Units = QList<QPair<int, QString>>;

void TestRegistryNames::byIdentifier_data()
{
    QTest::addColumn<Units>("first");
    QTest::addColumn<Units>("second");
    QTest::addColumn<int>("id");
    // Index into first, then second, of the unit found; -1 for none.
    QTest::addColumn<int>("found");

    const Units a{{10, QStringLiteral("a10")}, {11, QStringLiteral("a11")}, {13, QString()}};
    const Units b{{20, QStringLiteral("b20")}, {21, QStringLiteral("b21")}};
    QTest::newRow("apart, first") << a << b << 11 << 1;
    QTest::newRow("apart, second") << a << b << 20 << 3;
    QTest::newRow("apart, between") << a << b << 15 << -1;
    QTest::newRow("apart, gap inside") << a << b << 12 << -1;
    QTest::newRow("apart, below") << a << b << 9 << -1;
    QTest::newRow("apart, above") << a << b << 22 << -1;
    QTest::newRow("apart, invalid") << a << b << 13 << -1;
    QTest::newRow("second first") << b << a << 10 << 2;

    const Units c{{12, QStringLiteral("c12")}, {13, QStringLiteral("c13")}, {11, QStringLiteral("c11")}};
    QTest::newRow("overlapping, first wins") << a << c << 11 << 1;
    QTest::newRow("overlapping, only second") << a << c << 12 << 3;
    QTest::newRow("overlapping, invalid in first") << a << c << 13 << 4;
    QTest::newRow("overlapping, none") << a << c << 14 << -1;

    const Units twice{{30, QStringLiteral("t30")}, {30, QStringLiteral("u30")}};
    QTest::newRow("later of a category wins") << twice << b << 30 << 1;
}

// A registry of two categories searched by identifier: the first category
// (in ascending identifier) that has a valid unit of it, the later of two
// equal identifiers in one category.
void TestRegistryNames::byIdentifier()
{
    QFETCH(Units, first);
    QFETCH(Units, second);
    QFETCH(int, id);
    QFETCH(int, found);

    ConverterPrivate registry;
    const UnitCategory one = makeCategory(AreaCategory, first);
    const UnitCategory two = makeCategory(MassCategory, second);
    registry.m_categories.insert(one.id(), one);
    registry.m_categories.insert(two.id(), two);
    registry.finish();

    QList<Unit> units = one.units();
    units += two.units();
    const UnitPrivate *const expected = found >= 0 ? UnitPrivate::get(units[found]) : nullptr;
    const UnitPrivate *const got = registry.unit(UnitId(id));
    QVERIFY2(got == expected,
             qPrintable(QStringLiteral("got %1, expected %2")
                            .arg(got ? got->m_symbol : QStringLiteral("none"),
                                 expected ? expected->m_symbol : QStringLiteral("none"))));
}

void TestRegistryNames::symbolFormatsShared()
{
    const Converter converter;
    for (const UnitCategory &category : converter.categories()) {
        const QList<Unit> units = category.units();
        QVERIFY(!units.isEmpty());
        const TranslatableText &format = UnitPrivate::get(units.first())->symbolFormat();
        for (const Unit &unit : units) {
            const TranslatableText &own = UnitPrivate::get(unit)->symbolFormat();
            QVERIFY2(&own == &format, qPrintable(unit.symbol()));
            QVERIFY(own.identity() == format.identity());
        }
    }

    // A unit made outside the registry with the same message has the same
    // one, and renders as a registry unit does.
    const Unit meter = converter.unit(Meter);
    const UnitPrivate *const registryMeter = UnitPrivate::get(meter);
    const Unit own = UnitPrivate::handle(
        new UnitPrivate(LengthCategory, Meter, 1.0, meter.symbol(), meter.description(), QStringLiteral("m"),
                        registryMeter->symbolFormat(), registryMeter->m_realFormat, registryMeter->m_integerFormat));
    QVERIFY(&UnitPrivate::get(own)->symbolFormat() == &registryMeter->symbolFormat());
    QCOMPARE(own.toSymbolString(2.5), meter.toSymbolString(2.5));

    // Another message, another format.
    const Unit other = UnitPrivate::handle(
        new UnitPrivate(LengthCategory, Meter, 1.0, meter.symbol(), meter.description(), QStringLiteral("m"),
                        makeContextText(translationDomain, "test symbol format", "%2 %1"), registryMeter->m_realFormat,
                        registryMeter->m_integerFormat));
    QVERIFY(&UnitPrivate::get(other)->symbolFormat() != &registryMeter->symbolFormat());
    QCOMPARE(other.toSymbolString(2.5), QStringLiteral("m 2.5"));
    QCOMPARE(own.toSymbolString(2.5), QStringLiteral("2.5 m"));
}

void TestRegistryNames::symbolFormatsSharedAcrossThreads()
{
    // Each thread makes units with its own message and one message that all
    // have: each unit keeps the message it was given.
    static const char *const patterns[] = {"%1 <%2> a", "%1 <%2> b", "%1 <%2> c", "%1 <%2> d"};
    constexpr int threadCount = 4;
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load(std::memory_order_acquire))
                std::this_thread::yield();
            const TranslatableText mine = makeContextText(translationDomain, "test symbol format", patterns[t]);
            const TranslatableText common = makeContextText(translationDomain, "test symbol format", "%1 [%2]");
            const QString expectedMine = QString::fromLatin1(patterns[t]).arg(QStringLiteral("3"), QStringLiteral("u"));
            for (int i = 0; i < 200; ++i) {
                const bool own = i % 3 != 0;
                const Unit unit = UnitPrivate::handle(
                    new UnitPrivate(LengthCategory, Meter, 1.0, QStringLiteral("u"), QStringLiteral("unit"),
                                    QStringLiteral("u"), own ? mine : common, TranslatableText(), TranslatableText()));
                const QString text = unit.toSymbolString(3);
                if (text != (own ? expectedMine : QStringLiteral("3 [u]")))
                    failures.fetch_add(1);
            }
        });
    }
    go.store(true, std::memory_order_release);
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(TestRegistryNames)
#include "tst_registrynames.moc"
