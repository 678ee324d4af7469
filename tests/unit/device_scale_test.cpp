// Drawing at a screen's pixel ratio: the logical-to-device mapping, canvases and pictures at 1 to 3.
#include "framework/Forms.h"
#include "framework/Resample.h"
#include "framework/Resources.h"
#include "framework/StdCtrls.h"
#include "framework/WinGdi.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"
#include "tools/lib/DibWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kRatios[] = {1.25, 1.5, 1.75, 2, 2.5, 3};

struct TDeviceScaleTest : testing::Test, TNullApplication {
    TDeviceScaleTest() : TNullApplication("/opt/bin/smiralum") {}
};

TEST(DeviceScale, MapsEdgesMonotonouslyAndBackToTheSmallestCoveringRectangle) {
    for (double ratio : kRatios) {
        const TDeviceScale s{ratio};
        for (int v = -50; v < 50; ++v) {
            ASSERT_LE(s.ToDevice(v), s.ToDevice(v + 1)) << ratio << " at " << v;
            ASSERT_GE(s.ToDevice(v + 1) - s.ToDevice(v), static_cast<int>(ratio)) << ratio << " at " << v;
            ASSERT_EQ(s.FloorToLogical(s.ToDevice(v)), v) << ratio;
            ASSERT_EQ(s.CeilToLogical(s.ToDevice(v)), v) << ratio;
        }
        // A device rectangle inside a logical pixel's device pixels needs that pixel, and no more.
        const TRect pixel = s.ToDevice(TRect{7, 3, 8, 4});
        EXPECT_EQ(s.ToLogicalOuter({pixel.Left, pixel.Top, pixel.Left + 1, pixel.Top + 1}), (TRect{7, 3, 8, 4}));
        EXPECT_EQ(s.ToLogicalOuter(s.ToDevice(TRect{-3, 5, 40, 9})), (TRect{-3, 5, 40, 9}));
    }
    // Far edges stay in range instead of wrapping round.
    EXPECT_EQ(TDeviceScale{3}.ToDevice(INT_MAX / 2), INT_MAX);
    EXPECT_EQ(TDeviceScale{3}.ToDevice(INT_MIN / 2), INT_MIN);
}

// Fills adjacent logical rectangles, each its own colour, and counts every device pixel's colour.
TEST_F(TDeviceScaleTest, AdjacentRectanglesMeetWithoutGapOrOverlapAtEveryRatio) {
    const int edges[] = {0, 1, 2, 5, 6, 9, 13, 14, 20};  // widths 1, 1, 3, 1, 3, 4, 1, 6
    for (double ratio : kRatios) {
        TBitmap bitmap;
        bitmap.Canvas().Brush().Color = clBlack;
        bitmap.SetSize(20, 20);
        bitmap.SetScale({ratio});
        const TDeviceScale s{ratio};
        ASSERT_EQ(bitmap.Surface()->Width(), s.ToDevice(20));
        std::map<TColor, int> expected;
        for (std::size_t i = 0; i + 1 < std::size(edges); ++i)
            for (std::size_t j = 0; j + 1 < std::size(edges); ++j) {
                const TColor color = static_cast<TColor>(1 + i * 16 + j);
                bitmap.Canvas().Brush().Color = color;
                bitmap.Canvas().FillRect({edges[i], edges[j], edges[i + 1], edges[j + 1]});
                expected[color] = (s.ToDevice(edges[i + 1]) - s.ToDevice(edges[i])) *
                                  (s.ToDevice(edges[j + 1]) - s.ToDevice(edges[j]));
            }
        std::map<TColor, int> counted;
        for (TPixel p : bitmap.Surface()->Pixels()) ++counted[ColorOf(p)];
        EXPECT_EQ(counted.count(clBlack), 0u) << ratio << ": a gap left a pixel unfilled";
        EXPECT_EQ(counted, expected) << ratio << ": each rectangle has exactly its own device pixels";
    }
}

// The quote's emboss: the same text one logical pixel down and right lands one logical pixel's device
// pixels away, and its glyphs are drawn at the device size, not enlarged.
TEST_F(TDeviceScaleTest, TextIsLaidOutInLogicalPixelsAndDrawnAtTheDeviceSize) {
    const auto ink = [](TBitmap& b) {
        std::vector<TPoint> points;
        const TSurface& s = *b.Surface();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (ColorOf(s.At(x, y)) == clBlack) points.push_back({x, y});
        return points;
    };
    for (double ratio : {1.0, 1.5, 2.0, 3.0}) {
        const TDeviceScale s{ratio};
        TBitmap at[2];
        for (int offset = 0; offset < 2; ++offset) {
            TBitmap& b = at[offset];
            b.Canvas().Brush().Color = clWhite;
            b.SetSize(60, 30);
            b.SetScale(s);
            b.Canvas().Font().SetHeight(-10);
            b.Canvas().Font().SetColor(clBlack);
            TRect r{offset, offset, 60, 30};
            EXPECT_EQ(DrawTextA(b.Canvas().Handle(), "Ab", -1, r, DT_NOPREFIX), b.Canvas().TextHeight("Ab"))
                << "the logical line height";
        }
        const std::vector<TPoint> first = ink(at[0]);
        const std::vector<TPoint> second = ink(at[1]);
        ASSERT_FALSE(first.empty());
        ASSERT_EQ(first.size(), second.size()) << ratio;
        const int shift = s.ToDevice(1);
        for (std::size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ((TPoint{first[i].X + shift, first[i].Y + shift}), second[i]) << ratio;
        // The box font's first glyph at the device size: (E / 2 - 1) wide, E = 10 × ratio.
        const int em = static_cast<int>(std::lround(10 * ratio));
        int width = 0;
        for (const TPoint& p : first) width += p.Y == first.front().Y && p.X < em / 2;
        EXPECT_EQ(width, em / 2 - 1) << ratio << ": the glyph's own width at the device size";
    }
}

// A label is as wide as its text in logical pixels. Where the text at the device size comes out wider than that
// width times the ratio (the box font's advance, half the em rounded down, does so at every ratio for a 13-pixel
// em), it is drawn a size smaller rather than losing its last letter to the label's edge.
TEST_F(TDeviceScaleTest, ALabelSizedToItsTextKeepsEveryLetterAtEveryRatio) {
    const std::string text = "abcdefghij";
    for (double ratio : kRatios) {
        const TDeviceScale s{ratio};
        TBitmap b;
        b.Canvas().Brush().Color = clWhite;
        b.SetSize(100, 20);
        b.SetScale(s);
        b.Canvas().Font().SetHeight(-13);
        b.Canvas().Font().SetColor(clBlack);
        TRect r{0, 0, b.Canvas().TextWidth(text), 20};
        DrawTextA(b.Canvas().Handle(), text.c_str(), -1, r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);

        // Each letter is a box: the runs of ink across the surface's middle row.
        const TSurface& surface = *b.Surface();
        std::vector<int> runs;
        for (int x = 0, y = surface.Height() / 2; x < surface.Width(); ++x) {
            const bool ink = ColorOf(surface.At(x, y)) == clBlack;
            const bool inkBefore = x > 0 && ColorOf(surface.At(x - 1, y)) == clBlack;
            if (ink && !inkBefore) runs.push_back(0);
            if (ink) ++runs.back();
        }
        ASSERT_EQ(runs.size(), text.size()) << ratio;
        EXPECT_EQ(std::count(runs.begin(), runs.end(), runs.front()), static_cast<long>(runs.size()))
            << ratio << ": the last letter is as wide as the others";
        const int em = static_cast<int>(std::lround(13 * ratio));
        EXPECT_GE(runs.front(), em * 3 / 4 / 2 - 1) << ratio << ": a size smaller, not shrunk out of shape";
    }
}

// The push button's face: left cap, one column stretched over the band, right cap, from a 1x picture
// onto a finer surface, meeting without a gap or a doubled column.
TEST_F(TDeviceScaleTest, AStretchedButtonFaceKeepsItsCapsAndBandAtEveryRatio) {
    TBitmap face;
    face.SetSize(10, 4);
    const TColor columns[] = {clRed, clRed, clRed, clYellow, clYellow, clYellow, clYellow, clGray, clGray, clGray};
    for (int x = 0; x < 10; ++x) {
        face.Canvas().Brush().Color = columns[x];
        face.Canvas().FillRect({x, 0, x + 1, 4});
    }
    for (double ratio : kRatios) {
        const TDeviceScale s{ratio};
        TBitmap button;
        button.SetSize(23, 4);
        button.SetScale(s);
        HDC dc = button.Canvas().Handle();
        BitBlt(dc, 0, 0, 3, 4, face.Canvas().Handle(), 0, 0, SRCCOPY);
        StretchBlt(dc, 3, 0, 17, 4, face.Canvas().Handle(), 4, 0, 1, 4, SRCCOPY);
        BitBlt(dc, 20, 0, 3, 4, face.Canvas().Handle(), 7, 0, SRCCOPY);
        const TSurface& out = *button.Surface();
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                const TColor expected = x < s.ToDevice(3) ? clRed : x < s.ToDevice(20) ? clYellow : clGray;
                ASSERT_EQ(ColorOf(out.At(x, y)), expected) << ratio << " at " << x << "," << y;
            }
    }
}

TEST_F(TDeviceScaleTest, AFormDrawsAtItsWindowsRatioAndRepaintsWhenItChanges) {
    TForm* form = nullptr;
    App.CreateForm(form);
    form->SetBorderStyle(bsNone);
    form->SetClientSize(40, 30);
    form->SetColor(clWhite);
    auto* box = form->AddControl<TPaintBox>("Box", 10, 10, 5, 5);
    box->OnPaint = [box](TObject*) {
        box->Canvas().Brush().Color = clRed;
        box->Canvas().FillRect(box->ClientRect());
    };
    form->Show();
    Platform.FlushPaints();
    auto* peer = static_cast<TNullWindowPeer*>(form->Peer());
    EXPECT_EQ(form->Backing().Width(), 40);

    form->Input().PeerScaleChanged(1.5);
    EXPECT_EQ(peer->Pending, (TRect{0, 0, 40, 30})) << "the whole window is repainted";
    Platform.FlushPaints();
    const TSurface& s = form->Backing();
    ASSERT_EQ(s.Width(), 60);
    ASSERT_EQ(s.Height(), 45);
    EXPECT_EQ(ColorOf(s.At(14, 14)), clWhite);
    EXPECT_EQ(ColorOf(s.At(15, 15)), clRed);
    EXPECT_EQ(ColorOf(s.At(22, 22)), clRed);
    EXPECT_EQ(ColorOf(s.At(23, 23)), clWhite);

    // Drawing from outside a repaint presents its logical rectangle: the backend maps it as drawn.
    box->Canvas().Brush().Color = clBlack;
    box->Canvas().FillRect({0, 0, 50, 50});
    EXPECT_EQ(peer->Presented, (TRect{10, 10, 15, 15}));
    EXPECT_EQ(ColorOf(s.At(22, 22)), clBlack);
    EXPECT_EQ(ColorOf(s.At(23, 23)), clWhite) << "clipped to the control's device pixels";
}

// A resource table holding a 2 × 2 picture and its 4 × 4 variant drawn for a ratio of 2.
struct TVariantTable {
    std::vector<std::uint8_t> OneX;
    std::vector<std::uint8_t> TwoX;
    std::vector<TResource> Table;

    TVariantTable() {
        const std::vector<TColor> palette{0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
        OneX = WriteDibFile({2, 2, 8, palette, {1, 2, 3, 4}});
        std::vector<std::uint8_t> fine(16, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) fine[static_cast<std::size_t>(y * 4 + x)] = (x + y) % 2 ? 0 : 4;  // a checkerboard
        TwoX = WriteDibFile({4, 4, 8, palette, fine});
        // The application takes its icon from the table too.
        Table = {{"BITMAP", "PICTURE", OneX}, {"BITMAP", "PICTURE_2X", TwoX}, {"BITMAP", "PLAIN", OneX},
                 {"ICON", "MAINICON", TestResources().Load("ICON", "MAINICON")}};
    }
};

TEST(DeviceScalePictures, TheNextFinerVariantIsTakenAndReducedByAreaOncePerRatio) {
    const TVariantTable data;
    const TResources resources(data.Table);
    const TSurface& two = resources.BitmapAt("picture", {2});
    ASSERT_EQ(two.Width(), 4);
    EXPECT_EQ(ColorOf(two.At(0, 0)), 0xFFFFFFu) << "the variant itself, not the 1x picture enlarged";
    EXPECT_EQ(ColorOf(two.At(1, 0)), 0x000000u);
    EXPECT_EQ(&resources.BitmapAt("PICTURE", {2}), &two) << "made once";

    // 1.5: the checkerboard reduced to 3 × 3; the middle pixel takes a quarter of each of four cells.
    const TSurface& between = resources.BitmapAt("picture", {1.5});
    ASSERT_EQ(between.Width(), 3);
    ASSERT_EQ(between.Height(), 3);
    EXPECT_EQ(ColorOf(between.At(1, 1)), 0x808080u);
    EXPECT_EQ(ColorOf(between.At(0, 0)), 0x9F9F9Fu) << "five eighths white: three quarters both ways, and the far corner";

    // Without a finer variant, pixel art is enlarged by whole pixels, then reduced.
    const TSurface& three = resources.BitmapAt("plain", {3});
    ASSERT_EQ(three.Width(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(three.At(x, y), resources.Bitmap("plain").At(x / 3, y / 3));
    const TSurface& wide = resources.BitmapAt("plain", {2.5});
    ASSERT_EQ(wide.Width(), 5);
    EXPECT_EQ(wide.At(0, 0), resources.Bitmap("plain").At(0, 0)) << "wholly inside one enlarged pixel";
    EXPECT_THROW(resources.BitmapAt("missing", {2}), EResNotFound);
}

TEST(DeviceScalePictures, ABitmapFromAResourceShowsTheVariantUntilItIsDrawnOn) {
    const TVariantTable data;
    const TResources resources(data.Table);
    TNullPlatform platform;
    TApplication app(platform, platform.Glyphs(), resources, "/opt/bin/smiralum");
    TBitmap picture;
    picture.LoadFromResourceName(HInstance, "PICTURE");
    TBitmap copy;
    copy.Assign(picture);
    for (TBitmap* source : {&picture, &copy}) {
        TBitmap screen;
        screen.SetSize(2, 2);
        screen.SetScale({2});
        screen.Canvas().Draw(0, 0, *source);
        EXPECT_EQ(screen.Surface()->Pixels(), resources.BitmapAt("PICTURE", {2}).Pixels());
        // Its own pixels, let go for the variant, are the picture's again whenever they are asked for.
        EXPECT_EQ(source->Width(), 2);
        ASSERT_NE(source->Handle(), nullptr);
        EXPECT_EQ(source->Handle()->Pixels(), resources.Bitmap("PICTURE").Pixels());
        TBitmap atOne;
        atOne.SetSize(2, 2);
        atOne.Canvas().Draw(0, 0, *source);
        EXPECT_EQ(atOne.Surface()->Pixels(), resources.Bitmap("PICTURE").Pixels());
    }
    // Drawn on, it is no longer the picture the variant was made of: its own pixels are enlarged.
    picture.Canvas().Brush().Color = clRed;
    picture.Canvas().FillRect({0, 0, 1, 1});
    TBitmap screen;
    screen.SetSize(2, 2);
    screen.SetScale({2});
    screen.Canvas().Draw(0, 0, picture);
    EXPECT_EQ(ColorOf(screen.Surface()->At(1, 1)), clRed);
    EXPECT_EQ(screen.Surface()->At(3, 3), picture.Surface()->At(1, 1));
}

TEST(Resample, ReductionAveragesByCoveredAreaAndEnlargementRepeatsWholePixels) {
    TSurface src(3, 1);
    src.At(0, 0) = PixelOf(0x000000);
    src.At(1, 0) = PixelOf(0x0000FF);
    src.At(2, 0) = PixelOf(0xFF0000);
    const TSurface two = raster::ReduceByArea(src.View(), 2, 1);
    EXPECT_EQ(ColorOf(two.At(0, 0)), 0x000055u) << "one and a half pixels: black and half of blue";
    EXPECT_EQ(ColorOf(two.At(1, 0)), 0xAA0055u);
    const TSurface same = raster::ReduceByArea(src.View(), 3, 1);
    EXPECT_EQ(same.Pixels(), src.Pixels());
    const TSurface big = raster::EnlargeWhole(src.View(), 2);
    EXPECT_EQ(big.Width(), 6);
    EXPECT_EQ(big.At(3, 1), src.At(1, 0));
    EXPECT_THROW(raster::ReduceByArea(src.View(), 4, 1), std::invalid_argument);
    EXPECT_THROW(raster::EnlargeWhole(src.View(), 0), std::invalid_argument);
}

}  // namespace
