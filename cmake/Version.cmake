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

set(ORVA_VERSION_DIR ${PROJECT_BINARY_DIR}/generated/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orva_version.h.in ${ORVA_VERSION_DIR}/orva_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orva_version.rc.h.in ${ORVA_VERSION_DIR}/orva_version.rc.h @ONLY)
add_library(orva_version INTERFACE)
target_include_directories(orva_version INTERFACE ${ORVA_VERSION_DIR})
