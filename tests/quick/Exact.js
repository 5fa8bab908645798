// SPDX-License-Identifier: LGPL-2.1-or-later
.pragma library

// Numbers agree to the last bit; a mismatch shows 17 significant digits.
function check(testCase, actual, expected, what) {
    testCase.verify(actual === expected,
                    (what || "number") + ": " + Number(actual).toPrecision(17) + " is not "
                    + Number(expected).toPrecision(17))
}
