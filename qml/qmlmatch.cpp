// SPDX-License-Identifier: LGPL-2.1-or-later
#include "qmlmatch.h"

// Wraps each library match for QML and keeps the order, so best-first lists stay that way.
QVariantList QmlMatch::toList(const QList<Velmora::UnitMatch> &matches)
{
    QVariantList list;
    list.reserve(matches.size());
    for (const Velmora::UnitMatch &match : matches)
        list.append(QVariant::fromValue(QmlMatch(match)));
    return list;
}
