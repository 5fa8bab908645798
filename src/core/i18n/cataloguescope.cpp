// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cataloguescope_p.h"

#include "cataloguefile_p.h"
#include "gettextbinding_p.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QList>
#include <QString>

#include <libintl.h>

#include <algorithm>
#include <clocale>

namespace Velmora
{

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
            contextHash = catalogueHash(catalogueHash(0, context, contextLength), "\004", 1);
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
