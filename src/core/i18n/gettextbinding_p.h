// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QtGlobal>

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
    /// those of the null-terminated texts.
    static const char *lookup(const char *domain, const char *context, qsizetype contextLength, const char *text,
                              qsizetype textLength, const char *plural, bool isPlural, qlonglong count);
};

/// The catalogue's translation of the message, or null when there is none
/// in the language in force.
const char *translatedMessage(const char *domain, const char *context, const char *text);

/// Whether a catalogue of @p domain is loaded for the language in force.
/// Where none is, every message renders as its source text.
bool hasCatalogue(const char *domain);

} // namespace Velmora
