// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <Velmora/value.h>

#include "qmlcategory.h"
#include "qmlunit.h"

/// An amount in a unit in QML: `quantity`.
class QmlQuantity
{
    Q_GADGET
    QML_VALUE_TYPE(quantity)
    Q_PROPERTY(bool valid READ isValid FINAL)
    Q_PROPERTY(double number READ number FINAL)
    Q_PROPERTY(QmlUnit unit READ unit FINAL)
    Q_PROPERTY(QmlCategory category READ category FINAL)
    Q_PROPERTY(QString text READ text FINAL)
    Q_PROPERTY(QString symbolText READ symbolText FINAL)

public:
    QmlQuantity() = default;
    explicit QmlQuantity(const Velmora::Value &value)
        : m_value(value)
    {
    }

    bool isValid() const { return m_value.isValid(); }
    double number() const { return m_value.number(); }
    QmlUnit unit() const { return QmlUnit(m_value.unit()); }
    QmlCategory category() const { return QmlCategory(m_value.unit().category()); }
    /// Rendered with the unit's own format ("12.5 kilometers").
    QString text() const { return m_value.toString(); }
    /// Rendered as number and symbol ("12.5 km").
    QString symbolText() const { return m_value.toSymbolString(); }

    /// The amount in another unit of its category: a unit, a UnitId or a
    /// name; an invalid quantity when that cannot be done.
    Q_INVOKABLE QmlQuantity convertTo(const QVariant &unit) const;
    /// Rounded half away from zero to @p decimals places.
    Q_INVOKABLE QmlQuantity rounded(int decimals) const;
    /// Rendered to @p precision significant digits.
    Q_INVOKABLE QString toString(int precision) const { return m_value.toString(0, 'g', precision); }

    const Velmora::Value &value() const { return m_value; }
    bool operator==(const QmlQuantity &other) const { return m_value == other.m_value; }
    bool operator!=(const QmlQuantity &other) const { return m_value != other.m_value; }

private:
    Velmora::Value m_value;
};
