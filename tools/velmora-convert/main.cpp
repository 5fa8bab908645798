// SPDX-License-Identifier: LGPL-2.1-or-later
// velmora-convert: converts an amount between units from the command line.
//
//   velmora-convert 100 km mi         the amount in the target unit
//   velmora-convert 100 km            the amount in each common unit of its category
//   velmora-convert '1.75 h' 'h;min'  the amount split over several units
//   velmora-convert -                 one query per line of the standard input
//   velmora-convert                   on a terminal: a prompt
//   velmora-convert --list [CATEGORY] the categories with their units
//   velmora-convert --search TEXT     the units whose names contain the text
//   velmora-convert --update-rates    downloads the euro reference rates
//
// Currencies convert with the rates downloaded last; the retired euro-area
// currencies convert at their fixed rates without any download.
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <Velmora/converter.h>

#if __has_include(<Velmora/version.h>)
#include <Velmora/version.h>
#define VELMORA_CONVERT_VERSION_TEXT VELMORA_VERSION_STRING
#else
#define VELMORA_CONVERT_VERSION_TEXT VELMORA_CONVERT_VERSION
#endif

#include "answer.h"
#include "listing.h"
#include "messages.h"
#include "options.h"
#include "output.h"
#include "prompt.h"
#include "rates.h"

#include <libintl.h>

#include <cerrno>
#include <climits>
#include <clocale>

#include <fcntl.h>
#include <unistd.h>

using namespace Velmora;
using namespace VelmoraConvert;

namespace
{

// A descriptor the tool was started without would be taken by the next file
// it opens (a catalogue, the rate table), and output would land there.
bool holdOpen(int descriptor, int flags)
{
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
        return true;
    // open() takes the lowest free descriptor, which may be a lower one
    // that is closed too.
    const int opened = open("/dev/null", flags);
    if (opened >= 0 && opened != descriptor) {
        dup2(opened, descriptor);
        close(opened);
    }
    return false;
}

QString executableDir(const char *argv0)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0)
        return QFileInfo(QFile::decodeName(QByteArray(path, length))).absolutePath();
    return QFileInfo(QFile::decodeName(argv0)).absolutePath();
}

// An installed tool finds the catalogues beside itself, wherever the prefix
// was moved; a tool run from the build tree keeps the library's binding.
void bindCatalogues(const char *argv0)
{
    const QString dir = QDir::cleanPath(executableDir(argv0) + QLatin1Char('/')
                                        + QStringLiteral(VELMORA_CONVERT_LOCALE_DIR));
    if (QFileInfo(dir).isDir())
        bindtextdomain(VELMORA_TOOL_DOMAIN, QFile::encodeName(dir).constData());
    bind_textdomain_codeset(VELMORA_TOOL_DOMAIN, "UTF-8");
}

int convertArguments(const Converter &converter, const Options &options, Output &output)
{
    const QStringList &words = options.positional;
    if (words.isEmpty()) {
        const Answerer answerer(converter, output);
        if (isatty(STDIN_FILENO))
            return runPrompt(converter, answerer, output);
        return usageError(TOOL_I18N("missing AMOUNT and UNIT"));
    }
    if (words.first() == QLatin1String("-")) {
        if (words.size() > 1)
            return usageError(TOOL_I18N("unexpected argument %1").arg(quoted(words.at(1))));
        return answerStandardInput(Answerer(converter, output), output);
    }
    const Answerer answerer(converter, output);
    bool isNumber = false;
    words.first().toDouble(&isNumber);
    if (words.size() == 1 && isNumber)
        return usageError(TOOL_I18N("missing UNIT after %1").arg(quoted(words.first())));
    const Answer answer = answerer.answerArguments(words);
    if (!answer.ok() && words.size() > 3 && answerer.isWholeConversion(words))
        return usageError(TOOL_I18N("unexpected argument %1").arg(quoted(words.at(3))));
    if (!output.write(answer, false))
        return ConversionFailed;
    return answer.ok() ? Success : ConversionFailed;
}

} // namespace

int main(int argc, char **argv)
{
    standardOutputClosed = !holdOpen(STDOUT_FILENO, O_WRONLY);
    holdOpen(STDIN_FILENO, O_RDONLY);
    holdOpen(STDERR_FILENO, O_WRONLY);
    // What an application object would do for the messages: the user's
    // language. Only a download needs the application object itself.
    std::setlocale(LC_ALL, "");
    // Before the first converter, which renders the unit names.
    bindCatalogues(argv[0]);

    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(decodedText(argv[i]));
    const Options options = readOptions(arguments);
    if (options.status >= 0)
        return options.status;

    Output output(options.format, options.symbols, options.precision);
    switch (options.mode) {
    case Options::Help:
        output.writeText(helpText());
        return output.failed() ? ConversionFailed : Success;
    case Options::Version:
        output.writeLine(QStringLiteral("velmora-convert " VELMORA_CONVERT_VERSION_TEXT));
        return output.failed() ? ConversionFailed : Success;
    default:
        break;
    }

    const Converter converter;
    switch (options.mode) {
    case Options::List:
        return listCategories(converter, options.positional, output);
    case Options::Search:
        return searchUnits(converter, options.value, output);
    case Options::UpdateRates:
        return updateRates(argc, argv, converter, output);
    case Options::CompleteUnits: {
        CategoryId category = InvalidCategory;
        if (options.hasCompleteFor && !Answerer(converter, output).completionCategory(options.completeFor, category))
            return Success;
        return completeUnitNames(converter, options.value, category, output);
    }
    case Options::CompleteCategories:
        return completeCategoryNames(converter, options.value, output);
    default:
        return convertArguments(converter, options, output);
    }
}
