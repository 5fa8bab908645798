#!/bin/sh
# Installs the built library into a scratch prefix, then builds and runs a
# consumer with CMake and with pkg-config against it.
# Usage: run.sh <build dir of the library> <source dir of the consumer> <C++ compiler>
set -eu
build=$1
source=$2
compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$work/cmake" >/dev/null
out=$(LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib/x86_64-linux-gnu" "$work/cmake/consumer")
test "$out" = "62.14 miles" || { echo "CMake consumer printed '$out'"; exit 1; }

libdir=$(dirname "$(find "$work/prefix" -name velmora.pc)")
flags=$(PKG_CONFIG_PATH="$libdir" pkg-config --cflags --libs velmora)
# shellcheck disable=SC2086
"$compiler" -std=c++17 -fPIC "$source/main.cpp" -o "$work/pkgconfig-consumer" $flags
out=$(LD_LIBRARY_PATH="$libdir/.." "$work/pkgconfig-consumer")
test "$out" = "62.14 miles" || { echo "pkg-config consumer printed '$out'"; exit 1; }
echo "consumers built with CMake and pkg-config: $out"
