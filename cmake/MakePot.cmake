# SPDX-License-Identifier: LGPL-2.1-or-later
# Writes velmora6.pot from the sources (run with cmake -P, see Translations.cmake).
#
# Texts with a context of their own are marked VELMORA_I18NC(context, text),
# VELMORA_I18NCP(context, singular, plural) or VELMORA_CONTEXT_TEXT(context,
# text); category names VELMORA_I18N(text). The
# columns of the unit tables carry one marker each (VS, VD, VR, VP, VN), whose
# contexts are fixed, except the symbol's, which is the category's own and is
# read from VELMORA_SYMBOL_CONTEXT in the same source.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp)
list(SORT sources)

# Each piece keeps its header: without the charset it declares, xgettext
# drops every non-ASCII character of the texts.
set(common --from-code=UTF-8 --no-wrap --sort-by-file -k --directory=${SOURCE_DIR})

function(extract output keywords context)
    execute_process(COMMAND ${XGETTEXT} ${common} ${keywords} -o ${output} ${ARGN}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "xgettext failed on ${ARGN}")
    endif()
    if(EXISTS ${output} AND NOT context STREQUAL "")
        file(READ ${output} pot)
        string(REPLACE "\"" "\\\"" quoted "${context}")
        string(REGEX REPLACE "(^|\n)msgid \"" "\\1msgctxt \"${quoted}\"\nmsgid \"" pot "${pot}")
        string(REPLACE "msgctxt \"${quoted}\"\nmsgid \"\"\nmsgstr" "msgid \"\"\nmsgstr" pot "${pot}")
        file(WRITE ${output} "${pot}")
    endif()
endfunction()

set(pieces)
extract(${WORK_DIR}/texts.pot "-kVELMORA_I18N:1;-kVELMORA_I18NC:1c,2;-kVELMORA_I18NCP:1c,2,3;-kVELMORA_CONTEXT_TEXT:1c,2" "" ${sources})
extract(${WORK_DIR}/descriptions.pot "-kVD:1" "unit description in lists" ${sources})
extract(${WORK_DIR}/synonyms.pot "-kVN:1" "unit synonyms for matching user input" ${sources})
extract(${WORK_DIR}/real.pot "-kVR:1" "amount in units (real)" ${sources})
extract(${WORK_DIR}/integer.pot "-kVP:1,2" "amount in units (integer)" ${sources})
# The command-line tool's own messages share the domain under one context.
file(GLOB tool_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/tools/velmora-convert/*.cpp)
list(SORT tool_sources)
extract(${WORK_DIR}/tool.pot "-kTOOL_I18N:1;-kTOOL_I18NP:1,2;--add-comments=Translators:" "velmora-convert command-line tool"
    ${tool_sources})
# The converter application's texts, qsTr() in its QML, under one context.
file(GLOB converter_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/apps/converter/qml/*.qml)
list(SORT converter_sources)
extract(${WORK_DIR}/converter.pot "--language=JavaScript;-kqsTr:1" "velmora-converter application" ${converter_sources})
foreach(name texts descriptions synonyms real integer tool converter)
    if(EXISTS ${WORK_DIR}/${name}.pot)
        list(APPEND pieces ${WORK_DIR}/${name}.pot)
    endif()
endforeach()

set(index 0)
foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    string(REGEX MATCH "VELMORA_SYMBOL_CONTEXT\\(\"([^\"]*)\"\\)" found "${text}")
    if(found)
        math(EXPR index "${index} + 1")
        extract(${WORK_DIR}/symbols${index}.pot "-kVS:1" "${CMAKE_MATCH_1}" ${source})
        if(EXISTS ${WORK_DIR}/symbols${index}.pot)
            list(APPEND pieces ${WORK_DIR}/symbols${index}.pot)
        endif()
    endif()
endforeach()

file(WRITE ${WORK_DIR}/header.pot
"# Texts of the Velmora unit conversion library.
msgid \"\"
msgstr \"\"
\"Project-Id-Version: velmora ${VERSION}\\n\"
\"MIME-Version: 1.0\\n\"
\"Content-Type: text/plain; charset=UTF-8\\n\"
\"Content-Transfer-Encoding: 8bit\\n\"
\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"
")
execute_process(COMMAND ${MSGCAT} --use-first --no-wrap --sort-by-file -o ${OUTPUT} ${WORK_DIR}/header.pot ${pieces}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "msgcat failed")
endif()
message(STATUS "Wrote ${OUTPUT}")
