// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora

TestCase {
    name: "CompletionModel"

    CompletionModel { id: completions }
    Repeater {
        id: rows
        model: completions
        delegate: Item {
            required property string name
            required property int unitId
            required property string symbol
            required property string description
            required property string categoryName
            required property int kind
            required property var match
        }
    }

    function test_completions_data() {
        return [
            { tag: "kilo in length", prefix: "kilo", category: Velmora.LengthCategory, maximum: 4 },
            { tag: "fahr anywhere", prefix: "fahr", category: Velmora.InvalidCategory, maximum: 8 },
            { tag: "gig in binary data", prefix: "gig", category: Velmora.BinaryDataCategory, maximum: 3 },
        ]
    }
    function test_completions(data) {
        completions.maximum = data.maximum
        completions.categoryId = data.category
        completions.prefix = data.prefix
        const expected = Converter.completeUnits(data.prefix, data.category, data.maximum)
        verify(expected.length > 0)
        compare(completions.count, expected.length)
        compare(rows.count, expected.length)
        for (let i = 0; i < expected.length; ++i) {
            const row = rows.itemAt(i)
            compare(row.name, expected[i].name)
            compare(completions.nameAt(i), expected[i].name)
            compare(row.unitId, expected[i].unit.id)
            compare(row.symbol, expected[i].unit.symbol)
            compare(row.categoryName, expected[i].category.name)
            compare(row.kind, expected[i].kind)
            compare(row.match.name, expected[i].name)
            verify(row.name.toLowerCase().startsWith(data.prefix), row.name)
        }
    }

    function test_empty() {
        completions.maximum = 8
        completions.categoryId = Velmora.InvalidCategory
        completions.prefix = "kilo"
        verify(completions.count > 0)
        completions.prefix = ""
        compare(completions.count, 0)
        completions.prefix = "kilo"
        completions.maximum = 0
        compare(completions.count, 0)
        compare(completions.nameAt(0), "")
    }
}
