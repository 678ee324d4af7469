// The ascent and descent tabled ahead of time: the same as hinting gives, made from the installed font files
// and FreeType, and used only for those.
#include "platform/freetype/FreeTypeGlyphs.h"
#include "platform/freetype/HintedMetrics.h"
#include "platform/freetype/LineTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Described(const THintedMetrics::TIdentity& id) {
    char text[96];
    std::snprintf(text, sizeof text, "checksum adjustment 0x%08X, revision %d, %u glyphs, FreeType %d",
                  static_cast<unsigned>(id.ChecksumAdjustment), static_cast<int>(id.Revision),
                  static_cast<unsigned>(id.GlyphCount), id.FreeTypeVersion);
    return text;
}

const char* const Regenerate =
    "\nplatform/freetype/LineTableData.cpp was made from other font files or another FreeType than the installed"
    " ones, so the program would work out every line again at start-up. Remake it with"
    " `cmake --build --preset test --target regenerate_line_table` and commit it.";

// Each installed face is in the table, and every size of it agrees with the lines worked out now. A font
// or FreeType update fails here rather than quietly making every start slower.
TEST(LineTable, HoldsWhatHintingGivesAtEverySizeOfTheInstalledFaces) {
    TFreeTypeGlyphRenderer glyphs;
    for (int face = 0; face < TFreeTypeGlyphRenderer::FaceCount; ++face) {
        THintedMetrics metrics(glyphs.FacePath(face));
        const THintedMetrics::TIdentity identity = metrics.Identity();
        const TLineTableFace* tabled = nullptr;
        for (std::size_t i = 0; i < LineTableFaceCount; ++i)
            if (LineTableFaces[i].Identity == identity) tabled = &LineTableFaces[i];
        if (!tabled) {
            ADD_FAILURE() << glyphs.FacePath(face) << " (" << Described(identity) << ") is not in the table."
                          << Regenerate;
            continue;
        }
        for (int em = 1; em <= static_cast<int>(tabled->Count); ++em) {
            const THintedMetrics::TLine worked = metrics.Line(em);
            EXPECT_EQ(tabled->Lines[em - 1].Ascent, worked.Ascent) << glyphs.FacePath(face) << " at " << em << Regenerate;
            EXPECT_EQ(tabled->Lines[em - 1].Descent, worked.Descent) << glyphs.FacePath(face) << " at " << em << Regenerate;
        }
    }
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
