// SPDX-License-Identifier: LGPL-2.1-or-later
#include "listing.h"

#include <QSet>

#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "messages.h"
#include "options.h"
#include "output.h"

#include <algorithm>

using namespace Velmora;

namespace VelmoraConvert
{

namespace
{

// Gives a listing's exit status once its writes are done: a failed output turns it into
// ConversionFailed. The functions below end with this, so they may leave a loop early or ignore
// what a write returned and still not report Success.
int written(const Output &output, int status)
{
    return output.failed() ? int(ConversionFailed) : status;
}

} // namespace

int listCategories(const Converter &converter, const QStringList &arguments, Output &output)
{
    // readOptions() lets --list keep its positional arguments, so their number is checked here,
    // before anything is written.
    if (arguments.size() > 1)
        return usageError(TOOL_I18N("unexpected argument %1").arg(quoted(arguments.at(1))));
    QList<UnitCategory> categories = converter.categories();
    if (!arguments.isEmpty()) {
        const QString &name = arguments.first();
        // The whole name must match, ignoring case: for a category named Length, "length" finds it
        // and "len" does not.
        const auto found = std::find_if(categories.cbegin(), categories.cend(), [&name](const UnitCategory &c) {
            return c.name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == categories.cend())
            return usageError(
                TOOL_I18N("unknown category %1: velmora-convert --list shows them all").arg(quoted(name)));
        // The braces copy the category out before the assignment replaces the list that found
        // points into.
        categories = {*found};
    }
    for (const UnitCategory &category : std::as_const(categories)) {
        QString text = category.name() + QLatin1Char('\n');
        for (const Unit &unit : category.units())
            text += QStringLiteral("    ") + unit.symbol() + QLatin1Char('\t') + unit.description() + QLatin1Char('\n');
        // Leaving the loop is enough here, since written() turns the failure into the status.
        if (!output.writeText(text))
            break;
    }
    return written(output, Success);
}

int searchUnits(const Converter &converter, const QString &text, Output &output)
{
    int found = 0;
    for (const UnitCategory &category : converter.categories()) {
        // Synonyms are known only as names the category answers to.
        QSet<int> matching;
        // Names are reduced to unit ids, so a unit that matches under several names is in the set
        // once.
        for (const QString &name : category.allUnits()) {
            if (name.contains(text, Qt::CaseInsensitive))
                matching.insert(category.unit(name).id());
        }
        // Going through units() instead of the set prints the matches in the category's own order.
        for (const Unit &unit : category.units()) {
            // One match among names, description and symbol is enough. An empty text is contained
            // in every string, so it lists every unit.
            if (!matching.contains(unit.id()) && !unit.description().contains(text, Qt::CaseInsensitive)
                && !unit.symbol().contains(text, Qt::CaseInsensitive))
                continue;
            if (!output.writeLine(unit.symbol() + QLatin1Char('\t') + unit.description() + QLatin1Char('\t')
                                  + category.name()))
                return ConversionFailed;
            ++found;
        }
    }
    // Finding nothing is a failure with status 1, so a script can tell it from a match; the
    // completion functions below return Success with no candidates.
    if (found == 0) {
        Output::message(TOOL_I18N("no unit matches %1").arg(quoted(text)));
        return ConversionFailed;
    }
    return written(output, Success);
}

int completeUnitNames(const Converter &converter, const QString &prefix, CategoryId category, Output &output)
{
    QStringList names;
    const QList<UnitCategory> categories = category == InvalidCategory
        ? converter.categories()
        : QList<UnitCategory>{converter.category(category)};
    for (const UnitCategory &c : categories) {
        for (const QString &name : c.allUnits()) {
            // Case counts here, unlike in completeCategoryNames().
            if (name.startsWith(prefix))
                names.append(name);
        }
    }
    names.sort();
    // A name that several categories know is offered once.
    names.removeDuplicates();
    QString text;
    for (const QString &name : std::as_const(names))
        text += name + QLatin1Char('\n');
    output.writeText(text);
    return written(output, Success);
}

int completeCategoryNames(const Converter &converter, const QString &prefix, Output &output)
{
    QString text;
    for (const UnitCategory &category : converter.categories()) {
        // Case is ignored, as it is when listCategories() looks up the name.
        if (category.name().startsWith(prefix, Qt::CaseInsensitive))
            text += category.name() + QLatin1Char('\n');
    }
    output.writeText(text);
    return written(output, Success);
}

} // namespace VelmoraConvert
