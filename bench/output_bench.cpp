// Speed of the outputs on real solutions of the rule-based solver:
//
//   output_bench --benchmark_filter=Format   the route file formatted into
//                                            memory (bytes/s; target 1 GB/s),
//                                            buffered writer and stream writer
//   output_bench --benchmark_filter=Draw     the picture (2000 pixels wide):
//                                            own drawing and one library call
//                                            per item
//   output_bench --benchmark_filter=MapLayout the layouts of the same solutions
//                                            as ball maps at a 1 mm pitch, the
//                                            tracks at their legal places
//   output_bench --benchmark_filter=Encode   the picture encoded as PNG
//   output_bench --benchmark_filter=Step     the step display's pictures
//                                            (650 x 650) of a whole solve
//
// The argument is the node count per side (n x n nodes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "layout/layout_file.h"
#include "model/text/route_file_writer.h"
#include "rule/rule_based.h"
#include "testing/test_routes.h"
#include "testing/route_file_reference.h"
#include "testing/visualization_reference.h"
#include "view/visualization.h"

namespace {

// One solve per size, kept for every benchmark that needs it.
std::shared_ptr<Route> solution(int n) {
  static std::map<int, std::shared_ptr<Route>> solved;
  std::shared_ptr<Route>& r = solved[n];
  if (!r) {
    std::FILE* null = std::fopen("/dev/null", "w");
    auto solver = std::make_shared<RouteRuleBasedImpl>();
    solver->set_output(null);
    solver->set_node(n, n);
    solver->compute(nullptr);
    std::fclose(null);
    r = solver;
  }
  return r;
}

void BM_FormatRouteFile(benchmark::State& state) {
  std::shared_ptr<Route> r = solution(int(state.range(0)));
  uint64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    write_route_file(*r, [&bytes](const char* data, size_t size) {
      benchmark::DoNotOptimize(data);
      bytes += size;
      return true;
    });
  }
  state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
  state.counters["MB"] = double(bytes) / 1e6;
}

// A layout formatted into memory (compressed, for OASIS), beside the route
// file above: format 0 GDSII, 1 OASIS, 2 DXF.
// Formats route `r`'s layout in the format range(1) names, into memory.
void format_layout(benchmark::State& state, const Route& r) {
  const layout::Format formats[] = {layout::Format::kGds, layout::Format::kOasis, layout::Format::kDxf};
  const layout::Format f = formats[state.range(1)];
  state.SetLabel(layout::format_name(f));
  uint64_t bytes = 0;
  std::string problem;
  for (auto _ : state) {
    bytes = 0;
    write_layout(f, r, [&bytes](const char* data, size_t size) {
      benchmark::DoNotOptimize(data);
      bytes += size;
      return true;
    }, problem);
  }
  if (!problem.empty()) state.SkipWithError(problem.c_str());
  state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
  state.counters["MB"] = double(bytes) / 1e6;
}

void BM_FormatLayout(benchmark::State& state) { format_layout(state, *solution(int(state.range(0)))); }

// The solution of n x n nodes as a map of signal balls 1 mm apart, with
// 0.3 mm pads and tracks and spaces as wide as fit its interval's tracks.
std::shared_ptr<Route> map_solution(int n) {
  static std::map<int, std::shared_ptr<Route>> made;
  std::shared_ptr<Route>& r = made[n];
  if (!r) {
    const std::shared_ptr<Route> plain = solution(n);
    auto copy = std::make_shared<FixedRoute>();
    copy->set_node(n, n);
    copy->grid_x = plain->grid_x;
    copy->grid_y = plain->grid_y;
    copy->paths = plain->paths;
    auto map = map_of_rows(std::vector<std::string>(size_t(n), std::string(size_t(n), 'o')));
    const int k = plain->grid_x / (n + 1);
    map->pitch_nm = 1000000;
    map->pad_nm = 300000;
    map->track_nm = map->space_nm = (map->pitch_nm - map->pad_nm) / (2 * k - 1);
    copy->ball_map = map;
    r = copy;
  }
  return r;
}

void BM_FormatMapLayout(benchmark::State& state) { format_layout(state, *map_solution(int(state.range(0)))); }

void BM_FormatRouteFileStream(benchmark::State& state) {
  std::shared_ptr<Route> r = solution(int(state.range(0)));
  uint64_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    reference::print_route(out, *r);
    bytes = out.tellp();
  }
  state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
}

const int kImageWidth = 2000;

// Arguments: node count per side, picture width (and height).
void BM_DrawPicture(benchmark::State& state) {
  std::shared_ptr<Route> r = solution(int(state.range(0)));
  const int width = int(state.range(1));
  for (auto _ : state) {
    Visualization vis(width, width);
    vis.draw_route(r);
    benchmark::DoNotOptimize(vis.canvas.data);
  }
}

void BM_DrawPictureLibraryCalls(benchmark::State& state) {
  std::shared_ptr<Route> r = solution(int(state.range(0)));
  const int width = int(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(reference::picture(width, width, *r).data);
}

void BM_EncodePng(benchmark::State& state) {
  std::shared_ptr<Route> r = solution(int(state.range(0)));
  Visualization vis(kImageWidth, kImageWidth);
  vis.draw_route(r);
  std::vector<uchar> bytes;
  for (auto _ : state) vis.encode("picture.png", bytes);
  state.counters["MB"] = double(bytes.size()) / 1e6;
}

// The step display without its window: a solve of n x n nodes that draws a
// fresh window-sized picture and works out the cost at every step, as the
// show-step option does (the window itself adds the display's own time).
template <bool kLibraryCalls>
void step_pictures(benchmark::State& state) {
  const int n = int(state.range(0));
  int steps = 0;
  int64_t points = 0;  // route points drawn, over all steps
  for (auto _ : state) {
    points = 0;
    std::FILE* null = std::fopen("/dev/null", "w");
    auto solver = std::make_shared<RouteRuleBasedImpl>();
    solver->set_output(null);
    solver->set_node(n, n);
    steps = 0;
    solver->compute([&](const Route*) {
      ++steps;
      for (const Path& p : solver->paths) points += int64_t(p.size());
      benchmark::DoNotOptimize(solver->length());
      if (kLibraryCalls) {
        benchmark::DoNotOptimize(reference::picture(650, 650, *solver).data);
      } else {
        Visualization vis(650, 650);
        vis.draw_route(solver);
        benchmark::DoNotOptimize(vis.canvas.data);
      }
    });
    std::fclose(null);
  }
  state.counters["steps"] = steps;
  state.counters["points"] = double(points);
}

void BM_StepPictures(benchmark::State& state) { step_pictures<false>(state); }
void BM_StepPicturesLibraryCalls(benchmark::State& state) { step_pictures<true>(state); }

}  // namespace

BENCHMARK(BM_StepPictures)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StepPicturesLibraryCalls)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FormatRouteFile)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatLayout)->ArgsProduct({{100, 300, 600}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatMapLayout)->ArgsProduct({{100, 300}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatRouteFileStream)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
// 650: the window of the step display; 2000: the saved picture.
BENCHMARK(BM_DrawPicture)->Args({100, 650})->Args({100, 2000})->Args({300, 2000})->Args({600, 2000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPictureLibraryCalls)->Args({100, 650})->Args({100, 2000})->Args({600, 2000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);
