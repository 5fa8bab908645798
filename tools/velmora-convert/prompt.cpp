// SPDX-License-Identifier: LGPL-2.1-or-later
#include "prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <querykeywords_p.h>

#include "answer.h"
#include "messages.h"
#include "output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <editline/readline.h>

using namespace Velmora;

namespace VelmoraConvert
{

namespace
{

constexpr int historyLength = 1000;
constexpr int completionCandidates = 50;

// The line editor calls back without a context of ours.
const Converter *promptConverter = nullptr;
const Answerer *promptAnswerer = nullptr;
QList<QByteArray> candidates;
qsizetype nextCandidate = 0;

QString historyPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative paths are to be ignored, as the XDG base directories say.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/velmora/history");
}

char *nextMatch(const char *, int state)
{
    if (state == 0)
        nextCandidate = 0;
    if (nextCandidate >= candidates.size())
        return nullptr;
    // The line editor frees what it is given.
    return strdup(candidates.at(nextCandidate++).constData());
}

// Unit names, within the category of the quantity before the word when
// there is one ("100 km in m", "100 km m").
char **completeWord(const char *text, int start, int)
{
    QStringList before = QString::fromUtf8(rl_line_buffer, start).simplified().split(QLatin1Char(' '),
                                                                                   Qt::SkipEmptyParts);
    if (!before.isEmpty() && isKeyword(before.constLast(), queryKeywords()))
        before.removeLast();
    const CategoryId category =
        before.size() >= 2 ? promptAnswerer->categoryOf(before.join(QLatin1Char(' '))) : InvalidCategory;
    candidates.clear();
    for (const UnitMatch &match :
         promptConverter->completeUnits(QString::fromUtf8(text), category, completionCandidates)) {
        const QByteArray name = match.name().toUtf8();
        if (!candidates.contains(name))
            candidates.append(name);
    }
    // No file names when no unit fits.
    rl_attempted_completion_over = 1;
    return candidates.isEmpty() ? nullptr : rl_completion_matches(text, nextMatch);
}

} // namespace

int runPrompt(const Converter &converter, const Answerer &answerer, Output &output)
{
    promptConverter = &converter;
    promptAnswerer = &answerer;
    rl_readline_name = "velmora-convert";
    rl_attempted_completion_function = completeWord;

    const QString path = historyPath();
    const QByteArray file = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    using_history();
    stifle_history(historyLength);
    read_history(file.constData());

    while (char *line = readline("> ")) {
        const QByteArray text(line);
        std::free(line);
        if (text.trimmed().isEmpty())
            continue;
        add_history(text.constData());
        // Written at each line, so that a session that is killed keeps it.
        write_history(file.constData());
        if (!output.write(answerer.answerLine(text), false))
            return ConversionFailed;
    }
    // The next shell prompt on a line of its own.
    output.writeLine(QString());
    return output.failed() ? ConversionFailed : Success;
}

} // namespace VelmoraConvert
