// SPDX-License-Identifier: LGPL-2.1-or-later
#include "gettextbinding_p.h"

#include "cataloguefile_p.h"

#include <QByteArray>

#include <dlfcn.h>
#include <libintl.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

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

} // namespace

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

const char *GettextBinding::lookup(const char *domain, const char *context, qsizetype contextLength,
                                   const char *text, qsizetype textLength, const char *plural, bool isPlural,
                                   qlonglong count)
{
    if (textLength == 0)
        return nullptr;
    bindDomainOnce(domain);

    MessageKey key;
    const char *singular = messageKey(key, context, contextLength, text, textLength);
    const char *result;
    if (isPlural) {
        const unsigned long n = count < 0 ? static_cast<unsigned long>(-count) : static_cast<unsigned long>(count);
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
    MessageKey key;
    const char *message = messageKey(key, context, context ? qstrlen(context) : 0, text, textLength);
    const char *result = dgettext(domain, message);
    // An untranslated message comes back as the key itself.
    return result == message ? nullptr : result;
}

bool hasCatalogue(const char *domain)
{
    GettextBinding::bindDomainOnce(domain);
    // gettext answers the empty message with the header entry of the
    // catalogue it found for the language in force (msgfmt --check requires
    // one of every catalogue), and with the message itself when it found none.
    const char *header = dgettext(domain, "");
    return header && *header;
}

} // namespace Velmora
