// SPDX-License-Identifier: LGPL-2.1-or-later
// Rates: currencies without one, and their download.
#pragma once

#include <QString>

#include <Velmora/converter.h>
#include <Velmora/unit.h>

namespace VelmoraConvert
{

class Output;

/// A currency without a rate converts to nothing until rates are downloaded.
bool lacksRate(const Velmora::Unit &unit);
/// What to say about such a currency.
QString noRateText(const Velmora::Unit &unit);
/// What to say when common units lack a rate.
QString withoutRateText(int count);

/// Downloads the rates; the only part of the tool that needs an event loop.
int updateRates(int &argc, char **argv, const Velmora::Converter &converter, Output &output);

} // namespace VelmoraConvert
