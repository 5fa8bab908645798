#include "translatabletext_p.h"

#include <libintl.h>

#include <mutex>

namespace Velmora
{

namespace
{

// Binds the domain to the install prefix's catalogues once, unless the
// application bound it elsewhere before (relocated installs, tests).
void bindDomainOnce(const char *domain)
{
    static std::once_flag once;
    std::call_once(once, [domain] {
        const char *current = bindtextdomain(domain, nullptr);
        const char *standard = bindtextdomain("velmora-unbound-domain-probe", nullptr);
        if (!current || !standard || qstrcmp(current, standard) == 0)
            bindtextdomain(domain, VELMORA_LOCALE_DIR);
        bind_textdomain_codeset(domain, "UTF-8");
    });
}

QByteArray withContext(const QByteArray &context, const QByteArray &text)
{
    QByteArray key;
    key.reserve(context.size() + 1 + text.size());
    key.append(context).append('\004').append(text);
    return key;
}

} // namespace

TranslatableText makeText(const char *domain, const char *text)
{
    TranslatableText t;
    t.m_domain = domain;
    t.m_text = text;
    return t;
}

TranslatableText makeContextText(const char *domain, const char *context, const char *text)
{
    TranslatableText t = makeText(domain, text);
    t.m_context = context;
    return t;
}

TranslatableText makePluralText(const char *domain, const char *context, const char *singular,
                                const char *plural)
{
    TranslatableText t = makeContextText(domain, context, singular);
    t.m_plural = plural;
    t.m_isPlural = true;
    return t;
}

TranslatableText TranslatableText::withArgument(int value, int fieldWidth, int base, QChar fill) const
{
    TranslatableText t = *this;
    if (!t.m_hasCount) {
        t.m_hasCount = true;
        t.m_count = value;
    }
    t.m_arguments.append(QStringLiteral("%1").arg(value, fieldWidth, base, fill));
    return t;
}

TranslatableText TranslatableText::withArgument(double value, int fieldWidth, char format,
                                                int precision, QChar fill) const
{
    TranslatableText t = *this;
    t.m_arguments.append(QStringLiteral("%1").arg(value, fieldWidth, format, precision, fill));
    return t;
}

TranslatableText TranslatableText::withArgument(const QString &value, int fieldWidth, QChar fill) const
{
    TranslatableText t = *this;
    t.m_arguments.append(QStringLiteral("%1").arg(value, fieldWidth, fill));
    return t;
}

QString TranslatableText::translated() const
{
    if (m_text.isEmpty())
        return QString();
    bindDomainOnce(m_domain.constData());

    const QByteArray singular = m_context.isEmpty() ? m_text : withContext(m_context, m_text);
    if (m_isPlural) {
        const QByteArray plural = m_plural;
        const unsigned long n = m_count < 0 ? static_cast<unsigned long>(-m_count)
                                            : static_cast<unsigned long>(m_count);
        const char *result = dngettext(m_domain.constData(), singular.constData(), plural.constData(), n);
        if (result == singular.constData())
            return QString::fromUtf8(m_text);
        if (result == plural.constData())
            return QString::fromUtf8(m_plural);
        return QString::fromUtf8(result);
    }
    const char *result = dgettext(m_domain.constData(), singular.constData());
    if (result == singular.constData())
        return QString::fromUtf8(m_text);
    return QString::fromUtf8(result);
}

QString TranslatableText::toString() const
{
    const QString text = translated();
    return m_arguments.isEmpty() ? text : fillPlaceholders(text, m_arguments);
}

QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments)
{
    // Which placeholder numbers occur, so the i-th lowest takes argument i.
    bool present[100] = {};
    const qsizetype length = pattern.size();
    const QChar *text = pattern.constData();
    auto placeholderAt = [&](qsizetype i, qsizetype *end) -> int {
        if (text[i] != QLatin1Char('%') || i + 1 >= length || text[i + 1].unicode() < '0'
            || text[i + 1].unicode() > '9')
            return 0;
        int number = text[i + 1].unicode() - '0';
        qsizetype j = i + 2;
        if (j < length && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            number = number * 10 + (text[j].unicode() - '0');
            ++j;
        }
        *end = j;
        return number;
    };
    for (qsizetype i = 0; i < length; ++i) {
        qsizetype end;
        if (const int n = placeholderAt(i, &end))
            present[n] = true;
    }
    int argumentFor[100] = {};
    int next = 0;
    for (int n = 1; n < 100; ++n) {
        if (present[n])
            argumentFor[n] = next < arguments.size() ? ++next : 0;
    }

    QString result;
    result.reserve(length + 16);
    for (qsizetype i = 0; i < length; ++i) {
        qsizetype end;
        const int n = placeholderAt(i, &end);
        if (n && argumentFor[n]) {
            result.append(arguments.at(argumentFor[n] - 1));
            i = end - 1;
        } else {
            result.append(text[i]);
        }
    }
    return result;
}

} // namespace Velmora
