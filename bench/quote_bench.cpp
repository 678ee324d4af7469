// Timings of the quote panel with the real glyphs: one growth step, a repaint and a whole growth.
// The window runs on the screenless backend with the glyph renderer the Qt platform gives the program
// (Liberation Sans drawn by FreeType), so the text work is real and only the display server is left out.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Smira1Quotes.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/null/NullPlatform.h"
#include "platform/qt/QtGlyphs.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The Qt platform's glyph renderer needs an application object, which lives only as long as one
// benchmark (see program_bench.cpp for why).
struct TQtText {
    std::unique_ptr<TQtPlatform> Qt = [] {
        return std::make_unique<TQtPlatform>(TQtProgramInfo{"smiralum_bench", "", ""});
    }();
};

// The three windows on the screenless backend, drawing text with the given glyph renderer.
struct TQuoteWindow : TNullApplication {
    explicit TQuoteWindow(IGlyphRenderer& glyphs) : TNullApplication(&glyphs) {
        CreateProgramForms(App);
        SmiraForm->Show();
        Platform.FlushPaints();
    }
    // Makes row current by changing aphorisms, then lets it grow to its size.
    bool ShowGrown(int row) {
        for (int n = 0; n < 53 && SmiraForm->QuoteText() != Quotes[row]; ++n) SmiraForm->ImageClick(nullptr);
        for (int n = 0; n < 100 && (SmiraForm->Growing() || SmiraForm->Smiling()); ++n) SmiraForm->Timer1Timer(nullptr);
        return SmiraForm->QuoteText() == Quotes[row] && !SmiraForm->Growing();
    }
};

// One growth step that fits: font size set, the text measured, the panel cleared, the white and the
// black pass drawn and the panel copied onto the window. Row 51 is the longest aphorism (102
// characters in five lines); 15.4793 is its last fitting try (15 points). The argument is the window's
// device scale: at 2 the panel and the letters have four times the pixels.
void BM_QuoteGrowthStep(benchmark::State& state) {
    TQtText qt;
    TQuoteWindow w(qt.Qt->Glyphs());
    SmiraForm->Input().PeerScaleChanged(static_cast<double>(state.range(0)));
    w.Platform.FlushPaints();
    if (!w.ShowGrown(51)) return state.SkipWithError("row 51 did not come up");
    for (auto _ : state) {
        SmiraForm->CitatPaint(15.4793f);
        benchmark::ClobberMemory();
    }
    if (SmiraForm->Growing()) state.SkipWithError("the step did not fit");
}
BENCHMARK(BM_QuoteGrowthStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The window's paint handler: the panel redrawn at the size reached, the same work without the fit test.
void BM_QuoteRepaint(benchmark::State& state) {
    TQtText qt;
    TQuoteWindow w(qt.Qt->Glyphs());
    if (!w.ShowGrown(51)) return state.SkipWithError("row 51 did not come up");
    for (auto _ : state) {
        SmiraForm->FormPaint(nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QuoteRepaint)->Unit(benchmark::kMicrosecond);

// A whole growth of aphorism 0, which grows the furthest (to 22 points): the change and every tick
// until the first size that does not fit, eleven drawn steps and the failed twelfth. The ticks also
// run the smile's six frame copies (a few microseconds each).
void BM_QuoteWholeGrowth(benchmark::State& state) {
    TQtText qt;
    TQuoteWindow w(qt.Qt->Glyphs());
    int steps = 0;
    for (auto _ : state) {
        SmiraForm->FormActivate(nullptr);  // the cursor back to 0: aphorism 0 again, from 3.0
        steps = 0;
        while (SmiraForm->Growing()) {
            SmiraForm->Timer1Timer(nullptr);
            ++steps;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ticks"] = steps;
    state.counters["points"] = SmiraForm->QuoteBitmap().Canvas().Font().Size();
}
BENCHMARK(BM_QuoteWholeGrowth)->Unit(benchmark::kMicrosecond);

// The same growth with a renderer that has not met these sizes yet, as the first aphorisms after
// start meet it: each new size first works out its line height from the code page's hinted glyphs.
// A fresh renderer and windows are made for every run, outside the timing.
void BM_QuoteWholeGrowth_FirstTime(benchmark::State& state) {
    TQtText qt;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TQtGlyphRenderer glyphs;  // its own faces, no line height worked out yet
            TQuoteWindow w(glyphs);
            state.ResumeTiming();
            while (SmiraForm->Growing()) SmiraForm->Timer1Timer(nullptr);
            benchmark::ClobberMemory();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuoteWholeGrowth_FirstTime)->Unit(benchmark::kMicrosecond);

}  // namespace
