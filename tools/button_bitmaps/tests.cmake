# Checks that the committed button bitmaps are exactly what the tool draws today.
# Included from tests/CMakeLists.txt: clear a scratch folder, run the tool into it, compare each file.
set(button_bitmaps_out ${CMAKE_BINARY_DIR}/button_bitmaps_check)
# Start from an empty folder so a file left by an earlier run can never stand in for a missing one.
add_test(NAME button_bitmaps.clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${button_bitmaps_out})
add_test(NAME button_bitmaps.run COMMAND button_bitmaps ${button_bitmaps_out})
set_tests_properties(button_bitmaps.clean PROPERTIES FIXTURES_SETUP button_bitmaps_dir)
set_tests_properties(button_bitmaps.run PROPERTIES FIXTURES_REQUIRED button_bitmaps_dir FIXTURES_SETUP button_bitmaps_drawn)
foreach(name button1a button1b button2a button2b button1a_2x button1b_2x button2a_2x button2b_2x
             button1a_3x button1b_3x button2a_3x button2b_3x)
  add_test(NAME button_bitmaps.matches_${name}
           COMMAND ${CMAKE_COMMAND} -E compare_files ${button_bitmaps_out}/${name}.bmp
                   ${CMAKE_SOURCE_DIR}/assets/${name}.bmp)
  set_tests_properties(button_bitmaps.matches_${name} PROPERTIES FIXTURES_REQUIRED button_bitmaps_drawn)
endforeach()
