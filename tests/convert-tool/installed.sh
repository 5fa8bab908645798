#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# Installs into a scratch prefix, moves the prefix, and runs the installed
# velmora-convert there without LD_LIBRARY_PATH; reads its man page (skipped,
# status 77, where man is not installed).
# Usage: installed.sh <build dir> <version> <compiled catalogue of the library's texts in Polish>
set -eu
build=$1
version=$2
catalogue=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH
cmake --install "$build" --prefix "$work/first" >/dev/null
# Where it was installed to no longer exists: only relative paths can work.
mv "$work/first" "$work/prefix"
tool=$work/prefix/bin/velmora-convert

out=$("$tool" --version)
test "$out" = "velmora-convert $version" || { echo "--version printed '$out'"; exit 1; }
out=$("$tool" 100 km mi)
test "$out" = "62.1373 miles" || { echo "100 km mi printed '$out'"; exit 1; }
# One line out for each line in, the number alone, JSON read back.
out=$(printf '100 km mi\nzorkmid\n1 mi km\n' | "$tool" - 2>/dev/null) && { echo "- succeeded with a failing line"; exit 1; }
test "$out" = "$(printf '62.1373 miles\n\n1.60934 kilometers')" || { echo "- printed '$out'"; exit 1; }
out=$("$tool" -t 160 cm 'ft;in')
test "$out" = "5 2.99" || { echo "-t 160 cm ft;in printed '$out'"; exit 1; }
if command -v python3 >/dev/null; then
    "$tool" --json 100 km mi | python3 -c 'import json, sys; d = json.load(sys.stdin); sys.exit(d["result"] != 62.137273664980675 or d["text"] != "62.1373 miles")' ||
        { echo "--json 100 km mi is not the expected object"; exit 1; }
fi
status=0
"$tool" </dev/null 2>/dev/null || status=$?
test "$status" = 2 || { echo "no arguments, not on a terminal: status $status"; exit 1; }
readelf -d "$tool" | grep -q 'RUNPATH.*\$ORIGIN' || { echo "no RUNPATH relative to \$ORIGIN"; readelf -d "$tool"; exit 1; }

# The catalogues beside the tool, not the configured prefix's, are the ones
# it reads: Polish names of the categories appear only through them.
mkdir -p "$work/prefix/share/locale/pl/LC_MESSAGES"
cp "$catalogue" "$work/prefix/share/locale/pl/LC_MESSAGES/velmora6.mo"
english=$("$tool" --complete-categories L)
polish=$(LANGUAGE=pl "$tool" --complete-categories D)
test "$english" = "Length" || { echo "English categories: '$english'"; exit 1; }
echo "$polish" | grep -qx 'Długość' || { echo "Polish categories from the installed catalogue: '$polish'"; exit 1; }

test -f "$work/prefix/share/bash-completion/completions/velmora-convert" || { echo "no bash completion installed"; exit 1; }
page=$(find "$work/prefix" -path '*/man1/velmora-convert.1')
test -n "$page" || { echo "no man page installed"; exit 1; }
if ! command -v man >/dev/null; then
    echo "man is not installed (Debian: man-db): the page is not read"
    exit 77
fi
text=$(MANWIDTH=80 man -P cat -l "$page" 2>"$work/man-errors")
test ! -s "$work/man-errors" || { cat "$work/man-errors"; exit 1; }
for heading in NAME SYNOPSIS OPTIONS ENVIRONMENT "EXIT STATUS" FILES EXAMPLES; do
    echo "$text" | grep -qx "$heading" || { echo "man page lacks $heading"; exit 1; }
done
echo "$text" | grep -q "velmora $version" || { echo "man page does not carry version $version"; exit 1; }
# Every option and environment variable of --help is in the page.
for option in $("$tool" --help | sed -n -e 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\2/p' -e 's/^  \([A-Z_]\{4,\}\).*/\1/p'); do
    echo "$text" | grep -q -- "$option" || { echo "man page lacks $option"; exit 1; }
done
echo "installed velmora-convert runs from a moved prefix: $out"
