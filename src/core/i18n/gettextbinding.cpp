// SPDX-License-Identifier: LGPL-2.1-or-later
#include "gettextbinding_p.h"

#include "cataloguefile_p.h"
#include "logging_p.h"
#include "mappedfile_p.h"

#include <QByteArray>
#include <QChar>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMessageLogger>

#include <dlfcn.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#if defined(__GLIBC__)
// glibc's count of changes to the locale and to the bindings of domains.
extern "C" int _nl_msg_cat_cntr;
#endif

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

// One flag per domain, kept for the life of the process: a flag is never
// removed, so a reference to it stays valid outside the lock.
std::once_flag &bindingFlag(const char *domain)
{
    static std::mutex lock;
    static auto *flags = new std::map<std::string, std::unique_ptr<std::once_flag>, std::less<>>;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = flags->find(std::string_view(domain));
    if (found == flags->end())
        found = flags->emplace(domain, std::make_unique<std::once_flag>()).first;
    return *found->second;
}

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

// language[_territory][.codeset][@modifier] and what gettext falls back
// to, most specific first.
QList<QByteArray> languageVariants(const QByteArray &language)
{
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
    QList<QByteArray> codesets;
    if (!codeset.isEmpty())
        codesets << "." + codeset << "." + normalizedCodeset(codeset);
    codesets << QByteArray();
    // The modifier is dropped last, the codeset first.
    QList<QByteArray> variants;
    for (const QByteArray &m : {modifier, QByteArray()}) {
        for (const QByteArray &t : {territory, QByteArray()}) {
            for (const QByteArray &c : std::as_const(codesets)) {
                const QByteArray variant = rest + t + c + m;
                if (!variants.contains(variant))
                    variants << variant;
            }
        }
    }
    return variants;
}

// The locale alias that gettext applies to a language name ("german"), or
// null. The file is kept as read and searched for the one name asked: a
// table of every alias cost a tenth of a translated start-up, for the one or
// two names a process asks for.
QByteArray localeAlias(const QByteArray &language)
{
    // Mapped for the life of the process through the system's calls: the
    // first use of Qt's file classes in a process cost a tenth of a
    // translated start-up. Bounded: the file is a few kilobytes.
    static const MappedFile *const file = [] {
        auto *const mapped = new MappedFile;
        mapped->map(QStringLiteral("/usr/share/locale/locale.alias"));
        return mapped;
    }();
    const QByteArrayView text(file->data(), qMin<qsizetype>(file->size(), 1 << 20));
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char *line = text.data();
    const char *const end = line + text.size();
    // The first line that names the language with a value counts.
    while (line < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(line, '\n', std::size_t(end - line)));
        if (!lineEnd)
            lineEnd = end;
        const char *name = line;
        while (name < lineEnd && isBlank(*name))
            ++name;
        if (name < lineEnd && *name != '#') {
            const char *nameEnd = name;
            while (nameEnd < lineEnd && !isBlank(*nameEnd))
                ++nameEnd;
            if (QByteArrayView(name, nameEnd - name) == language) {
                const char *value = nameEnd;
                while (value < lineEnd && isBlank(*value))
                    ++value;
                const char *valueEnd = value;
                while (valueEnd < lineEnd && !isBlank(*valueEnd))
                    ++valueEnd;
                if (value < valueEnd)
                    return QByteArray(value, valueEnd - value);
            }
        }
        line = lineEnd + 1;
    }
    return QByteArray();
}

// What has been checked, for the life of the process: the verdict on each
// file, and on each situation (domain, its directory, the locale of
// messages and LANGUAGE) that decides which files gettext opens.
struct CatalogueChecks {
    std::mutex lock;
    QHash<QString, bool> files;
    QHash<QByteArray, bool> situations;
};

CatalogueChecks &catalogueChecks()
{
    static auto *checks = new CatalogueChecks;
    return *checks;
}

// Whether @p file can be handed to gettext; a malformed one is named once.
QString problemOfUnmapped(const QString &path, bool *readable)
{
    QFile file(path);
    *readable = file.open(QIODevice::ReadOnly);
    if (!*readable)
        return QString();
    qsizetype size = qsizetype(file.size());
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    QByteArray read;
    if (!data) {
        // A file that cannot be mapped, such as a pipe.
        read = file.read(64 << 20);
        data = reinterpret_cast<const uchar *>(read.constData());
        size = read.size();
    }
    return CatalogueFile::problem(data, size);
}

bool isSound(const QString &path, QStringList *warnings)
{
    // A regular file is mapped without Qt's file classes; anything else is
    // read as Qt reads it.
    MappedFile mapped;
    QString problem;
    if (mapped.map(path)) {
        problem = CatalogueFile::problem(mapped.data(), mapped.size());
        CheckedMappings *const kept = CheckedMappings::current();
        if (kept && problem.isEmpty())
            kept->keep(path, mapped);
    } else {
        bool readable = false;
        problem = problemOfUnmapped(path, &readable);
        if (!readable)
            return true; // gettext cannot read it either
    }
    if (problem.isEmpty())
        return true;
    warnings->append(QStringLiteral("The message catalogue %1 is malformed (%2) and is not used").arg(path, problem));
    return false;
}

bool checkSituation(const char *domain, const QByteArray &situation)
{
    CatalogueChecks &checks = catalogueChecks();
    QStringList warnings;
    bool sound = true;
    {
        const std::lock_guard<std::mutex> guard(checks.lock);
        const auto known = checks.situations.constFind(situation);
        if (known != checks.situations.cend())
            return *known;
        // Every file gettext may open: the locale's too where LANGUAGE
        // names others.
        QList<QByteArray> languages = GettextBinding::languagesInForce();
        const char *locale = std::setlocale(LC_MESSAGES, nullptr);
        if (!languages.isEmpty() && locale && !languages.contains(QByteArray(locale)))
            languages.append(QByteArray(locale));
        for (const QString &path : GettextBinding::catalogueFiles(domain, languages)) {
            auto verdict = checks.files.constFind(path);
            if (verdict == checks.files.cend())
                verdict = checks.files.insert(path, isSound(path, &warnings));
            sound = sound && *verdict;
        }
        checks.situations.insert(situation, sound);
    }
    // Outside the lock: a message handler may render texts.
    for (const QString &warning : std::as_const(warnings))
        QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC).warning(libraryLog()).noquote()
            << warning;
    return sound;
}

// Kept small: the library may be loaded with dlopen(), where thread-local
// storage is scarce.
constexpr std::size_t situationCapacity = 256;

// The parts one after another, each with its NUL; false when they do not fit.
template<std::size_t Count>
bool joinParts(const char *const (&parts)[Count], char *key, std::size_t *length)
{
    *length = 0;
    for (const char *part : parts) {
        const std::size_t partLength = std::strlen(part) + 1;
        if (*length + partLength > situationCapacity)
            return false;
        std::memcpy(key + *length, part, partLength);
        *length += partLength;
    }
    return true;
}

// Whether the parts, joined as joinParts() joins them, are @p key: a check
// on each call needs no copy.
template<std::size_t Count>
bool sameParts(const char *const (&parts)[Count], const char *key, std::size_t length)
{
    std::size_t at = 0;
    for (const char *part : parts) {
        const std::size_t partLength = std::strlen(part) + 1;
        if (at + partLength > length || std::memcmp(key + at, part, partLength) != 0)
            return false;
        at += partLength;
    }
    return at == length;
}

// The verdict on the files gettext opens for @p domain now, @p language
// being the value of LANGUAGE.
bool checkCurrentSituation(const char *domain, const char *language)
{
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    if (!locale || std::strcmp(locale, "C") == 0)
        return true;
    const char *directory = bindtextdomain(domain, nullptr);
    const char *parts[] = {domain, directory ? directory : "", locale, language ? language : ""};
#if !defined(__GLIBC__)
    // Without glibc's count of changes, the situation is compared at each
    // call; the last one on each thread is kept in a plain array, which
    // outlives thread-local objects at exit.
    char key[situationCapacity];
    std::size_t length = 0;
    const bool fits = joinParts(parts, key, &length);
    struct LastSituation {
        char key[situationCapacity];
        std::size_t length;
        bool sound;
    };
    thread_local LastSituation last = {{}, 0, false};
    if (fits && length == last.length && std::memcmp(key, last.key, length) == 0)
        return last.sound;
#endif
    QByteArray situation;
    for (const char *part : parts)
        situation.append(part).append('\0');
    const bool sound = checkSituation(domain, situation);
#if !defined(__GLIBC__)
    if (fits) {
        std::memcpy(last.key, key, length);
        last.length = length;
        last.sound = sound;
    }
#endif
    return sound;
}

// Thread-local storage is scarce where the library is loaded with dlopen():
// a pointer.
thread_local CheckedMappings *activeMappings = nullptr;

} // namespace

struct CheckedMappings::Kept {
    QString path;
    MappedFile mapping;
};

CheckedMappings::CheckedMappings()
    : m_outer(activeMappings)
{
    activeMappings = this;
}

CheckedMappings::~CheckedMappings()
{
    activeMappings = m_outer;
}

CheckedMappings *CheckedMappings::current()
{
    return activeMappings;
}

void CheckedMappings::keep(const QString &path, MappedFile &mapping)
{
    auto kept = std::make_unique<Kept>();
    kept->path = path;
    kept->mapping.swap(mapping);
    m_kept.push_back(std::move(kept));
}

bool CheckedMappings::take(const QString &path, MappedFile &into)
{
    for (const std::unique_ptr<Kept> &kept : m_kept) {
        if (kept->mapping.data() && kept->path == path) {
            into.swap(kept->mapping);
            return true;
        }
    }
    return false;
}

QList<QByteArray> GettextBinding::languagesInForce()
{
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    // gettext translates nothing in the C locale, whatever LANGUAGE says.
    if (!locale || !*locale || std::strcmp(locale, "C") == 0)
        return {};
    const QByteArray language = qgetenv("LANGUAGE");
    if (language.isEmpty())
        return {QByteArray(locale)};
    QList<QByteArray> languages;
    for (const QByteArray &entry : language.split(':')) {
        if (!entry.isEmpty())
            languages << entry;
    }
    return languages;
}

QStringList GettextBinding::catalogueFiles(const char *domain, const QList<QByteArray> &languages)
{
    const char *directory = bindtextdomain(domain, nullptr);
    if (!directory)
        return {};
    QStringList files;
    for (const QByteArray &language : languages) {
        QList<QByteArray> names{language};
        const QByteArray alias = localeAlias(language);
        if (!alias.isNull() && alias != language)
            names << alias;
        for (const QByteArray &name : std::as_const(names)) {
            for (const QByteArray &variant : languageVariants(name)) {
                const QString path = QFile::decodeName(QByteArray(directory) + '/' + variant + "/LC_MESSAGES/" + domain
                                                       + ".mo");
                if (!files.contains(path) && ::access(QFile::encodeName(path).constData(), F_OK) == 0)
                    files << path;
            }
        }
    }
    return files;
}

bool GettextBinding::mayReadCatalogues(const char *domain)
{
#if defined(__GLIBC__)
    // glibc counts every setlocale(), bindtextdomain() and textdomain() that
    // changes something: while the count and LANGUAGE stay, so do the files
    // gettext opens, and the locale and the binding need not be asked for
    // (asking for a binding takes gettext's lock for writing).
    const int generation = __atomic_load_n(&_nl_msg_cat_cntr, __ATOMIC_RELAXED);
    const char *language = std::getenv("LANGUAGE");
    const char *quickParts[] = {domain, language ? language : ""};
    struct LastGeneration {
        char key[situationCapacity];
        std::size_t length;
        int generation;
        bool sound;
    };
    thread_local LastGeneration last = {{}, 0, -1, false};
    if (last.generation == generation && sameParts(quickParts, last.key, last.length))
        return last.sound;
    const bool sound = checkCurrentSituation(domain, language);
    char quickKey[situationCapacity];
    std::size_t quickLength = 0;
    if (joinParts(quickParts, quickKey, &quickLength)) {
        std::memcpy(last.key, quickKey, quickLength);
        last.length = quickLength;
        last.generation = generation;
        last.sound = sound;
    }
    return sound;
#else
    return checkCurrentSituation(domain, std::getenv("LANGUAGE"));
#endif
}

void GettextBinding::bindDomainOnce(const char *domain)
{
    // Nearly every rendering asks for the same domain as the last one on
    // its thread: that one needs no lock. A plain array, since handles are
    // used in static destructors, after thread-local objects are gone.
    thread_local char lastBound[64] = {};
    if (std::strncmp(lastBound, domain, sizeof lastBound) == 0)
        return;
    std::call_once(bindingFlag(domain), [domain] {
        const char *current = bindtextdomain(domain, nullptr);
        const char *standard = bindtextdomain("velmora-unbound-domain-probe", nullptr);
        if (!current || !standard || qstrcmp(current, standard) == 0)
            bindtextdomain(domain, installedLocaleDir().constData());
        bind_textdomain_codeset(domain, "UTF-8");
    });
    if (std::strlen(domain) < sizeof lastBound)
        std::strcpy(lastBound, domain);
}

const char *GettextBinding::lookup(const char *domain, const char *context, qsizetype contextLength, const char *text,
                                   qsizetype textLength, const char *plural, bool isPlural, unsigned long n)
{
    if (textLength == 0)
        return nullptr;
    bindDomainOnce(domain);
    // Without a catalogue, gettext's own choice between the two texts.
    if (!mayReadCatalogues(domain))
        return isPlural && n != 1 ? plural : text;

    MessageKey key;
    const char *singular = messageKey(key, context, contextLength, text, textLength);
    const char *result;
    if (isPlural) {
        result = dngettext(domain, singular, plural, n);
        if (result == plural)
            return plural;
    } else {
        result = dgettext(domain, singular);
    }
    // An untranslated message comes back as the key itself.
    return result == singular ? text : result;
}

const char *translatedMessage(const char *domain, const char *context, const char *text)
{
    const qsizetype textLength = text ? qstrlen(text) : 0;
    if (textLength == 0)
        return nullptr;
    GettextBinding::bindDomainOnce(domain);
    if (!GettextBinding::mayReadCatalogues(domain))
        return nullptr;
    MessageKey key;
    const char *message = messageKey(key, context, context ? qstrlen(context) : 0, text, textLength);
    const char *result = dgettext(domain, message);
    // An untranslated message comes back as the key itself.
    return result == message ? nullptr : result;
}

bool hasCatalogue(const char *domain)
{
    // gettext reads no catalogue in the C locale, whatever LANGUAGE says: the
    // domain is bound at its first lookup instead, which a process that only
    // converts never makes (the binding was a twentieth of its start-up).
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    if (!locale || std::strcmp(locale, "C") == 0)
        return false;
    GettextBinding::bindDomainOnce(domain);
    if (!GettextBinding::mayReadCatalogues(domain))
        return false;
    // gettext answers the empty message with the header entry of the
    // catalogue it found for the language in force (msgfmt --check requires
    // one of every catalogue), and with the message itself when it found none.
    const char *header = dgettext(domain, "");
    return header && *header;
}

} // namespace Velmora
