// The zoomable view of a solution and the step display, on rule solutions:
//
//   view_bench --benchmark_filter=Build    the route index: build time, its
//                                          bytes beside the routes' bytes
//   view_bench --benchmark_filter=Render   one redraw of a 650 x 650 view at
//                                          zoom level k (canvas: the window
//                                          rule for 2^k x 650), at the centre
//                                          and a corner, and a drag (the view
//                                          moved 7 pixels per redraw); target
//                                          50 ms at 1000 x 1000
//   view_bench --benchmark_filter=Step     the step pictures (650 x 650) of a
//                                          whole rule solve, updated by what
//                                          changed (time of the updates only)
//
// Arguments: nodes per side, zoom level, view place (0 centre, 1 corner,
// 2 drag). Levels run up to where one grid unit spans about 64 pixels.
// Levels whose whole picture is kept are timed after it has been drawn; the
// Picture counters give its drawing time and bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "app/canvas_size.h"
#include "bench/rule_solution.h"
#include "window/route_view.h"
#include "window/step_picture.h"

namespace {

const int kWindow = 650;

double thread_cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The routes' own memory: the path objects and their point blocks (with
// the allocator's 16-byte header per block).
double route_bytes(const Route& r) {
  double bytes = double(r.paths.capacity()) * sizeof(Path);
  for (const Path& p : r.paths)
    if (p.capacity_bytes() > 0) bytes += double(p.capacity_bytes()) + 16;
  return bytes;
}

const RouteView& view_of(int n) {
  static std::map<int, std::unique_ptr<RouteView>> views;
  std::unique_ptr<RouteView>& v = views[n];
  if (!v) v.reset(new RouteView(rule_solution(n)));
  return *v;
}

void BM_Build(benchmark::State& state) {
  const Route& r = rule_solution(int(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    RouteView view(r);
    bytes = view.memory_bytes();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["index_MB"] = double(bytes) / 1e6;
  state.counters["routes_MB"] = route_bytes(r) / 1e6;
  state.counters["index_share"] = double(bytes) / route_bytes(r);
}

// The deepest level: one grid unit about 64 pixels wide.
int deepest_level(const Route& r) {
  return int(std::ceil(std::log2(64.0 * r.grid_x / kWindow)));
}

void BM_Render(benchmark::State& state) {
  const int n = int(state.range(0)), k = int(state.range(1)), where = int(state.range(2));
  const Route& r = rule_solution(n);
  if (k > deepest_level(r)) {
    state.SkipWithError("beyond the deepest zoom level");
    return;
  }
  const RouteView& view = view_of(n);
  const CanvasSize c = window_canvas_size(kWindow << k, n, n);
  const int w = int(c.width), h = int(c.height);
  const int vw = std::min(w, kWindow), vh = std::min(h, kWindow);
  // The first drawing of a kept picture, timed once per canvas.
  static std::map<std::pair<int, int>, double> picture_seconds;
  if (!picture_seconds.count({n, w})) {
    auto started = std::chrono::steady_clock::now();
    view.draw_picture(w, h);
    picture_seconds[{n, w}] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  const double picture_s = picture_seconds[{n, w}];
  cv::Rect v = where == 1 ? cv::Rect(w - vw, 0, vw, vh) : cv::Rect((w - vw) / 2, (h - vh) / 2, vw, vh);
  cv::Mat out;
  int step = 7;
  for (auto _ : state) {
    if (where == 2) {
      if (v.x + step < 0 || v.x + vw + step > w) step = -step;
      v.x = std::min(std::max(v.x + step, 0), w - vw);
      v.y = std::min(std::max(v.y + step, 0), h - vh);
    }
    view.render(w, h, v, out);
    benchmark::DoNotOptimize(out.data);
  }
  state.counters["canvas"] = w;
  state.counters["Picture_s"] = picture_s;
  state.counters["Picture_MB"] = double(view.picture_bytes()) / 1e6;
}

void render_args(benchmark::internal::Benchmark* b) {
  for (int n : {100, 1000})
    for (int k = 0; k <= 15; ++k)
      for (int where : {0, 1, 2}) b->Args({n, k, where});
}

void BM_Step(benchmark::State& state) {
  const int n = int(state.range(0));
  double update_s = 0, update_cpu_s = 0;
  int steps = 0;
  for (auto _ : state) {
    std::FILE* saved = stdout;
    stdout = std::fopen("/dev/null", "w");
    auto solver = get_rule_based_algo();
    solver->set_node(n, n);
    StepPicture picture;
    const CanvasSize c = window_canvas_size(kWindow, n, n);
    picture.set_view(int(c.width), int(c.height), cv::Rect(0, 0, int(c.width), int(c.height)));
    steps = 0;
    update_s = 0;
    update_cpu_s = 0;
    solver->compute([&](const Route* route) {
      auto started = std::chrono::steady_clock::now();
      const double cpu_started = thread_cpu_seconds();
      picture.update(*route);
      update_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      update_cpu_s += thread_cpu_seconds() - cpu_started;
      ++steps;
    });
    std::fclose(stdout);
    stdout = saved;
  }
  state.counters["steps"] = steps;
  state.counters["updates_s"] = update_s;
  state.counters["per_step_ms"] = 1000 * update_s / std::max(steps, 1);
  // CPU time of this thread: what the updates cost on a machine shared
  // with other work.
  state.counters["updates_cpu_s"] = update_cpu_s;
}

}  // namespace

BENCHMARK(BM_Build)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Render)->Apply(render_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
