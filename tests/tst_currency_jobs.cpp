// SPDX-License-Identifier: LGPL-2.1-or-later
// What an application gets from a rate download besides its end: why no
// download started, its progress, and a way to abort it.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include "currency/jobrunner.h"
#include "currency/logrecorder.h"
#include "currency/rateserver.h"
#include "testutil.h"

using namespace Velmora;

namespace
{

// Serves both as the server's default answer and as the file that putTable() writes, so comparing
// the file with it shows whether a test changed the table.
const QByteArray previousTable = "<Cube><Cube time='2026-12-20'><Cube currency='USD' rate='2'/></Cube></Cube>";

QString reasonText(Currency::SyncResult result)
{
    // Comparing the enumerator's name rather than its number makes a failed QCOMPARE readable. A
    // value that is no enumerator gives a null string.
    return QString::fromLatin1(QMetaEnum::fromType<Currency::SyncResult>().valueToKey(result));
}

// Sets the access and modification times of the file back by the given seconds; 0 means now.
// Returns false if the system call fails, for example because the file is missing.
bool age(const QString &path, qint64 seconds)
{
    const qint64 when = QDateTime::currentSecsSinceEpoch() - seconds;
    const struct timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// One home directory and one server serve all the tests, while init() resets the environment and
// the server's answer before each data row. The table file is not reset there, so a test that
// depends on it first writes it with putTable() or removes it.
class TestCurrencyJobs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void noDownloadReason_data();
    void noDownloadReason();
    void progress_data();
    void progress();
    void abort_data();
    void abort();
    void abortAfterTheEnd();
    void ownReplyProgress();
    void ownReplyFinished_data();
    void ownReplyFinished();

private:
    void putTable(qint64 ageSeconds);

    // Declared before the server, so it is destroyed after it and the directory with the
    // certificates outlives the server.
    QTemporaryDir m_home;
    QScopedPointer<RateServer> m_server;
};

// Points data and cache at the temporary home before any test starts a download, so the user's own
// table is neither read nor overwritten. The certificates are made before the server, which is
// built from what trustTestAuthority() takes from the same directory.
void TestCurrencyJobs::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    // abort() relies on this limit: it waits 5 s for the end, so a transfer that merely ran into
    // its 10 s timeout would fail there.
    qputenv("LUMOVELMORA_RATES_TIMEOUT", "10");
    allowLoopbackDownloads();
    QVERIFY(makeCertificates(m_home.path()));
    m_server.reset(new RateServer(trustTestAuthority(m_home.path())));
    QVERIFY(m_server->isListening());
}

// Qt Test runs this before every data row, not just every test function. It undoes what the rows
// of noDownloadReason() leave in the environment and the silent answer that abort() and
// ownReplyProgress() set.
void TestCurrencyJobs::init()
{
    qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());
    m_server->setResponse({200, previousTable, {}, false, false});
}

// Writes previousTable as the table on disk, then backdates it. A check that fails in here returns
// from this helper only; the test counts as failed, but its caller runs on.
void TestCurrencyJobs::putTable(qint64 ageSeconds)
{
    QDir().mkpath(QFileInfo(tablePath()).absolutePath());
    QFile file(tablePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(previousTable), previousTable.size());
    // Closing flushes the buffered data. Were the file aged first, that late write would set its
    // modification time back to now.
    file.close();
    QVERIFY(age(tablePath(), ageSeconds));
}

// A tableAge of -1 means no table. A null noDownload leaves the variable unset, and an empty url
// keeps the server's address from init().
void TestCurrencyJobs::noDownloadReason_data()
{
    QTest::addColumn<qint64>("tableAge");
    QTest::addColumn<QByteArray>("noDownload");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<int>("result");

    const qint64 noTable = -1;
    QTest::newRow("table fresh") << qint64(60) << QByteArray() << QByteArray() << int(Currency::TableFresh);
    // An empty but non-null QByteArray: the variable is set to an empty value, and its mere
    // presence has to switch downloads off.
    QTest::newRow("downloads switched off")
        << noTable << QByteArray("") << QByteArray() << int(Currency::DownloadsSwitchedOff);
    // Three days are 259200 s, far beyond the one hour the test asks for, so the table's age alone
    // would call for a download.
    QTest::newRow("switched off, old table")
        << qint64(3 * 24 * 3600) << QByteArray("1") << QByteArray() << int(Currency::DownloadsSwitchedOff);
    QTest::newRow("plain http") << noTable << QByteArray() << QByteArray("http://127.0.0.1:9/rates.xml")
                                << int(Currency::NotHttps);
    // The scheme is https here, but an address without a host gets the same answer as plain http.
    QTest::newRow("no host") << noTable << QByteArray() << QByteArray("https:///rates.xml") << int(Currency::NotHttps);
    QTest::newRow("download started") << qint64(3 * 24 * 3600) << QByteArray() << QByteArray()
                                      << int(Currency::DownloadStarted);
}

// The reason comes with every call, null job or not, and each call sets it.
void TestCurrencyJobs::noDownloadReason()
{
    QFETCH(qint64, tableAge);
    QFETCH(QByteArray, noDownload);
    QFETCH(QByteArray, url);
    QFETCH(int, result);

    // A different answer first, so that a stale one cannot pass.
    QFile::remove(tablePath());
    // The row that expects TableFresh provokes DownloadsSwitchedOff first; all other rows provoke
    // TableFresh. Either way the earlier answer differs from the expected one.
    if (result == Currency::TableFresh) {
        qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
        QVERIFY(!currencies().syncConversionTable(std::chrono::hours(1)));
        QCOMPARE(reasonText(Currency::lastSyncResult()), reasonText(Currency::DownloadsSwitchedOff));
        qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    } else {
        putTable(0);
        QVERIFY(!currencies().syncConversionTable(std::chrono::hours(1)));
        QCOMPARE(reasonText(Currency::lastSyncResult()), reasonText(Currency::TableFresh));
        // The fresh table has to go, or the rows without a table would find it and get TableFresh
        // again.
        QFile::remove(tablePath());
    }

    if (tableAge >= 0)
        putTable(tableAge);
    // Tests for null, not for empty, so that the row with the empty value still sets the variable.
    if (!noDownload.isNull())
        qputenv("LUMOVELMORA_NO_DOWNLOAD", noDownload);
    if (!url.isEmpty())
        qputenv("LUMOVELMORA_RATES_URL", url);
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(1));
    QCOMPARE(reasonText(Currency::lastSyncResult()), reasonText(Currency::SyncResult(result)));
    QCOMPARE(job != nullptr, result == Currency::DownloadStarted);
    // The download is seen through to its end, so that it doesn't run on into the next row.
    if (job) {
        JobRecord record;
        QVERIFY(waitForJob(job, &record));
        QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    }
    // Asked from another thread, it tells that thread's own last call.
    Currency::SyncResult elsewhere = Currency::DownloadStarted;
    // The new thread has made no sync call, so it must read NotSynced. The variable starts with
    // another value to show that it was really assigned, and join() ensures that happens before
    // the comparison.
    std::thread([&elsewhere] { elsewhere = Currency::lastSyncResult(); }).join();
    QCOMPARE(reasonText(elsewhere), reasonText(Currency::NotSynced));
}

void TestCurrencyJobs::progress_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("jobs");
    QByteArray entries;
    // Each entry is 33 bytes long, so 1500 of them make 49500 bytes, enough that the body need not
    // arrive in one piece.
    for (int i = 0; i < 1500; ++i)
        entries += "<Cube currency='USD' rate='1.5'/>";
    QTest::newRow("small, one job") << previousTable << 1;
    QTest::newRow("about 50 KiB, one job") << "<Cube><Cube time='2026-12-22'>" + entries + "</Cube></Cube>" << 1;
    QTest::newRow("about 50 KiB, two jobs") << "<Cube><Cube time='2026-12-22'>" + entries + "</Cube></Cube>" << 2;
}

// Every job on the download hears how far it got, ending at its whole size.
void TestCurrencyJobs::progress()
{
    QFETCH(QByteArray, body);
    QFETCH(int, jobs);
    QFile::remove(tablePath());
    m_server->setResponse({200, body, {}, false, false});

    QList<UpdateJob *> started;
    for (int i = 0; i < jobs; ++i) {
        // No event loop runs between the calls, so the second one comes while the first download
        // is still under way and must return a job as well.
        UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
        QVERIFY(job);
        started.append(job);
    }
    // Sized once and never grown afterwards, because the handlers below keep pointers to its
    // elements.
    QList<JobRecord> records(jobs);
    // Watched together: the first ends as the others do.
    for (int i = 1; i < jobs; ++i) {
        // The handlers for the further jobs are connected before waitForJob() runs the event loop
        // for the first one; connected later, they could miss signals.
        QPointer<UpdateJob> guard(started[i]);
        JobRecord *record = &records[i];
        connect(started[i], &UpdateJob::progress, this, [record](qint64 received, qint64 total) {
            record->progress.append({received, total});
        });
        connect(started[i], &UpdateJob::finished, this, [record, guard] {
            ++record->finished;
            record->outcome = guard->outcome();
        });
    }
    QVERIFY(waitForJob(started[0], &records[0]));
    // With a single job, last() is the record that waitForJob() has just filled, so this passes
    // immediately.
    QTRY_VERIFY_WITH_TIMEOUT(records.last().finished == 1, waitLimit);
    for (const JobRecord &record : records) {
        QCOMPARE(record.finished, 1);
        QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
        QVERIFY(!record.progress.isEmpty());
        QCOMPARE(record.progress.last().first, qint64(body.size()));
        QCOMPARE(record.progress.last().second, qint64(body.size()));
        // Equal neighbours are allowed; only a step backwards fails.
        for (qsizetype i = 1; i < record.progress.size(); ++i)
            QVERIFY(record.progress[i].first >= record.progress[i - 1].first);
    }
    QCOMPARE(readFile(tablePath()), body);
}

// With two jobs the test aborts the last one and expects the first to end the same way.
void TestCurrencyJobs::abort_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("fromAnotherThread");
    QTest::newRow("one job") << 1 << false;
    QTest::newRow("two jobs on one download") << 2 << false;
    QTest::newRow("from another thread") << 1 << true;
}

// An aborted download ends at once, for every job on it, and changes
// nothing; the next call starts a download of its own.
void TestCurrencyJobs::abort()
{
    QFETCH(int, jobs);
    QFETCH(bool, fromAnotherThread);
    // At three days the table is older than the 24 hours asked for, so a download starts, and
    // there is a file to compare with afterwards.
    putTable(3 * 24 * 3600);
    const double before = currencies().unit(Usd).toDefault(1.0);
    // Accepts, and never answers: only the abort ends it soon.
    RateServer::Response silent;
    silent.silent = true;
    m_server->setResponse(silent);
    const int requests = m_server->requests();

    QList<QPointer<UpdateJob>> started;
    QList<JobRecord> records(jobs);
    for (int i = 0; i < jobs; ++i) {
        UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
        QVERIFY(job);
        started.append(job);
        JobRecord *record = &records[i];
        const QPointer<UpdateJob> guard(job);
        connect(job, &UpdateJob::finished, this, [record, guard] {
            ++record->finished;
            record->outcome = guard->outcome();
            record->error = guard->errorString();
        });
    }
    // Exactly one request even for two jobs, since they share the download. Waiting for it also
    // means the abort hits a transfer the server has already received.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests() == requests + 1, waitLimit);
    LogRecorder log;
    if (fromAnotherThread) {
        UpdateJob *job = started.first();
        // join() blocks this thread and its event loop, so abort() must return without waiting for
        // either. The job can't be deleted by this thread in the meantime.
        std::thread([job] { job->abort(); }).join();
    } else {
        started.last()->abort();
    }
    // Well before the transfer's own limit of 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(records.last().finished == 1, 5000);
    // The jobs delete themselves after finishing; the guards turn null when that has happened.
    QTRY_VERIFY_WITH_TIMEOUT(started.first().isNull() && started.last().isNull(), waitLimit);
    for (const JobRecord &record : records) {
        QCOMPARE(record.finished, 1);
        QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::NetworkError));
        QCOMPARE(record.error, QStringLiteral("the download was aborted"));
    }
    QCOMPARE(log.count(QtWarningMsg, QString()) + log.count(QtCriticalMsg, QString()), 0);
    QCOMPARE(readFile(tablePath()), previousTable);
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), before);

    // At 4 USD to the default unit, one USD converts to 1/4 = 0.25, which the last check expects
    // exactly.
    m_server->setResponse({200, "<Cube><Cube currency='USD' rate='4'/></Cube>", {}, false, false});
    UpdateJob *next = currencies().syncConversionTable(std::chrono::hours(24));
    QVERIFY(next);
    JobRecord record;
    QVERIFY(waitForJob(next, &record));
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    // One request was the aborted download and one is the new one, which shows that the new job
    // did not join the old transfer.
    QCOMPARE(m_server->requests(), requests + 2);
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), 1.0 / 4.0);
}

// Once the download has ended, abort() changes nothing.
void TestCurrencyJobs::abortAfterTheEnd()
{
    QFile::remove(tablePath());
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
    QVERIFY(job);
    QPointer<UpdateJob> guard(job);
    int finished = 0;
    UpdateJob::Outcome outcome = UpdateJob::Pending;
    // Calls abort() from inside the finished handler, the earliest moment after the end, and reads
    // the outcome only after that call.
    connect(job, &UpdateJob::finished, this, [&] {
        ++finished;
        guard->abort();
        outcome = guard->outcome();
    });
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), waitLimit);
    // Checked once the job is gone, so a second finished signal caused by the abort would have
    // been counted.
    QCOMPARE(finished, 1);
    QCOMPARE(outcomeText(outcome), outcomeText(UpdateJob::Updated));
    QCOMPARE(readFile(tablePath()), previousTable);
}

// A job on the application's own reply reports its progress, and abort()
// aborts that reply.
void TestCurrencyJobs::ownReplyProgress()
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(m_server->url())));
    UpdateJob *job = new UpdateJob(reply);
    JobRecord record;
    QVERIFY(waitForJob(job, &record));
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    QVERIFY(!record.progress.isEmpty());
    QCOMPARE(record.progress.last().first, qint64(previousTable.size()));
    // The body is left to the application.
    QCOMPARE(reply->readAll(), previousTable);
    // The job never takes ownership of the reply, so the test deletes it itself, here and after
    // the abort.
    delete reply;

    RateServer::Response silent;
    silent.silent = true;
    m_server->setResponse(silent);
    reply = manager.get(QNetworkRequest(QUrl(m_server->url())));
    const int requests = m_server->requests();
    job = new UpdateJob(reply);
    QPointer<UpdateJob> guard(job);
    JobRecord aborted;
    connect(job, &UpdateJob::finished, this, [&aborted, guard] {
        ++aborted.finished;
        aborted.outcome = guard->outcome();
        aborted.error = guard->errorString();
    });
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests() == requests + 1, waitLimit);
    job->abort();
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
    QCOMPARE(aborted.finished, 1);
    QCOMPARE(outcomeText(aborted.outcome), outcomeText(UpdateJob::NetworkError));
    QCOMPARE(aborted.error, QStringLiteral("the download was aborted"));
    // The reply outlives the job and can still be asked. This error is what QNetworkReply reports
    // after its own abort(), so the call did reach the reply.
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    delete reply;
}

void TestCurrencyJobs::ownReplyFinished_data()
{
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<int>("outcome");
    QTest::newRow("succeeded") << false << int(UpdateJob::Updated);
    QTest::newRow("failed") << true << int(UpdateJob::NetworkError);
}

// A job bound to a reply that has already finished still finishes, once,
// instead of waiting for a signal that will never come again.
void TestCurrencyJobs::ownReplyFinished()
{
    QFETCH(bool, closedPort);
    QFETCH(int, outcome);
    quint16 port = m_server->port();
    // Listening without a port number lets the system pick a free one. The probe closes at the end
    // of the block, so nothing listens there and the connection is refused.
    if (closedPort) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(
        QNetworkRequest(QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(ratesPath)))));
    QEventLoop loop;
    // The reply runs to its end in this loop before any job exists. The timer bounds the wait, and
    // the isFinished() check tells a real end from a timeout.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitLimit, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(reply->isFinished());

    JobRecord record;
    // The reply's finished signal is already past, so the job has to notice the state itself. It
    // also must not finish within its constructor, because waitForJob() receives the pointer only
    // afterwards.
    QVERIFY(waitForJob(new UpdateJob(reply), &record));
    QCOMPARE(record.finished, 1);
    QCOMPARE(outcomeText(record.outcome), outcomeText(outcome));
    QCOMPARE(record.error.isEmpty(), !closedPort);
    delete reply;
}

// Creates a QCoreApplication, which the event loops and network classes need, without requiring a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestCurrencyJobs)
#include "tst_currency_jobs.moc"
