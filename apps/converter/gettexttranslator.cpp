// SPDX-License-Identifier: LGPL-2.1-or-later
#include "gettexttranslator.h"

#include <QByteArray>

#include <libintl.h>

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
    const QByteArray key = QByteArray(context) + '\004' + sourceText;
    const char *result = dgettext(domain, key.constData());
    // gettext hands the key back when there is no translation; Qt then
    // shows the source text.
    if (result == key.constData() || qstrcmp(result, key.constData()) == 0)
        return QString();
    return QString::fromUtf8(result);
}
