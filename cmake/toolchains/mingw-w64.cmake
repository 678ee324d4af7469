# Cross-building Smiralum.exe and its tests for 64-bit Windows with Debian's mingw-w64 (POSIX threads) compilers.
# The results run here under Wine: CTest runs them through cmake/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SMIRALUM_MINGW x86_64-w64-mingw32)
# The POSIX-threads flavour: std::thread and std::mutex of C++20 need it; the win32 flavour lacks them.
find_program(SMIRALUM_MINGW_CXX ${SMIRALUM_MINGW}-g++-posix)
find_program(SMIRALUM_MINGW_CC ${SMIRALUM_MINGW}-gcc-posix)
find_program(SMIRALUM_MINGW_WINDRES ${SMIRALUM_MINGW}-windres)
if(NOT SMIRALUM_MINGW_CXX OR NOT SMIRALUM_MINGW_CC OR NOT SMIRALUM_MINGW_WINDRES)
  message(FATAL_ERROR "The mingw-w64 cross compilers (${SMIRALUM_MINGW}-g++-posix, -gcc-posix, -windres) are missing. "
                      "Install them with scripts/packages.sh (Debian: apt-get install g++-mingw-w64-x86-64-posix).")
endif()
set(CMAKE_C_COMPILER ${SMIRALUM_MINGW_CC})
set(CMAKE_CXX_COMPILER ${SMIRALUM_MINGW_CXX})
set(CMAKE_RC_COMPILER ${SMIRALUM_MINGW_WINDRES})

set(CMAKE_FIND_ROOT_PATH /usr/${SMIRALUM_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: the C and C++ run times and winpthread are linked in, so the program
# needs no DLL beyond the ones every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under wine64 in a Wine prefix of their own inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh;--prefix;${CMAKE_BINARY_DIR}/wine-prefix")
