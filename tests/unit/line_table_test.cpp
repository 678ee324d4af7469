// The ascent and descent tabled ahead of time: the same as hinting gives, and used only for the font
// files and the FreeType they were made with.
#include "platform/freetype/FreeTypeGlyphs.h"
#include "platform/freetype/HintedMetrics.h"
#include "platform/freetype/LineTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every size of every face the installed fonts match agrees with the lines worked out now. A font
// or FreeType update that the table was not remade for is left to the renderer's own working out.
TEST(LineTable, HoldsWhatHintingGivesAtEverySizeOfTheInstalledFaces) {
    TFreeTypeGlyphRenderer glyphs;
    int matched = 0;
    for (int face = 0; face < TFreeTypeGlyphRenderer::FaceCount; ++face) {
        THintedMetrics metrics(glyphs.FacePath(face));
        const THintedMetrics::TIdentity identity = metrics.Identity();
        for (std::size_t i = 0; i < LineTableFaceCount; ++i) {
            const TLineTableFace& tabled = LineTableFaces[i];
            if (!(tabled.Identity == identity)) continue;
            ++matched;
            for (int em = 1; em <= static_cast<int>(tabled.Count); ++em) {
                const THintedMetrics::TLine worked = metrics.Line(em);
                EXPECT_EQ(tabled.Lines[em - 1].Ascent, worked.Ascent) << glyphs.FacePath(face) << " at " << em;
                EXPECT_EQ(tabled.Lines[em - 1].Descent, worked.Descent) << glyphs.FacePath(face) << " at " << em;
            }
        }
    }
    if (matched == 0) GTEST_SKIP() << "the table was made from other font files or another FreeType";
    EXPECT_EQ(matched, TFreeTypeGlyphRenderer::FaceCount) << "the table matches some of the four faces only";
}

TEST(LineTable, GivesNothingForAnotherFileAnotherFreeTypeOrASizeBeyondIt) {
    ASSERT_GT(LineTableFaceCount, 0u);
    const TLineTableFace& tabled = LineTableFaces[0];
    EXPECT_TRUE(TabledLine(tabled.Identity, 11));
    THintedMetrics::TIdentity otherFile = tabled.Identity;
    otherFile.ChecksumAdjustment ^= 1;
    EXPECT_FALSE(TabledLine(otherFile, 11));
    THintedMetrics::TIdentity otherFreeType = tabled.Identity;
    otherFreeType.FreeTypeVersion += 1;
    EXPECT_FALSE(TabledLine(otherFreeType, 11));
    EXPECT_FALSE(TabledLine(tabled.Identity, 0));
    EXPECT_FALSE(TabledLine(tabled.Identity, static_cast<int>(tabled.Count) + 1));
}

}  // namespace
