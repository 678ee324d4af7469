# The tests of the Windows build: cross-built with GoogleTest from its Debian source package and run under Wine
# (cmake/wine-run.sh, the toolchain's emulator). Included from tests/CMakeLists.txt instead of the Linux tests.
set(SMIRALUM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built here for Windows")
if(NOT EXISTS ${SMIRALUM_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${SMIRALUM_GOOGLETEST_SOURCE}. Install them with "
                      "scripts/packages.sh (Debian: apt-get install googletest) or set SMIRALUM_GOOGLETEST_SOURCE.")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only; the Windows archive must not hold it")
add_subdirectory(${SMIRALUM_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Every test that runs a program under Wine needs the build's Wine prefix set up first, and holds the lock
# wine_prefix: a program with a display must begin its own Wine session, which no other may begin meanwhile
# (cmake/wine-run.sh).
add_test(NAME wine.prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --boot)
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix RESOURCE_LOCK wine_prefix TIMEOUT 300
                                            LABELS win32)
function(smiralum_under_wine)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix)
endfunction()

# The unit tests: the framework and the program's windows on the screenless backend, as on Linux.
add_executable(unit_tests ${UNIT_TEST_SOURCES} support/ResidentBytesWin32.cpp support/SourceTree.cpp)
target_link_libraries(unit_tests PRIVATE smiralum_program smiralum_platform_null smiralum_assets smiralum_dib_writer
                                         GTest::gtest GTest::gtest_main psapi)
# One Wine process for the whole executable: starting Wine costs far more than most tests take (GoogleTest
# names each failure in the output).
add_test(NAME windows.unit_tests COMMAND unit_tests)
set_tests_properties(windows.unit_tests PROPERTIES LABELS unit TIMEOUT 600)
smiralum_under_wine(windows.unit_tests)

# Tests of the program's resources on Windows, in one executable that, like Smiralum.exe, has the resource script
# compiled in and reads it through TWin32ResourceTable; the asset files it compares with come from the source
# tree (Z: under Wine).
add_executable(win32_tests win32/resources_test.cpp support/SourceTree.cpp ${SMIRALUM_RC})
set_source_files_properties(${SMIRALUM_RC} PROPERTIES OBJECT_DEPENDS "${SMIRALUM_RC_RESOURCE_FILES}")
target_link_libraries(win32_tests PRIVATE smiralum_win32_resources GTest::gtest GTest::gtest_main)
add_test(NAME win32.resources COMMAND win32_tests)
set_tests_properties(win32.resources PROPERTIES LABELS win32 TIMEOUT 300)
smiralum_under_wine(win32.resources)
# The backend's window tests (they need a display) and the end-to-end test of Smiralum.exe.
include(${CMAKE_CURRENT_SOURCE_DIR}/win32/tests.cmake)

# The Windows archive: exactly the program and its read-me, and a program that starts without the compiler's DLLs.
add_test(NAME windows.archive
         COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                 -DOUT=${CMAKE_BINARY_DIR}/archive_check -DOBJDUMP=${CMAKE_OBJDUMP} -DVERSION=${PROJECT_VERSION}
                 -DREADME=${CMAKE_BINARY_DIR}/package/README.txt
                 -P ${CMAKE_SOURCE_DIR}/app/package/windows/CheckArchive.cmake)
set_tests_properties(windows.archive PROPERTIES TIMEOUT 300 LABELS package)

# The version block and the resources' language, read back out of Smiralum.exe by windres and compared as text
# with app/version_block.rc.in, whose version is project(VERSION)'s.
add_test(NAME app.version_block
         COMMAND bash ${CMAKE_SOURCE_DIR}/app/check_version_block.sh ${CMAKE_RC_COMPILER} $<TARGET_FILE:Smiralum>
                 ${CMAKE_BINARY_DIR}/app/version_block.rc)
set_tests_properties(app.version_block PROPERTIES TIMEOUT 60 LABELS package)
