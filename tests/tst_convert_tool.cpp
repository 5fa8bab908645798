// SPDX-License-Identifier: LGPL-2.1-or-later
// The velmora-convert tool run as a user runs it: arguments in; standard
// output, standard error and exit status out. The expected lines are written
// out as a reader sees them, not worked out by the test.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <libintl.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "testutil.h"

using namespace Velmora;

namespace
{

// The gettext context of the tool's messages. translated() puts it in front of a message to form
// the lookup key, and messages() searches a catalogue's raw bytes for it to learn whether the
// tool's messages are in there.
const char toolContext[] = "velmora-convert command-line tool";

// What one run left behind. A status of -1 means that the program did not start, did not end in
// time or died of a signal; err then holds run()'s own message and not the tool's. An exit status
// is not negative, so the two cannot be confused.
struct Outcome {
    QString out;
    QString err;
    int status = -1;
};

// What a translation of one of the tool's messages reads in a language,
// looked up in a catalogue the way the tool looks it up.
QString translated(const QString &localeDir, const QByteArray &language, const char *text, const char *plural = nullptr,
                   unsigned long count = 1)
{
    // Gettext stores a message with a context as the context, the byte 4 and the text. The key
    // must have exactly this form, or the lookup finds nothing.
    const QByteArray key = QByteArray(toolContext) + '\004' + text;
    // A null directory asks for the current binding and leaves it as it is. The answer is copied,
    // because the string belongs to gettext and the next call binds another directory.
    const QByteArray previousDir = bindtextdomain("velmora6", nullptr);
    const QByteArray previousLanguage = qgetenv("LANGUAGE");
    bindtextdomain("velmora6", QFile::encodeName(localeDir).constData());
    bind_textdomain_codeset("velmora6", "UTF-8");
    qputenv("LANGUAGE", language);
    // With a plural given, the count picks the form by the rule of the catalogue's language, which
    // may have more or fewer forms than the two of English.
    const char *result = plural ? dngettext("velmora6", key.constData(), plural, count)
                                : dgettext("velmora6", key.constData());
    QString translation;
    // Compares pointers, not text: without a translation gettext hands back the very pointer it
    // was given, the key or the plural. The result then stays empty, which callers take as "not
    // translated". A translation that reads like the English text still counts as found.
    if (result != key.constData() && result != plural)
        translation = QString::fromUtf8(result);
    // The environment and the binding belong to the whole process, so both are put back once the
    // text has been copied. Otherwise one lookup would change what later lookups in the same
    // domain find.
    qputenv("LANGUAGE", previousLanguage);
    bindtextdomain("velmora6", previousDir.constData());
    return translation;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, initTestCase() first. A slot
// ending in _data fills a table, and the slot of the same name then runs once for each row,
// fetching the columns by name. Nearly all tests go through run(); prompt() alone starts the tool
// itself, because it needs a terminal. The environment set in initTestCase() reaches the tool both
// ways.
class TestConvertTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statuses_data();
    void statuses();
    void help_data();
    void help();
    void amounts_data();
    void amounts();
    void list_data();
    void list();
    void listAll();
    void search_data();
    void search();
    void messages_data();
    void messages();
    void queries_data();
    void queries();
    void standardInput_data();
    void standardInput();
    void longLine();
    void json_data();
    void json();
    void writeErrors_data();
    void writeErrors();
    void stopsAfterReaderGone();
    void prompt();

private:
    // An empty language gives English messages. The input is sent in full and then closed, so a
    // tool that reads its standard input meets the end of it; with no input it meets the end at
    // once.
    Outcome run(const QStringList &arguments, const QString &program = QStringLiteral(VELMORA_CONVERT_TOOL),
                const QByteArray &language = QByteArray(), const QByteArray &input = QByteArray());
    // A copy of the tool in <dir>/bin beside <dir>/share/locale, with the
    // given catalogue as the language's.
    std::optional<QString> installCopy(const QString &catalogue, const QByteArray &language);

    // Stands in for the user's data directory, so that rates stored on the machine cannot change
    // the results. It is removed together with the test object.
    QTemporaryDir m_data;
    // Holds one directory per language from installCopy(), and beside them the file "lines" of
    // stopsAfterReaderGone() and the directory "state" of prompt(). A new entry needs a name that
    // is none of these.
    QTemporaryDir m_prefixes;
};

// Runs before the first table is filled, so Converter objects made in the _data functions see this
// environment too. If a check fails here, Qt Test runs none of the test functions.
void TestConvertTool::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY(m_prefixes.isValid());
    // No rates in this process or in the tool's: currencies other than the
    // fixed ones have none.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    // Keeps the tests off the network. The row in writeErrors_data() that is about the rates URL
    // has to unset this first, since the tool would otherwise stop at the switch.
    qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
    // A wrong path shows up here once, instead of as a failure of every later row.
    QVERIFY(QFileInfo(QStringLiteral(VELMORA_CONVERT_TOOL)).isExecutable());
}

// Runs a program to its end and collects both output streams apart. It blocks for up to three
// minutes: one for the start and two for the finish.
Outcome TestConvertTool::run(const QStringList &arguments, const QString &program, const QByteArray &language,
                             const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This locale gives UTF-8 text with untranslated messages, whatever the machine is set to.
    // LANGUAGE then names the catalogue, if there is one to use.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(language));
    // Both variables take precedence over LANG, so a value inherited from the developer's shell
    // would undo the locale chosen above.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A program that did not start skips this block. The wait further down then returns false at
    // once, and the reason ends up in the outcome's err.
    if (process.waitForStarted(60000)) {
        // The write is buffered, and the channel closes after the buffer has gone out. The actual
        // transfer happens while waiting for the finish, where output is read as well, so a large
        // input and a large output do not block each other.
        process.write(input);
        process.closeWriteChannel();
    }
    Outcome outcome;
    // Death by a signal is treated like a timeout: exitCode() has no meaning then, so the status
    // must stay at -1. The kill and the short wait make sure that no process outlives the test.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(5000);
        outcome.err = QStringLiteral("the tool did not finish: ") + process.errorString();
        return outcome;
    }
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    outcome.status = process.exitCode();
    return outcome;
}

// Makes a small installation with its own prefix for a language and returns the path of the tool
// in it, or nothing when a directory or a copy could not be made. A second call for the same
// language returns the first copy and does not look at the catalogue again.
std::optional<QString> TestConvertTool::installCopy(const QString &catalogue, const QByteArray &language)
{
    const QString prefix = m_prefixes.filePath(QString::fromLatin1(language));
    const QString tool = prefix + QStringLiteral("/bin/velmora-convert");
    // The tool's presence can serve as the sign of a complete copy because it is copied last,
    // after the catalogue is in place.
    if (QFileInfo::exists(tool))
        return tool;
    const QString messages = prefix + QStringLiteral("/share/locale/") + QString::fromLatin1(language)
        + QStringLiteral("/LC_MESSAGES");
    // The steps run from left to right and stop at the first failure. Both directories must exist
    // before the copies, and the tool must stay the last step for the check above to hold.
    // QFile::copy() keeps the permissions, so the copy can be executed.
    if (!QDir().mkpath(prefix + QStringLiteral("/bin")) || !QDir().mkpath(messages)
        || !QFile::copy(catalogue, messages + QStringLiteral("/velmora6.mo"))
        || !QFile::copy(QStringLiteral(VELMORA_CONVERT_TOOL), tool))
        return std::nullopt;
    return tool;
}

// The rows come in three groups: status 0 for an answer, 2 for a command line that is wrong in
// itself, and 1 for a proper command line that has no answer. An empty outFragment matches any
// output in a successful row, and errFragment is looked at in failing rows alone.
void TestConvertTool::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outFragment");
    QTest::addColumn<QString>("errFragment");

    const Converter converter;
    const QString l = QStringLiteral("Length");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "Usage: velmora-convert"
                          << "";
    QTest::newRow("help, short") << QStringList{QStringLiteral("-h")} << 0 << "Usage: velmora-convert"
                                 << "";
    QTest::newRow("help wins over a conversion")
        << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("--help")} << 0
        << "Usage: velmora-convert"
        << "";
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringLiteral("velmora-convert " VELMORA_TEST_VERSION "\n") << "";
    QTest::newRow("version, short") << QStringList{QStringLiteral("-v")} << 0
                                    << QStringLiteral("velmora-convert " VELMORA_TEST_VERSION "\n") << "";
    QTest::newRow("conversion") << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("mi")} << 0
                                << "62.1373 miles\n"
                                << "";
    // An argument of a dash and digits has to be read as an amount, while "-x" further down is an
    // unknown option. The value is where both scales meet: -40 × 9/5 + 32 = -40.
    QTest::newRow("negative amount") << QStringList{QStringLiteral("-40"), QStringLiteral("C"), QStringLiteral("F")}
                                     << 0 << "-40 degrees Fahrenheit\n"
                                     << "";
    QTest::newRow("negative amount after an option")
        << QStringList{QStringLiteral("--symbols"), QStringLiteral("-40"), QStringLiteral("°C"), QStringLiteral("°F")}
        << 0 << "-40 °F\n"
        << "";

    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("100"),
                                                   QStringLiteral("km")}
                                    << 2 << ""
                                    << "unknown option '--frobnicate'";
    // The message names the option without "=3", so the name must be cut off at the equals sign
    // before it is reported.
    QTest::newRow("unknown option with a value") << QStringList{QStringLiteral("--frob=3")} << 2 << ""
                                                 << "unknown option '--frob'";
    QTest::newRow("value to a flag") << QStringList{QStringLiteral("--symbols=3")} << 2 << ""
                                     << "'--symbols' takes no value";
    QTest::newRow("unknown option after a known one")
        << QStringList{QStringLiteral("--symbols"), QStringLiteral("--frob"), QStringLiteral("1"), QStringLiteral("m")}
        << 2 << ""
        << "unknown option '--frob'";
    QTest::newRow("unknown short option") << QStringList{QStringLiteral("-x")} << 2 << ""
                                          << "unknown option '-x'";
    QTest::newRow("stray argument") << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("mi"),
                                                   QStringLiteral("extra")}
                                    << 2 << ""
                                    << "unexpected argument 'extra'";
    QTest::newRow("stray argument after a category")
        << QStringList{QStringLiteral("--list"), l, QStringLiteral("extra")} << 2 << ""
        << "unexpected argument 'extra'";
    QTest::newRow("stray argument to a search")
        << QStringList{QStringLiteral("--search"), QStringLiteral("mile"), QStringLiteral("extra")} << 2 << ""
        << "unexpected argument 'extra'";
    QTest::newRow("stray argument to the rates")
        << QStringList{QStringLiteral("--update-rates"), QStringLiteral("extra")} << 2 << ""
        << "unexpected argument 'extra'";
    // The first word after --list is taken as the category, so it is called an unknown category.
    // In the row with "Length" before it, the same word is a stray argument.
    QTest::newRow("unknown category") << QStringList{QStringLiteral("--list"), QStringLiteral("extra")} << 2 << ""
                                      << "unknown category 'extra'";
    // Pins no more than the option's name, so the rest of the sentence is free to change.
    QTest::newRow("missing value") << QStringList{QStringLiteral("--precision")} << 2 << ""
                                   << "'--precision'";
    QTest::newRow("precision not a number")
        << QStringList{QStringLiteral("--precision"), QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("m")}
        << 2 << ""
        << "'abc' is not a precision";
    // With the next row this marks the ends of the range: 0 and 18 are refused here, while
    // amounts_data() has 1 and 17 giving answers.
    QTest::newRow("precision 0") << QStringList{QStringLiteral("--precision"), QStringLiteral("0"), QStringLiteral("1"),
                                                QStringLiteral("m")}
                                 << 2 << ""
                                 << "'0' is not a precision";
    QTest::newRow("precision 18") << QStringList{QStringLiteral("--precision"), QStringLiteral("18"),
                                                 QStringLiteral("1"), QStringLiteral("m")}
                                  << 2 << ""
                                  << "'18' is not a precision";
    // The word after --precision is its value even when it starts with a dash, so the message is
    // about the precision and not about an unknown option.
    QTest::newRow("negative precision") << QStringList{QStringLiteral("--precision"), QStringLiteral("-3"),
                                                       QStringLiteral("1"), QStringLiteral("m")}
                                        << 2 << ""
                                        << "'-3' is not a precision";
    // Not on a terminal: the standard input is a pipe here.
    QTest::newRow("no arguments") << QStringList{} << 2 << ""
                                  << "missing AMOUNT and UNIT";
    QTest::newRow("amount only") << QStringList{QStringLiteral("100")} << 2 << ""
                                 << "missing UNIT after '100'";
    // The category after --list may be left out, and --search must not be swallowed as one.
    QTest::newRow("two modes") << QStringList{QStringLiteral("--list"), QStringLiteral("--search"), QStringLiteral("m")}
                               << 2 << ""
                               << "'--list' and '--search' cannot be used together";

    // From here on the command line is well formed but cannot be answered, which is status 1 and
    // comes without the pointer to the help. Some usage errors of status 2 follow in between.
    QTest::newRow("unknown unit") << QStringList{QStringLiteral("100"), QStringLiteral("zorkmid"), QStringLiteral("mi")}
                                  << 1 << ""
                                  << "unknown unit 'zorkmid'";
    QTest::newRow("unknown target") << QStringList{QStringLiteral("100"), QStringLiteral("km"),
                                                   QStringLiteral("zorkmid")}
                                    << 1 << ""
                                    << "unknown unit 'zorkmid'";
    // The message quotes the amount and its unit as they were typed, without the target.
    QTest::newRow("not a number") << QStringList{QStringLiteral("abc"), QStringLiteral("km"), QStringLiteral("mi")} << 1
                                  << ""
                                  << "no number in 'abc km'";
    QTest::newRow("standard input and more") << QStringList{QStringLiteral("-"), QStringLiteral("extra")} << 2 << ""
                                             << "unexpected argument 'extra'";
    QTest::newRow("terse and JSON") << QStringList{QStringLiteral("-t"), QStringLiteral("--json"), QStringLiteral("1"),
                                                   QStringLiteral("m")}
                                    << 2 << ""
                                    << "'--terse' and '--json' cannot be used together";
    // Number parsers of the C family accept "inf", so this row makes sure that the tool does not
    // take it as an amount.
    QTest::newRow("infinite amount") << QStringList{QStringLiteral("inf"), QStringLiteral("km"), QStringLiteral("mi")}
                                     << 1 << ""
                                     << "velmora-convert: no number in 'inf km'\n";
    // 1e308 km is 1e311 m, beyond the largest double of about 1.8e308, although the same length in
    // miles, about 6.2e307, would fit. The expected answer is a failure, not an infinite or a
    // wrong number.
    QTest::newRow("overflowing result")
        << QStringList{QStringLiteral("1e308"), QStringLiteral("km"), QStringLiteral("mi")} << 1 << ""
        << "velmora-convert: the result is too large: 1e+308 kilometers has no finite amount in mi\n";
    // The amount itself fits, being close to the largest double, and the unit does not change.
    // Rounding 1.797e308 to one digit gives 2e308, which no longer fits, so the check has to come
    // after the rounding.
    QTest::newRow("overflowing by rounding")
        << QStringList{QStringLiteral("--precision"), QStringLiteral("1"), QStringLiteral("1.7976931348623157e308"),
                       QStringLiteral("m"), QStringLiteral("m")}
        << 1 << ""
        << "velmora-convert: the result is too large: 1.79769e+308 meters has no finite amount in m\n";
    // One overflow fails the whole answer: statuses() requires an empty standard output, so no
    // line may have been printed for any of the common units.
    QTest::newRow("overflow among the common units")
        << QStringList{QStringLiteral("1e308"), QStringLiteral("km")} << 1 << ""
        << "velmora-convert: the result is too large: 1e+308 kilometers has no finite amount in km\n";
    // The category names are asked of the library and not written out, so the row follows the
    // names that the library gives.
    QTest::newRow("different categories")
        << QStringList{QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("kg")} << 1 << ""
        << QStringLiteral("(%1) to kg (%2)")
               .arg(converter.category(LengthCategory).name(), converter.category(MassCategory).name());
    // Neither stored rates nor a download are available here. Currencies with a fixed rate still
    // convert, as the EUR to DEM row of amounts_data() shows.
    QTest::newRow("currency without a rate")
        << QStringList{QStringLiteral("1"), QStringLiteral("USD"), QStringLiteral("EUR")} << 1 << ""
        << "no exchange rate for USD yet";
    QTest::newRow("search without a match")
        << QStringList{QStringLiteral("--search"), QStringLiteral("qqqzzz")} << 1 << ""
        << "no unit matches 'qqqzzz'";
    // The switch set in initTestCase() causes this failure, so the row ends without touching the
    // network.
    QTest::newRow("no download possible") << QStringList{QStringLiteral("--update-rates")} << 1 << ""
                                          << "no download started";
}

// Checks one run against its row. The status comes first, since the later checks depend on which
// kind of outcome it is.
void TestConvertTool::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, outFragment);
    QFETCH(QString, errFragment);

    const Outcome outcome = run(arguments);
    // Carries the tool's own message into the report, as two differing numbers would not tell why
    // the run failed.
    QVERIFY2(outcome.status == status,
             qPrintable(QStringLiteral("exit status %1, stderr: %2").arg(outcome.status).arg(outcome.err)));
    QVERIFY2(outcome.out.contains(outFragment), qPrintable(outcome.out));
    if (status == 0) {
        QCOMPARE(outcome.err, QString());
    } else {
        // Failures write nothing to standard output, and name the tool.
        QCOMPARE(outcome.out, QString());
        // The library's own log lines may come first.
        QVERIFY2(outcome.err.startsWith(QLatin1String("velmora-convert: "))
                     || outcome.err.contains(QLatin1String("\nvelmora-convert: ")),
                 qPrintable(outcome.err));
        QVERIFY2(outcome.err.contains(errFragment), qPrintable(outcome.err));
    }
    // Usage errors point to the help; conversion failures do not.
    QCOMPARE(outcome.err.contains(QLatin1String("velmora-convert --help")), status == 2);
}

// Each row is a piece of text that the help must show or must not show. Adding an option to the
// tool calls for a row here.
void TestConvertTool::help_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    // A newline at the start of an entry ties it to the beginning of a line. "\n  0  " thus asks
    // for the exit status as an indented entry of its own and is not met by a stray 0 in some
    // sentence.
    const char *const shown[] = {"-h, --help",
                                 "-v, --version",
                                 "--list [CATEGORY]",
                                 "--search TEXT",
                                 "--symbols",
                                 "--precision N",
                                 "-t, --terse",
                                 "--json",
                                 "--update-rates",
                                 "XDG_STATE_HOME",
                                 "\"h;min\"",
                                 "a prompt reads queries",
                                 "LUMOVELMORA_NO_DOWNLOAD",
                                 "LUMOVELMORA_RATES_URL",
                                 "LUMOVELMORA_RATES_TIMEOUT",
                                 "LANGUAGE, LANG",
                                 "\n  0  ",
                                 "\n  1  ",
                                 "\n  2  ",
                                 "\nExit status:\n",
                                 "\nEnvironment:\n",
                                 "\nOptions:\n",
                                 "currency.xml"};
    // The row name is trimmed because the newlines would break up the test log; the searched text
    // keeps them.
    for (const char *text : shown)
        QTest::newRow(qPrintable(QString::fromUtf8(text).trimmed())) << QString::fromUtf8(text) << true;
    // These two options are meant to stay out of the help. The rows check that they are not
    // mentioned, not what they do.
    QTest::newRow("hidden completion of units") << QStringLiteral("--complete-units") << false;
    QTest::newRow("hidden completion of categories") << QStringLiteral("--complete-categories") << false;
}

void TestConvertTool::help()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    const Outcome outcome = run({QStringLiteral("--help")});
    QCOMPARE(outcome.status, 0);
    // One comparison serves both kinds of row: the text has to be found exactly when the row says
    // that it is present.
    QVERIFY2(outcome.out.contains(text) == present, qPrintable(outcome.out));
    // Each line fits a terminal.
    for (const QString &line : outcome.out.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

// Arguments and the exact lines they print.
void TestConvertTool::amounts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // Splits at each space, so it suits command lines in which no argument has a space inside.
    // Rows that need such an argument build their list by hand.
    auto words = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    // At least six significant digits and every digit before the point, no
    // trailing zeros, the integer form for whole amounts.
    QTest::newRow("km to mi") << words("100 km mi") << "62.1373 miles\n";
    // Six significant digits are counted from the first digit that is not zero, so an amount below
    // 1 shows as many as one above it.
    QTest::newRow("below 1, as above 1") << words("1 km mi") << "0.621373 miles\n";
    QTest::newRow("between 1 and 10") << words("2 km mi") << "1.24275 miles\n";
    QTest::newRow("mi to km") << words("1 mi km") << "1.60934 kilometers\n";
    // The factor for miles is 1.60934, so half a mile is 0.80467. With six digits that would be
    // 0.804670, and the last zero is dropped.
    QTest::newRow("trailing zeros") << words("0.5 mi km") << "0.80467 kilometers\n";
    // Six digits are a minimum and not a limit for whole digits: all nine before the point are
    // kept, and the fraction, which lies beyond them, is dropped.
    QTest::newRow("every digit before the point") << words("123456789.123 m m") << "123456789 meters\n";
    // The exponent has at least two digits, as printf writes it: 1e-08 and not 1e-8.
    QTest::newRow("exponent below 1e-4") << words("1e-5 m km") << "1e-08 kilometers\n";
    QTest::newRow("exponent from 1e15") << words("1e16 m mm") << "1e+19 millimeters\n";
    // Without a target the amount is shown in the common units of its category, one to a line and
    // in a fixed order. 100 km is 3937007.87 inches, which rounds to 3937008.
    QTest::newRow("km in common units")
        << words("100 km")
        << "100 kilometers\n100000 meters\n10000000 centimeters\n100000000 millimeters\n3937008 inches\n"
           "328084 feet\n109361 yards\n62.1373 miles\n";
    // The last line shows that a year counts as 365 days: 2.5 h / 8760 h = 0.000285388. For weeks,
    // 2.5 / 168 = 0.0148810 loses its last zero.
    QTest::newRow("hours in common units")
        << words("2.5 h") << "9000 seconds\n150 minutes\n2.5 hours\n0.104167 days\n0.014881 weeks\n0.000285388 year\n";
    // The rate between these two is fixed for good, so the row works without any downloaded rates.
    QTest::newRow("fixed currency rate") << words("1 EUR DEM") << "1.95583 marks\n";
    QTest::newRow("symbols, km to mi") << words("--symbols 100 km mi") << "62.1373 mi\n";
    QTest::newRow("symbols, common units")
        << words("--symbols 100 km")
        << "100 km\n100000 m\n10000000 cm\n100000000 mm\n3937008 in\n328084 ft\n109361 yd\n62.1373 mi\n";
    // Digits before the point that lie beyond the precision become zeros and are not cut off:
    // 3937008 inches turns into 3940000, and 109361 yards into 109000.
    QTest::newRow("precision 3")
        << words("--precision 3 100 km")
        << "100 kilometers\n100000 meters\n10000000 centimeters\n100000000 millimeters\n3940000 inches\n"
           "328000 feet\n109000 yards\n62.1 miles\n";
    // One significant digit of 62.1373 is 6 in the tens place, hence 60.
    QTest::newRow("precision 1") << words("--precision 1 100 km mi") << "60 miles\n";
    QTest::newRow("precision 2, symbols")
        << words("--precision=2 --symbols 100 km")
        << "100 km\n100000 m\n10000000 cm\n100000000 mm\n3900000 in\n330000 ft\n110000 yd\n62 mi\n";
    // Seventeen significant digits are enough to tell any two doubles apart, so this is the
    // largest precision that adds information, and the largest the tool accepts.
    QTest::newRow("precision 17") << words("--precision 17 1 km mi") << "0.62137273664980675 miles\n";
    QTest::newRow("precision 6, tiny") << words("--precision 6 1e-09 m km") << "1e-12 kilometers\n";
    QTest::newRow("precision 4, huge") << words("--precision 4 1e+20 km mm") << "1e+26 millimeters\n";
    QTest::newRow("precision 5, temperatures")
        << words("--precision 5 -40 °C") << "233.15 kelvins\n-40 degrees Celsius\n-40 degrees Fahrenheit\n";
    // 1 atm is 101325 Pa. Three digits make it 101000 Pa, 1010 hPa and 0.101 MPa, so one quantity
    // shows rounding on both sides of the decimal point.
    QTest::newRow("precision 3, pressure")
        << words("--precision 3 1 atm")
        << "0.101 megapascals\n1010 hectopascals\n101000 pascals\n1.01 bars\n1 atmosphere\n"
           "14.7 pound-force per square inches\n29.9 inches of mercury\n";
    // The same reading for the words and for one argument.
    QTest::newRow("glued, target last") << words("100km mi") << "62.1373 miles\n";
    // Three exact names are the amount, its unit and the target, not one
    // run-together name ("h s").
    QTest::newRow("exact words") << words("1 h s") << "3600 seconds\n";
    // The whole query in one argument, with the target simply last, must read the same as three
    // separate words.
    QTest::newRow("one argument, no keyword") << QStringList{QStringLiteral("100 km mi")} << "62.1373 miles\n";
    // Split over several units.
    QTest::newRow("split, hours") << QStringList{QStringLiteral("1.75 h"), QStringLiteral("h;min")}
                                  << "1 hour 45 minutes\n";
    // 160 cm is 62.9921 inches. Five feet take 60 of them and 2.9921 remain, shown as 2.99: the
    // last part gets fewer digits than a plain conversion would.
    QTest::newRow("split, height") << words("160 cm ft;in") << "5 feet 2.99 inches\n";
    // The first "in" is the keyword and the second, after the semicolon, is the inch.
    QTest::newRow("split after a keyword") << words("160 cm in ft;in") << "5 feet 2.99 inches\n";
    // A part that is zero is left out, so there is no "0 feet" in front.
    QTest::newRow("split, no whole feet") << words("5 in ft;in") << "5 inches\n";
    // Five feet leave 11.999 inches, which round to 12. That is a whole foot more, so the answer
    // must be 6 feet and not "5 feet 12 inches", and the inches, now zero, are left out.
    QTest::newRow("split, carried") << words("71.999 in ft;in") << "6 feet\n";
    QTest::newRow("split, symbols") << words("--symbols 100 min h;min") << "1 h 40 min\n";
    // The numbers of a split stay on one line with a space between them, while the common units in
    // the last row below get a line each.
    QTest::newRow("split, terse") << words("-t 160 cm ft;in") << "5 2.99\n";
    // Each part carries the sign, so the parts add up to the amount: -60 min and -30 min make -90
    // min.
    QTest::newRow("split, negative") << words("-90 min h;min") << "-1 hour -30 minutes\n";
    // The number alone.
    QTest::newRow("terse") << words("-t 100 km mi") << "62.1373\n";
    QTest::newRow("terse, long") << words("--terse 1 km mi") << "0.621373\n";
    QTest::newRow("terse, precision") << words("-t --precision 3 100 km mi") << "62.1\n";
    QTest::newRow("terse, whole") << words("-t 1 km m") << "1000\n";
    QTest::newRow("terse, exponent") << words("-t 1e16 m mm") << "1e+19\n";
    // The order is that of the common units of time, from seconds to years. With the names gone,
    // the position is the one thing that tells them apart: 1/24 is the day and 1/8760 the year.
    QTest::newRow("terse, common units") << words("-t 1 h") << "3600\n60\n1\n0.0416667\n0.00595238\n0.000114155\n";
}

// Compares the complete standard output, including the final newline, so an extra line or a
// missing one fails as well.
void TestConvertTool::amounts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Outcome outcome = run(arguments);
    QVERIFY2(outcome.status == 0, qPrintable(outcome.err));
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out, expected);
}

// All rows expect the same text, as they differ only in how the category is asked for. A name with
// a space in it has to be a single argument.
void TestConvertTool::list_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // A unit's line is four spaces, the symbol, a tab and the name. listAll() relies on the four
    // spaces to tell units from categories.
    const QString fuel = QStringLiteral("Fuel Efficiency\n"
                                        "    l/100 km\tliters per 100 kilometers\n"
                                        "    mpg\tmiles per US gallon\n"
                                        "    mpg (imperial)\tmiles per imperial gallon\n"
                                        "    kmpl\tkilometers per liter\n");
    QTest::newRow("one") << QStringList{QStringLiteral("--list"), QStringLiteral("Fuel Efficiency")} << fuel;
    QTest::newRow("ignoring case") << QStringList{QStringLiteral("--list"), QStringLiteral("FUEL EFFICIENCY")} << fuel;
    QTest::newRow("two words, lower case")
        << QStringList{QStringLiteral("--list"), QStringLiteral("fuel efficiency")} << fuel;
    // The option may follow the category, and it changes nothing here because the list shows
    // symbols and names anyway.
    QTest::newRow("option after the category")
        << QStringList{QStringLiteral("--list"), QStringLiteral("Fuel Efficiency"), QStringLiteral("--symbols")}
        << fuel;
}

void TestConvertTool::list()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out, expected);
}

// The whole list: each category's name in order, then its units indented.
void TestConvertTool::listAll()
{
    // Without a category the tool prints all of them. The checks below split the output into
    // headings and units by the indentation.
    const Outcome outcome = run({QStringLiteral("--list")});
    QCOMPARE(outcome.status, 0);
    QStringList names;
    int units = 0;
    const QStringList lines = outcome.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("    ")))
            ++units;
        else
            names.append(line);
    }
    // The order matters as well as the names. A category added to the library, renamed or moved
    // has to be changed here too.
    QCOMPARE(names,
             QStringList({QStringLiteral("Length"),
                          QStringLiteral("Area"),
                          QStringLiteral("Volume"),
                          QStringLiteral("Temperature"),
                          QStringLiteral("Speed"),
                          QStringLiteral("Mass"),
                          QStringLiteral("Pressure"),
                          QStringLiteral("Energy"),
                          QStringLiteral("Currency"),
                          QStringLiteral("Power"),
                          QStringLiteral("Time"),
                          QStringLiteral("Fuel Efficiency"),
                          QStringLiteral("Density"),
                          QStringLiteral("Weight per Area"),
                          QStringLiteral("Acceleration"),
                          QStringLiteral("Angle"),
                          QStringLiteral("Frequency"),
                          QStringLiteral("Force"),
                          QStringLiteral("Thermal Conductivity"),
                          QStringLiteral("Thermal Flux Density"),
                          QStringLiteral("Thermal Generation"),
                          QStringLiteral("Voltage"),
                          QStringLiteral("ElectricalCurrent"),
                          QStringLiteral("Resistance"),
                          QStringLiteral("Permeability"),
                          QStringLiteral("Binary Data")}));
    // The number of units over all categories together. It has to be raised or lowered with each
    // unit added to the library or taken out of it.
    QCOMPARE(units, 513);
    // The counts above would also hold if units came before their headings; this pins that the
    // output opens with a heading and a unit below it.
    QVERIFY2(outcome.out.startsWith(QLatin1String("Length\n    ")), qPrintable(outcome.out.left(80)));
}

// Each result line is the symbol, the name and the category with tabs between them. The rows
// expect the matches in the order of the categories in the whole list.
void TestConvertTool::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Neither "kt" nor "knots" contains "mile", yet the unit is expected: the search also covers
    // other spellings of a unit, not just what it prints.
    QTest::newRow("name") << QStringLiteral("mile")
                          << QStringLiteral("mi\tmiles\tLength\n"
                                            "nmi\tnautical miles\tLength\n"
                                            "mi²\tsquare miles\tArea\n"
                                            "mi³\tcubic miles\tVolume\n"
                                            "mph\tmiles per hour\tSpeed\n"
                                            "kt\tknots\tSpeed\n"
                                            "mpg\tmiles per US gallon\tFuel Efficiency\n"
                                            "mpg (imperial)\tmiles per imperial gallon\tFuel Efficiency\n");
    QTest::newRow("ignoring case") << QStringLiteral("KM")
                                   << QStringLiteral("km\tkilometers\tLength\n"
                                                     "km²\tsquare kilometers\tArea\n"
                                                     "km³\tcubic kilometers\tVolume\n"
                                                     "km/h\tkilometers per hour\tSpeed\n"
                                                     "l/100 km\tliters per 100 kilometers\tFuel Efficiency\n"
                                                     "kmpl\tkilometers per liter\tFuel Efficiency\n");
    // "kph" stands in neither the symbol nor the name, so the match can come from a synonym alone.
    QTest::newRow("synonym only") << QStringLiteral("kph") << QStringLiteral("km/h\tkilometers per hour\tSpeed\n");
    QTest::newRow("two words") << QStringLiteral("per hour")
                               << QStringLiteral("km/h\tkilometers per hour\tSpeed\n"
                                                 "mph\tmiles per hour\tSpeed\n"
                                                 "kt\tknots\tSpeed\n"
                                                 "Btu/hr/ft²\tbtu per hour per square foot\tThermal Flux Density\n"
                                                 "Btu/hr/ft³\tbtu per hour per cubic foot\tThermal Generation\n");
    // The text has a small å and the unit's name a capital one, so ignoring case has to work
    // beyond ASCII.
    QTest::newRow("non-ASCII") << QStringLiteral("ångström") << QStringLiteral("Å\tÅngström\tLength\n");
}

// The text goes in as one argument, even with a space in it. The output is compared whole, so the
// order of the matches and any match too many count.
void TestConvertTool::search()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Outcome outcome = run({QStringLiteral("--search"), text});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out, expected);
}

// The same four messages are tried in two languages. Each row gives the English message as it is
// looked up, and messages() works out from the catalogue what the tool should print.
void TestConvertTool::messages_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("plural"); // empty: no plural forms
    QTest::addColumn<QString>("argument"); // put through the quoting message when not a count
    QTest::addColumn<bool>("onStdout");

    const QString made = QStringLiteral(VELMORA_TEST_LOCALE_DIR "/xx/LC_MESSAGES/velmora6.mo");
    const QString german = QStringLiteral(VELMORA_BUILD_LOCALE_DIR "/de/LC_MESSAGES/velmora6.mo");
    const struct {
        const char *language;
        QString catalogue;
    } languages[] = {{"xx", made}, {"de", german}};
    const Converter converter;
    // The currencies without a rate, for the count in the message.
    int withoutRate = 0;
    // Tries to convert a dollar into each common currency in this process and counts the
    // conversions that give no valid value. The number agrees with the tool's because both
    // processes run with the same data directory and without downloads.
    for (const Unit &unit : converter.category(CurrencyCategory).mostCommonUnits())
        withoutRate += Value(1.0, QStringLiteral("USD")).convertTo(unit).isValid() ? 0 : 1;
    // The expected message is the plural one, so there must be at least two such currencies for
    // the row to make sense.
    QVERIFY(withoutRate > 1);

    for (const auto &[language, catalogue] : languages) {
        // The language in front keeps the row names apart, as the same four come up for each
        // language.
        const QByteArray prefix = QByteArray(language) + ' ';
        QTest::newRow(prefix + "unknown unit")
            << QByteArray(language) << catalogue
            << QStringList{QStringLiteral("1"), QStringLiteral("zorkmid"), QStringLiteral("mi")}
            << QByteArray("unknown unit %1") << QByteArray() << QStringLiteral("zorkmid") << false;
        QTest::newRow(prefix + "unknown option")
            << QByteArray(language) << catalogue << QStringList{QStringLiteral("--frobnicate")}
            << QByteArray("unknown option %1") << QByteArray() << QStringLiteral("--frobnicate") << false;
        QTest::newRow(prefix + "help") << QByteArray(language) << catalogue << QStringList{QStringLiteral("--help")}
                                       << QByteArray("Options:") << QByteArray() << QString() << true;
        // A dollar without a target asks for all the common currencies, and the ones without a
        // rate are summed up in one message. That makes this the row that tests plural forms.
        QTest::newRow(prefix + "count")
            << QByteArray(language) << catalogue << QStringList{QStringLiteral("1"), QStringLiteral("USD")}
            << QByteArray("%1 currency has no exchange rate yet: run velmora-convert --update-rates")
            << QByteArray("%1 currencies have no exchange rate yet: run velmora-convert --update-rates")
            << QString::number(withoutRate) << false;
    }
}

// Looks the message up in the catalogue itself, fills in the argument and expects the result in
// the tool's output. The same command in English must then lack that text, which shows that it
// came from the catalogue.
void TestConvertTool::messages()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, catalogue);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, plural);
    QFETCH(QString, argument);
    QFETCH(bool, onStdout);

    QFile file(catalogue);
    const QByteArray key = QByteArray(toolContext) + '\004';
    // A .mo file holds its keys as plain bytes, so a simple search tells whether the tool's
    // messages are among them. The "xx" catalogue gets no such leniency: without it the test fails
    // further down.
    if (language != "xx" && (!file.open(QIODevice::ReadOnly) || !file.readAll().contains(key))) {
        // Not QSKIP: its empty variadic part fails clang's -Wpedantic.
        QTest::qSkip("no catalogue of this language has the tool's messages", __FILE__, __LINE__);
        // qSkip() records the skip but does not leave the function, so the return is needed.
        return;
    }
    const std::optional<QString> tool = installCopy(catalogue, language);
    QVERIFY(tool);
    // The catalogue is read from the copy's own directory, so the expected text and the tool's
    // text have the same source.
    const QString localeDir = QFileInfo(*tool).absolutePath() + QStringLiteral("/../share/locale");

    QString expected;
    if (plural.isEmpty()) {
        expected = translated(localeDir, language, message.constData());
        QVERIFY2(!expected.isEmpty(), message.constData());
        if (!argument.isEmpty()) {
            // The quotation marks are a message of their own, since languages differ in them. The
            // argument is put between the marks first, and the quoted result then replaces %1 in
            // the message.
            const QString quote = translated(localeDir, language, "'%1'");
            QVERIFY(!quote.isEmpty());
            expected = expected.arg(quote.arg(argument));
        }
    } else {
        // The count has two uses: it selects the plural form during the lookup and then takes the
        // place of %1 in the text.
        const unsigned long count = argument.toULong();
        expected = translated(localeDir, language, message.constData(), plural.constData(), count);
        QVERIFY2(!expected.isEmpty(), message.constData());
        expected = expected.arg(argument);
    }
    // For a message without an argument, such as "Options:", this shows that the catalogue has a
    // wording of its own. With an equal text the comparison with the English run would mean
    // nothing.
    QVERIFY(expected != QString::fromUtf8(message));

    const Outcome outcome = run(arguments, *tool, language);
    // The exit status differs from row to row, 0 for the help and 1 or 2 for the rest, so this
    // only rules out a run that did not finish.
    QVERIFY2(outcome.status >= 0, qPrintable(outcome.err));
    const QString &text = onStdout ? outcome.out : outcome.err;
    QVERIFY2(text.contains(expected), qPrintable(QStringLiteral("%1\nlacks\n%2").arg(text, expected)));
    // The English run says it in English: the translation comes from the catalogue.
    const Outcome english = run(arguments, *tool);
    QVERIFY(!(onStdout ? english.out : english.err).contains(expected));
}

// What people type, as one argument or as several words: the tool reads it
// as the library's parse operation does, and suggests units for unknown ones.
void TestConvertTool::queries_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    // The same splitting at spaces as in amounts_data(); the tool has to put the words together
    // again to read them as one query.
    auto words = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    // 5 ft 3 in is 63 inches, and 63 × 2.54 = 160.02.
    QTest::newRow("one argument") << QStringList{QStringLiteral("5 ft 3 in to cm")} << 0 << "160.02 centimeters\n";
    QTest::newRow("several words") << words("5 ft 3 in to cm") << 0 << "160.02 centimeters\n";
    // The last digit differs from that of 100 km in miles, 62.1373, because units of speed have
    // factors of their own in the library.
    QTest::newRow("unit glued to the number") << words("100km/h in mph") << 0 << "62.1372 miles per hour\n";
    QTest::newRow("glued, target last") << words("100km mi") << 0 << "62.1373 miles\n";
    // The first "min" belongs to the amount and the second is the target: 60 + 30 = 90.
    QTest::newRow("mixed amount, target last") << words("1 h 30 min min") << 0 << "90 minutes\n";
    // A slash between two numbers makes a fraction: 0.75 cup, at about 236.588 ml to the cup, is
    // 177.441 ml.
    QTest::newRow("fraction") << words("3/4 cup in ml") << 0 << "177.441 milliliters\n";
    QTest::newRow("temperature") << words("37 °C to °F") << 0 << "98.6 degrees Fahrenheit\n";
    QTest::newRow("other spelling") << words("1 kilometre in m") << 0 << "1000 meters\n";
    // A near miss with a clear meaning is accepted, while "kmz" in the next row is refused and
    // answered with suggestions. Without a target more lines follow, and queries() checks the
    // first.
    QTest::newRow("misspelt") << words("10 kilomters") << 0 << "10 kilometers\n";
    // Expects just the beginning of the message. The full text with all three suggestions is in
    // json_data().
    QTest::newRow("suggestions") << words("1 kmz in m") << 1
                                 << "velmora-convert: unknown unit 'kmz'; did you mean 'km' (Length)";
    QTest::newRow("suggestions, separate words")
        << words("100 zorkmid mi") << 1 << "velmora-convert: unknown unit 'zorkmid'";
    // "in" is read as the keyword here and not as inches, so the target is missing. This counts as
    // a query without an answer, status 1, and not as a wrong command line.
    QTest::newRow("nothing after the keyword") << words("100 km in") << 1 << "velmora-convert: no unit after 'in'";
    QTest::newRow("different categories")
        << words("5 ft 3 kg") << 1 << "velmora-convert: 'kg' mixes units of different categories";
    QTest::newRow("no number") << QStringList{QStringLiteral("km in mi")} << 1 << "velmora-convert: no number in";
}

// Compares the beginning of the output, not all of it, because some answers and messages go on
// after the part that the row is about.
void TestConvertTool::queries()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, expected);
    const Outcome outcome = run(arguments);
    QVERIFY2(outcome.status == status, qPrintable(outcome.err));
    if (status == 0) {
        QVERIFY2(outcome.out.startsWith(expected), qPrintable(outcome.out));
        QCOMPARE(outcome.err, QString());
    } else {
        QCOMPARE(outcome.out, QString());
        // Unlike in statuses(), nothing may come before the tool's message, so no log line of the
        // library is tolerated here.
        QVERIFY2(outcome.err.startsWith(expected), qPrintable(outcome.err));
    }
}

// One line out for every line in, in order; the messages on standard error
// name the line; the status is that of the worst line.
void TestConvertTool::standardInput_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QStringList text;
    const QStringList terse{QStringLiteral("-t")};
    // Seven lines in and seven out. The empty second line gives an empty line and no message, the
    // carriage return of the third is dropped, and the fourth fails, which leaves its output line
    // empty and sets the status. The last line has no newline and is answered all the same.
    QTest::newRow("good and failing lines")
        << text << QByteArray("100 km in mi\n\n5 ft 3 in to cm\r\nzorkmid\n100 km mi\n5 ft 3 in\n37 °C to °F") << 1
        << "62.1373 miles\n\n160.02 centimeters\n\n62.1373 miles\n5.25 feet\n98.6 degrees Fahrenheit\n"
        << "velmora-convert: line 4: no number in 'zorkmid'\n";
    QTest::newRow("all good") << text << QByteArray("1 mi in km\n100km mi\n") << 0
                              << "1.60934 kilometers\n62.1373 miles\n"
                              << "";
    QTest::newRow("terse") << terse << QByteArray("1 mi in km\n1 zorkmid mi\n1.75 h h;min\n") << 1
                           << "1.60934\n\n1 45\n"
                           << "velmora-convert: line 2: unknown unit 'zorkmid'\n";
    // A quantity without a target gets one line, in its first unit, and not the list of common
    // units that the command line would print. That keeps output lines in step with input lines: 5
    // ft 3 in is 5.25 feet.
    QTest::newRow("a bare quantity in its unit")
        << text << QByteArray("5 ft 3 in\n1 h 30 min\n") << 0 << "5.25 feet\n1.5 hours\n"
        << "";
    // The length is given because the constructor would otherwise stop at the NUL. It counts 14
    // bytes for the first line and 8 for the second; a change to the text has to change the number
    // too.
    QTest::newRow("NUL inside a line")
        << text << QByteArray("100 km\0 in mi\n1 km mi\n", 22) << 1 << "\n0.621373 miles\n"
        << "velmora-convert: line 1: the text holds control characters or broken characters\n";
    QTest::newRow("NUL-only line") << text << QByteArray("\0\n1 km mi\n", 10) << 1 << "\n0.621373 miles\n"
                                   << "velmora-convert: line 1: the text holds control characters or broken "
                                      "characters\n";
    // The bytes ff and fe occur nowhere in UTF-8, and c3 announces a second byte that "m" cannot
    // be. Both lines fail, each with its own number, and each still gets its empty output line.
    QTest::newRow("broken UTF-8") << text << QByteArray("1 \xff\xfe m\n100 k\xc3m mi\n") << 1 << "\n\n"
                                  << "velmora-convert: line 1: the text holds control characters or broken "
                                     "characters\nvelmora-convert: line 2: the text holds control characters or "
                                     "broken characters\n";
    // The overflow costs just its own line, and the next one is answered as usual.
    QTest::newRow("overflow") << text << QByteArray("1e308 km mi\n1 km mi\n") << 1 << "\n0.621373 miles\n"
                              << "velmora-convert: line 1: the result is too large: 1e+308 kilometers has no "
                                 "finite amount in mi\n";
}

// Adds the "-" that makes the tool read its standard input after the row's options. Both texts are
// compared before the status, because a difference in them says more than a differing number.
void TestConvertTool::standardInput()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Outcome outcome = run(options << QStringLiteral("-"), QStringLiteral(VELMORA_CONVERT_TOOL), QByteArray(),
                                input);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.err, err);
    QCOMPARE(outcome.status, status);
}

// A line longer than any query is answered once without stopping the rest.
void TestConvertTool::longLine()
{
    const QByteArray input = "1 km mi\n" + QByteArray(100000, 'x') + "\n1 mi km\n";
    const Outcome outcome = run({QStringLiteral("-")}, QStringLiteral(VELMORA_CONVERT_TOOL), QByteArray(), input);
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QStringLiteral("0.621373 miles\n\n1.60934 kilometers\n"));
    QCOMPARE(outcome.err, QStringLiteral("velmora-convert: line 2: the text is longer than 256 characters\n"));
}

// Each answer as a JSON object, read back with a JSON parser.
void TestConvertTool::json_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("objects"); // each the compact form of one line
    const QString stdinArgument = QStringLiteral("-");
    // "result" has the full precision of a double while "text" is rounded for reading. "input" is
    // the arguments joined with spaces.
    QTest::newRow("arguments")
        << QStringList{QStringLiteral("--json"), QStringLiteral("100"), QStringLiteral("km"), QStringLiteral("mi")}
        << QByteArray() << 0
        << QStringList{QStringLiteral(
               R"({"category":"Length","input":"100 km mi","result":62.137273664980675,)"
               R"("target":{"id":2024,"symbol":"mi"},"text":"62.1373 miles","unit":{"id":2007,"symbol":"km"},)"
               R"("value":100})")};
    // With --json a failure is an object on the standard output too, although the status is 1. The
    // plain form leaves the standard output empty in that case.
    QTest::newRow("failure from the arguments")
        << QStringList{QStringLiteral("--json"), QStringLiteral("1"), QStringLiteral("kmz"), QStringLiteral("m")}
        << QByteArray() << 1
        << QStringList{QStringLiteral(
               R"({"error":{"failed":"kmz","kind":"UnknownUnit","message":"unknown unit 'kmz'; did you mean )"
               R"('km' (Length), or 'kmh' (Speed), or 'kHz' (Frequency)?","suggestions":[{"category":"Length",)"
               R"("name":"km","unit":{"id":2007,"symbol":"km"}},{"category":"Speed","name":"kmh","unit":)"
               R"({"id":9001,"symbol":"km/h"}},{"category":"Frequency","name":"kHz","unit":{"id":17007,)"
               R"("symbol":"kHz"}}]},"input":"1 kmz m"})")};
    // Five lines give five objects, so a reader can match them up. Even the empty line has one, of
    // kind "EmptyText" with an empty message. A split answer has "parts" in place of "result", and
    // its "target" is the text as typed and not a unit.
    QTest::newRow("JSON Lines")
        << QStringList{QStringLiteral("--json"), stdinArgument}
        << QByteArray("1 mi in km\nzorkmid\n\n1.75 h h;min\n1 USD EUR\n") << 1
        << QStringList{
               QStringLiteral(R"({"category":"Length","input":"1 mi in km","result":1.60934,)"
                              R"("target":{"id":2007,"symbol":"km"},"text":"1.60934 kilometers",)"
                              R"("unit":{"id":2024,"symbol":"mi"},"value":1})"),
               QStringLiteral(R"({"error":{"failed":"zorkmid","kind":"NoNumber","message":"no number in )"
                              R"('zorkmid'","suggestions":[]},"input":"zorkmid"})"),
               QStringLiteral(R"({"error":{"failed":"","kind":"EmptyText","message":"","suggestions":[]},)"
                              R"("input":""})"),
               QStringLiteral(R"({"category":"Time","input":"1.75 h h;min","parts":[{"unit":{"id":11022,)"
                              R"("symbol":"h"},"value":1},{"unit":{"id":11021,"symbol":"min"},"value":45}],)"
                              R"("target":"h;min","text":"1 hour 45 minutes","unit":{"id":11022,"symbol":"h"},)"
                              R"("value":1.75})"),
               QStringLiteral(R"({"error":{"failed":"","kind":"NoRate","message":"no exchange rate for USD )"
                              R"(yet: run velmora-convert --update-rates","suggestions":[]},"input":"1 USD EUR"})")};
}

// Parses each output line and its expected counterpart and compares the objects, so the order of
// the keys and the spacing do not matter.
void TestConvertTool::json()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QStringList, objects);
    const Outcome outcome = run(arguments, QStringLiteral(VELMORA_CONVERT_TOOL), QByteArray(), input);
    QVERIFY2(outcome.status == status, qPrintable(outcome.err));
    QStringList lines = outcome.out.split(QLatin1Char('\n'));
    // A text that ends in a newline splits into an empty last piece. Taking it off checks that the
    // newline is there and leaves just the objects' lines.
    QCOMPARE(lines.takeLast(), QString());
    // Has to come before the loop, which uses the same index for both lists.
    QCOMPARE(lines.size(), objects.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(lines.at(i).toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(), qPrintable(lines.at(i)));
        const QJsonDocument expected = QJsonDocument::fromJson(objects.at(i).toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(objects.at(i)));
        QCOMPARE(document.object(), expected.object());
    }
    // The result is the conversion to the last bit.
    if (arguments.contains(QLatin1String("100")))
        COMPARE_EXACT(
            QJsonDocument::fromJson(lines.first().toUtf8()).object().value(QLatin1String("result")).toDouble(),
            62.137273664980675);
}

// Output that is lost is a failure: a full disk, a closed standard output,
// through a real shell. And bytes no QProcess argument can carry.
void TestConvertTool::writeErrors_data()
{
    // Each script calls the tool as "$0", which writeErrors() sets to its path; the quotes keep a
    // path with spaces in one piece.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // /dev/full accepts being opened and refuses each write as if the disk had no space, so the
    // failure shows up when the output is written or flushed.
    const QString full = QStringLiteral("velmora-convert: cannot write the output: No space left on device\n");
    const QString closed = QStringLiteral("velmora-convert: cannot write the output: Bad file descriptor\n");
    QTest::newRow("conversion to a full disk") << "\"$0\" 100 km mi >/dev/full" << QByteArray() << 1 << "" << full;
    QTest::newRow("list to a full disk") << "\"$0\" --list >/dev/full" << QByteArray() << 1 << "" << full;
    QTest::newRow("help to a full disk") << "\"$0\" --help >/dev/full" << QByteArray() << 1 << "" << full;
    // Two answers are lost, but the message is expected once.
    QTest::newRow("standard input to a full disk")
        << "\"$0\" - >/dev/full" << QByteArray("1 km mi\n2 km mi\n") << 1 << "" << full;
    QTest::newRow("closed standard output") << "\"$0\" 100 km mi >&-" << QByteArray() << 1 << "" << closed;
    // With both closed, the next files that the process opens would get the free descriptors 0 and
    // 1. The expected error shows that the output did not end up in one of them.
    QTest::newRow("closed standard input and output")
        << "\"$0\" 100 km mi <&- >&-" << QByteArray() << 1 << "" << closed;
    QTest::newRow("closed, standard input") << "\"$0\" - >&-" << QByteArray("1 km mi\n") << 1 << "" << closed;
    QTest::newRow("search, closed") << "\"$0\" --search mile >&-" << QByteArray() << 1 << "" << closed;
    // The doubled backslash leaves \377 for the shell's printf, which turns it into the byte ff.
    // That byte is not valid in UTF-8.
    QTest::newRow("broken UTF-8 in an argument")
        << "\"$0\" 100 km \"$(printf 'mi\\377')\"" << QByteArray() << 1 << ""
        << "velmora-convert: the text holds control characters or broken characters\n";
    // The tool's message alone, without the library's log line saying the same.
    QTest::newRow("downloads switched off")
        << "\"$0\" --update-rates" << QByteArray() << 1 << ""
        << "velmora-convert: no download started: downloads are switched off (LUMOVELMORA_NO_DOWNLOAD)\n";
    // The download switch is unset for this script, as it would be reported before the URL. The
    // scheme alone is reason enough to refuse, so no connection is needed for the expected
    // message.
    QTest::newRow("rates from a URL that is not https")
        << "unset LUMOVELMORA_NO_DOWNLOAD; LUMOVELMORA_RATES_URL=http://127.0.0.1:9/rates.xml \"$0\" --update-rates"
        << QByteArray() << 1 << ""
        << "velmora-convert: no download started: LUMOVELMORA_RATES_URL is not an https URL\n";
    QTest::newRow("no arguments, not a terminal") << "\"$0\" </dev/null" << QByteArray() << 2 << ""
                                                  << "velmora-convert: missing AMOUNT and UNIT\n"
                                                     "Try 'velmora-convert --help' for more information.\n";
}

// With sh -c, the argument after the script becomes its $0. The shell's exit status is that of the
// last command in the script, which is the tool. The standard error is compared in full, so a log
// line of the library would fail the row.
void TestConvertTool::writeErrors()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Outcome outcome = run({QStringLiteral("-c"), script, QStringLiteral(VELMORA_CONVERT_TOOL)},
                                QStringLiteral("/bin/sh"), QByteArray(), input);
    QCOMPARE(outcome.err, err);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.status, status);
}

// With SIGPIPE ignored, a reader that went away is a write error: the tool
// says so once, fails, and reads no further (the rest of the file is left
// for the next reader of the same descriptor).
void TestConvertTool::stopsAfterReaderGone()
{
    const QString lines = m_prefixes.filePath(QStringLiteral("lines"));
    QFile file(lines);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two million bytes, far more than the pipes and buffers on the way can hold. The tool
    // therefore cannot get through the file before the missing reader is noticed.
    for (int i = 0; i < 200000; ++i)
        file.write("100 km mi\n");
    file.close();
    // The ignored signal is inherited by the tool, so a write to the broken pipe returns an error
    // and does not kill it. The braces give the tool and wc the same open file, and wc counts from
    // where the tool stopped reading. The status and the count go to standard error because the
    // standard output leads to head.
    const QString script = QStringLiteral(
        "trap '' PIPE; { \"$0\" -; echo \"status $?\" >&2; wc -l >&2; } <\"$1\" | head -n 1 >/dev/null");
    const Outcome outcome = run({QStringLiteral("-c"), script, QStringLiteral(VELMORA_CONVERT_TOOL), lines},
                                QStringLiteral("/bin/bash"));
    const QStringList err = outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly one message from the tool, then the status and then the count; a message for each
    // lost line would show up here.
    QCOMPARE(err.size(), 3);
    QCOMPARE(err.at(0), QStringLiteral("velmora-convert: cannot write the output: Broken pipe"));
    QCOMPARE(err.at(1), QStringLiteral("status 1"));
    bool ok = false;
    const int left = err.at(2).trimmed().toInt(&ok);
    // More than half of the lines must be unread. The exact number depends on how much was
    // buffered before the pipe broke.
    QVERIFY2(ok && left > 100000, qPrintable(err.at(2)));
}

namespace
{

// Reads from the terminal until @p expected has appeared, for at most 20 s.
bool readUntil(int terminal, QByteArray &seen, const QByteArray &expected)
{
    // The search covers all that has been seen so far, not just what is new. A caller has to wait
    // for text that has not appeared earlier, or the function returns at once.
    QElapsedTimer timer;
    timer.start();
    while (!seen.contains(expected) && timer.elapsed() < 20000) {
        // Waits for a tenth of a second at most, so that the time limit is checked even when the
        // terminal stays silent.
        pollfd poll{terminal, POLLIN, 0};
        if (::poll(&poll, 1, 100) <= 0)
            continue;
        char buffer[4096];
        // On Linux this read fails once the program has closed its side of the terminal. Waiting
        // on would be pointless then, so the function gives up at once.
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        seen.append(buffer, got);
    }
    return seen.contains(expected);
}

// Types @p text once the line editor has the terminal to itself: it empties
// the terminal's input when it takes it over from line-by-line reading, so
// what is typed before that would be lost (as no person types that fast).
bool type(int terminal, const char *text)
{
    QElapsedTimer timer;
    timer.start();
    termios modes{};
    // ICANON is the terminal's line-by-line mode, and the line editor clears it when it takes
    // over. The loop looks every 10 ms and gives up after 20 s.
    while (tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ICANON) && timer.elapsed() < 20000)
        usleep(10000);
    const auto length = ssize_t(strlen(text));
    // Fails when line-by-line mode is still on after the wait. A write that took only part of the
    // text counts as a failure too.
    return !(modes.c_lflag & ICANON) && write(terminal, text, size_t(length)) == length;
}

} // namespace

// The prompt on a pseudo-terminal, as a person meets it: answers at once,
// messages for failures, Tab completion within the quantity's category, and
// a history that the next run finds.
void TestConvertTool::prompt()
{
    // Both runs share this directory, which is how the second finds the history of the first. It
    // also keeps the test away from the user's own history.
    const QString state = m_prefixes.filePath(QStringLiteral("state"));
    const QByteArray tool = QByteArrayLiteral(VELMORA_CONVERT_TOOL);
    for (int run = 0; run < 2; ++run) {
        int terminal = -1;
        // The child gets a new terminal as its input, output and error, so the tool sees a
        // terminal on all three; the parent holds the other end.
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            // These settings are made after the fork and so affect the child alone. The test's own
            // environment stays as initTestCase() left it.
            setenv("XDG_STATE_HOME", QFile::encodeName(state).constData(), 1);
            // A dumb terminal has no cursor movements or colours, which would otherwise stand
            // between the characters that the test waits for.
            setenv("TERM", "dumb", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LANGUAGE");
            execl(tool.constData(), tool.constData(), static_cast<char *>(nullptr));
            // Reached only when execl() failed. _exit() ends the child without running the exit
            // handlers that it inherited from the test process.
            _exit(127);
        }
        // New for each run, so an answer found in the second run cannot be left over from the
        // first.
        QByteArray seen;
        // The prompt shows that the tool has started. From here on ok carries the first failure
        // past the remaining steps, so that the child is still ended and the terminal closed
        // before anything is reported.
        bool ok = readUntil(terminal, seen, "> ");
        if (ok && run == 0) {
            // Enter sends a carriage return, and the terminal turns each newline of the output
            // into "\r\n". Waiting for the next prompt as well makes sure that the answer is
            // complete before more is typed.
            ok = type(terminal, "100 km mi\r") && readUntil(terminal, seen, "62.1373 miles\r\n> ");
            ok = ok && type(terminal, "1 zorkmid mi\r")
                && readUntil(terminal, seen, "velmora-convert: unknown unit 'zorkmid'");
            // Only units of length: "nautical miles per hour" is not offered.
            ok = ok && type(terminal, "100 km in nautical\t") && readUntil(terminal, seen, "mile ");
            // Sends Enter to the line that Tab has just completed. The editor already has the
            // terminal, so there is no need for the wait in type(). 100 / 1.852 = 53.9957.
            ok = ok && write(terminal, "\r", 1) == 1 && readUntil(terminal, seen, "53.9957 nautical miles\r\n> ");
        }
        if (ok && run == 1) {
            // The line before, from the history of the first run.
            ok = type(terminal, "\x10\r") && readUntil(terminal, seen, "53.9957 nautical miles\r\n> ");
        }
        // Ctrl-D on an empty line ends the input, and with it the prompt.
        ok = ok && type(terminal, "\x04");
        int status = -1;
        QElapsedTimer timer;
        timer.start();
        // Keeps reading while it waits, because a child that writes to a full terminal buffer
        // would block and not exit. If a step above failed, Ctrl-D was not sent, and the loop may
        // run to its limit.
        while (waitpid(child, &status, WNOHANG) == 0 && timer.elapsed() < 20000) {
            char buffer[4096];
            pollfd poll{terminal, POLLIN, 0};
            const ssize_t got = ::poll(&poll, 1, 100) > 0 ? ::read(terminal, buffer, sizeof buffer) : 0;
            if (got > 0)
                seen.append(buffer, got);
        }
        // The child is killed and then waited for, so no process stays behind and status holds how
        // it ended.
        if (timer.elapsed() >= 20000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        // Comes before the checks, since a failing QVERIFY2 returns from the function and would
        // leave the terminal open.
        close(terminal);
        QVERIFY2(ok, seen.constData());
        // A normal exit with status 0 is required as well as the right answers. Percent encoding
        // makes control characters visible in the report; the excluded characters stay readable.
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 qPrintable(QStringLiteral("status %1 after %2")
                                .arg(status)
                                .arg(QString::fromUtf8(seen.toPercentEncoding(" >'")))));
    }
    QFile history(state + QStringLiteral("/velmora/history"));
    QVERIFY(history.open(QIODevice::ReadOnly));
    const QByteArray kept = history.readAll();
    // The history file writes a space as a backslash and its octal code, 040. The doubled
    // backslashes in the literal stand for one in the file.
    QVERIFY2(kept.contains("100\\040km\\040mi"), kept.constData());
}

// Makes a main() without a graphical application, so the test runs without a display. The moc file
// has to be included here because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestConvertTool)
#include "tst_convert_tool.moc"
