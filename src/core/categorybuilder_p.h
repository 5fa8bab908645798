// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <Velmora/identifiers.h>
#include <Velmora/unitcategory.h>

#include "cataloguefile_p.h"
#include "cataloguescope_p.h"
#include "gettextbinding_p.h"
#include "stringindex_p.h"
#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <array>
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
        , prepared(true)
    {
    }
    // The context and text as arrays: their lengths are known without a
    // look at their addresses, which GCC cannot compare at compile time
    // when it instruments them for a sanitizer.
    template<std::size_t ContextSize, std::size_t TextSize>
    constexpr TableText(const char (&text)[TextSize], const char16_t *utf16Text, qsizetype size,
                        const char (&context)[ContextSize])
        : utf8(text)
        , utf16(utf16Text)
        , length(size)
        , keyContext(context)
        , keyHash(catalogueArrayKeyHash(context, text))
        , prepared(true)
        , keyLength(TextSize - 1 <= 0xffff ? quint16(TextSize - 1) : 0)
    {
    }
    const char *utf8;
    const char16_t *utf16 = nullptr;
    qsizetype length = 0;
    // The context whose catalogue key hash the compiler computed, if any.
    const char *keyContext = nullptr;
    quint32 keyHash = 0;
    // Whether utf16 and length were prepared by the compiler; last, in the
    // padding after the hash, so that a table row stays as long as it was.
    bool prepared = false;
    // The UTF-8 length of a keyed text, 0 where it is not known; in the same
    // padding.
    quint16 keyLength = 0;
};
// Five words on a 64-bit machine, as before the flag and the length.
static_assert(sizeof(void *) != 8 || sizeof(TableText) == 40);
#define VELMORA_TABLE_TEXT(text) ::Velmora::TableText(text, u"" text, qsizetype(sizeof(u"" text) / sizeof(char16_t)) - 1)
#define VELMORA_KEYED_TABLE_TEXT(context, text)                                                                      \
    ::Velmora::TableText(text, u"" text, qsizetype(sizeof(u"" text) / sizeof(char16_t)) - 1, context)

// Markers for xgettext, one per column of the unit tables; the pot target
// gives each its context. The symbol context is the category's own, written
// with VELMORA_SYMBOL_CONTEXT in the same source as the constant
// symbolContext, which VS() keys its texts with.
#define VS(symbol) VELMORA_KEYED_TABLE_TEXT(symbolContext, symbol)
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

// A format of a table row, with the length the compiler measured: a literal,
// or null for none.
struct RowText {
    template<std::size_t Size>
    constexpr RowText(const char (&literal)[Size])
        : text(literal)
        , length(quint32(Size - 1))
    {
    }
    constexpr RowText(std::nullptr_t) { }
    const char *text = nullptr;
    quint32 length = 0;
};

// One row of a category's unit table.
struct UnitRow {
    UnitId id;
    TableText symbol;
    double factor;
    UnitRole role;
    TableText description;
    RowText realFormat;
    RowText singular;
    RowText plural;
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

// The names of a table's untranslated synonyms, split and hashed by the
// compiler as UnitsByName::addNamesOf() and StringIndex::hashOf() do at run
// time: splitting and hashing two thousand names was a third of a start-up
// without a catalogue.
struct PreparedNamesView {
    const UnitsByName::AddedName *names = nullptr;
    const quint32 *hashes = nullptr;
    std::size_t count = 0;
};

template<std::size_t Count>
struct PreparedNames {
    std::array<UnitsByName::AddedName, Count> names{};
    std::array<quint32, Count> hashes{};

    PreparedNamesView view() const { return {names.data(), hashes.data(), Count}; }
};

// The untranslated synonyms of a row as the compiler prepared them; other
// kinds of rows give theirs with a function of this name beside them.
struct PreparedSynonyms {
    const char16_t *text;
    std::size_t length;
};

constexpr PreparedSynonyms preparedSynonyms(const UnitRow &row)
{
    // A list that only the run time decodes cannot be split here: such a
    // table is built without prepared names.
    if (!row.synonyms.prepared)
        throw "a row's synonyms are not prepared as UTF-16";
    return {row.synonyms.utf16, std::size_t(row.synonyms.length)};
}

namespace NamePreparation
{

// Calls @p take(row, start, length) for every name of the rows' synonyms in
// order: split at ';', empty parts dropped.
template<typename Row, typename Take>
constexpr void forEachName(const Row *rows, std::size_t rowCount, Take take)
{
    for (std::size_t r = 0; r < rowCount; ++r) {
        const PreparedSynonyms synonyms = preparedSynonyms(rows[r]);
        const char16_t *const text = synonyms.text;
        const std::size_t length = synonyms.length;
        for (std::size_t start = 0; start <= length;) {
            std::size_t end = start;
            while (end < length && text[end] != u';')
                ++end;
            if (end > start)
                take(r, start, end - start);
            start = end + 1;
        }
    }
}

template<typename Row, std::size_t N>
constexpr std::size_t countNames(const Row (&rows)[N])
{
    std::size_t count = 0;
    forEachName(rows, N, [&count](std::size_t, std::size_t, std::size_t) { ++count; });
    return count;
}

template<std::size_t Count, typename Row, std::size_t N>
constexpr PreparedNames<Count> prepareNames(const Row (&rows)[N])
{
    PreparedNames<Count> prepared;
    std::size_t i = 0;
    forEachName(rows, N, [&prepared, &i, &rows](std::size_t row, std::size_t start, std::size_t length) {
        prepared.names[i] = {quint32(row), quint32(start), quint32(length)};
        prepared.hashes[i] = StringIndex::hashOf(preparedSynonyms(rows[row]).text + start, length);
        ++i;
    });
    return prepared;
}

} // namespace NamePreparation

// The prepared names of a constexpr table of rows, computed at compile time.
#define VELMORA_PREPARED_NAMES(rows) \
    ::Velmora::NamePreparation::prepareNames<::Velmora::NamePreparation::countNames(rows)>(rows)

/// Builds a category from its table, in the order of the rows. The private
/// data comes from @p create, a plain UnitCategoryPrivate when null.
/// @p names, when given, are the rows' synonyms split beforehand, used
/// while no catalogue translates any of them.
UnitCategory buildCategory(const CategoryDescription &category, const UnitRow *rows, std::size_t rowCount,
                           CategoryFactory create = nullptr, PreparedNamesView names = {});

template<std::size_t N>
UnitCategory buildCategory(const CategoryDescription &category, const UnitRow (&rows)[N],
                           CategoryFactory create = nullptr)
{
    return buildCategory(category, rows, N, create);
}

template<std::size_t N, std::size_t Count>
UnitCategory buildCategory(const CategoryDescription &category, const UnitRow (&rows)[N],
                           const PreparedNames<Count> &names, CategoryFactory create = nullptr)
{
    return buildCategory(category, rows, N, create, names.view());
}

/// Renders a category text, with or without a context.
QString renderText(const char *context, const char *text);

} // namespace Velmora
