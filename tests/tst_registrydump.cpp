// SPDX-License-Identifier: LGPL-2.1-or-later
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
    QTest::addColumn<QString>("localeDir");
    QTest::addColumn<QString>("reference");
    const QString catalogues = QStringLiteral(VELMORA_TEST_LOCALE_DIR);
    const QString withoutHashTable = QStringLiteral(VELMORA_TEST_NOHASH_LOCALE_DIR);
    // A language without a catalogue renders the source texts, as C does.
    QTest::newRow("C") << QString() << QString() << QStringLiteral("C.txt");
    QTest::newRow("no catalogue for the language") << QStringLiteral("sv") << catalogues << QStringLiteral("C.txt");
    // The library reads a catalogue itself only where it knows the file that
    // gettext reads; the other cases go through gettext. All must agree.
    QTest::newRow("Polish test catalogue") << QStringLiteral("pl") << catalogues << QStringLiteral("pl.txt");
    QTest::newRow("Polish through a variant") << QStringLiteral("pl_PL.UTF-8") << catalogues << QStringLiteral("pl.txt");
    QTest::newRow("Polish among two languages") << QStringLiteral("sv:pl") << catalogues << QStringLiteral("pl.txt");
    QTest::newRow("Polish without hash table") << QStringLiteral("pl") << withoutHashTable << QStringLiteral("pl.txt");
}

void TestRegistryDump::dump()
{
    QFETCH(QString, language);
    QFETCH(QString, localeDir);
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
    if (!localeDir.isEmpty())
        child.setArguments({localeDir});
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
