# The saved fuzz inputs replayed through the fuzz target in the plain build: a reader regression on any
# of them fails here, without clang. Included from tests/CMakeLists.txt.
add_executable(dib_corpus_replay ${CMAKE_CURRENT_LIST_DIR}/dib_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
target_link_libraries(dib_corpus_replay PRIVATE smiralum_dib)
add_test(NAME fuzz.dib_corpus_replay COMMAND dib_corpus_replay ${CMAKE_CURRENT_LIST_DIR}/corpus)
set_tests_properties(fuzz.dib_corpus_replay PROPERTIES LABELS fuzz TIMEOUT 120)
