# Cross-compiles real Windows binaries with MinGW-w64 (posix threads).
# PRESSLINE_TARGET is i686 (32-bit, the shipped form) or x86_64 (where the build machine
# cannot run 32-bit code under Wine); scripts/wine-env.sh chooses it.
if(NOT PRESSLINE_TARGET)
  set(PRESSLINE_TARGET "$ENV{PRESSLINE_TARGET}")
endif()
if(NOT PRESSLINE_TARGET)
  set(PRESSLINE_TARGET i686)
endif()
set(PRESSLINE_TARGET ${PRESSLINE_TARGET} CACHE STRING "i686 or x86_64" FORCE)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${PRESSLINE_TARGET})
set(_triple ${PRESSLINE_TARGET}-w64-mingw32)

set(CMAKE_C_COMPILER   ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${_triple}-windres)
set(CMAKE_AR           ${_triple}-ar CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB       ${_triple}-ranlib CACHE FILEPATH "" FORCE)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine in the project's prefix (scripts/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
