# cmake -DNAME=list [-DFILE=path] [-DWORDS=n] -P word_list_pin.cmake
# The build's check of a built-in word list against its pin, with the list's
# file or its count replaced, as a changed package would replace them.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/WordLists.cmake)
if(DEFINED FILE)
    set(ORVA_WORD_LIST_${NAME}_FILE ${FILE})
endif()
if(DEFINED WORDS)
    set(ORVA_WORD_LIST_${NAME}_WORDS ${WORDS})
endif()
orva_check_word_list(${NAME})
message(STATUS "word list ${NAME}: as pinned")
