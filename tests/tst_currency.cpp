// SPDX-License-Identifier: LGPL-2.1-or-later
// The currency category through the public interface: its units, lookups,
// fixed factors and the lazy read of the rate table file.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "currency/logrecorder.h"
#include "testutil.h"

using namespace Velmora;

class TestCurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void category();
    void onlineTableOnlyForCurrency();
    void declarationOrder();
    void lookups_data();
    void lookups();
    void fixedFactors_data();
    void fixedFactors();
    void noRateYet();
    void lazyRead();
    void lastUpdate();
    void rendering_data();
    void rendering();

private:
    void writeTable(const QByteArray &document);

    QTemporaryDir m_home;
};

void TestCurrency::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Before the first converter, so that nothing reads the user's files.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
    LogRecorder::enableDebug();
}

void TestCurrency::writeTable(const QByteArray &document)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/libvelmora/currency.xml");
    QVERIFY(path.startsWith(m_home.path()));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(document), document.size());
}

void TestCurrency::category()
{
    const UnitCategory currency = Converter().category(CurrencyCategory);
    QCOMPARE(currency.id(), CurrencyCategory);
    QCOMPARE(currency.name(), QStringLiteral("Currency"));
    QCOMPARE(currency.description(), QStringLiteral("From ECB"));
    QCOMPARE(currency.units().size(), 53);
    QCOMPARE(currency.defaultUnit().id(), Eur);

    QList<int> common;
    for (const Unit &unit : currency.mostCommonUnits())
        common.append(unit.id());
    QCOMPARE(common, (QList<int>{Eur, Usd, Jpy, Gbp, Cad}));
}

void TestCurrency::onlineTableOnlyForCurrency()
{
    const QList<UnitCategory> categories = Converter().categories();
    QVERIFY(!categories.isEmpty());
    for (const UnitCategory &category : categories)
        QCOMPARE(category.hasOnlineConversionTable(), category.id() == CurrencyCategory);
}

void TestCurrency::declarationOrder()
{
    const QList<Unit> units = Converter().category(CurrencyCategory).units();
    QList<int> ids;
    for (const Unit &unit : units) {
        ids.append(unit.id());
        // The symbol is the untranslated code, which is also a synonym.
        QCOMPARE(unit.categoryId(), CurrencyCategory);
        QVERIFY(unit.category().hasUnit(unit.symbol()));
        QCOMPARE(unit.category().unit(unit.symbol()), unit);
    }
    QCOMPARE(ids.indexOf(Xpf), ids.indexOf(Skk) + 1);
    QCOMPARE(ids.indexOf(Ils), ids.indexOf(Huf) + 1);
    QCOMPARE(ids.last(), int(Isk));
    QCOMPARE(ids.first(), int(Eur));
}

void TestCurrency::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");

    QTest::newRow("EUR") << "EUR" << int(Eur);
    QTest::newRow("euro sign") << "€" << int(Eur);
    QTest::newRow("euro") << "euro" << int(Eur);
    QTest::newRow("euros") << "euros" << int(Eur);
    QTest::newRow("Euro") << "Euro" << int(Eur);
    QTest::newRow("dollar sign") << "$" << int(Usd);
    QTest::newRow("yen sign") << "¥" << int(Jpy);
    QTest::newRow("pound sign") << "£" << int(Gbp);
    QTest::newRow("dollar") << "dollar" << int(Usd);
    QTest::newRow("franc: the last to declare it") << "franc" << int(Chf);
    QTest::newRow("francs") << "francs" << int(Chf);
    QTest::newRow("koruna") << "koruna" << int(Czk);
    QTest::newRow("korunas") << "korunas" << int(Czk);
    QTest::newRow("lira") << "lira" << int(Try);
    QTest::newRow("liras") << "liras" << int(Itl);
    QTest::newRow("currency name") << "Austrian Schilling" << int(Ats);
    QTest::newRow("territory") << QLocale::territoryToString(QLocale::Austria) << int(Ats);
    QTest::newRow("territory of the CFP franc") << QLocale::territoryToString(QLocale::FrenchPolynesia) << int(Xpf);
    QTest::newRow("special synonyms context") << "forint" << int(Huf);
    QTest::newRow("lower-case code") << "usd" << int(InvalidUnit);
    QTest::newRow("code with a blank") << "USD " << int(InvalidUnit);
}

void TestCurrency::lookups()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    const UnitCategory currency = Converter().category(CurrencyCategory);
    QCOMPARE(int(currency.unit(name).id()), expected);
    QCOMPARE(currency.hasUnit(name), expected != InvalidUnit);
}

void TestCurrency::fixedFactors_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // number × the source's factor ÷ the target's, each step rounded to a
    // double, worked out apart from the library.
    QTest::addColumn<double>("expected");

    QTest::newRow("100 ATS in EUR") << 100.0 << int(Ats) << int(Eur) << 7.2672799999999995;
    QTest::newRow("1 EUR in DEM") << 1.0 << int(Eur) << int(Dem) << 1.9558295455434469;
    QTest::newRow("DEM in FRF through the euro") << 3.0 << int(Dem) << int(Frf) << 10.061568130981508;
    QTest::newRow("1 HRK in EUR") << 1.0 << int(Hrk) << int(Eur) << 0.13272280841462605;
    QTest::newRow("1000 ITL in XPF") << 1000.0 << int(Itl) << int(Xpf) << 61.629713603818622;
    QTest::newRow("1 MTL in SKK") << 1.0 << int(Mtl) << int(Skk) << 70.174640521300603;
}

void TestCurrency::fixedFactors()
{
    QFETCH(double, number);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);

    const Value converted = Value(number, UnitId(from)).convertTo(UnitId(to));
    QVERIFY(converted.isValid());
    QCOMPARE(int(converted.unit().id()), to);
    COMPARE_EXACT(converted.number(), expected);
}

void TestCurrency::noRateYet()
{
    QVERIFY(!Currency::lastConversionTableUpdate().isValid());
    const Value dollars = Value(1.0, Eur).convertTo(Usd);
    QVERIFY(!dollars.isNull());
    QVERIFY(!dollars.isValid());
    QCOMPARE(dollars.toString(), QString());
    QVERIFY(!Value(1.0, Usd).convertTo(Eur).isValid());
}

void TestCurrency::lazyRead()
{
    // No table yet: every conversion looks again, so a file written now counts.
    QVERIFY(!Value(10.0, Usd).convertTo(Eur).isValid());
    writeTable("<Cube><Cube currency='USD' rate='1.25'/></Cube>");
    const Value euros = Value(10.0, Usd).convertTo(Eur);
    QVERIFY(euros.isValid());
    COMPARE_EXACT(euros.number(), 10.0 * (1.0 / 1.25));
    COMPARE_EXACT(Converter().unit(Usd).toDefault(1.0), 1.0 / 1.25);

    // Read once: a later file is not looked at by conversions.
    writeTable("<Cube><Cube currency='USD' rate='2'/></Cube>");
    COMPARE_EXACT(Value(10.0, Usd).convertTo(Eur).number(), 10.0 * (1.0 / 1.25));
}

void TestCurrency::lastUpdate()
{
    writeTable("<Cube/>");
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/libvelmora/currency.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime stamp(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(Currency::lastConversionTableUpdate(), stamp);

    QVERIFY(QFile::remove(path));
    LogRecorder log;
    QVERIFY(!Currency::lastConversionTableUpdate().isValid());
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("No cache file available: \"%1\"").arg(path)), 1);
}

void TestCurrency::rendering_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbolText");

    QTest::newRow("whole euros") << 3.0 << int(Eur) << "3 euros" << "3 EUR";
    QTest::newRow("one euro") << 1.0 << int(Eur) << "1 euro" << "1 EUR";
    QTest::newRow("real litas") << 2.5 << int(Ltl) << "2.5 litas" << "2.5 LTL";
    QTest::newRow("whole litai") << 2.0 << int(Ltl) << "2 litai" << "2 LTL";
    QTest::newRow("real kuna") << 2.5 << int(Hrk) << "2.5 kune" << "2.5 HRK";
    QTest::newRow("Icelandic kronur") << 7.0 << int(Isk) << "7 Icelandic kronur" << "7 ISK";
}

void TestCurrency::rendering()
{
    QFETCH(double, number);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(QString, symbolText);
    const Value value(number, UnitId(unit));
    QCOMPARE(value.toString(), text);
    QCOMPARE(value.toSymbolString(), symbolText);
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
