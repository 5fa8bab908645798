// SPDX-License-Identifier: LGPL-2.1-or-later
#include "gettexttranslator.h"

#include "translatabletext_p.h"

namespace
{
constexpr char domain[] = "velmora6";
constexpr char context[] = "velmora-converter application";
} // namespace

GettextTranslator::GettextTranslator(QObject *parent)
    : QTranslator(parent)
{
}

const char *GettextTranslator::messageContext()
{
    return context;
}

QString GettextTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText || !*sourceText)
        return QString();
    // Through the library, which checks each catalogue file before gettext
    // reads it: a broken file on the disk must not hang or crash the window.
    const QString translated = Velmora::renderMessage(domain, context, sourceText);
    // Without a translation Qt shows the source text.
    if (translated == QString::fromUtf8(sourceText))
        return QString();
    return translated;
}
