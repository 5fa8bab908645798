// SPDX-License-Identifier: LGPL-2.1-or-later
#include "options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>

#include <download_p.h>
#include <ratetable_p.h>

#include "messages.h"

#include <algorithm>

namespace VelmoraConvert
{

namespace
{

// Columns a wrapped line of the help may fill. The usage block and the headings are written as
// they stand.
constexpr int lineWidth = 79;

// Fills each line with as many words as fit. Only spaces separate words, and runs of them collapse
// to one. A word longer than the width gets a line of its own, uncut, and a text without words
// gives an empty list, which appendTable() has to handle.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString current;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word: at width 10, a line of 4 and a word of 5 make
        // exactly 10 and stay together, while a word of 6 makes 11 and starts a new line. The
        // check for an empty line keeps an overlong word from leaving a blank line before it.
        if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
            lines.append(current);
            current.clear();
        }
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // pending here.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// The text ends with a blank line, so what follows a paragraph needs no newline of its own in
// front.
QString paragraph(const QString &text)
{
    return wrapped(text, lineWidth).join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

// Left column: the option's names and value; right column: its description,
// wrapped to the width of a terminal.
void appendTable(QString &text, const QList<QPair<QString, QString>> &rows)
{
    int left = 0;
    for (const auto &row : rows)
        left = std::max(left, int(row.first.size()));
    // The cap keeps one long name from squeezing all descriptions; names beyond it are handled in
    // the loop below.
    left = std::min(left, 30);
    // Two columns of margin and two of gap surround the names: with left at 30, the descriptions
    // get 79 - 2 - 30 - 2 = 45 columns.
    const int right = std::max(20, lineWidth - 2 - left - 2);
    for (const auto &row : rows) {
        QString line = QStringLiteral("  ") + row.first;
        // A name wider than its column takes a line of its own. Clearing the line makes the
        // description start on the next one, at the same column as the others.
        if (row.first.size() > left) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        const QStringList lines = wrapped(row.second, right);
        for (const QString &piece : std::as_const(lines)) {
            // Padding puts each piece at the same column. The name is in the first piece's line
            // only; once cleared, the line pads to plain indentation for the rest.
            text += line.leftJustified(2 + left + 2) + piece + QLatin1Char('\n');
            line.clear();
        }
        // Without a description the loop above runs zero times, so the name has to be written
        // here.
        if (lines.isEmpty())
            text += line + QLatin1Char('\n');
    }
}

// The descriptions are looked up for the help only: a conversion needs the
// names alone.
struct OptionSet {
    explicit OptionSet(bool described);

    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption list;
    QCommandLineOption search;
    QCommandLineOption symbols;
    QCommandLineOption precision;
    QCommandLineOption terse;
    QCommandLineOption json;
    QCommandLineOption updateRates;
    QCommandLineOption completeUnits;
    QCommandLineOption completeFor;
    QCommandLineOption completeCategories;
    // Points at the members of this same object, so a copied OptionSet would still point into the
    // one it was copied from. The order is that of the rows in the help.
    QList<const QCommandLineOption *> all;
};

// The value names are filled in even without descriptions, because a non-empty value name is what
// makes the parser expect a value, and parseError() asks the same question. Where an option has
// two names the long one comes last, as together() relies on.
OptionSet::OptionSet(bool described)
    : help({QStringLiteral("h"), QStringLiteral("help")},
           (described ? TOOL_I18N("Show this help and exit.") : QString()))
    , version({QStringLiteral("v"), QStringLiteral("version")},
              (described ? TOOL_I18N("Show the version and exit.") : QString()))
    , list(QStringLiteral("list"),
           (described ? TOOL_I18N("List every category with its units, or only the units of CATEGORY, given as the "
                                  "next argument.")
                      : QString()))
    , search(QStringLiteral("search"),
             (described ? TOOL_I18N("List the units whose names, symbols or synonyms contain TEXT, ignoring case, with "
                                    "their categories.")
                        : QString()),
             // Translators: the value of --search in the help.
             described ? TOOL_I18N("TEXT") : QStringLiteral("TEXT"))
    , symbols(QStringLiteral("symbols"),
              (described ? TOOL_I18N("Write amounts with unit symbols (\"62.1373 mi\").") : QString()))
    , precision(QStringLiteral("precision"),
                (described ? TOOL_I18N("Write every amount to N significant digits (1 to 17).") : QString()),
                // Translators: the value of --precision in the help.
                described ? TOOL_I18N("N") : QStringLiteral("N"))
    , terse({QStringLiteral("t"), QStringLiteral("terse")},
            (described ? TOOL_I18N("Write the number alone, one line per answer, for scripts.") : QString()))
    , json(QStringLiteral("json"),
           (described
                ? TOOL_I18N("Write each answer as a JSON object on a line of its own: the input, the amount read with "
                            "its unit and category, the target, the result and its text; or the error with its kind, "
                            "the text that failed and the suggestions.")
                : QString()))
    , updateRates(QStringLiteral("update-rates"),
                  (described
                       ? TOOL_I18N("Download the euro reference rates of the European Central Bank for the currency "
                                   "conversions.")
                       : QString()))
    , completeUnits(QStringLiteral("complete-units"), QString(), QStringLiteral("PREFIX"))
    , completeFor(QStringLiteral("complete-for"), QString(), QStringLiteral("QUANTITY"))
    , completeCategories(QStringLiteral("complete-categories"), QString(), QStringLiteral("PREFIX"))
{
    // For the shell's completion only.
    completeUnits.setFlags(QCommandLineOption::HiddenFromHelp);
    completeFor.setFlags(QCommandLineOption::HiddenFromHelp);
    completeCategories.setFlags(QCommandLineOption::HiddenFromHelp);
    all = {&help,  &version, &list,        &search,        &symbols,     &precision,
           &terse, &json,    &updateRates, &completeUnits, &completeFor, &completeCategories};
}

// Negative amounts ("-40 C F") look like options to the parser: they are
// masked on the way in and unmasked on the way out.
constexpr char16_t maskCharacter = 0xE000;

// Works on a copy, so the caller keeps the arguments as typed for parseError(). "-40" and "-.5"
// get the mask character in front and no longer start with a dash, so the parser takes them as
// positional arguments or as an option's value. Index 0 is the program's name.
QStringList maskNegativeNumbers(QStringList arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The parser takes everything after "--" as positional, so nothing there needs a mask.
        if (argument == QLatin1String("--"))
            break;
        // The length is tested first because at(1) needs a second character; a lone "-", which
        // asks for the standard input, stays as it is.
        if (argument.size() >= 2 && argument.at(0) == QLatin1Char('-')
            && (argument.at(1).isDigit() || argument.at(1) == QLatin1Char('.')))
            arguments[i].prepend(QChar(maskCharacter));
    }
    return arguments;
}

// Removes one leading mask and returns other text unchanged, so it can be applied to each
// positional argument and option value without knowing whether it was masked.
QString unmasked(QString argument)
{
    if (argument.startsWith(QChar(maskCharacter)))
        argument.remove(0, 1);
    return argument;
}

// Each option is named as it was typed, without a value given with "=".
int parseError(const OptionSet &options, const QCommandLineParser &parser, const QStringList &arguments)
{
    // The parser reports only names, without dashes or position. The loop finds the first argument
    // at fault and quotes it as the user wrote it.
    const QStringList unknown = parser.unknownOptionNames();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            continue;
        // "--precision=3" gives "--precision" here and "precision" as the name below. One dash or
        // two are both stripped, since readOptions() lets the parser accept long names after a
        // single dash.
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
        if (unknown.contains(name))
            return usageError(TOOL_I18N("unknown option %1").arg(quoted(typed)));
        const auto option = std::find_if(options.all.cbegin(), options.all.cend(),
                                         [&name](const QCommandLineOption *o) { return o->names().contains(name); });
        // Not an option at all, such as "-40", which the parser saw masked and so did not report
        // as unknown.
        if (option == options.all.cend())
            continue;
        const bool takesValue = !(*option)->valueName().isEmpty();
        // The typed part differs from the argument only when "=" was present, as in "--json=1".
        if (!takesValue && typed != argument)
            return usageError(TOOL_I18N("%1 takes no value").arg(quoted(typed)));
        // A value can be missing only at the very end; anywhere else the parser takes the next
        // argument as the value.
        if (takesValue && typed == argument && i == arguments.size() - 1)
            return usageError(TOOL_I18N("missing value after %1").arg(quoted(typed)));
    }
    // Whatever the loop could not pin to an argument is reported in the parser's own words.
    return usageError(parser.errorText());
}

// The last name is the long one, so -t and --json are reported as '--terse' and '--json'.
QString together(const QCommandLineOption &first, const QCommandLineOption &second)
{
    return TOOL_I18N("%1 and %2 cannot be used together")
        .arg(quoted(QStringLiteral("--") + first.names().constLast()),
             quoted(QStringLiteral("--") + second.names().constLast()));
}

} // namespace

// Returns the status as well as writing the message, so that callers can report and leave in one
// statement.
int usageError(const QString &message)
{
    Output::message(message + QLatin1Char('\n') + TOOL_I18N("Try 'velmora-convert --help' for more information."));
    return UsageError;
}

// Reads the command line in a fixed order: parse, help and version, modes, format, precision,
// stray arguments, values. The first error sets a status and returns at once; main() exits with
// any status of 0 or more, so the remaining fields matter only when no status was set.
Options readOptions(const QStringList &arguments)
{
    Options result;
    const OptionSet options(false);
    QCommandLineParser parser;
    // Makes "-json" mean "--json" instead of a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption *option : std::as_const(options.all))
        parser.addOption(*option);
    // The parser gets the masked copy, but errors are worked out from the arguments as typed, so
    // no mask character shows up in a message.
    if (!parser.parse(maskNegativeNumbers(arguments))) {
        result.status = parseError(options, parser, arguments);
        return result;
    }
    // Help, then version, wins over the checks below: "--help --terse --json" shows the help. An
    // option the parser refuses has already failed above.
    if (parser.isSet(options.help)) {
        result.mode = Options::Help;
        return result;
    }
    if (parser.isSet(options.version)) {
        result.mode = Options::Version;
        return result;
    }
    // The masks come off here, before anything else reads the positional arguments.
    for (const QString &argument : parser.positionalArguments())
        result.positional.append(unmasked(argument));

    // The options that each choose what the run does, at most one of them at a time.
    // --complete-for is left out because it only narrows --complete-units.
    const struct {
        const QCommandLineOption *option;
        Options::Mode mode;
    } modes[] = {{&options.list, Options::List},
                 {&options.search, Options::Search},
                 {&options.updateRates, Options::UpdateRates},
                 {&options.completeUnits, Options::CompleteUnits},
                 {&options.completeCategories, Options::CompleteCategories}};
    const QCommandLineOption *mode = nullptr;
    for (const auto &candidate : modes) {
        if (!parser.isSet(*candidate.option))
            continue;
        // Both options are named in the order of the table, not as typed: "--search x --list"
        // reports '--list' and '--search'. If no mode option is set, result.mode keeps its
        // default.
        if (mode) {
            result.status = usageError(together(*mode, *candidate.option));
            return result;
        }
        mode = candidate.option;
        result.mode = candidate.mode;
    }
    if (parser.isSet(options.terse) && parser.isSet(options.json)) {
        result.status = usageError(together(options.terse, options.json));
        return result;
    }
    result.format = parser.isSet(options.json) ? Format::Json
        : parser.isSet(options.terse)          ? Format::Terse
                                               : Format::Text;
    result.symbols = parser.isSet(options.symbols);
    if (parser.isSet(options.precision)) {
        // A negative value was masked too. Unmasked, "-3" is refused by the range check below and
        // quoted as the user typed it.
        const QString text = unmasked(parser.value(options.precision));
        bool ok = false;
        const int digits = text.toInt(&ok);
        // A failed conversion covers an empty value, text that is no whole number and one too
        // large for an int. Both 1 and 17 are accepted.
        if (!ok || digits < 1 || digits > 17) {
            result.status = usageError(
                TOOL_I18N("%1 is not a precision: give a whole number from 1 to 17").arg(quoted(text)));
            return result;
        }
        result.precision = digits;
    }
    // Only a conversion and --list take positional arguments, and listCategories() checks the
    // number of its own. "--search km mi" fails here on 'mi', because the parser has already taken
    // "km" as the value.
    if (result.mode != Options::Convert && result.mode != Options::List && !result.positional.isEmpty()) {
        result.status = usageError(TOOL_I18N("unexpected argument %1").arg(quoted(result.positional.first())));
        return result;
    }
    // These values may start like a negative number, so they need unmasking as well.
    if (result.mode == Options::Search)
        result.value = unmasked(parser.value(options.search));
    else if (result.mode == Options::CompleteUnits)
        result.value = unmasked(parser.value(options.completeUnits));
    else if (result.mode == Options::CompleteCategories)
        result.value = unmasked(parser.value(options.completeCategories));
    // Kept apart from the text, so that an empty quantity given to --complete-for still differs
    // from the option being absent.
    result.hasCompleteFor = parser.isSet(options.completeFor);
    result.completeFor = unmasked(parser.value(options.completeFor));
    return result;
}

// Builds the whole help as one string for the caller to write. The descriptions are translated
// while it runs, so the message catalogues must be bound before the call.
QString helpText()
{
    const OptionSet options(true);
    // Translators: the option names stay; the placeholders in capitals may be
    // translated, as long as the help's other texts use the same words.
    QString text = TOOL_I18N("Usage: velmora-convert [OPTION]... AMOUNT UNIT [TARGET-UNIT]\n"
                             "       velmora-convert [OPTION]... QUERY\n"
                             "       velmora-convert [OPTION]... -\n"
                             "       velmora-convert --list [CATEGORY]\n"
                             "       velmora-convert --search TEXT\n"
                             "       velmora-convert --update-rates\n");
    text += QLatin1Char('\n');
    text += paragraph(TOOL_I18N("Converts AMOUNT from UNIT to TARGET-UNIT, or without TARGET-UNIT to each common "
                                "unit of UNIT's category. Units are named by symbol, name or synonym, as the "
                                "library knows them in the current language; AMOUNT is a number in C or the "
                                "current locale's form."));
    text += paragraph(TOOL_I18N("A QUERY is what a person would type, in one or more arguments: \"100km/h\", "
                                "\"5 ft 3 in to cm\", \"1,5 km in mi\", \"37 °C to °F\"; misspelt or "
                                "differently written units are taken when one unit is clearly meant, and an "
                                "unknown unit is answered with suggestions. With -, one query is read from each "
                                "line of the standard input."));
    text += paragraph(TOOL_I18N("Each line of the standard input is answered by exactly one line, in order: a "
                                "quantity without a target in its own unit, a line that fails by an empty line "
                                "(or by its error, with --json), its message on the standard error. Without "
                                "arguments on a terminal, a prompt reads queries one by one, with line editing, "
                                "a history kept across runs and Tab completion of unit names."));
    text += paragraph(TOOL_I18N("A TARGET-UNIT that lists units separated by ';' splits the amount over them, "
                                "the last one taking the remainder: \"1.75 h\" \"h;min\" gives \"1 hour "
                                "45 minutes\", 160 cm \"ft;in\" gives \"5 feet 2.99 inches\"."));
    text += paragraph(TOOL_I18N("Amounts are written to at least six significant digits and every digit before "
                                "the decimal point, without trailing zeros, in exponent form only below 0.0001 "
                                "and from 10^15."));
    text += TOOL_I18N("Options:") + QLatin1Char('\n');
    QList<QPair<QString, QString>> rows;
    for (const QCommandLineOption *option : std::as_const(options.all)) {
        // The three completion options are parsed like the others but get no row.
        if (option->flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QStringList names;
        // One-letter names get one dash and longer ones two, which gives "-t, --terse" in the left
        // column.
        for (const QString &name : option->names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString left = names.join(QStringLiteral(", "));
        if (!option->valueName().isEmpty())
            left += QLatin1Char(' ') + option->valueName();
        // The category is an argument of its own, since an option's value cannot be optional.
        if (option == &options.list)
            // Translators: the optional argument of --list in the help.
            left += QLatin1Char(' ') + TOOL_I18N("[CATEGORY]");
        rows.append({left, option->description()});
    }
    appendTable(text, rows);

    // The table above ends with a single newline, so the one in front makes the blank line before
    // the heading.
    text += QLatin1Char('\n') + TOOL_I18N("Environment:") + QLatin1Char('\n');
    // Each table measures its own left column. Here the longest name has 25 characters, so the
    // descriptions start after 2 + 25 + 2 = 29 columns and are wrapped at 50.
    appendTable(
        text,
        {
            {QStringLiteral("LUMOVELMORA_NO_DOWNLOAD"),
             TOOL_I18N("When set, even to nothing, no rates are downloaded.")},
            {QStringLiteral("LUMOVELMORA_RATES_URL"),
             TOOL_I18N("The https URL to download the rates from instead of the European Central Bank's.")},
            {QStringLiteral("LUMOVELMORA_RATES_TIMEOUT"),
             TOOL_I18N("Seconds to wait for the rates to download (default %1).")
                 .arg(QLocale().toString(Velmora::defaultRatesTimeoutSeconds))},
            {QStringLiteral("LANGUAGE, LANG"), TOOL_I18N("The language of the messages, unit names and amounts.")},
            {QStringLiteral("XDG_STATE_HOME"),
             TOOL_I18N("Where the prompt keeps its history, in velmora/history (default ~/.local/state).")},
        });

    text += QLatin1Char('\n') + TOOL_I18N("Exit status:") + QLatin1Char('\n');
    // The numbers come from ExitStatus, so the help follows the values the tool returns. With
    // one-digit entries the descriptions get 79 - 2 - 1 - 2 = 74 columns.
    appendTable(text,
                {
                    {QLocale().toString(int(Success)), TOOL_I18N("success")},
                    {QLocale().toString(int(ConversionFailed)),
                     TOOL_I18N("a conversion failed: an unknown unit, a number that does not parse, units of different "
                               "categories, a currency without a rate, a failed download or a search without a match")},
                    {QLocale().toString(int(UsageError)),
                     TOOL_I18N("a usage error: an unknown option or category, a missing or stray argument")},
                });
    // The newline in front separates this from the table; paragraph() adds the blank line after
    // it.
    text += paragraph(TOOL_I18N("With -, the status is that of the worst line. A result too large for a number, "
                                "and output that cannot be written, are failures too (status 1)."))
                .prepend(QLatin1Char('\n'));
    // Uses wrapped() and not paragraph(), so the help ends with one newline and no blank line. A
    // long path without spaces stays in one piece, even past the line width.
    text += wrapped(TOOL_I18N("Rates are kept in %1.").arg(Velmora::currencyCacheFilePath()), lineWidth)
                .join(QLatin1Char('\n'))
        + QLatin1Char('\n');
    return text;
}

} // namespace VelmoraConvert
