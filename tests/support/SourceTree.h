// Where the tests find the committed files they compare with: the top of the source tree they were built from.
#pragma once

#include <string>

// The path of a file given relative to the top of the source tree, e.g. SourcePath("assets/dog.bmp").
std::string SourcePath(const std::string& relative);
