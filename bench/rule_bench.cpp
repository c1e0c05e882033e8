// Speed of the rule-based solver's two engines: one batch row (the unit of
// the interval table's generation) and whole solves at a fixed interval.
//
//   rule_bench --benchmark_filter=Row      batch rows, both engines
//   rule_bench --benchmark_filter=Solve    solves with the block engine
//   rule_bench --benchmark_filter=Threads  solves and rows on 1 and 2 threads
//                                          (wall time; bench/rule_threads.sh
//                                          compares pinned runs and memory)
//
// The engines produce identical output (see the differential tests), so
// the ratio of the two row timings is the speed-up of the block engine.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "rule/rule_based.h"

namespace {

struct NullOutput {
  std::FILE* file = std::fopen("/dev/null", "w");
  ~NullOutput() { std::fclose(file); }
};

void batch_row(benchmark::State& state, RuleEngine engine) {
  NullOutput null;
  const int n = int(state.range(0));
  for (auto _ : state) {
    RouteRuleBasedImpl solver(engine);
    solver.set_output(null.file);
    solver.compute_batch(n, n);
  }
  state.SetLabel(engine == RuleEngine::fast ? "block engine" : "reference engine");
}

void BM_RowFast(benchmark::State& state) { batch_row(state, RuleEngine::fast); }
void BM_RowReference(benchmark::State& state) { batch_row(state, RuleEngine::reference); }

// Solve of an n x n array at interval k (the table's value) without output.
void BM_SolveFast(benchmark::State& state) {
  NullOutput null;
  const int n = int(state.range(0)), k = int(state.range(1));
  int64_t points = 0;
  for (auto _ : state) {
    RouteRuleBasedImpl solver(RuleEngine::fast);
    solver.set_output(null.file);
    solver.set_node(n, n);
    solver.max_x = solver.max_y = k * (n + 1);
    solver.grid_x = solver.grid_y = solver.max_x + 1;
    solver.route_at_grid(nullptr);
    points = solver.nodesum();
  }
  state.counters["points_per_route"] = double(points) / (double(n) * n);
}

// Wall time of a solve (n, k) and of a batch row (n) on 1 or 2 threads.
void BM_SolveThreads(benchmark::State& state) {
  NullOutput null;
  const int n = int(state.range(0)), k = int(state.range(1));
  for (auto _ : state) {
    RouteRuleBasedImpl solver(RuleEngine::fast);
    solver.set_threads(int(state.range(2)));
    solver.set_output(null.file);
    solver.set_node(n, n);
    solver.max_x = solver.max_y = k * (n + 1);
    solver.grid_x = solver.grid_y = solver.max_x + 1;
    solver.route_at_grid(nullptr);
  }
}

void BM_RowThreads(benchmark::State& state) {
  NullOutput null;
  for (auto _ : state) {
    RouteRuleBasedImpl solver(RuleEngine::fast);
    solver.set_threads(int(state.range(1)));
    solver.set_output(null.file);
    solver.compute_batch(int(state.range(0)), int(state.range(0)));
  }
}

BENCHMARK(BM_SolveThreads)
    ->ArgsProduct({{300}, {89}, {1, 2}})
    ->ArgsProduct({{600}, {176}, {1, 2}})
    ->ArgsProduct({{1000}, {294}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_RowThreads)
    ->ArgsProduct({{100, 300}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK(BM_RowFast)->Arg(60)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RowReference)->Arg(60)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SolveFast)
    ->Args({100, 30})
    ->Args({200, 59})
    ->Args({300, 89})
    ->Args({600, 176})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
