// SPDX-License-Identifier: LGPL-2.1-or-later
// Listing and search: the categories and their units, the units a text
// finds, and the candidates the shell's completion offers.
#pragma once

#include <QString>
#include <QStringList>

#include <Velmora/converter.h>

namespace VelmoraConvert
{

class Output;

/// Every category with its units, or the one named in @p arguments.
int listCategories(const Velmora::Converter &converter, const QStringList &arguments, Output &output);
/// The units whose names, symbols or synonyms contain @p text.
int searchUnits(const Velmora::Converter &converter, const QString &text, Output &output);
/// The unit names that start with @p prefix, within @p category unless
/// that is InvalidCategory.
int completeUnitNames(const Velmora::Converter &converter, const QString &prefix, Velmora::CategoryId category,
                      Output &output);
/// The category names that start with @p prefix.
int completeCategoryNames(const Velmora::Converter &converter, const QString &prefix, Output &output);

} // namespace VelmoraConvert
