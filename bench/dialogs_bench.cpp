// Timings of the jokes dialog's running dog: a whole 100 ms tick and the stretched frame paint alone.
// The dialog runs on the screenless backend, so only our code is timed, not a display server.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <benchmark/benchmark.h>

namespace {

// The three windows as the program block creates them, the jokes dialog open (not modally: the
// benchmark drives the clock itself), its first paint done.
struct TJokes : TNullApplication {
    TJokes() {
        CreateProgramForms(App);
        Usmevy->Show();
        Platform.FlushPaints();
    }
};

// One tick as the dialog lives it: the clock moves 100 ms, the dialog's timer moves the dog 15 pixels
// (wrapping now and then), the dog's own timer steps and paints the next frame stretched onto the
// dialog at once, and the repaint of the dog's old and new place is flushed.
void BM_DogTick_AdvanceTime100(benchmark::State& state) {
    TJokes j;
    for (auto _ : state) {
        j.Platform.AdvanceTime(100);
        benchmark::ClobberMemory();
    }
    if (!Usmevy->Timer1->Running()) state.SkipWithError("the dialog's timer was not running");
}
BENCHMARK(BM_DogTick_AdvanceTime100);

// The move alone: Timer1Timer with the invalidation it causes and the repaint that follows.
void BM_DogTick_Timer1TimerAndRepaint(benchmark::State& state) {
    TJokes j;
    for (auto _ : state) {
        Usmevy->Timer1Timer(nullptr);
        j.Platform.FlushPaints();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DogTick_Timer1TimerAndRepaint);

// A frame step's drawing alone: one 34 × 34 frame stretched to 65 × 57 straight onto the dialog.
void BM_DogFramePaint(benchmark::State& state) {
    TJokes j;
    Usmevy->AnimatedBitmap1->SetLeft(200);
    j.Platform.FlushPaints();
    std::uint16_t frame = 0;
    for (auto _ : state) {
        Usmevy->AnimatedBitmap1->SetActivePicture(frame);
        frame = static_cast<std::uint16_t>((frame + 1) % 6);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 65 * 57);
}
BENCHMARK(BM_DogFramePaint);

}  // namespace
