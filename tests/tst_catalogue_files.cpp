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

#include "cataloguedamage.h"
#include "cataloguescope_p.h"
#include "gettextbinding_p.h"
#include "translatabletext_p.h"

#include <libintl.h>

#include <cmath>
#include <cstring>
#include <list>

using namespace Velmora;
using namespace CatalogueDamage;

namespace
{

// Header entry put before the test catalogues written out here. The plural rule picks msgstr[0]
// for 1 and msgstr[1] for any other count, and the closing blank line lets an entry be appended
// directly.
const char poHeader[] = "msgid \"\"\n"
                        "msgstr \"\"\n"
                        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                        "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";

// Makes a .po string literal. Line breaks are not escaped, so the text must not contain a raw one.
QByteArray quoted(const QByteArray &text)
{
    QByteArray escaped = text;
    // Backslashes go first: the other way round, the backslash just put before a quote would
    // itself be doubled and the quote would end the literal early.
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

} // namespace

// Qt Test runs initTestCase() first, so every other test starts with the library's own domain
// already bound. The tests share one temporary directory and one process, and gettext keeps a
// catalogue once it has loaded it; hence separate subdirectories and new domain names instead of
// files replaced under a name already in use.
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
    void malformedFile_data();
    void malformedFile();
    void malformedRegistryCatalogue_data();
    void malformedRegistryCatalogue();
    void scopeFallsBackAsGettext_data();
    void scopeFallsBackAsGettext();

private:
    // Compiles @p catalogue (.po text) for @p domain into the language xx of
    // @p localeDir and returns the file.
    QString compile(const QString &localeDir, const QByteArray &domain, const QByteArray &catalogue,
                    const QStringList &options = {}, const QString &language = QStringLiteral("xx"));
    // A domain name that no other test uses; it lives as long as the test.
    const char *freshDomain();

    QTemporaryDir m_dir;
    // Backs the char pointers that tests hand to gettext and to the library. Entries are added but
    // not changed or removed, and a list does not move its elements, so earlier pointers stay
    // valid as it grows.
    std::list<QByteArray> m_domains;
};

// Returns a null string on any failure, so callers have to check for an empty result before they
// bind the directory. The .po file goes next to its target and is deleted after a successful run.
QString TestCatalogueFiles::compile(const QString &localeDir, const QByteArray &domain, const QByteArray &catalogue,
                                    const QStringList &options, const QString &language)
{
    // gettext looks for <directory>/<language>/LC_MESSAGES/<domain>.mo below the directory given
    // to bindtextdomain(), so this layout must match it exactly.
    const QString directory = localeDir + QLatin1Char('/') + language + QStringLiteral("/LC_MESSAGES");
    if (!QDir().mkpath(directory))
        return QString();
    const QString source = directory + QLatin1Char('/') + QString::fromLatin1(domain) + QStringLiteral(".po");
    const QString target = directory + QLatin1Char('/') + QString::fromLatin1(domain) + QStringLiteral(".mo");
    QFile po(source);
    if (!po.open(QIODevice::WriteOnly) || po.write(catalogue) < 0)
        return QString();
    // Closing flushes the buffered text; msgfmt could otherwise read an incomplete source.
    po.close();
    QProcess msgfmt;
    msgfmt.start(QStringLiteral(VELMORA_TEST_MSGFMT), QStringList(options) << QStringLiteral("-o") << target << source);
    // False also when msgfmt could not be started, in which case the warning below has no text.
    // The exit code means something only after a normal exit, so the status is tested before it.
    if (!msgfmt.waitForFinished(60000) || msgfmt.exitStatus() != QProcess::NormalExit || msgfmt.exitCode() != 0) {
        qWarning("%s", msgfmt.readAllStandardError().constData());
        return QString();
    }
    QFile::remove(source);
    return target;
}

const char *TestCatalogueFiles::freshDomain()
{
    // The number is the list's size before the insertion, so the first name in an empty list ends
    // in 0. Domains that everyDomainBound() adds merely advance the count; as the list never
    // shrinks, no number comes up twice.
    m_domains.push_back("velmora-test-" + QByteArray::number(qulonglong(m_domains.size())));
    return m_domains.back().constData();
}

void TestCatalogueFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // gettext chooses the catalogue directory from this variable, and compile() writes to xx by
    // default. With another value the translations would not be found, so the run stops here.
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("xx"));
    // The library's own domain, bound here before the first converter: a
    // translation of the mile that repeats its placeholder, as a third
    // party's catalogue may.
    const QString localeDir = m_dir.path() + QStringLiteral("/own");
    const QByteArray repeated = QByteArray("%L1 ").repeated(32);
    // Two entries for the mile, told apart by context: one for real amounts, one with plural forms
    // for whole ones. The repeated texts must equal the formats in
    // repeatedPlaceholderInValue_data(), which computes its expectation from its own copy.
    const QString file = compile(localeDir, "velmora6",
                                 poHeader
                                     + QByteArray("msgctxt \"amount in units (real)\"\nmsgid \"%1 miles\"\nmsgstr "
                                                  + quoted(repeated + "Meilen")
                                                  + "\n\n"
                                                    "msgctxt \"amount in units (integer)\"\nmsgid \"%1 mile\"\n"
                                                    "msgid_plural \"%1 miles\"\nmsgstr[0] \"%L1 Meile\"\nmsgstr[1] "
                                                  + quoted(QByteArray("%1|%L1|").repeated(24) + "Meilen") + "\n"));
    QVERIFY(!file.isEmpty());
    // The result is null on failure. encodeName() gives the path in the encoding that the file
    // system uses.
    QVERIFY(bindtextdomain("velmora6", QFile::encodeName(localeDir).constData()));
}

// What QString::arg() makes of the same translation is the reference: it
// allows a placeholder any number of times.
void TestCatalogueFiles::repeatedPlaceholder_data()
{
    QTest::addColumn<QByteArray>("translation");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    // The rows vary how much the text grows: many short placeholders, the localized and plain
    // forms mixed, and a long argument inserted again and again.
    QTest::newRow("localized number 32 times") << QByteArray("%L1 ").repeated(32) + "Meilen" << 1234567.5 << "";
    QTest::newRow("plain number 64 times") << QByteArray("%1").repeated(64) << 1234567.5 << "";
    QTest::newRow("both forms 40 times") << QByteArray("%1/%L1 ").repeated(40) << -98765432.125 << "";
    QTest::newRow("text 50 times") << QByteArray("%2").repeated(50) + " %1" << 2.5 << "kilometre";
    // Here bytes and characters differ: "ü%2ö" is four characters but six bytes in UTF-8, and the
    // inserted text is not ASCII either.
    QTest::newRow("text 50 times beside non-ASCII")
        << QByteArray("ü%2ö").repeated(50) + "%L1" << 1e21 << QStringLiteral("Ångström");
    // The ordinary case, one placeholder and no %2; the empty text argument then has nowhere to go
    // and must leave the result as it is.
    QTest::newRow("once") << QByteArray("%L1 Meilen") << 1234567.5 << "";
}

void TestCatalogueFiles::repeatedPlaceholder()
{
    QFETCH(QByteArray, translation);
    QFETCH(double, number);
    QFETCH(QString, text);

    const char *domain = freshDomain();
    const QString localeDir = m_dir.path() + QStringLiteral("/repeated");
    // All rows compile into the same directory; the fresh domain keeps their files apart.
    QVERIFY(!compile(localeDir, domain,
                     poHeader + ("msgctxt \"ctx\"\nmsgid \"%1 %2\"\nmsgstr " + quoted(translation) + "\n"))
                 .isEmpty());
    QVERIFY(bindtextdomain(domain, QFile::encodeName(localeDir).constData()));

    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale previous;
    // German groups digits with dots and has a decimal comma, so %L1 and %1 give different text
    // and a mix-up of the two shows.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QString rendered = makeContextText(domain, "ctx", "%1 %2").withArgument(number).withArgument(text).toString();
    // arg() replaces every occurrence of the lowest-numbered placeholder, %1 and %L1 alike. The
    // number therefore goes in first, which leaves %2 as the lowest for the text.
    QString expected = QString::fromUtf8(translation).arg(number);
    // Without a %2 a second arg() would find nothing to replace and log a warning.
    if (translation.contains("%2"))
        expected = expected.arg(text);
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
    // German set for the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(rendered, expected);
}

void TestCatalogueFiles::repeatedPlaceholderInValue_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("format");

    QTest::newRow("real") << 1234567.5 << QString::fromLatin1(QByteArray("%L1 ").repeated(32) + "Meilen");
    // 1234567 is not 1, so the plural rule selects msgstr[1], the form with 24 pairs.
    QTest::newRow("whole") << 1234567.0 << QString::fromLatin1(QByteArray("%1|%L1|").repeated(24) + "Meilen");
}

void TestCatalogueFiles::repeatedPlaceholderInValue()
{
    QFETCH(double, number);
    QFETCH(QString, format);

    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Reads the catalogue bound in initTestCase(); no binding of its own is made here.
    const QString rendered = Value(number, Mile).toString();
    // A whole amount is filled in as an integer.
    const QString expected = std::trunc(number) == number ? format.arg(qlonglong(number)) : format.arg(number);
    QLocale::setDefault(previous);
    QCOMPARE(rendered, expected);
}

void TestCatalogueFiles::everyDomainBound_data()
{
    // No catalogue is compiled for these names, and no other test may render them, or the codeset
    // would already be set when the test checks that it is not.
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
    // Stored in the member because the fetched array ends with this function, while the name is
    // passed on as a bare pointer.
    m_domains.push_back(domain);
    const char *name = m_domains.back().constData();
    // Renders through the library's own domain first, so that the new domain is a later one even
    // when this row is run alone.
    QVERIFY(!Value(1.0, Mile).toString().isEmpty());
    // A null codeset asks for the current setting without changing it; the answer is null as long
    // as none was set for the domain.
    QCOMPARE(bind_textdomain_codeset(name, nullptr), nullptr);
    // This rendering is what must set the codeset. With no catalogue to be found, the text itself
    // comes back.
    QCOMPARE(makeText(name, "Length").toString(), QStringLiteral("Length"));
    QCOMPARE(bind_textdomain_codeset(name, nullptr), "UTF-8");
}

void TestCatalogueFiles::malformedFile_data()
{
    // The enumerator travels as an int and is cast back to Damage in the test.
    QTest::addColumn<int>("damage");
    QTest::addColumn<QStringList>("options");

    const QStringList hashed;
    // Without a hash table gettext finds a message by binary search over the sorted originals, a
    // different path through the file.
    const QStringList unhashed{QStringLiteral("--no-hash")};
    // Catalogues may have either byte order; on a little-endian machine each number in this one
    // has to be swapped when read.
    const QStringList bigEndian{QStringLiteral("--endianness=big")};
    // The intact rows guard against refusing too much: they must translate and must not warn.
    QTest::newRow("intact") << int(Intact) << hashed;
    QTest::newRow("intact without hash table") << int(Intact) << unhashed;
    QTest::newRow("intact big-endian") << int(Intact) << bigEndian;
    QTest::newRow("originals past the end") << int(OriginalsPastEnd) << hashed;
    QTest::newRow("translation past the end") << int(TranslationPastEnd) << hashed;
    QTest::newRow("translation past the end, no hash table") << int(TranslationPastEnd) << unhashed;
    QTest::newRow("string not terminated") << int(StringNotTerminated) << unhashed;
    QTest::newRow("hash table without an empty slot") << int(HashTableFull) << hashed;
    QTest::newRow("hash entry past the strings") << int(HashEntryPastStrings) << hashed;
    QTest::newRow("hash table past the end") << int(HashTablePastEnd) << hashed;
    QTest::newRow("count past the end") << int(CountPastEnd) << hashed;
    QTest::newRow("truncated") << int(Truncated) << hashed;
    QTest::newRow("not a catalogue") << int(NotACatalogue) << hashed;
    QTest::newRow("plural rule dividing by zero") << int(PluralDividesByZero) << hashed;
    QTest::newRow("plural rule dividing by the count") << int(PluralDividesByTheCount) << unhashed;
}

// A broken file is as if there were none: the English texts, and one
// warning that names it, however often the domain is used.
void TestCatalogueFiles::malformedFile()
{
    QFETCH(int, damage);
    QFETCH(QStringList, options);

    const char *domain = freshDomain();
    const QString localeDir = m_dir.path() + QStringLiteral("/malformed");
    // Covers a plain message with a context, a plural message and a message without context, so
    // each kind of lookup meets the damage.
    const QString file = compile(localeDir, domain,
                                 poHeader
                                     + QByteArray("msgctxt \"ctx\"\nmsgid \"%1 miles\"\nmsgstr \"%L1 Meilen\"\n\n"
                                                  "msgctxt \"ctx\"\nmsgid \"%1 mile\"\nmsgid_plural \"%1 miles\"\n"
                                                  "msgstr[0] \"%L1 Meile\"\nmsgstr[1] \"%L1 Meilen\"\n\n"
                                                  "msgid \"Length\"\nmsgstr \"Länge\"\n"),
                                 options);
    QVERIFY(!file.isEmpty());
    QFile mo(file);
    QVERIFY(mo.open(QIODevice::ReadOnly));
    // The damage is applied to what msgfmt really wrote, and before the domain is bound or looked
    // up, so no earlier lookup can have loaded the intact file.
    const QByteArray intact = mo.readAll();
    mo.close();
    // Truncated because the damaged bytes may be fewer than the original ones; a leftover tail
    // would undo that.
    QVERIFY(mo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(mo.write(damaged(intact, Damage(damage))) >= 0);
    mo.close();
    QVERIFY(bindtextdomain(domain, QFile::encodeName(localeDir).constData()));

    const bool broken = damage != Intact;
    // Accounts for exactly one warning and fails the test if it never comes. The path is escaped
    // since its dots would otherwise match any character.
    if (broken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(file)));
    // Any further warning fails the test, whatever its text. The expected one is consumed by
    // ignoreMessage() first, so a second warning in a later round is caught here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const TranslatableText real = makeContextText(domain, "ctx", "%1 miles");
    const TranslatableText whole = makePluralText(domain, "ctx", "%1 mile", "%1 miles");
    // Later rounds show that the verdict on the file is remembered: same answers, no new warning.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(hasCatalogue(domain), !broken);
        // The dot in 2.5 also depends on the default locale, which is why the tests that switch to
        // German have to switch back.
        QCOMPARE(real.withArgument(2.5).toString(),
                 broken ? QStringLiteral("2.5 miles") : QStringLiteral("2.5 Meilen"));
        // One selects msgstr[0], "%L1 Meile"; three below makes n != 1 true and selects msgstr[1].
        // A broken file leaves the choice to the English singular and plural.
        QCOMPARE(whole.withArgument(1).toString(), broken ? QStringLiteral("1 mile") : QStringLiteral("1 Meile"));
        QCOMPARE(whole.withArgument(3).toString(), broken ? QStringLiteral("3 miles") : QStringLiteral("3 Meilen"));
        QCOMPARE(renderMessage(domain, nullptr, "Length"), broken ? QStringLiteral("Length") : QStringLiteral("Länge"));
        QCOMPARE(renderMessage(domain, nullptr, "not in the catalogue"), QStringLiteral("not in the catalogue"));
        // Unlike renderMessage(), which falls back to the message, this reports a missing
        // translation as null.
        const char *translated = translatedMessage(domain, nullptr, "Length");
        QCOMPARE(translated ? QString::fromUtf8(translated) : QString(), broken ? QString() : QStringLiteral("Länge"));
    }
}

void TestCatalogueFiles::malformedRegistryCatalogue_data()
{
    QTest::addColumn<int>("damage");

    QTest::newRow("hash table without an empty slot") << int(HashTableFull);
    QTest::newRow("translation past the end") << int(TranslationPastEnd);
    QTest::newRow("truncated") << int(Truncated);
}

// The whole registry from a broken catalogue of the library's own domain,
// in a program of its own: the dump of the English texts.
void TestCatalogueFiles::malformedRegistryCatalogue()
{
    // A separate process is needed because this one has bound the library's domain to the intact
    // catalogue of initTestCase().
    QFETCH(int, damage);

    QFile source(QStringLiteral(VELMORA_TEST_CATALOGUE_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The domain is the same in every row, so the directory has to carry the difference.
    const QString localeDir = m_dir.path() + QStringLiteral("/registry-") + QString::number(damage);
    const QString file = compile(localeDir, "velmora6", source.readAll());
    QVERIFY(!file.isEmpty());
    QFile mo(file);
    QVERIFY(mo.open(QIODevice::ReadOnly));
    const QByteArray intact = mo.readAll();
    mo.close();
    QVERIFY(mo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(mo.write(damaged(intact, Damage(damage))) >= 0);
    mo.close();

    // The expected output is the reference dump for the C locale, compared byte for byte.
    QFile reference(QStringLiteral(VELMORA_DUMP_REFERENCES "/C.txt"));
    QVERIFY(reference.open(QIODevice::ReadOnly));
    const QByteArray expected = reference.readAll();

    QProcess child;
    child.setProgram(QStringLiteral(VELMORA_REGISTRY_DUMP));
    // The child gets the directory as its argument and inherits LANGUAGE=xx from this process, so
    // it looks where compile() wrote.
    child.setArguments({localeDir});
    child.start();
    // Bounded: a lookup through a looping hash table would never return.
    if (!child.waitForFinished(60000)) {
        child.kill();
        // Waits for the killed process to end before QFAIL returns and destroys the QProcess.
        child.waitForFinished(10000);
        QFAIL("the registry dump did not finish");
    }
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(errors));
    // Dropping empty parts removes the piece after the final line break, so one warning line
    // counts as one.
    const QStringList warnings = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The size is tested first because first() must not be called on an empty list.
    QVERIFY2(warnings.size() == 1 && warnings.first().contains(file), qPrintable(errors));
    const QByteArray actual = child.readAllStandardOutput();
    // Reports the two sizes instead of the contents, as a whole dump would swamp the log.
    QVERIFY2(actual == expected,
             qPrintable(QStringLiteral("%1 bytes of dump, %2 expected").arg(actual.size()).arg(expected.size())));
}

void TestCatalogueFiles::scopeFallsBackAsGettext_data()
{
    QTest::addColumn<QStringList>("options");

    // The number of options, 0 or 1, later names the directory, so the rows stay apart; another
    // row with one option would share the second directory.
    QTest::newRow("hash tables") << QStringList();
    QTest::newRow("no hash tables") << QStringList{QStringLiteral("--no-hash")};
}

// A territory's catalogue and its language's (en_GB and en): what the
// first lacks comes from the second, as gettext falls back through them,
// whether the registry's scope or gettext answers.
void TestCatalogueFiles::scopeFallsBackAsGettext()
{
    QFETCH(QStringList, options);

    const char *domain = freshDomain();
    const QString localeDir = m_dir.path() + QStringLiteral("/fallback-") + QString::number(options.size());
    // The territory's catalogue has "Length" alone; the language's below has "Length" and "Mass".
    // "Time" is in neither, which covers all three outcomes.
    QVERIFY(!compile(localeDir, domain, poHeader + QByteArray("msgid \"Length\"\nmsgstr \"Long-YY\"\n"), options,
                     QStringLiteral("xx_YY"))
                 .isEmpty());
    QVERIFY(
        !compile(localeDir, domain,
                 poHeader + QByteArray("msgid \"Length\"\nmsgstr \"Long-XX\"\n\nmsgid \"Mass\"\nmsgstr \"Masse-XX\"\n"),
                 options)
             .isEmpty());
    QVERIFY(bindtextdomain(domain, QFile::encodeName(localeDir).constData()));

    const QByteArray language = qgetenv("LANGUAGE");
    // For xx_YY gettext tries that directory and then xx. The variable is changed for this
    // process, so it must be put back before any check can return.
    qputenv("LANGUAGE", "xx_YY");
    // Maps a missing translation to a null string, so that it can stand in the list beside the
    // found ones.
    const auto text = [](const char *translated) { return translated ? QString::fromUtf8(translated) : QString(); };
    QStringList byGettext;
    QStringList byScope;
    for (const char *message : {"Length", "Mass", "Time"})
        byGettext << text(translatedMessage(domain, nullptr, message));
    {
        // Built while LANGUAGE is still xx_YY and gone at the end of the block, before the
        // variable is restored.
        const CatalogueScope scope(domain);
        for (const char *message : {"Length", "Mass", "Time"})
            byScope << text(scope.translate(nullptr, message));
    }
    qputenv("LANGUAGE", language);
    // "Length" is in both and the territory wins; "Mass" falls through to the language; "Time"
    // stays untranslated. Both lists are held against this, so the scope and gettext must also
    // agree with each other.
    const QStringList expected{QStringLiteral("Long-YY"), QStringLiteral("Masse-XX"), QString()};
    QCOMPARE(byGettext, expected);
    QCOMPARE(byScope, expected);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCatalogueFiles)
#include "tst_catalogue_files.moc"
