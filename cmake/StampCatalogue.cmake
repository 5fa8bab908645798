# SPDX-License-Identifier: LGPL-2.1-or-later
# Copies a catalogue with the version of this build in its header, so that
# the installed catalogues never name an older release (run with cmake -P,
# see Translations.cmake).
file(READ ${INPUT} text)
string(REGEX REPLACE "\n\"Project-Id-Version: [^\n]*" "\n\"Project-Id-Version: velmora ${VERSION}\\\\n\"" text "${text}")
file(WRITE ${OUTPUT} "${text}")
