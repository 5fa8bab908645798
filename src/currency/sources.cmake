# SPDX-License-Identifier: LGPL-2.1-or-later
set(VELMORA_CURRENCY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/currency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/currencycategory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/download.cpp
    ${CMAKE_CURRENT_LIST_DIR}/download_p.h
    ${CMAKE_CURRENT_LIST_DIR}/networkbackend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ratetable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updatejob.cpp
    ${PROJECT_SOURCE_DIR}/include/Velmora/currency.h
    ${PROJECT_SOURCE_DIR}/include/Velmora/updatejob.h
)

# The download code is a module of its own, loaded when the first download
# starts, so that the library itself does not pull in Qt's network stack.
# It is found in velmora/ beside the library, in the build tree as installed.
set(VELMORA_NETWORK_MODULE_DIR velmora)
add_library(velmora_network MODULE ${CMAKE_CURRENT_LIST_DIR}/network/networkmodule.cpp)
set_target_properties(velmora_network PROPERTIES
    OUTPUT_NAME velmora-network
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${VELMORA_NETWORK_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    AUTOMOC OFF
)
target_include_directories(velmora_network PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}
    ${PROJECT_SOURCE_DIR}/include
    ${PROJECT_BINARY_DIR}/include
)
target_compile_definitions(velmora_network PRIVATE QT_NO_CAST_FROM_ASCII)
target_link_libraries(velmora_network PRIVATE Qt6::Core Qt6::Network)
install(TARGETS velmora_network LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${VELMORA_NETWORK_MODULE_DIR})

# The library only names QNetworkReply (in UpdateJob's public constructor);
# it needs the header, not the library.
target_include_directories(velmora_objects PRIVATE $<TARGET_PROPERTY:Qt6::Network,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(velmora_objects PRIVATE
    VELMORA_INSTALLED_LIBDIR="${CMAKE_INSTALL_FULL_LIBDIR}"
    VELMORA_BUILD_TREE="${PROJECT_BINARY_DIR}"
    VELMORA_BUILD_MODULE="${CMAKE_CURRENT_BINARY_DIR}/${VELMORA_NETWORK_MODULE_DIR}/velmora-network.so"
)
target_link_libraries(velmora_objects PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(velmora_objects velmora_network)
