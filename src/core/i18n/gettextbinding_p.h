// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace Velmora
{

/**
 * The library's use of gettext: where a domain's catalogues are found, and
 * the lookups of messages by their catalogue keys.
 */
class GettextBinding
{
public:
    /// Binds @p domain to the catalogues installed beside this library, once
    /// per domain, unless the application bound it elsewhere before.
    static void bindDomainOnce(const char *domain);

    /// The text to render for a message given by its parts: the catalogue's
    /// translation, or else @p text itself (@p plural for a plural message
    /// whose count asks for it). Null for an empty @p text. The lengths are
    /// those of the null-terminated texts; the count of a negative amount is
    /// its magnitude, and may take all 64 bits.
    static const char *lookup(const char *domain, const char *context, qsizetype contextLength, const char *text,
                              qsizetype textLength, const char *plural, bool isPlural, unsigned long count);

    /// Whether gettext may read the catalogues of @p domain for the language
    /// in force: false when one of the files it could open is malformed,
    /// which is then treated as absent. Each file is checked once, before
    /// gettext sees it, and a malformed one is named in one warning.
    static bool mayReadCatalogues(const char *domain);

    /// The languages that gettext goes through, in its order: the entries
    /// of LANGUAGE, or else the locale of messages. Empty under the C locale.
    static QList<QByteArray> languagesInForce();
    /// The files of @p domain that exist for @p languages, in the order in
    /// which gettext tries them: each language through the variants it
    /// falls back through, and the name a locale alias gives it.
    static QStringList catalogueFiles(const char *domain, const QList<QByteArray> &languages);
};

class MappedFile;

/**
 * While it lives, the catalogue check on its thread keeps the mapping of
 * each sound file it reads, for the owner to take instead of mapping the
 * file once more: at start-up the check and the lookups then read the same
 * pages.
 */
class CheckedMappings
{
public:
    CheckedMappings();
    ~CheckedMappings();
    CheckedMappings(const CheckedMappings &) = delete;
    CheckedMappings &operator=(const CheckedMappings &) = delete;

    /// The active one on this thread, or null.
    static CheckedMappings *current();
    /// Keeps @p mapping, the mapping of @p path; @p mapping is left empty.
    void keep(const QString &path, MappedFile &mapping);
    /// Moves the kept mapping of @p path into @p into; false where none is kept.
    bool take(const QString &path, MappedFile &into);

private:
    struct Kept;
    std::vector<std::unique_ptr<Kept>> m_kept;
    CheckedMappings *m_outer;
};

/// The catalogue's translation of the message, or null when there is none
/// in the language in force.
const char *translatedMessage(const char *domain, const char *context, const char *text);

/// Whether a catalogue of @p domain is loaded for the language in force.
/// Where none is, every message renders as its source text.
bool hasCatalogue(const char *domain);

} // namespace Velmora
