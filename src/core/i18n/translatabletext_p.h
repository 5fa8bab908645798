// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "numberargument_p.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QString>

#include <Velmora/velmora_export.h>

namespace Velmora
{

// No-op markers that let xgettext find the texts of the tables; the pot target
// knows each marker's context.
#define VELMORA_I18N(text) text
#define VELMORA_I18NC(context, text) text

/**
 * A message of the translation catalogue, translated and filled in only when
 * rendered. withArgument() leaves the receiver unchanged, so a stored format
 * can be reused for every rendering.
 */
class TranslatableText
{
public:
    TranslatableText() = default;

    TranslatableText withArgument(int value, int fieldWidth = 0, int base = 10,
                                  QChar fill = QLatin1Char(' ')) const;
    TranslatableText withArgument(double value, int fieldWidth = 0, char format = 'g',
                                  int precision = -1, QChar fill = QLatin1Char(' ')) const;
    TranslatableText withArgument(const QString &value, int fieldWidth = 0,
                                  QChar fill = QLatin1Char(' ')) const;

    /// The translation in the user's language, or the source text, with the
    /// arguments filled in.
    QString toString() const;
    /// What withArgument() with each argument, then toString(), would give,
    /// without copying the message: @p arguments are formatted already and
    /// @p count is the first integer argument (0 when there is none).
    /// @p numbers, when given, says how each argument was formatted, for the
    /// "%L" placeholders of a translation.
    QString toString(const QString *arguments, qsizetype argumentCount, qlonglong count,
                     const NumberArgument *numbers = nullptr) const;

    // The text that withArgument() fills in for each kind of argument.
    static QString formatArgument(int value, int fieldWidth, int base, QChar fill);
    static QString formatArgument(double value, int fieldWidth, char format, int precision, QChar fill);
    static QString formatArgument(const QString &value, int fieldWidth, QChar fill);

    bool isEmpty() const { return m_textLength == 0; }

    /// The text that toString() fills in, in the language in force: the
    /// translation or the source text; of a plural message the form for
    /// @p count. It lives as long as the process. @p translated, when given,
    /// tells whether it is a translation.
    const char *pattern(unsigned long count, bool *translated = nullptr) const;
    const char *domain() const { return m_domain; }

    /// What pattern() looks the message up by. The texts are static, so two
    /// messages with equal identities are the same message.
    struct Identity {
        const char *domain;
        const char *context;
        const char *text;
        const char *plural;
        bool isPlural;
        bool operator==(const Identity &other) const
        {
            return text == other.text && context == other.context && plural == other.plural && domain == other.domain
                && isPlural == other.isPlural;
        }
    };
    Identity identity() const { return {m_domain, m_context, m_text, m_plural, m_isPlural}; }

private:
    friend TranslatableText makeText(const char *domain, const char *text);
    friend TranslatableText makeContextText(const char *domain, const char *context, const char *text);
    friend TranslatableText makePluralText(const char *domain, const char *context,
                                           const char *singular, const char *plural);
    friend TranslatableText makeContextText(const char *domain, const char *context, quint32 contextLength,
                                            const char *text);
    friend TranslatableText makePluralText(const char *domain, const char *context, quint32 contextLength,
                                           const char *singular, const char *plural);
    friend TranslatableText makeContextText(const char *domain, const char *context, quint32 contextLength,
                                            const char *text, quint32 textLength);
    friend TranslatableText makePluralText(const char *domain, const char *context, quint32 contextLength,
                                           const char *singular, quint32 singularLength, const char *plural);

    // Every unit keeps three messages: pointers to the static texts and
    // their lengths, never copies of them.
    const char *m_domain = "";
    const char *m_context = "";
    const char *m_text = "";
    const char *m_plural = "";
    quint32 m_contextLength = 0;
    quint32 m_textLength = 0;
    bool m_isPlural = false;
    // What withArgument() filled in; null in the formats that units keep.
    struct Arguments : QSharedData {
        QList<QString> values;
        // How each value was formatted, for "%L" placeholders.
        QList<NumberArgument> numbers;
        // The first integer argument, which picks the plural form.
        int count = 0;
        bool hasCount = false;
    };
    QExplicitlySharedDataPointer<Arguments> m_arguments;

    TranslatableText withFormatted(const QString &formatted, const int *count, const NumberArgument &number) const;
};

// The texts are referred to, not copied: they must live as long as the
// message, as the literals of the static tables do.
TranslatableText makeText(const char *domain, const char *text);
TranslatableText makeContextText(const char *domain, const char *context, const char *text);
TranslatableText makePluralText(const char *domain, const char *context, const char *singular,
                                const char *plural);
// The same with the length of @p context, a text of @p contextLength bytes,
// known: the tables' few contexts recur for every unit.
TranslatableText makeContextText(const char *domain, const char *context, quint32 contextLength, const char *text);
TranslatableText makePluralText(const char *domain, const char *context, quint32 contextLength, const char *singular,
                                const char *plural);
// The same with the length of the text (of @p singular) known too: the
// compiler measured the tables' texts.
TranslatableText makeContextText(const char *domain, const char *context, quint32 contextLength, const char *text,
                                 quint32 textLength);
TranslatableText makePluralText(const char *domain, const char *context, quint32 contextLength, const char *singular,
                                quint32 singularLength, const char *plural);

/// What makeContextText(domain, context, text).toString() gives (makeText()
/// for a null context), without building the message. Exported for the
/// library's own tool, which keeps its messages in the library's domain.
VELMORA_EXPORT QString renderMessage(const char *domain, const char *context, const char *text);
/// The same for a message with plural forms, in the form for @p count.
VELMORA_EXPORT QString renderPluralMessage(const char *domain, const char *context, const char *singular,
                                           const char *plural, qlonglong count);

} // namespace Velmora
