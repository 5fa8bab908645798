// SPDX-License-Identifier: LGPL-2.1-or-later
// velmora-convert: converts an amount between units from the command line.
//
//   velmora-convert 100 km mi         the amount in the target unit
//   velmora-convert 100 km            the amount in each common unit of its category
//   velmora-convert --list [CATEGORY] the categories with their units
//   velmora-convert --search TEXT     the units whose names contain the text
//   velmora-convert --update-rates    downloads the euro reference rates
//
// Currencies convert with the rates downloaded last; the retired euro-area
// currencies convert at their fixed rates without any download.
//
// The tool's messages belong to the library's gettext domain, under a context
// of their own, so that one catalogue per language carries everything.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#if __has_include(<Velmora/version.h>)
#include <Velmora/version.h>
// With the library's version header present, --version prints the library's own version string.
#define VELMORA_CONVERT_VERSION_TEXT VELMORA_VERSION_STRING
#else
// Without that header, VELMORA_CONVERT_VERSION has to be defined by the build, or the expansion in
// run() does not compile.
#define VELMORA_CONVERT_VERSION_TEXT VELMORA_CONVERT_VERSION
#endif

#include <libintl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Velmora;

// Both names must stay string literals: the macros below paste the context in front of each
// message at compile time, which works for adjacent literals but not for variables.
#define VELMORA_TOOL_DOMAIN "velmora6"
#define VELMORA_TOOL_CONTEXT "velmora-convert command-line tool"

// Marks a message of the tool; cmake/MakePot.cmake extracts these with the
// context above.
#define TOOL_I18N(text) toolMessage(VELMORA_TOOL_CONTEXT "\004" text, text)
// The key is context, the byte \004 and the singular, the way gettext stores a message with a
// context. The bare singular is passed as well, so that there is a clean text to show when the
// lookup finds nothing. The caller still has to fill in %1 itself.
#define TOOL_I18NP(singular, plural, count)                                                                 \
    toolPluralMessage(VELMORA_TOOL_CONTEXT "\004" singular, singular, plural, count)

namespace
{

// gettext hands back the key itself when a message has no translation.
QString toolMessage(const char *key, const char *text)
{
    // Comparing pointers, not contents, is enough here, because gettext returns the very pointer
    // it was given when it has no translation. Without the test, an untranslated message would be
    // printed with the context and the \004 byte in front.
    const char *result = dgettext(VELMORA_TOOL_DOMAIN, key);
    return QString::fromUtf8(result == key ? text : result);
}

// Picks the form for a count and falls back to the untranslated forms. For a count of 1 without a
// translation dngettext returns the key, which is swapped for the bare singular; for 5 it returns
// the plural, which carries no context and can be used as it is.
QString toolPluralMessage(const char *key, const char *singular, const char *plural, qlonglong count)
{
    // dngettext takes an unsigned count, so a negative one is turned positive first: -3 selects
    // the same form as 3 instead of a huge number's.
    const unsigned long n = static_cast<unsigned long>(count < 0 ? -count : count);
    const char *result = dngettext(VELMORA_TOOL_DOMAIN, key, plural, n);
    return QString::fromUtf8(result == key ? singular : result);
}

// An installed tool finds the catalogues beside itself, wherever the prefix
// was moved; a tool run from the build tree keeps the library's binding.
void bindCatalogues()
{
    // The directory is relative to the executable, and cleanPath folds the ".." parts: an
    // executable in /opt/x/bin with ../share/locale gives /opt/x/share/locale.
    // applicationDirPath() needs the QCoreApplication, so main() creates that first.
    const QString dir = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                        + QStringLiteral(VELMORA_CONVERT_LOCALE_DIR));
    // The binding is replaced just when the directory exists; otherwise lookups would be pointed
    // at a path without catalogues.
    if (QFileInfo(dir).isDir())
        bindtextdomain(VELMORA_TOOL_DOMAIN, QFile::encodeName(dir).constData());
    // Set in both cases, since toolMessage() and toolPluralMessage() decode what gettext returns
    // as UTF-8, whatever encoding the locale uses.
    bind_textdomain_codeset(VELMORA_TOOL_DOMAIN, "UTF-8");
}

// One shared stream for all results, built on first use. It buffers, so text written here reaches
// stdout at a flush; whoever writes to err() flushes this one first to keep the two in order.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Buffers like out(), which is why each writer of a message flushes it before returning.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Applied to what the user typed before it goes into a message, so that the quotation marks follow
// the message's language.
QString quoted(const QString &text)
{
    // Translators: quotes a name the user typed, in the language's quotation marks.
    return TOOL_I18N("'%1'").arg(text);
}

// The numbers are the process's exit status and are printed in the help. Their order counts too:
// convertStandardInput() keeps the largest status seen, so a worse outcome needs a larger number.
enum ExitStatus { Success = 0, ConversionFailed = 1, UsageError = 2 };

// Returns the status so that callers can write "return fail(...)".
int fail(const QString &message)
{
    // Results already written go out before the message, so that on a terminal a failure appears
    // after the answers that preceded it.
    out().flush();
    err() << "velmora-convert: " << message << '\n';
    err().flush();
    return ConversionFailed;
}

// Like fail(), but for a wrong command line: it adds the pointer to --help and returns the other
// status.
int usageError(const QString &message)
{
    out().flush();
    err() << "velmora-convert: " << message << '\n'
          << TOOL_I18N("Try 'velmora-convert --help' for more information.") << '\n';
    err().flush();
    return UsageError;
}

// Rounds for a reader: four significant decimals for small amounts, two places
// for large ones.
Value readable(Value value)
{
    // The sign is dropped for the size test, so -1500 is rounded like 1500. Infinite and NaN
    // amounts, and those below 1, pass through unrounded; rounding 0.00012 to fixed places would
    // lose most of its digits.
    const double magnitude = std::fabs(value.number());
    if (std::isfinite(magnitude) && magnitude >= 1.0)
        return value.round(magnitude >= 1000.0 ? 2 : 4);
    return value;
}

// The one place that chooses between symbol and name. The first argument, 0, is the field width,
// so nothing is padded; format and precision have the meaning they have in QString::number().
QString amountText(const Value &value, bool symbols, char format, int precision)
{
    return symbols ? value.toSymbolString(0, format, precision) : value.toString(0, format, precision);
}

// Without a precision: the readable rounding above.
QString render(const Value &value, bool symbols)
{
    // The tests below look at the rounded number, not the original, so that the form chosen fits
    // what is printed: an amount that rounds to a whole number is written as one.
    const Value rounded = readable(value);
    const double number = rounded.number();
    const double magnitude = std::fabs(number);
    // Very large and very small amounts read best in exponent form.
    if (magnitude != 0.0 && (magnitude < 1e-4 || magnitude >= 1e15))
        return amountText(rounded, symbols, 'g', 6);
    // Whole amounts take the unit's integer form ("1 mile", "5 miles").
    if (number == std::trunc(number) && magnitude < 2147483648.0 && !symbols)
        return rounded.toString();
    // Fifteen significant digits are what a double holds reliably. That hides binary noise, so 0.1
    // + 0.2 reads 0.3 and not 0.30000000000000004, and 'g' drops trailing zeros.
    return amountText(rounded, symbols, 'g', 15);
}

// With a precision: every amount to that many significant digits, without
// trailing zeros, in exponent form only where the plain form would need
// leading or trailing zeros past the digits that count.
QString render(const Value &value, bool symbols, int digits)
{
    // Zero and non-finite numbers have no usable exponent, so they leave before the steps that
    // read one from the text.
    const double number = value.number();
    if (!std::isfinite(number) || number == 0.0)
        return amountText(value, symbols, 'g', digits);
    // Exponent form with digits - 1 decimals has exactly the wanted number of significant digits.
    // Rounding through text also gives the exponent after rounding: 9.996 to 3 digits becomes
    // "1.00e+01", so the exponent is 1, where the unrounded number would have given 0.
    const QString scientific = QString::number(number, 'e', digits - 1);
    const double rounded = scientific.toDouble();
    const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    const Value roundedValue(rounded, value.unit());
    if (exponent < -4 || exponent >= 15)
        return amountText(roundedValue, symbols, 'g', digits);
    // Decimals left once the digits before the point are counted. For 62.1371 to 3 digits the
    // exponent is 1, so 3 - 1 - 1 = 1 decimal and "62.1". For 1234.5 to 3 digits the result is -1,
    // raised to 0, and the rounded number 1230 is written whole.
    const int decimals = std::max(0, digits - 1 - exponent);
    QString plain = QString::number(rounded, 'f', decimals);
    int kept = decimals;
    // The text serves to count the decimals worth keeping: 0.5 to 4 digits is "0.5000", and three
    // zeros are chopped, leaving 1. The test on kept stops the loop at the decimal point, so the
    // zeros of a whole number such as 1230 stay.
    while (kept > 0 && plain.endsWith(QLatin1Char('0'))) {
        plain.chop(1);
        --kept;
    }
    // A number without decimals takes the integer form, as in the other render(). The bound is 2
    // to the power 31, one past the largest 32-bit signed integer.
    if (kept == 0 && !symbols && std::fabs(rounded) < 2147483648.0)
        return roundedValue.toString();
    return amountText(roundedValue, symbols, 'f', kept);
}

// Local time, because the text is shown to the user.
QString dateText(const QDateTime &time)
{
    return time.toLocalTime().toString(Qt::ISODate);
}

// A currency without a rate converts to nothing until rates are downloaded.
bool lacksRate(const Unit &unit)
{
    // The category is tested first, so that a NaN from a unit that is no currency is not reported
    // as a missing rate. A missing rate shows itself as NaN when 1 of the currency is converted to
    // the category's default unit.
    return unit.categoryId() == CurrencyCategory && std::isnan(unit.toDefault(1.0));
}

// The failure for a single conversion. convertValue() counts the currencies instead when it lists
// several units.
int noRate(const Unit &unit)
{
    return fail(TOOL_I18N("no exchange rate for %1 yet: run velmora-convert --update-rates").arg(unit.symbol()));
}

// The cached table's rates, by the day they are for where the document says.
QString ratesText()
{
    // A valid table date is the day the rates apply to and says more than the time of the
    // download, which is the fallback.
    const QDate date = Currency::conversionTableDate();
    if (date.isValid())
        return TOOL_I18N("rates of %1").arg(QLocale().toString(date, QLocale::LongFormat));
    return TOOL_I18N("rates downloaded %1").arg(dateText(Currency::lastConversionTableUpdate()));
}

// Starts the download, waits for it in an event loop of its own, and turns the outcome into a
// message and an exit status. It blocks until the job has finished.
int updateRates(QCoreApplication &app, const Converter &converter)
{
    // Read before the request, so that the test below judges the table as it was when the request
    // was made.
    const QDateTime before = Currency::lastConversionTableUpdate();
    // A period of 0 asks for a download unless the table was saved this second.
    UpdateJob *job = converter.category(CurrencyCategory).syncConversionTable(std::chrono::seconds(0));
    // No job means no download was started, and the reason has to be worked out here. A table
    // saved within this very second is success; the remaining cases are failures. The environment
    // variable is tested for being set, not for its value, in line with the help text.
    if (!job) {
        if (before.isValid() && before.secsTo(QDateTime::currentDateTime()) == 0) {
            out() << TOOL_I18N("Rates are current: %1").arg(ratesText()) << '\n';
            return 0;
        }
        if (qEnvironmentVariableIsSet("LUMOVELMORA_NO_DOWNLOAD"))
            return fail(TOOL_I18N("no download started: downloads are switched off (LUMOVELMORA_NO_DOWNLOAD)"));
        return fail(TOOL_I18N("no download started: the host is offline, or LUMOVELMORA_RATES_URL is not an "
                              "https URL"));
    }
    // These locals are filled in by the lambda, which holds them by reference. That works because
    // this function does not return before exec() does. If the loop ended without the signal, the
    // outcome would still be Pending and would be reported as a failure below.
    UpdateJob::Outcome outcome = UpdateJob::Pending;
    QString error;
    QDate date;
    // Read while the job still exists: it deletes itself after finished().
    QObject::connect(job, &UpdateJob::finished, &app, [&] {
        outcome = job->outcome();
        error = job->errorString();
        date = job->ratesDate();
        app.quit();
    });
    // Runs until the lambda calls quit(). The job must not be touched after this line, so what
    // follows uses the copies.
    app.exec();

    // The date the job reports is preferred; without one, ratesText() describes the table now in
    // use.
    if (outcome == UpdateJob::Updated) {
        if (date.isValid())
            out() << TOOL_I18N("Rates updated: rates of %1").arg(QLocale().toString(date, QLocale::LongFormat))
                  << '\n';
        else
            out() << TOOL_I18N("Rates updated: %1").arg(ratesText()) << '\n';
        return 0;
    }
    // Tells the user whether conversions still work after the failure: a table downloaded earlier
    // is kept and named with its date.
    const QString kept = Currency::lastConversionTableUpdate().isValid()
        ? TOOL_I18N("the %1 stay in use").arg(ratesText())
        : TOOL_I18N("no rates are available yet");
    // Both texts go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a %2 inside the error text would be taken for a marker.
    return fail(TOOL_I18N("the download failed: %1; %2").arg(error, kept));
}

// One less than the usual 80 columns, so that a full line does not touch the edge of such a
// terminal.
constexpr int lineWidth = 79;

// Fills each line with as many words as fit. At width 10, "aaaa bbbb cc" gives "aaaa bbbb" (4 + 1
// + 4 = 9) and "cc", since 9 + 1 + 2 = 12 is too long. A word longer than the width is not split
// but gets a line to itself, and an empty text gives an empty list.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString current;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
            lines.append(current);
            current.clear();
        }
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// Left column: the option's names and value; right column: its description,
// wrapped to the width of a terminal.
void appendTable(QString &text, const QList<QPair<QString, QString>> &rows)
{
    // The left column is as wide as its longest entry, up to 30. At that limit the right column
    // has 79 - 2 - 30 - 2 = 45 characters; the minimum of 20 guards against a narrower one if the
    // widths are changed.
    int left = 0;
    for (const auto &row : rows)
        left = std::max(left, int(row.first.size()));
    left = std::min(left, 30);
    const int right = std::max(20, lineWidth - 2 - left - 2);
    for (const auto &row : rows) {
        QString line = QStringLiteral("  ") + row.first;
        // An entry wider than the column stands on a line of its own, and its description starts
        // on the next line at the usual indent.
        if (row.first.size() > left) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        const QStringList lines = wrapped(row.second, right);
        // The first piece is placed after the name. Clearing line then makes leftJustified()
        // produce nothing but the indent for the pieces that follow.
        for (const QString &piece : std::as_const(lines)) {
            text += line.leftJustified(2 + left + 2) + piece + QLatin1Char('\n');
            line.clear();
        }
        // Without a description the loop above writes nothing, so the name is written here.
        if (lines.isEmpty())
            text += line + QLatin1Char('\n');
    }
}

// Holds the command line's options and the settings read from them. run() parses the arguments and
// passes control to one mode; the conversion paths meet in convertValue(), which prints through
// render(). The functions return an exit status instead of ending the process, so main() stays in
// charge of the last flush.
class Tool
{
public:
    Tool(QCoreApplication &app, const Converter &converter);

    int run(const QStringList &arguments);

    // Every conversion asked for on the command line goes through here.
    int convertArguments(const QStringList &arguments);

private:
    QString helpText() const;
    int parseError(const QCommandLineParser &parser, const QStringList &arguments) const;
    int list(const QStringList &arguments);
    int search(const QString &text);
    int completeUnits(const QString &prefix);
    int completeCategories(const QString &prefix);
    // A null target asks for the common units of the category.
    int convert(const QString &amountText, const QString &unitName, const QString *target);
    int convertValue(const Value &value, const Unit *target, const QString &targetName);
    // The second argument is put in front of error messages; convertStandardInput() uses it to
    // name the line.
    int convertQuery(const QString &text, const QString &where = QString());
    int convertStandardInput();
    QString didYouMean(const QList<UnitMatch> &matches) const;
    bool isKeyword(const QString &word) const;
    QString render(const Value &value) const;

    // Held by reference, so the application and the converter must outlive the Tool.
    QCoreApplication &m_app;
    const Converter &m_converter;
    bool m_symbols = false;
    // 0 means that no precision was asked for and the readable rounding applies. run() accepts 1
    // to 17, so 0 cannot come from the user.
    int m_precision = 0;

    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_list;
    QCommandLineOption m_search;
    QCommandLineOption m_symbolsOption;
    QCommandLineOption m_precisionOption;
    QCommandLineOption m_updateRates;
    QCommandLineOption m_completeUnits;
    QCommandLineOption m_completeCategories;
    // Points at the members above. A copied Tool would still refer to the options of the one it
    // was copied from.
    QList<const QCommandLineOption *> m_options;
};

// The descriptions are translated right here, not when the help is printed, so the catalogues must
// be bound before a Tool is constructed.
Tool::Tool(QCoreApplication &app, const Converter &converter)
    : m_app(app)
    , m_converter(converter)
    , m_help({QStringLiteral("h"), QStringLiteral("help")}, TOOL_I18N("Show this help and exit."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")}, TOOL_I18N("Show the version and exit."))
    , m_list(QStringLiteral("list"),
             TOOL_I18N("List every category with its units, or only the units of CATEGORY, given as the "
                       "next argument."))
    , m_search(QStringLiteral("search"),
               TOOL_I18N("List the units whose names, symbols or synonyms contain TEXT, ignoring case, with "
                         "their categories."),
               // Translators: the value of --search in the help.
               TOOL_I18N("TEXT"))
    , m_symbolsOption(QStringLiteral("symbols"), TOOL_I18N("Write amounts with unit symbols (\"62.1373 mi\")."))
    , m_precisionOption(QStringLiteral("precision"),
                        TOOL_I18N("Write every amount to N significant digits (1 to 17)."),
                        // Translators: the value of --precision in the help.
                        TOOL_I18N("N"))
    , m_updateRates(QStringLiteral("update-rates"),
                    TOOL_I18N("Download the euro reference rates of the European Central Bank for the currency "
                              "conversions."))
    , m_completeUnits(QStringLiteral("complete-units"), QString(), QStringLiteral("PREFIX"))
    , m_completeCategories(QStringLiteral("complete-categories"), QString(), QStringLiteral("PREFIX"))
{
    // For the shell's completion only.
    m_completeUnits.setFlags(QCommandLineOption::HiddenFromHelp);
    m_completeCategories.setFlags(QCommandLineOption::HiddenFromHelp);
    // The one list behind the parser, the help and parseError(): an option left out of it is
    // unknown to all three. Its order is the order of the rows in the help.
    m_options = {&m_help,          &m_version,     &m_list,          &m_search,            &m_symbolsOption,
                 &m_precisionOption, &m_updateRates, &m_completeUnits, &m_completeCategories};
}

// The text is put together from translated paragraphs and from the options themselves, so a new
// option in m_options appears here without further work.
QString Tool::helpText() const
{
    // Translators: the option names stay; the placeholders in capitals may be
    // translated, as long as the help's other texts use the same words.
    QString text = TOOL_I18N("Usage: velmora-convert [OPTION]... AMOUNT UNIT [TARGET-UNIT]\n"
                             "       velmora-convert [OPTION]... QUERY\n"
                             "       velmora-convert [OPTION]... -\n"
                             "       velmora-convert --list [CATEGORY]\n"
                             "       velmora-convert --search TEXT\n"
                             "       velmora-convert --update-rates\n");
    text += QLatin1Char('\n');
    text += wrapped(TOOL_I18N("Converts AMOUNT from UNIT to TARGET-UNIT, or without TARGET-UNIT to each common "
                              "unit of UNIT's category. Units are named by symbol, name or synonym, as the "
                              "library knows them in the current language; AMOUNT is a number in C or the "
                              "current locale's form."),
                    lineWidth)
                .join(QLatin1Char('\n'));
    text += QStringLiteral("\n\n");
    text += wrapped(TOOL_I18N("A QUERY is what a person would type, in one or more arguments: \"100km/h\", "
                              "\"5 ft 3 in to cm\", \"1,5 km in mi\", \"37 °C to °F\"; misspelt or "
                              "differently written units are taken when one unit is clearly meant, and an "
                              "unknown unit is answered with suggestions. With -, one query is read from each "
                              "line of the standard input."),
                    lineWidth)
                .join(QLatin1Char('\n'));
    text += QStringLiteral("\n\n") + TOOL_I18N("Options:") + QLatin1Char('\n');
    QList<QPair<QString, QString>> rows;
    for (const QCommandLineOption *option : m_options) {
        if (option->flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QStringList names;
        // Gives "-h, --help": a name of one letter gets one dash, a longer one two.
        for (const QString &name : option->names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString left = names.join(QStringLiteral(", "));
        if (!option->valueName().isEmpty())
            left += QLatin1Char(' ') + option->valueName();
        // The category is an argument of its own, since an option's value cannot be optional.
        if (option == &m_list)
            // Translators: the optional argument of --list in the help.
            left += QLatin1Char(' ') + TOOL_I18N("[CATEGORY]");
        rows.append({left, option->description()});
    }
    appendTable(text, rows);

    text += QLatin1Char('\n') + TOOL_I18N("Environment:") + QLatin1Char('\n');
    appendTable(text, {
        {QStringLiteral("LUMOVELMORA_NO_DOWNLOAD"),
         TOOL_I18N("When set, even to nothing, no rates are downloaded.")},
        {QStringLiteral("LUMOVELMORA_RATES_URL"),
         TOOL_I18N("The https URL to download the rates from instead of the European Central Bank's.")},
        {QStringLiteral("LUMOVELMORA_RATES_TIMEOUT"),
         TOOL_I18N("Seconds to wait for the rates to download (default %1).").arg(QLocale().toString(30))},
        {QStringLiteral("LANGUAGE, LANG"),
         TOOL_I18N("The language of the messages, unit names and amounts.")},
    });

    text += QLatin1Char('\n') + TOOL_I18N("Exit status:") + QLatin1Char('\n');
    appendTable(text, {
        {QLocale().toString(int(Success)), TOOL_I18N("success")},
        {QLocale().toString(int(ConversionFailed)),
         TOOL_I18N("a conversion failed: an unknown unit, a number that does not parse, units of different "
                   "categories, a currency without a rate, a failed download or a search without a match")},
        {QLocale().toString(int(UsageError)),
         TOOL_I18N("a usage error: an unknown option or category, a missing or stray argument")},
    });
    text += QLatin1Char('\n') + TOOL_I18N("Rates are kept in %1.")
                                    .arg(QStringLiteral("~/.local/share/libvelmora/currency.xml"))
            + QLatin1Char('\n');
    return text;
}

// The leading :: is needed, since inside the class the plain name would find this member and hide
// the two functions above.
QString Tool::render(const Value &value) const
{
    return m_precision > 0 ? ::render(value, m_symbols, m_precision) : ::render(value, m_symbols);
}

// Negative amounts ("-40 C F") look like options to the parser: they are
// masked on the way in and unmasked on the way out.
constexpr char16_t maskCharacter = 0xE000;

// Starts at 1 because the first entry is the program's name, and stops at "--", after which the
// parser takes everything as positional anyway. "-40" and "-.5" are masked; "-h" and a lone "-"
// are not.
QStringList maskNegativeNumbers(QStringList arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() >= 2 && argument.at(0) == QLatin1Char('-')
            && (argument.at(1).isDigit() || argument.at(1) == QLatin1Char('.')))
            arguments[i].prepend(QChar(maskCharacter));
    }
    return arguments;
}

// Applied to positional arguments and to option values alike, because masking does not know which
// of the two an argument will become. Text without the mask is returned unchanged.
QString unmasked(QString argument)
{
    if (argument.startsWith(QChar(maskCharacter)))
        argument.remove(0, 1);
    return argument;
}

// Each option is named as it was typed, without a value given with "=".
int Tool::parseError(const QCommandLineParser &parser, const QStringList &arguments) const
{
    // Goes through the arguments as typed, not the masked ones, and reports the first that
    // explains the failure. An argument such as "-40" is neither an unknown name nor an option of
    // the tool, so it is passed over.
    const QStringList unknown = parser.unknownOptionNames();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            continue;
        // For "--symbols=yes", typed is "--symbols" and name is "symbols". As typed then differs
        // from the argument, a value was attached, which the tests below rely on.
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
        if (unknown.contains(name))
            return usageError(TOOL_I18N("unknown option %1").arg(quoted(typed)));
        const auto option = std::find_if(m_options.cbegin(), m_options.cend(), [&name](const QCommandLineOption *o) {
            return o->names().contains(name);
        });
        if (option == m_options.cend())
            continue;
        const bool takesValue = !(*option)->valueName().isEmpty();
        if (!takesValue && typed != argument)
            return usageError(TOOL_I18N("%1 takes no value").arg(quoted(typed)));
        // An option that needs a value takes the next argument, so a value can be missing just
        // when the option comes last.
        if (takesValue && typed == argument && i == arguments.size() - 1)
            return usageError(TOOL_I18N("missing value after %1").arg(quoted(typed)));
    }
    // Nothing above matched, so the parser's own wording is used.
    return usageError(parser.errorText());
}

// The order of the steps decides what is reported: parse errors first, then help and version,
// which win over any other valid option, then conflicting modes, then the precision, and last the
// stray arguments.
int Tool::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Lets "-list" mean "--list". By default Qt would read it as the short options l, i, s and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption *option : std::as_const(m_options))
        parser.addOption(*option);
    // parse() hands errors back, whereas process() would print its own message and exit, bypassing
    // parseError() and the exit statuses used here.
    if (!parser.parse(maskNegativeNumbers(arguments)))
        return parseError(parser, arguments);

    if (parser.isSet(m_help)) {
        out() << helpText();
        return Success;
    }
    if (parser.isSet(m_version)) {
        out() << "velmora-convert " << VELMORA_CONVERT_VERSION_TEXT << '\n';
        return Success;
    }

    QStringList positional;
    for (const QString &argument : parser.positionalArguments())
        positional.append(unmasked(argument));

    const QList<const QCommandLineOption *> modes = {&m_list, &m_search, &m_updateRates, &m_completeUnits,
                                                     &m_completeCategories};
    // Stays null when no mode was given, which means a conversion. A second mode is refused, so
    // the dispatch below need not rank them.
    const QCommandLineOption *mode = nullptr;
    for (const QCommandLineOption *candidate : modes) {
        if (!parser.isSet(*candidate))
            continue;
        if (mode)
            return usageError(TOOL_I18N("%1 and %2 cannot be used together")
                                  .arg(quoted(QStringLiteral("--") + mode->names().constLast()),
                                       quoted(QStringLiteral("--") + candidate->names().constLast())));
        mode = candidate;
    }

    // Both settings have to be in place before the dispatch, since render() reads them when
    // results are printed.
    m_symbols = parser.isSet(m_symbolsOption);
    if (parser.isSet(m_precisionOption)) {
        const QString text = unmasked(parser.value(m_precisionOption));
        bool ok = false;
        const int digits = text.toInt(&ok);
        // At least 1, because render() asks for digits - 1 decimals; at most 17, because that many
        // digits are enough to tell any two doubles apart.
        if (!ok || digits < 1 || digits > 17)
            return usageError(TOOL_I18N("%1 is not a precision: give a whole number from 1 to 17").arg(quoted(text)));
        m_precision = digits;
    }

    // Handled ahead of the check for stray arguments, because --list is the one mode that accepts
    // a positional argument, its category.
    if (mode == &m_list)
        return list(positional);
    if (mode && !positional.isEmpty())
        return usageError(TOOL_I18N("unexpected argument %1").arg(quoted(positional.first())));
    if (mode == &m_search)
        return search(unmasked(parser.value(m_search)));
    if (mode == &m_updateRates)
        return updateRates(m_app, m_converter);
    if (mode == &m_completeUnits)
        return completeUnits(unmasked(parser.value(m_completeUnits)));
    if (mode == &m_completeCategories)
        return completeCategories(unmasked(parser.value(m_completeCategories)));
    return convertArguments(positional);
}

int Tool::list(const QStringList &arguments)
{
    if (arguments.size() > 1)
        return usageError(TOOL_I18N("unexpected argument %1").arg(quoted(arguments.at(1))));
    QList<UnitCategory> categories = m_converter.categories();
    if (!arguments.isEmpty()) {
        const QString &name = arguments.first();
        // The whole name has to match, apart from case; a part of a name is not enough, unlike in
        // search().
        const auto found = std::find_if(categories.cbegin(), categories.cend(), [&name](const UnitCategory &c) {
            return c.name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == categories.cend())
            return usageError(
                TOOL_I18N("unknown category %1: velmora-convert --list shows them all").arg(quoted(name)));
        categories = {*found};
    }
    for (const UnitCategory &category : std::as_const(categories)) {
        out() << category.name() << '\n';
        for (const Unit &unit : category.units())
            out() << "    " << unit.symbol() << "\t" << unit.description() << '\n';
    }
    return Success;
}

int Tool::search(const QString &text)
{
    // Counts the lines printed, so that a search without a match can fail.
    int found = 0;
    for (const UnitCategory &category : m_converter.categories()) {
        // Synonyms are known only as names the category answers to.
        QSet<int> matching;
        // A match on any name, synonyms included, is reduced to the unit's id. The second loop
        // then prints each unit of the category once, however many of its names matched.
        for (const QString &name : category.allUnits()) {
            if (name.contains(text, Qt::CaseInsensitive))
                matching.insert(category.unit(name).id());
        }
        for (const Unit &unit : category.units()) {
            if (!matching.contains(unit.id()) && !unit.description().contains(text, Qt::CaseInsensitive)
                && !unit.symbol().contains(text, Qt::CaseInsensitive))
                continue;
            out() << unit.symbol() << '\t' << unit.description() << '\t' << category.name() << '\n';
            ++found;
        }
    }
    if (found == 0)
        return fail(TOOL_I18N("no unit matches %1").arg(quoted(text)));
    return Success;
}

// Prints the names that begin with the prefix, respecting case, one per line for the shell. No
// match is not an error here, as a completion may come up empty.
int Tool::completeUnits(const QString &prefix)
{
    QStringList names;
    for (const UnitCategory &category : m_converter.categories()) {
        for (const QString &name : category.allUnits()) {
            if (name.startsWith(prefix))
                names.append(name);
        }
    }
    // Names are gathered across categories, and the same name can turn up more than once, so the
    // list is sorted and reduced before printing.
    names.sort();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names))
        out() << name << '\n';
    return Success;
}

// Ignores case, as list() does when it looks the category up, so a completed name is accepted
// there.
int Tool::completeCategories(const QString &prefix)
{
    for (const UnitCategory &category : m_converter.categories()) {
        if (category.name().startsWith(prefix, Qt::CaseInsensitive))
            out() << category.name() << '\n';
    }
    return Success;
}

// Decides between two readings of the words: exact AMOUNT UNIT [TARGET-UNIT], which goes to
// convert(), and free text, which goes to convertQuery(). The exact form is tried first; the tests
// after it pick the reading that gives the most useful error.
int Tool::convertArguments(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(TOOL_I18N("missing AMOUNT and UNIT"));
    if (arguments.size() == 1 && arguments.first() == QLatin1String("-"))
        return convertStandardInput();
    // The C form is tried before the locale's, in the same order as in convert(). So "1.5" is a
    // number everywhere, and "1,5" is one where the locale has a decimal comma.
    bool isNumber = false;
    arguments.first().toDouble(&isNumber);
    if (!isNumber)
        QLocale().toDouble(arguments.first(), &isNumber);
    if (arguments.size() == 1 && isNumber)
        return usageError(TOOL_I18N("missing UNIT after %1").arg(quoted(arguments.first())));
    bool hasKeyword = false;
    for (const QString &argument : arguments)
        hasKeyword = hasKeyword || isKeyword(argument);

    // AMOUNT UNIT [TARGET-UNIT] as separate words, the form scripts use, when
    // the names are exact.
    const Unit unit = isNumber && arguments.size() <= 3 ? m_converter.unit(arguments.at(1)) : Unit();
    // A target that is an exact name of any unit keeps this form, so that
    // units of two categories are reported as such, not read as one name.
    const bool separateWords = unit.isValid() && !hasKeyword
        && (arguments.size() == 2 || m_converter.unit(arguments.at(2)).isValid());
    if (separateWords)
        return convert(arguments.at(0), arguments.at(1), arguments.size() == 3 ? &arguments.at(2) : nullptr);

    // Otherwise what a person would type: the words as one query, or, without
    // a keyword, the last word as the target ("100km mi", "5 ft 3 in cm").
    const QString query = arguments.join(QLatin1Char(' '));
    // Parsed here just to see whether the text reads; convertQuery() parses it again for the
    // result.
    if (m_converter.parse(query, QLocale()).isValid())
        return convertQuery(query);
    if (arguments.size() >= 2 && !isKeyword(arguments.last())) {
        // "100km mi" becomes "100km = mi". The sign is used because isKeyword() lists it apart
        // from the translated words, so it does not depend on the language.
        const QString withTarget = arguments.mid(0, arguments.size() - 1).join(QLatin1Char(' '))
            + QStringLiteral(" = ") + arguments.last();
        if (m_converter.parse(withTarget, QLocale()).isValid())
            return convertQuery(withTarget);
    }
    // Neither reads: say what is wrong with the query, or with the words as
    // the form scripts use.
    if (hasKeyword || arguments.size() == 1)
        return convertQuery(query);
    // At most three words starting with a number: convert() looks at each name separately and can
    // say which one is unknown.
    if (isNumber && arguments.size() <= 3)
        return convert(arguments.at(0), arguments.at(1), arguments.size() == 3 ? &arguments.at(2) : nullptr);
    // More than three words are left at this point, so at(2) and at(3) exist. In "100 km mi now"
    // the first three make a complete conversion, and "now" is reported as the stray one.
    if (isNumber && m_converter.unit(arguments.at(1)).isValid()
        && m_converter.unit(arguments.at(1)).category().unit(arguments.at(2)).isValid())
        return usageError(TOOL_I18N("unexpected argument %1").arg(quoted(arguments.at(3))));
    if (!isNumber && arguments.size() <= 3)
        return fail(TOOL_I18N("%1 is not a number").arg(quoted(arguments.first())));
    return convertQuery(query);
}

// The keywords of the query form, in the language in force and in English:
// the library's own message, looked up here so that telling a keyword needs
// no parse (the first parse builds the search structures).
bool Tool::isKeyword(const QString &word) const
{
    // Built on the first call and kept, so the words are those of the language in force at that
    // moment. The English words and "=" are there in any language.
    static const QStringList keywords = [] {
        // Must match the library's message exactly, context and \004 included; any difference
        // makes the lookup fail, and the English words alone would be recognised.
        const char key[] = "keywords between a quantity and its target unit, separated by ;\004in;to;as";
        const char *translated = dgettext(VELMORA_TOOL_DOMAIN, key);
        QStringList words = QStringLiteral("in;to;as;=").split(QLatin1Char(';'));
        if (translated != key)
            words += QString::fromUtf8(translated).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Spaces a translator left around the semicolons would otherwise keep a word from
        // matching.
        for (QString &w : words)
            w = w.trimmed();
        return words;
    }();
    return keywords.contains(word, Qt::CaseInsensitive);
}

// Returns a text to append to a message, or an empty one when there is nothing to suggest, so
// callers can add it without a test. At most three different suggestions are named.
QString Tool::didYouMean(const QList<UnitMatch> &matches) const
{
    QStringList names;
    for (const UnitMatch &match : matches) {
        if (names.size() == 3)
            break;
        // Translators: a suggested unit name and its category, as in "'N' (Force)".
        const QString name = TOOL_I18N("%1 (%2)").arg(quoted(match.name()), match.category().name());
        // Compared with the category included, so one name in two categories gives two
        // suggestions, while an exact repeat is dropped.
        if (!names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return QString();
    // Translators: follows a message about an unknown unit; %1 lists suggestions.
    return TOOL_I18N("; did you mean %1?").arg(names.join(TOOL_I18N(", or ")));
}

int Tool::convertQuery(const QString &text, const QString &where)
{
    const ParseResult result = m_converter.parse(text, QLocale());
    // Messages quote the part the parser stumbled over, or the whole query if it names none.
    const QString failed = quoted(result.failedText().isEmpty() ? text.trimmed() : result.failedText());
    // An empty message is the sign of success after the switch. A new error case must set one, or
    // its result would go on to be converted.
    QString message;
    switch (result.error()) {
    case ParseResult::NoError:
        break;
    case ParseResult::EmptyText:
        message = TOOL_I18N("nothing to convert");
        break;
    // The count chooses the plural form, and the same count, written in the locale's digits, then
    // replaces %1.
    case ParseResult::TextTooLong:
        message = TOOL_I18NP("the text is longer than %1 character", "the text is longer than %1 characters",
                             ParseResult::maximumTextLength())
                      .arg(QLocale().toString(ParseResult::maximumTextLength()));
        break;
    case ParseResult::InvalidCharacters:
        message = TOOL_I18N("the text holds control characters or broken characters");
        break;
    case ParseResult::NoNumber:
        message = TOOL_I18N("no number in %1").arg(failed);
        break;
    case ParseResult::InvalidNumber:
        message = TOOL_I18N("%1 is not a number").arg(failed);
        break;
    case ParseResult::AmbiguousNumber:
        message = TOOL_I18N("%1 is not a number in this locale's form; write it with its separators").arg(failed);
        break;
    case ParseResult::NoUnit:
        message = TOOL_I18N("no unit after the number in %1").arg(failed);
        break;
    case ParseResult::UnknownUnit:
    case ParseResult::UnknownTarget:
        message = TOOL_I18N("unknown unit %1").arg(failed) + didYouMean(result.suggestions());
        break;
    case ParseResult::AmbiguousUnit:
    case ParseResult::AmbiguousTarget:
        message = TOOL_I18N("%1 names more than one unit").arg(failed) + didYouMean(result.suggestions());
        break;
    case ParseResult::MixedCategories:
        message = TOOL_I18N("%1 mixes units of different categories").arg(failed);
        break;
    case ParseResult::UnitsNotAddable:
        message = TOOL_I18N("%1 cannot be added up").arg(failed);
        break;
    case ParseResult::MissingTarget:
        message = TOOL_I18N("no unit after %1").arg(failed);
        break;
    case ParseResult::TooManyAmounts:
        message = TOOL_I18NP("more than %1 amount to add up", "more than %1 amounts to add up",
                             ParseResult::maximumAmounts())
                      .arg(QLocale().toString(ParseResult::maximumAmounts()));
        break;
    }
    if (!message.isEmpty())
        return fail(where.isEmpty() ? message : where + message);
    if (!result.hasTarget())
        return convertValue(result.value(), nullptr, QString());
    // Kept in a local variable because convertValue() takes the target by pointer.
    const Unit target = result.targetUnit();
    return convertValue(result.value(), &target, target.symbol());
}

// One query per line; every line is answered, and the status is that of the
// worst answer.
int Tool::convertStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(TOOL_I18N("cannot read the standard input"));
    // The limit is in characters but lines are read in bytes. A character takes at most 4 bytes in
    // UTF-8, so the limit times 4 covers any permitted query, and 2 more leave room for the line
    // ending.
    const qint64 longest = ParseResult::maximumTextLength();
    int status = Success;
    qint64 number = 0;
    while (true) {
        // The newline is kept in the result, so a blank line is not empty and does not end the
        // loop; an empty result at the end of the input does.
        QByteArray line = input.readLine(longest * 4 + 2);
        if (line.isEmpty() && input.atEnd())
            break;
        // Counted before blank lines are skipped, so the number in a message is the line's true
        // position in the input.
        ++number;
        // A line longer than any query is answered once, and the rest of it skipped.
        bool cut = !line.endsWith('\n') && !input.atEnd();
        while (cut) {
            // Reads the remainder in pieces and drops it, up to the newline or the end of the
            // input. Otherwise the rest of the long line would be answered as queries of their
            // own, and later line numbers would be off.
            const QByteArray rest = input.readLine(64 * 1024);
            cut = !rest.isEmpty() && !rest.endsWith('\n');
        }
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty())
            continue;
        // Translators: the line of the standard input a message is about.
        const QString where = TOOL_I18N("line %1: ").arg(QLocale().toString(number));
        const int answer = line.size() > longest * 4 ? fail(where + TOOL_I18NP("the text is longer than %1 character",
                                                                               "the text is longer than %1 characters",
                                                                               longest)
                                                                        .arg(QLocale().toString(longest)))
                                                     : convertQuery(text, where);
        // One failed line makes the whole run fail, and later successes do not undo that.
        status = std::max(status, answer);
    }
    return status;
}

int Tool::convert(const QString &amountText, const QString &unitName, const QString *target)
{
    bool isNumber = false;
    double amount = amountText.toDouble(&isNumber);
    if (!isNumber)
        amount = QLocale().toDouble(amountText, &isNumber);
    // "nan" parses as a number, so it has to be refused separately; otherwise its result would be
    // mistaken for a missing rate or value further on.
    if (!isNumber || std::isnan(amount))
        return fail(TOOL_I18N("%1 is not a number").arg(quoted(amountText)));

    const Value value(amount, unitName);
    if (!value.isValid())
        return fail(TOOL_I18N("unknown unit %1").arg(quoted(unitName)) + didYouMean(m_converter.matchUnits(unitName)));
    if (!target)
        return convertValue(value, nullptr, QString());
    // The target is looked up in the source unit's category first, so a name that exists in
    // several categories gets the meaning that fits.
    const UnitCategory category = value.unit().category();
    const Unit targetUnit = category.unit(*target);
    if (!targetUnit.isValid()) {
        // Separates two mistakes: a name no category knows, answered with suggestions from the
        // source's category, and a known unit of another category, answered by naming both
        // categories.
        const UnitCategory other = m_converter.categoryForUnit(*target);
        if (other.isNull())
            return fail(TOOL_I18N("unknown unit %1").arg(quoted(*target))
                        + didYouMean(m_converter.matchUnits(*target, category.id())));
        return fail(TOOL_I18N("cannot convert %1 (%2) to %3 (%4)")
                        .arg(value.unit().description(), category.name(), *target, other.name()));
    }
    return convertValue(value, &targetUnit, *target);
}

// The end of each conversion path. With a target it prints one amount or fails; without one it
// prints a line for each common unit that has a value.
int Tool::convertValue(const Value &value, const Unit *target, const QString &targetName)
{
    const UnitCategory category = value.unit().category();
    if (target) {
        const Value converted = value.convertTo(*target);
        if (!converted.isValid()) {
            // The source is checked before the target, so if both currencies lack a rate, the
            // source is the one named. If neither does, the failure has another cause and the
            // general message follows.
            if (lacksRate(value.unit()))
                return noRate(value.unit());
            if (lacksRate(converted.unit()))
                return noRate(converted.unit());
            return fail(TOOL_I18N("%1 has no value in %2").arg(value.toString(), targetName));
        }
        out() << render(converted) << '\n';
        return Success;
    }

    // Missing rates are counted and reported once after the list, instead of a message for each
    // currency. If the source itself has no rate, each unit that fails to convert is counted.
    int withoutRate = 0;
    for (const Unit &unit : category.mostCommonUnits()) {
        const Value converted = value.convertTo(unit);
        if (converted.isValid())
            out() << render(converted) << '\n';
        else if (lacksRate(unit) || lacksRate(value.unit()))
            ++withoutRate;
    }
    if (withoutRate > 0) {
        // Pushes the converted amounts out first, so that the note about the missing ones comes
        // after them.
        out().flush();
        err() << "velmora-convert: "
              << TOOL_I18NP("%1 currency has no exchange rate yet: run velmora-convert --update-rates",
                            "%1 currencies have no exchange rate yet: run velmora-convert --update-rates",
                            withoutRate)
                     .arg(QLocale().toString(withoutRate))
              << '\n';
        err().flush();
    }
    return Success;
}

} // namespace

// The order of construction matters: the application first, as bindCatalogues() asks it for its
// directory, then the converter, then the tool that refers to both. Destruction runs the other way
// round, so the tool's references stay valid.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Before the first converter, which renders the unit names.
    bindCatalogues();
    const Converter converter;
    Tool tool(app, converter);
    // app.arguments() begins with the program's name, which is why the loops over the raw
    // arguments start at 1.
    const int status = tool.run(app.arguments());
    out().flush();
    return status;
}
