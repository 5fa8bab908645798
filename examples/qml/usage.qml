// SPDX-License-Identifier: LGPL-2.1-or-later
// The README's QML example. The test suite runs it and compares the lines it
// logs with the comments beside them.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ApplicationWindow {
    width: 360
    height: 420
    visible: true

    // Reads the field once per edit, in the user's number format.
    QuantityInput {
        id: input
        text: field.text
        locale: Qt.locale()
    }

    ColumnLayout {
        anchors.fill: parent
        TextField {
            id: field
            Layout.fillWidth: true
            text: "5 ft 3 in to cm"
        }
        Label {
            id: result
            text: input.valid ? input.converted.text : input.errorString
        }
        ListView {
            id: everyUnit
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: ConversionModel { quantity: input.quantity }
            delegate: Label {
                required property string symbolText
                text: symbolText
            }
        }
    }

    Component.onCompleted: {
        console.log(result.text)                                        // 160.02 centimeters
        console.log(input.quantity.symbolText)                          // 5.25 ft
        console.log(Converter.quantity(100, "km/h").convertTo("mph").text) // 62.1372 miles per hour
        console.log(Converter.unit(Velmora.Kilometer).description)       // kilometers
        console.log(Converter.parse("1,5 km", Qt.locale("de_DE")).quantity.number) // 1.5
        console.log(Converter.parse("3 xkm").suggestions[0].name)       // km
        console.log(Converter.completeUnits("fahr")[0].unit.symbol)     // °F
        field.text = "100 km/h"
        console.log(everyUnit.count > 0, input.hasTarget)              // true false
        Qt.quit()
    }
}
