// SPDX-License-Identifier: LGPL-2.1-or-later
#include "unitmodel.h"

#include <Velmora/converter.h>

#include "qmlunit.h"

using namespace Velmora;

UnitModel::UnitModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int UnitModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent must report 0.
    return parent.isValid() ? 0 : count();
}

QVariant UnitModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of another model, child indexes and rows out of range, which the at() below
    // relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Unit &unit = m_units.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DescriptionRole:
        return unit.description();
    case UnitIdRole:
        return int(unit.id());
    case SymbolRole:
        return unit.symbol();
    case UnitRole:
        return QVariant::fromValue(QmlUnit(unit));
    }
    return QVariant();
}

QHash<int, QByteArray> UnitModel::roleNames() const
{
    // This replaces the base class names, so delegates reach the description as "description", not
    // "display".
    return {{UnitIdRole, "unitId"}, {SymbolRole, "symbol"}, {DescriptionRole, "description"}, {UnitRole, "unit"}};
}

void UnitModel::setCategoryId(int categoryId)
{
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    // Rows are replaced before the property signal, so its handlers already see the new units;
    // countChanged, if due, comes first.
    reload();
    Q_EMIT categoryIdChanged();
}

void UnitModel::setCommonOnly(bool commonOnly)
{
    if (commonOnly == m_commonOnly)
        return;
    m_commonOnly = commonOnly;
    reload();
    Q_EMIT commonOnlyChanged();
}

int UnitModel::indexOf(int unitId) const
{
    for (qsizetype row = 0; row < m_units.size(); ++row) {
        if (m_units.at(row).id() == unitId)
            return int(row);
    }
    return -1;
}

int UnitModel::unitIdAt(int row) const
{
    return row >= 0 && row < count() ? int(m_units.at(row).id()) : int(InvalidUnit);
}

void UnitModel::reload()
{
    // Taken before m_units is replaced, to compare afterwards. Going from 5 units to another 5
    // resets the model but emits no countChanged.
    const int before = count();
    // Views must be told before m_units changes, since a reset drops the indexes they hold.
    beginResetModel();
    const UnitCategory category = Converter().category(CategoryId(m_categoryId));
    m_units = m_commonOnly ? category.mostCommonUnits() : category.units();
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}
