// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QString>

#include <Velmora/velmora_export.h>

#include <array>
#include <cstddef>

namespace Velmora
{

// No-op markers that let xgettext find the texts of the tables; the pot target
// knows each marker's context.
#define VELMORA_I18N(text) text
#define VELMORA_I18NC(context, text) text

/// gettext's hash of the catalogue key "context\004text" (of text alone for
/// an empty context), continued from @p hash: the tables' texts have theirs
/// computed by the compiler.
constexpr quint32 catalogueKeyHash(const char *context, const char *text, quint64 hash = 0)
{
    const auto step = [](quint64 h, char c) {
        h = (h << 4) + static_cast<unsigned char>(c);
        const quint64 high = h & (~quint64(0) << 28);
        return h ^ (high >> 24) ^ high;
    };
    if (context && *context) {
        for (const char *c = context; *c; ++c)
            hash = step(hash, *c);
        hash = step(hash, '\004');
    }
    for (const char *c = text; *c; ++c)
        hash = step(hash, *c);
    return quint32(hash);
}

/**
 * How a number argument was formatted, so that a "%L1" placeholder can render
 * it again in the default QLocale, as QString::arg() does.
 */
struct NumberArgument {
    enum Kind : quint8 { NotANumber, Integer, Real };

    static NumberArgument integer(qlonglong value, int fieldWidth, int base, QChar fill)
    {
        return {Integer, 'g', fieldWidth, base, fill, 0.0, value};
    }
    static NumberArgument real(double value, int fieldWidth, char format, int precision, QChar fill)
    {
        return {Real, format, fieldWidth, precision, fill, value, 0};
    }

    /// The number in the default locale; @p plain (the C form) when this is
    /// not a number.
    QString localized(const QString &plain) const;

    Kind kind = NotANumber;
    char format = 'g';
    int fieldWidth = 0;
    // The precision of a real number, the base of an integer.
    int precisionOrBase = -1;
    QChar fill = QLatin1Char(' ');
    double realValue = 0.0;
    qlonglong integerValue = 0;
};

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

private:
    friend TranslatableText makeText(const char *domain, const char *text);
    friend TranslatableText makeContextText(const char *domain, const char *context, const char *text);
    friend TranslatableText makePluralText(const char *domain, const char *context,
                                           const char *singular, const char *plural);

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

/// What makeContextText(domain, context, text).toString() gives (makeText()
/// for a null context), without building the message. Exported for the
/// library's own tool, which keeps its messages in the library's domain.
VELMORA_EXPORT QString renderMessage(const char *domain, const char *context, const char *text);
/// The same for a message with plural forms, in the form for @p count.
VELMORA_EXPORT QString renderPluralMessage(const char *domain, const char *context, const char *singular,
                                           const char *plural, qlonglong count);

/// The catalogue's translation of the message, or null when there is none
/// in the language in force.
const char *translatedMessage(const char *domain, const char *context, const char *text);

/// Whether a catalogue of @p domain is loaded for the language in force.
/// Where none is, every message renders as its source text.
bool hasCatalogue(const char *domain);

class CatalogueFile;

/**
 * Answers for the texts rendered once while the registry is built, in one
 * language: asks once whether a catalogue can answer, and where the one file
 * that gettext reads can be told for certain (its header is the one gettext
 * gives), looks the texts up in that file itself instead of through
 * gettext's per-message bookkeeping. Active on its thread while it lives.
 */
class CatalogueScope
{
public:
    explicit CatalogueScope(const char *domain);
    ~CatalogueScope();
    CatalogueScope(const CatalogueScope &) = delete;
    CatalogueScope &operator=(const CatalogueScope &) = delete;

    /// The scope active on this thread, or null.
    static const CatalogueScope *current();

    const char *domain() const { return m_domain; }
    bool hasCatalogue() const { return m_hasCatalogue; }
    /// What translatedMessage() gives for the scope's domain.
    const char *translate(const char *context, const char *text) const;
    /// translate() given catalogueKeyHash() of @p context and @p text.
    const char *translate(const char *context, const char *text, quint32 keyHash) const;

private:
    const char *m_domain;
    bool m_hasCatalogue;
    const CatalogueFile *m_file = nullptr;
    const CatalogueScope *m_outer;
    struct ContextHash {
        const char *context = nullptr;
        quint64 hash = 0;
    };
    // The scope is used by its own thread only.
    mutable std::array<ContextHash, 8> m_contextHashes{};
    mutable std::size_t m_nextContextHash = 0;
};

/// Fills the placeholders %1 to %99 and %L1 to %L99 of @p pattern with
/// @p arguments in one pass: the lowest placeholder number takes the first
/// argument, and text substituted is never scanned again. A "%L" placeholder
/// takes the number of @p numbers in the default locale, where given.
QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments,
                         const QList<NumberArgument> &numbers = {});

} // namespace Velmora
