#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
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
out=$(LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib/x86_64-linux-gnu" "$work/cmake/app")
test "$out" = "62.14 miles" || { echo "CMake consumer printed '$out'"; exit 1; }

# The README's recipe as written: the binary finds the library through the
# runpath that pkg-config's libdir gives, with no LD_LIBRARY_PATH.
pcdir=$(dirname "$(find "$work/prefix" -name velmora.pc)")
cp "$source/app.cpp" "$work/app.cpp"
# shellcheck disable=SC2046
(cd "$work" && "$compiler" -std=c++17 app.cpp $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs velmora) -Wl,-rpath,$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir velmora))
out=$(env -u LD_LIBRARY_PATH "$work/a.out")
test "$out" = "62.14 miles" || { echo "pkg-config consumer printed '$out'"; exit 1; }
# The pc file's libdir is the installed library's directory, wherever the prefix is.
libdir=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir velmora)
lib=$(find "$work/prefix" -name 'libvelmora.so.*.*.*')
test "$(realpath "$libdir")" = "$(realpath "$(dirname "$lib")")" || { echo "pkg-config libdir is '$libdir'"; exit 1; }
# The consumer binds to the library's symbol version, so a later library can
# tell its callers apart.
readelf --dyn-syms --wide "$work/a.out" | grep -q '@VELMORA_1' ||
    { echo "the consumer binds no symbol of version VELMORA_1"; exit 1; }
echo "consumers built with CMake and pkg-config: $out"

# Qt Network is not a dependency of the installed library: the download code
# is the module installed beside it, which depends on it instead.
module="$(dirname "$lib")/velmora/velmora-network.so"
test -f "$module" || { echo "no network module at $module"; exit 1; }
if readelf -d "$lib" | grep -q 'NEEDED.*libQt6Network'; then echo "$lib needs libQt6Network"; exit 1; fi
readelf -d "$module" | grep -q 'NEEDED.*libQt6Network' || { echo "$module does not need libQt6Network"; exit 1; }
echo "installed library without Qt Network, network module at $module"

# While the major version is 0 the package takes a request for its own major
# and minor version only.
version=$(PKG_CONFIG_PATH="$pcdir" pkg-config --modversion velmora)
major=${version%%.*}
minor=${version#*.}
minor=${minor%%.*}
patch=${version##*.}
version_file=$(find "$work/prefix" -name VelmoraConfigVersion.cmake)
cat > "$work/accepts.cmake" <<'EOF'
string(REGEX MATCHALL "[0-9]+" parts "${PACKAGE_FIND_VERSION}")
list(APPEND parts 0 0)
list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
include("${VERSION_FILE}")
if(NOT PACKAGE_VERSION_COMPATIBLE OR PACKAGE_VERSION_UNSUITABLE)
    message(FATAL_ERROR "refused")
endif()
EOF
accepts() {
    cmake -DVERSION_FILE="$version_file" -DPACKAGE_FIND_VERSION="$1" -P "$work/accepts.cmake" >/dev/null 2>&1
}
test "$major" -eq 0 || { echo "version $version: these checks expect a major version of 0"; exit 1; }
for request in "$version" "$major.$minor" "$major.$minor.0"; do
    accepts "$request" || { echo "version $version refused a request for $request"; exit 1; }
done
refused="$major.$((minor + 1)) $((major + 1)).0 $major.$minor.$((patch + 1))"
if [ "$minor" -gt 0 ]; then refused="$refused $major.$((minor - 1))"; fi
for request in $refused; do
    if accepts "$request"; then echo "version $version accepted a request for $request"; exit 1; fi
done
echo "package version $version takes requests for $major.$minor only"
