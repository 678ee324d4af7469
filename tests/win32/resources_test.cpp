// The Windows program's resources: what the resource script compiled into this test executable must come back
// from TWin32ResourceTable as the very bytes of the asset files, and damaged resources must give a clear error.
#include "framework/Resources.h"
#include "platform/win32/Win32Resources.h"
#include "tests/unit/AssetFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>

using asset_files::ListedResources;
using asset_files::ReadAsset;
using asset_files::TBytes;

namespace {

// This executable's own resources, read as Smiralum.exe reads its.
const TResources& ExecutableResources() {
    // Both objects are built once, on the first call, and live until the program ends. The table
    // is declared first, so it outlives the resources made from it.
    static const TWin32ResourceTable table;
    static const TResources resources(table.Resources());
    return resources;
}

}  // namespace

// The loop proves that each listed resource loads with its file's bytes; the comparison of sets
// afterwards works in the other direction and catches what the list does not name.
TEST(Win32Resources, EveryListedResourceComesBackAsItsFileByteForByte) {
    std::set<std::pair<std::string, std::string>> listed;
    for (const auto& r : ListedResources()) {
        SCOPED_TRACE(r.Type + " " + r.Name);
        listed.emplace(r.Type, r.Name);
        const std::span<const std::uint8_t> data = ExecutableResources().Load(r.Type, r.Name);
        // A span has no equality operator, so the bytes are copied into a TBytes before they are
        // compared.
        EXPECT_EQ(TBytes(data.begin(), data.end()), ReadAsset(r.File));
    }
    // Nothing more, nothing less: a type the reader forgot or a stray resource shows up here.
    std::set<std::pair<std::string, std::string>> found;
    for (const TResource& r : ExecutableResources().All()) found.emplace(std::string(r.Type), std::string(r.Name));
    EXPECT_EQ(found, listed);
}

// A file manager shows the first icon group of an executable as its icon, and names come in alphabetical
// order; the program's icon must be that first one.
TEST(Win32Resources, TheMainIconIsTheFirstIconGroupSoFileManagersShowIt) {
    std::vector<std::string> groups;
    // The callback must be a plain function pointer, so its lambda captures nothing and the
    // vector's address travels through the LONG_PTR argument instead.
    EnumResourceNamesA(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEA(14),  // icon groups
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR found) -> BOOL {
            // A resource may have an integer id in place of a name, packed into the pointer
            // itself. Reading that as text would follow an invalid address, so such groups are
            // left out.
            if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::string>*>(found)->push_back(name);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&groups));
    // Calling front() on an empty vector is undefined, so the test must stop here when no named
    // group was found.
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), "MAINICON") << "every icon group named before MAINICON would become the file's icon";
}

// Resources of types other than BITMAP and ICON are passed over. A picture that cannot be decoded
// shows up under the name given to SCOPED_TRACE.
TEST(Win32Resources, ThePicturesReadAsTheFrameworkReadsThem) {
    for (const auto& r : ListedResources()) {
        SCOPED_TRACE(r.Name);
        if (r.Type == "BITMAP") {
            EXPECT_GT(ExecutableResources().Bitmap(r.Name).Width(), 0);
        } else if (r.Type == "ICON") {
            EXPECT_EQ(ExecutableResources().Icon(r.Name).Width(), 32);
        }
    }
}

namespace {

// Gives the low `size` bytes of v, least significant first: Le(999, 4) is E7 03 00 00. The size
// may be at most 4, since shifting a 32-bit value by 32 or more is undefined.
TBytes Le(std::uint32_t v, int size) {
    TBytes b;
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return b;
}

TBytes Cat(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A stored bitmap (no file header) with a header of `headerSize` bytes, then `rest` bytes of table and pixels.
TBytes StoredBitmap(std::uint32_t headerSize, int bits, std::uint32_t compression, std::uint32_t used, std::size_t rest) {
    TBytes b;
    // The 12-byte header has 16-bit width and height and no compression or colour count, so those
    // two arguments are ignored here.
    if (headerSize == 12) {
        b = Cat({Le(12, 4), Le(2, 2), Le(2, 2), Le(1, 2), Le(bits, 2)});
    } else {
        b = Cat({Le(headerSize, 4), Le(2, 4), Le(2, 4), Le(1, 2), Le(bits, 2), Le(compression, 4), Le(0, 4), Le(0, 4),
                 Le(0, 4), Le(used, 4), Le(0, 4)});
        // The fields above fill exactly 40 bytes. A longer header is padded with zeros, 84 of them
        // for the 124-byte one.
        b.resize(headerSize, 0);
    }
    // One filler byte stands for masks, palette and pixels alike, because these tests depend on
    // how many bytes follow the header and not on their values.
    b.resize(b.size() + rest, 0x5A);
    return b;
}

std::uint32_t FileField(const TBytes& file, std::size_t at) { return asset_files::Le(file, at, 4); }

}  // namespace

// The pixel offset depends on the header's kind, the colour count and the masks: each case is one way to get it wrong.
TEST(Win32Resources, TheBitmapFileHeaderPointsPastHeaderMasksAndColours) {
    struct TCase {
        const char* What;
        std::uint32_t Header;
        int Bits;
        std::uint32_t Compression, Used;
        std::size_t Offset;
    };
    // The expected offset is the 14-byte file header, the stored header, any masks and four bytes
    // per colour. With 221 colours used that is 14 + 40 + 884 = 938; a count of 0 at 8 bits means
    // all 256, giving 1078.
    const TCase cases[] = {
        {"8 bits, full palette", 40, 8, 0, 0, 14 + 40 + 256 * 4},
        {"8 bits, 221 colours used", 40, 8, 1, 221, 14 + 40 + 221 * 4},
        {"4 bits, full palette", 40, 4, 0, 0, 14 + 40 + 16 * 4},
        {"24 bits, no palette", 40, 24, 0, 0, 14 + 40},
        {"16 bits with three masks", 40, 16, 3, 0, 14 + 40 + 12},
        {"32 bits with four masks", 40, 32, 6, 0, 14 + 40 + 16},
        {"version 5 header holds its masks", 124, 32, 3, 0, 14 + 124},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The 1100 bytes have room for the largest table here, 256 * 4 = 1024, so no case fails
        // for being too short.
        const TBytes stored = StoredBitmap(c.Header, c.Bits, c.Compression, c.Used, 1100);
        const TBytes file = win32_resources::BitmapFile("PICTURE", stored);
        // This has to stop the test on a mismatch, as the checks below index the file and compare
        // stored.size() bytes from position 14.
        ASSERT_EQ(file.size(), stored.size() + 14);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(FileField(file, 2), file.size());
        EXPECT_EQ(FileField(file, 6), 0u);
        EXPECT_EQ(FileField(file, 10), c.Offset);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), file.begin() + 14));
    }
}

TEST(Win32Resources, DamagedResourcesAreReportedByNameNotReadPastTheirEnd) {
    // The returned function keeps its own copy of the bytes, because the parameter is gone by the
    // time the case runs.
    const auto bitmap = [](TBytes stored) { return [stored] { win32_resources::BitmapFile("BROKEN", stored); }; };
    const TBytes header24 = StoredBitmap(40, 24, 0, 0, 0);
    const TBytes image = ReadAsset("mainicon.ico");
    // Skips the icon file's 6-byte header and one 16-byte entry, leaving the image data. The span
    // only views `image`, which must stay alive while the cases run.
    const std::span<const std::uint8_t> someImage(image.data() + 22, image.size() - 22);
    const auto icon = [&](TBytes group) {
        return [group, someImage] {
            win32_resources::IconFile("BROKEN", group, [&](std::uint16_t id) {
                // Only id 1 has an image. An empty span is how the lookup reports a missing one,
                // which entry7 provokes.
                return id == 1 ? someImage : std::span<const std::uint8_t>();
            });
        };
    };
    // A group entry takes 14 bytes and ends in the image's id. The group that claims two images
    // therefore has 6 + 14 = 20 bytes where 34 are needed.
    const TBytes entry1 = Cat({TBytes{32, 32, 0, 0}, Le(1, 2), Le(8, 2), Le(2216, 4), Le(1, 2)});
    const TBytes entry7 = Cat({TBytes{32, 32, 0, 0}, Le(1, 2), Le(8, 2), Le(2216, 4), Le(7, 2)});
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"bitmap of two bytes", bitmap({40, 0})},
        {"bitmap header of unknown size", bitmap(Cat({Le(20, 4), TBytes(40, 0)}))},
        {"core bitmap header, which the bitmap reader refuses too", bitmap(StoredBitmap(12, 4, 0, 0, 1100))},
        {"bitmap header cut short", bitmap(TBytes(header24.begin(), header24.begin() + 30))},
        {"palette past the end", bitmap(StoredBitmap(40, 8, 0, 0, 100))},
        {"icon group of four bytes", icon({0, 0, 1, 0})},
        {"icon group claims two images, holds one", icon(Cat({Le(0, 2), Le(1, 2), Le(2, 2), entry1}))},
        {"icon image missing", icon(Cat({Le(0, 2), Le(1, 2), Le(1, 2), entry7}))},
    };
    for (const auto& [what, load] : cases) {
        SCOPED_TRACE(what);
        try {
            load();
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const EResNotFound& e) {
            EXPECT_NE(std::string(e.what()).find("BROKEN"), std::string::npos) << e.what();
        }
    }
}

// The ids run 5, then 2, so sorting the images by id would be noticed.
TEST(Win32Resources, AnIconOfSeveralImagesKeepsTheirOrderAndGetsTheirOffsets) {
    const TBytes big(300, 0xB1), small(100, 0x5A);
    const TBytes group = Cat({Le(0, 2), Le(1, 2), Le(2, 2),
                              TBytes{48, 48, 0, 0}, Le(1, 2), Le(32, 2), Le(999, 4), Le(5, 2),
                              TBytes{16, 16, 0, 0}, Le(1, 2), Le(32, 2), Le(999, 4), Le(2, 2)});
    const TBytes file = win32_resources::IconFile("TWO", group, [&](std::uint16_t id) {
        // Both operands are lvalues of one type, so no temporary is made and the span views the
        // local vector itself.
        return std::span<const std::uint8_t>(id == 5 ? big : small);
    });
    // Each entry grows from 14 to 16 bytes as a 4-byte offset replaces the 2-byte id. The images
    // start at 6 + 32 = 38 and 38 + 300 = 338, and their sizes come from the data, not from the
    // 999 in the group.
    const TBytes expected = Cat({Le(0, 2), Le(1, 2), Le(2, 2),
                                 TBytes{48, 48, 0, 0}, Le(1, 2), Le(32, 2), Le(300, 4), Le(6 + 32, 4),
                                 TBytes{16, 16, 0, 0}, Le(1, 2), Le(32, 2), Le(100, 4), Le(6 + 32 + 300, 4),
                                 big, small});
    EXPECT_EQ(file, expected);
}
