#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# Runs the QML usage example and checks that the lines it logs are what the
# comments of its console.log() lines say they are.
# Usage: check-usage.sh <runner> <qml import dir> <usage.qml>
set -eu
expected=$(sed -n 's|^ *console\.log(.*) *// \(.*\)$|\1|p' "$3")
test -n "$expected" || { echo "no commented output in $3"; exit 1; }
out=$(LANGUAGE= LC_ALL=C.UTF-8 QT_MESSAGE_PATTERN='%{message}' "$1" "$2" "$3" 2>&1)
if [ "$out" != "$expected" ]; then
    printf 'the example logged:\n%s\nits comments say:\n%s\n' "$out" "$expected"
    exit 1
fi
printf '%s\n' "$out"
