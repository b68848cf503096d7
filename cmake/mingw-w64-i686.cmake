# Cross-compiles for 32-bit Windows, the release target. Nothing 32-bit runs on
# the build machines, so this build is only built and linked, never run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
