// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <Velmora/unit.h>

/// The units of one category, every one or only the common ones, in the
/// order of declaration: roles unitId, symbol, description and unit.
class UnitModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int categoryId READ categoryId WRITE setCategoryId NOTIFY categoryIdChanged FINAL)
    Q_PROPERTY(bool commonOnly READ commonOnly WRITE setCommonOnly NOTIFY commonOnlyChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { UnitIdRole = Qt::UserRole + 1, SymbolRole, DescriptionRole, UnitRole };
    Q_ENUM(Role)

    explicit UnitModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int categoryId() const { return m_categoryId; }
    void setCategoryId(int categoryId);
    bool commonOnly() const { return m_commonOnly; }
    void setCommonOnly(bool commonOnly);
    int count() const { return int(m_units.size()); }

    /// The row of the unit @p unitId; -1 when the model does not hold it.
    Q_INVOKABLE int indexOf(int unitId) const;
    /// The identifier of the unit in @p row; Velmora.InvalidUnit outside.
    Q_INVOKABLE int unitIdAt(int row) const;

Q_SIGNALS:
    void categoryIdChanged();
    void commonOnlyChanged();
    void countChanged();

private:
    void reload();

    int m_categoryId = -1;
    bool m_commonOnly = true;
    QList<Velmora::Unit> m_units;
};
