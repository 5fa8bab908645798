// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <Velmora/value.h>

#include "qmlquantity.h"

/**
 * One quantity in every unit of its category (the common ones by default):
 * roles unitId, symbol, description, number, text, symbolText, quantity and
 * isSource. Currency rows are worked out again whenever new rates arrive.
 */
class ConversionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QmlQuantity quantity READ quantity WRITE setQuantity NOTIFY quantityChanged FINAL)
    Q_PROPERTY(bool commonOnly READ commonOnly WRITE setCommonOnly NOTIFY commonOnlyChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        UnitIdRole = Qt::UserRole + 1,
        SymbolRole,
        DescriptionRole,
        NumberRole,
        TextRole,
        SymbolTextRole,
        QuantityRole,
        IsSourceRole,
    };
    Q_ENUM(Role)

    explicit ConversionModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QmlQuantity quantity() const { return m_quantity; }
    void setQuantity(const QmlQuantity &quantity);
    bool commonOnly() const { return m_commonOnly; }
    void setCommonOnly(bool commonOnly);
    int count() const { return int(m_values.size()); }

    /// The text of @p row ("1.609 kilometers"); empty outside the model.
    Q_INVOKABLE QString textAt(int row) const;
    /// The row of the unit @p unitId; -1 when the model does not hold it.
    Q_INVOKABLE int indexOf(int unitId) const;

Q_SIGNALS:
    void quantityChanged();
    void commonOnlyChanged();
    void countChanged();

private:
    QList<Velmora::Unit> targetUnits() const;
    void rebuild();
    void recompute();

    QmlQuantity m_quantity;
    bool m_commonOnly = true;
    QList<Velmora::Value> m_values;
};
