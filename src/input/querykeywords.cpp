// SPDX-License-Identifier: LGPL-2.1-or-later
#include "querykeywords_p.h"

#include "cataloguescope_p.h"
#include "gettextbinding_p.h"
#include "translatabletext_p.h"

namespace Velmora
{

namespace
{

constexpr char keywordContext[] = "keywords between a quantity and its target unit, separated by ;";
constexpr char keywordText[] = VELMORA_I18NC("keywords between a quantity and its target unit, separated by ;",
                                             "in;to;as");
// More of the words people put there ("na" and "w" beside "do" in Polish,
// "a" beside "en" in Spanish); a language without more says "into".
constexpr char moreKeywordsContext[] = "more keywords between a quantity and its target unit, separated by ;";
constexpr char moreKeywordsText[] = VELMORA_I18NC(
    "more keywords between a quantity and its target unit, separated by ;", "into");

void appendKeywords(QStringList &keywords, const QString &list)
{
    for (const QString &keyword : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString word = keyword.trimmed();
        if (!word.isEmpty() && !keywords.contains(word, Qt::CaseInsensitive))
            keywords.append(word);
    }
}

} // namespace

QStringList queryKeywords()
{
    // Rendered once, like the unit names: in the language of the first use.
    // Never destroyed, so that a parse from a static destructor still finds
    // them.
    static const QStringList *const keywords = [] {
        auto *list = new QStringList;
        appendKeywords(*list, QString::fromLatin1(keywordText));
        appendKeywords(*list, QString::fromLatin1(moreKeywordsText));
        // Without a catalogue the rendered lists are the ones just added.
        const CatalogueScope *const scope = CatalogueScope::current();
        const bool catalogue = scope && qstrcmp(scope->domain(), "velmora6") == 0 ? scope->hasCatalogue()
                                                                                  : hasCatalogue("velmora6");
        if (catalogue) {
            appendKeywords(*list, renderMessage("velmora6", keywordContext, keywordText));
            appendKeywords(*list, renderMessage("velmora6", moreKeywordsContext, moreKeywordsText));
        }
        list->append(QStringLiteral("="));
        return list;
    }();
    return *keywords;
}

bool isKeyword(QStringView word, const QStringList &keywords)
{
    for (const QString &keyword : keywords) {
        // One letter is also a symbol ("a" the year, "W" the watt): only
        // its own case makes it a keyword.
        const Qt::CaseSensitivity cs = keyword.size() == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (word.compare(keyword, cs) == 0)
            return true;
    }
    return false;
}

} // namespace Velmora
