#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# Checks that the C++ lines changed since a base commit follow .clang-format;
# lines nobody touched are left as they are. The base is the given commit,
# else the merge base with main, else the previous commit.
# Usage: check-format.sh [base commit]
set -eu
cd "$(dirname "$0")/.."
format=$(command -v git-clang-format-14 || command -v git-clang-format || true)
if [ -z "$format" ]; then
    echo "git-clang-format not found (package clang-format-14)"
    exit 1
fi
head=$(git rev-parse HEAD)
if [ $# -gt 0 ]; then
    base=$1
elif git rev-parse --verify -q main >/dev/null && [ "$(git merge-base main HEAD)" != "$head" ]; then
    base=$(git merge-base main HEAD)
elif git rev-parse --verify -q HEAD~1 >/dev/null; then
    base=$(git rev-parse HEAD~1)
else
    echo "no commit to compare with (a shallow clone?): formatting not checked"
    exit 0
fi
binary=$(command -v clang-format-14 || command -v clang-format)
out=$("$format" --binary "$binary" --diff --extensions cpp,h "$base" "$head" 2>&1) || true
case $out in
"" | *"no modified files to format"* | *"clang-format did not modify any files"*)
    echo "lines changed since $(git rev-parse --short "$base") are formatted"
    ;;
*)
    printf '%s\n' "$out"
    echo "the lines above, changed since $(git rev-parse --short "$base"), differ from .clang-format;"
    echo "git clang-format-14 $(git rev-parse --short "$base") reformats them"
    exit 1
    ;;
esac
