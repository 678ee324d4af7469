// Timings of the raster operations and text layout at the sizes the program draws them.
// (No main here: bench/main.cpp supplies benchmark's.)
#include "framework/DrawText.h"
#include "framework/Raster.h"
#include "framework/Resources.h"
#include "platform/null/NullGlyphs.h"
#include "tests/support/TestResources.h"

#include <benchmark/benchmark.h>

namespace {

constexpr TRect kNoClip{-100000, -100000, 100000, 100000};

// A source with varied pixels, so nothing can be skipped as uniform.
TSurface Pattern(int width, int height) {
    TSurface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.At(x, y) = PixelOf(RGB(x * 7, y * 11, (x ^ y) * 3));
    return s;
}

// A picture-sized block copy.
void BM_BitBlt_100x191(benchmark::State& state) {
    const TSurface src = Pattern(100, 191);
    TSurface dst(120, 200);
    for (auto _ : state) {
        raster::BitBlt(dst.View(), kNoClip, 10, 5, 100, 191, src.View(), 0, 0);
        benchmark::DoNotOptimize(dst.View().Pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100 * 191);
}
BENCHMARK(BM_BitBlt_100x191);

// A sprite strip frame widened from 37 to 91 pixels, rows kept.
void BM_StretchBlt_37to91x41(benchmark::State& state) {
    const TSurface src = Pattern(37, 41);
    TSurface dst(100, 50);
    for (auto _ : state) {
        raster::StretchBlt(dst.View(), kNoClip, {4, 4, 95, 45}, src.View(), {0, 0, 37, 41});
        benchmark::DoNotOptimize(dst.View().Pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 91 * 41);
}
BENCHMARK(BM_StretchBlt_37to91x41);

// Four centred lines at 20 pixels through the box font: the layout's own cost plus cheap glyphs.
void BM_DrawText_FourLines20px(benchmark::State& state) {
    TSurface dst(400, 120, clSilver);
    TNullGlyphRenderer glyphs;
    TFontSpec font;
    font.PixelHeight = 20;
    const TTextTarget target{dst.View(), {0, 0, 400, 120}, &glyphs, font, clBlack, {}};
    const char* text = "Kdo se sm\xC3\xA1l naposled,\rten se sm\xC3\xA1l\rnejd\xC3\xA9le,\r&ale nejl\xC3\xA9pe.";
    for (auto _ : state) {
        TRect rect{0, 10, 400, 110};
        benchmark::DoNotOptimize(DrawFormattedText(target, text, rect, DT_CENTER));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawText_FourLines20px);

// Every picture the main window decodes before it first shows: the portrait and the six smiles.
void BM_DecodeMainWindowPictures(benchmark::State& state) {
    static const char* const names[] = {"PORTRAIT", "SMILE1", "SMILE2", "SMILE3", "SMILE4", "SMILE5", "SMILE6"};
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (const char* name : names) {
            const TSurface picture = TestResources().Bitmap(name);
            pixels += static_cast<std::int64_t>(picture.Width()) * picture.Height();
            benchmark::DoNotOptimize(picture.View().Pixels);
        }
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_DecodeMainWindowPictures)->Unit(benchmark::kMicrosecond);

// The quote panel onto the window's pixels after 40 ms of sleep: the window's pixels come from memory,
// the panel was just drawn. Every other copy brings the other of two pictures, as a growing quote does.
// The argument is the device scale: at 2 both hold four times the pixels.
void BM_BitBlt_PanelCold(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const TSurface panels[2] = {Pattern(215 * scale, 131 * scale), TSurface(215 * scale, 131 * scale, clSilver)};
    TSurface window(434 * scale, 306 * scale);
    std::vector<std::uint8_t> evict(32u << 20);
    int which = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] += 1;
        const TSurface& panel = panels[which ^= 1];
        std::uint64_t sum = 0;
        for (TPixel p : panel.Pixels()) sum += p;
        benchmark::DoNotOptimize(sum);
        state.ResumeTiming();
        raster::BitBlt(window.View(), kNoClip, 217 * scale, 22 * scale, 215 * scale, 131 * scale, panel.View(), 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 215 * 131 * scale * scale);
}
BENCHMARK(BM_BitBlt_PanelCold)->Arg(1)->Arg(2);

// The same copy when the window already shows the panel: all compare, nothing written, both warm.
void BM_BitBlt_PanelUnchanged(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const TSurface panel = Pattern(215 * scale, 131 * scale);
    TSurface window(434 * scale, 306 * scale);
    raster::BitBlt(window.View(), kNoClip, 217 * scale, 22 * scale, 215 * scale, 131 * scale, panel.View(), 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            raster::BitBlt(window.View(), kNoClip, 217 * scale, 22 * scale, 215 * scale, 131 * scale, panel.View(), 0, 0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 215 * 131 * scale * scale);
}
BENCHMARK(BM_BitBlt_PanelUnchanged)->Arg(1)->Arg(2);

// The quote panel cleared to silver before its text is drawn, at every step of the growth.
void BM_FillRect_Panel(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    TSurface panel(215 * scale, 131 * scale);
    const TRect r{0, 0, 213 * scale, 129 * scale};
    for (auto _ : state) {
        raster::FillRect(panel.View(), kNoClip, r, clSilver);
        benchmark::DoNotOptimize(panel.View().Pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * r.Width() * r.Height());
}
BENCHMARK(BM_FillRect_Panel)->Arg(1)->Arg(2);

}  // namespace
