// SPDX-License-Identifier: LGPL-2.1-or-later
// The registry made and used from many threads at once. Meant to run under
// ThreadSanitizer too, which reports any unsynchronised access.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "testutil.h"

using namespace Velmora;

namespace
{

// Runs @p work in @p count threads released together; returns how many of
// its checks failed in all threads.
int runTogether(int count, const std::function<int(int)> &work)
{
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load(std::memory_order_acquire))
                std::this_thread::yield();
            failures.fetch_add(work(i));
        });
    }
    go.store(true, std::memory_order_release);
    for (std::thread &thread : threads)
        thread.join();
    return failures.load();
}

// One name of the registry and what a single thread finds and renders for it.
struct Expected
{
    QString name;
    Unit unit;
    UnitCategory category;
    Value converted;
    QString text;
    QString symbolText;
};

// Currency conversions read the rate table into factors that every thread
// shares; the application serialises them, so they are left out here.
bool convertsWithoutSharedState(const UnitCategory &category)
{
    return !category.hasOnlineConversionTable();
}

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Must stay the first test: nothing may build the registry before it.
    void firstUse();
    void together_data();
    void together();

private:
    QList<Expected> m_expected;
};

void TestConcurrency::firstUse()
{
    constexpr int threadCount = 32;
    std::vector<QList<UnitCategory>> seen(threadCount);
    // A category's names are sorted by its first search by name: every
    // thread makes that first search of every category at once.
    std::vector<QList<QStringList>> seenNames(threadCount);
    const int failures = runTogether(threadCount, [&](int i) {
        const Value value(2.0, QStringLiteral("km"));
        seen[i] = value.isValid() ? Converter().categories() : QList<UnitCategory>();
        for (const UnitCategory &category : std::as_const(seen[i]))
            seenNames[i].append(category.allUnits());
        return seen[i].isEmpty() ? 1 : 0;
    });
    QCOMPARE(failures, 0);

    const QList<UnitCategory> expected = Converter().categories();
    QVERIFY(!expected.isEmpty());
    for (int t = 0; t < threadCount; ++t) {
        const QList<UnitCategory> &categories = seen[std::size_t(t)];
        QCOMPARE(categories.size(), expected.size());
        for (qsizetype i = 0; i < categories.size(); ++i) {
            QCOMPARE(categories[i], expected[i]);
            QCOMPARE(seenNames[std::size_t(t)][i], expected[i].allUnits());
        }
    }
}

void TestConcurrency::together_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("lookups");
    QTest::addColumn<bool>("conversions");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("rendering");

    QTest::newRow("lookups") << 8 << true << false << false << false;
    QTest::newRow("conversions") << 8 << false << true << false << false;
    QTest::newRow("copies") << 8 << false << false << true << false;
    QTest::newRow("rendering") << 8 << false << false << false << true;
    QTest::newRow("everything") << 8 << true << true << true << true;
}

void TestConcurrency::together()
{
    QFETCH(int, threads);
    QFETCH(bool, lookups);
    QFETCH(bool, conversions);
    QFETCH(bool, copies);
    QFETCH(bool, rendering);

    // Every name of every category, with what one thread alone gets for it.
    if (m_expected.isEmpty()) {
        const Converter converter;
        for (const UnitCategory &category : converter.categories()) {
            for (const QString &name : category.allUnits()) {
                Expected e;
                e.name = name;
                e.unit = converter.unit(name);
                e.category = converter.categoryForUnit(name);
                const Value value(1.5, name);
                if (convertsWithoutSharedState(value.unit().category()))
                    e.converted = value.convertTo(value.unit().category().defaultUnit());
                e.text = value.toString(8, 'f', 3, QLatin1Char('_'));
                e.symbolText = value.toSymbolString();
                m_expected.append(e);
            }
        }
    }
    QVERIFY(m_expected.size() > 100);
    // One value shared by every thread, which each rounds a copy of.
    const Value shared(2.675, QStringLiteral("m"));

    const int failures = runTogether(threads, [&](int thread) {
        int failed = 0;
        const Converter converter;
        // Each thread starts elsewhere in the list, so they meet on different names.
        const qsizetype count = m_expected.size();
        for (qsizetype k = 0; k < count; ++k) {
            const Expected &e = m_expected.at((k + thread * count / threads) % count);
            if (lookups) {
                failed += converter.unit(e.name) != e.unit;
                failed += converter.categoryForUnit(e.name) != e.category;
                failed += converter.category(e.category.name()) != e.category;
                failed += e.unit.category().unit(e.name) != e.unit;
            }
            if (conversions && !e.converted.isNull()) {
                const Value converted = Value(1.5, e.name).convertTo(e.converted.unit());
                failed += converted != e.converted;
                failed += !sameDouble(converter.convert(Value(1.5, e.unit), e.converted.unit().id()).number(),
                                      e.converted.number());
            }
            if (copies) {
                Value mine = shared;
                Unit unit = e.unit;
                UnitCategory category = e.category;
                Converter other = converter;
                mine.round(2);
                failed += !sameDouble(shared.number(), 2.675);
                failed += !sameDouble(mine.number(), Value(shared).round(2).number());
                failed += unit != e.unit || category != e.category;
                failed += other.categories().size() != converter.categories().size();
            }
            if (rendering) {
                const Value value(1.5, e.unit);
                failed += value.toString(8, 'f', 3, QLatin1Char('_')) != e.text;
                failed += value.toSymbolString() != e.symbolText;
            }
        }
        return failed;
    });
    QCOMPARE(failures, 0);
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
