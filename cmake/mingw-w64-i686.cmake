# Cross-compiles for 32-bit Windows, the release target. Its tests run under
# the 32-bit Wine where the kernel runs 32-bit programs (make test skips them
# elsewhere).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
