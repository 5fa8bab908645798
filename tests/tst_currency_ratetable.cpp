// The rate table reader and the rate table file on their own.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestCurrencyRateTable)
#include "tst_currency_ratetable.moc"
