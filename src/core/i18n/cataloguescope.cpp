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
#include <memory>

namespace Velmora
{

namespace
{

// Initial-exec, as the value blocks: asked several times per unit while
// the registry is built.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local const CatalogueScope *activeScope = nullptr;

// The catalogue files of @p domain that gettext reads for the language in
// force, in the order in which it falls back through them (en_GB, then en),
// or none where it may read files of several languages.
QStringList catalogueFilePaths(const char *domain)
{
    const QList<QByteArray> languages = GettextBinding::languagesInForce();
    if (languages.size() != 1)
        return {};
    return GettextBinding::catalogueFiles(domain, languages);
}

} // namespace

CatalogueScope::CatalogueScope(const char *domain)
    : m_domain(domain)
    , m_hasCatalogue(false)
    , m_outer(activeScope)
{
    // The files the check maps on the way are the ones read here.
    CheckedMappings checked;
    m_hasCatalogue = Velmora::hasCatalogue(domain);
    const QStringList paths = m_hasCatalogue ? catalogueFilePaths(domain) : QStringList();
    if (!paths.isEmpty() && std::size_t(paths.size()) <= m_files.size()) {
        // The first file is the one whose header gettext gives; the others
        // answer what it lacks.
        const char *header = dgettext(domain, "");
        for (const QString &path : paths) {
            MappedFile mapped;
            checked.take(path, mapped);
            std::unique_ptr<CatalogueFile> file = CatalogueFile::open(path, m_fileCount == 0 ? header : nullptr,
                                                                      &mapped);
            if (!file) {
                closeFiles();
                break;
            }
            m_allHashed = m_allHashed && file->hasHashTable();
            m_files[m_fileCount++] = file.release();
        }
    }
    activeScope = this;
}

CatalogueScope::~CatalogueScope()
{
    activeScope = m_outer;
    closeFiles();
}

void CatalogueScope::closeFiles()
{
    for (std::size_t i = 0; i < m_fileCount; ++i)
        delete m_files[i];
    m_fileCount = 0;
}

const CatalogueScope *CatalogueScope::current()
{
    return activeScope;
}

const char *CatalogueScope::translate(const char *context, const char *text) const
{
    if (!m_hasCatalogue)
        return nullptr;
    if (m_fileCount == 0)
        return translatedMessage(m_domain, context, text);
    if (!text || !*text)
        return nullptr;
    const qsizetype contextLength = context ? qstrlen(context) : 0;
    if (!m_allHashed) {
        MessageKey key;
        const char *message = messageKey(key, context, contextLength, text, qstrlen(text));
        for (std::size_t i = 0; i < m_fileCount; ++i) {
            if (const char *found = m_files[i]->find(message))
                return found;
        }
        return nullptr;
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
    for (std::size_t i = 0; i < m_fileCount; ++i) {
        if (const char *found = m_files[i]->find(context, quint32(contextLength), contextHash, text))
            return found;
    }
    return nullptr;
}

const char *CatalogueScope::translate(const char *context, const char *text, quint32 keyHash) const
{
    if (!m_hasCatalogue || m_fileCount == 0 || !m_allHashed)
        return translate(context, text);
    if (!text || !*text)
        return nullptr;
    return translate(context, quint32(context ? qstrlen(context) : 0), text, quint32(qstrlen(text)), keyHash);
}

const char *CatalogueScope::translate(const char *context, quint32 contextLength, const char *text, quint32 textLength,
                                      quint32 keyHash) const
{
    if (!m_hasCatalogue || m_fileCount == 0 || !m_allHashed)
        return translate(context, text);
    if (textLength == 0)
        return nullptr;
    for (std::size_t i = 0; i < m_fileCount; ++i) {
        if (const char *found = m_files[i]->findHashed(context, contextLength, keyHash, text, textLength))
            return found;
    }
    return nullptr;
}

} // namespace Velmora
