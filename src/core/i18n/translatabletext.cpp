// SPDX-License-Identifier: LGPL-2.1-or-later
#include "translatabletext_p.h"

#include "cataloguescope_p.h"
#include "gettextbinding_p.h"
#include "placeholderfiller_p.h"

namespace Velmora
{

namespace
{

// The texts come from static tables that live as long as the library: they
// are referred to, never copied. A null text is the empty one.
const char *staticText(const char *text)
{
    return text ? text : "";
}

} // namespace

// The length is measured once here and stored, so later lookups and rendering need not run through
// the text again. It is taken from the stored pointer, after null has become "", so a null text
// gets length 0.
TranslatableText makeText(const char *domain, const char *text)
{
    TranslatableText t;
    t.m_domain = staticText(domain);
    t.m_text = staticText(text);
    t.m_textLength = quint32(qstrlen(t.m_text));
    return t;
}

// A null context and an empty one end up the same: "" with length 0.
TranslatableText makeContextText(const char *domain, const char *context, const char *text)
{
    TranslatableText t = makeText(domain, text);
    t.m_context = staticText(context);
    t.m_contextLength = quint32(qstrlen(t.m_context));
    return t;
}

// The context's length is taken from the caller unchecked, which spares measuring it; with a null
// context the given length is dropped, so pointer and length still agree.
TranslatableText makeContextText(const char *domain, const char *context, quint32 contextLength, const char *text)
{
    TranslatableText t = makeText(domain, text);
    t.m_context = context ? context : "";
    t.m_contextLength = context ? contextLength : 0;
    return t;
}

// Nothing is measured here. The text length must be the bytes before the terminating null:
// toString() decodes that many when the source text is chosen, and pattern() takes 0 to mean an
// empty text.
TranslatableText makeContextText(const char *domain, const char *context, quint32 contextLength, const char *text,
                                 quint32 textLength)
{
    TranslatableText t;
    t.m_domain = staticText(domain);
    t.m_text = staticText(text);
    t.m_textLength = text ? textLength : 0;
    t.m_context = context ? context : "";
    t.m_contextLength = context ? contextLength : 0;
    return t;
}

TranslatableText makePluralText(const char *domain, const char *context, quint32 contextLength, const char *singular,
                                quint32 singularLength, const char *plural)
{
    // The singular is stored as the main text, so it is also the key for the lookup; the plural is
    // kept without a length.
    TranslatableText t = makeContextText(domain, context, contextLength, singular, singularLength);
    t.m_plural = staticText(plural);
    t.m_isPlural = true;
    return t;
}

TranslatableText makePluralText(const char *domain, const char *context, quint32 contextLength, const char *singular,
                                const char *plural)
{
    TranslatableText t = makeContextText(domain, context, contextLength, singular);
    t.m_plural = staticText(plural);
    t.m_isPlural = true;
    return t;
}

TranslatableText makePluralText(const char *domain, const char *context, const char *singular,
                                const char *plural)
{
    TranslatableText t = makeContextText(domain, context, singular);
    t.m_plural = staticText(plural);
    t.m_isPlural = true;
    return t;
}

// Without a width the fill has no effect, so base 10 can skip arg(). Otherwise 255 in base 16
// gives "ff", and 42 with width 5 and fill '0' gives "00042".
QString TranslatableText::formatArgument(int value, int fieldWidth, int base, QChar fill)
{
    if (fieldWidth == 0 && base == 10)
        return QString::number(value);
    return QStringLiteral("%1").arg(value, fieldWidth, base, fill);
}

QString TranslatableText::formatArgument(double value, int fieldWidth, char format, int precision, QChar fill)
{
    // Without a width, arg() formats a double exactly as number() does, minus
    // the pattern it has to parse and the copy it makes.
    if (fieldWidth == 0 && fill == QLatin1Char(' '))
        return QString::number(value, format, precision);
    return QStringLiteral("%1").arg(value, fieldWidth, format, precision, fill);
}

QString TranslatableText::formatArgument(const QString &value, int fieldWidth, QChar fill)
{
    if (fieldWidth == 0)
        return value;
    // A positive width pads on the left and a negative one on the right: "ab" becomes "   ab" for
    // 5 and "ab   " for -5.
    return QStringLiteral("%1").arg(value, fieldWidth, fill);
}

// Works on a copy of the argument lists, so *this keeps its own and one text can be filled in
// several ways. Both lists grow together, since the filler reads the number at the same index as
// its value.
TranslatableText TranslatableText::withFormatted(const QString &formatted, const int *count,
                                                 const NumberArgument &number) const
{
    TranslatableText t = *this;
    auto *arguments = m_arguments ? new Arguments(*m_arguments) : new Arguments;
    arguments->values.append(formatted);
    arguments->numbers.append(number);
    // The first integer argument decides the plural form; later ones only fill placeholders. After
    // withArgument(3).withArgument(5) the count is still 3.
    if (count && !arguments->hasCount) {
        arguments->hasCount = true;
        arguments->count = *count;
    }
    t.m_arguments.reset(arguments);
    return t;
}

TranslatableText TranslatableText::withArgument(int value, int fieldWidth, int base, QChar fill) const
{
    return withFormatted(formatArgument(value, fieldWidth, base, fill), &value,
                         NumberArgument::integer(value, fieldWidth, base, fill));
}

TranslatableText TranslatableText::withArgument(double value, int fieldWidth, char format,
                                                int precision, QChar fill) const
{
    // A double passes no count, so it leaves the choice of plural form to an integer argument,
    // before or after it.
    return withFormatted(formatArgument(value, fieldWidth, format, precision, fill), nullptr,
                         NumberArgument::real(value, fieldWidth, format, precision, fill));
}

TranslatableText TranslatableText::withArgument(const QString &value, int fieldWidth, QChar fill) const
{
    // The empty NumberArgument holds this value's place, so that numbers added later keep the
    // index of their values.
    return withFormatted(formatArgument(value, fieldWidth, fill), nullptr, NumberArgument());
}

namespace
{

QString render(const char *text, qsizetype length, const QString *arguments, qsizetype argumentCount,
               const NumberArgument *numbers)
{
    // Without arguments the text is only decoded, and a "%1" in it stays as written.
    return argumentCount ? PlaceholderFiller::fill(text, length, arguments, argumentCount, numbers)
                         : QString::fromUtf8(text, length);
}

} // namespace

const char *TranslatableText::pattern(unsigned long count, bool *translated) const
{
    if (translated)
        *translated = false;
    // In gettext the empty message id stands for the catalogue's header, which must not appear as
    // a text, so no lookup is made.
    if (m_textLength == 0)
        return "";
    const char *result = GettextBinding::lookup(m_domain, m_context, m_contextLength, m_text, m_textLength, m_plural,
                                                m_isPlural, count);
    // Pointers are compared, not contents: a translation spelled like its source still counts as
    // translated if it lies elsewhere.
    if (result == m_text || (m_isPlural && result == m_plural))
        return result;
    if (translated)
        *translated = true;
    return result;
}

QString TranslatableText::toString(const QString *arguments, qsizetype argumentCount, qlonglong count,
                                   const NumberArgument *numbers) const
{
    // Negating count + 1 avoids the overflow that negating the lowest qlonglong would cause. For
    // -5 it gives 4, then 5, so a negative number takes the plural form of its magnitude.
    const unsigned long magnitude = count < 0 ? static_cast<unsigned long>(-(count + 1)) + 1
                                              : static_cast<unsigned long>(count);
    const char *chosen = GettextBinding::lookup(m_domain, m_context, m_contextLength, m_text, m_textLength, m_plural,
                                                m_isPlural, magnitude);
    if (!chosen)
        return QString();
    // The stored length belongs to the source text alone; a translation or the source plural has
    // to be measured.
    return render(chosen, chosen == m_text ? qsizetype(m_textLength) : qstrlen(chosen), arguments, argumentCount,
                  numbers);
}

QString renderMessage(const char *domain, const char *context, const char *text)
{
    const CatalogueScope *scope = CatalogueScope::current();
    // A current scope for the same domain answers alone: where it has no translation the source
    // text is used, without asking GettextBinding.
    if (scope && qstrcmp(scope->domain(), domain) == 0) {
        if (!text || !*text)
            return QString();
        const char *translated = scope->translate(context, text);
        return QString::fromUtf8(translated ? translated : text);
    }
    const char *chosen = GettextBinding::lookup(domain, context, context ? qstrlen(context) : 0, text,
                                                text ? qstrlen(text) : 0, nullptr, false, 0);
    return chosen ? QString::fromUtf8(chosen) : QString();
}

// Placeholders, the count's included, are left in the returned text for the caller to fill.
QString renderPluralMessage(const char *domain, const char *context, const char *singular, const char *plural,
                            qlonglong count)
{
    const char *chosen = GettextBinding::lookup(domain, context, context ? qstrlen(context) : 0, singular,
                                                singular ? qstrlen(singular) : 0, plural, true, count);
    return chosen ? QString::fromUtf8(chosen) : QString();
}

QString TranslatableText::toString() const
{
    // With no arguments there is no count either, so a plural text takes its form for 0.
    if (!m_arguments)
        return toString(nullptr, 0, 0);
    return toString(m_arguments->values.constData(), m_arguments->values.size(), m_arguments->count,
                    m_arguments->numbers.constData());
}

} // namespace Velmora
