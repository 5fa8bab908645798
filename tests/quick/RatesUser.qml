// SPDX-License-Identifier: LGPL-2.1-or-later
import QtQml
import Velmora

QtObject {
    readonly property var rates: CurrencyRates
}
