# SPDX-License-Identifier: LGPL-2.1-or-later
# Translations of the domain "velmora6".
#
# `pot` extracts every text of the sources into velmora6.pot. Catalogues
# (po/<language>.po, when there are any) get this build's version in their
# header, are compiled with msgfmt and installed as
# <localedir>/<language>/LC_MESSAGES/velmora6.mo.
find_program(VELMORA_XGETTEXT xgettext)
find_program(VELMORA_MSGFMT msgfmt)
find_program(VELMORA_MSGCAT msgcat)

if(VELMORA_XGETTEXT AND VELMORA_MSGCAT)
    add_custom_target(pot
        COMMAND ${CMAKE_COMMAND}
            -DXGETTEXT=${VELMORA_XGETTEXT} -DMSGCAT=${VELMORA_MSGCAT}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/pot
            -DOUTPUT=${CMAKE_BINARY_DIR}/velmora6.pot -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/MakePot.cmake
        COMMENT "Extracting velmora6.pot"
        VERBATIM)
endif()

file(GLOB VELMORA_CATALOGUES ${PROJECT_SOURCE_DIR}/po/*.po)
if(VELMORA_CATALOGUES AND VELMORA_MSGFMT)
    foreach(po IN LISTS VELMORA_CATALOGUES)
        get_filename_component(language ${po} NAME_WE)
        set(mo ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/velmora6.mo)
        set(stamped ${CMAKE_BINARY_DIR}/po/${language}.po)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${po} -DOUTPUT=${stamped} -DVERSION=${PROJECT_VERSION}
                -P ${PROJECT_SOURCE_DIR}/cmake/StampCatalogue.cmake
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
            COMMAND ${VELMORA_MSGFMT} --check -o ${mo} ${stamped}
            DEPENDS ${po} ${PROJECT_SOURCE_DIR}/cmake/StampCatalogue.cmake VERBATIM)
        list(APPEND VELMORA_MO_FILES ${mo})
        install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
    endforeach()
    add_custom_target(translations ALL DEPENDS ${VELMORA_MO_FILES})
endif()
