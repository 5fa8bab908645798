// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <Velmora/identifiers.h>
#include <Velmora/unitcategory.h>

#include "cataloguefile_p.h"
#include "cataloguescope_p.h"
#include "gettextbinding_p.h"
#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <cstddef>

namespace Velmora
{

// A text of a unit table rendered once, when the registry is built: UTF-8
// for the catalogue and, where a marker wrote it, the same text as UTF-16
// prepared by the compiler, served without a copy while no catalogue
// translates it.
struct TableText {
    constexpr TableText(const char *text)
        : utf8(text)
    {
    }
    constexpr TableText(const char *text, const char16_t *utf16Text, qsizetype size)
        : utf8(text)
        , utf16(utf16Text)
        , length(size)
    {
    }
    constexpr TableText(const char *text, const char16_t *utf16Text, qsizetype size, const char *context)
        : utf8(text)
        , utf16(utf16Text)
        , length(size)
        , keyContext(context)
        , keyHash(catalogueKeyHash(context, text))
    {
    }
    const char *utf8;
    const char16_t *utf16 = nullptr;
    qsizetype length = 0;
    // The context whose catalogue key hash the compiler computed, if any.
    const char *keyContext = nullptr;
    quint32 keyHash = 0;
};
#define VELMORA_TABLE_TEXT(text) ::Velmora::TableText(text, u"" text, qsizetype(sizeof(u"" text) / sizeof(char16_t)) - 1)
#define VELMORA_KEYED_TABLE_TEXT(context, text)                                                                      \
    ::Velmora::TableText(text, u"" text, qsizetype(sizeof(u"" text) / sizeof(char16_t)) - 1, context)

// Markers for xgettext, one per column of the unit tables; the pot target
// gives each its context. The symbol context is the category's own, written
// with VELMORA_SYMBOL_CONTEXT in the same source.
#define VS(symbol) VELMORA_TABLE_TEXT(symbol)
#define VD(description) VELMORA_KEYED_TABLE_TEXT(::Velmora::descriptionContext, description)
#define VR(realFormat) realFormat
#define VP(singular, plural) singular, plural
#define VN(synonyms) VELMORA_KEYED_TABLE_TEXT(::Velmora::synonymsContext, synonyms)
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
    auto *unit = new UnitClass(a.categoryId, a.id, a.multiplier, a.symbol, a.description, a.synonyms,
                               a.symbolFormat, a.realFormat, a.integerFormat);
    unit->m_addable = UnitClass::addable;
    return unit;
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
    TableText symbol;
    double factor;
    UnitRole role;
    TableText description;
    const char *realFormat;
    const char *singular;
    const char *plural;
    TableText synonyms;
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
