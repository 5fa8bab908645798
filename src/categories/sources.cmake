set(VELMORA_CATEGORY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/length.cpp
    ${CMAKE_CURRENT_LIST_DIR}/area.cpp
    ${CMAKE_CURRENT_LIST_DIR}/volume.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temperature.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/acceleration.cpp
)
