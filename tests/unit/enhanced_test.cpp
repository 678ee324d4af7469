// MultiLineTextExtent: lines split at carriage returns, CR LF pairs, breaks at the ends, long texts.
#include "controls/enhanced.h"
#include "framework/Application.h"
#include "framework/Utf8Scan.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every character advances 3 pixels, a line feed 100 (so measuring one shows), and a line is 7 high.
// It records what the canvas asked it to measure.
class TRecordingGlyphs : public IGlyphRenderer {
public:
    std::vector<std::string> Measured;
    int MetricsAsked = 0;

    TTextMetrics Metrics(const TFontSpec&) override {
        ++MetricsAsked;
        return {5, 2};
    }
    int TextWidth(const TFontSpec&, std::string_view text) override {
        Measured.emplace_back(text);
        const auto lineFeeds = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        return static_cast<int>(utf8::CodePointCount(text)) * 3 + lineFeeds * 97;
    }
    void DrawLine(TSurfaceView, const TRect&, int, int, const TFontSpec&, std::string_view, TColor) override {}
};

struct TExtentTest : testing::Test {
    TRecordingGlyphs Glyphs;
    TNullApplication Program{&Glyphs};  // canvases measure with the application's glyphs
    TBitmap Bitmap;
    TSize Extent(std::string_view text) { return MultiLineTextExtent(Bitmap.Canvas(), text); }
};

TEST_F(TExtentTest, LinesBreaksAndLineFeeds) {
    const struct {
        const char* Text;
        TSize Size;
        std::vector<std::string> Lines;  // what is measured, in order
        const char* Why;
    } cases[] = {
        {"", {0, 7}, {""}, "the empty text is the canvas's own one-line extent"},
        {"abcd", {12, 7}, {"abcd"}, "one line"},
        {"ab\ncd", {112, 7}, {"ab\ncd"}, "without a carriage return line feeds are measured as characters"},
        {"ab\rcdef", {12, 14}, {"ab", "cdef"}, "the widest line wins"},
        {"abc\r", {9, 7}, {"abc"}, "a break at the end starts no further line"},
        {"abc\r\n", {9, 7}, {"abc"}, "nor does a CR LF at the end"},
        {"\r", {0, 7}, {""}, "a lone break is one empty line"},
        {"\rab", {6, 14}, {"", "ab"}, "a leading break makes an empty first line"},
        {"ab\r\rcd", {6, 21}, {"ab", "", "cd"}, "two breaks in a row make an empty line"},
        {"ab\r\ncd", {6, 14}, {"ab", "cd"}, "the line feed of a CR LF pair belongs to neither line"},
        {"ab\r\n\ncd", {106, 14}, {"ab", "\ncd"}, "a second line feed is part of the next line"},
        {"a\nb\rc", {106, 14}, {"a\nb", "c"}, "a line feed not after a break is measured in its line"},
        {"\r\n\r\n", {0, 14}, {"", ""}, "two CR LF pairs: two empty lines"},
        {"Smích\rúsměv", {15, 14}, {"Smích", "úsměv"}, "UTF-8 bytes never split at a break"},
    };
    for (const auto& c : cases) {
        Glyphs.Measured.clear();
        EXPECT_EQ(Extent(c.Text), c.Size) << c.Why;
        EXPECT_EQ(Glyphs.Measured, c.Lines) << c.Why;
    }
}

// A 16-bit counter would wrap here and report a tiny height or width.
TEST_F(TExtentTest, TextsLongerThanSixtyFiveThousandCharactersAreCountedInFull) {
    std::string manyLines;
    for (int i = 0; i < 70000; ++i) manyLines += "a\r";
    manyLines += "b";
    EXPECT_EQ(Extent(manyLines), (TSize{3, 70001 * 7}));

    const std::string wideLine = std::string(70000, 'x') + "\ry";
    EXPECT_EQ(Extent(wideLine), (TSize{70000 * 3, 14}));

    // The second line starts beyond 65,535 bytes: a wrapped start would measure the first again.
    Glyphs.Measured.clear();
    Extent(std::string(66000, 'x') + "\rzz");
    ASSERT_EQ(Glyphs.Measured.size(), 2u);
    EXPECT_EQ(Glyphs.Measured[1], "zz");
}

}  // namespace
