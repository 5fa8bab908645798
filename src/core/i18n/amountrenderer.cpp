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
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>

#if defined(__GLIBC__)
// glibc's count of changes to the locale and to the bindings of domains.
extern "C" int _nl_msg_cat_cntr;
#endif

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

// The text gettext gave for a message and count.
struct LookedUp {
    TranslatableText::Identity message{};
    unsigned long count = 0;
    // The lookups of an earlier state of gettext are stale.
    quint64 epoch = 0;
    const char *text = nullptr;
    bool translated = false;
};

// Texts come from the static tables or from catalogues that gettext keeps
// mapped until the process ends, so a text's address names it for good.
struct PatternCache {
    std::array<CachedPattern, 128> entries;
    std::array<LookedUp, 64> lookups;
    quint64 epoch = 1;
#if defined(__GLIBC__)
    // What gettext's answers depend on besides the message: the count of
    // changes to the locale and the bindings, the thread's locale and
    // LANGUAGE, which gettext reads at each call.
    int generation = 0;
    locale_t threadLocale = nullptr;
    bool stateKnown = false;
    std::size_t languageLength = 0;
    char language[128];
#endif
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

// Whether gettext would still give the texts it gave for the last lookups
// kept; where it might not, they are forgotten. Read before a lookup, so a
// change while it runs shows at the next rendering.
bool lookupsHold(PatternCache &cache)
{
#if defined(__GLIBC__)
    const int generation = __atomic_load_n(&_nl_msg_cat_cntr, __ATOMIC_RELAXED);
    const locale_t threadLocale = uselocale(nullptr);
    const char *language = std::getenv("LANGUAGE");
    const std::size_t length = language ? std::strlen(language) : 0;
    if (cache.stateKnown && generation == cache.generation && threadLocale == cache.threadLocale
        && length == cache.languageLength && std::memcmp(language ? language : "", cache.language, length) == 0)
        return true;
    ++cache.epoch;
    cache.generation = generation;
    cache.threadLocale = threadLocale;
    // A LANGUAGE too long to keep is asked about at every rendering.
    cache.stateKnown = length < sizeof cache.language;
    cache.languageLength = cache.stateKnown ? length : 0;
    if (cache.stateKnown)
        std::memcpy(cache.language, language ? language : "", length);
    return cache.stateKnown;
#else
    Q_UNUSED(cache);
    return false;
#endif
}

void fillEntry(CachedPattern &entry, const char *text, int argumentCount, bool translated, const char *domain)
{
    entry.text = text;
    entry.argumentCount = argumentCount;
    entry.pattern = MessagePattern::parse(text, qsizetype(std::strlen(text)), argumentCount);
    // The header of the catalogue in force names its language; an
    // untranslated text is English.
    entry.rule = PluralRule::forCatalogueHeader(translated ? dgettext(domain, "") : nullptr);
}

// The patterns of one rendering.
class Patterns
{
public:
    Patterns()
        : m_slot(patternCacheSlot)
    {
        if (m_slot.closed)
            return;
        if (!m_slot.cache) {
            static thread_local PatternCacheCleanup cleanup;
            (void)cleanup;
            m_slot.cache = new PatternCache;
        }
    }

    /// The text of @p format for @p count, split for @p argumentCount arguments.
    const CachedPattern &forCount(const TranslatableText &format, unsigned long count, int argumentCount)
    {
        bool translated = false;
        const char *text = lookUp(format, count, &translated);
        return split(text, argumentCount, translated, format.domain());
    }

private:
    const char *lookUp(const TranslatableText &format, unsigned long count, bool *translated)
    {
        PatternCache *cache = m_slot.cache;
        if (!cache)
            return format.pattern(count, translated);
        if (!m_stateChecked) {
            m_stateChecked = true;
            m_lookupsHold = lookupsHold(*cache);
            m_epoch = cache->epoch;
        }
        if (!m_lookupsHold)
            return format.pattern(count, translated);
        const TranslatableText::Identity message = format.identity();
        // Only a plural message's text depends on the count: gettext picks
        // the form with the catalogue's own rule, so each count is kept apart.
        const unsigned long key = message.isPlural ? count : 0;
        const quint64 hash = (quint64(quintptr(message.text)) ^ quint64(quintptr(message.context)) ^ quint64(key))
            * 0x9E3779B97F4A7C15ull;
        LookedUp &entry = cache->lookups[hash >> 58];
        if (entry.epoch == m_epoch && entry.count == key && entry.message == message) {
            *translated = entry.translated;
            return entry.text;
        }
        // Kept with the state read before the lookup: a rendering within it
        // (a message handler's) may have found a change since.
        const char *text = format.pattern(count, translated);
        entry = LookedUp{message, key, m_epoch, text, *translated};
        return text;
    }

    const CachedPattern &split(const char *text, int argumentCount, bool translated, const char *domain)
    {
        PatternCache *cache = m_slot.cache;
        if (!cache) {
            fillEntry(m_fallback.emplace(), text, argumentCount, translated, domain);
            return *m_fallback;
        }
        const quintptr key = quintptr(text) ^ quintptr(argumentCount);
        CachedPattern &entry = cache->entries[(key * 0x9E3779B97F4A7C15ull) >> 57];
        if (entry.text != text || entry.argumentCount != argumentCount)
            fillEntry(entry, text, argumentCount, translated, domain);
        return entry;
    }

    PatternCacheSlot &m_slot;
    std::optional<CachedPattern> m_fallback;
    quint64 m_epoch = 0;
    bool m_stateChecked = false;
    bool m_lookupsHold = false;
};

// A C form with digits after its point and no exponent.
bool hasVisibleFraction(const char *begin, const char *end)
{
    bool point = false;
    for (const char *c = begin; c != end; ++c) {
        // Mostly digits: one test passes them.
        if (unsigned(*c - '0') <= 9)
            continue;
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
    Patterns patterns;
    if (precision <= 0 && std::trunc(value) == value && std::fabs(value) < wholeLimit) {
        const bool negative = value < 0;
        const quint64 magnitude = quint64(std::fabs(value));
        const CachedPattern &chosen = patterns.forCount(integerFormat, static_cast<unsigned long>(magnitude), 1);
        QString localized;
        NumberFormatter::TextBuffer localizedBuffer;
        MessagePattern::Argument localizedArgument;
        if (locale || chosen.pattern.isLocalized(0)) {
            const NumberFormatter &numbers = formatter.get();
            if (numbers.writeLocalized(localizedBuffer, negative, magnitude)) {
                localizedArgument = QStringView(localizedBuffer.constData(), localizedBuffer.size());
            } else {
                localized = numbers.toString(negative, magnitude);
                localizedArgument = QStringView(localized);
            }
        }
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
    const CachedPattern *chosen = &patterns.forCount(realFormat, 0, 1);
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
        chosen = &patterns.forCount(integerFormat, 1, 1);
        break;
    default:
        // Written without a fraction ("1.23457e+06"), the count's own form.
        if (operands.v == 0 && !operands.largeInteger)
            chosen = &patterns.forCount(integerFormat, static_cast<unsigned long>(operands.i), 1);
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
    Patterns patterns;
    const CachedPattern &chosen = patterns.forCount(symbolFormat, 0, 2);
    const bool unpadded = fieldWidth == 0 && fill == QLatin1Char(' ');
    // The C form once on the stack, for both kinds of placeholder.
    std::array<char, NumberFormatter::cNumberCapacity> buffer;
    const char *cEnd = nullptr;
    if (unpadded || ((locale || chosen.pattern.isLocalized(0)) && fieldWidth == 0))
        cEnd = NumberFormatter::writeCNumber(buffer.data(), value, format, precision);
    QString localizedNumber;
    NumberFormatter::TextBuffer localizedBuffer;
    MessagePattern::Argument localized[2] = {MessagePattern::Argument(), QStringView(symbol)};
    if (locale || chosen.pattern.isLocalized(0)) {
        const NumberFormatter &numbers = formatter.get();
        if (cEnd && fieldWidth == 0 && numbers.writeLocalized(localizedBuffer, buffer.data(), cEnd)) {
            localized[0] = QStringView(localizedBuffer.constData(), localizedBuffer.size());
        } else {
            localizedNumber = numbers.toString(value, fieldWidth, format, precision, fill);
            localized[0] = QStringView(localizedNumber);
        }
    }
    if (locale)
        return chosen.pattern.fill(localized, localized);
    QString plainNumber;
    MessagePattern::Argument plain[2] = {MessagePattern::Argument(), QStringView(symbol)};
    if (chosen.pattern.isPlain(0)) {
        if (unpadded && cEnd) {
            plain[0] = MessagePattern::Argument(buffer.data(), cEnd - buffer.data());
        } else {
            plainNumber = unpadded ? NumberFormatter::cNumber(value, format, precision)
                                   : TranslatableText::formatArgument(value, fieldWidth, format, precision, fill);
            plain[0] = QStringView(plainNumber);
        }
    }
    return chosen.pattern.fill(plain, localized);
}

} // namespace Velmora
