// The aphorism table: its shape (lines, lengths, characters) is what the quote panel is sized for.
#include "forms/Smira1Quotes.h"
#include "framework/Utf8Scan.h"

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

// Code points of bytes 0x80..0xFF in code page 1250; 0 marks the five unassigned bytes.
constexpr char32_t UpperHalf1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

bool InCodePage1250(char32_t c) {
    if (c == U'\r' || (c >= 0x20 && c < 0x7F)) return true;
    if (c < 0x80) return false;  // the other control characters have no business in a quote
    return std::find(std::begin(UpperHalf1250), std::end(UpperHalf1250), c) != std::end(UpperHalf1250);
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8::SequenceLength(text, pos);
        char32_t c = static_cast<unsigned char>(text[pos]);
        if (length > 1) c &= 0x3Fu >> (length - 1);
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
        out += c;
        pos += length;
    }
    return out;
}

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
    const std::map<std::size_t, int> expected{{2, 5}, {3, 12}, {4, 28}, {5, 8}};
    EXPECT_EQ(rowsByLineCount, expected);
}

TEST(QuotesTest, RowAndLineLengthsStayWithinThePanelLimits) {
    std::size_t longestLine = 0;
    for (std::size_t i = 0; i < Quotes.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const std::size_t rowLength = Decode(Quotes[i]).size();  // the separators count
        EXPECT_GE(rowLength, 26u);
        EXPECT_LE(rowLength, 102u);
        for (const std::u32string& line : Lines(Quotes[i])) {
            EXPECT_GE(line.size(), 4u);
            EXPECT_LE(line.size(), 23u);
            longestLine = std::max(longestLine, line.size());
        }
    }
    EXPECT_EQ(longestLine, 23u);
}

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
        EXPECT_EQ(row.substr(0, row.find('\r')), FirstLines[i]) << "row " << i;
    }
}

TEST(QuotesTest, BreaksOnlySeparateNonEmptyLines) {
    for (std::size_t i = 0; i < Quotes.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const std::string_view row = Quotes[i];
        EXPECT_EQ(row.find('\n'), std::string_view::npos);
        EXPECT_EQ(row.find('&'), std::string_view::npos);
        for (const std::u32string& line : Lines(row)) {
            ASSERT_FALSE(line.empty());  // also catches a leading, trailing or doubled break
            EXPECT_NE(line.front(), U' ');  // a stray space would shift the centred line
            EXPECT_NE(line.back(), U' ');
        }
    }
}

TEST(QuotesTest, EveryCharacterExistsInCodePage1250) {
    EXPECT_TRUE(InCodePage1250(U'ř'));
    EXPECT_TRUE(InCodePage1250(U'\u201E'));  // the Czech opening quote is there
    EXPECT_FALSE(InCodePage1250(U'ã'));
    EXPECT_FALSE(InCodePage1250(U'\u2212'));  // the minus sign is not
    EXPECT_FALSE(InCodePage1250(U'\n'));
    for (std::size_t i = 0; i < Quotes.size(); ++i)
        for (char32_t c : Decode(Quotes[i]))
            EXPECT_TRUE(InCodePage1250(c)) << "row " << i << ", U+" << std::hex << static_cast<unsigned>(c);
}

}  // namespace
