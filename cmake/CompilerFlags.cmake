# SPDX-License-Identifier: LGPL-2.1-or-later
# Warnings, -Werror and sanitizers, set on each of the project's own targets
# rather than for the whole directory tree, and only in the spelling of the
# compiler at hand.

# The flags of one target.
function(velmora_target_compile_flags target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
        if(VELMORA_SANITIZE)
            target_compile_options(${target} PRIVATE
                -fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
            target_link_options(${target} PRIVATE -fsanitize=${VELMORA_SANITIZE})
        endif()
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VELMORA_WERROR}>:/WX>)
        if(VELMORA_SANITIZE)
            target_compile_options(${target} PRIVATE /fsanitize=${VELMORA_SANITIZE})
        endif()
    endif()
endfunction()

# Every compiled target defined in @p directory and below it; called once at
# the end of the top-level list, so targets added anywhere get the flags.
function(velmora_compile_flags_below directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(imported ${target} IMPORTED)
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$" AND NOT imported)
            velmora_target_compile_flags(${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        velmora_compile_flags_below(${subdirectory})
    endforeach()
endfunction()
