// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cataloguescope_p.h"

#include "cataloguefile_p.h"
#include "gettextbinding_p.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <libintl.h>

#include <algorithm>

namespace Velmora
{

namespace
{

thread_local const CatalogueScope *activeScope = nullptr;

// The one catalogue file of @p domain that gettext can read for the
// language in force, or an empty path when there may be none or several
// (several languages, or a language with files for more than one of the
// variants that gettext falls back through).
QString catalogueFilePath(const char *domain)
{
    const QList<QByteArray> languages = GettextBinding::languagesInForce();
    if (languages.size() != 1)
        return QString();
    const QStringList files = GettextBinding::catalogueFiles(domain, languages);
    return files.size() == 1 ? files.first() : QString();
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
