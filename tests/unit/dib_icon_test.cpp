// Icons: the writer's output read back, and broken icon files refused.
#include "framework/Dib.h"
#include "tests/support/HandBuiltDib.h"
#include "tools/lib/DibWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hand_built_dib;

TEST(DibIcon, RoundTripsEightAndFourBitImages) {
    // The 5 x 3 case has rows that need padding, and asks for 7 colours where 4 bits allow 16.
    const TRoundTripCase cases[] = {{32, 32, 8, 256, BI_RGB}, {32, 32, 4, 16, BI_RGB}, {5, 3, 4, 7, BI_RGB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " " + std::to_string(c.Bpp));
        const TIndexedImage img = PatternImage(c.Width, c.Height, c.Bpp, c.PaletteSize);
        const Bytes ico = WriteIconFile(img);
        // The 22 bytes are the 6-byte icon header and one 16-byte directory entry; the 40 after
        // them are the bitmap info header.
        ASSERT_GE(ico.size(), 22u + 40u);
        EXPECT_EQ(Get16(ico, 0), 0);
        EXPECT_EQ(Get16(ico, 2), 1);  // icon
        EXPECT_EQ(Get16(ico, 4), 1);  // one image
        EXPECT_EQ(ico[6], c.Width);
        EXPECT_EQ(ico[7], c.Height);
        EXPECT_EQ(Get16(ico, 6 + 6), c.Bpp);
        EXPECT_EQ(Get32(ico, 6 + 8), ico.size() - 22);
        EXPECT_EQ(Get32(ico, 6 + 12), 22u);
        // The DIB height counts colour rows and mask rows together, so a 3-pixel-high icon stores
        // 6.
        EXPECT_EQ(static_cast<int>(Get32(ico, 22 + 8)), 2 * c.Height);
        // The AND mask closes the file: 1 bit a pixel, rows padded to 4 bytes, all zero (opaque).
        const std::size_t maskBytes = (static_cast<std::size_t>(c.Width) + 31) / 32 * 4 * c.Height;
        for (std::size_t i = ico.size() - maskBytes; i < ico.size(); ++i) ASSERT_EQ(ico[i], 0) << "mask byte " << i;
        const std::size_t xorBytes = (static_cast<std::size_t>(c.Width) * c.Bpp + 31) / 32 * 4 * c.Height;
        // The colour table is full length at 4 bytes an entry, however few colours are used: 5 x 3
        // at 4 bits gives 22 + 40 + 64 + 12 + 12 = 150 bytes.
        EXPECT_EQ(ico.size(), 22 + 40 + (4u << c.Bpp) + xorBytes + maskBytes);

        const TSurface s = ReadIcon(ico);
        ASSERT_EQ(s.Width(), c.Width);
        ASSERT_EQ(s.Height(), c.Height);
        EXPECT_EQ(Colors(s), Lookup(img.Palette, img.Indices));
    }
}

TEST(DibIcon, RefusesBrokenIcons) {
    const Bytes ico = WriteIconFile(PatternImage(16, 16, 4, 16));
    Bytes png = ico;
    // The image data starts at offset 22, so the PNG signature replaces the header size there.
    png[22] = 0x89;
    png[23] = 'P';
    png[24] = 'N';
    png[25] = 'G';
    // For the missing mask, the 318-byte icon loses 10 bytes and its entry's size becomes 286,
    // which is 308 - 22, so the directory still agrees with the file and only the mask is short.
    const std::vector<TBrokenCase> cases = {
        {"empty", {}, "truncated"},
        {"directory only", Truncated(ico, 6), "truncated"},
        {"bitmap file", WriteDibFile(PatternImage(4, 4, 8, 4)), "icon"},
        {"cursor", With16(ico, 2, 2), "cursor"},
        {"no images", With16(ico, 4, 0), "no images"},
        {"image past the end", With32(ico, 6 + 8, static_cast<std::uint32_t>(ico.size())), "past the end"},
        {"image inside the directory", With32(ico, 6 + 12, 4), "directory"},
        {"PNG image", png, "PNG"},
        {"odd DIB height", With32(ico, 22 + 8, 31), "odd"},
        {"mask missing", With32(Truncated(ico, ico.size() - 10), 6 + 8, static_cast<std::uint32_t>(ico.size() - 32)),
         "mask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadIcon(c.Data);
            ADD_FAILURE() << "no error";
        } catch (const EDibError& e) {
            // Matching the message shows that the icon was refused for the intended reason and not
            // by another check.
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
