// The aphorism table: its shape (lines, lengths, characters) is what the quote panel is sized for.
#include "forms/Smira1Quotes.h"
#include "framework/Utf8Scan.h"
#include "tests/support/CodePage1250.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// What each row starts with, up to its first line break.
const std::array<std::string_view, 53> FirstLines = {
    "S úsměvem jde", "Co Vám chutná,", "Nebijte počítače,",
    "Klidně užívejte", "Kdo hledá", "Svět patří",
    "Nejkrásnější", "Je lepší milovat", "Když najdete v",
    "Láska je to,", "Udělat něco", "Chyby dělají",
    "Přítel - někdo,", "Kde všechno", "Lenoch",
    "Nauč se", "Realita je iluze", "Dívky, pomozte",
    "Existuje před", "Bůh není mrtev.", "Svatby jsou",
    "Hospoda je", "Chlast je tvůj", "Milujte své",
    "Krása je jen", "Matematika je", "Panenství může",
    "Usmívej se, lidé", "Aby byl člověk", "Vzdálenosti lidi",
    "Žena myslí buď", "K dosažení", "Dospělý je člověk,",
    "Nenechte se", "Otrok netouží po", "Není divu, že jsem",
    "Nevěřte na zázraky", "Život je pohlavně", "Každý komplexní",
    "To, že jsi katolík, ti", "Pamatuj, že smrt je", "Žena inspiruje",
    "Proč dělat něco", "Nejkrásnější ze", "Jsou tři druhy",
    "Říká se, že peníze", "Hloupost je", "Nejste-li úspěšní,",
    "Nikdy se nezabavuj", "Skutečný milovník", "Život lze správně",
    "Sex je dědičný. Pokud", "Existují věci lepší",
};

// Turns UTF-8 into code points, so that size() counts characters rather than bytes. The loop
// advances by what SequenceLength returns, which must therefore be at least 1 and stay within the
// text.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8::SequenceLength(text, pos);
        char32_t c = static_cast<unsigned char>(text[pos]);
        // The lead byte keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4. For U+0159, bytes C5
        // 99: C5 & 1F is 5, and shifting it by 6 and adding 19 (hex) gives 159.
        if (length > 1) c &= 0x3Fu >> (length - 1);
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
        out += c;
        pos += length;
    }
    return out;
}

// Starting with one line makes n breaks give n + 1 lines. A leading, trailing or doubled break
// thus leaves an empty line, which the test on breaks looks for; an empty row gives one empty
// line.
std::vector<std::u32string> Lines(std::string_view row) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : Decode(row)) {
        if (c == U'\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

TEST(QuotesTest, RowsMixTwoToFiveLinesInTheSizedProportions) {
    std::map<std::size_t, int> rowsByLineCount;
    for (std::string_view row : Quotes) ++rowsByLineCount[Lines(row).size()];
    // The counts add up to the 53 rows. The maps are compared whole, so a row of one line or of
    // six would add a key and fail.
    const std::map<std::size_t, int> expected{{2, 5}, {3, 12}, {4, 28}, {5, 8}};
    EXPECT_EQ(rowsByLineCount, expected);
}

TEST(QuotesTest, RowAndLineLengthsStayWithinThePanelLimits) {
    std::size_t longestLine = 0;
    for (std::size_t i = 0; i < Quotes.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Row 18 has lines of 13 and 12 characters and one separator: 26, the lower limit, though
        // it takes 29 bytes.
        const std::size_t rowLength = Decode(Quotes[i]).size();  // the separators count
        EXPECT_GE(rowLength, 26u);
        EXPECT_LE(rowLength, 102u);
        for (const std::u32string& line : Lines(Quotes[i])) {
            EXPECT_GE(line.size(), 4u);
            EXPECT_LE(line.size(), 23u);
            longestLine = std::max(longestLine, line.size());
        }
    }
    // The limit in the loop would still hold if the longest line became shorter; this equality
    // fails then too.
    EXPECT_EQ(longestLine, 23u);
}

// Rows 18 and 51 lie exactly on the limits of 26 and 102 characters that the test above allows, so
// neither limit is looser than the table needs.
TEST(QuotesTest, OpeningShortestAndLongestRowsAreExact) {
    EXPECT_EQ(Quotes[0], "S úsměvem jde\rvšechno líp !");
    EXPECT_EQ(Quotes[18], "Existuje před\rsmrtí život?");
    EXPECT_EQ(Quotes[51],
              "Sex je dědičný. Pokud\rho neměli tvoji rodiče,\rexistuje jistá\rpravděpodobnost, že\r"
              "ho nebudeš mít ani ty");
    EXPECT_EQ(Decode(Quotes[18]).size(), 26u);
    EXPECT_EQ(Decode(Quotes[51]).size(), 102u);
}

TEST(QuotesTest, EveryRowOpensWithItsOwnFirstLine) {
    for (std::size_t i = 0; i < Quotes.size(); ++i) {
        const std::string_view row = Quotes[i];
        // Compared as bytes, without decoding. A row with no break would be compared whole, since
        // substr then takes everything. FirstLines has to follow the order of the table.
        EXPECT_EQ(row.substr(0, row.find('\r')), FirstLines[i]) << "row " << i;
    }
}

TEST(QuotesTest, BreaksOnlySeparateNonEmptyLines) {
    for (std::size_t i = 0; i < Quotes.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const std::string_view row = Quotes[i];
        // Lines splits at '\r' alone, so a '\n' would stay inside a line and count as one of its
        // characters.
        EXPECT_EQ(row.find('\n'), std::string_view::npos);
        EXPECT_EQ(row.find('&'), std::string_view::npos);
        for (const std::u32string& line : Lines(row)) {
            // An assertion that stops the test, because front() and back() below are undefined on
            // an empty string.
            ASSERT_FALSE(line.empty());  // also catches a leading, trailing or doubled break
            EXPECT_NE(line.front(), U' ');  // a stray space would shift the centred line
            EXPECT_NE(line.back(), U' ');
        }
    }
}

TEST(QuotesTest, EveryCharacterExistsInCodePage1250) {
    // The lookup itself is tried first, with characters it must accept and others it must refuse;
    // one that accepted everything would make the loop below meaningless.
    EXPECT_TRUE(InCodePage1250(U'ř'));
    EXPECT_TRUE(InCodePage1250(U'\u201E'));  // the Czech opening quote is there
    EXPECT_FALSE(InCodePage1250(U'ã'));
    EXPECT_FALSE(InCodePage1250(U'\u2212'));  // the minus sign is not
    EXPECT_FALSE(InCodePage1250(U'\n'));
    // Rows are decoded whole, separators included, so the lookup has to accept '\r' although it
    // refuses '\n'.
    for (std::size_t i = 0; i < Quotes.size(); ++i)
        for (char32_t c : Decode(Quotes[i]))
            EXPECT_TRUE(InCodePage1250(c)) << "row " << i << ", U+" << std::hex << static_cast<unsigned>(c);
}

}  // namespace
