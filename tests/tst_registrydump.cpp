// The whole registry, dumped by registry_dump in a fresh process per
// language, against the dumps kept in registrydump/: a change of the data
// model must not change one name, text or order.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestRegistryDump : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dump_data();
    void dump();
};

void TestRegistryDump::dump_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withCatalogue");
    QTest::addColumn<QString>("reference");
    // A language without a catalogue renders the source texts, as C does.
    QTest::newRow("C") << QString() << false << QStringLiteral("C.txt");
    QTest::newRow("no catalogue for the language") << QStringLiteral("sv") << true << QStringLiteral("C.txt");
    QTest::newRow("Polish test catalogue") << QStringLiteral("pl") << true << QStringLiteral("pl.txt");
}

void TestRegistryDump::dump()
{
    QFETCH(QString, language);
    QFETCH(bool, withCatalogue);
    QFETCH(QString, reference);

    QFile file(QStringLiteral(VELMORA_DUMP_REFERENCES "/") + reference);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    child.setProcessEnvironment(environment);
    child.setProgram(QStringLiteral(VELMORA_REGISTRY_DUMP));
    if (withCatalogue)
        child.setArguments({QStringLiteral(VELMORA_TEST_LOCALE_DIR)});
    child.start();
    QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("exit code %1\n%2").arg(child.exitCode()).arg(errors)));
    const QStringList actual = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));

    // The first line that differs says more than a count.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

QTEST_GUILESS_MAIN(TestRegistryDump)
#include "tst_registrydump.moc"
