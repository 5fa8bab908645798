#!/bin/bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# Sources the bash completion of velmora-convert and completes a few command
# lines with the built tool.
# Usage: completion.sh <completion file> <velmora-convert>
set -u
# shellcheck source=/dev/null
source "$1"
tool=$2
failures=0

complete -p velmora-convert | grep -q -- '-F _velmora_convert' || { echo "no completion registered"; exit 1; }

# Completes the words given (the last one being completed) and checks that
# the candidates are exactly the expected ones, given one a line.
expect() {
    local expected=$1
    shift
    COMP_WORDS=("$tool" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _velmora_convert
    local actual
    actual=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d')
    if [ "$actual" != "$expected" ]; then
        printf 'completing "%s": got\n%s\nexpected\n%s\n' "$*" "$actual" "$expected"
        failures=$((failures + 1))
    fi
}

# Checks that one candidate is among those offered.
offers() {
    local candidate=$1
    shift
    COMP_WORDS=("$tool" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _velmora_convert
    local found=no c
    for c in "${COMPREPLY[@]}"; do
        [ "$c" = "$candidate" ] && found=yes
    done
    if [ $found = no ]; then
        printf 'completing "%s": "%s" not among %s\n' "$*" "$candidate" "${COMPREPLY[*]}"
        failures=$((failures + 1))
    fi
}

# Checks that a candidate is not among those offered.
lacks() {
    local candidate=$1
    shift
    COMP_WORDS=("$tool" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _velmora_convert
    local c
    for c in "${COMPREPLY[@]}"; do
        if [ "$c" = "$candidate" ]; then
            printf 'completing "%s": "%s" offered\n' "$*" "$candidate"
            failures=$((failures + 1))
        fi
    done
}

expect --symbols --sym
expect --terse --ter
expect --json --js
expect $'--search\n--symbols' --s
expect $'--precision' --pre
expect "Length" --list Len
expect 'Fuel\ Efficiency' --list fu
expect $'kilometers\\ per\\ hour\nkilometers\\ per\\ liter' 100 'kilometers\ per'
expect $'mpg\\ \\(imp\\)\nmpg\\ \\(imperial\\)' 100 'mpg\ \(i'
offers miles 100 km mil
offers km -40 km
offers °F --symbols -40 °C °
# The target: units of the quantity's category only, also after a keyword.
offers mi 100 km m
offers mm 100 km m
lacks m/s 100 km m
lacks mA 100 km m
lacks mph 100 km m
expect $'nautical\\ mile\nnautical\\ miles' 100 km nautical
offers miles 100 km in mil
offers miles 100 km to mil
lacks mph 100 km in m
offers miles 100km mil
offers min 1.75 h m
lacks mi 1.75 h m
offers cm 5 ft 3 in to c
lacks cd 5 ft 3 in to c
offers °F --symbols -40 °C in °
# Inside one quoted argument, after its keyword.
offers '100 km in miles' "'100 km in mil"
lacks '100 km in mph' "'100 km in m"
offers '100 km in nautical mile' "'100 km in naut"
expect "" "'100"
# The amount, an option's value and a fourth word get nothing.
expect "" 10
expect "" --precision ""
expect "" --search km
expect "" 100 km mi m
expect "" 100 km in mi m

exit $((failures > 0))
