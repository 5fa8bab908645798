// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAnyStringView>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QLocale>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>
#include <Velmora/velmora_export.h>

namespace Velmora
{

class ConverterPrivate;

/**
 * The entry point: finds categories and units and converts values.
 *
 * Every converter shares one process-wide registry of categories, built
 * completely by the first converter made and never changed afterwards (apart
 * from currency rates). Converters are cheap to make and copy.
 *
 * Threads: any thread may make converters and look up, convert and render at
 * the same time without locks; a thread that makes the first converter while
 * another builds the registry waits for it. The registry is never released,
 * so a converter, also a moved-from one, keeps working in static destructors
 * at exit.
 *
 * Currencies too may be converted on any thread: a rate refresh, delivered on
 * the event loop of the thread that asked for it, changes each currency's
 * factor as one atomic word, so each conversion uses the old or the new rate
 * of each currency. Call UnitCategory::syncConversionTable() from one thread.
 *
 * Text: names and texts to look up are QAnyStringView, so u"km", "km" (read
 * as UTF-8, also under QT_NO_CAST_FROM_ASCII), QLatin1StringView, QString and
 * QStringView all go in as they are; UTF-16 text is not copied. The same
 * holds for Value and UnitCategory.
 */
class VELMORA_EXPORT Converter
{
public:
    /// A handle to the registry, which the first converter builds.
    Converter();
    /// Another handle to the registry.
    Converter(const Converter &other);
    /// Shares the registry with @p other, which goes on working as before.
    Converter(Converter &&other) noexcept;
    /// Releases this handle; the registry lives until the process exits.
    ~Converter();
    /// Makes this another handle to the registry.
    Converter &operator=(const Converter &other);
    /// Exchanges the handles of this converter and @p other.
    Converter &operator=(Converter &&other) noexcept;
    /// Exchanges the handles of this converter and @p other.
    void swap(Converter &other) noexcept { d.swap(other.d); }

    /// Converts @p value within the category of its unit; the target is
    /// looked up in that category only. A null value when that fails.
    Value convert(const Value &value, QAnyStringView toUnit) const;
#ifdef VELMORA_BUILD_REMOVED_API
    Value convert(const Value &value, const QString &toUnit) const;
#endif
    /// Converts @p value into the unit of its category with the identifier
    /// @p toUnit; a null value when that fails.
    Value convert(const Value &value, UnitId toUnit) const;
    /// Converts @p value into @p toUnit, which must belong to the category of
    /// its unit; a null value when that fails.
    Value convert(const Value &value, const Unit &toUnit) const;

    /// The first category, in ascending identifier, that knows @p unit.
    UnitCategory categoryForUnit(QAnyStringView unit) const;
#ifdef VELMORA_BUILD_REMOVED_API
    UnitCategory categoryForUnit(const QString &unit) const;
#endif
    /// Every category in ascending identifier.
    QList<UnitCategory> categories() const;
    /// The first unit called @p unit, categories taken in ascending identifier.
    Unit unit(QAnyStringView unit) const;
#ifdef VELMORA_BUILD_REMOVED_API
    Unit unit(const QString &unit) const;
#endif
    /// The unit with the identifier @p unitId; a null unit when none has it.
    Unit unit(UnitId unitId) const;
    /// The first category whose name is exactly @p category.
    UnitCategory category(QAnyStringView category) const;
#ifdef VELMORA_BUILD_REMOVED_API
    UnitCategory category(const QString &category) const;
#endif
    /// The category with the identifier @p categoryId; a null category for
    /// InvalidCategory or an identifier that no category has.
    UnitCategory category(CategoryId categoryId) const;

    /**
     * Reads what someone typed: a quantity ("1,5 km", "100km/h", "5 ft 3 in",
     * "3/4 cup") or a query with its target ("100 km in mi", "37 °C to °F").
     *
     * Numbers: a sign ("-", "+" or the minus sign U+2212), digits with the
     * separators of @p locale or of the C form, an exponent ("1.5E-3"), or a
     * simple fraction ("3/4", "1 1/2" as 1 + 1/2). Where both forms read a
     * number, the locale's reading wins ("1.234" is 1234 in German); one
     * that only another form reads ("1,5" in English) is refused.
     *
     * Units: the exact name first (among several categories, the first in
     * ascending identifier whose category also knows the other units and the
     * target), otherwise matchUnits() when one candidate is ahead of all
     * others; the target is looked up in the quantity's category.
     *
     * A mixed amount "n1 u1 n2 u2 n3 u3" of one category is given in u1 as
     * ((n1 + c2) + c3), where ci = u1.fromDefault(ui.toDefault(ni)) in double
     * precision, and negated as a whole when n1 carries a minus sign.
     *
     * The keywords of the query form ("in", "to", "as", "=" and their
     * translations) are rendered in the language active at the first parse.
     * Texts longer than ParseResult::maximumTextLength() are refused at once.
     */
    ParseResult parse(QAnyStringView text, const QLocale &locale = QLocale()) const;
#ifdef VELMORA_BUILD_REMOVED_API
    ParseResult parse(const QString &text, const QLocale &locale = QLocale()) const;
#endif
    /**
     * The units that @p text may mean, best first (exact names first), at
     * most @p maximum of them; within @p category only unless that is
     * InvalidCategory. Empty for an empty or overlong text.
     */
    QList<UnitMatch> matchUnits(QAnyStringView text, CategoryId category = InvalidCategory, int maximum = 10) const;
#ifdef VELMORA_BUILD_REMOVED_API
    QList<UnitMatch> matchUnits(const QString &text, CategoryId category = InvalidCategory,
                                int maximum = 10) const;
#endif
    /**
     * The units that have a name starting with @p prefix (letter case,
     * diacritics and spacing evened out), the common units first, each with
     * the name that completes the prefix; at most @p maximum of them.
     */
    QList<UnitMatch> completeUnits(QAnyStringView prefix, CategoryId category = InvalidCategory,
                                   int maximum = 10) const;
#ifdef VELMORA_BUILD_REMOVED_API
    QList<UnitMatch> completeUnits(const QString &prefix, CategoryId category = InvalidCategory,
                                   int maximum = 10) const;
#endif

private:
    QExplicitlySharedDataPointer<ConverterPrivate> d;
};

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::Converter)
Q_DECLARE_METATYPE(Velmora::Converter)
