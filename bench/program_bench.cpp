// Timings of the portrait window's own work: the idle 40 ms tick, a smile step and a paint of its button.
// The window runs on the screenless backend, so only our code is timed, not a display server.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/null/NullPlatform.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The three windows as the program block creates them, the portrait window shown.
struct TPortrait : TNullApplication {
    // glyphs: the text rasteriser, or nullptr for the backend's box glyphs.
    explicit TPortrait(IGlyphRenderer* glyphs = nullptr) : TNullApplication(glyphs) {
        Platform.SetScreenRect({0, 0, 1024, 768});
        CreateProgramForms(App);
        SmiraForm->Show();
        Platform.FlushPaints();
    }
    // Ticks past the first smile run and the quote's growth: from here on nothing moves until Timer2's
    // trigger at 16 s. False when the window never came to rest.
    bool Settle() {
        for (int ms = 0; ms < 15000; ms += 40) {
            Platform.AdvanceTime(40);
            if (ms >= 2000 && !SmiraForm->Smiling() && !SmiraForm->Growing()) return true;
        }
        return false;
    }
};

// The tick handler alone when nothing moves: it tests the two flags and parks its timer (parked already).
void BM_IdleTick_Timer1Timer(benchmark::State& state) {
    TPortrait p;
    if (!p.Settle()) return state.SkipWithError("the window never came to rest");
    for (auto _ : state) {
        SmiraForm->Timer1Timer(nullptr);
        benchmark::ClobberMemory();
    }
    if (SmiraForm->Smiling() || SmiraForm->Growing()) state.SkipWithError("the window moved while idle");
}
BENCHMARK(BM_IdleTick_Timer1Timer);

// 40 ms at rest: Timer1 is parked, so nothing falls due and no timer runs; the clock moves and pending
// repaints (none) are flushed.
void BM_IdleTick_AdvanceTime40(benchmark::State& state) {
    TPortrait p;
    if (!p.Settle()) return state.SkipWithError("the window never came to rest");
    int ticks = 0;
    for (auto _ : state) {
        p.Platform.AdvanceTime(40);
        // Virtual time runs on with the iterations; Timer2 is restarted now and then, as a click would,
        // so its 16-second trigger never falls inside the measured ticks (it stays one of two timers).
        if (++ticks == 200) {
            state.PauseTiming();
            SmiraForm->Timer2->SetEnabled(false);
            SmiraForm->Timer2->SetEnabled(true);
            ticks = 0;
            state.ResumeTiming();
        }
    }
    if (SmiraForm->Smiling() || SmiraForm->Growing()) state.SkipWithError("the window moved while idle");
}
BENCHMARK(BM_IdleTick_AdvanceTime40);

// One tick of a smile run: the next frame copied onto the face, the frame counter stepped. When a run
// ends, a new one is started outside the timing, and its first tick (which also redraws the quote
// panel) is spent there too, so every timed tick is a plain smile step.
void BM_SmileStep_Timer1Timer(benchmark::State& state) {
    TPortrait p;
    if (!p.Settle()) return state.SkipWithError("the window never came to rest");
    for (auto _ : state) {
        if (!SmiraForm->Smiling()) {
            state.PauseTiming();
            SmiraForm->ImageClick(nullptr);
            SmiraForm->Timer1Timer(nullptr);
            state.ResumeTiming();
        }
        SmiraForm->Timer1Timer(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmileStep_Timer1Timer);

// The frame copy alone: 100 × 191 pixels of a smile frame straight into the window's surface.
void BM_SmileStep_PaintBox1Paint(benchmark::State& state) {
    TPortrait p;
    if (!p.Settle()) return state.SkipWithError("the window never came to rest");
    for (auto _ : state) {
        SmiraForm->PaintBox1Paint(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100 * 191);
}
BENCHMARK(BM_SmileStep_PaintBox1Paint);

// A full repaint of the 177 × 41 button: the form's erase and painting clipped around it, the four
// pill bitmaps and the bold 17-pixel caption, then the present.
void ButtonPaint(benchmark::State& state, IGlyphRenderer* glyphs) {
    TPortrait p(glyphs);
    if (!p.Settle()) return state.SkipWithError("the window never came to rest");
    const TRect bounds = SmiraForm->KelanButton1->BoundsRect();
    for (auto _ : state) {
        SmiraForm->KelanButton1->Repaint();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * bounds.Width() * bounds.Height());
}

// With the box glyphs of the screenless backend: the layout and bitmap work without real text.
void BM_ButtonPaint_NullGlyphs(benchmark::State& state) { ButtonPaint(state, nullptr); }
BENCHMARK(BM_ButtonPaint_NullGlyphs);

// With the glyphs the program draws on screen (Liberation Sans drawn by FreeType, as the Qt platform
// makes the renderer). That renderer needs a Qt application object; it lives only as long as this run (outside the timing), because one left for the
// process's exit handlers would be torn down after Qt's own statics and crash.
void BM_ButtonPaint_QtGlyphs(benchmark::State& state) {
    TQtPlatform qt({"smiralum_bench", "", ""});
    ButtonPaint(state, &qt.Glyphs());
}
BENCHMARK(BM_ButtonPaint_QtGlyphs);

}  // namespace
