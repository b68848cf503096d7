# cmake -DNAME=file [-DFILE=path] -P unicode_data_pin.cmake
# The build's check of one of Unicode's data files against its pin, with the
# file replaced, as a changed package would replace it.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/UnicodeData.cmake)
if(DEFINED FILE)
    set(ORVA_UNICODE_${NAME}_FILE ${FILE})
endif()
orva_check_unicode_file(${NAME})
message(STATUS "Unicode data ${NAME}: as pinned")
