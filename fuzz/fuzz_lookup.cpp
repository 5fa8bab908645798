// SPDX-License-Identifier: LGPL-2.1-or-later
// Lookups and values from arbitrary names and numbers, across every category.
//
// Input: one byte choosing how the text is decoded and whether real names of
// the registry are put before or after it, one byte choosing a unit, two
// bytes choosing a real name, eight bytes of a double, then the text: a unit
// name, and after the first line feed a target name.
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <QLocale>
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

// What parse() promises for any text: a refusal with a reason, or a valid
// value whose target is of the same category; the same answer twice.
void checkParse(const Converter &converter, const QString &text, const QLocale &locale)
{
    const ParseResult result = converter.parse(text, locale);
    if (text.size() > ParseResult::maximumTextLength())
        FUZZ_CHECK(result.error() == ParseResult::TextTooLong);
    if (result.isValid()) {
        FUZZ_CHECK(result.error() == ParseResult::NoError);
        FUZZ_CHECK(result.value().isValid());
        FUZZ_CHECK(result.errorString().isEmpty());
        if (result.hasTarget()) {
            FUZZ_CHECK(result.targetUnit().isValid());
            FUZZ_CHECK(result.targetUnit().category() == result.value().unit().category());
            FUZZ_CHECK(result.convertedValue().unit() == result.targetUnit());
        } else {
            FUZZ_CHECK(result.targetUnit().isNull());
            FUZZ_CHECK(result.convertedValue() == result.value());
        }
    } else {
        FUZZ_CHECK(result.error() != ParseResult::NoError);
        FUZZ_CHECK(result.value().isNull());
        FUZZ_CHECK(!result.errorString().isEmpty());
    }
    const ParseResult again = converter.parse(text, locale);
    FUZZ_CHECK(again.error() == result.error());
    FUZZ_CHECK(again.value().unit() == result.value().unit());
    FUZZ_CHECK(sameDouble(again.value().number(), result.value().number()));
}

bool isKeyword(const QString &name)
{
    for (const char *keyword : {"in", "to", "as"}) {
        if (name.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Matching and completion: bounded lists, best first, in the category asked
// for; an exact name comes first, and one amount of it parses to its unit.
void checkMatching(const Converter &converter, const QString &name, CategoryId category, int maximum)
{
    const QList<UnitMatch> matches = converter.matchUnits(name, category, maximum);
    FUZZ_CHECK(matches.size() <= std::max(maximum, 0));
    for (qsizetype i = 0; i < matches.size(); ++i) {
        FUZZ_CHECK(!matches.at(i).isNull());
        FUZZ_CHECK(category == InvalidCategory || matches.at(i).category().id() == category);
        if (i > 0) {
            const UnitMatch &a = matches.at(i - 1);
            const UnitMatch &b = matches.at(i);
            FUZZ_CHECK(a.kind() < b.kind() || (a.kind() == b.kind() && a.distance() <= b.distance()));
        }
    }
    const Unit exact = converter.unit(name);
    if (exact.isValid() && category == InvalidCategory && maximum > 0 && name.simplified() == name) {
        FUZZ_CHECK(!matches.isEmpty());
        FUZZ_CHECK(matches.front().kind() == UnitMatch::ExactMatch);
        FUZZ_CHECK(matches.front().unit() == exact);
        bool plain = !isKeyword(name);
        for (const QChar c : name)
            plain = plain && !c.isSpace() && !c.isDigit() && c != u'=' && c != u'-' && c != u'+' && c != u'/';
        // After a bare number the marks ' " ′ ″ are feet and inches; they
        // name the angle only after a degree part.
        const bool mark = name.size() == 1 && QStringView(u"'\"\u2032\u2033").contains(name.front());
        if (plain && !mark) {
            const ParseResult one = converter.parse(QStringLiteral("1 ") + name, QLocale::c());
            FUZZ_CHECK(one.isValid());
            FUZZ_CHECK(one.value().unit() == exact);
        }
    }
    const QList<UnitMatch> completions = converter.completeUnits(name, category, maximum);
    FUZZ_CHECK(completions.size() <= std::max(maximum, 0));
    for (qsizetype i = 0; i < completions.size(); ++i) {
        FUZZ_CHECK(completions.at(i).kind() == UnitMatch::PrefixMatch);
        FUZZ_CHECK(category == InvalidCategory || completions.at(i).category().id() == category);
        for (qsizetype j = 0; j < i; ++j)
            FUZZ_CHECK(completions.at(j).unit() != completions.at(i).unit()
                       || completions.at(j).category() != completions.at(i).category());
    }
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

    // The text as typed: whole, and the name alone, in two locales.
    const QLocale locale = (mode & 0x40) ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    checkParse(converter, text, locale);
    checkParse(converter, name, locale);
    checkMatching(converter, name, (pick & 1) ? InvalidCategory : CategoryId(pick % 27),
                  int(pickName % 12) - 1);

    if (!allUnits().isEmpty()) {
        const Unit picked = allUnits().at(pick % allUnits().size());
        checkConversion(Value(number, picked), name);
        checkConversion(Value(number, picked), target);
        FUZZ_CHECK(Value(number, picked).convertTo(Unit()).isNull());
    }
    return 0;
}
