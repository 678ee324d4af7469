// The aphorisms' order: 200 random exchanges among positions 1..52.
#include "forms/QuoteShuffle.h"

#include <utility>

// Starts from the identity and then only swaps entries, so order stays a permutation of 0..52.
void ShuffleQuoteOrder(TQuoteOrder& order, const TRandomDraw& random) {
    for (std::size_t p = 0; p < order.size(); ++p) order[p] = static_cast<std::uint8_t>(p);
    for (int i = 0; i < 200; ++i) {
        // A draw of 0..51 becomes 1..52, so index 0 is never touched.
        const int a = random(52) + 1;
        const int b = random(52) + 1;
        std::swap(order[a], order[b]);
    }
}
