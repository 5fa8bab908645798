// SPDX-License-Identifier: LGPL-2.1-or-later
#include "amountrenderer_p.h"

#include "messagepattern_p.h"
#include "numberformatter_p.h"
#include "pluralrules_p.h"

#include <QVarLengthArray>

#include <libintl.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace Velmora
{

namespace
{

// A message text split once, with the plural rule of the language it is
// written in, for fractional amounts.
struct CachedPattern {
    const char *text = nullptr;
    int argumentCount = 0;
    MessagePattern pattern;
    PluralRule rule;
};

// Texts come from the static tables or from catalogues that gettext keeps
// mapped until the process ends, so a text's address names it for good.
struct PatternCache {
    std::array<CachedPattern, 128> entries;
};
struct PatternCacheSlot {
    PatternCache *cache;
    bool closed;
};
// Plain data, as for the formatters: renderings in destructors at exit find
// it closed and split their text for the call.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local PatternCacheSlot patternCacheSlot{nullptr, false};

struct PatternCacheCleanup {
    ~PatternCacheCleanup()
    {
        patternCacheSlot.closed = true;
        delete patternCacheSlot.cache;
        patternCacheSlot.cache = nullptr;
    }
};

void fillEntry(CachedPattern &entry, const char *text, int argumentCount, bool translated, const char *domain)
{
    entry.text = text;
    entry.argumentCount = argumentCount;
    entry.pattern = MessagePattern::parse(text, qsizetype(std::strlen(text)), argumentCount);
    // The header of the catalogue in force names its language; an
    // untranslated text is English.
    entry.rule = PluralRule::forCatalogueHeader(translated ? dgettext(domain, "") : nullptr);
}

const CachedPattern &cachedPattern(const char *text, int argumentCount, bool translated, const char *domain,
                                   std::optional<CachedPattern> &fallback)
{
    PatternCacheSlot &slot = patternCacheSlot;
    if (slot.closed) {
        fillEntry(fallback.emplace(), text, argumentCount, translated, domain);
        return *fallback;
    }
    if (!slot.cache) {
        static thread_local PatternCacheCleanup cleanup;
        (void)cleanup;
        slot.cache = new PatternCache;
    }
    const quintptr key = quintptr(text) ^ quintptr(argumentCount);
    CachedPattern &entry = slot.cache->entries[(key * 0x9E3779B97F4A7C15ull) >> 57];
    if (entry.text != text || entry.argumentCount != argumentCount)
        fillEntry(entry, text, argumentCount, translated, domain);
    return entry;
}

const CachedPattern &formPattern(const TranslatableText &format, unsigned long count, int argumentCount,
                                 std::optional<CachedPattern> &fallback)
{
    bool translated = false;
    const char *text = format.pattern(count, &translated);
    return cachedPattern(text, argumentCount, translated, format.domain(), fallback);
}

// A C form with digits after its point and no exponent.
bool hasVisibleFraction(const char *begin, const char *end)
{
    bool point = false;
    for (const char *c = begin; c != end; ++c) {
        if (*c == 'e' || *c == 'E')
            return false;
        point = point || *c == '.';
    }
    return point && end[-1] != '.';
}

// 2^64: every whole double below it has its magnitude in a quint64.
constexpr double wholeLimit = 18446744073709551616.0;

// The C form of a whole number, in @p digits.
MessagePattern::Argument wholeInC(std::array<char, 24> &digits, bool negative, quint64 magnitude)
{
    char *begin = digits.data();
    if (negative && magnitude != 0)
        *begin++ = '-';
    const std::to_chars_result written = std::to_chars(begin, digits.data() + digits.size(), magnitude);
    return MessagePattern::Argument(digits.data(), written.ptr - digits.data());
}

// The formatter for the "%L" placeholders, or for all of them with a locale.
class Formatter
{
public:
    explicit Formatter(const QLocale *locale)
        : m_locale(locale)
    {
    }
    const NumberFormatter &get()
    {
        if (!m_formatter) {
            m_formatter = m_locale ? &NumberFormatter::forLocale(*m_locale, m_fallback)
                                   : &NumberFormatter::forDefaultLocale(m_fallback);
        }
        return *m_formatter;
    }

private:
    const QLocale *m_locale;
    const NumberFormatter *m_formatter = nullptr;
    std::optional<NumberFormatter> m_fallback;
};

} // namespace

QString AmountRenderer::render(const TranslatableText &realFormat, const TranslatableText &integerFormat, double value,
                               int fieldWidth, char format, int precision, QChar fill, const QLocale *locale)
{
    Formatter formatter(locale);
    std::optional<CachedPattern> fallback;
    if (precision <= 0 && std::trunc(value) == value && std::fabs(value) < wholeLimit) {
        const bool negative = value < 0;
        const quint64 magnitude = quint64(std::fabs(value));
        const CachedPattern &chosen = formPattern(integerFormat, static_cast<unsigned long>(magnitude), 1, fallback);
        QString localized;
        if (locale || chosen.pattern.isLocalized(0))
            localized = formatter.get().toString(negative, magnitude);
        const MessagePattern::Argument localizedArgument(localized);
        if (locale)
            return chosen.pattern.fill(&localizedArgument, &localizedArgument);
        std::array<char, 24> digits;
        MessagePattern::Argument plain;
        if (chosen.pattern.isPlain(0))
            plain = wholeInC(digits, negative, magnitude);
        return chosen.pattern.fill(&plain, &localizedArgument);
    }

    // The number as written decides the form.
    std::array<char, NumberFormatter::cNumberCapacity> buffer;
    const char *cEnd = NumberFormatter::writeCNumber(buffer.data(), value, format, precision);
    QString written;
    if (!cEnd)
        written = QString::number(value, format, precision);
    const CachedPattern *chosen = &formPattern(realFormat, 0, 1, fallback);
    PluralOperands operands;
    PluralCategory category = PluralCategory::Other;
    if (!chosen->rule.fractionIsOther() || !cEnd || !hasVisibleFraction(buffer.data(), cEnd)) {
        operands = cEnd ? PluralOperands::fromLatin1(buffer.data(), cEnd - buffer.data())
                        : PluralOperands::fromText(written);
        category = chosen->rule.category(operands);
    }
    switch (category) {
    case PluralCategory::Other:
        break;
    case PluralCategory::One:
        chosen = &formPattern(integerFormat, 1, 1, fallback);
        break;
    default:
        // Written without a fraction ("1.23457e+06"), the count's own form.
        if (operands.v == 0 && !operands.largeInteger)
            chosen = &formPattern(integerFormat, static_cast<unsigned long>(operands.i), 1, fallback);
        break;
    }
    QString localized;
    NumberFormatter::TextBuffer localizedBuffer;
    MessagePattern::Argument localizedArgument;
    if (locale || chosen->pattern.isLocalized(0)) {
        const NumberFormatter &numbers = formatter.get();
        if (cEnd && fieldWidth == 0 && numbers.writeLocalized(localizedBuffer, buffer.data(), cEnd)) {
            localizedArgument = QStringView(localizedBuffer.constData(), localizedBuffer.size());
        } else {
            localized = numbers.toString(value, buffer.data(), cEnd, fieldWidth, format, precision, fill);
            localizedArgument = QStringView(localized);
        }
    }
    if (locale)
        return chosen->pattern.fill(&localizedArgument, &localizedArgument);
    MessagePattern::Argument plain;
    if (chosen->pattern.isPlain(0)) {
        if (fieldWidth != 0 || fill != QLatin1Char(' ')) {
            written = TranslatableText::formatArgument(value, fieldWidth, format, precision, fill);
            plain = QStringView(written);
        } else if (cEnd) {
            plain = MessagePattern::Argument(buffer.data(), cEnd - buffer.data());
        } else {
            plain = QStringView(written);
        }
    }
    return chosen->pattern.fill(&plain, &localizedArgument);
}

QString AmountRenderer::renderWithSymbol(const TranslatableText &symbolFormat, const QString &symbol, double value,
                                         int fieldWidth, char format, int precision, QChar fill, const QLocale *locale)
{
    Formatter formatter(locale);
    std::optional<CachedPattern> fallback;
    const CachedPattern &chosen = formPattern(symbolFormat, 0, 2, fallback);
    QString localizedNumber;
    if (locale || chosen.pattern.isLocalized(0))
        localizedNumber = formatter.get().toString(value, fieldWidth, format, precision, fill);
    const MessagePattern::Argument localized[2] = {QStringView(localizedNumber), QStringView(symbol)};
    if (locale)
        return chosen.pattern.fill(localized, localized);
    QString plainNumber;
    if (chosen.pattern.isPlain(0)) {
        plainNumber = fieldWidth == 0 && fill == QLatin1Char(' ')
            ? NumberFormatter::cNumber(value, format, precision)
            : TranslatableText::formatArgument(value, fieldWidth, format, precision, fill);
    }
    const MessagePattern::Argument plain[2] = {QStringView(plainNumber), QStringView(symbol)};
    return chosen.pattern.fill(plain, localized);
}

} // namespace Velmora
