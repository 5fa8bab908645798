// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora
import "Exact.js" as Exact

// The value types: unit, category, quantity, match, parseResult.
TestCase {
    name: "Values"

    function test_unit_data() {
        return [
            { tag: "kilometre", id: Velmora.Kilometer, category: Velmora.LengthCategory, symbol: "km", description: "kilometers" },
            { tag: "celsius", id: Velmora.Celsius, category: Velmora.TemperatureCategory, symbol: "°C", description: "Celsius" },
            { tag: "euro", id: Velmora.Eur, category: Velmora.CurrencyCategory, symbol: "EUR", description: "Euro" },
        ]
    }
    function test_unit(data) {
        const byId = Converter.unit(data.id)
        const bySymbol = Converter.unit(data.symbol)
        verify(byId.valid)
        compare(byId.id, data.id)
        compare(byId.categoryId, data.category)
        compare(byId.symbol, data.symbol)
        compare(byId.description, data.description)
        verify(byId === bySymbol || byId.id === bySymbol.id, "the symbol finds the same unit")
        compare(byId.toSymbolString(12.5), "12.5 " + data.symbol)
    }

    function test_nullUnit() {
        const unit = Converter.unit("no such unit")
        verify(!unit.valid)
        compare(unit.id, Velmora.InvalidUnit)
        compare(unit.categoryId, Velmora.InvalidCategory)
        compare(unit.symbol, "")
        compare(unit.toString(1), "")
    }

    function test_category_data() {
        return [
            { tag: "length", id: Velmora.LengthCategory, name: "Length", defaultSymbol: "m", online: false },
            { tag: "currency", id: Velmora.CurrencyCategory, name: "Currency", defaultSymbol: "EUR", online: true },
        ]
    }
    function test_category(data) {
        const category = Converter.category(data.id)
        verify(category.valid)
        compare(category.id, data.id)
        compare(category.name, data.name)
        compare(Converter.category(data.name).id, data.id)
        compare(category.defaultUnit.symbol, data.defaultSymbol)
        compare(category.hasOnlineConversionTable, data.online)
        verify(category.description.length > 0)
        const invalid = Converter.category(Velmora.InvalidCategory)
        verify(!invalid.valid)
        compare(invalid.name, "")
    }

    function test_quantity_data() {
        return [
            { tag: "mile in km", number: 1, from: "mi", to: Velmora.Kilometer, factorFrom: 1609.34, factorTo: 1000, text: "1.60934 kilometers" },
            { tag: "inch in m", number: 3, from: "in", to: "m", factorFrom: 0.0254, factorTo: 1, text: "0.0762 meters" },
        ]
    }
    function test_quantity(data) {
        const quantity = Converter.quantity(data.number, data.from)
        verify(quantity.valid)
        Exact.check(this, quantity.number, data.number)
        compare(quantity.unit.symbol, data.from)
        compare(quantity.category.id, Velmora.LengthCategory)
        const converted = quantity.convertTo(data.to)
        verify(converted.valid)
        Exact.check(this, converted.number, data.number * data.factorFrom / data.factorTo)
        compare(converted.text, data.text)
        compare(Converter.convert(quantity, data.to).text, data.text)
    }

    function test_quantityRendering() {
        const quantity = Converter.quantity(2 / 3, Velmora.Kilometer)
        compare(quantity.symbolText, "0.666667 km")
        compare(quantity.toString(3), "0.667 kilometers")
        Exact.check(this, quantity.rounded(2).number, 0.67)
        verify(!quantity.convertTo(Velmora.Kilogram).valid, "no conversion across categories")
        verify(!Converter.quantity(1, "no such unit").valid)
    }

    function test_match() {
        const matches = Converter.matchUnits("kilomter", Velmora.LengthCategory, 3)
        verify(matches.length >= 1)
        const best = matches[0]
        verify(best.valid)
        compare(best.unit.id, Velmora.Kilometer)
        compare(best.category.id, Velmora.LengthCategory)
        compare(best.kind, Converter.MisspeltMatch)
        compare(best.distance, 1)
        compare(best.name, "kilometer")
        const exact = Converter.matchUnits("km")[0]
        compare(exact.kind, Converter.ExactMatch)
        compare(exact.distance, 0)
    }

    function test_parseResult_data() {
        return [
            { tag: "quantity", text: "1.5 km", valid: true, error: Converter.NoError, hasTarget: false, target: "", failed: "" },
            { tag: "query", text: "100 km in mi", valid: true, error: Converter.NoError, hasTarget: true, target: "mi", failed: "" },
            { tag: "unknown unit", text: "3 xkm", valid: false, error: Converter.UnknownUnit, hasTarget: false, target: "", failed: "xkm" },
            { tag: "unknown target", text: "3 km in xmi", valid: false, error: Converter.UnknownTarget, hasTarget: false, target: "", failed: "xmi" },
            { tag: "no unit", text: "12", valid: false, error: Converter.NoUnit, hasTarget: false, target: "", failed: "" },
            { tag: "mixed", text: "1 km 2 kg", valid: false, error: Converter.MixedCategories, hasTarget: false, target: "", failed: "" },
        ]
    }
    function test_parseResult(data) {
        const result = Converter.parse(data.text, Qt.locale("en_US"))
        compare(result.valid, data.valid)
        compare(result.error, data.error)
        compare(result.hasTarget, data.hasTarget)
        compare(result.targetUnit.symbol, data.target)
        compare(result.errorString.length > 0, !data.valid)
        if (data.failed !== "")
            compare(result.failedText, data.failed)
        compare(result.quantity.valid, data.valid)
        if (data.hasTarget)
            Exact.check(this, result.converted.number, result.quantity.convertTo(data.target).number)
    }

    function test_suggestions() {
        const result = Converter.parse("3 xkm", Qt.locale("en_US"))
        verify(result.suggestions.length >= 1)
        compare(result.suggestions[0].unit.id, Velmora.Kilometer)
        compare(Converter.parse("3 glorp").suggestions.length, 0)
        compare(Converter.parse("3 km").suggestions.length, 0)
    }
}
