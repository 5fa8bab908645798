#include "translatabletext_p.h"

#include <QVarLengthArray>
#include <QtAlgorithms>

#include <dlfcn.h>
#include <libintl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace Velmora
{

namespace
{

// The catalogues installed beside this library: its own directory followed
// by the path from the library directory to the locale directory, so that a
// tree installed under any prefix finds its own. The configured directory
// where there is no such directory (the library's objects linked into a
// program, a library moved on its own).
QByteArray installedLocaleDir()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&installedLocaleDir), &info) && info.dli_fname) {
        QByteArray dir(info.dli_fname);
        dir.truncate(dir.lastIndexOf('/') + 1);
        dir += VELMORA_LOCALE_DIR_FROM_LIBDIR;
        struct stat status;
        if (!dir.startsWith(VELMORA_LOCALE_DIR_FROM_LIBDIR) && stat(dir.constData(), &status) == 0
            && S_ISDIR(status.st_mode))
            return dir;
    }
    return QByteArray(VELMORA_LOCALE_DIR);
}

// Binds the domain to the installed catalogues once, unless the application
// bound it elsewhere before.
void bindDomainOnce(const char *domain)
{
    static std::once_flag once;
    std::call_once(once, [domain] {
        const char *current = bindtextdomain(domain, nullptr);
        const char *standard = bindtextdomain("velmora-unbound-domain-probe", nullptr);
        if (!current || !standard || qstrcmp(current, standard) == 0)
            bindtextdomain(domain, installedLocaleDir().constData());
        bind_textdomain_codeset(domain, "UTF-8");
    });
}

// The texts come from static tables that live as long as the library: they
// are referred to, never copied.
QByteArray staticText(const char *text)
{
    return text ? QByteArray::fromRawData(text, qstrlen(text)) : QByteArray();
}

} // namespace

TranslatableText makeText(const char *domain, const char *text)
{
    TranslatableText t;
    t.m_domain = staticText(domain);
    t.m_text = staticText(text);
    return t;
}

TranslatableText makeContextText(const char *domain, const char *context, const char *text)
{
    TranslatableText t = makeText(domain, text);
    t.m_context = staticText(context);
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
    return QStringLiteral("%1").arg(value, fieldWidth, fill);
}

QString NumberArgument::localized(const QString &plain) const
{
    switch (kind) {
    case Integer:
        return QStringLiteral("%L1").arg(integerValue, fieldWidth, precisionOrBase, fill);
    case Real:
        return QStringLiteral("%L1").arg(realValue, fieldWidth, format, precisionOrBase, fill);
    case NotANumber:
        break;
    }
    return plain;
}

TranslatableText TranslatableText::withArgument(int value, int fieldWidth, int base, QChar fill) const
{
    TranslatableText t = *this;
    if (!t.m_hasCount) {
        t.m_hasCount = true;
        t.m_count = value;
    }
    t.m_arguments.append(formatArgument(value, fieldWidth, base, fill));
    t.m_numbers.resize(t.m_arguments.size() - 1);
    t.m_numbers.append(NumberArgument::integer(value, fieldWidth, base, fill));
    return t;
}

TranslatableText TranslatableText::withArgument(double value, int fieldWidth, char format,
                                                int precision, QChar fill) const
{
    TranslatableText t = *this;
    t.m_arguments.append(formatArgument(value, fieldWidth, format, precision, fill));
    t.m_numbers.resize(t.m_arguments.size() - 1);
    t.m_numbers.append(NumberArgument::real(value, fieldWidth, format, precision, fill));
    return t;
}

TranslatableText TranslatableText::withArgument(const QString &value, int fieldWidth, QChar fill) const
{
    TranslatableText t = *this;
    t.m_arguments.append(formatArgument(value, fieldWidth, fill));
    return t;
}

namespace
{

inline char16_t codeUnit(QChar c)
{
    return c.unicode();
}

inline char16_t codeUnit(char c)
{
    return static_cast<unsigned char>(c);
}

inline QChar *appendRun(QChar *out, const QChar *run, qsizetype length)
{
    std::memcpy(static_cast<void *>(out), run, length * sizeof(QChar));
    return out + length;
}

// A '%' never occurs inside a multi-byte UTF-8 sequence, so runs between
// placeholders are whole characters. Most are ASCII, which needs no decoding;
// a run never decodes to more UTF-16 code units than it has bytes.
inline QChar *appendRun(QChar *out, const char *run, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(run[i]) >= 0x80) {
            const QString decoded = QString::fromUtf8(run, length);
            return appendRun(out, decoded.constData(), decoded.size());
        }
    }
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(run[i]);
    return out + length;
}

// The placeholder rule of fillPlaceholders() over UTF-16 or UTF-8 text.
// "%L1" shares its number with "%1", as in QString::arg(); it renders the
// argument's number in the default locale.
template<typename Char>
QString fill(const Char *text, qsizetype length, const QString *arguments, qsizetype argumentCount,
             const NumberArgument *numbers)
{
    auto isDigit = [&](qsizetype i) { return i < length && codeUnit(text[i]) >= '0' && codeUnit(text[i]) <= '9'; };
    auto placeholderAt = [&](qsizetype i, qsizetype *end, bool *localized = nullptr) -> int {
        if (codeUnit(text[i]) != '%' || i + 1 >= length)
            return 0;
        qsizetype first = i + 1;
        const bool isLocalized = codeUnit(text[first]) == 'L';
        if (isLocalized)
            ++first;
        if (!isDigit(first))
            return 0;
        if (localized)
            *localized = isLocalized;
        int number = codeUnit(text[first]) - '0';
        qsizetype j = first + 1;
        if (j < length && codeUnit(text[j]) >= '0' && codeUnit(text[j]) <= '9') {
            number = number * 10 + (codeUnit(text[j]) - '0');
            ++j;
        }
        *end = j;
        return number;
    };
    // Which placeholder numbers occur, so the i-th lowest takes argument i:
    // the argument of a number is the count of lower numbers present.
    quint64 present[2] = {0, 0};
    bool anyLocalized = false;
    for (qsizetype i = 0; i < length; ++i) {
        if (codeUnit(text[i]) != '%')
            continue;
        qsizetype end;
        bool wantsLocale = false;
        if (const int n = placeholderAt(i, &end, &wantsLocale)) {
            present[n / 64] |= quint64(1) << (n % 64);
            anyLocalized |= wantsLocale;
        }
    }
    auto argumentFor = [&](int n) -> qsizetype {
        const quint64 below = n < 64 ? present[0] & ((quint64(1) << n) - 1)
                                     : present[1] & ((quint64(1) << (n - 64)) - 1);
        const qsizetype rank = qPopulationCount(below) + (n < 64 ? 0 : qPopulationCount(present[0]));
        return rank < argumentCount ? rank + 1 : 0;
    };

    qsizetype size = length;
    for (qsizetype i = 0; i < argumentCount; ++i)
        size += arguments[i].size();
    // Only translations have "%L" placeholders: the localized forms are made
    // for them alone.
    std::unique_ptr<QString[]> localized;
    if (anyLocalized) {
        localized.reset(new QString[argumentCount]);
        for (qsizetype i = 0; i < argumentCount; ++i) {
            localized[i] = numbers ? numbers[i].localized(arguments[i]) : arguments[i];
            size += localized[i].size();
        }
    }
    QString result(size, Qt::Uninitialized);
    QChar *const begin = result.data();
    QChar *out = begin;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (codeUnit(text[i]) != '%')
            continue;
        qsizetype end;
        bool wantsLocale = false;
        const int n = placeholderAt(i, &end, &wantsLocale);
        if (!n)
            continue;
        if (const qsizetype argument = argumentFor(n)) {
            out = appendRun(out, text + runStart, i - runStart);
            const QString &value = wantsLocale ? localized[argument - 1] : arguments[argument - 1];
            out = appendRun(out, value.constData(), value.size());
            runStart = end;
            i = end - 1;
        }
    }
    out = appendRun(out, text + runStart, length - runStart);
    result.truncate(out - begin);
    return result;
}

QString render(const char *text, qsizetype length, const QString *arguments, qsizetype argumentCount,
               const NumberArgument *numbers)
{
    return argumentCount ? fill(text, length, arguments, argumentCount, numbers) : QString::fromUtf8(text, length);
}

} // namespace

namespace
{

// toString() of a message given by its parts; the lengths are those of the
// texts, which are null-terminated.
QString translate(const char *domain, const char *context, qsizetype contextLength, const char *text,
                  qsizetype textLength, const char *plural, bool isPlural, const QString *arguments,
                  qsizetype argumentCount, qlonglong count, const NumberArgument *numbers)
{
    if (textLength == 0)
        return QString();
    bindDomainOnce(domain);

    // The catalogue key of a message with a context is "context\004text";
    // built on the stack, since amount formats are looked up at every rendering.
    QVarLengthArray<char, 256> key;
    const char *singular = text;
    if (contextLength != 0) {
        key.resize(contextLength + 1 + textLength + 1);
        char *k = key.data();
        memcpy(k, context, contextLength);
        k[contextLength] = '\004';
        memcpy(k + contextLength + 1, text, textLength + 1);
        singular = k;
    }
    const char *result;
    if (isPlural) {
        const unsigned long n = count < 0 ? static_cast<unsigned long>(-count) : static_cast<unsigned long>(count);
        result = dngettext(domain, singular, plural, n);
        if (result == plural)
            return render(plural, qstrlen(plural), arguments, argumentCount, numbers);
    } else {
        result = dgettext(domain, singular);
    }
    // An untranslated message comes back as the key itself.
    if (result == singular)
        return render(text, textLength, arguments, argumentCount, numbers);
    return render(result, qstrlen(result), arguments, argumentCount, numbers);
}

} // namespace

QString TranslatableText::toString(const QString *arguments, qsizetype argumentCount, qlonglong count,
                                   const NumberArgument *numbers) const
{
    return translate(m_domain.constData(), m_context.constData(), m_context.size(), m_text.constData(),
                     m_text.size(), m_plural.constData(), m_isPlural, arguments, argumentCount, count, numbers);
}

QString renderMessage(const char *domain, const char *context, const char *text)
{
    return translate(domain, context, context ? qstrlen(context) : 0, text, text ? qstrlen(text) : 0, nullptr,
                     false, nullptr, 0, 0, nullptr);
}

QString TranslatableText::toString() const
{
    QList<NumberArgument> numbers = m_numbers;
    numbers.resize(m_arguments.size());
    return toString(m_arguments.constData(), m_arguments.size(), m_count, numbers.constData());
}

QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments,
                         const QList<NumberArgument> &numbers)
{
    QList<NumberArgument> described = numbers;
    described.resize(arguments.size());
    return fill(pattern.constData(), pattern.size(), arguments.constData(), arguments.size(),
                described.constData());
}

} // namespace Velmora
