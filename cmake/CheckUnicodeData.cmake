# cmake -DNAMES=name;... -P CheckUnicodeData.cmake
# The build's check of Unicode's data files against their pins
# (UnicodeData.cmake) before the tables are generated from them: a file
# changed since configuring stops the build too.
include(${CMAKE_CURRENT_LIST_DIR}/UnicodeData.cmake)
foreach(name ${NAMES})
    orva_check_unicode_file(${name})
endforeach()
