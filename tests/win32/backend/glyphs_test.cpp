// The GDI glyph renderer's own cases: which face stands for a name, and the limits GDI sets. What every
// renderer promises is in tests/contract/GlyphRendererContract.h, run on this one in contract_test.cpp.
#include "platform/win32/Win32Glyphs.h"
#include "tests/win32/backend/Win32TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

TWin32GlyphRenderer& Glyphs() {
    static TWin32GlyphRenderer glyphs;
    return glyphs;
}

TEST(Win32Glyphs, TheLayoutsFaceNamesAllMeanOneFaceAndAnUnknownNameGetsTheStandIn) {
    TWin32GlyphRenderer& g = Glyphs();
    EXPECT_EQ(g.FaceFor("Arial CE"), g.FaceFor("ARIAL CE"));
    EXPECT_TRUE(g.IsStandIn("No Such Face Anywhere"));
    EXPECT_EQ(g.FaceFor("No Such Face Anywhere"), L"Liberation Sans");
    EXPECT_TRUE(g.IsStandIn(""));
}

// Sizes beyond what GDI draws well and a view whose rows overlap are refused.
TEST(Win32Glyphs, GdisLimitsAreRefused) {
    TWin32GlyphRenderer& g = Glyphs();
    EXPECT_THROW(g.TextWidth({"Arial CE", 1001}, "a"), std::invalid_argument);
    TSurface s(20, 20, clWhite);
    EXPECT_THROW(g.DrawLine({s.View().Pixels, 20, 20, 10}, s.View().Rect(), 0, 0, {"Arial CE", 12}, "a", clBlack),
                 std::invalid_argument);
}

}  // namespace
