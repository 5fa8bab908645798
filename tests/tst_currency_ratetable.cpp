// SPDX-License-Identifier: LGPL-2.1-or-later
// The rate table reader and the rate table file on their own.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/value.h>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "currency/logrecorder.h"
#include "currencycategory_p.h"
#include "ratetable_p.h"
#include "testutil.h"
#include "unit_p.h"

using namespace Velmora;

namespace
{

const char parseMessage[] = "currency conversion fetch could not parse obtained XML, update aborted";

// The entries inside the envelope and the two enclosing cubes of the bank's
// daily document.
QByteArray rateDocument(const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
           "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
           "<gesmes:subject>Reference rates</gesmes:subject>\n"
           "<Cube><Cube time=\"2026-12-21\">\n"
        + entries + "</Cube></Cube>\n</gesmes:Envelope>\n";
}

QByteArray entry(const char *currency, const char *rate)
{
    return QByteArray("<Cube currency=\"") + currency + "\" rate=\"" + rate + "\"/>\n";
}

double factorOf(const CurrencyCategoryPrivate &category, const QString &code)
{
    return category.m_unitsByName.value(code).toDefault(1.0);
}

} // namespace

class TestCurrencyRateTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void reader_data();
    void reader();
    void checkOnly_data() { reader_data(); }
    void checkOnly();
    void readFile();
    void cutOffFile();
    void missingFile();
    void save();
    void saveBlocked();
    void lazyRead_data();
    void lazyRead();
    void limits_data();
    void limits();

private:
    QString tablePath() const { return currencyCacheFilePath(); }

    QTemporaryDir m_home;
};

void TestCurrencyRateTable::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    LogRecorder::enableDebug();
}

void TestCurrencyRateTable::init()
{
    QVERIFY(tablePath().startsWith(m_home.path()));
    QDir(m_home.filePath(QStringLiteral("data"))).removeRecursively();
}

void TestCurrencyRateTable::reader_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("knownRates");
    // The currencies to look at, and the rate each should get; 0 where the
    // entry is skipped and the currency keeps its factor.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QList<double>>("rates");

    QTest::newRow("one entry") << rateDocument(entry("USD", "1.25")) << true << 1 << QStringList{"USD", "JPY"}
                               << QList<double>{1.25, 0};
    QTest::newRow("rate 0 skipped, the next applied")
        << rateDocument(entry("USD", "0") + entry("JPY", "163.42")) << true << 1 << QStringList{"USD", "JPY"}
        << QList<double>{0, 163.42};
    QTest::newRow("rate not a number") << rateDocument(entry("USD", "abc") + entry("GBP", "0.8712")) << true << 1
                                       << QStringList{"USD", "GBP"} << QList<double>{0, 0.8712};
    QTest::newRow("missing rate") << rateDocument("<Cube currency=\"USD\"/>") << true << 0 << QStringList{"USD"}
                                  << QList<double>{0};
    QTest::newRow("negative rate") << rateDocument(entry("USD", "-1.25") + entry("CHF", "0.9312")) << true << 1
                                   << QStringList{"USD", "CHF"} << QList<double>{0, 0.9312};
    QTest::newRow("infinite and NaN rates")
        << rateDocument(entry("USD", "inf") + entry("JPY", "nan") + entry("GBP", "1e400") + entry("SEK", "11.2"))
        << true << 1 << QStringList{"USD", "JPY", "GBP", "SEK"} << QList<double>{0, 0, 0, 11.2};
    QTest::newRow("rate at the lower bound") << rateDocument(entry("USD", "1e-12")) << true << 0
                                             << QStringList{"USD"} << QList<double>{0};
    QTest::newRow("rate just above the bound") << rateDocument(entry("USD", "1.5e-12")) << true << 1
                                               << QStringList{"USD"} << QList<double>{1.5e-12};
    QTest::newRow("lower-case code") << rateDocument(entry("usd", "1.25")) << true << 0 << QStringList{"USD"}
                                     << QList<double>{0};
    QTest::newRow("a synonym finds the currency") << rateDocument(entry("dollar", "1.25")) << true << 1
                                                  << QStringList{"USD"} << QList<double>{1.25};
    QTest::newRow("unknown currency") << rateDocument(entry("XAU", "0.0005")) << true << 0 << QStringList{"EUR"}
                                      << QList<double>{0};
    QTest::newRow("empty currency") << rateDocument(entry("", "1.25")) << true << 0 << QStringList{"USD"}
                                    << QList<double>{0};
    QTest::newRow("no currency attribute") << rateDocument("<Cube rate=\"1.25\"/>") << true << 0
                                           << QStringList{"USD"} << QList<double>{0};
    QTest::newRow("fixed-rate code overrides its factor") << rateDocument(entry("DEM", "1.95583")) << true << 1
                                                          << QStringList{"DEM", "FRF"} << QList<double>{1.95583, 0};
    QTest::newRow("the later of two entries stays") << rateDocument(entry("USD", "1.25") + entry("USD", "1.5"))
                                                    << true << 2 << QStringList{"USD"} << QList<double>{1.5};
    QTest::newRow("element names are case-sensitive") << rateDocument("<cube currency=\"USD\" rate=\"1.25\"/>")
                                                      << true << 0 << QStringList{"USD"} << QList<double>{0};
    QTest::newRow("prefixed element") << QByteArray("<r xmlns:e=\"urn:x\"><e:Cube currency=\"USD\" rate=\"2\"/></r>")
                                      << true << 1 << QStringList{"USD"} << QList<double>{2};
    const QByteArray whole = rateDocument(entry("USD", "1.25") + entry("JPY", "163.42"));
    QTest::newRow("cut off after an entry") << whole.left(whole.indexOf("JPY") + 2) << false << 1 << QStringList{"USD", "JPY"} << QList<double>{1.25, 0};
    QTest::newRow("html page") << QByteArray("<!DOCTYPE html><html><head><title>Log in</title></head>"
                                             "<body><p>Please log in<br></body></html>")
                               << false << 0 << QStringList{"USD"} << QList<double>{0};
    QTest::newRow("well-formed page without rates")
        << QByteArray("<html><body><p>Please log in</p></body></html>") << true << 0 << QStringList{"USD"}
        << QList<double>{0};
    QTest::newRow("empty body") << QByteArray() << false << 0 << QStringList{"USD"} << QList<double>{0};

    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    deep += entry("USD", "1.25");
    for (int i = 0; i < 100; ++i)
        deep += "</a>";
    QTest::newRow("nested too deeply") << deep << false << 0 << QStringList{"USD"} << QList<double>{0};

    QByteArray huge = "<r>" + entry("USD", "1.25") + QByteArray(5 * 1024 * 1024, ' ') + "</r>";
    QTest::newRow("too large: refused unread") << huge << false << 0 << QStringList{"USD"} << QList<double>{0};

    QByteArray laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    char previous = 'a';
    for (char name = 'b'; name <= 'k'; ++name) {
        laughs += QByteArray("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += QByteArray("&") + previous + ";";
        laughs += "\">";
        previous = name;
    }
    laughs += "]><r><Cube currency=\"USD\" rate=\"1.25\">&k;</Cube></r>";
    QTest::newRow("entity expansion bomb") << laughs << false << 1 << QStringList{"USD"} << QList<double>{1.25};

    const QString secret = m_home.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("USD");
    file.close();
    QTest::newRow("external entity is not read")
        << ("<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + QFile::encodeName(secret)
            + "\">]><r><Cube currency=\"&e;\" rate=\"1.25\"/></r>")
        << false << 0 << QStringList{"USD"} << QList<double>{0};
}

void TestCurrencyRateTable::reader()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, wellFormed);
    QFETCH(int, knownRates);
    QFETCH(QStringList, codes);
    QFETCH(QList<double>, rates);

    const auto category = buildCurrencyCategory();
    const auto untouched = buildCurrencyCategory();
    LogRecorder log;
    const RateReading reading = readRateDocument(*category, document);
    QCOMPARE(reading.wellFormed, wellFormed);
    QCOMPARE(reading.knownRates, knownRates);
    QCOMPARE(reading.passed(), wellFormed && knownRates > 0);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const double expected = rates[i] != 0 ? 1.0 / rates[i] : factorOf(*untouched, codes[i]);
        COMPARE_EXACT(factorOf(*category, codes[i]), expected);
    }
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("currency updated:")), knownRates);
    // Only the debug line of each rate: errors are for the callers to report.
    QCOMPARE(log.entries().size(), knownRates);
}

void TestCurrencyRateTable::checkOnly()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, wellFormed);
    QFETCH(int, knownRates);

    const auto category = buildCurrencyCategory();
    const auto untouched = buildCurrencyCategory();
    LogRecorder log;
    const RateReading reading = readRateDocument(*category, document, RateUse::CheckOnly);
    QCOMPARE(reading.wellFormed, wellFormed);
    QCOMPARE(reading.knownRates, knownRates);
    for (qsizetype i = 0; i < category->m_units.size(); ++i)
        COMPARE_EXACT(category->m_units[i].toDefault(1.0), untouched->m_units[i].toDefault(1.0));
    QVERIFY2(log.entries().isEmpty(), qPrintable(log.dump()));
}

void TestCurrencyRateTable::readFile()
{
    QVERIFY(saveConversionTable(rateDocument(entry("USD", "1.0842") + entry("JPY", "163.42"))));
    const auto category = buildCurrencyCategory();
    LogRecorder log;
    QVERIFY(readConversionTable(*category, tablePath()));
    COMPARE_EXACT(factorOf(*category, QStringLiteral("USD")), 1.0 / 1.0842);
    COMPARE_EXACT(factorOf(*category, QStringLiteral("JPY")), 1.0 / 163.42);
    QCOMPARE(log.count(QtCriticalMsg, QString()), 0);
}

void TestCurrencyRateTable::cutOffFile()
{
    const QByteArray whole = rateDocument(entry("USD", "1.0842") + entry("JPY", "163.42"));
    QVERIFY(saveConversionTable(whole.left(whole.indexOf("JPY"))));
    const auto category = buildCurrencyCategory();
    const auto untouched = buildCurrencyCategory();
    LogRecorder log;
    QVERIFY(!readConversionTable(*category, tablePath()));
    COMPARE_EXACT(factorOf(*category, QStringLiteral("USD")), 1.0 / 1.0842);
    COMPARE_EXACT(factorOf(*category, QStringLiteral("JPY")), factorOf(*untouched, QStringLiteral("JPY")));
    QCOMPARE(log.count(QtCriticalMsg, QLatin1String(parseMessage)), 1);
}

void TestCurrencyRateTable::missingFile()
{
    const auto category = buildCurrencyCategory();
    LogRecorder log;
    QVERIFY(!QFile::exists(tablePath()));
    QVERIFY(!readConversionTable(*category, tablePath()));
    QVERIFY2(log.entries().isEmpty(), qPrintable(log.dump()));
}

void TestCurrencyRateTable::save()
{
    // Any bytes, kept as they are; the missing directories are made.
    const QByteArray document = rateDocument(entry("USD", "1.25")).replace("\n", "\r\n") + QByteArray("\0\xff", 2);
    LogRecorder log;
    QVERIFY(saveConversionTable(document));
    QFile file(tablePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), document);
    QCOMPARE(log.count(QtInfoMsg, QStringLiteral("currency conversion table data obtained via network")), 1);
    QCOMPARE(log.entries().size(), 1);
}

void TestCurrencyRateTable::saveBlocked()
{
    // A plain file where the directory should be: nothing can be saved.
    const QString directory = QFileInfo(tablePath()).absolutePath();
    QVERIFY(QDir().mkpath(QFileInfo(directory).absolutePath()));
    QFile blocker(directory);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogRecorder log;
    QVERIFY(!saveConversionTable(rateDocument(entry("USD", "1.25"))));
    QCOMPARE(log.count(QtCriticalMsg, QString()), 1);
    QCOMPARE(log.entries().size(), 1);
    QVERIFY(!log.entries().first().text.isEmpty());
    QVERIFY(QFileInfo(directory).isFile());
}

void TestCurrencyRateTable::lazyRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("messageType");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing table") << QStringLiteral("missing") << -1 << QString();
    QTest::newRow("broken table") << QStringLiteral("broken") << int(QtCriticalMsg) << QString::fromLatin1(parseMessage);
    // Too large is not unparsable: it says so, with the path.
    QTest::newRow("table over the size limit") << QStringLiteral("large") << int(QtCriticalMsg)
                                               << QStringLiteral("currency conversion table %1 is larger than %2 bytes, not read")
                                                      .arg(currencyCacheFilePath())
                                                      .arg(maxRateDocumentSize);
    QTest::newRow("FIFO at the table's place") << QStringLiteral("fifo") << int(QtWarningMsg)
                                               << QStringLiteral("currency conversion table");
    QTest::newRow("directory at the table's place") << QStringLiteral("directory") << int(QtWarningMsg)
                                                    << QStringLiteral("currency conversion table");
}

// A table that cannot be read is looked at by every conversion, from any
// thread, but read and reported once per change; a good one that replaces
// it is read at the next conversion.
void TestCurrencyRateTable::lazyRead()
{
    QFETCH(QString, kind);
    QFETCH(int, messageType);
    QFETCH(QString, message);

    QVERIFY(QDir().mkpath(QFileInfo(tablePath()).absolutePath()));
    const QByteArray path = QFile::encodeName(tablePath());
    if (kind == QLatin1String("broken") || kind == QLatin1String("large")) {
        QFile file(tablePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("broken"))
            file.write(rateDocument(entry("USD", "1.25")).left(40));
        else
            file.write(rateDocument(entry("USD", "1.25") + QByteArray(maxRateDocumentSize, ' ')));
        file.close();
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(tablePath()));
    }

    const auto category = buildCurrencyCategory();
    const Unit usd = category->m_unitsByName.value(QStringLiteral("USD"));
    const Unit eur = category->m_unitsByName.value(QStringLiteral("EUR"));
    const Unit dem = category->m_unitsByName.value(QStringLiteral("DEM"));
    LogRecorder log;
    constexpr int threads = 8;
    constexpr int conversions = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < conversions; ++i) {
                const Value noRate = category->convert(Value(1.0, usd), eur);
                const Value fixed = category->convert(Value(1.0, eur), dem);
                if (noRate.isValid() || !sameDouble(fixed.number(), 1.0 / 0.511292))
                    ++wrong;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    QCOMPARE(wrong.load(), 0);
    if (messageType < 0) {
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.dump()));
    } else {
        QVERIFY2(log.entries().size() == 1, qPrintable(log.dump()));
        QCOMPARE(int(log.entries().first().type), messageType);
        QVERIFY2(log.entries().first().text.startsWith(message), qPrintable(log.dump()));
    }

    // Replaced by a good table: the next conversion reads it.
    QFile::remove(tablePath());
    QDir().rmdir(tablePath());
    QVERIFY(saveConversionTable(rateDocument(entry("USD", "1.25"))));
    COMPARE_EXACT(category->convert(Value(10.0, usd), eur).number(), 10.0 * (1.0 / 1.25));
    QCOMPARE(category->m_ratesLoaded.load(), true);
    QCOMPARE(log.count(QtCriticalMsg, QString()) + log.count(QtWarningMsg, QString()), messageType < 0 ? 0 : 1);
}

void TestCurrencyRateTable::limits_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("knownRates");

    QByteArray attributes;
    for (int i = 0; i < 30; ++i)
        attributes += " a" + QByteArray::number(i) + "='='";
    QTest::newRow("32 attributes") << rateDocument("<Cube currency='USD' rate='1.25'" + attributes + "/>") << true << 1;
    QTest::newRow("33 attributes") << rateDocument("<Cube currency='USD' rate='1.25' b=''" + attributes + "/>")
                                   << false << 0;
    QTest::newRow("many attributes across elements")
        << rateDocument(("<Cube" + attributes + "/>").repeated(100) + entry("USD", "1.25")) << true << 1;
    QTest::newRow("'=' in text and comments") << rateDocument(QByteArray("=").repeated(100) + "<!--"
                                                              + QByteArray("=").repeated(100) + "-->"
                                                              + entry("USD", "1.25"))
                                              << true << 1;
    QTest::newRow("at the size limit") << rateDocument(entry("USD", "1.25")).leftJustified(maxRateDocumentSize, ' ')
                                       << true << 1;
    QTest::newRow("one byte over") << rateDocument(entry("USD", "1.25")).leftJustified(maxRateDocumentSize + 1, ' ')
                                   << false << 0;
    const QByteArray entity = "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(1000, 'x') + "\">]><r>" + entry("USD", "1.25");
    QTest::newRow("an entity used 128 times") << entity + QByteArray("&e;").repeated(128) + "</r>" << true << 1;
    QTest::newRow("an entity used 129 times") << entity + QByteArray("&e;").repeated(129) + "</r>" << false << 0;
    QTest::newRow("predefined entities, uncounted")
        << rateDocument("<x>" + QByteArray("&amp;&lt;&#65;").repeated(1000) + "</x>" + entry("USD", "1.25")) << true << 1;
    QTest::newRow("an entity longer than the expansion limit")
        << "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(2000, 'x') + "\">]><r>" + entry("USD", "1.25") + "&e;</r>"
        << false << 1;
}

// The bounds that keep the work on any document small.
void TestCurrencyRateTable::limits()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, wellFormed);
    QFETCH(int, knownRates);

    const auto category = buildCurrencyCategory();
    const RateReading reading = readRateDocument(*category, document, RateUse::CheckOnly);
    QCOMPARE(reading.wellFormed, wellFormed);
    QCOMPARE(reading.knownRates, knownRates);
    QCOMPARE(rateDocumentDate(document), wellFormed && document.contains("time=") ? QDate(2026, 12, 21) : QDate());
}

QTEST_GUILESS_MAIN(TestCurrencyRateTable)
#include "tst_currency_ratetable.moc"
