// The cost of the vector picture: formatting the SVG of a solved array
// into a sink that only counts the bytes (the disk is left out), at the
// default image size. Reports the size of the picture and the rate.
//
// 600 x 600 solves for some 30 s and holds about a gigabyte: run it alone,
// once (--benchmark_filter=/600).
#include <benchmark/benchmark.h>

#include "bench/rule_solution.h"
#include "view/svg_picture.h"

namespace {

void BM_SvgPicture(benchmark::State& state) {
  const Route& route = rule_solution(int(state.range(0)));
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    write_svg_picture(route, 2000, 2000, [&bytes](const char*, size_t n) {
      bytes += int64_t(n);
      return true;
    });
  }
  state.counters["svg_bytes"] = double(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_SvgPicture)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgPicture)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
