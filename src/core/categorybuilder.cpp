#include "categorybuilder_p.h"

#include <vector>

namespace Velmora
{

QString renderText(const char *context, const char *text)
{
    return renderMessage(translationDomain, context, text);
}

UnitCategory buildCategory(const CategoryDescription &category, const UnitRow *rows, std::size_t rowCount,
                           CategoryFactory create)
{
    const QString name = renderText(category.nameContext, category.name);
    const QString description = renderText(category.descriptionContext, category.description);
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
            renderMessage(translationDomain, contexts.symbol, row.symbol),
            renderMessage(translationDomain, contexts.description, row.description),
            renderMessage(translationDomain, contexts.synonyms, row.synonyms),
            symbolFormat,
            makeContextText(translationDomain, contexts.realFormat, row.realFormat),
            makePluralText(translationDomain, contexts.integerFormat, row.singular, row.plural),
        };
        const UnitFactory createUnitOfRow = row.create ? row.create : &createUnit<UnitPrivate>;
        units.push_back({Unit(createUnitOfRow(arguments)), row.role});
    }
    dd->addUnits(units.data(), units.size());
    return result;
}

} // namespace Velmora
