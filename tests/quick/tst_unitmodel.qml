// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora

TestCase {
    name: "UnitModel"

    UnitModel { id: units }
    SignalSpy { id: countSpy; target: units; signalName: "countChanged" }
    Repeater {
        id: rows
        model: units
        delegate: Item {
            required property int unitId
            required property string symbol
            required property string description
            required property var unit
        }
    }

    function test_units_data() {
        return [
            { tag: "length, common", category: Velmora.LengthCategory, common: true },
            { tag: "length, all", category: Velmora.LengthCategory, common: false },
            { tag: "temperature, all", category: Velmora.TemperatureCategory, common: false },
            { tag: "currency, common", category: Velmora.CurrencyCategory, common: true },
        ]
    }
    function test_units(data) {
        units.commonOnly = data.common
        units.categoryId = data.category
        const expected = Converter.units(data.category, data.common)
        compare(units.count, expected.length)
        compare(rows.count, expected.length)
        for (let i = 0; i < expected.length; ++i) {
            const row = rows.itemAt(i)
            compare(row.unitId, expected[i].id)
            compare(row.symbol, expected[i].symbol)
            compare(row.description, expected[i].description)
            compare(row.unit.categoryId, data.category)
            compare(units.indexOf(expected[i].id), i)
            compare(units.unitIdAt(i), expected[i].id)
        }
    }

    function test_switching() {
        units.categoryId = Velmora.LengthCategory
        units.commonOnly = true
        const common = units.count
        countSpy.clear()
        units.commonOnly = false
        verify(units.count > common)
        compare(countSpy.count, 1)
        verify(units.indexOf(Velmora.Furlong) >= 0)
        units.categoryId = Velmora.InvalidCategory
        compare(units.count, 0)
        compare(units.indexOf(Velmora.Furlong), -1)
        compare(units.unitIdAt(0), Velmora.InvalidUnit)
    }
}
