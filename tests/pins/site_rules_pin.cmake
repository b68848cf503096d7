# cmake -DFILE=path [-DALTERED=copy] -P site_rules_pin.cmake
# The build's check of the sites' rules against their pin, on another file;
# with ALTERED, on a copy of FILE written there with its first '{' made a
# '[', the same size as the pinned file but not its bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SiteRules.cmake)
if(DEFINED ALTERED)
    file(READ ${FILE} text)
    string(REGEX REPLACE "^{" "[" text "${text}")
    file(WRITE ${ALTERED} "${text}")
    set(FILE ${ALTERED})
endif()
orva_check_site_rules(${FILE})
message(STATUS "site rules: as pinned")
