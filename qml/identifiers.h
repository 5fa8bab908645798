// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <Velmora/identifiers.h>

// The library's CategoryId and UnitId in QML, as Velmora.LengthCategory and
// Velmora.Kilometer.
namespace VelmoraIdentifiers
{
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Velmora)
QML_NAMED_ELEMENT(Velmora)
} // namespace VelmoraIdentifiers
