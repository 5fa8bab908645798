// Lookups and values from arbitrary names and numbers, across every category.
//
// Input: one byte choosing how the text is decoded and whether real names of
// the registry are put before or after it, one byte choosing a unit, two
// bytes choosing a real name, eight bytes of a double, then the text: a unit
// name, and after the first line feed a target name.
#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <QVariant>

#include "fuzzcheck.h"
#include "ratetable_p.h"

using namespace Velmora;

namespace
{

QList<Unit> &allUnits()
{
    static QList<Unit> units;
    return units;
}

QStringList &allNames()
{
    static QStringList names;
    return names;
}

// Mixes a real name into the text, so that mutations start from names the
// registry knows: 0 the text alone, 1 the name alone, 2 name then text,
// 3 text then name.
QString withRealName(const QString &text, unsigned how, unsigned pick)
{
    if (allNames().isEmpty() || how % 4 == 0)
        return text;
    const QString &name = allNames().at(pick % allNames().size());
    switch (how % 4) {
    case 1:
        return name;
    case 2:
        return name + text;
    default:
        return text + name;
    }
}

// The unit found for a name and the category it came from agree, and every
// conversion result stays in the source's category.
void checkConversion(const Value &value, const QString &target)
{
    const Value converted = value.convertTo(target);
    // A NaN number still converts (to NaN); only the unit decides.
    if (!value.unit().isValid()) {
        FUZZ_CHECK(converted.isNull());
        return;
    }
    const UnitCategory category = value.unit().category();
    if (converted.isNull()) {
        FUZZ_CHECK(target.isEmpty() ? category.defaultUnit().isNull() : !category.hasUnit(target));
        return;
    }
    const Unit expected = target.isEmpty() ? category.defaultUnit() : category.unit(target);
    FUZZ_CHECK(converted.unit() == expected);
    FUZZ_CHECK(converted.unit().categoryId() == category.id());
    FUZZ_CHECK(converted.toString().isEmpty() == !converted.isValid());
    FUZZ_CHECK(converted.toSymbolString().isEmpty() == !converted.isValid());
    const Value byId = value.convertTo(expected.id());
    FUZZ_CHECK(sameDouble(byId.number(), converted.number()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    makeApplication(argc, argv);
    // Currencies convert with rates read from the table file at first use.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    saveConversionTable("<r><Cube currency=\"USD\" rate=\"1.0412\"/><Cube currency=\"JPY\" rate=\"163.42\"/>"
                        "<Cube currency=\"GBP\" rate=\"0.8712\"/></r>");
    for (const UnitCategory &category : Converter().categories()) {
        allUnits().append(category.units());
        allNames().append(category.allUnits());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const unsigned mode = take<uint8_t>(data, size);
    const unsigned pick = take<uint8_t>(data, size);
    const unsigned pickName = take<uint16_t>(data, size);
    const double number = take<double>(data, size);
    const QString text = takeText(data, size, mode & 3);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString name = withRealName(newline < 0 ? text : text.left(newline), mode >> 2, pickName);
    const QString target = withRealName(newline < 0 ? text : text.mid(newline + 1), mode >> 4, pickName / 7);

    const Converter converter;
    const Unit unit = converter.unit(name);
    const UnitCategory found = converter.categoryForUnit(name);
    if (unit.isValid()) {
        FUZZ_CHECK(!found.isNull());
        FUZZ_CHECK(found.id() <= unit.categoryId());
        FUZZ_CHECK(unit.category().hasUnit(name));
    }
    if (found.isNull())
        FUZZ_CHECK(unit.isNull());

    const UnitCategory named = converter.category(name);
    FUZZ_CHECK(named.isNull() || named.name() == name);

    const Value value(number, name);
    FUZZ_CHECK(!value.isNull());
    FUZZ_CHECK(value.unit() == unit);
    FUZZ_CHECK(value.isValid() == (unit.isValid() && !std::isnan(number)));
    FUZZ_CHECK(value.toString().isEmpty() == !value.isValid());
    checkConversion(value, target);

    const QVariant variant(name);
    const Value fromVariant(variant, target);
    FUZZ_CHECK(!fromVariant.isNull());
    FUZZ_CHECK(sameDouble(fromVariant.number(), variant.toReal()));
    FUZZ_CHECK(fromVariant.unit() == converter.unit(target));
    checkConversion(fromVariant, name);

    // Every category on its own, and one of its units converted to the name.
    for (const UnitCategory &category : converter.categories()) {
        const Unit own = category.unit(name);
        FUZZ_CHECK(own.isNull() != category.hasUnit(name));
        FUZZ_CHECK(own.isNull() || own.categoryId() == category.id());
        const QList<Unit> units = category.units();
        if (units.isEmpty())
            continue;
        const Value source(number, units.at(pick % units.size()));
        const Value converted = category.convert(source, name);
        FUZZ_CHECK(converted.isNull() || converted.unit().categoryId() == category.id());
    }

    if (!allUnits().isEmpty()) {
        const Unit picked = allUnits().at(pick % allUnits().size());
        checkConversion(Value(number, picked), name);
        checkConversion(Value(number, picked), target);
        FUZZ_CHECK(Value(number, picked).convertTo(Unit()).isNull());
    }
    return 0;
}
