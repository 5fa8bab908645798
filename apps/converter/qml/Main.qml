// SPDX-License-Identifier: LGPL-2.1-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import VelmoraConverter

ApplicationWindow {
    id: window

    width: 760
    height: 600
    minimumWidth: 480
    minimumHeight: 420
    visible: true
    title: qsTr("Velmora Converter")

    // The amount as typed, read once per edit.
    QuantityInput {
        id: input
        text: amountField.text
        locale: Qt.locale()
    }

    CategoryModel { id: categories }
    UnitModel {
        id: targetUnits
        categoryId: window.categoryId
        commonOnly: false
    }
    ConversionModel {
        id: conversions
        quantity: input.quantity
    }
    // Only once the person types: the name index is built at the first completion.
    CompletionModel {
        id: completions
        prefix: window.edited ? input.completionPrefix : ""
        maximum: 8
    }
    property bool edited: false

    // The category shown: the typed quantity's, or the one picked.
    property int categoryId: AppSettings.categoryId
    // The unit picked as target, or Velmora.InvalidUnit for every common unit.
    property int targetUnitId: AppSettings.targetUnitId
    readonly property bool hasResult: input.valid
    readonly property bool showsOneResult: hasResult && (input.hasTarget || targetUnitId !== Velmora.InvalidUnit)
    readonly property var oneResult: !hasResult ? null
                                   : input.hasTarget ? input.converted
                                   : input.quantity.convertTo(targetUnitId)
    // The completion the person dismissed, so that it stays closed until the word changes.
    property string dismissedPrefix: ""

    function errorText() {
        switch (input.error) {
        case Converter.NoError:
        case Converter.EmptyText:
            return ""
        case Converter.TextTooLong:
            return qsTr("The text is too long.")
        case Converter.InvalidCharacters:
            return qsTr("The text holds characters that cannot be read.")
        case Converter.NoNumber:
            return qsTr("Start with a number, such as “12 km”.")
        case Converter.InvalidNumber:
            return qsTr("“%1” is not a number.").arg(input.result.failedText)
        case Converter.AmbiguousNumber:
            return qsTr("“%1” is not written as numbers are in this language.").arg(input.result.failedText)
        case Converter.NoUnit:
            return qsTr("Add a unit after the number, such as “km”.")
        case Converter.UnknownUnit:
            return qsTr("There is no unit “%1”.").arg(input.result.failedText)
        case Converter.AmbiguousUnit:
            return qsTr("“%1” may mean more than one unit.").arg(input.result.failedText)
        case Converter.MixedCategories:
            return qsTr("These units measure different things.")
        case Converter.UnitsNotAddable:
            return qsTr("Amounts in these units cannot be added up.")
        case Converter.MissingTarget:
            return qsTr("Add the unit to convert to.")
        case Converter.UnknownTarget:
            return qsTr("There is no unit “%1” to convert to.").arg(input.result.failedText)
        case Converter.AmbiguousTarget:
            return qsTr("“%1” may mean more than one unit to convert to.").arg(input.result.failedText)
        case Converter.TooManyAmounts:
            return qsTr("Too many amounts in one quantity.")
        }
        return qsTr("The text cannot be read.")
    }

    function ratesStatusText() {
        switch (CurrencyRates.status) {
        case CurrencyRates.Idle:
            return ""
        case CurrencyRates.Running:
            return qsTr("Downloading the exchange rates…")
        case CurrencyRates.Updated:
            return qsTr("The exchange rates are updated.")
        case CurrencyRates.NetworkError:
            return qsTr("The download failed: %1").arg(CurrencyRates.errorString)
        case CurrencyRates.DocumentRefused:
            return qsTr("The server sent no exchange rates.")
        case CurrencyRates.SaveFailed:
            return qsTr("The exchange rates could not be saved.")
        case CurrencyRates.NotStarted:
            switch (CurrencyRates.notStartedReason) {
            case CurrencyRates.RatesCurrent:
                return qsTr("The exchange rates are current.")
            case CurrencyRates.DownloadsSwitchedOff:
                return qsTr("Downloads are switched off.")
            case CurrencyRates.InvalidAddress:
                return qsTr("The download address is not an https address.")
            default:
                return qsTr("There is no network connection.")
            }
        }
        return ""
    }

    function ratesDateText() {
        const date = CurrencyRates.ratesDate
        if (isNaN(date.getTime()))
            return qsTr("No exchange rates yet")
        return qsTr("Rates of %1").arg(date.toLocaleDateString(Qt.locale(), Locale.LongFormat))
    }

    function pickCategory(id) {
        if (id === categoryId)
            return
        categoryId = id
        AppSettings.categoryId = id
        pickTarget(Velmora.InvalidUnit)
        // A quantity of another category gives way to one of the picked.
        if (!input.valid || input.quantity.category.id !== id) {
            const unit = Converter.category(id).defaultUnit
            amountField.text = "1 " + unit.symbol
        }
    }

    function targetNames(id) {
        const names = [qsTr("Every common unit")]
        const units = Converter.units(id)
        for (let i = 0; i < units.length; ++i)
            names.push(units[i].description)
        return names
    }

    function pickTarget(id) {
        targetUnitId = id
        AppSettings.targetUnitId = id
    }

    // The result in the target unit becomes the amount, and the amount's unit the target.
    function swap() {
        if (!showsOneResult || !oneResult || !oneResult.valid)
            return
        const sourceUnit = input.quantity.unit
        const number = oneResult.number.toLocaleString(Qt.locale(), "g", 15)
        if (input.hasTarget) {
            amountField.text = number + " " + oneResult.unit.symbol + " = " + sourceUnit.symbol
        } else {
            amountField.text = number + " " + oneResult.unit.symbol
            pickTarget(sourceUnit.id)
        }
    }

    function acceptCompletion(row) {
        const name = completions.nameAt(row)
        if (name === "")
            return
        amountField.text = input.completed(name)
        dismissedPrefix = input.completionPrefix
        amountField.cursorPosition = amountField.text.length
    }

    readonly property bool completionWanted: amountField.activeFocus && completions.count > 0
                                             && input.completionPrefix !== dismissedPrefix
                                             && completions.nameAt(0) !== input.completionPrefix
    onCompletionWantedChanged: completionWanted ? completionPopup.open() : completionPopup.close()

    Connections {
        target: input
        function onResultChanged() {
            if (input.valid && input.quantity.category.id !== window.categoryId) {
                window.categoryId = input.quantity.category.id
                AppSettings.categoryId = window.categoryId
                window.pickTarget(Velmora.InvalidUnit)
            }
            AppSettings.lastInput = input.text
        }
    }

    Component.onCompleted: {
        amountField.text = AppSettings.lastInput !== "" ? AppSettings.lastInput : "1 km"
        amountField.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: qsTr("Category:")
            }
            ComboBox {
                id: categoryBox
                objectName: "categoryBox"
                Layout.fillWidth: true
                model: categories
                textRole: "name"
                valueRole: "categoryId"
                currentIndex: categories.indexOf(window.categoryId)
                Accessible.name: qsTr("Category")
                onActivated: index => window.pickCategory(categories.categoryIdAt(index))
            }
            Label { text: qsTr("Language:") }
            ComboBox {
                id: languageBox
                objectName: "languageBox"
                model: AppSettings.languages
                textRole: "name"
                implicitContentWidthPolicy: ComboBox.WidestTextWhenCompleted
                displayText: currentIndex <= 0 ? qsTr("System language") : currentText
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: languageBox.width
                    text: index === 0 ? qsTr("System language") : modelData.name
                    highlighted: languageBox.highlightedIndex === index
                }
                currentIndex: {
                    const list = AppSettings.languages
                    for (let i = 0; i < list.length; ++i) {
                        if (list[i].code === AppSettings.language)
                            return i
                    }
                    return 0
                }
                Accessible.name: qsTr("Language")
                onActivated: index => AppSettings.chooseLanguage(AppSettings.languages[index].code)
            }
        }

        Label {
            text: qsTr("Amount, such as “5 ft 3 in”, “1,5 km” or “100 km/h in mph”:")
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextField {
            id: amountField
            objectName: "amountField"
            Layout.fillWidth: true
            focus: true
            selectByMouse: true
            placeholderText: qsTr("Amount and unit")
            Accessible.name: qsTr("Amount to convert")
            Accessible.description: errorLabel.text
            onTextEdited: window.edited = true

            Keys.onPressed: event => {
                if (!completionPopup.visible)
                    return
                if (event.key === Qt.Key_Down) {
                    completionList.incrementCurrentIndex()
                    event.accepted = true
                } else if (event.key === Qt.Key_Up) {
                    completionList.decrementCurrentIndex()
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Tab) {
                    window.acceptCompletion(completionList.currentIndex)
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    window.dismissedPrefix = input.completionPrefix
                    event.accepted = true
                }
            }

            Popup {
                id: completionPopup
                objectName: "completionPopup"
                y: amountField.height
                width: Math.min(amountField.width, 360)
                padding: 1
                focus: false
                closePolicy: Popup.CloseOnPressOutsideParent
                height: completionList.contentHeight + 2 * padding
                onOpened: completionList.currentIndex = 0
                ListView {
                    id: completionList
                    objectName: "completionList"
                    anchors.fill: parent
                    clip: true
                    model: completions
                    keyNavigationWraps: true
                    Accessible.name: qsTr("Unit names")
                    delegate: ItemDelegate {
                        required property int index
                        required property string name
                        required property string description
                        width: completionList.width
                        text: name === description ? name : name + " — " + description
                        highlighted: ListView.isCurrentItem
                        onClicked: window.acceptCompletion(index)
                    }
                }
            }
        }

        Label {
            id: errorLabel
            objectName: "errorLabel"
            Layout.fillWidth: true
            visible: text !== ""
            wrapMode: Text.Wrap
            text: window.errorText()
            color: "#a4161a"
        }
        Button {
            id: didYouMean
            objectName: "didYouMean"
            visible: input.correctedText !== ""
            flat: true
            text: qsTr("Did you mean “%1”?").arg(input.correctedText)
            Accessible.name: text
            onClicked: {
                amountField.text = input.correctedText
                amountField.forceActiveFocus()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Label { text: qsTr("Convert to:") }
            ComboBox {
                id: targetBox
                objectName: "targetBox"
                Layout.fillWidth: true
                enabled: !input.hasTarget
                model: window.targetNames(window.categoryId)
                currentIndex: window.targetUnitId === Velmora.InvalidUnit ? 0 : targetUnits.indexOf(window.targetUnitId) + 1
                Accessible.name: qsTr("Unit to convert to")
                onActivated: index => window.pickTarget(index === 0 ? Velmora.InvalidUnit : targetUnits.unitIdAt(index - 1))
            }
            Button {
                id: swapButton
                objectName: "swapButton"
                text: qsTr("Swap")
                enabled: window.showsOneResult
                Accessible.name: qsTr("Swap amount and result")
                onClicked: window.swap()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: window.showsOneResult
            TextField {
                id: resultText
                objectName: "resultText"
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                font.pointSize: amountField.font.pointSize > 0 ? Math.round(amountField.font.pointSize * 1.4) : 14
                text: window.showsOneResult && window.oneResult && window.oneResult.valid ? window.oneResult.text : ""
                Accessible.name: qsTr("Result")
            }
            Button {
                text: qsTr("Copy")
                Accessible.name: qsTr("Copy the result")
                onClicked: Clipboard.setText(resultText.text)
            }
        }

        ListView {
            id: resultList
            objectName: "resultList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: window.hasResult && !window.showsOneResult
            clip: true
            model: conversions
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.name: qsTr("Results in every common unit")
            ScrollBar.vertical: ScrollBar {}
            Keys.onPressed: event => {
                if (event.matches(StandardKey.Copy) && currentItem) {
                    Clipboard.setText(currentItem.text)
                    event.accepted = true
                }
            }
            delegate: ItemDelegate {
                required property int index
                required property var model
                width: resultList.width
                text: model.text
                font.bold: model.isSource
                highlighted: ListView.isCurrentItem && resultList.activeFocus
                Accessible.name: text
                onClicked: {
                    resultList.currentIndex = index
                    resultList.forceActiveFocus()
                }
                onDoubleClicked: Clipboard.setText(text)
            }
        }
        Item {
            Layout.fillHeight: true
            visible: !resultList.visible
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                id: refreshButton
                objectName: "refreshButton"
                text: qsTr("Update exchange rates")
                enabled: !CurrencyRates.running
                Accessible.name: qsTr("Update exchange rates")
                onClicked: CurrencyRates.refresh(0)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    id: ratesStatus
                    objectName: "ratesStatus"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: window.ratesStatusText()
                    visible: text !== ""
                }
                Label {
                    id: ratesDate
                    objectName: "ratesDate"
                    Layout.fillWidth: true
                    text: window.ratesDateText()
                }
            }
        }
    }
}
