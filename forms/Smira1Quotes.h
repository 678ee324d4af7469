// The aphorisms the portrait window shows one at a time in its silver panel.
#pragma once

#include <array>
#include <string_view>

// Each row holds 2 to 5 lines separated by a single carriage return; every character is one the
// Central European single-byte code page can hold, since the panel's font is drawn in that set.
extern const std::array<std::string_view, 53> Quotes;
