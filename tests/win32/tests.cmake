# The Win32 backend's tests and the end-to-end test of Smiralum.exe, under Wine on a private Xvfb. Included
# from tests/windows.cmake. The backend's tests live in backend/, apart from the resource tests beside this
# file: their windows need a display, so they run as one executable inside with_display.sh.
file(GLOB WIN32_BACKEND_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/backend/*.cpp)
add_executable(win32_backend_tests ${WIN32_BACKEND_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/support/OnePlatformMain.cpp)
target_link_libraries(win32_backend_tests PRIVATE smiralum_platform_win32 smiralum_assets GTest::gtest)
# One test in CTest: every window the binary makes needs the display the wrapper starts for it.
add_test(NAME win32.backend
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/with_display.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:win32_backend_tests>)
set_tests_properties(win32.backend PROPERTIES TIMEOUT 300 LABELS win32)
smiralum_under_wine(win32.backend)

if(TARGET Smiralum)
  add_test(NAME win32.e2e_wine
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_wine.sh $<TARGET_FILE:Smiralum> ${CMAKE_SOURCE_DIR}/assets
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  # Alone: a window manager and Wine starting on a machine busy with other tests can miss the deadlines.
  set_tests_properties(win32.e2e_wine PROPERTIES TIMEOUT 300 RUN_SERIAL ON LABELS e2e)
  smiralum_under_wine(win32.e2e_wine)
endif()

# What a Windows screen reader gets from the program's windows: the forms on the Win32 backend and an
# Active Accessibility client in the same process (Wine does not carry the object across processes).
file(GLOB WIN32_ACCESSIBLE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/accessible/*.cpp)
add_executable(win32_accessible_tests ${WIN32_ACCESSIBLE_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/support/OnePlatformMain.cpp)
target_link_libraries(win32_accessible_tests PRIVATE smiralum_program smiralum_platform_win32 smiralum_assets GTest::gtest)
add_test(NAME win32.accessible
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/with_display.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:win32_accessible_tests>)
set_tests_properties(win32.accessible PROPERTIES TIMEOUT 300 LABELS win32)
smiralum_under_wine(win32.accessible)
