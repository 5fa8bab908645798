// SPDX-License-Identifier: LGPL-2.1-or-later
// Which catalogue files a language name leads to through the system's locale
// aliases, as gettext follows them ("deutsch" to de_DE.ISO-8859-1, then de).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gettextbinding_p.h"

#include <libintl.h>

using namespace Velmora;

// Builds a temporary catalogue tree for a few languages, binds a text domain to it, and asks which
// files a language name leads to. The set-up must run first, because the expected paths are made
// from the temporary directory and the alias text it read decides whether a row can run. Rows that
// depend on an alias are skipped where the system's file does not define it.
class TestLocaleAlias : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void files_data();
    void files();

private:
    QTemporaryDir m_dir;
    QByteArray m_aliases;
};

namespace
{

constexpr char domain[] = "velmora-alias-test";

// The value of @p name in the system's alias file as a person reads it, or
// null.
QByteArray aliasInFile(const QByteArray &aliases, const QByteArray &name)
{
    // Runs of blanks collapse to one, so name and value are the first two fields whatever the
    // column layout. Blank lines have too few fields, and the first matching line wins.
    for (const QByteArray &line : aliases.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == name)
            return fields[1];
    }
    return QByteArray();
}

} // namespace

void TestLocaleAlias::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile aliases(QStringLiteral("/usr/share/locale/locale.alias"));
    // A skip in the set-up skips the test rows too.
    if (!aliases.open(QIODevice::ReadOnly))
        QSKIP("no locale.alias on this system");
    m_aliases = aliases.readAll();
    // The files stay empty: the test compares paths and reads no translations. There is no Italian
    // directory, which the row for that language relies on.
    for (const char *language : {"de", "sv_SE", "fr"}) {
        const QString directory = m_dir.filePath(QStringLiteral("%1/LC_MESSAGES").arg(QLatin1String(language)));
        QVERIFY(QDir().mkpath(directory));
        QFile file(directory + QStringLiteral("/%1.mo").arg(QLatin1String(domain)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(bindtextdomain(domain, QFile::encodeName(m_dir.path()).constData()));
}

void TestLocaleAlias::files_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("expected");
    const auto path = [this](const char *language) {
        return m_dir.path()
            + QStringLiteral("/%1/LC_MESSAGES/%2.mo").arg(QLatin1String(language), QLatin1String(domain));
    };
    QTest::newRow("alias to a territory and codeset") << QByteArray("deutsch") << QStringList{path("de")};
    QTest::newRow("the alias of a later line") << QByteArray("swedish") << QStringList{path("sv_SE")};
    QTest::newRow("alias of a language without catalogue") << QByteArray("italian") << QStringList();
    QTest::newRow("no alias") << QByteArray("velmora-no-such-language") << QStringList();
    QTest::newRow("name only") << QByteArray("fr") << QStringList{path("fr")};
    // A name that only starts like an alias is none.
    QTest::newRow("prefix of an alias") << QByteArray("deutsc") << QStringList();
}

void TestLocaleAlias::files()
{
    QFETCH(QByteArray, language);
    QFETCH(QStringList, expected);
    // Rows that expect no file hold with or without an alias, and "fr" is itself a directory name,
    // so these run on any system that has the alias file.
    if (!expected.isEmpty() && language != "fr" && aliasInFile(m_aliases, language).isNull())
        QSKIP("the system's alias file lacks this alias");
    QCOMPARE(GettextBinding::catalogueFiles(domain, {language}), expected);
}

QTEST_GUILESS_MAIN(TestLocaleAlias)
#include "tst_localealias.moc"
