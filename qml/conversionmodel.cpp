// SPDX-License-Identifier: LGPL-2.1-or-later
#include "conversionmodel.h"

#include <Velmora/unitcategory.h>

#include "currencyrates.h"

using namespace Velmora;

// Holds one quantity converted into a list of units of its category. A new quantity in the same
// category goes through recompute(), which overwrites the values in place, while a new category or
// a change of commonOnly goes through rebuild(), which resets the model. Both take their units
// from targetUnits(), which reads the stored members, so a setter has to store its value before
// calling either. New currency rates also lead to recompute(), but only while the quantity is a
// currency.
ConversionModel::ConversionModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(CurrencyRates::instance(), &CurrencyRates::ratesChanged, this, [this] {
        if (m_quantity.unit().categoryId() == CurrencyCategory)
            recompute();
    });
}

int ConversionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ConversionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Value &value = m_values.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return value.toString();
    case UnitIdRole:
        return int(value.unit().id());
    case SymbolRole:
        return value.unit().symbol();
    case DescriptionRole:
        return value.unit().description();
    case NumberRole:
        return value.number();
    case SymbolTextRole:
        return value.toSymbolString();
    case QuantityRole:
        return QVariant::fromValue(QmlQuantity(value));
    case IsSourceRole:
        // With commonOnly set, no row is the source when the quantity's own unit is not among the
        // common ones.
        return value.unit() == m_quantity.value().unit();
    }
    return QVariant();
}

QHash<int, QByteArray> ConversionModel::roleNames() const
{
    return {{UnitIdRole, "unitId"},     {SymbolRole, "symbol"},         {DescriptionRole, "description"},
            {NumberRole, "number"},     {TextRole, "text"},             {SymbolTextRole, "symbolText"},
            {QuantityRole, "quantity"}, {IsSourceRole, "isSource"}};
}

void ConversionModel::setQuantity(const QmlQuantity &quantity)
{
    // The unit is compared as well, so replacing 1 kilometer by 1000 meters updates the model even
    // if the two quantities compare equal.
    if (quantity == m_quantity && quantity.unit() == m_quantity.unit())
        return;
    // Has to be worked out before the next line overwrites the old quantity.
    const bool sameUnits = quantity.unit().categoryId() == m_quantity.unit().categoryId();
    m_quantity = quantity;
    if (sameUnits)
        recompute();
    else
        rebuild();
    Q_EMIT quantityChanged();
}

void ConversionModel::setCommonOnly(bool commonOnly)
{
    if (commonOnly == m_commonOnly)
        return;
    m_commonOnly = commonOnly;
    rebuild();
    Q_EMIT commonOnlyChanged();
}

QString ConversionModel::textAt(int row) const
{
    return row >= 0 && row < count() ? m_values.at(row).toString() : QString();
}

int ConversionModel::indexOf(int unitId) const
{
    for (qsizetype row = 0; row < m_values.size(); ++row) {
        if (m_values.at(row).unit().id() == unitId)
            return int(row);
    }
    return -1;
}

QList<Unit> ConversionModel::targetUnits() const
{
    // Without a valid quantity there are no units, so a rebuild leaves the model empty.
    if (!m_quantity.isValid())
        return {};
    const UnitCategory category = m_quantity.value().unit().category();
    return m_commonOnly ? category.mostCommonUnits() : category.units();
}

void ConversionModel::rebuild()
{
    const int before = count();
    beginResetModel();
    m_values.clear();
    const QList<Unit> units = targetUnits();
    m_values.reserve(units.size());
    for (const Unit &unit : units)
        m_values.append(m_quantity.value().convertTo(unit));
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

// Same units, new numbers: the rows stay, so views keep their selection.
void ConversionModel::recompute()
{
    const QList<Unit> units = targetUnits();
    // Values are matched to units by position, so a different number of units cannot be written
    // over the old rows and needs a reset.
    if (units.size() != m_values.size()) {
        rebuild();
        return;
    }
    for (qsizetype row = 0; row < units.size(); ++row)
        m_values[row] = m_quantity.value().convertTo(units.at(row));
    // With 5 rows the range is 0 to 4; an empty model has no row to name. No roles are listed,
    // which tells views that any of them may have changed.
    if (!m_values.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_values.size()) - 1));
}
