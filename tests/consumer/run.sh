#!/bin/sh
# Installs the built library into a scratch prefix, then builds and runs a
# consumer with CMake and with pkg-config (the README's recipe) against it.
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

# The README's recipe as written: the binary finds the library through the
# runpath that pkg-config's libdir gives, with no LD_LIBRARY_PATH.
pcdir=$(dirname "$(find "$work/prefix" -name velmora.pc)")
cp "$source/main.cpp" "$work/app.cpp"
# shellcheck disable=SC2046
(cd "$work" && "$compiler" -std=c++17 app.cpp $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs velmora) -Wl,-rpath,$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir velmora))
out=$(env -u LD_LIBRARY_PATH "$work/a.out")
test "$out" = "62.14 miles" || { echo "pkg-config consumer printed '$out'"; exit 1; }
# The pc file's libdir is the installed library's directory, wherever the prefix is.
libdir=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir velmora)
lib=$(find "$work/prefix" -name 'libvelmora.so.*.*.*')
test "$(realpath "$libdir")" = "$(realpath "$(dirname "$lib")")" || { echo "pkg-config libdir is '$libdir'"; exit 1; }
echo "consumers built with CMake and pkg-config: $out"
