# The built-in word lists: where Debian's packages install them, how many words
# each holds and its SHA-256. The build reads them from there (the repository
# holds no copy) and refuses any other file, so every build embeds the same
# words. Included by generator/CMakeLists.txt at configure time and by
# EmbedWordLists.cmake when it writes the embedded source.

# orva_word_list(NAME FILE PACKAGE WORDS SHA256)
macro(orva_word_list name file package words sha256)
    list(APPEND ORVA_WORD_LIST_NAMES ${name})
    set(ORVA_WORD_LIST_${name}_FILE ${file})
    set(ORVA_WORD_LIST_${name}_PACKAGE ${package})
    set(ORVA_WORD_LIST_${name}_WORDS ${words})
    set(ORVA_WORD_LIST_${name}_SHA256 ${sha256})
endmacro()

set(ORVA_WORD_LIST_NAMES)
# EFF's long list and its first short list (CC-BY 3.0, Electronic Frontier Foundation).
orva_word_list(eff-long /usr/lib/python3/dist-packages/xkcdpass/static/eff-long xkcdpass
    7776 6d557f0693958fb5e650b68b5bee585eb82cf4da32965505c789e924743bc522)
orva_word_list(eff-short /usr/lib/python3/dist-packages/xkcdpass/static/eff-short xkcdpass
    1296 36ecca49e4fa20ca84b176c32f2e9c82f98f446585190e75f9879a95c08247bf)
# The BIP39 Japanese list, in kana (MIT); written in romaji by generator/words/romaji.cpp.
orva_word_list(ja /usr/lib/python3/dist-packages/mnemonic/wordlist/japanese.txt python3-mnemonic
    2048 2eed0aef492291e061633d7ad8117f1a2b03eb80a29d0e4e3117ac2528d05ffd)

# Stops with what is wrong when a list's file is missing or not the pinned one.
function(orva_check_word_list name)
    set(file ${ORVA_WORD_LIST_${name}_FILE})
    set(package ${ORVA_WORD_LIST_${name}_PACKAGE})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "word list ${name}: ${file} is missing; "
            "install Debian's ${package} package (tools/install-deps.sh)")
    endif()
    file(SHA256 ${file} found)
    set(expected ${ORVA_WORD_LIST_${name}_SHA256})
    if(NOT found STREQUAL expected)
        message(FATAL_ERROR "word list ${name}: ${file} is not the pinned file: "
            "expected SHA-256 ${expected}, found ${found} (cmake/WordLists.cmake)")
    endif()
    # One word a line, each line ended: the count is the number of newlines.
    file(READ ${file} text)
    string(REGEX MATCHALL "\n" ends "${text}")
    list(LENGTH ends words)
    set(expected ${ORVA_WORD_LIST_${name}_WORDS})
    if(NOT words EQUAL expected)
        message(FATAL_ERROR "word list ${name}: ${file} holds ${words} lines, "
            "expected ${expected} words (cmake/WordLists.cmake)")
    endif()
endfunction()
