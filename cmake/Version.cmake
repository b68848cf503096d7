# project(ORVA VERSION ...) is the one place the version is written; these
# generated headers carry it to the C++ code and to the resource compiler.
# Numbers a short version leaves out count as 0, as Windows reads them.
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        set(ORVA_VERSION_${part} 0)
    else()
        set(ORVA_VERSION_${part} ${PROJECT_VERSION_${part}})
    endif()
endforeach()

# LICENSE is the one place of the copyright line and of the licence's name
# (its first line); the version block names both.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ORVA_LICENSE_NAME LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ORVA_COPYRIGHT REGEX "^Copyright ")
list(LENGTH ORVA_COPYRIGHT copyright_lines)
if(NOT copyright_lines EQUAL 1 OR ORVA_LICENSE_NAME STREQUAL "" OR ORVA_COPYRIGHT MATCHES "\"")
    message(FATAL_ERROR "LICENSE must start with the licence's name and hold one Copyright line without quotes")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

set(ORVA_VERSION_DIR ${PROJECT_BINARY_DIR}/generated/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orva_version.h.in ${ORVA_VERSION_DIR}/orva_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orva_version.rc.h.in ${ORVA_VERSION_DIR}/orva_version.rc.h @ONLY)
add_library(orva_version INTERFACE)
target_include_directories(orva_version INTERFACE ${ORVA_VERSION_DIR})
