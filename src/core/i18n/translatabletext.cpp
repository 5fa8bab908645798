// SPDX-License-Identifier: LGPL-2.1-or-later
#include "translatabletext_p.h"

#include <QVarLengthArray>
#include <QtAlgorithms>

#include <QFile>

#include <dlfcn.h>
#include <libintl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <clocale>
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
// are referred to, never copied. A null text is the empty one.
const char *staticText(const char *text)
{
    return text ? text : "";
}

} // namespace

TranslatableText makeText(const char *domain, const char *text)
{
    TranslatableText t;
    t.m_domain = staticText(domain);
    t.m_text = staticText(text);
    t.m_textLength = quint32(qstrlen(t.m_text));
    return t;
}

TranslatableText makeContextText(const char *domain, const char *context, const char *text)
{
    TranslatableText t = makeText(domain, text);
    t.m_context = staticText(context);
    t.m_contextLength = quint32(qstrlen(t.m_context));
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

TranslatableText TranslatableText::withFormatted(const QString &formatted, const int *count,
                                                 const NumberArgument &number) const
{
    TranslatableText t = *this;
    auto *arguments = m_arguments ? new Arguments(*m_arguments) : new Arguments;
    arguments->values.append(formatted);
    arguments->numbers.append(number);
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
    return withFormatted(formatArgument(value, fieldWidth, format, precision, fill), nullptr,
                         NumberArgument::real(value, fieldWidth, format, precision, fill));
}

TranslatableText TranslatableText::withArgument(const QString &value, int fieldWidth, QChar fill) const
{
    return withFormatted(formatArgument(value, fieldWidth, fill), nullptr, NumberArgument());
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
    // Called at a '%' only.
    auto placeholderAt = [&](qsizetype i, qsizetype *end, bool *localized) -> int {
        qsizetype first = i + 1;
        const bool isLocalized = first < length && codeUnit(text[first]) == 'L';
        if (isLocalized)
            ++first;
        if (!isDigit(first))
            return 0;
        *localized = isLocalized;
        int number = codeUnit(text[first]) - '0';
        qsizetype j = first + 1;
        if (isDigit(j)) {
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

// The catalogue key of a message with a context is "context\004text"; built
// on the stack, since amount formats are looked up at every rendering.
using MessageKey = QVarLengthArray<char, 256>;

const char *messageKey(MessageKey &key, const char *context, qsizetype contextLength, const char *text,
                       qsizetype textLength)
{
    if (contextLength == 0)
        return text;
    key.resize(contextLength + 1 + textLength + 1);
    char *k = key.data();
    memcpy(k, context, contextLength);
    k[contextLength] = '\004';
    memcpy(k + contextLength + 1, text, textLength + 1);
    return k;
}

// toString() of a message given by its parts; the lengths are those of the
// texts, which are null-terminated.
QString translate(const char *domain, const char *context, qsizetype contextLength, const char *text,
                  qsizetype textLength, const char *plural, bool isPlural, const QString *arguments,
                  qsizetype argumentCount, qlonglong count, const NumberArgument *numbers)
{
    if (textLength == 0)
        return QString();
    bindDomainOnce(domain);

    MessageKey key;
    const char *singular = messageKey(key, context, contextLength, text, textLength);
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
    return translate(m_domain, m_context, m_contextLength, m_text, m_textLength, m_plural, m_isPlural, arguments,
                     argumentCount, count, numbers);
}

QString renderMessage(const char *domain, const char *context, const char *text)
{
    const CatalogueScope *scope = CatalogueScope::current();
    if (scope && qstrcmp(scope->domain(), domain) == 0) {
        if (!text || !*text)
            return QString();
        const char *translated = scope->translate(context, text);
        return QString::fromUtf8(translated ? translated : text);
    }
    return translate(domain, context, context ? qstrlen(context) : 0, text, text ? qstrlen(text) : 0, nullptr,
                     false, nullptr, 0, 0, nullptr);
}

QString renderPluralMessage(const char *domain, const char *context, const char *singular, const char *plural,
                            qlonglong count)
{
    return translate(domain, context, context ? qstrlen(context) : 0, singular, singular ? qstrlen(singular) : 0,
                     plural, true, nullptr, 0, count, nullptr);
}

const char *translatedMessage(const char *domain, const char *context, const char *text)
{
    const qsizetype textLength = text ? qstrlen(text) : 0;
    if (textLength == 0)
        return nullptr;
    bindDomainOnce(domain);
    MessageKey key;
    const char *message = messageKey(key, context, context ? qstrlen(context) : 0, text, textLength);
    const char *result = dgettext(domain, message);
    // An untranslated message comes back as the key itself.
    return result == message ? nullptr : result;
}

bool hasCatalogue(const char *domain)
{
    bindDomainOnce(domain);
    // gettext answers the empty message with the header entry of the
    // catalogue it found for the language in force (msgfmt --check requires
    // one of every catalogue), and with the message itself when it found none.
    const char *header = dgettext(domain, "");
    return header && *header;
}

QString TranslatableText::toString() const
{
    if (!m_arguments)
        return toString(nullptr, 0, 0);
    return toString(m_arguments->values.constData(), m_arguments->values.size(), m_arguments->count,
                    m_arguments->numbers.constData());
}

QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments,
                         const QList<NumberArgument> &numbers)
{
    QList<NumberArgument> described = numbers;
    described.resize(arguments.size());
    return fill(pattern.constData(), pattern.size(), arguments.constData(), arguments.size(),
                described.constData());
}

// A GNU message catalogue, mapped, and looked up as gettext does: through
// its hash table, or by binary search over the sorted originals where it has
// none. Only the strings a lookup reaches are touched.
class CatalogueFile
{
public:
    // Null unless the file is a little-endian catalogue of revision 0 in
    // UTF-8 whose header is exactly @p header.
    static std::unique_ptr<CatalogueFile> open(const QString &path, const char *header);
    const char *find(const char *key) const;
    /// find() of "context\004text" (of text alone for an empty context),
    /// given the hash of "context\004" (hashOf() with no text).
    const char *find(const char *context, quint32 contextLength, quint64 contextHash, const char *text) const;
    /// The same, given the key's whole hash.
    const char *findHashed(const char *context, quint32 contextLength, quint32 keyHash, const char *text) const;

    // gettext's hash of a key, continued over @p length more bytes.
    static constexpr quint64 hashOf(quint64 hash, const char *bytes, qsizetype length)
    {
        for (qsizetype i = 0; i < length; ++i) {
            hash = (hash << 4) + uchar(bytes[i]);
            const quint64 high = hash & (~quint64(0) << 28);
            hash ^= (high >> 24) ^ high;
        }
        return hash;
    }
    bool hasHashTable() const { return m_hashSize > 2; }

private:
    bool fits(quint64 offset, quint64 length) const { return offset + length <= m_size; }
    quint32 word(quint64 offset) const
    {
        quint32 value;
        memcpy(&value, m_data + offset, sizeof value);
        return value;
    }
    // String i of a table, or null when it does not end inside the file.
    const char *string(quint32 table, quint32 i, quint32 *length = nullptr) const
    {
        const quint32 size = word(table + 8ull * i);
        const quint32 offset = word(table + 8ull * i + 4);
        if (!fits(offset, quint64(size) + 1) || m_data[offset + size] != '\0')
            return nullptr;
        if (length)
            *length = size;
        return reinterpret_cast<const char *>(m_data) + offset;
    }
    bool matches(quint32 i, const char *key, quint32 keyLength) const;
    // The translation of the first entry of the hash table's chain for
    // @p value that @p isKey accepts (given the entry's index), as gettext
    // walks it; each probe visits a new slot, so the walk is bounded by the
    // table's size. Only for a file with a hash table.
    template<typename IsKey>
    const char *probe(quint32 value, IsKey isKey) const
    {
        quint32 index = value % m_hashSize;
        const quint32 step = 1 + value % (m_hashSize - 2);
        for (quint32 probes = 0; probes < m_hashSize; ++probes) {
            const quint32 entry = word(m_hashTable + 4ull * index);
            if (entry == 0)
                return nullptr;
            if (entry - 1 < m_count && isKey(entry - 1))
                return string(m_translations, entry - 1);
            index = index >= m_hashSize - step ? index - (m_hashSize - step) : index + step;
        }
        return nullptr;
    }

    QFile m_file;
    const uchar *m_data = nullptr;
    quint64 m_size = 0;
    quint32 m_count = 0;
    quint32 m_originals = 0;
    quint32 m_translations = 0;
    quint32 m_hashSize = 0;
    quint32 m_hashTable = 0;
};

std::unique_ptr<CatalogueFile> CatalogueFile::open(const QString &path, const char *header)
{
    auto catalogue = std::make_unique<CatalogueFile>();
    CatalogueFile &c = *catalogue;
    c.m_file.setFileName(path);
    if (!c.m_file.open(QIODevice::ReadOnly) || c.m_file.size() < 28)
        return nullptr;
    c.m_size = quint64(c.m_file.size());
    c.m_data = c.m_file.map(0, c.m_file.size());
    if (!c.m_data || c.word(0) != 0x950412deu || (c.word(4) >> 16) != 0)
        return nullptr;
    c.m_count = c.word(8);
    c.m_originals = c.word(12);
    c.m_translations = c.word(16);
    c.m_hashSize = c.word(20);
    c.m_hashTable = c.word(24);
    if (c.m_count == 0 || !c.fits(c.m_originals, 8ull * c.m_count) || !c.fits(c.m_translations, 8ull * c.m_count)
        || (c.m_hashSize > 2 && !c.fits(c.m_hashTable, 4ull * c.m_hashSize)))
        return nullptr;
    const char *ownHeader = c.find("");
    if (!ownHeader || strcmp(ownHeader, header) != 0 || !strstr(ownHeader, "charset=UTF-8"))
        return nullptr;
    return catalogue;
}

bool CatalogueFile::matches(quint32 i, const char *key, quint32 keyLength) const
{
    // At least as long: a plural entry holds both forms, split by a NUL.
    quint32 length;
    const char *original = string(m_originals, i, &length);
    return original && length >= keyLength && strcmp(key, original) == 0;
}

// The tables' precomputed keys hash as the run-time lookup does.
static_assert(catalogueKeyHash("unit synonyms", "m;metre") ==
              quint32(CatalogueFile::hashOf(CatalogueFile::hashOf(0, "unit synonyms\004", 14), "m;metre", 7)));
static_assert(catalogueKeyHash(nullptr, "Länge") == quint32(CatalogueFile::hashOf(0, "Länge", 6)));

const char *CatalogueFile::find(const char *context, quint32 contextLength, quint64 contextHash,
                                const char *text) const
{
    return findHashed(context, contextLength, quint32(hashOf(contextHash, text, qstrlen(text))), text);
}

const char *CatalogueFile::findHashed(const char *context, quint32 contextLength, quint32 value,
                                      const char *text) const
{
    const quint32 textLength = quint32(qstrlen(text));
    const quint32 keyLength = contextLength ? contextLength + 1 + textLength : textLength;
    return probe(value, [&](quint32 i) {
        quint32 length;
        const char *original = string(m_originals, i, &length);
        // A match ends where the key does (a plural original goes on after
        // its NUL), so the pieces compared lie inside it.
        return original && length >= keyLength && original[keyLength] == '\0'
            && (contextLength == 0
                    ? strcmp(original, text) == 0
                    : memcmp(original, context, contextLength) == 0 && original[contextLength] == '\004'
                        && strcmp(original + contextLength + 1, text) == 0);
    });
}

const char *CatalogueFile::find(const char *key) const
{
    const quint32 keyLength = quint32(qstrlen(key));
    if (m_hashSize > 2) {
        return probe(quint32(hashOf(0, key, keyLength)),
                     [&](quint32 i) { return matches(i, key, keyLength); });
    }
    quint32 low = 0;
    quint32 high = m_count;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        const char *original = string(m_originals, middle);
        if (!original)
            return nullptr;
        const int order = strcmp(key, original);
        if (order == 0)
            return string(m_translations, middle);
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

namespace
{

thread_local const CatalogueScope *activeScope = nullptr;

// glibc's spelling of a codeset in file names: letters and digits only, in
// lower case, "iso" before an all-digit name.
QByteArray normalizedCodeset(const QByteArray &codeset)
{
    QByteArray result;
    bool onlyDigits = true;
    for (const char c : codeset) {
        if (QChar::isLetterOrNumber(uchar(c)) && uchar(c) < 0x80) {
            result.append(char(QChar::toLower(uchar(c))));
            onlyDigits = onlyDigits && c >= '0' && c <= '9';
        }
    }
    return onlyDigits ? "iso" + result : result;
}

// The one catalogue file of @p domain that gettext can read for the
// language in force, or an empty path when there may be none or several
// (several languages, or a language with files for more than one of the
// variants that gettext falls back through).
QString catalogueFilePath(const char *domain)
{
    const char *directory = bindtextdomain(domain, nullptr);
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    if (!directory || !locale)
        return QString();
    QByteArray language = qgetenv("LANGUAGE");
    if (language.isEmpty())
        language = locale;
    if (language.isEmpty() || language.contains(':'))
        return QString();

    // language[_territory][.codeset][@modifier], each part but the first optional.
    QByteArray rest = language;
    QByteArray modifier;
    QByteArray codeset;
    QByteArray territory;
    if (const qsizetype at = rest.indexOf('@'); at >= 0) {
        modifier = rest.mid(at);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf('.'); dot >= 0) {
        codeset = rest.mid(dot + 1);
        rest.truncate(dot);
    }
    if (const qsizetype underscore = rest.indexOf('_'); underscore >= 0) {
        territory = rest.mid(underscore);
        rest.truncate(underscore);
    }
    QList<QByteArray> codesets{QByteArray()};
    if (!codeset.isEmpty())
        codesets << "." + codeset << "." + normalizedCodeset(codeset);
    QString found;
    QList<QByteArray> tried;
    for (const QByteArray &t : {territory, QByteArray()}) {
        for (const QByteArray &c : codesets) {
            for (const QByteArray &m : {modifier, QByteArray()}) {
                const QByteArray variant = rest + t + c + m;
                if (tried.contains(variant))
                    continue;
                tried << variant;
                const QString path = QFile::decodeName(QByteArray(directory) + '/' + variant + "/LC_MESSAGES/"
                                                       + domain + ".mo");
                if (QFile::exists(path)) {
                    if (!found.isEmpty())
                        return QString();
                    found = path;
                }
            }
        }
    }
    return found;
}

} // namespace

CatalogueScope::CatalogueScope(const char *domain)
    : m_domain(domain)
    , m_hasCatalogue(Velmora::hasCatalogue(domain))
    , m_outer(activeScope)
{
    if (m_hasCatalogue) {
        const QString path = catalogueFilePath(domain);
        if (!path.isEmpty())
            m_file = CatalogueFile::open(path, dgettext(domain, "")).release();
    }
    activeScope = this;
}

CatalogueScope::~CatalogueScope()
{
    activeScope = m_outer;
    delete m_file;
}

const CatalogueScope *CatalogueScope::current()
{
    return activeScope;
}

const char *CatalogueScope::translate(const char *context, const char *text) const
{
    if (!m_hasCatalogue)
        return nullptr;
    if (!m_file)
        return translatedMessage(m_domain, context, text);
    if (!text || !*text)
        return nullptr;
    const qsizetype contextLength = context ? qstrlen(context) : 0;
    if (!m_file->hasHashTable()) {
        MessageKey key;
        return m_file->find(messageKey(key, context, contextLength, text, qstrlen(text)));
    }
    // The few contexts recur for every unit: their part of the hash is kept.
    quint64 contextHash = 0;
    if (contextLength) {
        const auto cached = std::find_if(m_contextHashes.cbegin(), m_contextHashes.cend(),
                                         [context](const ContextHash &c) { return c.context == context; });
        if (cached != m_contextHashes.cend()) {
            contextHash = cached->hash;
        } else {
            contextHash = CatalogueFile::hashOf(CatalogueFile::hashOf(0, context, contextLength), "\004", 1);
            m_contextHashes[m_nextContextHash++ % m_contextHashes.size()] = {context, contextHash};
        }
    }
    return m_file->find(context, quint32(contextLength), contextHash, text);
}

const char *CatalogueScope::translate(const char *context, const char *text, quint32 keyHash) const
{
    if (!m_hasCatalogue || !m_file || !m_file->hasHashTable())
        return translate(context, text);
    if (!text || !*text)
        return nullptr;
    return m_file->findHashed(context, quint32(context ? qstrlen(context) : 0), keyHash, text);
}

} // namespace Velmora
