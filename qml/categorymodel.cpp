// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categorymodel.h"

#include <Velmora/converter.h>

#include "qmlcategory.h"

using namespace Velmora;

// Presents the unit categories to QML as a flat list. The constructor fetches them once from a
// Converter, and a row is a position in that stored list, so data(), indexOf() and categoryIdAt()
// agree on row numbers.
CategoryModel::CategoryModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_categories(Converter().categories())
{
}

int CategoryModel::rowCount(const QModelIndex &parent) const
{
    // A list row has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : count();
}

QVariant CategoryModel::data(const QModelIndex &index, int role) const
{
    // Turns away foreign, stale or out-of-range indexes, because at() below requires a row within
    // the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const UnitCategory &category = m_categories.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return category.name();
    case CategoryIdRole:
        return int(category.id());
    case DescriptionRole:
        return category.description();
    case CategoryRole:
        return QVariant::fromValue(QmlCategory(category));
    }
    return QVariant();
}

QHash<int, QByteArray> CategoryModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {CategoryRole, "category"}};
}

int CategoryModel::indexOf(int categoryId) const
{
    for (qsizetype row = 0; row < m_categories.size(); ++row) {
        if (m_categories.at(row).id() == categoryId)
            return int(row);
    }
    return -1;
}

int CategoryModel::categoryIdAt(int row) const
{
    // Undoes indexOf(): its -1 for an unknown identifier fails the range test and gives
    // InvalidCategory.
    return row >= 0 && row < count() ? int(m_categories.at(row).id()) : int(InvalidCategory);
}
