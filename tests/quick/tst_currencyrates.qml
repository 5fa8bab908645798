// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQuick
import QtTest
import Velmora

// Run with LUMOVELMORA_NO_DOWNLOAD set and an empty data directory.
TestCase {
    name: "CurrencyRates"

    SignalSpy { id: statusSpy; target: CurrencyRates; signalName: "statusChanged" }
    SignalSpy { id: ratesSpy; target: CurrencyRates; signalName: "ratesChanged" }

    function test_1_idle() {
        compare(CurrencyRates.status, CurrencyRates.Idle)
        compare(CurrencyRates.notStartedReason, CurrencyRates.NoReason)
        verify(!CurrencyRates.running)
        compare(CurrencyRates.errorString, "")
        verify(isNaN(CurrencyRates.ratesDate.getTime()), "no rates yet")
        verify(isNaN(CurrencyRates.lastUpdate.getTime()), "never downloaded")
    }

    function test_2_notStarted_data() {
        return [ { tag: "forced", skip: 0 }, { tag: "daily", skip: 86400 } ]
    }
    function test_2_notStarted(data) {
        statusSpy.clear()
        CurrencyRates.refresh(data.skip)
        compare(CurrencyRates.status, CurrencyRates.NotStarted)
        compare(CurrencyRates.notStartedReason, CurrencyRates.DownloadsSwitchedOff)
        verify(!CurrencyRates.running)
        compare(statusSpy.count, data.tag === "forced" ? 1 : 0)
        compare(ratesSpy.count, 0)
    }

    function test_3_oneObject() {
        const component = Qt.createComponent("RatesUser.qml")
        compare(component.status, Component.Ready, component.errorString())
        const user = component.createObject(this)
        verify(user.rates === CurrencyRates, "every user sees the same object")
        compare(user.rates.status, CurrencyRates.NotStarted)
        user.destroy()
    }
}
