// SPDX-License-Identifier: LGPL-2.1-or-later
// Prints everything the registry exposes, one fact per line: every category
// with its texts and lists in order, every unit with its texts, factor and
// renderings, every name each category lists and what it finds, and what the
// searches across categories find for every name and identifier; then what
// the reading layer's searches give: the matches of every name and of every
// name with its last letter dropped, the completions of every one- and
// two-letter start of a name, and the reading of every name as an amount.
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
#include <Velmora/parseresult.h>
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

QString matches(const QList<UnitMatch> &found)
{
    QStringList out;
    for (const UnitMatch &match : found)
        out << QStringLiteral("%1:%2:%3:%4").arg(where(match.unit()), match.name()).arg(match.kind()).arg(match.distance());
    return out.join(QLatin1Char(' '));
}

QString reading(const ParseResult &result)
{
    if (!result.isValid())
        return QStringLiteral("error %1 %2 [%3]").arg(result.error()).arg(result.failedText(), matches(result.suggestions()));
    return exact(result.value().number()) + QLatin1Char(' ') + where(result.value().unit());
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

    QStringList starts;
    QSet<QString> seenStarts;
    for (const QString &name : std::as_const(names)) {
        out << "match " << name << " -> " << matches(converter.matchUnits(name, InvalidCategory, 4)) << '\n';
        if (name.size() >= 5) {
            const QString shorter = name.chopped(1);
            out << "match " << shorter << " -> " << matches(converter.matchUnits(shorter, InvalidCategory, 4))
                << '\n';
        }
        out << "read 2 " << name << " -> " << reading(converter.parse(QStringLiteral("2 ") + name, QLocale::c()))
            << '\n';
        for (qsizetype length = 1; length <= 2 && length <= name.size(); ++length) {
            const QString start = name.left(length).toLower();
            if (!seenStarts.contains(start)) {
                seenStarts.insert(start);
                starts << start;
            }
        }
    }
    for (const QString &start : std::as_const(starts))
        out << "complete " << start << " -> " << matches(converter.completeUnits(start, InvalidCategory, 8)) << '\n';
    return 0;
}
