// The mixed order in which the portrait window shows its aphorisms, and the generator behind it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

using TQuoteOrder = std::array<std::uint8_t, 53>;

// A uniform whole number in 0..range-1, like the run time's Random(range).
using TRandomDraw = std::function<int(int range)>;

// Sets order to 0..52, then exchanges 200 times two positions drawn in 1..52: aphorism 0 always
// opens the cycle and the others are mixed (not uniformly; the program has always mixed them so).
void ShuffleQuoteOrder(TQuoteOrder& order, const TRandomDraw& random);

