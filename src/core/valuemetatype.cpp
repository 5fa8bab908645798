// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/value.h>

#include <QMetaType>
#include <QString>

#include "value_p.h"

namespace Velmora
{

void registerValueConverters()
{
    // QVariant::toString() of a value is its rendered text, so item views
    // and QML show values without glue code.
    QMetaType::registerConverter<Value, QString>([](const Value &value) { return value.toString(); });
}

} // namespace Velmora
