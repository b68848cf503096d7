# The native build of the .deb (the deb preset): the compiler and linker flags
# are Debian's, from dpkg-buildflags, with every hardening feature on (Debian
# 12 leaves bindnow out by default). The build type is None, as debhelper's, so
# nothing overrides them. The binary is stripped when it is packaged.
find_program(ORVA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(orva_debian_flags var)
    set(flags)
    foreach(name ${ARGN})
        # In the source folder: its -ffile-prefix-map maps that folder to ".".
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${ORVA_DPKG_BUILDFLAGS} --get ${name}
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
            OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND flags " ${value}")
    endforeach()
    string(STRIP "${flags}" flags)
    set(${var} "${flags}" PARENT_SCOPE)
endfunction()

# CMake has no CPPFLAGS: the preprocessor's (_FORTIFY_SOURCE) go with each
# compiler's own.
orva_debian_flags(CMAKE_C_FLAGS_INIT CFLAGS CPPFLAGS)
orva_debian_flags(CMAKE_CXX_FLAGS_INIT CXXFLAGS CPPFLAGS)
orva_debian_flags(CMAKE_EXE_LINKER_FLAGS_INIT LDFLAGS)
