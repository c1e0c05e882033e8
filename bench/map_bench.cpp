// The flow solvers on ball maps beside the full arrays of the same counts
// on the same grid: the solve alone (network, flow, routes), without the
// interval search, which bench/map_runs.sh times with the whole run.
//
//   map_bench [benchmark flags]        (run from the source tree's root,
//                                       or with MAP_BENCH_MAPS=DIR)
//
// Cases: the 54 x 54 benchmark map and the 34 x 34 FPGA-like map, each
// at the interval its search finds, and the full array of its counts at
// that interval ("full", the plain array network, where unrouted nodes'
// points stay free). Counters: the balls routed and the total length.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "flow/network_flow.h"
#include "model/balls/ball_file.h"

namespace {

std::string maps_dir() {
  const char* dir = std::getenv("MAP_BENCH_MAPS");
  return dir ? dir : "bench/maps";
}

struct Case {
  const char* map;
  int interval;
};
const Case kCases[] = {{"bga54", 10}, {"fpga34", 0}};

int64_t routed(const Route& r) {
  int64_t n = 0;
  for (const Path& p : r.paths) n += p.size() >= 2;
  return n;
}

void run(benchmark::State& state, const Case& c, bool decircle, bool full) {
  const BallMap read = read_ball_file(maps_dir() + "/" + c.map + ".txt");
  auto map = std::make_shared<BallMap>(read);
  int k = c.interval;
  if (k == 0) {  // the map's own search, once, outside the timing
    RouteNetworkFlowImpl search(true);
    search.set_node(map->node_x, map->node_y);
    search.ball_map = map;
    std::FILE* quiet = std::tmpfile();
    search.set_output(quiet);
    search.compute_grid_size(search.grid_x, search.grid_y);
    std::fclose(quiet);
    k = search.grid_x / (map->node_x + 1);
  }
  map->interval = k;
  std::unique_ptr<RouteNetworkFlowImpl> route;
  for (auto _ : state) {
    route = std::make_unique<RouteNetworkFlowImpl>(decircle);
    route->set_node(map->node_x, map->node_y);
    if (!full) route->ball_map = map;
    route->grid_x = k * (map->node_x + 1) + 1;
    route->grid_y = k * (map->node_y + 1) + 1;
    std::FILE* quiet = std::tmpfile();
    route->set_output(quiet);
    route->solve(Route::StepCallback());
    std::fclose(quiet);
  }
  state.counters["interval"] = k;
  state.counters["routed"] = double(routed(*route));
  state.counters["length"] = route->length();
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases)
    for (bool decircle : {true, false})
      for (bool full : {false, true}) {
        const std::string name = std::string(full ? "full_of_" : "map_") + c.map + (decircle ? "/decircle" : "/flow");
        benchmark::RegisterBenchmark(name.c_str(), [c, decircle, full](benchmark::State& s) { run(s, c, decircle, full); })
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
      }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
