// make_art: paints the portrait, its smile frames, the icons and the dedication picture into a folder.
#include "tools/lib/DibWriter.h"
#include "tools/art/Icons.h"
#include "tools/art/Png.h"
#include "tools/art/Portrait.h"
#include "tools/art/Quantize.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

namespace {

constexpr int kFrames = 6;
constexpr int kPaletteSize = 221;  // the portrait and its frames share this many colours
// The finer screens the pictures are drawn for as well, in device pixels per picture pixel. At 3 they
// would add 1.6 MB to Smiralum.exe (2.5 MB today, 4 MB at most); a screen of 2.5 or 3 takes the 2x
// pictures enlarged by whole pixels and reduced by area instead, as every ratio between variants does.
constexpr int kScreenScales[] = {2};
// The square sizes a desktop asks an application's icon in.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

TCanvas Crop(const TCanvas& c, int left, int top, int width, int height) {
    TCanvas out(width, height, 1, TRgb{});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.At(x, y) = c.At(left + x, top + y);
    return out;
}

TIndexedImage Indexed(const TCanvas& c, const std::vector<TColor>& palette) {
    TIndexedImage image;
    image.Width = c.Width();
    image.Height = c.Height();
    image.BitsPerPixel = 8;
    image.Palette = palette;
    image.Indices = MapToPalette(Pixels8(c), palette);
    return image;
}

// The portrait and its six smile frames at scale pixels per picture pixel, written as portrait.bmp and
// smile1.bmp to smile6.bmp with suffix before the extension, all seven with one palette, since the frames
// are pasted over the portrait.
void SavePortraitAndFrames(const std::filesystem::path& folder, const std::vector<TCanvas>& fines, int scale,
                           const std::string& suffix) {
    const auto picture = [scale](const TCanvas& fine) { return scale == 1 ? ToPicture(fine) : ToPictureAt(fine, scale); };
    const TCanvas calm = picture(fines[0]);
    std::vector<TCanvas> frames{Crop(calm, kFaceLeft * scale, kFaceTop * scale, kFaceWidth * scale, kFaceHeight * scale)};
    for (int i = 1; i < kFrames; ++i) frames.push_back(CutSmileFrame(calm, picture(fines[static_cast<std::size_t>(i)]), scale));
    std::vector<TRgb8> all = Pixels8(calm);
    for (const TCanvas& f : frames) {
        const std::vector<TRgb8> p = Pixels8(f);
        all.insert(all.end(), p.begin(), p.end());
    }
    const std::vector<TColor> palette = BuildPalette(all, kPaletteSize);
    Save(folder / ("portrait" + suffix + ".bmp"), WriteDibFile(Indexed(calm, palette)));
    for (int i = 0; i < kFrames; ++i)
        Save(folder / ("smile" + std::to_string(i + 1) + suffix + ".bmp"), WriteDibFile(Indexed(frames[i], palette)));
}

void Run(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Each pose painted once, finely; every scale of the pictures is reduced from these.
    std::vector<TCanvas> fines{PaintPortraitFine({})};
    for (int i = 1; i < kFrames; ++i) fines.push_back(PaintPortraitFine({static_cast<float>(i) / (kFrames - 1), false}));
    SavePortraitAndFrames(folder, fines, 1, "");
    // For finer screens; the 1x pictures above stay exactly as they were.
    for (int scale : kScreenScales) SavePortraitAndFrames(folder, fines, scale, "_" + std::to_string(scale) + "x");

    const TCanvas moustachedFine = PaintPortraitFine({0, true});
    const TCanvas moustached = ToPicture(moustachedFine);
    Save(folder / "mainicon.ico", WriteIconFile(MakeMainIcon(moustached)));
    Save(folder / "dialogicon.ico", WriteIconFile(MakeDialogIcon(moustached)));
    Save(folder / "dedication.bmp", WriteDibFile(MakeDedication(moustached)));
    for (int scale : kScreenScales)
        Save(folder / ("dedication_" + std::to_string(scale) + "x.bmp"),
             WriteDibFile(MakeDedication(ToPictureAt(moustachedFine, scale), scale)));
    std::filesystem::create_directories(folder / "icons");
    for (int size : kDesktopIconSizes)
        Save(folder / "icons" / ("smiralum-" + std::to_string(size) + ".png"), WritePng(MakeDesktopIcon(moustachedFine, size)));
}

}  // namespace

}  // namespace art

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art <output folder>\n");
        return 2;
    }
    try {
        art::Run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
