// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <Velmora/unitcategory.h>

/// Every category, in ascending identifier: roles categoryId, name,
/// description and category.
class CategoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count CONSTANT FINAL)

public:
    enum Role { CategoryIdRole = Qt::UserRole + 1, NameRole, DescriptionRole, CategoryRole };
    Q_ENUM(Role)

    explicit CategoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_categories.size()); }
    /// The row of the category @p categoryId; -1 when there is none.
    Q_INVOKABLE int indexOf(int categoryId) const;
    /// The identifier of the category in @p row; Velmora.InvalidCategory
    /// outside the model.
    Q_INVOKABLE int categoryIdAt(int row) const;

private:
    QList<Velmora::UnitCategory> m_categories;
};
