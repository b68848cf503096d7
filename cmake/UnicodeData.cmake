# Unicode's data files, where Debian's unicode-data package installs them, with
# the size and SHA-256 of each. The build generates its case and normalisation
# tables from them (tools/unicode_tables.py; the repository holds no copy) and
# refuses any other file, so every build maps and normalises alike. Included by
# generator/CMakeLists.txt and tests/unit/CMakeLists.txt at configure time.

# orva_unicode_file(NAME FILE SIZE SHA256)
macro(orva_unicode_file name file size sha256)
    list(APPEND ORVA_UNICODE_FILE_NAMES ${name})
    set(ORVA_UNICODE_${name}_FILE ${file})
    set(ORVA_UNICODE_${name}_SIZE ${size})
    set(ORVA_UNICODE_${name}_SHA256 ${sha256})
endmacro()

set(ORVA_UNICODE_PACKAGE unicode-data)
set(ORVA_UNICODE_FILE_NAMES)
# Unicode 15.0, as Debian 12 ships it.
orva_unicode_file(UnicodeData /usr/share/unicode/UnicodeData.txt
    1913704 806e9aed65037197f1ec85e12be6e8cd870fc5608b4de0fffd990f689f376a73)
orva_unicode_file(CompositionExclusions /usr/share/unicode/CompositionExclusions.txt
    8911 3b019c0a33c3140cbc920c078f4f9af2680ba4f71869c8d4de5190667c70b6a3)
# Only the unit tests read it, to check NFC against Unicode's own cases.
orva_unicode_file(NormalizationTest /usr/share/unicode/NormalizationTest.txt.bz2
    383315 bb6635eee5375cdbadf53af5d8e5a247a1a0c8a430de3fbeb6e1ffb5221da7fa)

# Stops with what is wrong when a file is missing or not the pinned one.
function(orva_check_unicode_file name)
    set(file ${ORVA_UNICODE_${name}_FILE})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Unicode data ${name}: ${file} is missing; "
            "install Debian's ${ORVA_UNICODE_PACKAGE} package (tools/install-deps.sh)")
    endif()
    file(SIZE ${file} size)
    file(SHA256 ${file} found)
    set(expected_size ${ORVA_UNICODE_${name}_SIZE})
    set(expected ${ORVA_UNICODE_${name}_SHA256})
    if(NOT size EQUAL expected_size OR NOT found STREQUAL expected)
        message(FATAL_ERROR "Unicode data ${name}: ${file} is not the pinned file: "
            "expected ${expected_size} bytes with SHA-256 ${expected}, found ${size} bytes "
            "with ${found} (cmake/UnicodeData.cmake)")
    endif()
endfunction()
