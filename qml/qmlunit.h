// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <Velmora/unit.h>

/// A unit in QML: `unit`, with its identifier, symbol and description.
class QmlUnit
{
    Q_GADGET
    QML_VALUE_TYPE(unit)
    Q_PROPERTY(bool valid READ isValid FINAL)
    Q_PROPERTY(Velmora::UnitId id READ id FINAL)
    Q_PROPERTY(Velmora::CategoryId categoryId READ categoryId FINAL)
    Q_PROPERTY(QString symbol READ symbol FINAL)
    Q_PROPERTY(QString description READ description FINAL)

public:
    QmlUnit() = default;
    explicit QmlUnit(const Velmora::Unit &unit)
        : m_unit(unit)
    {
    }

    bool isValid() const { return m_unit.isValid(); }
    Velmora::UnitId id() const { return m_unit.id(); }
    Velmora::CategoryId categoryId() const { return m_unit.categoryId(); }
    QString symbol() const { return m_unit.symbol(); }
    QString description() const { return m_unit.description(); }

    /// @p number in this unit, such as "12.5 kilometers".
    Q_INVOKABLE QString toString(double number) const { return m_unit.toString(number); }
    /// @p number with the symbol, such as "12.5 km".
    Q_INVOKABLE QString toSymbolString(double number) const { return m_unit.toSymbolString(number); }

    const Velmora::Unit &unit() const { return m_unit; }
    bool operator==(const QmlUnit &other) const { return m_unit == other.m_unit; }
    bool operator!=(const QmlUnit &other) const { return m_unit != other.m_unit; }

private:
    Velmora::Unit m_unit;
};
