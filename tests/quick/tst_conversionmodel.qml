// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora
import "Exact.js" as Exact

TestCase {
    name: "ConversionModel"

    ConversionModel { id: conversions }
    SignalSpy { id: resetSpy; target: conversions; signalName: "modelReset" }
    SignalSpy { id: changedSpy; target: conversions; signalName: "dataChanged" }
    Repeater {
        id: rows
        model: conversions
        delegate: Item {
            required property int unitId
            required property string symbol
            required property string description
            required property double number
            required property string text
            required property string symbolText
            required property var quantity
            required property bool isSource
        }
    }

    function test_rows_data() {
        return [
            { tag: "miles", number: 26.2, unit: "mi", common: true },
            { tag: "degrees", number: 37, unit: "°C", common: false },
            { tag: "bytes", number: 1536, unit: Velmora.Byte, common: true },
        ]
    }
    function test_rows(data) {
        const source = Converter.quantity(data.number, data.unit)
        conversions.commonOnly = data.common
        conversions.quantity = source
        const units = Converter.units(source.category.id, data.common)
        compare(conversions.count, units.length)
        compare(rows.count, units.length)
        let sources = 0
        for (let i = 0; i < units.length; ++i) {
            const row = rows.itemAt(i)
            const expected = source.convertTo(units[i].id)
            compare(row.unitId, units[i].id)
            compare(row.symbol, units[i].symbol)
            Exact.check(this, row.number, expected.number, units[i].symbol)
            compare(row.text, expected.text)
            compare(row.symbolText, expected.symbolText)
            compare(conversions.textAt(i), expected.text)
            compare(row.quantity.unit.id, units[i].id)
            if (row.isSource)
                ++sources
        }
        compare(sources, units.some(u => u.id === source.unit.id) ? 1 : 0)
    }

    // A new amount in the same category keeps the rows and changes the numbers.
    function test_sameCategoryKeepsRows() {
        conversions.commonOnly = true
        conversions.quantity = Converter.quantity(1, "km")
        resetSpy.clear()
        changedSpy.clear()
        conversions.quantity = Converter.quantity(2, "km")
        compare(resetSpy.count, 0)
        compare(changedSpy.count, 1)
        const row = conversions.indexOf(Velmora.Meter)
        Exact.check(this, rows.itemAt(row).number, Converter.quantity(2, "km").convertTo("m").number)
        conversions.quantity = Converter.quantity(1, "kg")
        compare(resetSpy.count, 1)
        compare(conversions.indexOf(Velmora.Meter), -1)
        conversions.quantity = Converter.parse("no number").quantity
        compare(conversions.count, 0)
    }
}
