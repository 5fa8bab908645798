// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora
import "Exact.js" as Exact

TestCase {
    name: "QuantityInput"

    QuantityInput { id: input; locale: Qt.locale("en_US") }
    SignalSpy { id: resultSpy; target: input; signalName: "resultChanged" }

    function test_reading_data() {
        return [
            { tag: "quantity", text: "12.5 km", valid: true, error: Converter.NoError, hasTarget: false },
            { tag: "query", text: "5 ft 3 in to cm", valid: true, error: Converter.NoError, hasTarget: true },
            { tag: "unknown", text: "3 xkm", valid: false, error: Converter.UnknownUnit, hasTarget: false },
            { tag: "empty", text: "", valid: false, error: Converter.EmptyText, hasTarget: false },
        ]
    }
    function test_reading(data) {
        input.text = "something else"
        input.text = data.text
        const expected = Converter.parse(data.text, Qt.locale("en_US"))
        compare(input.valid, data.valid)
        compare(input.error, data.error)
        compare(input.hasTarget, data.hasTarget)
        compare(input.result.error, expected.error)
        compare(input.errorString, expected.errorString)
        Exact.check(this, input.quantity.number, expected.quantity.number)
        Exact.check(this, input.converted.number, expected.converted.number)
        compare(input.converted.text, expected.converted.text)
    }

    // Each edit is read once; reading the properties reads nothing again.
    function test_oncePerEdit() {
        input.text = ""
        const before = input.parseCount
        resultSpy.clear()
        const typed = "5 ft 3 in"
        for (let i = 1; i <= typed.length; ++i) {
            input.text = typed.substring(0, i)
            void input.valid; void input.quantity; void input.result; void input.errorString
        }
        compare(input.parseCount - before, typed.length)
        compare(resultSpy.count, typed.length)
        input.text = typed
        compare(input.parseCount - before, typed.length, "the same text is not read again")
    }

    function test_locale() {
        input.text = "1,5 km"
        verify(!input.valid)
        compare(input.error, Converter.AmbiguousNumber)
        input.locale = Qt.locale("de_DE")
        verify(input.valid)
        Exact.check(this, input.quantity.number, 1.5)
        input.locale = Qt.locale("en_US")
    }

    function test_didYouMean_data() {
        return [
            { tag: "unit", text: "3 xkm", corrected: "3 km" },
            { tag: "misspelt", text: "3 fet", corrected: "3 ft" },
            { tag: "target", text: "3 km in xmi", corrected: "3 km in mi" },
        ]
    }
    function test_didYouMean(data) {
        input.text = data.text
        verify(!input.valid)
        verify(input.suggestion.length > 0)
        compare(input.correctedText, data.corrected)
        input.text = input.correctedText
        verify(input.valid, input.errorString)
        compare(input.suggestion, "")
        compare(input.correctedText, "")
    }

    function test_completionPrefix_data() {
        return [
            { tag: "after number", text: "5 kilom", prefix: "kilom", completed: "5 kilometer" },
            { tag: "target", text: "5 ft 3 in to ce", prefix: "ce", completed: "5 ft 3 in to centimeter" },
            { tag: "glued", text: "100kilom", prefix: "kilom", completed: "100kilometer" },
            { tag: "after space", text: "5 km ", prefix: "", completed: "5 km kilometer" },
        ]
    }
    function test_completionPrefix(data) {
        input.text = data.text
        compare(input.completionPrefix, data.prefix)
        compare(input.completed(data.prefix === "ce" ? "centimeter" : "kilometer"), data.completed)
    }
}
