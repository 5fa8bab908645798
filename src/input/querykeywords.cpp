// SPDX-License-Identifier: LGPL-2.1-or-later
#include "querykeywords_p.h"

#include "translatabletext_p.h"

namespace Velmora
{

namespace
{

constexpr char keywordContext[] = "keywords between a quantity and its target unit, separated by ;";
constexpr char keywordText[] = VELMORA_I18NC("keywords between a quantity and its target unit, separated by ;",
                                             "in;to;as");

} // namespace

QStringList queryKeywords()
{
    // Rendered once, like the unit names: in the language of the first use.
    static const QStringList keywords = [] {
    QStringList keywords = QString::fromLatin1(keywordText).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString translated = renderMessage("velmora6", keywordContext, keywordText);
    for (const QString &keyword : translated.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString word = keyword.trimmed();
        if (!word.isEmpty() && !keywords.contains(word, Qt::CaseInsensitive))
            keywords.append(word);
    }
    keywords.append(QStringLiteral("="));
    return keywords;
    }();
    return keywords;
}

} // namespace Velmora
