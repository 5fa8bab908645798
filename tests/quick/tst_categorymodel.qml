// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora

TestCase {
    name: "CategoryModel"

    CategoryModel { id: categories }
    Repeater {
        id: rows
        model: categories
        delegate: Item {
            required property int categoryId
            required property string name
            required property string description
            required property var category
        }
    }

    function test_rows() {
        compare(categories.count, 26)
        compare(rows.count, Converter.categories.length)
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            const category = Converter.categories[i]
            compare(row.categoryId, category.id)
            compare(row.name, category.name)
            compare(row.description, category.description)
            compare(row.category.id, category.id)
            compare(categories.indexOf(category.id), i)
            compare(categories.categoryIdAt(i), category.id)
        }
    }

    function test_lookups_data() {
        return [
            { tag: "length", id: Velmora.LengthCategory, name: "Length" },
            { tag: "currency", id: Velmora.CurrencyCategory, name: "Currency" },
            { tag: "binary data", id: Velmora.BinaryDataCategory, name: "Binary Data" },
        ]
    }
    function test_lookups(data) {
        const row = categories.indexOf(data.id)
        verify(row >= 0)
        compare(rows.itemAt(row).name, data.name)
        compare(categories.indexOf(Velmora.InvalidCategory), -1)
        compare(categories.categoryIdAt(categories.count), Velmora.InvalidCategory)
    }
}
