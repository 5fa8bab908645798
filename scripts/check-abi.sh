#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# Compares the symbols that the shared library exports with the committed list,
# and its SONAME and file name with the version. With --update, rewrites the
# list instead: review the difference like any other interface change.
# Usage: check-abi.sh <library file> <symbol list> <SOVERSION> <version> [--update]
set -eu
library=$1
list=$2
soversion=$3
version=$4
update=${5:-}

# Demangled, one per line, with its kind (T code, D data, V vtable and type
# information) and version node; constructors and destructors appear once.
symbols() {
    nm -D --defined-only --with-symbol-versions "$library" | awk '{ print $2, $3 }' |
        c++filt | LC_ALL=C sort -u
}

if [ "$update" = "--update" ]; then
    {
        echo "# Symbols exported by libvelmora; scripts/check-abi.sh keeps this in step."
        symbols
    } > "$list"
    echo "wrote $(grep -vc '^#' "$list") symbols to $list"
    exit 0
fi

status=0
current=$(mktemp)
trap 'rm -f "$current"' EXIT
symbols > "$current"
if ! grep -v '^#' "$list" | diff -u - "$current"; then
    echo "the exported symbols differ from $list (- committed, + built);"
    echo "if the change is intended: sh scripts/check-abi.sh $library $list $soversion $version --update"
    status=1
fi
# Only the version script's nodes, and only API namespaces. (A VELMORA_1 is
# the node itself; VELMORA_PRIVATE holds what the library's own tool shares.)
if grep -Ev '^A VELMORA_(1|PRIVATE)$' "$current" | grep -Ev '@@VELMORA_(1|PRIVATE)$' | grep .; then
    echo "symbols above are outside the version nodes VELMORA_1 and VELMORA_PRIVATE"
    status=1
fi
if grep -Ev '^A VELMORA_(1|PRIVATE)$' "$current" | grep -Ev '^[A-Za-z] ((typeinfo |typeinfo name |vtable )for )?Velmora::' | grep .; then
    echo "symbols above are not the library's own"
    status=1
fi

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
test "$soname" = "libvelmora.so.$soversion" || { echo "SONAME is '$soname', expected libvelmora.so.$soversion"; status=1; }
minor_patch=${version#*.}
real=$(basename "$(readlink -f "$library")")
test "$real" = "libvelmora.so.$soversion.$minor_patch" ||
    { echo "file is '$real', expected libvelmora.so.$soversion.$minor_patch"; status=1; }
test "$status" -eq 0 && echo "$(grep -vc '^#' "$current") symbols as listed, SONAME $soname, file $real"
exit "$status"
