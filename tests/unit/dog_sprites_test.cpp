// The running dog's two embedded sprite sheets: the standard palette, the dog's own colours on silver, six
// different frames of a dog facing left, and a headless sheet that differs only by its erased head.
#include "framework/Dib.h"
#include "framework/Resources.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFrame = 34, kFrames = 6;
enum : std::uint8_t { kBlack = 0, kOlive = 3, kPurple = 5, kSilver = 7, kRed = 9, kWhite = 15 };

TIndexedImage Sheet(const char* name) {
    TIndexedImage image = ReadIndexedDib(TestResources().Load("BITMAP", name));
    if (image.Width != kFrame * kFrames || image.Height != kFrame)
        throw std::runtime_error(std::string(name) + " is not a strip of six 34 x 34 frames");
    return image;
}

std::uint8_t At(const TIndexedImage& s, int frame, int x, int y) { return s.Indices[y * s.Width + frame * kFrame + x]; }

// The bounding box of one colour in one frame, inclusive; Left > Right when the colour is absent.
struct TBox {
    int Left = kFrame, Top = kFrame, Right = -1, Bottom = -1;
};
TBox BoxOf(const TIndexedImage& s, int frame, std::uint8_t index) {
    TBox b;
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
            if (At(s, frame, x, y) == index) {
                b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x), std::max(b.Bottom, y)};
            }
    return b;
}

TEST(DogSprites, DogInItsOwnColoursOnSilverInSixDifferentFrames) {
    const TIndexedImage dog = Sheet("DOG");
    const std::vector<TColor> standard = {
        RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
        RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
        RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    EXPECT_EQ(dog.Palette, standard);
    EXPECT_EQ(Sheet("DOGHEADLESS").Palette, standard);
    std::set<std::vector<std::uint8_t>> distinct;
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f + 1);
        std::vector<std::uint8_t> pixels;
        std::set<std::uint8_t> used;
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < kFrame; ++x) {
                pixels.push_back(At(dog, f, x, y));
                used.insert(At(dog, f, x, y));
                // Nothing touches the top edge or the rows under the feet, so frames never run into each other.
                if (y == 0 || y >= kFrame - 3) {
                    ASSERT_EQ(At(dog, f, x, y), kSilver) << x << "," << y;
                }
            }
        EXPECT_EQ(used, (std::set<std::uint8_t>{kBlack, kOlive, kPurple, kSilver, kRed, kWhite}));
        distinct.insert(pixels);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kFrames)) << "every phase of the stride is its own picture";
}

TEST(DogSprites, FacesLeftWithTheHeadBeforeTheCollar) {
    const TIndexedImage dog = Sheet("DOG");
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f + 1);
        const TBox nose = BoxOf(dog, f, kPurple), ear = BoxOf(dog, f, kOlive), collar = BoxOf(dog, f, kRed);
        const TBox white = BoxOf(dog, f, kWhite);
        EXPECT_LE(nose.Right, white.Left + 1) << "the nose is the dog's leftmost point";
        EXPECT_LT(ear.Right, collar.Left + 1) << "the ear is ahead of the collar";
        EXPECT_LT(ear.Bottom, collar.Top) << "and above it";
        EXPECT_LT(collar.Right, kFrame / 2) << "the collar is in the front half";
    }
}

TEST(DogSprites, HeadlessSheetErasesTheHeadToSilverAndNothingElse) {
    const TIndexedImage dog = Sheet("DOG"), headless = Sheet("DOGHEADLESS");
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f + 1);
        const TBox collar = BoxOf(dog, f, kRed);
        int erased = 0;
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < kFrame; ++x) {
                const std::uint8_t whole = At(dog, f, x, y), cut = At(headless, f, x, y);
                if (whole == kPurple || whole == kOlive) {
                    EXPECT_EQ(cut, kSilver) << "nose and ear go with the head, at " << x << "," << y;
                }
                if (whole == cut) continue;
                ++erased;
                ASSERT_EQ(cut, kSilver) << x << "," << y;
                // Only what lies ahead of and above the collar's far corner belongs to the head.
                ASSERT_LE(x, collar.Right) << x << "," << y;
                ASSERT_LE(y, collar.Bottom) << x << "," << y;
            }
        EXPECT_EQ(BoxOf(headless, f, kRed).Right, collar.Right) << "the collar stays";
        // A whole head: more than the nose and ear, but well under half of the dog.
        EXPECT_GT(erased, 80);
        EXPECT_LT(erased, 250);
    }
}

}  // namespace
