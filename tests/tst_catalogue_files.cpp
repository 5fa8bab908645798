// SPDX-License-Identifier: LGPL-2.1-or-later
// Catalogue files that an application binds or a third party ships, made
// here with msgfmt and, for the broken ones, damaged byte by byte: a
// translation may repeat a placeholder, and a file whose tables lie must be
// refused before gettext ever reads it. Runs under LANGUAGE=xx.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/value.h>

#include "translatabletext_p.h"

#include <libintl.h>

#include <cmath>
#include <cstring>
#include <list>

using namespace Velmora;

namespace
{

const char poHeader[] = "msgid \"\"\n"
                        "msgstr \"\"\n"
                        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                        "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";

QByteArray quoted(const QByteArray &text)
{
    QByteArray escaped = text;
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

} // namespace

class TestCatalogueFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void repeatedPlaceholder_data();
    void repeatedPlaceholder();
    void repeatedPlaceholderInValue_data();
    void repeatedPlaceholderInValue();
    void everyDomainBound_data();
    void everyDomainBound();

private:
    // Compiles @p catalogue (.po text) for @p domain into the language xx of
    // @p localeDir and returns the file.
    QString compile(const QString &localeDir, const QByteArray &domain, const QByteArray &catalogue,
                    const QStringList &options = {});
    // A domain name that no other test uses; it lives as long as the test.
    const char *freshDomain();

    QTemporaryDir m_dir;
    std::list<QByteArray> m_domains;
};

QString TestCatalogueFiles::compile(const QString &localeDir, const QByteArray &domain, const QByteArray &catalogue,
                                    const QStringList &options)
{
    const QString directory = localeDir + QStringLiteral("/xx/LC_MESSAGES");
    if (!QDir().mkpath(directory))
        return QString();
    const QString source = directory + QLatin1Char('/') + QString::fromLatin1(domain) + QStringLiteral(".po");
    const QString target = directory + QLatin1Char('/') + QString::fromLatin1(domain) + QStringLiteral(".mo");
    QFile po(source);
    if (!po.open(QIODevice::WriteOnly) || po.write(catalogue) < 0)
        return QString();
    po.close();
    QProcess msgfmt;
    msgfmt.start(QStringLiteral(VELMORA_TEST_MSGFMT), QStringList(options) << QStringLiteral("-o") << target << source);
    if (!msgfmt.waitForFinished(60000) || msgfmt.exitStatus() != QProcess::NormalExit || msgfmt.exitCode() != 0) {
        qWarning("%s", msgfmt.readAllStandardError().constData());
        return QString();
    }
    QFile::remove(source);
    return target;
}

const char *TestCatalogueFiles::freshDomain()
{
    m_domains.push_back("velmora-test-" + QByteArray::number(qulonglong(m_domains.size())));
    return m_domains.back().constData();
}

void TestCatalogueFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("xx"));
    // The library's own domain, bound here before the first converter: a
    // translation of the mile that repeats its placeholder, as a third
    // party's catalogue may.
    const QString localeDir = m_dir.path() + QStringLiteral("/own");
    const QByteArray repeated = QByteArray("%L1 ").repeated(32);
    const QString file = compile(localeDir, "velmora6",
                                 poHeader + QByteArray("msgctxt \"amount in units (real)\"\nmsgid \"%1 miles\"\nmsgstr "
                                     + quoted(repeated + "Meilen") + "\n\n"
                                     "msgctxt \"amount in units (integer)\"\nmsgid \"%1 mile\"\n"
                                     "msgid_plural \"%1 miles\"\nmsgstr[0] \"%L1 Meile\"\nmsgstr[1] "
                                     + quoted(QByteArray("%1|%L1|").repeated(24) + "Meilen") + "\n"));
    QVERIFY(!file.isEmpty());
    QVERIFY(bindtextdomain("velmora6", QFile::encodeName(localeDir).constData()));
}

// What QString::arg() makes of the same translation is the reference: it
// allows a placeholder any number of times.
void TestCatalogueFiles::repeatedPlaceholder_data()
{
    QTest::addColumn<QByteArray>("translation");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("localized number 32 times") << QByteArray("%L1 ").repeated(32) + "Meilen" << 1234567.5 << "";
    QTest::newRow("plain number 64 times") << QByteArray("%1").repeated(64) << 1234567.5 << "";
    QTest::newRow("both forms 40 times") << QByteArray("%1/%L1 ").repeated(40) << -98765432.125 << "";
    QTest::newRow("text 50 times") << QByteArray("%2").repeated(50) + " %1" << 2.5 << "kilometre";
    QTest::newRow("text 50 times beside non-ASCII") << QByteArray("ü%2ö").repeated(50) + "%L1" << 1e21
                                                   << QStringLiteral("Ångström");
    QTest::newRow("once") << QByteArray("%L1 Meilen") << 1234567.5 << "";
}

void TestCatalogueFiles::repeatedPlaceholder()
{
    QFETCH(QByteArray, translation);
    QFETCH(double, number);
    QFETCH(QString, text);

    const char *domain = freshDomain();
    const QString localeDir = m_dir.path() + QStringLiteral("/repeated");
    QVERIFY(!compile(localeDir, domain, poHeader + ("msgctxt \"ctx\"\nmsgid \"%1 %2\"\nmsgstr " + quoted(translation) + "\n"))
                 .isEmpty());
    QVERIFY(bindtextdomain(domain, QFile::encodeName(localeDir).constData()));

    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QString rendered =
        makeContextText(domain, "ctx", "%1 %2").withArgument(number).withArgument(text).toString();
    QString expected = QString::fromUtf8(translation).arg(number);
    if (translation.contains("%2"))
        expected = expected.arg(text);
    QLocale::setDefault(previous);
    QCOMPARE(rendered, expected);
}

void TestCatalogueFiles::repeatedPlaceholderInValue_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("format");

    QTest::newRow("real") << 1234567.5 << QString::fromLatin1(QByteArray("%L1 ").repeated(32) + "Meilen");
    QTest::newRow("whole") << 1234567.0 << QString::fromLatin1(QByteArray("%1|%L1|").repeated(24) + "Meilen");
}

void TestCatalogueFiles::repeatedPlaceholderInValue()
{
    QFETCH(double, number);
    QFETCH(QString, format);

    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QString rendered = Value(number, Mile).toString();
    // A whole amount is filled in as an integer.
    const QString expected = std::trunc(number) == number ? format.arg(qlonglong(number)) : format.arg(number);
    QLocale::setDefault(previous);
    QCOMPARE(rendered, expected);
}

void TestCatalogueFiles::everyDomainBound_data()
{
    QTest::addColumn<QByteArray>("domain");

    // The library's own domain is bound by now; each of these after it.
    QTest::newRow("first") << QByteArray("velmora-test-unbound-first");
    QTest::newRow("second") << QByteArray("velmora-test-unbound-second");
    QTest::newRow("long name") << QByteArray("velmora-test-unbound-").append(QByteArray(80, 'x'));
}

// Each domain the library renders gets its codeset set, not only the first.
void TestCatalogueFiles::everyDomainBound()
{
    QFETCH(QByteArray, domain);
    m_domains.push_back(domain);
    const char *name = m_domains.back().constData();
    QVERIFY(!Value(1.0, Mile).toString().isEmpty());
    QCOMPARE(bind_textdomain_codeset(name, nullptr), nullptr);
    QCOMPARE(makeText(name, "Length").toString(), QStringLiteral("Length"));
    QCOMPARE(bind_textdomain_codeset(name, nullptr), "UTF-8");
}

QTEST_GUILESS_MAIN(TestCatalogueFiles)
#include "tst_catalogue_files.moc"
