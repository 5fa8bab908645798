// SPDX-License-Identifier: LGPL-2.1-or-later
#include "qmlquantity.h"

#include "qmlconverter.h"

// Converts and rounds amounts for QML, returning a new quantity each time; an unknown target gives
// a default-made, invalid one.
QmlQuantity QmlQuantity::convertTo(const QVariant &unit) const
{
    const Velmora::Unit target = QmlConverter::unitFrom(unit, m_value.unit().category());
    if (target.isNull())
        return QmlQuantity();
    return QmlQuantity(m_value.convertTo(target));
}

QmlQuantity QmlQuantity::rounded(int decimals) const
{
    Velmora::Value copy = m_value;
    // A negative count would wrap to a huge unsigned value, so it becomes 0.
    copy.round(unsigned(qMax(0, decimals)));
    return QmlQuantity(copy);
}
