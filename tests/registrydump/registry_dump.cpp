// SPDX-License-Identifier: LGPL-2.1-or-later
// Prints everything the registry exposes, one fact per line: every category
// with its texts and lists in order, every unit with its texts, factor and
// renderings, every name each category lists and what it finds, and what the
// searches across categories find for every name and identifier.
//
//   registry_dump [LOCALEDIR]
//
// With LOCALEDIR, the domain's catalogues are read from there; the language
// is the environment's, as in an application.
#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <libintl.h>

using namespace Velmora;

namespace
{

QString exact(double number)
{
    return QString::number(number, 'g', 17);
}

QString ids(const QList<Unit> &units)
{
    QStringList out;
    for (const Unit &unit : units)
        out << QString::number(unit.id());
    return out.join(QLatin1Char(' '));
}

QString where(const Unit &unit)
{
    return QStringLiteral("%1/%2").arg(unit.categoryId()).arg(unit.id());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2)
        return 2;
    if (argc == 2 && !bindtextdomain("velmora6", argv[1]))
        return 2;
    // Sets the locale from the environment, as applications do.
    QCoreApplication application(argc, argv);

    const Converter converter;
    QTextStream out(stdout);
    QStringList names;
    QSet<QString> seen;
    QList<UnitId> unitIds;
    for (const UnitCategory &category : converter.categories()) {
        out << "category " << category.id() << " name=" << category.name() << " description="
            << category.description() << " default=" << category.defaultUnit().id()
            << " online=" << category.hasOnlineConversionTable() << '\n';
        out << "units " << ids(category.units()) << '\n';
        out << "common " << ids(category.mostCommonUnits()) << '\n';
        for (const Unit &unit : category.units()) {
            unitIds << unit.id();
            out << "unit " << unit.id() << " category=" << unit.categoryId() << " owner=" << unit.category().id()
                << " valid=" << unit.isValid() << " symbol=" << unit.symbol()
                << " description=" << unit.description() << " toDefault=" << exact(unit.toDefault(1.0))
                << " fromDefault=" << exact(unit.fromDefault(1.0)) << " | " << unit.toString(1.0) << " | "
                << unit.toString(2.0) << " | " << unit.toString(5.0) << " | " << unit.toString(2.5) << " | "
                << unit.toSymbolString(2.5) << '\n';
        }
        for (const QString &name : category.allUnits()) {
            out << "name " << category.id() << ' ' << name << " -> " << category.unit(name).id()
                << " has=" << category.hasUnit(name) << '\n';
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        }
        out << "named " << category.name() << " -> " << converter.category(category.name()).id() << '\n';
    }
    for (const QString &name : std::as_const(names)) {
        out << "find " << name << " -> " << where(converter.unit(name)) << " in "
            << converter.categoryForUnit(name).id() << '\n';
    }
    for (const UnitId id : std::as_const(unitIds))
        out << "id " << id << " -> " << where(converter.unit(id)) << '\n';
    return 0;
}
