// SPDX-License-Identifier: LGPL-2.1-or-later
// Faults of the rate table and its downloads that a hostile environment
// found: a table dated at the epoch, absurd rates, a currency listed twice,
// misleading messages, and Qt warnings on a failed download.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "currency/jobrunner.h"
#include "currency/logrecorder.h"
#include "currency/rateserver.h"
#include "testutil.h"

using namespace Velmora;

namespace
{

// The table each test starts from: USD at 2, JPY at 200, ZAR at 20.
const QByteArray previousTable = "<Cube><Cube time='2026-12-20'><Cube currency='USD' rate='2'/>"
                                 "<Cube currency='JPY' rate='200'/><Cube currency='ZAR' rate='20'/></Cube></Cube>";

bool setModificationTime(const QString &path, qint64 secondsSinceEpoch)
{
    const struct timespec times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray entry(const char *currency, const QByteArray &rate)
{
    return "<Cube currency='" + QByteArray(currency) + "' rate='" + rate + "'/>";
}

QByteArray document(const QByteArray &entries)
{
    return "<Cube><Cube time='2026-12-22'>" + entries + "</Cube></Cube>";
}

} // namespace

class TestCurrencyMends : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void tableAtTheEpoch_data();
    void tableAtTheEpoch();
    void absurdRates_data();
    void absurdRates();
    void overflowingConversion_data();
    void overflowingConversion();
    void currencyListedTwice();
    void redirectMessages_data();
    void redirectMessages();
    void shortWrite();
    void usableTable_data();
    void usableTable();
    void noWarningsOnFailure_data();
    void noWarningsOnFailure();

private:
    void putPreviousTable();
    void run(std::chrono::seconds period, JobRecord *record);

    QTemporaryDir m_home;
    QScopedPointer<RateServer> m_server;
};

void TestCurrencyMends::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    qputenv("LUMOVELMORA_RATES_TIMEOUT", "10");
    allowLoopbackDownloads();
    QVERIFY(tablePath().startsWith(m_home.path()));
    QVERIFY(makeCertificates(m_home.path()));
    m_server.reset(new RateServer(trustTestAuthority(m_home.path())));
    QVERIFY(m_server->isListening());
}

void TestCurrencyMends::init()
{
    qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());
}

void TestCurrencyMends::run(std::chrono::seconds period, JobRecord *record)
{
    UpdateJob *job = currencies().syncConversionTable(period);
    QVERIFY2(job, qPrintable(QStringLiteral("no download started: %1").arg(Currency::lastSyncResult())));
    QVERIFY2(waitForJob(job, record), "the job did not end");
    QCOMPARE(record->finished, 1);
}

void TestCurrencyMends::putPreviousTable()
{
    m_server->setResponse({200, previousTable, {}, false, false});
    QFile::remove(tablePath());
    JobRecord record;
    run(std::chrono::hours(24), &record);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    QCOMPARE(readFile(tablePath()), previousTable);
    QVERIFY(setModificationTime(tablePath(), QDateTime::currentSecsSinceEpoch() - 3 * 24 * 3600));
}

void TestCurrencyMends::tableAtTheEpoch_data()
{
    QTest::addColumn<qint64>("modified");
    QTest::newRow("at the epoch") << qint64(0);
    QTest::newRow("a second after it") << qint64(1);
    QTest::newRow("a day after it") << qint64(24 * 3600);
}

// A table written at the epoch is as old as it gets: it is reported with
// that date and refreshed.
void TestCurrencyMends::tableAtTheEpoch()
{
    QFETCH(qint64, modified);
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(setModificationTime(tablePath(), modified));
    const QDateTime reported = Currency::lastConversionTableUpdate();
    QVERIFY(reported.isValid());
    QCOMPARE(reported.toSecsSinceEpoch(), modified);

    const int requests = m_server->requests();
    m_server->setResponse({200, previousTable, {}, false, false});
    JobRecord record;
    run(std::chrono::hours(24 * 365 * 20), &record);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Currency::lastSyncResult(), Currency::DownloadStarted);
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    QCOMPARE(m_server->requests(), requests + 1);
    QVERIFY(Currency::lastConversionTableUpdate().secsTo(QDateTime::currentDateTime()) < 3600);
}

void TestCurrencyMends::absurdRates_data()
{
    QTest::addColumn<QByteArray>("rate");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the largest double") << QByteArray("1.7976931348623157e308") << false;
    QTest::newRow("1e300") << QByteArray("1e300") << false;
    QTest::newRow("just above 1e12") << QByteArray("1.0000000000000002e12") << false;
    QTest::newRow("1e12") << QByteArray("1e12") << true;
    QTest::newRow("the rupiah's size") << QByteArray("17456.3") << true;
}

// A rate far beyond any a currency has had is skipped like an unusable one;
// the currency keeps its factor, and no conversion gives an infinite amount.
void TestCurrencyMends::absurdRates()
{
    QFETCH(QByteArray, rate);
    QFETCH(bool, accepted);
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    const QByteArray body = document(entry("USD", "1.25") + entry("ZAR", rate));
    m_server->setResponse({200, body, {}, false, false});
    JobRecord record;
    run(std::chrono::hours(24), &record);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    COMPARE_EXACT(currencies().unit(Usd).toDefault(1.0), 1.0 / 1.25);
    const double zarRate = accepted ? rate.toDouble() : 20.0;
    COMPARE_EXACT(currencies().unit(Zar).toDefault(1.0), 1.0 / zarRate);
    const Value rands = Value(1.0, Eur).convertTo(Zar);
    QVERIFY(rands.isValid());
    COMPARE_EXACT(rands.number(), 1.0 / (1.0 / zarRate));
    QVERIFY(std::isfinite(rands.number()));
    QVERIFY(!rands.toString().contains(QLatin1String("inf")));
}

void TestCurrencyMends::overflowingConversion_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("1e308 km in mm") << 1e308 << QStringLiteral("km") << QStringLiteral("mm") << false << 0.0;
    QTest::newRow("-1e308 km in mm") << -1e308 << QStringLiteral("km") << QStringLiteral("mm") << false << 0.0;
    QTest::newRow("the largest double in m in mm")
        << largest << QStringLiteral("m") << QStringLiteral("mm") << false << 0.0;
    // Worked out in IEEE double arithmetic outside the library.
    QTest::newRow("the largest double in m in km")
        << largest << QStringLiteral("m") << QStringLiteral("km") << true << 1.7976931348623156e+305;
    QTest::newRow("1e300 km in mm") << 1e300 << QStringLiteral("km") << QStringLiteral("mm") << true << 1e306;
    QTest::newRow("1e306 km in mm") << 1e306 << QStringLiteral("km") << QStringLiteral("mm") << false << 0.0;
}

// A finite amount whose conversion overflows gives a value that is not
// valid and renders as nothing, as an amount without a rate does.
void TestCurrencyMends::overflowingConversion()
{
    QFETCH(double, number);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, valid);
    QFETCH(double, expected);

    const Value source(number, from);
    QVERIFY(source.isValid());
    const Value converted = source.convertTo(to);
    QVERIFY(!converted.isNull());
    QCOMPARE(converted.unit().symbol(), Converter().unit(to).symbol());
    QCOMPARE(converted.isValid(), valid);
    if (valid) {
        COMPARE_EXACT(converted.number(), expected);
    } else {
        QVERIFY2(std::isnan(converted.number()), qPrintable(QString::number(converted.number(), 'g', 17)));
        QCOMPARE(converted.toString(), QString());
    }
    // The same through the converter.
    const Value again = Converter().convert(source, to);
    QCOMPARE(again.isValid(), valid);
}

// Other threads convert dollars while a document that lists the dollar
// thousands of times lands: they see the old rate or the document's last,
// never one that the document itself replaces.
void TestCurrencyMends::currencyListedTwice()
{
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    const double before = 1.0 / 2.0;
    const double after = 1.0 / 2.5;
    COMPARE_EXACT(Value(1.0, Usd).convertTo(Eur).number(), before);

    QByteArray entries;
    for (int i = 0; i < 2500; ++i)
        entries += entry("USD", "1.25");
    entries += entry("USD", "2.5");
    const QByteArray body = document(entries);
    QVERIFY(body.size() < 128 * 1024);
    m_server->setResponse({200, body, {}, false, false});

    std::atomic<bool> stop{false};
    std::atomic<long> strays{0};
    std::atomic<long> conversions{0};
    std::atomic<double> stray{0.0};
    auto watch = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitLimit);
        for (long i = 0; i < 100000000L && !stop.load() && std::chrono::steady_clock::now() < deadline; ++i) {
            const double euros = Value(1.0, Usd).convertTo(Eur).number();
            conversions.fetch_add(1);
            if (!sameDouble(euros, before) && !sameDouble(euros, after)) {
                strays.fetch_add(1);
                stray.store(euros);
            }
        }
    };
    std::thread first(watch);
    std::thread second(watch);
    JobRecord record;
    run(std::chrono::hours(24), &record);
    stop.store(true);
    first.join();
    second.join();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::Updated));
    QVERIFY(conversions.load() > 0);
    QVERIFY2(
        strays.load() == 0,
        qPrintable(
            QStringLiteral("%1 conversions saw %2").arg(strays.load()).arg(QString::number(stray.load(), 'g', 17))));
    COMPARE_EXACT(Value(1.0, Usd).convertTo(Eur).number(), after);
}

void TestCurrencyMends::redirectMessages_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("requests");

    const QString plain = QStringLiteral("http://127.0.0.1:9/stats/eurofxref/eurofxref-daily.xml");
    QTest::newRow("https to http") << plain
                                   << QStringList{QStringLiteral("the server at ") + m_server->url(),
                                                  QStringLiteral("redirected to ") + plain,
                                                  QStringLiteral("not https: the redirect was refused")}
                                   << 1;
    QTest::newRow("to itself") << m_server->url()
                               << QStringList{QStringLiteral("too many redirects (more than 10) from ")
                                              + m_server->url()}
                               << 11;
    QTest::newRow("with credentials, to http")
        << QStringLiteral("http://eve:Secr3t@127.0.0.1:9/x?k=T0ken")
        << QStringList{QStringLiteral("redirected to http://127.0.0.1:9/x,")} << 1;
}

// A refused redirect names the server that redirected and where to; a loop
// is reported as too many redirects, not as the status of the last answer.
void TestCurrencyMends::redirectMessages()
{
    QFETCH(QString, target);
    QFETCH(QStringList, parts);
    QFETCH(int, requests);
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    m_server->setResponse({302, QByteArray(), "Location: " + target.toUtf8() + "\r\n", false, false});
    const int before = m_server->requests();
    LogRecorder log;
    JobRecord record;
    run(std::chrono::hours(24), &record);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::NetworkError));
    for (const QString &part : parts)
        QVERIFY2(record.error.contains(part),
                 qPrintable(record.error + QStringLiteral(" after %1 requests").arg(m_server->requests() - before)));
    QVERIFY2(!record.error.contains(QLatin1String("HTTP status")), qPrintable(record.error));
    for (const char *secret : {"eve", "Secr3t", "T0ken"}) {
        QVERIFY2(!record.error.contains(QLatin1String(secret)), qPrintable(record.error));
        QVERIFY2(!log.dump().contains(QLatin1String(secret)), qPrintable(log.dump()));
    }
    // Qt sends a request again when the server closed the connection it
    // meant to reuse, so a loop may cost a few more; Qt's own limit would
    // be 51.
    const int made = m_server->requests() - before;
    QVERIFY2(made >= requests && made <= 2 * requests, qPrintable(QString::number(made)));
    QCOMPARE(readFile(tablePath()), previousTable);
}

// A save cut short, here by a file size limit as on a full disk, says why.
void TestCurrencyMends::shortWrite()
{
    putPreviousTable();
    if (QTest::currentTestFailed())
        return;
    QByteArray padding(48 * 1024, 'p');
    const QByteArray body = document(entry("USD", "1.5")) + "<!--" + padding + "-->";
    m_server->setResponse({200, body, {}, false, false});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_TEST_CERTIFICATES"), m_home.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sync-under-size-limit")});
    QVERIFY(child.waitForStarted(waitLimit));
    // The server answers from this process's event loop.
    QVERIFY(waitUntilEnded(child));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(output.startsWith(QLatin1String("SaveFailed\n")), qPrintable(output));
    QVERIFY2(output.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("of %1 bytes written").arg(body.size())), qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String("Unknown error")), qPrintable(output));
    QCOMPARE(readFile(tablePath()), previousTable);
}

void TestCurrencyMends::usableTable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("usable");
    QTest::newRow("a rate table") << QStringLiteral("table") << true;
    QTest::newRow("a link to a rate table") << QStringLiteral("link") << true;
    QTest::newRow("nothing") << QStringLiteral("missing") << false;
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << false;
    QTest::newRow("a directory") << QStringLiteral("directory") << false;
    QTest::newRow("an HTML page") << QStringLiteral("html") << false;
    QTest::newRow("no known currency") << QStringLiteral("unknown") << false;
    QTest::newRow("unreadable") << QStringLiteral("unreadable") << false;
}

// What is in place may exist and still hold no rates to keep using.
void TestCurrencyMends::usableTable()
{
    QFETCH(QString, kind);
    QFETCH(bool, usable);
    const QString path = tablePath();
    QFile::remove(path);
    QDir().rmdir(path);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString elsewhere = m_home.filePath(QStringLiteral("linked.xml"));
    if (kind == QLatin1String("table") || kind == QLatin1String("unreadable")) {
        QVERIFY(writeFile(path, previousTable));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(writeFile(elsewhere, previousTable));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("html")) {
        QVERIFY(writeFile(path, "<html><body>Sign in to the hotel network</body></html>"));
    } else if (kind == QLatin1String("unknown")) {
        QVERIFY(writeFile(path, document(entry("XYZ", "2"))));
    }
    if (kind == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            SKIP_TEST("this user reads files without read permission");
    }
    QCOMPARE(Currency::hasUsableConversionTable(), usable);
    // It only looks: whatever is there stays as it was.
    if (kind == QLatin1String("fifo")) {
        struct stat status;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(path);
    QDir().rmdir(path);
}

void TestCurrencyMends::noWarningsOnFailure_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("secrets");
    const quint16 port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }();
    QTest::newRow("closed port, credentials")
        << QStringLiteral("https://alice:S3cret@127.0.0.1:%1/rates.xml?token=T0ken#Fr4g").arg(port)
        << QStringList{QStringLiteral("alice"), QStringLiteral("S3cret"), QStringLiteral("T0ken"),
                       QStringLiteral("Fr4g")};
    QTest::newRow("closed port, encoded credentials")
        << QStringLiteral("https://b%C3%B6b:p%40ss%20w0rd@127.0.0.1:%1/rates.xml?q=%C3%A9t%C3%A9").arg(port)
        << QStringList{QStringLiteral("b\u00f6b"), QStringLiteral("p@ss w0rd"), QStringLiteral("p%40ss"),
                       QStringLiteral("\u00e9t\u00e9")};
    QTest::newRow("HTTP 404, credentials")
        << QStringLiteral("https://carol:Pa55@127.0.0.1:%1%2?key=K3y")
               .arg(m_server->port())
               .arg(QLatin1String(ratesPath))
        << QStringList{QStringLiteral("carol"), QStringLiteral("Pa55"), QStringLiteral("K3y")};
}

// A failed download makes Qt say nothing, and its message holds no secret.
void TestCurrencyMends::noWarningsOnFailure()
{
    QFETCH(QString, url);
    QFETCH(QStringList, secrets);
    m_server->setResponse({404, QByteArray("not here"), {}, false, false});
    qputenv("LUMOVELMORA_RATES_URL", url.toUtf8());
    QFile::remove(tablePath());

    // Qt's warnings go through the message handler like the library's.
    QList<QString> qtWarnings;
    struct Handler {
        static QList<QString> *&sink()
        {
            static QList<QString> *list = nullptr;
            return list;
        }
        static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
        {
            if (type != QtDebugMsg && type != QtInfoMsg && sink() && qstrcmp(context.category, "lumo.velmora") != 0)
                sink()->append(message);
        }
    };
    Handler::sink() = &qtWarnings;
    const QtMessageHandler previous = qInstallMessageHandler(&Handler::handle);
    JobRecord record;
    run(std::chrono::hours(24), &record);
    qInstallMessageHandler(previous);
    Handler::sink() = nullptr;
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(outcomeText(record.outcome), outcomeText(UpdateJob::NetworkError));
    QVERIFY2(qtWarnings.isEmpty(), qPrintable(qtWarnings.join(QLatin1Char('\n'))));
    QVERIFY(!record.error.isEmpty());
    for (const QString &secret : secrets)
        QVERIFY2(!record.error.contains(secret), qPrintable(record.error));
}

namespace
{

// Syncs under a file size limit below the document's size and prints the
// outcome and the error.
int syncUnderSizeLimit(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    trustTestAuthority(qEnvironmentVariable("VELMORA_TEST_CERTIFICATES"));
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {16 * 1024, 16 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    UpdateJob *job = currencies().syncConversionTable(std::chrono::hours(24));
    QTextStream out(stdout);
    if (!job) {
        out << "no job " << Currency::lastSyncResult() << '\n';
        return 0;
    }
    JobRecord record;
    if (!waitForJob(job, &record))
        return 3;
    out << outcomeText(record.outcome) << '\n' << record.error << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--sync-under-size-limit") == 0)
        return syncUnderSizeLimit(argc, argv);
    QCoreApplication app(argc, argv);
    TestCurrencyMends test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_currency_mends.moc"
