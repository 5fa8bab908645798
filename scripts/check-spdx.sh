#!/bin/sh
# SPDX-License-Identifier: LGPL-2.1-or-later
# Lists the tracked sources, build files, scripts and catalogues that lack an
# SPDX-License-Identifier line near their top; exits 1 when there is any.
# Data (test and fuzz inputs), documentation and the licence texts are left
# out: they carry no comment syntax of their own, or are the licence.
# Usage: scripts/check-spdx.sh [repository]
set -eu
cd "${1:-$(dirname "$0")/..}"

missing=0
for file in $(git ls-files); do
    case $file in
    LICENSES/* | fuzz/corpus/* | *.md | NEWS | .gitignore) continue ;;
    *.cpp | *.h | *.in | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | *.py | *.po | *.pot | *.supp) ;;
    *)
        # Scripts without an extension, such as .ci/run.
        head -c 2 "$file" | grep -q '^#!' || continue
        ;;
    esac
    if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier: '; then
        echo "$file"
        missing=1
    fi
done
exit "$missing"
