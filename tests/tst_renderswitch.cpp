// SPDX-License-Identifier: LGPL-2.1-or-later
// Amounts rendered again after the language changed between two renderings:
// LANGUAGE, the locale of messages, the thread's locale, the binding of the
// domain. Runs with the catalogues built from po/ under LANG=C.UTF-8. What a
// thread that has rendered before gives must be what a new thread, which
// has never rendered, gives at the same moment.
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/value.h>

#include <libintl.h>
#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <thread>

using namespace Velmora;

namespace
{

// Counts that pick different forms in Polish ("1 metr", "2 metry", "5 metrów",
// "22 metry"), a fraction, a number written with an exponent, both formats.
QStringList renderings()
{
    QStringList texts;
    for (const double number : {2.5, 1.0, 2.0, 5.0, 22.0, 12.0, 2.0, 1.0, 1.5, 1234567.0, 0.0})
        texts << Value(number, Meter).toString();
    texts << Value(2.5, Kilometer).toString(0, 'g', 3) << Value(2.5, Meter).toSymbolString()
          << Value(3.0, Kilometer).toSymbolString();
    return texts;
}

// The same on a thread that has never rendered, with @p threadLocale in force.
QStringList freshRenderings(locale_t threadLocale = nullptr)
{
    QStringList texts;
    std::thread thread([&texts, threadLocale] {
        if (threadLocale)
            uselocale(threadLocale);
        texts = renderings();
        if (threadLocale)
            uselocale(LC_GLOBAL_LOCALE);
    });
    thread.join();
    return texts;
}

#if defined(__GLIBC__)
extern "C" int _nl_msg_cat_cntr;
#endif

// As gettext's manual asks of programs that change LANGUAGE while running:
// glibc keeps the translations it found under the locale's name alone, so
// the count of changes is raised for them to be looked up again.
void setLanguage(const char *language)
{
    if (language)
        qputenv("LANGUAGE", language);
    else
        qunsetenv("LANGUAGE");
#if defined(__GLIBC__)
    ++_nl_msg_cat_cntr;
#endif
}

} // namespace

class TestRenderSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void languageOfFirstTranslation();
    void languageChanges();
    void localeOfMessagesChanges_data();
    void localeOfMessagesChanges();
    void threadLocaleChanges();
    void bindingChanges();
    void countsTakeTheirOwnForms();

private:
    // What the languages give, on a fresh thread each time.
    QStringList m_polish;
    QStringList m_german;
    QStringList m_english;
};

void TestRenderSwitch::initTestCase()
{
    QVERIFY(bindtextdomain("velmora6", VELMORA_BUILD_LOCALE_DIR));
    QCOMPARE(QByteArray(std::setlocale(LC_MESSAGES, nullptr)), QByteArray("C.UTF-8"));
    setLanguage("pl");
    m_polish = freshRenderings();
    setLanguage("de");
    m_german = freshRenderings();
    setLanguage(nullptr);
    m_english = freshRenderings();
    // Each language renders in its own words, so a rendering in the wrong
    // one shows.
    QCOMPARE(m_english.first(), QStringLiteral("2.5 meters"));
    QCOMPARE(m_polish.size(), m_english.size());
    // The symbol renderings may agree between languages.
    for (qsizetype i = 0; i < m_english.size() - 3; ++i) {
        QVERIFY2(m_polish.at(i) != m_german.at(i), qPrintable(m_polish.at(i)));
        QVERIFY2(m_polish.at(i) != m_english.at(i), qPrintable(m_polish.at(i)));
        QVERIFY2(m_german.at(i) != m_english.at(i), qPrintable(m_german.at(i)));
    }
}

void TestRenderSwitch::init()
{
    setLanguage("pl");
    std::setlocale(LC_ALL, "");
    uselocale(LC_GLOBAL_LOCALE);
    QCOMPARE(renderings(), m_polish);
}

void TestRenderSwitch::languageOfFirstTranslation()
{
    // Miles are rendered here alone. Until it finds a translation of a text,
    // gettext reads LANGUAGE at each call: a change of LANGUAGE alone, even
    // in place, must show at the next rendering.
    auto miles = [] { return QStringList{Value(2.5, Mile).toString(), Value(5.0, Mile).toString()}; };
    // Static: the environment keeps pointing at it.
    static char buffer[] = "LANGUAGE=sv";
    QCOMPARE(putenv(buffer), 0);
    const QStringList english = miles();
    QCOMPARE(english, (QStringList{QStringLiteral("2.5 miles"), QStringLiteral("5 miles")}));
    QCOMPARE(miles(), english);
    buffer[9] = 'd';
    buffer[10] = 'e';
    const QStringList german = miles();
    QStringList fresh;
    std::thread thread([&fresh, &miles] { fresh = miles(); });
    thread.join();
    QCOMPARE(german, fresh);
    QVERIFY2(german != english, qPrintable(german.join(QLatin1Char('|'))));
    QCOMPARE(miles(), german);
}

void TestRenderSwitch::languageChanges()
{
    const struct {
        const char *language;
        const QStringList &expected;
    } steps[] = {{"de", m_german}, {"pl", m_polish},    {nullptr, m_english}, {"de", m_german}, {"", m_english},
                 {"pl", m_polish}, {"de:pl", m_german}, {"sv:pl", m_polish},  {"de", m_german}};
    for (const auto &step : steps) {
        setLanguage(step.language);
        // Twice: the second rendering finds what the first kept.
        QCOMPARE(renderings(), step.expected);
        QCOMPARE(renderings(), step.expected);
        QCOMPARE(freshRenderings(), step.expected);
    }
}

void TestRenderSwitch::localeOfMessagesChanges_data()
{
    QTest::addColumn<int>("category");
    QTest::newRow("LC_MESSAGES") << int(LC_MESSAGES);
    QTest::newRow("LC_ALL") << int(LC_ALL);
}

void TestRenderSwitch::localeOfMessagesChanges()
{
    QFETCH(int, category);
    // gettext translates nothing in the C locale, whatever LANGUAGE says.
    QVERIFY(std::setlocale(category, "C"));
    QCOMPARE(renderings(), m_english);
    QCOMPARE(freshRenderings(), m_english);
    QVERIFY(std::setlocale(category, "C.UTF-8"));
    QCOMPARE(renderings(), m_polish);
    QVERIFY(std::setlocale(category, "C"));
    QCOMPARE(renderings(), m_english);
    QVERIFY(std::setlocale(category, ""));
    QCOMPARE(renderings(), m_polish);
}

void TestRenderSwitch::threadLocaleChanges()
{
    // A thread's own locale decides for it alone, and counts no change.
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    QVERIFY(c);
    QCOMPARE(freshRenderings(c), m_english);
    uselocale(c);
    const QStringList own = renderings();
    uselocale(LC_GLOBAL_LOCALE);
    QCOMPARE(own, m_english);
    QCOMPARE(renderings(), m_polish);
    uselocale(c);
    const QStringList again = renderings();
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(c);
    QCOMPARE(again, m_english);
    QCOMPARE(renderings(), m_polish);
}

void TestRenderSwitch::bindingChanges()
{
    const QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QByteArray elsewhere = QFile::encodeName(empty.path());
    QVERIFY(bindtextdomain("velmora6", elsewhere.constData()));
    QCOMPARE(renderings(), m_english);
    QCOMPARE(freshRenderings(), m_english);
    QVERIFY(bindtextdomain("velmora6", VELMORA_BUILD_LOCALE_DIR));
    QCOMPARE(renderings(), m_polish);
    QCOMPARE(freshRenderings(), m_polish);
}

void TestRenderSwitch::countsTakeTheirOwnForms()
{
    // Every count up to 130 and back, in Polish, whose rule tells 2-4, 12-14
    // and 22-24 apart: a form kept for one count must not serve another.
    QStringList forward;
    for (int n = 0; n <= 130; ++n)
        forward << Value(double(n), Meter).toString();
    QStringList fresh;
    std::thread thread([&fresh] {
        for (int n = 0; n <= 130; ++n)
            fresh << Value(double(n), Meter).toString();
    });
    thread.join();
    QCOMPARE(forward, fresh);
    for (int n = 130; n >= 0; --n)
        QCOMPARE(Value(double(n), Meter).toString(), fresh.at(n));
    // Counts apart by 2^32 and negative amounts, whose count is the magnitude.
    const double counts[] = {1.0, 4294967297.0, 1.0, -1.0, -2.0, 4294967298.0, -5.0, 2.0};
    QStringList mixed;
    for (const double n : counts)
        mixed << Value(n, Meter).toString();
    QStringList freshMixed;
    std::thread other([&freshMixed, &counts] {
        for (const double n : counts)
            freshMixed << Value(n, Meter).toString();
    });
    other.join();
    QCOMPARE(mixed, freshMixed);
    // The Polish catalogue's rule: 1; 2-4, 22-24, ... but not 12-14; the rest.
    auto words = [](const QString &text) { return text.mid(text.indexOf(QLatin1Char(' '))); };
    QVERIFY(words(forward.at(1)) != words(forward.at(2)));
    QVERIFY(words(forward.at(2)) != words(forward.at(5)));
    QVERIFY(words(forward.at(1)) != words(forward.at(5)));
    auto model = [](quint64 n) {
        const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20);
        return n == 1 ? 1 : (few ? 2 : 5);
    };
    for (int n = 0; n <= 130; ++n)
        QVERIFY2(words(forward.at(n)) == words(forward.at(model(n))), qPrintable(forward.at(n)));
    for (int i = 0; i < int(std::size(counts)); ++i) {
        const int expected = model(quint64(std::fabs(counts[i])));
        QVERIFY2(words(mixed.at(i)) == words(forward.at(expected)), qPrintable(mixed.at(i)));
    }
}

QTEST_GUILESS_MAIN(TestRenderSwitch)
#include "tst_renderswitch.moc"
