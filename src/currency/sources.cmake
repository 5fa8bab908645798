# SPDX-License-Identifier: LGPL-2.1-or-later
set(VELMORA_CURRENCY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/currency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ratetable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sync.cpp
    ${PROJECT_SOURCE_DIR}/include/Velmora/updatejob.h
)
