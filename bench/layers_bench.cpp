// Ball maps routed layer by layer beside one single-layer solve of the same
// map at the same interval: the 54 x 54 benchmark map (1,784 signal balls,
// 1,008 g) at one and two tracks between balls, by decircle and by flow.
// Counters: the layers used, the bound, the balls left, the balls the
// single layer escapes.
//
// Run on two cores: taskset -c 0,1 ./layers_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "layers/layered_route.h"
#include "model/layers/layer_map.h"

namespace {

// Missing: the corners min(i, 53 - i) < 3 and min(j, 53 - j) < 2, and the
// centre 22 <= i, j < 32; g: inside 4 <= i, j < 50 outside the centre where
// i + j is even; o the rest.
BallMap benchmark_map(int tracks) {
  const int n = 54;
  BallMap map;
  map.node_x = map.node_y = n;
  map.kinds.assign(size_t(n) * n, BallKind::kSignal);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const bool corner = std::min(i, n - 1 - i) < 3 && std::min(j, n - 1 - j) < 2;
      const bool centre = i >= 22 && i < 32 && j >= 22 && j < 32;
      const bool inner = i >= 4 && i < 50 && j >= 4 && j < 50;
      BallKind& k = map.kinds[size_t(i) * n + size_t(j)];
      if (corner || centre)
        k = BallKind::kNone;
      else if (inner && (i + j) % 2 == 0)
        k = BallKind::kNoRoute;
    }
  map.tracks = tracks;
  map.layers = BallMap::kAutoLayers;
  return map;
}

std::FILE* quiet() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

void layered(benchmark::State& state, const char* algo) {
  const BallMap map = benchmark_map(int(state.range(0)));
  std::shared_ptr<Route> route;
  for (auto _ : state) {
    route = get_layered_algo(algo);
    route->set_output(quiet());
    route->set_node(map.node_x, map.node_y);
    route->ball_map = std::make_shared<const BallMap>(map);
    route->compute(Route::StepCallback());
  }
  const auto& r = static_cast<const RouteLayeredImpl&>(*route);
  state.counters["layers"] = double(r.layers().size());
  state.counters["bound"] = r.bound().layers;
  state.counters["left"] = double(r.unescaped());
  state.counters["layer1"] = r.layers().empty() ? 0.0 : double(r.layers()[0].balls);
}

void single(benchmark::State& state, const char* algo) {
  const BallMap map = benchmark_map(int(state.range(0)));
  const int k = layered_interval(map);
  std::shared_ptr<Route> route;
  for (auto _ : state) {
    route = std::string(algo) == "flow" ? get_network_flow_algo() : get_decircle_algo();
    route->set_output(quiet());
    route->set_node(map.node_x, map.node_y);
    route->ball_map = std::make_shared<const BallMap>(layer_problem(map, {}, 1, k));
    route->compute(Route::StepCallback());
  }
  int64_t escaped = 0;
  for (const Path& p : route->paths) escaped += p.size() >= 2;
  state.counters["layer1"] = double(escaped);
}

}  // namespace

BENCHMARK_CAPTURE(layered, decircle, "decircle")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(single, decircle, "decircle")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(layered, flow, "flow")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(single, flow, "flow")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
