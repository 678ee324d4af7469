// Miniatures of the portrait for the icons and the dedication, each reduced to its own palette.
#include "tools/art/Icons.h"

#include "tools/art/Portrait.h"
#include "tools/art/Quantize.h"

namespace art {

namespace {

constexpr TColor kStripRed = RGB(204, 0, 0);
constexpr TColor kFrameSide = clGray;
constexpr TColor kFrameBottom = RGB(64, 64, 64);

// The head and shoulders, the part of the portrait that still reads at icon size.
constexpr float kIconCropLeft = 24, kIconCropTop = 34, kIconCropWidth = 126;

TIndexedImage Indexed(int width, int height, std::vector<TColor> palette, std::vector<std::uint8_t> indices) {
    TIndexedImage image;
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = 8;
    image.Palette = std::move(palette);
    image.Indices = std::move(indices);
    return image;
}

// Unsharp masking against the 3 × 3 neighbourhood: a box reduction blurs a little, which shows most at the
// smallest sizes, where an eye is a pixel or two.
TCanvas Sharpen(const TCanvas& c, float amount) {
    TCanvas out = c;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            TRgb sum;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                    sum = sum + c.At(std::clamp(x + i, 0, c.Width() - 1), std::clamp(y + j, 0, c.Height() - 1));
            const TRgb here = c.At(x, y);
            const TRgb sharp = here + (here - sum * (1.0f / 9)) * amount;
            out.At(x, y) = {Clamp01(sharp.R), Clamp01(sharp.G), Clamp01(sharp.B)};
        }
    return out;
}

TRgb FromColor(TColor c) { return Rgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

TIndexedImage MakeMainIcon(const TCanvas& moustached) {
    constexpr int kSize = 32, kPictureRows = kSize - kMainIconStripHeight;
    const float cropHeight = kIconCropWidth * kPictureRows / kSize;
    const TCanvas mini = ResampleArea(moustached, kIconCropLeft, kIconCropTop, kIconCropWidth, cropHeight, kSize, kPictureRows);
    const std::vector<TRgb8> pixels = Pixels8(mini);
    std::vector<TColor> palette = BuildPalette(pixels, 64);
    std::vector<std::uint8_t> indices = MapToPalette(pixels, palette);
    const auto red = static_cast<std::uint8_t>(palette.size());
    palette.push_back(kStripRed);
    indices.resize(kSize * kSize, red);
    palette.resize(256, clBlack);  // the unused rest of the table
    return Indexed(kSize, kSize, std::move(palette), std::move(indices));
}

TIndexedImage MakeDialogIcon(const TCanvas& moustached) {
    constexpr int kSize = 32;
    const TCanvas mini = ResampleArea(moustached, kIconCropLeft, kIconCropTop, kIconCropWidth, kIconCropWidth, kSize, kSize);
    return Indexed(kSize, kSize, Palette884(), DitherTo884(Pixels8(mini), kSize));
}

TIndexedImage MakeDedication(const TCanvas& moustached, int scale) {
    const int k = scale;
    const int size = kDedicationSize * k;
    const int innerW = (kDedicationFrameWidth - 2) * k, innerH = (kDedicationFrameHeight - 2) * k;
    // The whole portrait, trimmed top and bottom to the frame's proportions.
    const float cropW = static_cast<float>(kPortraitWidth * k);
    const float cropH = cropW * innerH / innerW;
    const TCanvas mini = ResampleArea(moustached, 0, (kPortraitHeight * k - cropH) / 2, cropW, cropH, innerW, innerH);
    const std::vector<TRgb8> pixels = Pixels8(mini);
    std::vector<TColor> palette{clSilver, clBlack, kFrameSide, kFrameBottom};
    const std::vector<TColor> picture = BuildPalette(pixels, 70);
    palette.insert(palette.end(), picture.begin(), picture.end());
    const std::vector<std::uint8_t> mapped = MapToPalette(pixels, picture);

    std::vector<std::uint8_t> indices(static_cast<std::size_t>(size) * size, 0);  // silver ground
    // The frame's one-pixel lines are k pixels thick.
    const int left = kDedicationFrameLeft * k, top = kDedicationFrameTop * k;
    const int right = left + kDedicationFrameWidth * k - 1, bottom = top + kDedicationFrameHeight * k - 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            std::uint8_t index;
            if (y < top + k) index = 1;
            else if (y > bottom - k) index = 3;
            else if (x < left + k || x > right - k) index = 2;
            else index = static_cast<std::uint8_t>(4 + mapped[(y - top - k) * innerW + (x - left - k)]);
            indices[static_cast<std::size_t>(y) * size + x] = index;
        }
    palette.resize(128, clBlack);
    return Indexed(size, size, std::move(palette), std::move(indices));
}

TCanvas MakeDesktopIcon(const TCanvas& moustachedFine, int size) {
    // The main icon's layout at this size: the same crop over the same share of red strip.
    const int strip = static_cast<int>(std::lround(static_cast<float>(size * kMainIconStripHeight) / 32));
    const int rows = size - strip;
    const float k = moustachedFine.Scale();
    const float cropHeight = kIconCropWidth * static_cast<float>(rows) / static_cast<float>(size);
    TCanvas picture = ResampleArea(moustachedFine, kIconCropLeft * k, kIconCropTop * k, kIconCropWidth * k, cropHeight * k, size, rows);
    if (size <= 48) picture = Sharpen(picture, size <= 24 ? 0.6f : 0.4f);
    TCanvas icon(size, size, 1, FromColor(kStripRed));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < size; ++x) icon.At(x, y) = picture.At(x, y);
    return icon;
}

}  // namespace art
