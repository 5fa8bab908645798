#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# The installed tool's amounts in real Spanish and Polish locales, compiled
# into the build tree with localedef, and under C numbers with a translated
# language. Usage: tool-numbers.sh PREFIX LIBDIR BINDIR WORKDIR
prefix=$1
libdir=$2
bindir=$3
work=$4
locales="$work/locales"
mkdir -p "$locales" || exit 1
for locale in es_ES pl_PL; do
    if [ ! -f "$locales/$locale.UTF-8/LC_NUMERIC" ]; then
        localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" >/dev/null 2>&1
        [ -f "$locales/$locale.UTF-8/LC_NUMERIC" ] || { echo "localedef could not compile $locale"; exit 1; }
    fi
done

failed=0
# check LANG LANGUAGE EXPECTED ARGUMENTS...
check() {
    lang=$1
    language=$2
    expected=$3
    shift 3
    out=$(env -i LOCPATH="$locales" LANG="$lang" LANGUAGE="$language" LUMOVELMORA_NO_DOWNLOAD=1 \
        LD_LIBRARY_PATH="$prefix/$libdir" "$prefix/$bindir/velmora-convert" "$@")
    if [ "$out" = "$expected" ]; then
        echo "ok: $language under $lang: $* -> $out"
    else
        echo "FAIL: $language under $lang: $* gives '$out', expected '$expected'"
        failed=1
    fi
}

nbsp=$(printf '\302\240')
check es_ES.UTF-8 es "2.200.000 metros" 2200 km m
check es_ES.UTF-8 es "22.000 metros" 22 km m
check es_ES.UTF-8 es "5000 metros" 5 km m
check es_ES.UTF-8 es "1,5 millas" 1,5 mi mi
check pl_PL.UTF-8 pl "2${nbsp}200${nbsp}000 metrów" 2200 km m
check pl_PL.UTF-8 pl "360${nbsp}000${nbsp}000${nbsp}000${nbsp}000 ergów" 36000000 J erg
check pl_PL.UTF-8 pl "5000 metrów" 5 km m
# A German reader would take "2,000" for two.
check C.UTF-8 de "2000 Meter" 2 km m
check C.UTF-8 es "2200000 metros" 2200 km m
exit $failed
