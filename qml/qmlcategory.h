// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <Velmora/unitcategory.h>

#include "qmlunit.h"

/// A category in QML: `category`, with its name and default unit.
class QmlCategory
{
    // A gadget has properties but no signals and is passed by value, so QML works on a copy of the
    // wrapped category, which answers each property.
    Q_GADGET
    QML_VALUE_TYPE(category)
    Q_PROPERTY(bool valid READ isValid FINAL)
    Q_PROPERTY(Velmora::CategoryId id READ id FINAL)
    Q_PROPERTY(QString name READ name FINAL)
    Q_PROPERTY(QString description READ description FINAL)
    Q_PROPERTY(QmlUnit defaultUnit READ defaultUnit FINAL)
    Q_PROPERTY(bool hasOnlineConversionTable READ hasOnlineConversionTable FINAL)

public:
    QmlCategory() = default;
    // Explicit, so that a library category becomes a QML one only where the code says so.
    explicit QmlCategory(const Velmora::UnitCategory &category)
        : m_category(category)
    {
    }

    bool isValid() const { return !m_category.isNull(); }
    Velmora::CategoryId id() const { return m_category.id(); }
    QString name() const { return m_category.name(); }
    QString description() const { return m_category.description(); }
    // Wrapped on each read, because the property is declared with the QML unit type.
    QmlUnit defaultUnit() const { return QmlUnit(m_category.defaultUnit()); }
    bool hasOnlineConversionTable() const { return m_category.hasOnlineConversionTable(); }

    // For C++ callers such as QmlConverter::categoryFrom(). The reference lasts only as long as
    // this object, so copy the category out of a temporary.
    const Velmora::UnitCategory &category() const { return m_category; }
    bool operator==(const QmlCategory &other) const { return m_category == other.m_category; }
    bool operator!=(const QmlCategory &other) const { return m_category != other.m_category; }

private:
    Velmora::UnitCategory m_category;
};
