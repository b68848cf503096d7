# Project-wide build settings and the helper that defines our libraries.

# Warnings for C++ only: windres rejects -W options.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;-Wconversion;-Wno-sign-conversion>")
# The builds CI makes (the native, win64 and win32 presets) fail on a warning
# in our code; third-party code built here (GoogleTest) is exempt where it is
# added, and its headers are system headers.
option(ORVA_WERROR "Treat warnings in the project's own code as errors" OFF)
if(ORVA_WERROR)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
endif()

# Doubles the same on every build: SSE2 on i686 too, never the x87's wider
# registers, and no fused multiply-add where a target could offer one.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffp-contract=off>")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse>")
endif()

# Reproducible binaries: no build folder in __FILE__ or debug info (the build
# folder's map is checked first, so it wins inside the source tree).
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

if(WIN32)
    enable_language(RC)
    add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    # Static runtime: the .exe runs without any DLL beside it.
    add_link_options(-static -static-libgcc -static-libstdc++)
    # No link time in the PE header, so the same source links to the same bytes.
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# Native builds also make a sanitized twin of every library for the unit tests,
# so the shipped CLI and the benchmarks stay uninstrumented; and an x87 twin,
# whose doubles live in the wider registers as the i686 build's would without
# SSE2, for the tests that check that no decision depends on the arithmetic.
if(NOT WIN32)
    set(ORVA_CHECKED_TWINS ON)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
        set(ORVA_X87_TWINS ON)
    endif()
    add_library(orva_sanitizers INTERFACE)
    target_compile_options(orva_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(orva_sanitizers INTERFACE -fsanitize=address,undefined)
    # The fuzz build (clang): the twins also carry libFuzzer's coverage
    # instrumentation, and the fuzz targets link libFuzzer's driver.
    option(ORVA_LIBFUZZER "Link the fuzz targets with libFuzzer (clang only)" OFF)
    if(ORVA_LIBFUZZER)
        target_compile_options(orva_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
    endif()
endif()

# Our headers are included by their path from the source root
# ("generator/policy/alphabet.h"); PUBLIC, so whatever links a library sees them too.
function(orva_source_includes target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# orva_library(name SOURCES ... [DEPENDS ...]): a static library and, natively,
# its sanitized twin name_checked linked against the twins of its DEPENDS.
function(orva_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    orva_source_includes(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
    if(ORVA_CHECKED_TWINS)
        set(twin_deps ${ARG_DEPENDS})
        list(TRANSFORM twin_deps APPEND _checked)
        add_library(${name}_checked STATIC ${ARG_SOURCES})
        orva_source_includes(${name}_checked)
        target_link_libraries(${name}_checked PUBLIC ${twin_deps} ${ARG_SYSTEM_LIBS} orva_sanitizers)
    endif()
    if(ORVA_X87_TWINS)
        set(x87_deps ${ARG_DEPENDS})
        list(TRANSFORM x87_deps APPEND _x87)
        add_library(${name}_x87 STATIC ${ARG_SOURCES})
        orva_source_includes(${name}_x87)
        target_compile_options(${name}_x87 PRIVATE -mfpmath=387)
        target_link_libraries(${name}_x87 PUBLIC ${x87_deps} ${ARG_SYSTEM_LIBS})
    endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)
