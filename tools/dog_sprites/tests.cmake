# Checks that the committed dog sheets are exactly what the tool makes of the pixel map today.
# Included from tests/CMakeLists.txt: clear a scratch folder, run the tool into it, compare each file.
set(dog_sprites_out ${CMAKE_BINARY_DIR}/dog_sprites_check)
# Start from an empty folder so a file left by an earlier run can never stand in for a missing one.
add_test(NAME dog_sprites.clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${dog_sprites_out})
add_test(NAME dog_sprites.run
         COMMAND dog_sprites ${CMAKE_SOURCE_DIR}/tools/dog_sprites/dog.txt ${dog_sprites_out})
set_tests_properties(dog_sprites.clean PROPERTIES FIXTURES_SETUP dog_sprites_dir)
set_tests_properties(dog_sprites.run PROPERTIES FIXTURES_REQUIRED dog_sprites_dir FIXTURES_SETUP dog_sprites_drawn)
foreach(name dog dog_headless)
  add_test(NAME dog_sprites.matches_${name}
           COMMAND ${CMAKE_COMMAND} -E compare_files ${dog_sprites_out}/${name}.bmp
                   ${CMAKE_SOURCE_DIR}/assets/${name}.bmp)
  set_tests_properties(dog_sprites.matches_${name} PROPERTIES FIXTURES_REQUIRED dog_sprites_drawn)
endforeach()
