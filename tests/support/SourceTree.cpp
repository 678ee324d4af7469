// The source tree's place, compiled into this file alone: the other test sources then compile to the same
// objects in any clone of the repository, and a second clone's build finds them in the compiler cache.
#include "tests/support/SourceTree.h"

std::string SourcePath(const std::string& relative) { return std::string(SMIRALUM_SOURCE_DIR "/") + relative; }
