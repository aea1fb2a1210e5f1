/*
 * Times building a region and cutting sixteen holes from it along a diagonal.
 */
#include <benchmark/benchmark.h>

#include "seam/Region.h"

static void BM_RegionSubtractGrid(benchmark::State& state) {
  for (auto _ : state) {
    gfx::Region r(RECT{0, 0, 1920, 1080});
    // The holes never touch, and the last ends at 1580, 790, inside the region.
    for (int i = 0; i < 16; ++i) r.Subtract(RECT{i * 100, i * 50, i * 100 + 80, i * 50 + 40});
    benchmark::DoNotOptimize(r.Rects().size());
  }
}
BENCHMARK(BM_RegionSubtractGrid);
BENCHMARK_MAIN();
