// Text metrics of the real face against the sizes the program's stored layout was made with.
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "tests/widget/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// The links were sized by the classic Windows renderer; a link measured smaller leaves part of its
// stored rectangle to the window's background, where a click starts a drag instead.
TEST(TextMetrics, TheLinksMeasureAsTheirStoredLayout) {
    TTestApplication app;
    app.CreateForm(SmiraForm);
    EXPECT_EQ(SmiraForm->Label1->BoundsRect(), Bounds(208, 288, 45, 14)) << "O smíchu";
    EXPECT_EQ(SmiraForm->Label3->BoundsRect(), Bounds(372, 288, 57, 14)) << "O programu";
}

TEST(TextMetrics, AdvancesAndLineHeightFollowTheFontsHinting) {
    IGlyphRenderer& glyphs = TestGlyphs();
    const TFontSpec links{"Arial CE", 11};
    // Hinting narrows "O" and "m" at 11 pixels to 8 from a design width of 8.6 and 9.2 pixels.
    EXPECT_EQ(glyphs.TextWidth(links, "O"), 8);
    EXPECT_EQ(glyphs.TextWidth(links, "m"), 8);
    EXPECT_EQ(glyphs.TextWidth(links, "Om"), 16) << "a line adds its glyphs' advances, with no kerning";
    // A line holds the code page's tallest accent and deepest descender, as hinted.
    const TTextMetrics m = glyphs.Metrics(links);
    EXPECT_EQ(m.Ascent, 11);
    EXPECT_EQ(m.Descent, 3);
}

}  // namespace
