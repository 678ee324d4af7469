# The committed pictures must be exactly what make_art paints today.
add_test(NAME assets.art_matches_generator
         COMMAND ${CMAKE_COMMAND} -DMAKE_ART=$<TARGET_FILE:make_art> -DOUT=${CMAKE_BINARY_DIR}/art_check
                 -DASSETS=${CMAKE_SOURCE_DIR}/assets -P ${CMAKE_SOURCE_DIR}/tools/art/CompareArt.cmake)
set_tests_properties(assets.art_matches_generator PROPERTIES TIMEOUT 300)
