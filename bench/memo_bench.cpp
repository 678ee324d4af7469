// Timing of the jokes dialog's memo on Qt: its first showing with the whole text of the jokes.
#include "framework/Forms.h"
#include "framework/Memo.h"
#include "framework/Resources.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtTextView.h"
#include "tests/support/TestResources.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// From a form that has never been shown to its memo painted on the (offscreen) screen: the window
// and the native view are made, the 952 lines handed over, laid out and the first screenful drawn.
// A new form each time, so every showing is a first one. The argument 0 shows the memo empty, for the
// share of the window and the view themselves.
void BM_MemoFirstShowing(benchmark::State& state) {
    TQtPlatform qt({"smiralum_bench", "", ""});
    TApplication app(qt, qt.Glyphs(), TestResources(), "/usr/bin/Smiralum");
    const std::vector<std::string> lines = state.range(0) ? JokeLines() : std::vector<std::string>{};
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsDialog);
        form->SetClientSize(502, 346);
        TMemo* memo = form->AddControl<TMemo>("Memo1", 16, 88, 473, 201);
        memo->Font().SetName("Arial CE");
        memo->Font().SetHeight(-13);
        memo->SetReadOnly(true);
        memo->SetScrollBars(ssVertical);
        memo->SetWordWrap(false);
        memo->SetLines(lines);
        state.ResumeTiming();

        form->Show();
        auto* view = qobject_cast<QPlainTextEdit*>(QtTextViewWidget(*static_cast<ITextViewPeer*>(memo->NativePeer())));
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        benchmark::DoNotOptimize(view->document()->blockCount());

        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoFirstShowing)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
