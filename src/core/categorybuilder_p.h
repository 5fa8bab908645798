#pragma once

#include <Velmora/identifiers.h>
#include <Velmora/unitcategory.h>

#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <cstddef>

namespace Velmora
{

// Markers for xgettext, one per column of the unit tables; the pot target
// gives each its context. The symbol context is the category's own, written
// with VELMORA_SYMBOL_CONTEXT in the same source.
#define VS(symbol) symbol
#define VD(description) description
#define VR(realFormat) realFormat
#define VP(singular, plural) singular, plural
#define VN(synonyms) synonyms
#define VELMORA_SYMBOL_CONTEXT(context) context
// A context and its text as two fields of a description.
#define VELMORA_CONTEXT_TEXT(context, text) context, text
// Table cells of a unit whose texts have contexts of their own (given again
// in its UnitContexts); xgettext takes the context from the first argument.
#define VELMORA_I18NCP(context, singular, plural) singular, plural

inline constexpr char translationDomain[] = "velmora6";
inline constexpr char descriptionContext[] = "unit description in lists";
inline constexpr char synonymsContext[] = "unit synonyms for matching user input";
inline constexpr char realFormatContext[] = "amount in units (real)";
inline constexpr char integerFormatContext[] = "amount in units (integer)";

// The nine values every unit is built from.
struct UnitArguments {
    CategoryId categoryId;
    UnitId id;
    double multiplier;
    QString symbol;
    QString description;
    QString synonyms;
    TranslatableText symbolFormat;
    TranslatableText realFormat;
    TranslatableText integerFormat;
};

using UnitFactory = UnitPrivate *(*)(const UnitArguments &arguments);

template<typename UnitClass>
UnitPrivate *createUnit(const UnitArguments &a)
{
    return new UnitClass(a.categoryId, a.id, a.multiplier, a.symbol, a.description, a.synonyms,
                         a.symbolFormat, a.realFormat, a.integerFormat);
}

// Contexts that replace the category's symbol context and the common ones
// for the texts of one unit.
struct UnitContexts {
    const char *symbol;
    const char *description;
    const char *synonyms;
    const char *realFormat;
    const char *integerFormat;
};

// One row of a category's unit table.
struct UnitRow {
    UnitId id;
    const char *symbol;
    double factor;
    UnitRole role;
    const char *description;
    const char *realFormat;
    const char *singular;
    const char *plural;
    const char *synonyms;
    // Null for a plain unit.
    UnitFactory create;
    // Null where the unit uses the category's contexts.
    const UnitContexts *contexts = nullptr;
};

struct CategoryDescription {
    CategoryId id;
    // Contexts are null where the text has none.
    const char *nameContext;
    const char *name;
    const char *descriptionContext;
    const char *description;
    const char *symbolFormatContext;
    const char *symbolFormat;
    const char *symbolContext;
};

using CategoryFactory = UnitCategoryPrivate *(*)(CategoryId id, const QString &name,
                                                  const QString &description);

template<typename CategoryClass>
UnitCategoryPrivate *createCategory(CategoryId id, const QString &name, const QString &description)
{
    return new CategoryClass(id, name, description);
}

/// Builds a category from its table, in the order of the rows. The private
/// data comes from @p create, a plain UnitCategoryPrivate when null.
UnitCategory buildCategory(const CategoryDescription &category, const UnitRow *rows, std::size_t rowCount,
                           CategoryFactory create = nullptr);

template<std::size_t N>
UnitCategory buildCategory(const CategoryDescription &category, const UnitRow (&rows)[N],
                           CategoryFactory create = nullptr)
{
    return buildCategory(category, rows, N, create);
}

/// Renders a category text, with or without a context.
QString renderText(const char *context, const char *text);

} // namespace Velmora
