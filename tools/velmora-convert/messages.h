// SPDX-License-Identifier: LGPL-2.1-or-later
// The tool's messages belong to the library's gettext domain, under a context
// of their own, so that one catalogue per language carries everything; they
// are looked up by the library's own message functions.
#pragma once

#include <QString>

#include <translatabletext_p.h>

#define VELMORA_TOOL_DOMAIN "velmora6"
#define VELMORA_TOOL_CONTEXT "velmora-convert command-line tool"

// Marks a message of the tool; cmake/MakePot.cmake extracts these with the
// context above.
#define TOOL_I18N(text) ::Velmora::renderMessage(VELMORA_TOOL_DOMAIN, VELMORA_TOOL_CONTEXT, text)
#define TOOL_I18NP(singular, plural, count) \
    ::Velmora::renderPluralMessage(VELMORA_TOOL_DOMAIN, VELMORA_TOOL_CONTEXT, singular, plural, count)

namespace VelmoraConvert
{

enum ExitStatus { Success = 0, ConversionFailed = 1, UsageError = 2 };

/// A name the user typed, in the language's quotation marks.
QString quoted(const QString &text);

} // namespace VelmoraConvert
