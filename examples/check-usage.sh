#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# Runs the usage example and checks that its first lines are what the
# comments of its qDebug() lines say they are.
# Usage: check-usage.sh <usage program> <usage.cpp>
set -eu
expected=$(sed -n 's|^ *qDebug() <<.*; *// \(.*\)$|\1|p' "$2")
test -n "$expected" || { echo "no commented output in $2"; exit 1; }
out=$(LANGUAGE= LC_ALL=C.UTF-8 QT_MESSAGE_PATTERN='%{message}' "$1" 2>&1)
lines=$(printf '%s\n' "$expected" | wc -l)
got=$(printf '%s\n' "$out" | head -n "$lines")
if [ "$got" != "$expected" ]; then
    printf 'the example printed:\n%s\nits comments say:\n%s\n' "$got" "$expected"
    exit 1
fi
printf '%s\n' "$got"
