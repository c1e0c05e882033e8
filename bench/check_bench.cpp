// The full check of a solution (pins, shapes, shared points, crossings) on
// a rule solve's routes, on one thread, two and eight: what a run pays after a
// solve where it checks everything, and most of what `-i` of the solve's
// route file pays. Whole runs, with their peak memory, are timed by
// bench/check_runs.sh.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/rule_solution.h"
#include "model/util/available_memory.h"
#include "model/check/solution_check.h"

namespace {

void BM_CheckSolution(benchmark::State& state) {
  const Route& route = rule_solution(int(state.range(0)));
  const CheckedRoutes routes{route.paths.size(),
                             [&route](size_t k, std::vector<Vertex>& buffer) {
                               return RoutePoints(route.paths[k], buffer);
                             },
                             nullptr, [&route](size_t k) { return &route.paths[k]; }};
  for (auto _ : state) {
    ProblemReport report;
    const std::string skipped = check_solution(route, routes, available_memory_bytes(), report,
                                               int(state.range(1)));
    if (!skipped.empty() || !report.empty()) state.SkipWithError("the solve did not pass its check");
  }
  state.counters["route_points"] = double(route.nodesum());
}
BENCHMARK(BM_CheckSolution)
    ->ArgsProduct({{100, 300, 600, 1000}, {1, 2, 8}})
    ->ArgNames({"n", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
