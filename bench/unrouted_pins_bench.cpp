// The cost of checking a finished solve for pins without a route, which
// every computing run pays after its solve.
#include <benchmark/benchmark.h>

#include "bench/rule_solution.h"
#include "model/check/unrouted_pins.h"

namespace {

void BM_CountUnroutedPins(benchmark::State& state) {
  const Route& route = rule_solution(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(count_unrouted_pins(route));
}
BENCHMARK(BM_CountUnroutedPins)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
