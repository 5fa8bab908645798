// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categorybuilder_p.h"

#include <vector>

namespace Velmora
{

QString renderText(const char *context, const char *text)
{
    return renderMessage(translationDomain, context, text);
}

namespace
{

// What renderText() gives, without asking gettext where no catalogue can
// answer and without a copy of a text the compiler prepared. Inline: three
// calls per unit, where the call itself cost as much as the common path.
inline QString renderTableText(const char *context, const TableText &text, bool catalogue)
{
    if (catalogue) {
        const CatalogueScope *scope = CatalogueScope::current();
        const char *translated = !scope ? translatedMessage(translationDomain, context, text.utf8)
            : text.keyContext && text.keyContext == context ? scope->translate(context, text.utf8, text.keyHash)
                                                            : scope->translate(context, text.utf8);
        if (translated)
            return QString::fromUtf8(translated);
    }
    if (text.utf16)
        return text.length ? QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16), text.length) : QString();
    return text.utf8 ? QString::fromUtf8(text.utf8) : QString();
}

} // namespace

UnitCategory buildCategory(const CategoryDescription &category, const UnitRow *rows, std::size_t rowCount,
                           CategoryFactory create)
{
    // Asked once for the whole registry where it is being built: a language
    // chosen before that stays the one used.
    const CatalogueScope *scope = CatalogueScope::current();
    const bool catalogue = scope ? scope->hasCatalogue() : hasCatalogue(translationDomain);
    const QString name = renderTableText(category.nameContext, category.name, catalogue);
    const QString description = renderTableText(category.descriptionContext, category.description, catalogue);
    UnitCategoryPrivate *dd = (create ? create : &createCategory<UnitCategoryPrivate>)(category.id, name, description);
    const UnitCategory result(dd);
    const TranslatableText symbolFormat =
        makeContextText(translationDomain, category.symbolFormatContext, category.symbolFormat);
    const UnitContexts commonContexts{category.symbolContext, descriptionContext, synonymsContext,
                                      realFormatContext, integerFormatContext};

    std::vector<UnitWithRole> units;
    units.reserve(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i) {
        const UnitRow &row = rows[i];
        const UnitContexts contexts = row.contexts ? *row.contexts : commonContexts;
        const UnitArguments arguments{
            category.id,
            row.id,
            row.factor,
            renderTableText(contexts.symbol, row.symbol, catalogue),
            renderTableText(contexts.description, row.description, catalogue),
            renderTableText(contexts.synonyms, row.synonyms, catalogue),
            symbolFormat,
            makeContextText(translationDomain, contexts.realFormat, row.realFormat),
            makePluralText(translationDomain, contexts.integerFormat, row.singular, row.plural),
        };
        const UnitFactory createUnitOfRow = row.create ? row.create : &createUnit<UnitPrivate>;
        UnitPrivate *unit = createUnitOfRow(arguments);
        unit->m_sourceSynonyms = row.synonyms.utf8;
        // Names that view a compiler-prepared list need no copies of their own.
        units.push_back({Unit(unit), row.role,
                         arguments.synonyms.constData() == reinterpret_cast<const QChar *>(row.synonyms.utf16)});
    }
    dd->addUnits(units.data(), units.size());
    return result;
}

} // namespace Velmora
