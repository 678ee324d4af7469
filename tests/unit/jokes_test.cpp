// Checks the embedded jokes text: its layout (lines, jokes, gaps), line widths, punctuation and code page.
#include "framework/Resources.h"
#include "framework/Utf8Scan.h"
#include "tests/support/CodePage1250.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The memo text is handed to a control that may live on a code page 1250 system, so every character must
// have a byte; its line breaks are counted apart.
bool InCp1250(char32_t c) { return c < 0x80 || InCodePage1250(c); }

constexpr char32_t kLowQuote = U'\u201E';   // „
constexpr char32_t kLeftQuote = U'\u201C';  // “
constexpr char32_t kRightQuote = U'\u201D'; // ”
constexpr char32_t kEllipsis = U'\u2026';   // …

// The text as code points, or nullopt when it is not well-formed UTF-8.
std::optional<std::u32string> Decode(std::string_view bytes) {
    std::u32string out;
    try {
        for (std::size_t pos = 0; pos < bytes.size();) out.push_back(utf8::Decode(bytes, pos));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    return out;
}

// Everything the checks look at, measured in one pass so a small hand-made text can show that each fault
// is noticed.
struct TJokeFigures {
    bool ValidUtf8 = false;
    bool EndsWithNewline = false;
    int Lines = 0;
    int Characters = 0;  // code points, line breaks not counted
    int Longest = 0;
    int LinesOfLongest = 0;
    std::vector<int> JokeSizes;  // non-blank lines of each joke, in order
    std::vector<int> Gaps;       // blank lines between consecutive jokes
    bool BlankAtStart = false;
    bool BlankAtEnd = false;
    int Ellipses = 0;
    int CurlyQuotes = 0;             // “ and ”, which the text does not use
    int JokesWithUnclosedQuotes = 0; // jokes whose „ and " counts differ
    int OutsideCp1250 = 0;
    int Tabs = 0;
    int CarriageReturns = 0;
    int TrailingSpaces = 0;
};

TJokeFigures Measure(std::string_view bytes) {
    TJokeFigures f;
    const std::optional<std::u32string> text = Decode(bytes);
    if (!text) return f;
    f.ValidUtf8 = true;
    f.EndsWithNewline = !text->empty() && text->back() == U'\n';

    std::vector<std::u32string> lines;
    std::u32string current;
    for (char32_t c : *text) {
        if (c == U'\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) lines.push_back(current);
    f.Lines = static_cast<int>(lines.size());
    f.BlankAtStart = !lines.empty() && lines.front().empty();
    f.BlankAtEnd = !lines.empty() && lines.back().empty();

    int blankRun = 0;
    int openings = 0;
    int closings = 0;
    auto closeJoke = [&] {
        if (openings != closings) ++f.JokesWithUnclosedQuotes;
        openings = closings = 0;
    };
    for (const std::u32string& line : lines) {
        const int length = static_cast<int>(line.size());
        f.Characters += length;
        if (length > f.Longest) {
            f.Longest = length;
            f.LinesOfLongest = 0;
        }
        if (length == f.Longest) ++f.LinesOfLongest;
        if (!line.empty() && line.back() == U' ') ++f.TrailingSpaces;
        if (line.empty()) {
            ++blankRun;
            continue;
        }
        if (f.JokeSizes.empty() || blankRun > 0) {
            if (!f.JokeSizes.empty()) {
                f.Gaps.push_back(blankRun);
                closeJoke();
            }
            f.JokeSizes.push_back(0);
        }
        blankRun = 0;
        ++f.JokeSizes.back();
        for (char32_t c : line) {
            f.Ellipses += c == kEllipsis;
            f.CurlyQuotes += c == kLeftQuote || c == kRightQuote;
            openings += c == kLowQuote;
            closings += c == U'"';
            f.OutsideCp1250 += !InCp1250(c);
            f.Tabs += c == U'\t';
            f.CarriageReturns += c == U'\r';
        }
    }
    closeJoke();
    return f;
}

std::string_view JokesResource() {
    const std::span<const std::uint8_t> data = TestResources().Load("TEXT", "JOKES");
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

TEST(JokesText, IsEmbeddedAsCleanUtf8) {
    const std::string_view bytes = JokesResource();
    ASSERT_FALSE(bytes.empty());
    const TJokeFigures f = Measure(bytes);
    ASSERT_TRUE(f.ValidUtf8);
    EXPECT_TRUE(f.EndsWithNewline);
    EXPECT_EQ(f.CarriageReturns, 0);
    EXPECT_EQ(f.Tabs, 0);
    EXPECT_EQ(f.TrailingSpaces, 0);
    EXPECT_EQ(f.OutsideCp1250, 0);
}

TEST(JokesText, HasTheLayoutOfTheMemo) {
    const TJokeFigures f = Measure(JokesResource());
    EXPECT_EQ(f.Lines, 952);
    EXPECT_FALSE(f.BlankAtStart);
    EXPECT_FALSE(f.BlankAtEnd);

    ASSERT_EQ(f.JokeSizes.size(), 146u);
    EXPECT_EQ(*std::min_element(f.JokeSizes.begin(), f.JokeSizes.end()), 1);
    EXPECT_EQ(*std::max_element(f.JokeSizes.begin(), f.JokeSizes.end()), 21);

    ASSERT_EQ(f.Gaps.size(), 145u);
    EXPECT_EQ(std::count(f.Gaps.begin(), f.Gaps.end(), 2), 144);
    EXPECT_EQ(std::count(f.Gaps.begin(), f.Gaps.end(), 3), 1);
}

TEST(JokesText, FitsTheMemoWidthAndLength) {
    const TJokeFigures f = Measure(JokesResource());
    EXPECT_EQ(f.Longest, 80);
    EXPECT_EQ(f.LinesOfLongest, 1);
    EXPECT_EQ(f.Characters, 35121);
}

TEST(JokesText, UsesLowOpeningQuotesAndOneEllipsis) {
    const TJokeFigures f = Measure(JokesResource());
    EXPECT_EQ(f.Ellipses, 1);
    EXPECT_EQ(f.CurlyQuotes, 0);
    EXPECT_EQ(f.JokesWithUnclosedQuotes, 0);
}

// A tiny text with one of each fault, so a check that silently measured nothing would show here.
TEST(JokesText, MeasureNoticesEachFault) {
    const std::string text = "Jeden\xE2\x80\xA6\n\n\n\nDva\t \n„Tři\r\n\n\nČtyři \xE2\x80\x9C\xE2\x82\xBD\n";
    const TJokeFigures f = Measure(text);
    ASSERT_TRUE(f.ValidUtf8);
    EXPECT_EQ(f.Lines, 9);
    EXPECT_EQ(f.JokeSizes, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(f.Gaps, (std::vector<int>{3, 2}));
    EXPECT_EQ(f.Characters, 6 + 5 + 5 + 8);
    EXPECT_EQ(f.Longest, 8);
    EXPECT_EQ(f.Ellipses, 1);
    EXPECT_EQ(f.CurlyQuotes, 1);
    EXPECT_EQ(f.JokesWithUnclosedQuotes, 1);
    EXPECT_EQ(f.OutsideCp1250, 1);  // the rouble sign
    EXPECT_EQ(f.Tabs, 1);
    EXPECT_EQ(f.CarriageReturns, 1);
    EXPECT_EQ(f.TrailingSpaces, 1);

    EXPECT_FALSE(Measure("ok\xC3").ValidUtf8);  // cut short
    EXPECT_FALSE(Measure("Konec").EndsWithNewline);
}

}  // namespace
