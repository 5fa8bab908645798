// SPDX-License-Identifier: LGPL-2.1-or-later
// Runs one Qt Quick Test file (-input) against the module (-import); built
// here rather than using qmltestrunner so that it carries the sanitizers of
// the build.
#include <QtQuickTest>

QUICK_TEST_MAIN(velmora)
