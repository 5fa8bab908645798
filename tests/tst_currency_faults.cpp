// SPDX-License-Identifier: LGPL-2.1-or-later
// Rate downloads and the rate table file under faults: a hostile or broken
// server on loopback, and file-system trouble at the table's place. Each
// download must end exactly once, say how, keep the old table byte for byte
// and log nothing secret.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "currency/logrecorder.h"
#include "currency/rateserver.h"
#include "testutil.h"

using namespace Velmora;

namespace
{

constexpr char notSavedMessage[] = "currency conversion table not saved to ";
constexpr char noApplicationMessage[] = "currency conversion table sync needs a QCoreApplication";
constexpr char storeMessage[] = "currency conversion table: the transport security store";

// The table every test starts from, with rates of its own.
const QByteArray previousTable = "<Cube><Cube time='2026-12-20'><Cube currency='USD' rate='2'/>"
                                 "<Cube currency='JPY' rate='200'/></Cube></Cube>";

QString outcomeName(int outcome)
{
    return QString::fromLatin1(QMetaEnum::fromType<UpdateJob::Outcome>().valueToKey(outcome));
}

// Ages anything, FIFOs included, without opening it.
bool setAgeOf(const QString &path, qint64 seconds)
{
    const qint64 when = QDateTime::currentSecsSinceEpoch() - seconds;
    const struct timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

long peakMemoryKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A valid document of about @p size bytes: one rate and a long comment.
QByteArray paddedDocument(qsizetype size)
{
    const QByteArray head = "<Cube><Cube time='2026-12-21'><Cube currency='USD' rate='1.5'/></Cube></Cube><!--";
    return head + QByteArray(qMax<qsizetype>(0, size - head.size() - 3), 'p') + "-->";
}

// What a finished job told, and how often it finished.
struct JobResult {
    int finished = 0;
    int outcome = -1;
    QString error;
    QDate date;
};

enum ServerMode { Answer, Silent, Trickle, Endless, AnswerWithoutLength, UntrustedServer, OtherHostServer };

// The whole transfer's limit for the servers that never answer in full.
constexpr char stallTimeout[] = "0.3";

// The largest rate document a download may bring, as documented.
constexpr qsizetype documentLimit = 128 * 1024;

} // namespace

class TestCurrencyFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void downloadFaults_data();
    void downloadFaults();
    void updated_data();
    void updated();
    void saveRefused_data();
    void saveRefused();
    void fullDisk_data();
    void fullDisk();
    void tableFromTheFuture();
    void withoutApplication();
    void timeoutVariable_data();
    void timeoutVariable();
    void jobOnOwnReply_data();
    void jobOnOwnReply();
    void transportSecurityStore_data();
    void transportSecurityStore();

private:
    // Runs one sync that must start a download, until its job is gone.
    void runJob(JobResult *result, std::chrono::seconds period = std::chrono::hours(24));
    // A fresh download of previousTable, left three days old.
    void putPreviousTable();

    QTemporaryDir m_home;
    QScopedPointer<RateServer> m_server;
    QScopedPointer<RateServer> m_untrustedServer;
    QScopedPointer<RateServer> m_otherHostServer;
    QByteArray m_document;
};

void TestCurrencyFaults::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    QVERIFY(tablePath().startsWith(m_home.path()));
    allowLoopbackDownloads();
    // Short, so that the stalled downloads end soon.
    qputenv("LUMOVELMORA_RATES_TIMEOUT", "1");
    QVERIFY(makeCertificates(m_home.path()));
    m_server.reset(new RateServer(trustTestAuthority(m_home.path())));
    QVERIFY(m_server->isListening());
    QVERIFY(makeRefusedCertificates(m_home.path()));
    m_untrustedServer.reset(new RateServer(serverWith(m_home.path(), QStringLiteral("untrusted"))));
    m_otherHostServer.reset(new RateServer(serverWith(m_home.path(), QStringLiteral("otherhost"))));
    QVERIFY(m_untrustedServer->isListening());
    QVERIFY(m_otherHostServer->isListening());
    m_document = readFile(QFINDTESTDATA("currency/eurofxref-daily.xml"));
    QVERIFY(m_document.contains("<Cube currency='USD'"));
}

void TestCurrencyFaults::init()
{
    qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());
}

void TestCurrencyFaults::runJob(JobResult *result, std::chrono::seconds period)
{
    QPointer<UpdateJob> job = currencies().syncConversionTable(period);
    QVERIFY2(job, "no download started");
    QCOMPARE(outcomeName(job->outcome()), outcomeName(UpdateJob::Pending));
    connect(job.data(), &UpdateJob::finished, this, [result, job] {
        ++result->finished;
        result->outcome = job->outcome();
        result->error = job->errorString();
        result->date = job->ratesDate();
    });
    // Gone only after finished(); a second finished() would come before that.
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), waitLimit);
}

void TestCurrencyFaults::putPreviousTable()
{
    m_server->setResponse({200, previousTable, {}, false, false});
    QFile::remove(tablePath());
    JobResult result;
    runJob(&result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(UpdateJob::Updated));
    QCOMPARE(readFile(tablePath()), previousTable);
    QVERIFY(setAgeOf(tablePath(), 3 * 24 * 3600));
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), 1.0 / 2.0);
}

void TestCurrencyFaults::downloadFaults_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("credentials");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("messageType");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("errorPart");

    const QString networkError = QLatin1String(networkErrorMessage);
    // The stalled rows have a shorter limit of their own (stallTimeout).
    const QString timedOut = QStringLiteral("no complete answer within 0.3 s");
    QTest::newRow("accepts and never answers") << int(Silent) << 200 << QByteArray() << QByteArray() << false
                                               << int(UpdateJob::NetworkError) << int(QtWarningMsg) << networkError
                                               << timedOut;
    QTest::newRow("headers trickled") << int(Trickle) << 200 << QByteArray() << QByteArray() << false
                                      << int(UpdateJob::NetworkError) << int(QtWarningMsg) << networkError
                                      << timedOut;
    const QString tooLarge = QStringLiteral("the document is larger than");
    QTest::newRow("endless body") << int(Endless) << 200 << QByteArray() << QByteArray() << false
                                  << int(UpdateJob::NetworkError) << int(QtWarningMsg) << networkError << tooLarge;
    QTest::newRow("body longer than the limit") << int(Answer) << 200 << paddedDocument(200 * 1024) << QByteArray()
                                                << false << int(UpdateJob::NetworkError) << int(QtWarningMsg)
                                                << networkError << tooLarge;
    QTest::newRow("one byte past the limit") << int(Answer) << 200 << paddedDocument(documentLimit + 1)
                                             << QByteArray() << false << int(UpdateJob::NetworkError)
                                             << int(QtWarningMsg) << networkError << tooLarge;
    QTest::newRow("one byte past the limit, no length")
        << int(AnswerWithoutLength) << 200 << paddedDocument(documentLimit + 1) << QByteArray() << false
        << int(UpdateJob::NetworkError) << int(QtWarningMsg) << networkError << tooLarge;
    QTest::newRow("certificate from no trusted authority")
        << int(UntrustedServer) << 200 << m_document << QByteArray() << false << int(UpdateJob::NetworkError)
        << int(QtWarningMsg) << networkError << QStringLiteral("self-signed");
    QTest::newRow("certificate for another host")
        << int(OtherHostServer) << 200 << m_document << QByteArray() << false << int(UpdateJob::NetworkError)
        << int(QtWarningMsg) << networkError << QStringLiteral("host name did not match");

    QByteArray attributes;
    for (int i = 0; i < 12000; ++i)
        attributes += " a" + QByteArray::number(i) + "=''";
    QTest::newRow("many attributes on one element")
        << int(Answer) << 200 << ("<Cube><Cube currency='USD' rate='3'" + attributes + "/></Cube>") << QByteArray()
        << false << int(UpdateJob::DocumentRefused) << int(QtCriticalMsg) << QString::fromLatin1(parseMessage)
        << QStringLiteral("not a well-formed rate table");
    QTest::newRow("only a euro entry") << int(Answer) << 200 << QByteArray("<Cube><Cube currency='EUR' rate='2'/></Cube>")
                                       << QByteArray() << false << int(UpdateJob::DocumentRefused)
                                       << int(QtCriticalMsg) << QString::fromLatin1(noRatesMessage)
                                       << QStringLiteral("no rate of a known currency");
    QTest::newRow("credentials in the URL, HTTP 404")
        << int(Answer) << 404 << QByteArray("<html><body>Not found: S3cretPw T0ken</body></html>") << QByteArray()
        << true << int(UpdateJob::NetworkError) << int(QtWarningMsg) << networkError
        << QStringLiteral("HTTP status 404");
    QTest::newRow("credentials in the URL, HTTP 503 with rates")
        << int(Answer) << 503 << m_document << QByteArray() << true << int(UpdateJob::NetworkError)
        << int(QtWarningMsg) << networkError << QStringLiteral("HTTP status 503");
}

void TestCurrencyFaults::downloadFaults()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(bool, credentials);
    QFETCH(int, outcome);
    QFETCH(int, messageType);
    QFETCH(QString, message);
    QFETCH(QString, errorPart);

    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    const QList<double> factors = allFactors();

    RateServer::Response response{status, body, headers, false, mode == Silent};
    response.trickle = mode == Trickle;
    response.endless = mode == Endless;
    response.noLength = mode == AnswerWithoutLength;
    RateServer *server = m_server.data();
    if (mode == UntrustedServer || mode == OtherHostServer) {
        server = mode == UntrustedServer ? m_untrustedServer.data() : m_otherHostServer.data();
        qputenv("LUMOVELMORA_RATES_URL", server->url().toUtf8());
    }
    server->setResponse(response);
    const QStringList secrets{QStringLiteral("alice"), QStringLiteral("S3cretPw"), QStringLiteral("T0ken")};
    if (credentials) {
        qputenv("LUMOVELMORA_RATES_URL",
                QStringLiteral("https://alice:S3cretPw@127.0.0.1:%1%2?token=T0ken#T0ken")
                    .arg(m_server->port())
                    .arg(QLatin1String(ratesPath))
                    .toUtf8());
    }
    const int requestsBefore = m_server->requests();
    const int serverRequestsBefore = server->requests();
    const qint64 sentBefore = m_server->endlessBytesSent();
    const long memoryBefore = peakMemoryKiB();

    LogRecorder log;
    JobResult result;
    {
        // A server that stalls is given less time than one that answers.
        if (mode == Silent || mode == Trickle)
            qputenv("LUMOVELMORA_RATES_TIMEOUT", stallTimeout);
        struct Restore {
            ~Restore() { qputenv("LUMOVELMORA_RATES_TIMEOUT", "1"); }
        } restore;
        runJob(&result);
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(outcome));
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    QVERIFY(!result.date.isValid());
    // A server whose certificate is refused never sees the request.
    QCOMPARE(server->requests(), serverRequestsBefore + (server == m_server.data() ? 1 : 0));
    QVERIFY2(log.count(QtMsgType(messageType), message) == 1, qPrintable(log.dump()));
    for (const QString &secret : secrets) {
        QVERIFY2(!log.dump().contains(secret), qPrintable(log.dump()));
        QVERIFY2(!result.error.contains(secret), qPrintable(result.error));
    }

    // The old table and its rates stay.
    QCOMPARE(readFile(tablePath()), previousTable);
    const QList<double> after = allFactors();
    QCOMPARE(after.size(), factors.size());
    for (qsizetype i = 0; i < factors.size(); ++i)
        COMPARE_EXACT(after[i], factors[i]);
    QCOMPARE(Currency::conversionTableDate(), QDate(2026, 12, 20));

    // An endless body is cut off near the reader's limit, not buffered.
    if (mode == Endless) {
        QVERIFY2(m_server->endlessBytesSent() - sentBefore < 16 * 1024 * 1024,
                 qPrintable(QString::number(m_server->endlessBytesSent() - sentBefore)));
        QVERIFY2(peakMemoryKiB() - memoryBefore < 64 * 1024,
                 qPrintable(QString::number(peakMemoryKiB() - memoryBefore)));
    }

    // Nothing is left pending: the next call starts a download of its own.
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());
    m_server->setResponse({200, m_document, {}, false, false});
    JobResult next;
    runJob(&next);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(next.finished, 1);
    QCOMPARE(outcomeName(next.outcome), outcomeName(UpdateJob::Updated));
    QCOMPARE(m_server->requests(), requestsBefore + (server == m_server.data() ? 2 : 1));
    QCOMPARE(readFile(tablePath()), m_document);
}

void TestCurrencyFaults::updated_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("usdRate");
    QTest::addColumn<bool>("noLength");

    const QRegularExpressionMatch day =
        QRegularExpression(QStringLiteral("time='(\\d{4}-\\d\\d-\\d\\d)'")).match(QString::fromUtf8(m_document));
    const QRegularExpressionMatch usd =
        QRegularExpression(QStringLiteral("currency='USD' rate='([0-9.]+)'")).match(QString::fromUtf8(m_document));
    QTest::newRow("the bank's document") << m_document << QDate::fromString(day.captured(1), Qt::ISODate)
                                         << usd.captured(1).toDouble() << false;
    // An entry that finds the euro would skew every other currency.
    for (const char *euro : {"EUR", "€", "euro", "Euro"}) {
        QTest::newRow(qPrintable(QStringLiteral("an entry for %1").arg(QString::fromUtf8(euro))))
            << ("<Cube><Cube time='2026-12-21'><Cube currency='" + QByteArray(euro)
                + "' rate='2'/><Cube currency='USD' rate='1.5'/></Cube></Cube>")
            << QDate(2026, 12, 21) << 1.5 << false;
    }
    QTest::newRow("no date") << QByteArray("<Cube><Cube currency='USD' rate='1.75'/></Cube>") << QDate() << 1.75
                             << false;
    QTest::newRow("a body of exactly the limit") << paddedDocument(documentLimit) << QDate(2026, 12, 21) << 1.5
                                                 << false;
    QTest::newRow("a body of exactly the limit, no length")
        << paddedDocument(documentLimit) << QDate(2026, 12, 21) << 1.5 << true;
}

void TestCurrencyFaults::updated()
{
    QFETCH(QByteArray, body);
    QFETCH(QDate, date);
    QFETCH(double, usdRate);
    QFETCH(bool, noLength);

    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    RateServer::Response response{200, body, {}, false, false};
    response.noLength = noLength;
    m_server->setResponse(response);
    LogRecorder log;
    JobResult result;
    runJob(&result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(UpdateJob::Updated));
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.date, date);
    QCOMPARE(Currency::conversionTableDate(), date);
    QCOMPARE(readFile(tablePath()), body);
    QCOMPARE(log.count(QtWarningMsg, QString()) + log.count(QtCriticalMsg, QString()), 0);

    COMPARE_EXACT(currencies().unit(Eur).toDefault(1.0), 1.0);
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), 1.0 / usdRate);
    COMPARE_EXACT(Value(10.0, Usd).convertTo(Eur).number(), 10.0 * (1.0 / usdRate));
    COMPARE_EXACT(Value(10.0, Eur).convertTo(Usd).number(), 10.0 / (1.0 / usdRate));
    COMPARE_EXACT(Value(100.0, Ats).convertTo(Eur).number(), 100.0 * 0.0726728);
}

void TestCurrencyFaults::saveRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("symbolic link") << QStringLiteral("link");
    QTest::newRow("dangling symbolic link") << QStringLiteral("dangling");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("directory") << QStringLiteral("directory");
}

void TestCurrencyFaults::saveRefused()
{
    QFETCH(QString, kind);

    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    const QList<double> factors = allFactors();
    const QByteArray path = QFile::encodeName(tablePath());
    const QString target = m_home.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray precious = "not the library's to overwrite\n";
    QFile::remove(target);
    QVERIFY(QFile::remove(tablePath()));
    if (kind == QLatin1String("link") || kind == QLatin1String("dangling")) {
        if (kind == QLatin1String("link")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(precious);
            file.close();
            QVERIFY(setAgeOf(target, 3 * 24 * 3600));
        }
        QVERIFY(QFile::link(target, tablePath()));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        QVERIFY(setAgeOf(tablePath(), 3 * 24 * 3600));
        // Looking at the table must not wait for a writer.
        QCOMPARE(Currency::conversionTableDate(), QDate());
        QVERIFY(Currency::lastConversionTableUpdate().isValid());
    } else {
        QVERIFY(QDir().mkdir(tablePath()));
        QVERIFY(setAgeOf(tablePath(), 3 * 24 * 3600));
    }

    m_server->setResponse({200, m_document, {}, false, false});
    LogRecorder log;
    JobResult result;
    runJob(&result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(UpdateJob::SaveFailed));
    QVERIFY2(result.error.contains(tablePath()), qPrintable(result.error));
    QVERIFY2(log.count(QtCriticalMsg, QLatin1String(notSavedMessage) + tablePath()) == 1, qPrintable(log.dump()));
    const QList<double> after = allFactors();
    for (qsizetype i = 0; i < factors.size(); ++i)
        COMPARE_EXACT(after[i], factors[i]);

    // Whatever was there is as it was.
    const QFileInfo info(tablePath());
    if (kind == QLatin1String("link")) {
        QVERIFY(info.isSymLink());
        QCOMPARE(readFile(target), precious);
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(info.isSymLink());
        QVERIFY(!QFileInfo::exists(target));
    } else if (kind == QLatin1String("fifo")) {
        struct stat status;
        QCOMPARE(::lstat(path.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    } else {
        QVERIFY(info.isDir());
    }
    // No save file is left behind.
    const QStringList left = QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                 | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList{QStringLiteral("currency.xml")});

    QFile::remove(tablePath());
    QDir().rmdir(tablePath());
}

void TestCurrencyFaults::fullDisk_data()
{
    QTest::addColumn<bool>("tmpfs");
    // Root fills a small tmpfs; anyone can run the download in a process whose
    // files may not grow past a limit, where writes fail as on a full disk.
    QTest::newRow("full tmpfs") << true;
    QTest::newRow("file size limit") << false;
}

void TestCurrencyFaults::fullDisk()
{
    QFETCH(bool, tmpfs);
    const QString small = m_home.filePath(QStringLiteral("small"));
    struct Unmount {
        QString path;
        ~Unmount()
        {
            if (!path.isEmpty())
                ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
            qputenv("XDG_DATA_HOME", QByteArray());
        }
    } unmount;
    if (tmpfs) {
        if (geteuid() != 0)
            SKIP_TEST("needs root to mount a small tmpfs; the file size limit row needs none");
        QVERIFY(QDir().mkpath(small));
        QVERIFY2(::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") == 0,
                 qPrintable(qt_error_string()));
        unmount.path = small;
        qputenv("XDG_DATA_HOME", QFile::encodeName(small));
        QVERIFY(tablePath().startsWith(small));
    }
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;

    const QByteArray document = paddedDocument(40 * 1024);
    m_server->setResponse({200, document, {}, false, false});
    QString error;
    int outcome = -1;
    LogRecorder log;
    if (tmpfs) {
        // Fill the disk, then free a little: room for part of a document only.
        QFile filler(small + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        for (int i = 0; i < 64 && filler.write(block) == block.size(); ++i) {
        }
        QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - 8192)));
        filler.close();

        JobResult result;
        runJob(&result);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(result.finished, 1);
        outcome = result.outcome;
        error = result.error;
        QVERIFY2(log.count(QtCriticalMsg, QLatin1String(notSavedMessage) + tablePath()) == 1, qPrintable(log.dump()));
    } else {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELMORA_TEST_CERTIFICATES"), m_home.path());
        child.setProcessEnvironment(environment);
        child.setChildProcessModifier([] {
            // Past the limit a write fails with EFBIG instead of killing the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {16 * 1024, 16 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sync-and-wait")});
        // The server answers from this process's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, waitLimit);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 2 && lines[0].startsWith(QLatin1String("job ")), qPrintable(lines.join(u'|')));
        outcome = QMetaEnum::fromType<UpdateJob::Outcome>().keyToValue(qPrintable(lines[0].mid(4)));
        error = lines[1].mid(6);
        const QString critical = QString::number(QtCriticalMsg) + QLatin1Char(' ') + QLatin1String(notSavedMessage)
            + tablePath();
        QCOMPARE(lines.filter(critical).size(), 1);
    }
    QCOMPARE(outcomeName(outcome), outcomeName(UpdateJob::SaveFailed));
    QVERIFY2(error.contains(tablePath()), qPrintable(error));
    QCOMPARE(readFile(tablePath()), previousTable);
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), 1.0 / 2.0);
    QCOMPARE(QDir(QFileInfo(tablePath()).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("currency.xml")});
}

void TestCurrencyFaults::tableFromTheFuture()
{
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    // A clock that was wrong, or a restored backup.
    QVERIFY(setAgeOf(tablePath(), -365 * 24 * 3600LL));
    QVERIFY(Currency::lastConversionTableUpdate() > QDateTime::currentDateTime());
    m_server->setResponse({200, m_document, {}, false, false});
    const int requestsBefore = m_server->requests();
    JobResult result;
    runJob(&result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(UpdateJob::Updated));
    QCOMPARE(m_server->requests(), requestsBefore + 1);
    QCOMPARE(readFile(tablePath()), m_document);
    // Fresh now, and from the present.
    QVERIFY(!currencies().syncConversionTable(std::chrono::hours(24)));
}

void TestCurrencyFaults::withoutApplication()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--without-application")});
    QVERIFY(child.waitForFinished(waitLimit));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(),
             "no job\n" + QByteArray::number(QtWarningMsg) + ' ' + noApplicationMessage + ", no download started\n");
}

void TestCurrencyFaults::timeoutVariable_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("not a number") << QByteArray("soon");
    QTest::newRow("zero") << QByteArray("0");
    QTest::newRow("negative") << QByteArray("-5");
    QTest::newRow("empty") << QByteArray("");
}

// A value that is no usable number of seconds is reported, and the default
// is used: the download still works.
void TestCurrencyFaults::timeoutVariable()
{
    QFETCH(QByteArray, value);

    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    qputenv("LUMOVELMORA_RATES_TIMEOUT", value);
    struct Restore {
        ~Restore() { qputenv("LUMOVELMORA_RATES_TIMEOUT", "1"); }
    } restore;
    m_server->setResponse({200, m_document, {}, false, false});
    LogRecorder log;
    JobResult result;
    runJob(&result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(UpdateJob::Updated));
    QVERIFY2(log.count(QtWarningMsg, QStringLiteral("LUMOVELMORA_RATES_TIMEOUT")) == 1, qPrintable(log.dump()));
    QCOMPARE(readFile(tablePath()), m_document);
}

void TestCurrencyFaults::jobOnOwnReply_data()
{
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<int>("outcome");
    QTest::newRow("a reply that fails") << true << int(UpdateJob::NetworkError);
    QTest::newRow("a reply that succeeds") << false << int(UpdateJob::Updated);
}

// A job bound to a reply that the library did not start still says how the
// reply ended, and leaves the table alone.
void TestCurrencyFaults::jobOnOwnReply()
{
    QFETCH(bool, closedPort);
    QFETCH(int, outcome);

    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    quint16 port = m_server->port();
    if (closedPort) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
    }
    m_server->setResponse({200, m_document, {}, false, false});
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(
        QUrl(QStringLiteral("https://bob:Pa55word@127.0.0.1:%1%2?key=Qu3ry").arg(port).arg(QLatin1String(ratesPath)))));
    QPointer<UpdateJob> job = new UpdateJob(reply);
    JobResult result;
    connect(job.data(), &UpdateJob::finished, this, [&result, job] {
        ++result.finished;
        result.outcome = job->outcome();
        result.error = job->errorString();
    });
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), waitLimit);
    delete reply;
    QCOMPARE(result.finished, 1);
    QCOMPARE(outcomeName(result.outcome), outcomeName(outcome));
    QCOMPARE(result.error.isEmpty(), !closedPort);
    for (const char *secret : {"bob", "Pa55word", "Qu3ry"})
        QVERIFY2(!result.error.contains(QLatin1String(secret)), qPrintable(result.error));
    QCOMPARE(readFile(tablePath()), previousTable);
}

void TestCurrencyFaults::transportSecurityStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO in the store") << QStringLiteral("fifo");
    QTest::newRow("store is a symbolic link") << QStringLiteral("link");
}

// Qt reads its store without a timeout, and would follow a link anywhere:
// such a store is left unused, with a warning, and the download goes on.
void TestCurrencyFaults::transportSecurityStore()
{
    QFETCH(QString, kind);
    const QString cache = m_home.filePath(QStringLiteral("store-cache-") + kind);
    const QString store = cache + QStringLiteral("/org.brisa.velmora/hsts");
    const QString fifo = store + QStringLiteral("/hstsstore");
    if (kind == QLatin1String("fifo")) {
        QVERIFY(QDir().mkpath(store));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    } else {
        const QString elsewhere = m_home.filePath(QStringLiteral("store-elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
        QVERIFY(QFile::link(elsewhere, store));
    }

    // A port that nobody listens on: the download fails at once.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("store-data")));
    environment.insert(QStringLiteral("LUMOVELMORA_RATES_URL"),
                       QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(ratesPath)));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sync-and-wait")});
    QVERIFY(child.waitForStarted(waitLimit));
    // A reader that opened the FIFO lets a writer open it without waiting:
    // then the store was handed to Qt, and the child would wait for good.
    bool fifoOpened = false;
    QElapsedTimer clock;
    clock.start();
    while (!child.waitForFinished(20) && clock.elapsed() < waitLimit) {
        if (kind != QLatin1String("fifo"))
            continue;
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
            fifoOpened = true;
            break;
        }
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(waitLimit);
    }
    QVERIFY2(!fifoOpened, "the FIFO in the store was opened");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QByteArray output = child.readAllStandardOutput();
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(output.startsWith("job NetworkError\n"), output.constData());
    QVERIFY2(output.contains(QByteArray::number(QtWarningMsg) + ' ' + storeMessage), output.constData());
}

namespace
{

int withoutApplication()
{
    LogRecorder log;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
    QTextStream out(stdout);
    out << (job ? "job" : "no job") << '\n';
    for (const LogRecorder::Entry &entry : log.entries())
        out << entry.type << ' ' << entry.text << '\n';
    return 0;
}

int syncAndWait(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VELMORA_TEST_CERTIFICATES"))
        trustTestAuthority(qEnvironmentVariable("VELMORA_TEST_CERTIFICATES"));
    LogRecorder log;
    QPointer<UpdateJob> job = currencies().syncConversionTable(std::chrono::hours(24));
    QTextStream out(stdout);
    if (!job) {
        out << "no job\n";
        return 0;
    }
    QString outcome;
    QString error;
    QObject::connect(job.data(), &UpdateJob::finished, &app, [&] {
        outcome = outcomeName(job->outcome());
        error = job->errorString();
        app.quit();
    });
    QTimer::singleShot(waitLimit / 2, &app, &QCoreApplication::quit);
    app.exec();
    out << "job " << outcome << '\n' << "error " << error << '\n';
    for (const LogRecorder::Entry &entry : log.entries())
        out << entry.type << ' ' << entry.text << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Helper modes, run by the tests above in a process of their own.
    if (argc == 2 && qstrcmp(argv[1], "--without-application") == 0)
        return withoutApplication();
    if (argc == 2 && qstrcmp(argv[1], "--sync-and-wait") == 0)
        return syncAndWait(argc, argv);
    QCoreApplication app(argc, argv);
    TestCurrencyFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_currency_faults.moc"
