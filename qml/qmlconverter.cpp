// SPDX-License-Identifier: LGPL-2.1-or-later
#include "qmlconverter.h"

#include "qmlmatch.h"

#include <Velmora/parseresult.h>

using namespace Velmora;

namespace
{

// Numbers from QML arrive as doubles; an identifier is a whole number.
bool toIdentifier(const QVariant &value, int *id)
{
    const int type = value.metaType().id();
    if (type != QMetaType::Int && type != QMetaType::Double && type != QMetaType::LongLong
        && type != QMetaType::UInt && !(value.metaType().flags() & QMetaType::IsEnumeration))
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The trip through int exposes fractions: 3.0 comes back as 3 and passes, while 3.5 comes back
    // as 3, differs and is refused.
    if (!ok || number != double(int(number)))
        return false;
    *id = int(number);
    return true;
}

} // namespace

QmlConverter::QmlConverter(QObject *parent)
    : QObject(parent)
{
}

QmlParseResult QmlConverter::parse(const QString &text) const
{
    // QLocale() is the default locale at the time of the call, so a later QLocale::setDefault()
    // counts from the next parse on.
    return QmlParseResult(m_converter.parse(text, QLocale()));
}

QmlParseResult QmlConverter::parse(const QString &text, const QLocale &locale) const
{
    return QmlParseResult(m_converter.parse(text, locale));
}

QmlQuantity QmlConverter::quantity(double number, const QVariant &unit) const
{
    const Unit found = unitFrom(unit);
    // A unit that cannot be found gives a default quantity, not a number without a unit.
    return found.isNull() ? QmlQuantity() : QmlQuantity(Value(number, found));
}

QmlQuantity QmlConverter::convert(const QmlQuantity &quantity, const QVariant &unit) const
{
    return quantity.convertTo(unit);
}

QmlUnit QmlConverter::unit(const QVariant &unit) const
{
    return QmlUnit(unitFrom(unit));
}

QmlCategory QmlConverter::category(const QVariant &category) const
{
    return QmlCategory(categoryFrom(category));
}

QmlCategory QmlConverter::categoryForUnit(const QString &unit) const
{
    return QmlCategory(m_converter.categoryForUnit(unit));
}

QVariantList QmlConverter::units(const QVariant &category, bool commonOnly) const
{
    const UnitCategory found = categoryFrom(category);
    const QList<Unit> units = commonOnly ? found.mostCommonUnits() : found.units();
    QVariantList list;
    list.reserve(units.size());
    for (const Unit &unit : units)
        list.append(QVariant::fromValue(QmlUnit(unit)));
    return list;
}

QVariantList QmlConverter::matchUnits(const QString &text, const QVariant &category, int maximum) const
{
    return QmlMatch::toList(m_converter.matchUnits(text, categoryIdFrom(category), maximum));
}

QVariantList QmlConverter::completeUnits(const QString &prefix, const QVariant &category, int maximum) const
{
    // An omitted category arrives as an undefined variant and becomes InvalidCategory, which
    // completes across categories.
    return QmlMatch::toList(m_converter.completeUnits(prefix, categoryIdFrom(category), maximum));
}

QVariantList QmlConverter::categories() const
{
    QVariantList list;
    const QList<UnitCategory> categories = m_converter.categories();
    list.reserve(categories.size());
    for (const UnitCategory &category : categories)
        list.append(QVariant::fromValue(QmlCategory(category)));
    return list;
}

// Tries the forms a unit can take in turn: a QML unit, a library unit, an identifier, then a name.
// Any other type gives a default Unit. The order matters only for the last two, where
// toIdentifier() has to decline before the text is read.
Unit QmlConverter::unitFrom(const QVariant &unit, const UnitCategory &within)
{
    // A unit passed as such is returned even when it lies outside the given category; only
    // identifiers and names are held to it.
    if (unit.metaType() == QMetaType::fromType<QmlUnit>())
        return unit.value<QmlUnit>().unit();
    if (unit.metaType() == QMetaType::fromType<Unit>())
        return unit.value<Unit>();
    const Converter converter;
    int id = 0;
    if (toIdentifier(unit, &id)) {
        const Unit found = converter.unit(UnitId(id));
        // With a length category given, the identifier of a mass unit yields a default Unit.
        return within.isNull() || found.category() == within ? found : Unit();
    }
    if (unit.metaType().id() != QMetaType::QString)
        return Unit();
    const QString name = unit.toString();
    // With a category given, the name is looked up there and the search does not go on to the
    // whole converter.
    if (!within.isNull())
        return within.unit(name);
    return converter.unit(name);
}

UnitCategory QmlConverter::categoryFrom(const QVariant &category)
{
    if (category.metaType() == QMetaType::fromType<QmlCategory>())
        return category.value<QmlCategory>().category();
    const Converter converter;
    int id = 0;
    if (toIdentifier(category, &id))
        return converter.category(CategoryId(id));
    if (category.metaType().id() == QMetaType::QString)
        return converter.category(category.toString());
    return UnitCategory();
}

CategoryId QmlConverter::categoryIdFrom(const QVariant &category)
{
    // Undefined and null both mean that no category was asked for, so they are answered before any
    // lookup.
    if (!category.isValid() || category.isNull())
        return InvalidCategory;
    return categoryFrom(category).id();
}
