// Entry of the benchmark executable, shared by every bench/*_bench.cpp: the process settled for Qt
// (offscreen, no display needed and none used if there is one) before any benchmark runs.
#include "platform/qt/QtProcessSetup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PrepareQtProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
