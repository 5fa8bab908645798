// SPDX-License-Identifier: LGPL-2.1-or-later
// The converter window's translator on catalogues as they are found on a
// disk, broken ones included: each lookup runs in a child process of its
// own, so that a lookup that crashes or never ends fails the row instead of
// the whole test.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "cataloguedamage.h"
#include "gettexttranslator.h"

using namespace CatalogueDamage;

namespace
{

const char updateRates[] = "Update rates";

// The catalogue: one message of the window in German.
QByteArray catalogueSource()
{
    return QByteArray("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\nmsgctxt \"")
        + GettextTranslator::messageContext() + "\"\nmsgid \"" + updateRates
        + "\"\nmsgstr \"Wechselkurse aktualisieren\"\n";
}

// In the child: what the translator gives for @p text, with the domain
// bound to @p localeDir, on one line; "(source)" when it leaves the text
// to Qt.
int translateInChild(const char *localeDir, const char *text)
{
    std::setlocale(LC_ALL, "");
    bindtextdomain("velmora6", localeDir);
    bind_textdomain_codeset("velmora6", "UTF-8");
    const GettextTranslator translator;
    const QString result = translator.translate("Main", text, nullptr, -1);
    std::printf("%s\n", result.isNull() ? "(source)" : result.toUtf8().constData());
    return 0;
}

} // namespace

class TestGettextTranslator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void brokenCatalogues_data();
    void brokenCatalogues();

private:
    QTemporaryDir m_dir;
};

void TestGettextTranslator::brokenCatalogues_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("intact, translated") << int(Intact) << QString::fromLatin1(updateRates)
                                        << QStringLiteral("Wechselkurse aktualisieren");
    QTest::newRow("intact, not translated") << int(Intact) << QStringLiteral("Swap") << QStringLiteral("(source)");
    QTest::newRow("hash table without an empty slot") << int(HashTableFull) << QStringLiteral("Swap")
                                                      << QStringLiteral("(source)");
    QTest::newRow("translation past the end")
        << int(TranslationPastEnd) << QString::fromLatin1(updateRates) << QStringLiteral("(source)");
}

void TestGettextTranslator::brokenCatalogues()
{
    QFETCH(int, damage);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QString localeDir = m_dir.path() + QStringLiteral("/locale-") + QString::number(damage);
    const QString directory = localeDir + QStringLiteral("/de/LC_MESSAGES");
    QVERIFY(QDir().mkpath(directory));
    const QString source = directory + QStringLiteral("/velmora6.po");
    const QString target = directory + QStringLiteral("/velmora6.mo");
    if (!QFile::exists(target)) {
        QFile po(source);
        QVERIFY(po.open(QIODevice::WriteOnly));
        QVERIFY(po.write(catalogueSource()) > 0);
        po.close();
        QProcess msgfmt;
        msgfmt.start(QStringLiteral(VELMORA_TEST_MSGFMT), {QStringLiteral("-o"), target, source});
        QVERIFY(msgfmt.waitForFinished(60000));
        QCOMPARE(msgfmt.exitCode(), 0);
        QFile mo(target);
        QVERIFY(mo.open(QIODevice::ReadOnly));
        const QByteArray intact = mo.readAll();
        mo.close();
        QVERIFY(intact.size() > 28);
        QVERIFY(mo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(mo.write(damaged(intact, Damage(damage))) > 0);
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--translate"), localeDir, text});
    // Bounded: a lookup through a looping hash table would never return.
    if (!child.waitForFinished(20000)) {
        child.kill();
        child.waitForFinished(10000);
        QFAIL("the lookup did not finish");
    }
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(errors));
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
    // A broken file is named, once; an intact one gives no warning.
    if (damage == Intact)
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    else
        QVERIFY2(errors.count(target) == 1, qPrintable(errors));
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--translate") == 0)
        return translateInChild(argv[2], argv[3]);
    QCoreApplication application(argc, argv);
    TestGettextTranslator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gettexttranslator.moc"
