// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora
import "Exact.js" as Exact

// The Converter singleton and the enumerations of the library.
TestCase {
    name: "Converter"

    function test_enumerations_data() {
        return [
            { tag: "Kilometer", value: Velmora.Kilometer, symbol: "km" },
            { tag: "Meter", value: Velmora.Meter, symbol: "m" },
            { tag: "Fahrenheit", value: Velmora.Fahrenheit, symbol: "°F" },
            { tag: "Eur", value: Velmora.Eur, symbol: "EUR" },
            { tag: "Bit", value: Velmora.Bit, symbol: "b" },
        ]
    }
    function test_enumerations(data) {
        compare(typeof data.value, "number")
        compare(Converter.unit(data.value).symbol, data.symbol)
        compare(Converter.unit(data.symbol).id, data.value)
    }

    function test_categoryEnumerations() {
        compare(Velmora.InvalidCategory, -1)
        compare(Velmora.InvalidUnit, -1)
        const categories = Converter.categories
        compare(categories.length, 26)
        for (let i = 0; i < categories.length; ++i)
            compare(Converter.category(categories[i].id).name, categories[i].name)
        compare(categories[Velmora.BinaryDataCategory].id, Velmora.BinaryDataCategory)
    }

    // Numbers as the given locale writes them; the same text differs by locale.
    function test_parseLocale_data() {
        return [
            { tag: "English decimal", text: "1.5 km", locale: "en_US", valid: true, number: 1.5 },
            { tag: "German decimal", text: "1,5 km", locale: "de_DE", valid: true, number: 1.5 },
            { tag: "German thousands", text: "1.234 m", locale: "de_DE", valid: true, number: 1234 },
            { tag: "English refuses comma", text: "1,5 km", locale: "en_US", valid: false, number: 0 },
            { tag: "French decimal", text: "2,25 kg", locale: "fr_FR", valid: true, number: 2.25 },
        ]
    }
    function test_parseLocale(data) {
        const result = Converter.parse(data.text, Qt.locale(data.locale))
        compare(result.valid, data.valid, result.errorString)
        Exact.check(this, result.quantity.number, data.number)
    }

    // A mixed amount is added up in its first unit, then converted.
    function test_mixedAmount_data() {
        return [
            { tag: "feet and inches", text: "5 ft 3 in to cm", first: "ft", n1: 5, second: "in", n2: 3, target: "cm" },
            { tag: "hours and minutes", text: "1 h 30 min in s", first: "h", n1: 1, second: "min", n2: 30, target: "s" },
        ]
    }
    function test_mixedAmount(data) {
        const result = Converter.parse(data.text, Qt.locale("en_US"))
        verify(result.valid, result.errorString)
        const part = Converter.quantity(data.n2, data.second).convertTo(data.first).number
        const whole = Converter.quantity(data.n1 + part, data.first)
        Exact.check(this, result.quantity.number, whole.number, "amount")
        Exact.check(this, result.converted.number, whole.convertTo(data.target).number, "converted")
        compare(result.converted.unit.symbol, data.target)
    }

    function test_defaultLocale() {
        const withDefault = Converter.parse("2.5 m")
        const withC = Converter.parse("2.5 m", Qt.locale("C"))
        Exact.check(this, withDefault.quantity.number, withC.quantity.number)
    }

    function test_lookups() {
        compare(Converter.categoryForUnit("mph").id, Velmora.SpeedCategory)
        verify(!Converter.categoryForUnit("no such unit").valid)
        const common = Converter.units(Velmora.LengthCategory, true)
        const all = Converter.units("Length")
        verify(common.length > 0 && common.length < all.length)
        compare(all[0].categoryId, Velmora.LengthCategory)
        compare(Converter.units(Velmora.InvalidCategory).length, 0)
    }

    function test_matchAndComplete_data() {
        return [
            { tag: "match across categories", call: "match", text: "kilomter", category: undefined, unit: Velmora.Kilometer },
            { tag: "completion", call: "complete", text: "kilom", category: Velmora.LengthCategory, unit: Velmora.Kilometer },
            { tag: "completion by category", call: "complete", text: "fahr", category: Velmora.TemperatureCategory, unit: Velmora.Fahrenheit },
        ]
    }
    function test_matchAndComplete(data) {
        const matches = data.call === "match" ? Converter.matchUnits(data.text, data.category, 5)
                                              : Converter.completeUnits(data.text, data.category, 5)
        verify(matches.length > 0 && matches.length <= 5)
        compare(matches[0].unit.id, data.unit)
        if (data.category !== undefined) {
            for (let i = 0; i < matches.length; ++i)
                compare(matches[i].category.id, data.category)
        }
        compare(Converter.completeUnits("", undefined, 5).length, 0)
    }
}
