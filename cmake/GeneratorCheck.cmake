# smiralum_generator_check(): a test that the committed files in assets/ are exactly what a generator makes today.
# The test runs the generator into an empty scratch folder (so no file left by an earlier run can stand in for a
# missing one) and compares every file it writes with the one of the same name under assets/, byte for byte
# (cmake/CompareGenerated.cmake). OWNS names every file under assets/ the generator is responsible for, so that a
# generator which stops writing one of them fails the test instead of leaving an old picture unchecked.
#   smiralum_generator_check(<what> GENERATOR <target> REMAKE <target that rewrites assets/>
#                            OWNS <file under assets/>... [ARGS <argument>...])
# makes the test assets.<what>_matches_generator; the generator is run as `<generator> [arguments] <folder>`.
function(smiralum_generator_check what)
  cmake_parse_arguments(PARSE_ARGV 1 check "" "GENERATOR;REMAKE" "ARGS;OWNS")
  if(NOT check_GENERATOR OR NOT check_REMAKE OR NOT check_OWNS)
    message(FATAL_ERROR "smiralum_generator_check(${what}) needs GENERATOR, REMAKE and OWNS")
  endif()
  foreach(name IN LISTS check_OWNS)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/assets/${name})
      message(FATAL_ERROR "smiralum_generator_check(${what}) owns assets/${name}, which is not committed")
    endif()
  endforeach()
  # A ";" would split the test's command line, so the list travels joined with "|".
  string(REPLACE ";" "|" owns "${check_OWNS}")
  set(test assets.${what}_matches_generator)
  add_test(NAME ${test}
           COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/generator_check/${what}
                   -DASSETS=${CMAKE_SOURCE_DIR}/assets -DREMAKE=${check_REMAKE}
                   "-DOWNS=${owns}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CompareGenerated.cmake -- $<TARGET_FILE:${check_GENERATOR}> ${check_ARGS})
  set_tests_properties(${test} PROPERTIES TIMEOUT 300)
endfunction()
