// The aphorisms' order: 200 random exchanges among positions 1..52, seeded from the clock.
#include "forms/QuoteShuffle.h"

#include <chrono>
#include <utility>

std::function<std::uint32_t()> QuoteShuffleSeed = ClockSeed;

std::uint32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(ms % (24 * 60 * 60 * 1000));
}

void ShuffleQuoteOrder(TQuoteOrder& order, const TRandomDraw& random) {
    for (std::size_t p = 0; p < order.size(); ++p) order[p] = static_cast<std::uint8_t>(p);
    for (int i = 0; i < 200; ++i) {
        const int a = random(52) + 1;
        const int b = random(52) + 1;
        std::swap(order[a], order[b]);
    }
}
