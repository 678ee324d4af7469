// One table of every built-in picture, walked from assets/resources.txt: each listed resource is embedded
// byte for byte as committed and has the stored format the table gives it.
#include "framework/Dib.h"
#include "framework/Resources.h"
#include "tests/unit/AssetFiles.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace asset_files;

// Expected stored facts of one picture, for bitmaps and icons alike. The two tests below tie this
// table to resources.txt in both directions: each listed picture must have a row here, and each
// row must name a listed picture, so adding, renaming or removing a picture means changing both
// places.
struct TAssetFormat {
    const char* Name;  // the resource name in resources.txt
    int Width, Height, Bits, PaletteEntries;
    std::uint32_t Compression;
};

// Values follow the field order: name, width, height, bits, palette entries, compression. A _2X or
// _3X row is the plain picture's size multiplied, so 37 × 41 becomes 74 × 82 and 111 × 123.
const TAssetFormat kAssets[] = {
    {"BUTTON1A", 37, 41, 8, 256, BI_RLE8},    {"BUTTON1B", 37, 41, 8, 256, BI_RLE8},
    {"BUTTON2A", 37, 41, 8, 256, BI_RLE8},    {"BUTTON2B", 37, 41, 8, 256, BI_RLE8},
    {"PORTRAIT", 197, 304, 8, 221, BI_RGB},   {"SMILE1", 100, 191, 8, 221, BI_RGB},
    {"SMILE2", 100, 191, 8, 221, BI_RGB},     {"SMILE3", 100, 191, 8, 221, BI_RGB},
    {"SMILE4", 100, 191, 8, 221, BI_RGB},     {"SMILE5", 100, 191, 8, 221, BI_RGB},
    {"SMILE6", 100, 191, 8, 221, BI_RGB},     {"DEDICATION", 40, 40, 8, 128, BI_RGB},
    {"DOG", 204, 34, 4, 16, BI_RGB},          {"DOGHEADLESS", 204, 34, 4, 16, BI_RGB},
    {"MAINICON", 32, 32, 8, 256, BI_RGB},     {"TITLEICON", 32, 32, 8, 256, BI_RGB},
    // Drawn for screens of 2 (and the buttons of 3) device pixels per pixel, in the same formats.
    {"BUTTON1A_2X", 74, 82, 8, 256, BI_RLE8},   {"BUTTON1B_2X", 74, 82, 8, 256, BI_RLE8},
    {"BUTTON2A_2X", 74, 82, 8, 256, BI_RLE8},   {"BUTTON2B_2X", 74, 82, 8, 256, BI_RLE8},
    {"BUTTON1A_3X", 111, 123, 8, 256, BI_RLE8}, {"BUTTON1B_3X", 111, 123, 8, 256, BI_RLE8},
    {"BUTTON2A_3X", 111, 123, 8, 256, BI_RLE8}, {"BUTTON2B_3X", 111, 123, 8, 256, BI_RLE8},
    {"PORTRAIT_2X", 394, 608, 8, 221, BI_RGB},  {"SMILE1_2X", 200, 382, 8, 221, BI_RGB},
    {"SMILE2_2X", 200, 382, 8, 221, BI_RGB},    {"SMILE3_2X", 200, 382, 8, 221, BI_RGB},
    {"SMILE4_2X", 200, 382, 8, 221, BI_RGB},    {"SMILE5_2X", 200, 382, 8, 221, BI_RGB},
    {"SMILE6_2X", 200, 382, 8, 221, BI_RGB},    {"DEDICATION_2X", 80, 80, 8, 128, BI_RGB},
};

// Compares by content and gives the first match, or nullptr when the name has no row, so callers
// must check before dereferencing.
const TAssetFormat* FormatOf(const std::string& name) {
    for (const TAssetFormat& a : kAssets)
        if (name == a.Name) return &a;
    return nullptr;
}

// Offsets of header fields in a bitmap file.
constexpr std::size_t kOffBits = 10, kSizeImage = 34, kClrUsed = 46, kHeadersSize = 14 + 40;

// Checks the file twice over: through the fields ReadIndexedDib reports, and through raw header
// bytes read with Le, so the stored header is also tested directly.
void ExpectBitmapFormat(const TBytes& file, const TAssetFormat& a) {
    TDibInfo info;
    const TIndexedImage image = ReadIndexedDib(file, &info);
    EXPECT_EQ(info.Width, a.Width);
    EXPECT_EQ(info.Height, a.Height);
    EXPECT_EQ(info.BitsPerPixel, a.Bits);
    EXPECT_EQ(info.PaletteEntries, a.PaletteEntries);
    EXPECT_EQ(image.Palette.size(), static_cast<std::size_t>(a.PaletteEntries));
    EXPECT_EQ(info.Compression, a.Compression);
    EXPECT_FALSE(info.TopDown);
    EXPECT_EQ(info.XPelsPerMeter, 3780);
    EXPECT_EQ(info.YPelsPerMeter, 3780);
    // One index per pixel whatever the stored depth: the 4-bit DOG still unpacks to 204 * 34 =
    // 6936 indices.
    EXPECT_EQ(image.Indices.size(), static_cast<std::size_t>(a.Width) * a.Height);
    // The colour table's size is written out, and the pixels follow it directly.
    EXPECT_EQ(Le(file, kClrUsed, 4), static_cast<std::uint32_t>(a.PaletteEntries));
    const std::uint32_t offBits = Le(file, kOffBits, 4);
    // Each palette entry takes 4 bytes, so PORTRAIT with 221 entries has its pixels at 54 + 884 =
    // 938.
    EXPECT_EQ(offBits, kHeadersSize + 4u * a.PaletteEntries);
    // The image size must be filled in even for BI_RGB, where the format allows zero, and nothing
    // may follow the pixels.
    EXPECT_EQ(Le(file, kSizeImage, 4), file.size() - offBits);
    // Rows are padded to whole 32-bit words, so the division has to come before the multiplication
    // by 4. DOG: 204 * 4 = 816 bits, (816 + 31) / 32 = 26 words, 104 bytes a row, 3536 bytes for
    // 34 rows.
    const std::size_t rawSize = (static_cast<std::size_t>(a.Width) * a.Bits + 31) / 32 * 4 * a.Height;
    if (a.Compression == BI_RGB) {
        EXPECT_EQ(info.ImageSize, rawSize);
    } else {
        // An RLE8 size varies with the picture, so only an upper bound is tested: BUTTON1A must
        // take less than its raw 40 * 41 = 1640 bytes.
        EXPECT_LT(info.ImageSize, rawSize) << "compressed for real";
    }
}

// ParseIcon supplies the stored format and ReadIcon the decoded surface; both must agree with the
// row's size. The height expected is the picture's own, 32, without the mask rows that an icon's
// bitmap header counts in.
void ExpectIconFormat(const TBytes& file, const TAssetFormat& a) {
    const TIconImage icon = ParseIcon(file);
    EXPECT_EQ(icon.Width, a.Width);
    EXPECT_EQ(icon.Height, a.Height);
    EXPECT_EQ(icon.Bits, a.Bits);
    EXPECT_EQ(icon.PaletteEntries, a.PaletteEntries);
    EXPECT_EQ(icon.Compression, a.Compression);
    const TSurface pixels = ReadIcon(file);
    EXPECT_EQ(pixels.Width(), a.Width);
    EXPECT_EQ(pixels.Height(), a.Height);
}

TEST(AssetTable, EveryListedResourceIsEmbeddedWithItsStoredFormat) {
    const std::vector<TListedResource> listed = ListedResources();
    // An empty list would otherwise let the loop below pass without checking anything.
    ASSERT_FALSE(listed.empty());
    for (const TListedResource& r : listed) {
        // The helpers' checks are shared by all pictures, so a failure needs this trace to tell
        // which resource it belongs to.
        SCOPED_TRACE(r.Type + " " + r.Name + " " + r.File);
        const TBytes file = ReadAsset(r.File);
        const std::span<const std::uint8_t> embedded = TestResources().Load(r.Type, r.Name);
        // The four-iterator form also compares lengths, so a truncated or longer embedded copy
        // fails too.
        EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin(), file.end()));
        if (r.Type != "BITMAP" && r.Type != "ICON") {
            // Texts and other data are not pictures; what they must hold is checked beside the code using them.
            EXPECT_FALSE(file.empty());
            continue;
        }
        const TAssetFormat* format = FormatOf(r.Name);
        // Ends the whole test, not just this round: the pointer is dereferenced next, and
        // resources later in the list stay unchecked until the row is added.
        ASSERT_NE(format, nullptr) << "a listed picture needs its row in kAssets";
        if (r.Type == "BITMAP")
            ExpectBitmapFormat(file, *format);
        else
            ExpectIconFormat(file, *format);
    }
}

// The reverse of the test above, which cannot notice a row whose picture has left the list.
TEST(AssetTable, EveryRowNamesAListedPicture) {
    const std::vector<TListedResource> listed = ListedResources();
    for (const TAssetFormat& a : kAssets) {
        // The type counts as well as the name: a text resource that happened to share a picture's
        // name would not satisfy the row.
        const bool found = std::any_of(listed.begin(), listed.end(), [&](const TListedResource& r) {
            return r.Name == a.Name && (r.Type == "BITMAP" || r.Type == "ICON");
        });
        EXPECT_TRUE(found) << a.Name << " is in the table but not among the pictures in resources.txt";
    }
}

}  // namespace
