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
#include <type_traits>

#include <dlfcn.h>
#include <editline/readline.h>

using namespace Velmora;

namespace VelmoraConvert
{

namespace
{

constexpr int historyLength = 1000;

// The line editor, loaded for the prompt only: a conversion does not pay for
// mapping it and the terminal libraries it needs.
struct LineEditor {
    char *(*readline)(const char *) = nullptr;
    int (*add_history)(const char *) = nullptr;
    int (*read_history)(const char *) = nullptr;
    int (*write_history)(const char *) = nullptr;
    void (*stifle_history)(int) = nullptr;
    void (*using_history)() = nullptr;
    char **(*rl_completion_matches)(const char *, rl_compentry_func_t *) = nullptr;
    const char **rl_readline_name = nullptr;
    rl_completion_func_t **rl_attempted_completion_function = nullptr;
    char **rl_line_buffer = nullptr;
    int *rl_attempted_completion_over = nullptr;

    bool load()
    {
        void *library = dlopen(VELMORA_CONVERT_LIBEDIT, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        const auto bind = [library](auto &pointer, const char *name) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
            return pointer != nullptr;
        };
        return bind(readline, "readline") && bind(add_history, "add_history") && bind(read_history, "read_history")
            && bind(write_history, "write_history") && bind(stifle_history, "stifle_history")
            && bind(using_history, "using_history") && bind(rl_completion_matches, "rl_completion_matches")
            && bind(rl_readline_name, "rl_readline_name")
            && bind(rl_attempted_completion_function, "rl_attempted_completion_function")
            && bind(rl_line_buffer, "rl_line_buffer")
            && bind(rl_attempted_completion_over, "rl_attempted_completion_over");
    }
};

LineEditor editor;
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
    QStringList before =
        QString::fromUtf8(*editor.rl_line_buffer, start).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!before.isEmpty() && isKeyword(before.constLast(), queryKeywords()))
        before.removeLast();
    const CategoryId category = before.size() >= 2 ? promptAnswerer->categoryOf(before.join(QLatin1Char(' ')))
                                                   : InvalidCategory;
    candidates.clear();
    for (const UnitMatch &match :
         promptConverter->completeUnits(QString::fromUtf8(text), category, completionCandidates)) {
        const QByteArray name = match.name().toUtf8();
        if (!candidates.contains(name))
            candidates.append(name);
    }
    // No file names when no unit fits.
    *editor.rl_attempted_completion_over = 1;
    return candidates.isEmpty() ? nullptr : editor.rl_completion_matches(text, nextMatch);
}

} // namespace

int runPrompt(const Converter &converter, const Answerer &answerer, Output &output)
{
    if (!editor.load()) {
        Output::message(TOOL_I18N("the line editor (%1) cannot be loaded: %2")
                            .arg(QStringLiteral(VELMORA_CONVERT_LIBEDIT), QString::fromLocal8Bit(dlerror())));
        return ConversionFailed;
    }
    promptConverter = &converter;
    promptAnswerer = &answerer;
    *editor.rl_readline_name = "velmora-convert";
    *editor.rl_attempted_completion_function = completeWord;

    const QString path = historyPath();
    const QByteArray file = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    editor.using_history();
    editor.stifle_history(historyLength);
    editor.read_history(file.constData());

    while (char *line = editor.readline("> ")) {
        const QByteArray text(line);
        std::free(line);
        if (text.trimmed().isEmpty())
            continue;
        editor.add_history(text.constData());
        // Written at each line, so that a session that is killed keeps it.
        editor.write_history(file.constData());
        if (!output.write(answerer.answerLine(text), false))
            return ConversionFailed;
    }
    // The next shell prompt on a line of its own.
    output.writeLine(QString());
    return output.failed() ? ConversionFailed : Success;
}

} // namespace VelmoraConvert
