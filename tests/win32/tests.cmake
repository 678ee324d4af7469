# The Win32 backend's tests and the end-to-end test of Smiralum.exe, under Wine on a private Xvfb. Included
# from tests/windows.cmake. The backend's tests live in backend/, apart from the resource tests beside this
# file: their windows need a display, so they run as one executable inside with_display.sh.
add_executable(win32_backend_tests
  win32/backend/contract_test.cpp win32/backend/glyphs_test.cpp win32/backend/loop_test.cpp
  win32/backend/text_view_test.cpp win32/backend/window_test.cpp win32/support/OnePlatformMain.cpp)
target_link_libraries(win32_backend_tests PRIVATE smiralum_platform_win32 smiralum_assets GTest::gtest)
# One test in CTest: every window the binary makes needs the display the wrapper starts for it.
add_test(NAME win32.backend
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/with_display.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:win32_backend_tests>)
set_tests_properties(win32.backend PROPERTIES TIMEOUT 300 LABELS win32)
smiralum_under_wine(win32.backend)

add_test(NAME win32.e2e_wine
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_wine.sh $<TARGET_FILE:Smiralum> ${CMAKE_SOURCE_DIR}/assets
                 ${CMAKE_CROSSCOMPILING_EMULATOR})
# Alone: a window manager and Wine starting on a machine busy with other tests can miss the deadlines.
set_tests_properties(win32.e2e_wine PROPERTIES TIMEOUT 300 RUN_SERIAL ON LABELS e2e)
smiralum_under_wine(win32.e2e_wine)

# The same program at 192 DPI, beside the same at 96: sizes, clicks and a picture drawn finer. The 192 run has a
# prefix of its own (Wine takes the DPI from it), the 96 one the shared prefix.
add_test(NAME win32.e2e_wine_dpi
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_wine_dpi.sh $<TARGET_FILE:Smiralum> ${CMAKE_BINARY_DIR}/wine-prefix-192dpi
                 ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(win32.e2e_wine_dpi PROPERTIES TIMEOUT 300 RUN_SERIAL ON LABELS e2e)
smiralum_under_wine(win32.e2e_wine_dpi)

# What a Windows screen reader gets from the program's windows: the forms on the Win32 backend and an
# Active Accessibility client in the same process (Wine does not carry the object across processes).
add_executable(win32_accessible_tests
  win32/accessible/ProgramUnderTest.cpp win32/accessible/accessible_test.cpp win32/support/OnePlatformMain.cpp)
target_link_libraries(win32_accessible_tests PRIVATE smiralum_program smiralum_platform_win32 smiralum_assets GTest::gtest)
add_test(NAME win32.accessible
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/with_display.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:win32_accessible_tests>)
set_tests_properties(win32.accessible PROPERTIES TIMEOUT 300 LABELS win32)
smiralum_under_wine(win32.accessible)
