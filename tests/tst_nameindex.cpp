// SPDX-License-Identifier: LGPL-2.1-or-later
// The converter's name and identifier lookups against a plain search over
// the categories in ascending identifier, for every name the registry knows.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "testutil.h"

using namespace Velmora;

// Asks the converter for units by name and by identifier and compares the answers with a search
// that walks the categories one after another. The names and identifiers come from the categories
// themselves, with a few odd ones added. Where several categories know the same name, the first in
// the list decides, and the converter must choose the same one.
class TestNameIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names();
    void identifiers();
};

static Unit searchUnit(const QList<UnitCategory> &categories, const QString &name)
{
    for (const UnitCategory &category : categories) {
        const Unit unit = category.unit(name);
        if (unit.isValid())
            return unit;
    }
    // A name that no category knows gives a default unit, which the converter's answer must equal.
    return Unit();
}

static UnitCategory searchCategory(const QList<UnitCategory> &categories, const QString &name)
{
    for (const UnitCategory &category : categories) {
        if (category.hasUnit(name))
            return category;
    }
    return UnitCategory();
}

void TestNameIndex::names()
{
    const Converter converter;
    const QList<UnitCategory> categories = converter.categories();
    // An empty name, an unknown one and two near misses. What they should give is not written
    // down: the search decides.
    QStringList names{QString(), QStringLiteral("no such unit"), QStringLiteral("KM"), QStringLiteral("km ")};
    for (const UnitCategory &category : categories)
        names += category.allUnits();
    // Guards against an almost empty registry, with which the loop would pass having compared next
    // to nothing.
    QVERIFY(names.size() > 100);
    for (const QString &name : std::as_const(names)) {
        const Unit expected = searchUnit(categories, name);
        const Unit found = converter.unit(name);
        // The category is compared as well, so that a unit found through the wrong category does
        // not pass.
        QVERIFY2(found == expected && found.category() == expected.category(), qPrintable(name));
        QVERIFY2(converter.categoryForUnit(name) == searchCategory(categories, name), qPrintable(name));
    }
}

void TestNameIndex::identifiers()
{
    const Converter converter;
    const QList<UnitCategory> categories = converter.categories();
    QList<UnitId> ids{InvalidUnit, UnitId(0), UnitId(999999)};
    for (const UnitCategory &category : categories) {
        for (const Unit &unit : category.units())
            ids.append(unit.id());
    }
    for (const UnitId id : std::as_const(ids)) {
        Unit expected;
        for (const UnitCategory &category : categories) {
            expected = category.unit(id);
            if (expected.isValid())
                break;
            // Drops the invalid unit this category returned, so that after a search without a
            // match the expected value is a plain default one.
            expected = Unit();
        }
        const Unit found = converter.unit(id);
        QVERIFY2(found == expected && found.category() == expected.category(), qPrintable(QString::number(id)));
    }
}

QTEST_GUILESS_MAIN(TestNameIndex)
#include "tst_nameindex.moc"
