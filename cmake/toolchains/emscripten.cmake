# The web edition, built with Debian's own emscripten package (no SDK download). Its tools run on node; where
# the machine's node is not Debian's, the preset puts Debian's node modules on NODE_PATH for them.
set(SMIRALUM_EMSCRIPTEN_ROOT /usr/share/emscripten)
if(NOT EXISTS ${SMIRALUM_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "Debian's emscripten is missing: apt-get install emscripten (scripts/packages.sh web)")
endif()
include(${SMIRALUM_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
# The framework reports faults as C++ exceptions, which Emscripten leaves uncaught unless asked.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
