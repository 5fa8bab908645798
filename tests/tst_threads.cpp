// SPDX-License-Identifier: LGPL-2.1-or-later
// First use of the registry from many threads at once, then concurrent use.
#include <QTest>
#include <QThread>

#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <atomic>
#include <vector>

#include "testutil.h"

using namespace Velmora;

// Sixteen threads wait at a flag, then each creates a Converter, copies the category list and
// converts in a loop. The main thread joins them before it reads their results, and creates its
// own Converter after that, so the first use really falls to the threads.
class TestThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstUse();
};

void TestThreads::firstUse()
{
    constexpr int threadCount = 16;
    // Threads start one after another; spinning on this flag lets them reach the registry close
    // together.
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::vector<QList<UnitCategory>> seen(threadCount);
    std::vector<QThread *> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.push_back(QThread::create([&, i] {
            while (!go.load())
                QThread::yieldCurrentThread();
            const Converter converter;
            // Each thread writes its own element of a vector sized beforehand, so no lock is
            // needed.
            seen[i] = converter.categories();
            for (int round = 0; round < 200; ++round) {
                const Value value(100.0 + round, QStringLiteral("km"));
                const Value miles = value.convertTo(QStringLiteral("mi"));
                const Value copy = miles;
                // In round 0 this is 100 * 1000 / 1609.34, about 62.14 miles.
                if (!sameDouble(copy.number(), (100.0 + round) * 1000 / 1609.34)
                    || copy.toString().isEmpty() || converter.unit(QStringLiteral("°C")).id() != Celsius)
                    failures.fetch_add(1);
            }
        }));
        threads.back()->start();
    }
    go = true;
    for (QThread *thread : threads) {
        // Joining also makes the writes to seen visible to this thread.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(failures.load(), 0);
    // Every thread saw the same, complete registry.
    const QList<UnitCategory> expected = Converter().categories();
    for (const QList<UnitCategory> &categories : seen) {
        QCOMPARE(categories.size(), expected.size());
        for (qsizetype i = 0; i < categories.size(); ++i) {
            QCOMPARE(categories[i], expected[i]);
            QCOMPARE(categories[i].units().size(), expected[i].units().size());
        }
    }
}

QTEST_GUILESS_MAIN(TestThreads)
#include "tst_threads.moc"
