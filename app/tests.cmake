# Checks the Windows version block, icon and bitmaps of the resource script generated from app/Smiralum.rc.in by
# compiling it with windres and reading it back; the version it must hold is project(VERSION).
# Included from tests/CMakeLists.txt. Without windres the tests still run and fail, saying what to install, so a
# missing tool never looks like a passing check.
find_program(SMIRALUM_WINDRES i686-w64-mingw32-windres)
# windres's own preprocessor is the MinGW gcc, which its package does not bring; any C preprocessor will do.
find_program(SMIRALUM_RC_PREPROCESSOR i686-w64-mingw32-gcc)
if(SMIRALUM_RC_PREPROCESSOR)
  set(smiralum_rc_cpp ${SMIRALUM_RC_PREPROCESSOR})
else()
  set(smiralum_rc_cpp ${CMAKE_CXX_COMPILER})
endif()
if(SMIRALUM_WINDRES)
  set(smiralum_windres ${SMIRALUM_WINDRES})
else()
  set(smiralum_windres "")
endif()

set(smiralum_rc_args -DWINDRES=${smiralum_windres} -DPREPROCESSOR=${smiralum_rc_cpp} -DVERSION=${PROJECT_VERSION}
    -DRC=${CMAKE_BINARY_DIR}/app/Smiralum.rc -DINCLUDE_DIR=${CMAKE_SOURCE_DIR}/app)
add_test(NAME app.version_block
         COMMAND ${CMAKE_COMMAND} ${smiralum_rc_args} -DOUT=${CMAKE_BINARY_DIR}/app_version_block
                 -P ${CMAKE_SOURCE_DIR}/app/CheckVersionBlock.cmake)
# Breaks each field in a copy of the script and expects the check above to catch it by name.
add_test(NAME app.version_block_catches_faults
         COMMAND ${CMAKE_COMMAND} ${smiralum_rc_args} -DOUT=${CMAKE_BINARY_DIR}/app_version_block_faults -DSELF_TEST=ON
                 -P ${CMAKE_SOURCE_DIR}/app/CheckVersionBlock.cmake)
set_tests_properties(app.version_block app.version_block_catches_faults PROPERTIES TIMEOUT 300)

# The Debian package: its files, dependencies and the validators' verdicts.
add_test(NAME app.package COMMAND bash ${CMAKE_SOURCE_DIR}/app/package/check_package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(app.package PROPERTIES TIMEOUT 600)
