# The built-in rules of real sites: the repository's copy of the data, its
# size and its SHA-256. The build refuses any other bytes, so every build
# embeds the same rules; tools/refresh-password-rules replaces the file and
# rewrites these pins together. Included by generator/CMakeLists.txt at
# configure time and by EmbedSiteRules.cmake when it writes the embedded source.

cmake_path(SET ORVA_SITE_RULES_FILE NORMALIZE
    ${CMAKE_CURRENT_LIST_DIR}/../data/password-rules/password-rules.json)
set(ORVA_SITE_RULES_SIZE 63630)
set(ORVA_SITE_RULES_SHA256 0044dd3ac9d1b78dace06e3f9e93a1c3e4a726e3f44efa4b9fcf9366df9c187d)

# Stops with what is wrong when the file is missing or not the pinned one.
function(orva_check_site_rules file)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "site rules: ${file} is missing")
    endif()
    file(SIZE ${file} size)
    if(NOT size EQUAL ORVA_SITE_RULES_SIZE)
        message(FATAL_ERROR "site rules: ${file} holds ${size} bytes, expected "
            "${ORVA_SITE_RULES_SIZE} (cmake/SiteRules.cmake; tools/refresh-password-rules)")
    endif()
    file(SHA256 ${file} found)
    if(NOT found STREQUAL ORVA_SITE_RULES_SHA256)
        message(FATAL_ERROR "site rules: ${file} is not the pinned file: expected SHA-256 "
            "${ORVA_SITE_RULES_SHA256}, found ${found} (cmake/SiteRules.cmake; "
            "tools/refresh-password-rules)")
    endif()
endfunction()
