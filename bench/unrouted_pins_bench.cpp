// The cost of checking a finished solve for pins without a route, which
// every computing run pays after its solve.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "model/route.h"
#include "model/unrouted_pins.h"

namespace {

const Route& solved(int n) {
  static std::map<int, std::shared_ptr<Route>> cache;
  std::shared_ptr<Route>& r = cache[n];
  if (!r) {
    // The solver's progress lines go to standard output; keep them out of
    // the benchmark's table.
    std::FILE* saved = stdout;
    stdout = std::fopen("/dev/null", "w");
    r = get_rule_based_algo();
    r->set_node(n, n);
    r->compute(Route::StepCallback());
    std::fclose(stdout);
    stdout = saved;
  }
  return *r;
}

void BM_CountUnroutedPins(benchmark::State& state) {
  const Route& route = solved(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(count_unrouted_pins(route));
}
BENCHMARK(BM_CountUnroutedPins)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
