// SPDX-License-Identifier: LGPL-2.1-or-later
// Rate downloads against an HTTPS server of the test's own on loopback, with
// a throwaway certificate authority. Every file lives in temporary
// directories; nothing reaches beyond 127.0.0.1.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#include <unistd.h>

#include "currency/logrecorder.h"
#include "currency/rateserver.h"
#include "testutil.h"

using namespace Velmora;

namespace
{

// Exercises currencies().syncConversionTable() end to end: a test arranges environment variables,
// the age of the table file and a canned server response, then checks the returned job, the log,
// the request counts, the bytes of the table and the conversion factors. The servers and the
// temporary home are shared by the tests, and init() restores the environment before each run.
// Loaded rates stay in the process, so the order of the tests matters. Cases that need a fresh
// process start this same executable again with a switch that main() handles, and judge it by its
// standard output and exit code.
constexpr char offlineMessage[] = "currency conversion table update has no network connection, abort update";
constexpr char savedMessage[] = "currency conversion table data obtained via network";
constexpr char startedMessage[] = "currency conversion table sync started";

// The time stamp that a file written now gets, from the file system's clock.
QDateTime fileClock(const QString &path)
{
    // Table times are compared with a time stamp taken the same way, because on Linux the file
    // system's clock may lag slightly behind the current time that a process reads. Closing the
    // file flushes the buffered byte before the time is read. A file that cannot be opened gives
    // an invalid QDateTime.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QDateTime();
    file.write("x");
    file.close();
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

// Qt Test runs the slots in the order of their declaration. goodDocument() has to stay ahead of
// the tests that load a table, since it starts by expecting that no rate is known, and rates once
// loaded outlive the file.
class TestCurrencySync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void goodDocument();
    void failedDownload_data();
    void failedDownload();
    void noDownload_data();
    void noDownload();
    void tableYoungEnough_data();
    void tableYoungEnough();
    void loopbackOnly_data();
    void loopbackOnly();
    void exitWithDownloadInFlight();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    void download(const RateServer::Response &response);

    QTemporaryDir m_home;
    QScopedPointer<RateServer> m_server;
    QScopedPointer<RateServer> m_plainServer;
    // The rate document as read from the test data: served as a response body, and compared with
    // the table file afterwards.
    QByteArray m_document;
};

void TestCurrencySync::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    // The tests delete, truncate and overwrite the table file, so the run stops here unless the
    // path lies in the temporary home. The variables above must be set before this first look at
    // the path.
    QVERIFY(tablePath().startsWith(m_home.path()));
    allowLoopbackDownloads();
    LogRecorder::enableDebug();

    QVERIFY(makeCertificates(m_home.path()));
    m_server.reset(new RateServer(trustTestAuthority(m_home.path())));
    QVERIFY(m_server->isListening());
    // Built without a TLS configuration, this one speaks plain HTTP. It is there to be the target
    // of a redirect that must not be followed.
    m_plainServer.reset(new RateServer);
    QVERIFY(m_plainServer->isListening());
    m_document = readFile(QFINDTESTDATA("currency/eurofxref-daily.xml"));
    QVERIFY(m_document.contains("<Cube currency='USD'"));
}

// Runs before every test function and every data row, undoing what noDownload(),
// tableYoungEnough() and the closed port row leave behind. The first variable is unset, not
// emptied, because an empty value switches downloads off too.
void TestCurrencySync::init()
{
    qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());
}

// One download that must succeed, leaving the table file a few days old.
void TestCurrencySync::download(const RateServer::Response &response)
{
    m_server->setResponse(response);
    // Without a table the sync is due whatever the period, so a job must come back.
    QFile::remove(tablePath());
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
    QVERIFY(job);
    // The spy is attached after the call, which works because finished() is emitted later, from
    // the event loop.
    QSignalSpy finished(job, &UpdateJob::finished);
    QVERIFY(finished.wait(waitLimit));
    QCOMPARE(readFile(tablePath()), response.body);
    // Three days is more than the 24 hours that failedDownload() asks for next, so its own sync is
    // due again.
    setAge(tablePath(), 3 * 24 * 3600);
}

void TestCurrencySync::goodDocument()
{
    // Takes away the whole data directory, not just the table in it.
    QDir(m_home.filePath(QStringLiteral("data"))).removeRecursively();
    m_server->setResponse({200, m_document, {}, false, false});
    const int requestsBefore = m_server->requests();

    // Conversions never download, however old or missing the table is.
    QVERIFY(!Value(1.0, Usd).convertTo(Eur).isValid());
    QCOMPARE(m_server->requests(), requestsBefore);

    LogRecorder log;
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("clock"))));
    const QDateTime before = fileClock(m_home.filePath(QStringLiteral("clock/before")));
    // Two calls in a row, the second while the first download is still pending: each gets a job of
    // its own, but both share one download. That shows in the single start message here and the
    // single request counted below. QPointer lets the test see later that the jobs are gone.
    QPointer<UpdateJob> first = currencies().syncConversionTable(std::chrono::hours(24));
    QPointer<UpdateJob> second = currencies().syncConversionTable(std::chrono::hours(24));
    QVERIFY(first);
    QVERIFY(second);
    QVERIFY(first != second);
    QCOMPARE(log.count(QtDebugMsg, QLatin1String(startedMessage)), 1);

    // What the jobs see when they finish: the table must be read by then.
    QList<double> seen;
    for (UpdateJob *job : {first.data(), second.data()})
        connect(job, &UpdateJob::finished, this, [&seen] { seen.append(currencies().unit(Usd).toDefault(1.0)); });
    QSignalSpy firstFinished(first.data(), &UpdateJob::finished);
    QSignalSpy secondFinished(second.data(), &UpdateJob::finished);
    // Waits for the sum of both spies. The separate checks below then rule out that one job
    // finished twice and the other not at all.
    QTRY_COMPARE_WITH_TIMEOUT(firstFinished.size() + secondFinished.size(), 2, waitLimit);
    const QDateTime after = fileClock(m_home.filePath(QStringLiteral("clock/after")));

    QCOMPARE(m_server->requests(), requestsBefore + 1);
    QCOMPARE(firstFinished.size(), 1);
    QCOMPARE(secondFinished.size(), 1);
    QCOMPARE(readFile(tablePath()), m_document);
    QCOMPARE(log.count(QtInfoMsg, QLatin1String(savedMessage)), 1);
    QCOMPARE(log.count(QtWarningMsg, QString()) + log.count(QtCriticalMsg, QString()), 0);

    // Every rate of the document, read here independently of the library.
    const QRegularExpression entry(QStringLiteral("<Cube currency='([A-Z]{3})' rate='([0-9.]+)'/>"));
    // Counted so that the loop cannot pass by matching nothing: the total is compared with the 30
    // entries of the test document, and then with the number of update messages in the log.
    int rates = 0;
    for (const QRegularExpressionMatch &match : entry.globalMatch(QString::fromUtf8(m_document))) {
        const Unit unit = currencies().unit(match.captured(1));
        QVERIFY2(unit.isValid(), qPrintable(match.captured(1)));
        // The document gives units per euro, while toDefault(1.0) gives euros per unit, hence the
        // reciprocal: a rate of 2 makes one unit worth 0.5.
        COMPARE_EXACT(unit.toDefault(1.0), 1.0 / match.captured(2).toDouble());
        ++rates;
    }
    QCOMPARE(rates, 30);
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("currency updated:")), rates);
    // match() stops at the first entry, so this is the dollar rate only as long as USD comes first
    // in the test document.
    const double usdRate = entry.match(QString::fromUtf8(m_document)).captured(2).toDouble();
    QCOMPARE(seen.size(), 2);
    COMPARE_EXACT(seen[0], 1.0 / usdRate);
    COMPARE_EXACT(seen[1], 1.0 / usdRate);
    // The brackets matter for an exact comparison: 100.0 / usdRate rounds once, while the factor
    // is rounded first and then multiplied, which may differ in the last bit.
    COMPARE_EXACT(Value(100.0, Usd).convertTo(Eur).number(), 100.0 * (1.0 / usdRate));

    const QDateTime updated = Currency::lastConversionTableUpdate();
    // The update time must fall between the two stamps taken around the download.
    QVERIFY(before <= updated);
    QVERIFY(updated <= after);

    // The jobs delete themselves after finished().
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull() && second.isNull(), waitLimit);

    // Fresh now: a day's period asks for nothing, and says nothing.
    LogRecorder quiet;
    QVERIFY(!currencies().syncConversionTable(std::chrono::hours(24)));
    QVERIFY2(quiet.entries().isEmpty(), qPrintable(quiet.dump()));
    QCOMPARE(m_server->requests(), requestsBefore + 1);
}

// Each row describes a response or a connection fault, and the one message expected for it.
// Transport and HTTP status failures are logged as warnings, a body that gives no usable table as
// critical.
void TestCurrencySync::failedDownload_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("dropMidBody");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<int>("messageType");
    QTest::addColumn<QString>("message");

    const QByteArray document = readFile(QFINDTESTDATA("currency/eurofxref-daily.xml"));
    const QString networkError = QLatin1String(networkErrorMessage);
    const QString parseError = QLatin1String(parseMessage);
    QTest::newRow("HTTP 404") << 404 << QByteArray("<html><body>Not found</body></html>") << QByteArray() << false
                              << false << int(QtWarningMsg) << networkError;
    // The body is a good document, so the status alone has to cause the rejection.
    QTest::newRow("HTTP 503 with a rate document") << 503 << document << QByteArray() << false << false
                                                   << int(QtWarningMsg) << networkError;
    QTest::newRow("HTML page") << 200
                               << QByteArray("<!DOCTYPE html><html><head><title>Wi-Fi</title></head>"
                                             "<body><p>Accept the terms<br></body></html>")
                               << QByteArray() << false << false << int(QtCriticalMsg) << parseError;
    QTest::newRow("well-formed page without rates") << 200 << QByteArray("<html><body><p>Log in</p></body></html>")
                                                    << QByteArray() << false << false << int(QtCriticalMsg)
                                                    << QString::fromLatin1(noRatesMessage);
    // Cut just before the letters JPY, inside an attribute. Entries ahead of the cut are complete,
    // yet none of them may replace the rates in use.
    QTest::newRow("document cut off") << 200 << document.left(document.indexOf("JPY")) << QByteArray() << false
                                      << false << int(QtCriticalMsg) << parseError;
    QTest::newRow("connection dropped mid-body") << 200 << document << QByteArray() << true << false
                                                 << int(QtWarningMsg) << networkError;
    // To a plain HTTP server that would answer with good rates.
    QTest::newRow("redirect from https to http") << 302 << QByteArray()
                                                 << ("Location: http://127.0.0.1:plain" + QByteArray(ratesPath)
                                                     + "\r\n")
                                                 << false << false << int(QtWarningMsg) << networkError;
    QTest::newRow("closed port") << 200 << document << QByteArray() << false << true << int(QtWarningMsg)
                                 << networkError;
}

void TestCurrencySync::failedDownload()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(bool, dropMidBody);
    QFETCH(bool, closedPort);
    QFETCH(int, messageType);
    QFETCH(QString, message);

    // A good table first, with rates of its own.
    const QByteArray previous = "<Cube><Cube currency='USD' rate='2'/><Cube currency='JPY' rate='200'/></Cube>";
    // These rates give factors of 1/2 for USD and 1/200 for JPY. A failed download that changed
    // the file or the loaded factors would show against them.
    download({200, previous, {}, false, false});
    // A failed check inside download() returns only from download(), so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), 1.0 / 2.0);
    const QList<double> factors = allFactors();

    // Puts the real port into the redirect row's header. Headers of the other rows do not contain
    // the text and stay as they are.
    headers.replace("127.0.0.1:plain", "127.0.0.1:" + QByteArray::number(m_plainServer->port()));
    m_server->setResponse({status, body, headers, dropMidBody, false});
    m_plainServer->setResponse({200, m_document, {}, false, false});
    const int plainRequestsBefore = m_plainServer->requests();
    if (closedPort) {
        // Listening without naming a port lets the system pick a free one. Once the probe is
        // closed, nothing listens there and a connection is refused. The number is read first,
        // because a closed server reports port 0.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        qputenv("LUMOVELMORA_RATES_URL",
                QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(ratesPath)).toUtf8());
    }
    const int requestsBefore = m_server->requests();

    LogRecorder log;
    QPointer<UpdateJob> job = currencies().syncConversionTable(std::chrono::hours(24));
    QVERIFY(job);
    QSignalSpy finished(job.data(), &UpdateJob::finished);
    // A failed download still ends in finished(), exactly once.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, waitLimit);

    // One request and no retry, or none at all when the URL points to the closed port.
    QCOMPARE(m_server->requests(), requestsBefore + (closedPort ? 0 : 1));
    // The plain server was given good rates above, so following the redirect would have shown up
    // as a request here.
    QCOMPARE(m_plainServer->requests(), plainRequestsBefore);
    QVERIFY2(log.count(QtMsgType(messageType), message) == 1, qPrintable(log.dump()));
    QCOMPARE(log.count(QtInfoMsg, QLatin1String(savedMessage)), 0);
    QCOMPARE(readFile(tablePath()), previous);
    QCOMPARE(allFactors().size(), factors.size());
    for (qsizetype i = 0; i < factors.size(); ++i)
        COMPARE_EXACT(allFactors()[i], factors[i]);

    // The table stays loaded: conversions do not read the file again.
    QFile file(tablePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<Cube currency='USD' rate='4'/>");
    file.close();
    // Still 1/2 from the table loaded at the start. Reading the file again would give 1/4.
    COMPARE_EXACT(Value(1.0, Usd).convertTo(Eur).number(), 1.0 / 2.0);
    QTRY_VERIFY_WITH_TIMEOUT(job.isNull(), waitLimit);
}

void TestCurrencySync::noDownload_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("messageType");
    QTest::addColumn<QString>("message");

    // The presence of the variable decides, not its content: an empty value counts as well.
    QTest::newRow("downloads off, empty value") << QByteArray("LUMOVELMORA_NO_DOWNLOAD") << QByteArray()
                                                << int(QtInfoMsg) << QString::fromLatin1(offlineMessage);
    QTest::newRow("downloads off") << QByteArray("LUMOVELMORA_NO_DOWNLOAD") << QByteArray("1") << int(QtInfoMsg)
                                   << QString::fromLatin1(offlineMessage);
    // A refused URL is reported by a message that starts with the name of the variable.
    const QString refused = QStringLiteral("LUMOVELMORA_RATES_URL");
    QTest::newRow("http URL") << QByteArray("LUMOVELMORA_RATES_URL")
                              << QByteArray("http://127.0.0.1:9/stats/eurofxref/eurofxref-daily.xml")
                              << int(QtWarningMsg) << refused;
    QTest::newRow("ftp URL") << QByteArray("LUMOVELMORA_RATES_URL") << QByteArray("ftp://127.0.0.1/rates.xml")
                             << int(QtWarningMsg) << refused;
    QTest::newRow("no scheme") << QByteArray("LUMOVELMORA_RATES_URL") << QByteArray("127.0.0.1/rates.xml")
                               << int(QtWarningMsg) << refused;
    QTest::newRow("https without host") << QByteArray("LUMOVELMORA_RATES_URL") << QByteArray("https:///rates.xml")
                                        << int(QtWarningMsg) << refused;
}

void TestCurrencySync::noDownload()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(int, messageType);
    QFETCH(QString, message);

    // With no table a download is due, so only the variable set next can stand in its way. For the
    // rows that switch downloads off, the URL from init() stays valid.
    QFile::remove(tablePath());
    qputenv(variable.constData(), value);
    const int requestsBefore = m_server->requests();
    LogRecorder log;
    QVERIFY(!currencies().syncConversionTable(std::chrono::hours(24)));
    // Exactly one entry means that the refusal is reported once and that no start message comes
    // with it.
    QCOMPARE(log.entries().size(), 1);
    QCOMPARE(int(log.entries().first().type), messageType);
    QVERIFY2(log.entries().first().text.startsWith(message), qPrintable(log.dump()));
    // The refused value may hold credentials: it is never logged.
    if (!value.isEmpty())
        QVERIFY(!log.entries().first().text.contains(QString::fromUtf8(value)));
    // Gives pending events a turn, so that a request sent by mistake has a chance to be counted.
    QTest::qWait(0);
    QCOMPARE(m_server->requests(), requestsBefore);
}

// The examined column says whether the call gets past the age check to the environment, which the
// offline message then proves.
void TestCurrencySync::tableYoungEnough_data()
{
    QTest::addColumn<qint64>("age");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("examined");

    QTest::newRow("younger than the period") << qint64(60) << qint64(3600) << false;
    // The limit itself still counts as young enough: 3600 seconds against a period of 3600 asks
    // for nothing.
    QTest::newRow("as old as the period") << qint64(3600) << qint64(3600) << false;
    QTest::newRow("older than the period") << qint64(7200) << qint64(3600) << true;
    // An age of -1 means that no file is made. The period is 3,153,600,000 seconds, too many for a
    // 32-bit int, hence the LL.
    QTest::newRow("no table, any period") << qint64(-1) << qint64(100 * 365 * 24 * 3600LL) << true;
}

void TestCurrencySync::tableYoungEnough()
{
    QFETCH(qint64, age);
    QFETCH(qint64, period);
    QFETCH(bool, examined);

    // The age is counted in whole seconds: when a second passes between
    // ageing the file and the call (a loaded machine, a sanitizer build), the
    // table is a second older than the row means, and the call is made again.
    constexpr int attempts = 5;
    // Has no condition of its own: it ends at the break or at a failed check. With a second lost,
    // the row "as old as the period" would compare 3601 with 3600 and look examined.
    for (int attempt = 1;; ++attempt) {
        QFile::remove(tablePath());
        QElapsedTimer clock;
        clock.start();
        if (age >= 0) {
            QVERIFY(QDir().mkpath(QFileInfo(tablePath()).absolutePath()));
            QFile file(tablePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // An empty file will do, as only its age counts here.
            file.close();
            setAge(tablePath(), age);
        }
        // The environment is looked at only past the age check; it says so.
        qputenv("LUMOVELMORA_NO_DOWNLOAD", "");
        // A new recorder for each attempt, so that messages of an abandoned one are not counted.
        LogRecorder log;
        // Holds for a slow attempt too: a table that has become too old meets the switch set
        // above, and no job is returned either way.
        QVERIFY(!currencies().syncConversionTable(std::chrono::seconds(period)));
        if (clock.elapsed() >= 900 && attempt < attempts)
            continue;
        // Reached with a slow attempt only when it was the fifth, which then fails with a message
        // of its own instead of a misleading count.
        QVERIFY2(clock.elapsed() < 900, "every attempt took most of a second");
        QCOMPARE(log.count(QtInfoMsg, QLatin1String(offlineMessage)), examined ? 1 : 0);
        QCOMPARE(log.entries().size(), examined ? 1 : 0);
        break;
    }
}

void TestCurrencySync::loopbackOnly_data()
{
    QTest::addColumn<bool>("testSwitch");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("output");

    // Must match what syncOnce() prints, byte for byte: the job line, then the numeric message
    // type, a space and the text for each log entry.
    const QByteArray offline = "no job\n" + QByteArray::number(QtInfoMsg) + ' ' + offlineMessage + '\n';
    const QString loopback = QStringLiteral("https://127.0.0.1:9%1").arg(QLatin1String(ratesPath));
    QTest::newRow("loopback address") << false << loopback << offline;
    QTest::newRow("test switch, address beyond loopback")
        << true << QStringLiteral("https://192.0.2.1%1").arg(QLatin1String(ratesPath)) << offline;
    // No log line is expected after the job line. syncOnce() does not call enableDebug(), unlike
    // initTestCase().
    QTest::newRow("test switch, loopback address") << true << loopback << QByteArray("job\n");
}

// In a network namespace of its own only loopback exists: the library takes
// the host for offline, and its test switch lets loopback addresses alone through.
void TestCurrencySync::loopbackOnly()
{
    QFETCH(bool, testSwitch);
    QFETCH(QString, url);
    QFETCH(QByteArray, output);

    // Root makes the namespace; anyone else maps to root in a user namespace.
    const QStringList unshare = geteuid() == 0 ? QStringList{QStringLiteral("-n")}
                                               : QStringList{QStringLiteral("-r"), QStringLiteral("-n")};
    // The child inherits the data directory set in initTestCase() and so looks for the same table.
    // Removing it makes the sync due.
    QFile::remove(tablePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first, so that the child has the switch only in the rows that ask for it, whatever
    // this process has set for itself.
    environment.remove(QStringLiteral("LUMOVELMORA_TEST_LOOPBACK"));
    if (testSwitch)
        environment.insert(QStringLiteral("LUMOVELMORA_TEST_LOOPBACK"), QString());
    environment.insert(QStringLiteral("LUMOVELMORA_RATES_URL"), url);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral("unshare"),
                unshare + QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--sync-once")});
    QVERIFY(child.waitForFinished(waitLimit));
    const QByteArray errors = child.readAllStandardError();
    // syncOnce() returns 0 whether or not it got a job, so another exit code points to unshare or
    // to the start of the child. The error output is quoted to show which.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QStringLiteral("unshare %1 failed: %2").arg(unshare.join(QLatin1Char(' ')),
                                                                    QString::fromLocal8Bit(errors))));
    QCOMPARE(child.readAllStandardOutput(), output);
}

void TestCurrencySync::exitWithDownloadInFlight()
{
    const QString hstsStore = m_home.filePath(QStringLiteral("cache/org.brisa.velmora/hsts"));
    // Removed beforehand, so that the directory found at the end can only come from the child.
    QDir(hstsStore).removeRecursively();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child starts a server of its own with the certificates that initTestCase() made.
    environment.insert(QStringLiteral("VELMORA_TEST_CERTIFICATES"), m_home.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-in-flight")});
    QVERIFY(child.waitForFinished(waitLimit));
    const QByteArray output = child.readAllStandardOutput();
    const QByteArray errors = child.readAllStandardError();
    // A crash while the child tears down its objects after main() would show here. Exit codes 2
    // and 3 mean that exitInFlight() could not listen or got no job.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, errors.constData());
    // The request reached the server, and nothing of its end ran at exit.
    QCOMPARE(output, QByteArray("request in flight\nleaving\n"));
    QVERIFY2(!errors.contains(networkErrorMessage), errors.constData());
    QVERIFY2(!errors.contains(parseMessage), errors.constData());
    // The manager went at exit, leaving its strict transport security store.
    QVERIFY(QFileInfo(hstsStore).isDir());
}

namespace
{

// In a network namespace without interfaces: one call, and what it logged.
int syncOnce(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LogRecorder log;
    // No event loop runs in this mode: the answer is whether a job was returned, not how its
    // download ends.
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
    QTextStream out(stdout);
    out << (job ? "job" : "no job") << '\n';
    for (const LogRecorder::Entry &entry : log.entries())
        out << entry.type << ' ' << entry.text << '\n';
    return 0;
}

// Starts a download that the server never answers, then leaves main().
int exitInFlight(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RateServer server(trustTestAuthority(qEnvironmentVariable("VELMORA_TEST_CERTIFICATES")));
    if (!server.isListening())
        return 2;
    RateServer::Response silent;
    silent.silent = true;
    server.setResponse(silent);
    qputenv("LUMOVELMORA_RATES_URL", server.url().toUtf8());
    QFile::remove(tablePath());
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
    if (!job)
        return 3;
    QTextStream out(stdout);
    // Expected never to run. If the job did finish, the extra line would make the output differ
    // from what exitWithDownloadInFlight() compares.
    QObject::connect(job, &UpdateJob::finished, [&out] { out << "finished\n" << Qt::flush; });
    // Quitting only when the request has arrived makes sure that the download is under way, not
    // merely queued, when main() is left.
    server.onRequest = [&out, &app] {
        out << "request in flight\n" << Qt::flush;
        app.quit();
    };
    app.exec();
    // Flushed like the other lines, so that the text is out before any teardown begins. The job is
    // still unfinished when the function returns.
    out << "leaving\n" << Qt::flush;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Helper modes, run by the tests above in a process of their own.
    if (argc == 2 && qstrcmp(argv[1], "--sync-once") == 0)
        return syncOnce(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--exit-in-flight") == 0)
        return exitInFlight(argc, argv);
    // Created only after the helper modes are ruled out, since each of them makes its own
    // QCoreApplication and a process may have just one at a time. Their switches must not reach
    // qExec() either, which would reject them as unknown options.
    QCoreApplication app(argc, argv);
    TestCurrencySync test;
    // Records the source directory, which QFINDTESTDATA uses to find the rate document.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_currency_sync.moc"
