// SPDX-License-Identifier: LGPL-2.1-or-later
// The converter window's controls with nothing behind them: what any Qt
// Quick Controls window of that kind costs to start.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    width: 760
    height: 600
    visible: true
    title: "Baseline"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        RowLayout {
            Label { text: "Category:" }
            ComboBox { Layout.fillWidth: true; model: ["Length", "Area", "Volume", "Temperature"] }
            Label { text: "Language:" }
            ComboBox { model: ["System language", "Deutsch", "Español"] }
        }
        Label { text: "Amount, such as “5 ft 3 in”, “1,5 km” or “100 km/h in mph”:" }
        TextField { Layout.fillWidth: true; text: "1 km" }
        Label { text: "" ; visible: false }
        Button { flat: true; visible: false; text: "Did you mean" }
        RowLayout {
            Label { text: "Convert to:" }
            ComboBox { Layout.fillWidth: true; model: ["Every common unit", "meters", "kilometers"] }
            Button { text: "Swap" }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: ["1000 meters", "1 kilometer", "0.621371 miles", "3280.84 feet", "1093.61 yards",
                    "39370.1 inches", "100000 centimeters", "1000000 millimeters"]
            delegate: ItemDelegate { required property string modelData; text: modelData; width: ListView.view.width }
        }
        RowLayout {
            Button { text: "Update exchange rates" }
            Label { text: "No exchange rates yet" }
        }
    }
}
