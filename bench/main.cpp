// Entry of the benchmark executable: Google Benchmark's own main, shared by every bench/*_bench.cpp.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
