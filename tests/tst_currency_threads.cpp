// SPDX-License-Identifier: LGPL-2.1-or-later
// Currency conversions on worker threads, from the first one on, while
// refreshes of the rate table land from the event loop. Meant for
// ThreadSanitizer as much as for the results: each conversion must use, for
// each currency, the rate of the old or of the new table, never anything else.
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "currency/rateserver.h"
#include "testutil.h"

using namespace Velmora;

namespace
{

struct Rate {
    UnitId unit;
    const char *code;
    double first;
    double second;
};

// The rates of the two tables the refreshes alternate between.
const Rate rates[] = {
    {Usd, "USD", 1.25, 1.0987},
    {Jpy, "JPY", 160.25, 171.5},
    {Gbp, "GBP", 0.8512, 0.9031},
    {Chf, "CHF", 0.9512, 0.9304},
};

QByteArray table(bool second)
{
    QByteArray document = "<Cube><Cube time='" + QByteArray(second ? "2026-12-21" : "2026-12-20") + "'>";
    for (const Rate &rate : rates)
        document += "<Cube currency='" + QByteArray(rate.code) + "' rate='"
            + QByteArray::number(second ? rate.second : rate.first, 'g', 17) + "'/>";
    return document + "</Cube></Cube>";
}

// The factors a currency may have at any moment: those of either table.
QList<double> factorsOf(UnitId unit)
{
    if (unit == Eur)
        return {1.0};
    if (unit == Dem)
        return {0.511292};
    for (const Rate &rate : rates) {
        if (rate.unit == unit)
            return {1.0 / rate.first, 1.0 / rate.second};
    }
    return {};
}

struct Pair {
    UnitId from;
    UnitId to;
};

const Pair pairs[] = {{Usd, Jpy}, {Gbp, Usd}, {Jpy, Eur}, {Eur, Chf}, {Chf, Gbp}, {Dem, Usd}};

// As the library converts: into the euro by the source factor, out of it by
// the target factor.
bool possible(double number, const Pair &pair, double result)
{
    for (double from : factorsOf(pair.from)) {
        for (double to : factorsOf(pair.to)) {
            if (sameDouble(result, number * from / to))
                return true;
        }
    }
    return false;
}

constexpr int threadCount = 8;
constexpr int refreshes = 4;
constexpr long maxConversions = 200000; // per thread: bounds the loop if the refreshes stall

} // namespace

class TestCurrencyThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void convertWhileRefreshing();

private:
    QTemporaryDir m_home;
    QScopedPointer<RateServer> m_server;
};

void TestCurrencyThreads::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    qputenv("LUMOVELMORA_RATES_TIMEOUT", "5");
    qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    allowLoopbackDownloads();
    QVERIFY(tablePath().startsWith(m_home.path()));
    QVERIFY(makeCertificates(m_home.path()));
    m_server.reset(new RateServer(trustTestAuthority(m_home.path())));
    QVERIFY(m_server->isListening());
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());

    // The first table is there before anything converts; nothing has read it.
    QVERIFY(QDir().mkpath(QFileInfo(tablePath()).absolutePath()));
    QFile file(tablePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table(false));
    file.close();
    setAge(tablePath(), 3 * 24 * 3600);
}

void TestCurrencyThreads::convertWhileRefreshing()
{
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    std::atomic<long> conversions{0};
    std::atomic<long> wrong{0};
    std::mutex firstWrongMutex;
    QString firstWrong;
    std::vector<std::thread> workers;
    for (int t = 0; t < threadCount; ++t) {
        workers.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (long i = 0; i < maxConversions && !stop.load(std::memory_order_relaxed); ++i) {
                const Pair &pair = pairs[(i + t) % std::size(pairs)];
                const double number = double(1 + (i % 7));
                const double result = Value(number, pair.from).convertTo(pair.to).number();
                if (i == 0)
                    ++started;
                conversions.fetch_add(1, std::memory_order_relaxed);
                if (!possible(number, pair, result)) {
                    ++wrong;
                    const std::lock_guard<std::mutex> lock(firstWrongMutex);
                    if (firstWrong.isEmpty())
                        firstWrong = QStringLiteral("%1 from %2 to %3 gave %4")
                                         .arg(number)
                                         .arg(int(pair.from))
                                         .arg(int(pair.to))
                                         .arg(result, 0, 'g', 17);
                }
            }
        });
    }
    struct Join {
        std::vector<std::thread> &threads;
        std::atomic<bool> &stop;
        ~Join()
        {
            stop = true;
            for (std::thread &thread : threads)
                thread.join();
        }
    } join{workers, stop};

    // All threads make their first conversion at once: the lazy read included.
    go = true;
    QTRY_VERIFY_WITH_TIMEOUT(started.load() == threadCount, waitLimit);

    const UnitCategory currencies = Converter().category(CurrencyCategory);
    for (int refresh = 0; refresh < refreshes; ++refresh) {
        const bool second = refresh % 2 == 0;
        m_server->setResponse({200, table(second), {}, false, false});
        setAge(tablePath(), 3 * 24 * 3600);
        const long before = conversions.load();
        QPointer<UpdateJob> job = currencies.syncConversionTable(std::chrono::hours(24));
        QVERIFY(job);
        QSignalSpy finished(job.data(), &UpdateJob::finished);
        QVERIFY(finished.wait(waitLimit));
        QCOMPARE(job->outcome(), UpdateJob::Updated);
        QCOMPARE(job->ratesDate(), second ? QDate(2026, 12, 21) : QDate(2026, 12, 20));
        QCOMPARE(readFile(tablePath()), table(second));
        // The threads went on converting while the download ran.
        QTRY_VERIFY_WITH_TIMEOUT(conversions.load() > before, waitLimit);
    }
    stop = true;

    QVERIFY2(wrong.load() == 0, qPrintable(QStringLiteral("%1 of %2 conversions wrong, first: %3")
                                               .arg(wrong.load())
                                               .arg(conversions.load())
                                               .arg(firstWrong)));
    // The last table is in use everywhere now.
    for (const Rate &rate : rates)
        COMPARE_EXACT(currencies.unit(rate.unit).toDefault(1.0), 1.0 / rate.first);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestCurrencyThreads test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_currency_threads.moc"
