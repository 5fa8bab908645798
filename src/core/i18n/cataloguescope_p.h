// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

namespace Velmora
{

class CatalogueFile;

/**
 * Answers for the texts rendered once while the registry is built, in one
 * language: asks once whether a catalogue can answer, and where the files
 * that gettext reads can be told for certain (one language; the first
 * file's header is the one gettext gives), looks the texts up in those files
 * itself, in gettext's order, instead of through gettext's per-message
 * bookkeeping. Active on its thread while it lives.
 */
class CatalogueScope
{
public:
    explicit CatalogueScope(const char *domain);
    ~CatalogueScope();
    CatalogueScope(const CatalogueScope &) = delete;
    CatalogueScope &operator=(const CatalogueScope &) = delete;

    /// The scope active on this thread, or null.
    static const CatalogueScope *current();

    const char *domain() const { return m_domain; }
    bool hasCatalogue() const { return m_hasCatalogue; }
    /// What translatedMessage() gives for the scope's domain.
    const char *translate(const char *context, const char *text) const;
    /// translate() given catalogueKeyHash() of @p context and @p text.
    const char *translate(const char *context, const char *text, quint32 keyHash) const;
    /// The same, given the lengths of @p context and @p text.
    const char *translate(const char *context, quint32 contextLength, const char *text, quint32 textLength,
                          quint32 keyHash) const;

private:
    void closeFiles();

    const char *m_domain;
    bool m_hasCatalogue;
    // The variants of one language that have a file: en_GB and en, say.
    std::array<const CatalogueFile *, 4> m_files{};
    std::size_t m_fileCount = 0;
    bool m_allHashed = true;
    const CatalogueScope *m_outer;
    struct ContextHash {
        const char *context = nullptr;
        quint64 hash = 0;
    };
    // The scope is used by its own thread only.
    mutable std::array<ContextHash, 8> m_contextHashes{};
    mutable std::size_t m_nextContextHash = 0;
};

} // namespace Velmora
